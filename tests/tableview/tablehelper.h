#pragma once
// What the table view tests share: a window of either kind that records the
// table members whose work comes with other views (the editors, the table's
// clipboard and deletes), the grids written out as text, and a node found by
// its caption.

#include "support/windowhelper.h"

#include "docwindow/frmxmledit.h"

#include <QString>
#include <QStringList>
#include <string>

class FlexGrid;
class TableView;

template <class Base>
class TableRecorder : public Base {
public:
    QStringList calls;
    void GridEdit(int16_t grid, int16_t key) override
    {
        calls << QStringLiteral("GridEdit(%1,%2) %3").arg(grid).arg(key).arg(Cell(grid));
    }
    void GridEditHeader(int16_t grid, int16_t key) override
    {
        calls << QStringLiteral("GridEditHeader(%1,%2) %3").arg(grid).arg(key).arg(Cell(grid));
    }
    void CopyAtTableView() override { calls << QStringLiteral("CopyAtTableView"); }
    void PasteAtTableView() override { calls << QStringLiteral("PasteAtTableView"); }
    void CutAtTableView() override { calls << QStringLiteral("CutAtTableView"); }
    void DeleteAtTableView() override { calls << QStringLiteral("DeleteAtTableView"); }
    void SelectAllAtTableView() override { calls << QStringLiteral("SelectAllAtTableView"); }

private:
    QString Cell(int16_t grid);
};

// A shown window of the kind with the text loaded, its table tab chosen.
DocWindow* OpenTableWindow(bool schema, const QString& text);
// The same window recording the table members above.
TableRecorder<frmXMLEdit>* OpenXmlRecorder(const QString& text);
TableRecorder<frmSXMLEdit>* OpenSchemaRecorder(const QString& text);

// Every grid, one after the other: "#<index>" and then each row as the
// cells show them from column 1 on, joined by "|".
std::string Grids(TableView& table);
std::string Grid(const FlexGrid& grid);
// "row,col-rowSel,colSel".
std::string Selection(const FlexGrid& grid);

// The node selected in the tree, the views following it.
void Select(DocWindow& w, TreeNode node);
// The text pane's text on one line: what the tree wrote, breaks and indents dropped.
std::string Flat(DocWindow& w);
// A grid's selection set as a user's drag leaves it: the row and column, then
// the ends of the range.
void SelectCells(FlexGrid& g, int row, int col, int rowSel, int colSel);
