#pragma once
// The table view of a document window, written once for both window kinds:
// the level of the tree that holds the selected node, its elements grouped
// by name into grids (hfgrdTableView(0), (1), ..., one per name in the order
// the names first occur), stacked in the panel pctTV, which the scroll bar
// vsTableView moves inside the viewport pctTableView.
//
// A grid (a FlexGrid shown by a FlexGridView, platform/) holds, row 0 the
// headers ("<name>", the attribute names, "Node Text"), then one row per
// element: column 0 (hidden) its key, column 1 its label ("[n]+" with element
// children, "[n]-" without), one column per attribute in the order the names
// are first met, and the Tag of its first text. In XML windows every grid
// ends with the calculation row "(Calc)", whose cells show a statistic of
// their column picked from the combo cmbSum; the XML window's chart chtAna
// shows the cells the mouse selects. The grids are a model apart from their
// widgets: a reader of the table reads hfgrdTableView(i) level by level.
//
// The grids are built from the tree (ShowTableView) and rebuilt whenever the
// shown level or the tree changes; a selection on the level shown only moves
// the selected row (found by key, without reading the grids). The tree stays
// the master copy: a sort reorders a grid's rows only.
//
// Positions and sizes are twips. Grid and row numbers are int.

#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class DocWindow;
class FlexGrid;
class FlexGridView;
class QComboBox;
class QLineEdit;
class QScrollBar;
class QWidget;

class TableView {
public:
    TableView(DocWindow& form, QWidget* parent);
    ~TableView();

    QWidget* pctTableView = nullptr;
    QWidget* pctTV = nullptr;          // the grids' panel, inside pctTableView
    QScrollBar* vsTableView = nullptr; // moves pctTV, at its right edge
    // The editors over a cell and over a header (their editing comes with
    // the cell editors), and in XML windows the statistics combo.
    QLineEdit* txtTView = nullptr;
    QLineEdit* txtTViewHeader = nullptr;
    QComboBox* cmbSum = nullptr;       // XML windows only
    // The key of the node the grids were last built for ("" before the first build).
    QString pctTVTag;

    // The grids: hfgrdTableView(0) always exists; an index with no grid
    // raises 340.
    int GridCount() const { return int(m_grids.size()); }
    FlexGrid& hfgrdTableView(int index) const;
    FlexGridView* GridView(int index) const;

    // The grid that holds the selected node's row; the grid, row and column
    // a cell editor or the statistics combo works on.
    int miFocusGridIndex = 0;
    int miEditGridIndex = 0;
    int miEditRow = 0;
    int miEditCol = 0;

    // Building and showing.
    void ShowTableView();
    void LoadCurrentNodeAllItemsAtTableView();
    void LoadAllSameNameItemAtTableView(TreeNode node);
    // The grids of the level that holds `node`, built as the shown ones are
    // but as models alone (no widget, no layout, no selection moved): one
    // per element name, in the order the names first occur, into `grids`
    // from index 0. The models are kept for the next call; returns how many
    // this level has.
    int BuildLevelGrids(TreeNode node, std::vector<std::unique_ptr<FlexGrid>>& grids);
    void ShowNodeAllPropertyAtTableView(TreeNode node, FlexGrid& grid);
    void ShowOtherNodeDataAtTableView(TreeNode node, FlexGrid& grid);
    void ShowCalcAtTableView(FlexGrid& grid);  // XML windows
    void CopyLast2Column(FlexGrid& grid);
    int GetColumnIndex(const QString& name, const FlexGrid& grid) const;
    void UnloadAllTable();
    void SetTableViewOutlook();
    void vsTableView_Change();
    bool FindTableAndSetFocus();
    // Lookups: the key in column 0 of row miEditRow, of the current row; the
    // grid's element name from its header; the header of column miEditCol.
    // Each leaves the grid's selection as it was.
    QString GetKeyByTableView(FlexGrid& grid);
    QString GetTableViewLineKey(FlexGrid& grid);
    QString GetTableViewNodeName(FlexGrid& grid);
    QString GetPropNameByTableView(FlexGrid& grid);

    // The selection's shape: whole rows (label to text column), whole
    // attribute columns (to the last row, short of the text column), or
    // cells reaching an attribute or the text column below the header.
    bool HaveLinesSelected(const FlexGrid& grid) const;
    bool HaveColsSelected(const FlexGrid& grid) const;
    bool HaveCellSelected(const FlexGrid& grid) const;

    // The grids' events (the index is the grid's).
    void hfgrdTableView_Click(int index);
    void hfgrdTableView_DblClick(int index);
    void hfgrdTableView_GotFocus(int index);
    void hfgrdTableView_KeyPress(int index, int16_t& KeyAscii);
    void hfgrdTableView_KeyUp(int index, int16_t& KeyCode, int16_t Shift);
    void hfgrdTableView_MouseDown(int index, int16_t Button, int16_t Shift, float x, float y);
    void hfgrdTableView_MouseUp(int index, int16_t Button, int16_t Shift, float x, float y);
    // Selects the tree node of the grid's current row, without the refresh hub.
    void NavToRelatedTreeNode(FlexGrid& grid);
    // Sort grid miTableViewIndex's selected rows (XML windows keep the
    // calculation row last).
    void Ascending();
    void Descending();

    // The editors of a cell and of a header (they come with the cell
    // editing; until then they open nothing).
    void GridEdit(FlexGrid& grid, QLineEdit* editor, int16_t KeyAscii);
    void GridEditHeader(FlexGrid& grid, QLineEdit* editor, int16_t KeyAscii);

    // The calculation row (XML windows): the combo over a calculation cell,
    // its events, and the chart of the selected cells.
    void ShowCalc(FlexGrid& grid, int16_t KeyAscii);
    void FillStatisticsCombo(const QString& text);
    QString cmbSumTag;  // the text the combo was last filled with
    void cmbSum_Click(int listIndex);
    void cmbSum_DropDown();
    void cmbSum_KeyDown(int16_t& KeyCode, int16_t Shift);
    void cmbSum_LostFocus();
    void ShowChartOfSelectedCells(FlexGrid& grid);

    // Brings a grid's row into sight, moving the panel (and the bar).
    void ScrollRowIntoView(int index, int row);
    // Parses the text (the parser's message shown when it fails) and gives
    // the parsed document's first child; nothing for an empty text or a
    // text that does not parse.
    XmlNode ConvertStringToXMLNode(const QString& i_sXML);

private:
    bool Xml() const;
    FlexGridView* NewGrid();
    void Connect(FlexGridView* view);
    int IndexOf(const FlexGridView* view) const;
    void LoadGroup(TreeNode first, const std::vector<TreeNode>* members);
    void FillGroup(FlexGrid& grid, TreeNode first, const std::vector<TreeNode>* members);
    void PlaceLastGrid();
    double GridHeight(const FlexGrid& grid) const;
    void SetScrollValue(double value, int rounding = 0);
    void ConfigureScrollRange();
    double Overflow() const;
    bool WheelScroll(int angleDelta);
    void Drill(FlexGrid& grid);
    void SortGrid(int how);
    void Report(const char* procedure) const;

    DocWindow& m_form;
    std::vector<FlexGridView*> m_grids;
    std::vector<int> m_columnHints;  // the attribute columns of the row built last, by place
    // Lives exactly as long as this object: what the widgets call back
    // checks it first (the widgets may outlive the component).
    std::unique_ptr<QObject> m_alive;
};
