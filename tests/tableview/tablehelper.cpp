/*
 * Opens document windows with their table tab in front and turns grids, selections and pane text
 * into plain strings that tests compare. Plain windows go through OpenTestWindow, while the
 * recording ones are set up step by step in Open, which must create the subclass itself. Both ways
 * end by choosing the table tab and running pending events, so the caller gets a settled window.
 */
#include "tableview/tablehelper.h"

#include "core/treebuild.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "tableview/tableview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

template <class Base>
QString TableRecorder<Base>::Cell(int16_t grid)
{
    const FlexGrid& g = this->tableView->hfgrdTableView(grid);
    return QStringLiteral("at %1,%2").arg(g.Row()).arg(g.Col());
}

// The header only declares Cell, so each base a test records needs its instantiation here or the
// link fails.
template class TableRecorder<frmXMLEdit>;
template class TableRecorder<frmSXMLEdit>;

namespace {

template <class W>
W* Open(W* w, bool schema, const QString& text)
{
    frmMDIMain& main = frmMDIMain::Current();
    QMdiSubWindow* sub = main.MdiArea()->addSubWindow(w);
    // Closing deletes the subwindow and the window inside it, so callers must not delete the
    // returned pointer.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(1000, 700);
    w->Form_Load();
    const QString name = schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml");
    w->Tag = name;
    w->SetCaption(name);
    sub->show();
    main.MdiArea()->setActiveSubWindow(sub);
    SetActiveForm(w);
    RunPending();
    w->SetRichText(text);
    w->msOpenText = w->rtxtXML->Text();  // saved: the schema window's save after the parse writes nothing
    if (schema) {
        // The cast goes up to DocWindow first because this branch is also compiled for the XML
        // recorder, which has no direct cast to frmSXMLEdit.
        static_cast<frmSXMLEdit*>(static_cast<DocWindow*>(w))->mbIsDirectLoad = true;
        SXMLToTree(text, *w, 0);
    } else {
        XMLToTree(text, *w, 0);
    }
    w->msOpenText = w->rtxtXML->Text();
    w->bLoaded = true;
    w->SelectTab(QStringLiteral("tableview"));
    RunPending();
    return w;
}

}  // namespace

DocWindow* OpenTableWindow(bool schema, const QString& text)
{
    DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"), text);
    w->SubWindow()->resize(1000, 700);
    w->SelectTab(QStringLiteral("tableview"));
    RunPending();
    return w;
}

TableRecorder<frmXMLEdit>* OpenXmlRecorder(const QString& text)
{
    return Open(new TableRecorder<frmXMLEdit>, false, text);
}

TableRecorder<frmSXMLEdit>* OpenSchemaRecorder(const QString& text)
{
    return Open(new TableRecorder<frmSXMLEdit>, true, text);
}

// An empty cell leaves nothing between its bars: cells 4, empty, empty give "4||". Column 0 is
// left out.
std::string Grid(const FlexGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c)
            cells << grid.DisplayText(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QStringLiteral(" / ")).toStdString();
}

// Hidden grids are listed too, and no newline follows the last one.
std::string Grids(TableView& table)
{
    std::string out;
    for (int i = 0; i < table.GridCount(); ++i) {
        if (i > 0)
            out += "\n";
        out += "#" + std::to_string(i) + " " + Grid(table.hfgrdTableView(i));
    }
    return out;
}

// The ends are printed unsorted, as the grid reports them.
std::string Selection(const FlexGrid& grid)
{
    return QStringLiteral("%1,%2-%3,%4")
        .arg(grid.Row())
        .arg(grid.Col())
        .arg(grid.RowSel())
        .arg(grid.ColSel())
        .toStdString();
}

void Select(DocWindow& w, TreeNode node)
{
    w.tvXML.SetSelectedItem(node);
    w.DoTree();
}

// Only CR LF pairs and tabs go; spaces and a lone LF stay.
std::string Flat(DocWindow& w)
{
    QString text = w.rtxtXML->Text();
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\t'));
    return text.toStdString();
}

void SelectCells(FlexGrid& g, int row, int col, int rowSel, int colSel)
{
    g.SetRow(row);
    g.SetCol(col);
    // The ends are set last, so they stand whatever setting the row and column does to the range.
    g.SetColSel(colSel);
    g.SetRowSel(rowSel);
}

