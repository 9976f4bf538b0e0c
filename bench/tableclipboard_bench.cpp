// The table's clipboard on the 100,000-row grid of "children100000": Select
// All and Copy (the rows' elements as XML), the HTML table of every cell, and
// 1,000 records pasted into the cells of 1,000 rows (the tree, the cells and
// the text written anew).
//
// Last measured: Select All and Copy about 0.06 times the bare parse, the
// HTML table 0.02 times, the 1,000 records pasted 0.11 times. Most of such a
// paste once went to telling the tree's view of changed captions under
// closed elements (TreeStoreModel::SetExpansionFollowsStore).

#include "benchenv.h"
#include "viewdocs.h"

#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "platform/flexgrid.h"
#include "platform/textpane.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace {

// The document opened with its table showing the first child's level.
class ClipboardWindow {
public:
    explicit ClipboardWindow(const QString& path)
    {
        OpenFile(path, w);
        if (!w)
            return;
        w->SelectTab(TabKey::kTable);
        TreeNode element = w->tvXML.Root().Child();
        while (element && GetKeyType(element) != NODE_ELEMENT)
            element = element.Next();
        if (element)
            w->tvXML.SetSelectedItem(element.Child());
        w->ShowTableView();
        w->miTableViewIndex = 0;
        QApplication::processEvents();
    }
    ~ClipboardWindow()
    {
        if (w) {
            w->mbTreeChanged = false;
            w->msOpenText = w->rtxtXML->Text();
        }
        CloseBenchWindow(w);
    }
    FlexGrid& Grid() const { return w->tableView->hfgrdTableView(0); }
    void Select(int row, int col, int rowSel, int colSel) const
    {
        FlexGrid& g = Grid();
        g.SetRow(row);
        g.SetCol(col);
        g.SetColSel(colSel);
        g.SetRowSel(rowSel);
    }
    DocWindow* w = nullptr;
};

const auto copyRows = ViewCase(QStringLiteral("children100000"), QStringLiteral("table copy rows"),
                               [](benchmark::State& state, const QString& path) {
                                   ClipboardWindow t(path);
                                   if (!t.w) {
                                       state.SkipWithError("the document did not open");
                                       return;
                                   }
                                   for (auto _ : state) {
                                       t.w->SelectAllAtTableView();
                                       t.w->CopyAtTableView();
                                   }
                                   if (!QGuiApplication::clipboard()->text().contains(QStringLiteral("\"i99999\"")))
                                       state.SkipWithError("the rows were not copied");
                               });

const auto copyHtml = ViewCase(QStringLiteral("children100000"), QStringLiteral("table copy html"),
                               [](benchmark::State& state, const QString& path) {
                                   ClipboardWindow t(path);
                                   if (!t.w) {
                                       state.SkipWithError("the document did not open");
                                       return;
                                   }
                                   // Every cell: the attribute and text columns of every row.
                                   t.Select(1, 2, t.Grid().Rows() - 1, t.Grid().Cols() - 1);
                                   for (auto _ : state) {
                                       // As the main window's command does it.
                                       const QString html = t.w->CopyTableAsHTML();
                                       QGuiApplication::clipboard()->clear();
                                       QGuiApplication::clipboard()->setText(html);
                                   }
                                   if (!QGuiApplication::clipboard()->text().contains(QStringLiteral("<td>i99999</td>")))
                                       state.SkipWithError("the cells were not copied");
                               });

// The cells of rows 1 to 1,000, or of rows 2,001 to 3,000, pasted in turn
// over rows 50,001 to 51,000, so that every paste changes every cell.
const auto paste = ViewCase(QStringLiteral("children100000"), QStringLiteral("table paste 1000 records"),
                            [](benchmark::State& state, const QString& path) {
                                ClipboardWindow t(path);
                                if (!t.w) {
                                    state.SkipWithError("the document did not open");
                                    return;
                                }
                                // The text written from the tree once, as the
                                // first edit after opening writes it.
                                t.w->TreeChangeTextView();
                                const int last = t.Grid().Cols() - 1;
                                QString records[2];
                                for (int i = 0; i < 2; ++i) {
                                    t.Select(1 + 2000 * i, 2, 1000 + 2000 * i, last);
                                    t.w->CopyAtTableView();
                                    records[i] = QGuiApplication::clipboard()->text();
                                }
                                int n = 0;
                                for (auto _ : state) {
                                    state.PauseTiming();
                                    QGuiApplication::clipboard()->setText(records[n % 2]);
                                    t.Select(50001, 2, 51000, last);
                                    QApplication::processEvents();
                                    state.ResumeTiming();
                                    t.w->PasteAtTableView();
                                    QApplication::processEvents();
                                    ++n;
                                }
                                const QString id = t.Grid().TextMatrix(51000, 2);
                                if (id != (n % 2 ? QStringLiteral("i999") : QStringLiteral("i2999")))
                                    state.SkipWithError("the records were not pasted");
                            })
                         ->Iterations(6);

}  // namespace
