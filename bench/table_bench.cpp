// The table view on the children documents: the grids built for a selected
// child, the selection moved to another row of the level shown, the sum of a
// column and the chart of two full columns (the build and the chart until
// painted); and the edits: one cell committed, a header renamed over every
// row, every row deleted (each until painted, the text written anew). Each
// case reports the grids' own memory (table_MiB).

#include "benchenv.h"
#include "viewdocs.h"

#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "platform/flexgrid.h"
#include "platform/textpane.h"
#include "tableview/statistics.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

namespace {

// A document opened with its table tab showing, closed at the end.
class TableWindow {
public:
    explicit TableWindow(const QString& path)
    {
        OpenFile(path, w);
        if (w) {
            w->SelectTab(TabKey::kTable);
            QApplication::processEvents();
        }
    }
    ~TableWindow()
    {
        // Closed as saved: an edited document would ask.
        if (w) {
            w->mbTreeChanged = false;
            w->msOpenText = w->rtxtXML->Text();
        }
        CloseBenchWindow(w);
    }
    DocWindow* w = nullptr;

    // The nth child of the document element.
    TreeNode Child(int n) const
    {
        TreeNode element = w->tvXML.Root().Child();
        while (element && GetKeyType(element) != NODE_ELEMENT)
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

    // The text written from the tree once, as the first edit after opening
    // writes all of it (and checks all of it): the edits measured are the
    // ones after.
    void WarmUp()
    {
        w->TreeChangeTextView();
        QApplication::processEvents();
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

// One value of the 50,000th row committed: the tree, the text and the cell.
const auto commit = ViewCase(QStringLiteral("children100000"), QStringLiteral("table cell commit"),
                             [](benchmark::State& state, const QString& path) {
                                 TableWindow t(path);
                                 if (!t.w) {
                                     state.SkipWithError("the document did not open");
                                     return;
                                 }
                                 t.Show(0);
                                 t.WarmUp();
                                 TableView& table = *t.w->tableView;
                                 FlexGrid& grid = table.hfgrdTableView(0);
                                 const int col = table.GetColumnIndex(QStringLiteral("price"), grid);
                                 int n = 0;
                                 for (auto _ : state) {
                                     grid.SetRow(50000);
                                     grid.SetCol(col);
                                     t.w->GridEdit(0, 32);
                                     table.txtTView->setText(QString::number(++n));
                                     table.txtTView_LostFocus();
                                     QApplication::processEvents();
                                 }
                                 if (t.Child(49999).Tag() != QStringLiteral("id=\"i49999\" price=\"%1\" lang=\"en\"").arg(n))
                                     state.SkipWithError("the value was not written");
                                 state.counters["table_MiB"] = t.TableMiB();
                             });

// The header "lang" renamed in all 100,000 rows, back and forth.
const auto rename = ViewCase(QStringLiteral("children100000"), QStringLiteral("table header rename"),
                             [](benchmark::State& state, const QString& path) {
                                 TableWindow t(path);
                                 if (!t.w) {
                                     state.SkipWithError("the document did not open");
                                     return;
                                 }
                                 t.Show(0);
                                 t.WarmUp();
                                 TableView& table = *t.w->tableView;
                                 QString name = QStringLiteral("lang");
                                 for (auto _ : state) {
                                     FlexGrid& grid = table.hfgrdTableView(0);
                                     grid.SetRow(1);
                                     grid.SetCol(table.GetColumnIndex(name, grid));
                                     t.w->GridEditHeader(0, 32);
                                     name = name == QStringLiteral("lang") ? QStringLiteral("language")
                                                                            : QStringLiteral("lang");
                                     table.txtTViewHeader->setText(name);
                                     table.txtTViewHeader_LostFocus();
                                     QApplication::processEvents();
                                 }
                                 if (!t.Child(99999).Tag().contains(name + QStringLiteral("=\"en\"")))
                                     state.SkipWithError("the rows were not renamed");
                                 state.counters["table_MiB"] = t.TableMiB();
                             })
                           ->Iterations(4);

// Every row selected (as Select All selects them) and deleted; the document
// opened afresh for each (not timed).
const auto deleteAll = ViewCase(QStringLiteral("children100000"), QStringLiteral("table delete all rows"),
                                [](benchmark::State& state, const QString& path) {
                                    for (auto _ : state) {
                                        state.PauseTiming();
                                        auto t = std::make_unique<TableWindow>(path);
                                        if (!t->w) {
                                            state.SkipWithError("the document did not open");
                                            return;
                                        }
                                        t->Show(0);
                                        FlexGrid& grid = t->w->tableView->hfgrdTableView(0);
                                        grid.SetRow(1);
                                        grid.SetCol(1);
                                        grid.SetColSel(grid.Cols() - 1);
                                        grid.SetRowSel(grid.Rows() - 1);
                                        t->w->miTableViewIndex = 0;
                                        state.ResumeTiming();
                                        t->w->DeleteAtTableView();
                                        QApplication::processEvents();
                                        state.PauseTiming();
                                        if (t->w->tvXML.Count() != 3)
                                            state.SkipWithError("the rows were not deleted");
                                        t.reset();
                                        state.ResumeTiming();
                                    }
                                })
                              ->Iterations(3);

}  // namespace
