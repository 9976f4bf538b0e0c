// The table view on the children documents: the grids built for a selected
// child, the selection moved to another row of the level shown, the sum of a
// column and the chart of two full columns (the build and the chart until
// painted). Each case reports the grids' own memory (table_MiB).

#include "benchenv.h"
#include "viewdocs.h"

#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "platform/flexgrid.h"
#include "tableview/statistics.h"
#include "tableview/tableview.h"

#include <QApplication>

namespace {

// A document opened with its table tab showing, closed at the end.
class TableWindow {
public:
    explicit TableWindow(const QString& path)
    {
        OpenFile(path, w);
        if (w) {
            w->SelectTab(QStringLiteral("tableview"));
            QApplication::processEvents();
        }
    }
    ~TableWindow() { CloseBenchWindow(w); }
    DocWindow* w = nullptr;

    // The nth child of the document element.
    TreeNode Child(int n) const
    {
        TreeNode element = w->tvXML.Root().Child();
        while (element && GetKeyType(element) != 1)
            element = element.Next();
        TreeNode c = element ? element.Child() : TreeNode();
        for (int i = 0; c && i < n; ++i)
            c = c.Next();
        return c;
    }

    double TableMiB() const
    {
        std::size_t bytes = 0;
        for (int i = 0; i < w->tableView->GridCount(); ++i)
            bytes += w->tableView->hfgrdTableView(i).MemoryBytes();
        return double(bytes) / (1024.0 * 1024.0);
    }

    // Shows the level of the nth child: the grids built (or kept) and painted.
    void Show(int n)
    {
        w->tvXML.SetSelectedItem(Child(n));
        w->ShowTableView();
        QApplication::processEvents();
    }
};

const auto build = ViewCase(QStringLiteral("children100000"), QStringLiteral("table 100000 rows"),
                            [](benchmark::State& state, const QString& path) {
                                TableWindow t(path);
                                if (!t.w) {
                                    state.SkipWithError("the document did not open");
                                    return;
                                }
                                int n = 0;
                                for (auto _ : state) {
                                    t.w->tableView->pctTVTag.clear();  // built anew each time
                                    t.Show(n);
                                    n = n == 0 ? 50000 : 0;
                                }
                                if (t.w->tableView->hfgrdTableView(0).Rows() != 100002)
                                    state.SkipWithError("the grid does not hold the level");
                                state.counters["table_MiB"] = t.TableMiB();
                            });

void MoveSelection(benchmark::State& state, const QString& path, int far)
{
    TableWindow t(path);
    if (!t.w) {
        state.SkipWithError("the document did not open");
        return;
    }
    t.Show(0);
    int n = far;
    for (auto _ : state) {
        // The table's part: the row found and selected, the panel moved to
        // it. The tree's own selection and the painting (the same for any
        // move that scrolls) are left out.
        state.PauseTiming();
        QApplication::processEvents();
        t.w->tvXML.SetSelectedItem(t.Child(n));
        state.ResumeTiming();
        t.w->ShowTableView();
        n = n == 10 ? far : 10;
    }
    if (t.w->tableView->hfgrdTableView(0).Row() != (n == 10 ? far : 10) + 1)
        state.SkipWithError("the selected row is not selected");
    state.counters["table_MiB"] = t.TableMiB();
}

// A fixed count: the untimed part of each move outweighs the timed one.
const auto move = ViewCase(QStringLiteral("children100000"), QStringLiteral("table selection move"),
                           [](benchmark::State& state, const QString& path) { MoveSelection(state, path, 90000); })
                      ->Iterations(400);
const auto moveSmall = ViewCase(QStringLiteral("children100"), QStringLiteral("table selection move"),
                                [](benchmark::State& state, const QString& path) { MoveSelection(state, path, 90); })
                           ->Iterations(400);

const auto sum = ViewCase(QStringLiteral("children100000"), QStringLiteral("table sum"),
                          [](benchmark::State& state, const QString& path) {
                              TableWindow t(path);
                              if (!t.w) {
                                  state.SkipWithError("the document did not open");
                                  return;
                              }
                              t.Show(0);
                              FlexGrid& grid = t.w->tableView->hfgrdTableView(0);
                              grid.SetCol(t.w->tableView->GetColumnIndex(QStringLiteral("price"), grid));
                              double total = 0;
                              for (auto _ : state)
                                  benchmark::DoNotOptimize(total = ColumnSum(grid));
                              if (total <= 0)
                                  state.SkipWithError("no sum");
                              state.counters["table_MiB"] = t.TableMiB();
                          });

const auto chart = ViewCase(QStringLiteral("children100000"), QStringLiteral("table chart"),
                            [](benchmark::State& state, const QString& path) {
                                TableWindow t(path);
                                if (!t.w) {
                                    state.SkipWithError("the document did not open");
                                    return;
                                }
                                t.Show(0);
                                FlexGrid& grid = t.w->tableView->hfgrdTableView(0);
                                for (auto _ : state) {
                                    // Two whole columns, as a click and a drag over their headers make them.
                                    grid.SetRow(1);
                                    grid.SetCol(2);
                                    grid.SetColSel(3);
                                    grid.SetRowSel(grid.Rows() - 1);
                                    t.w->tableView->ShowChartOfSelectedCells(grid);
                                    QApplication::processEvents();
                                }
                                state.counters["table_MiB"] = t.TableMiB();
                            });

}  // namespace
