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
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class DocWindow;
enum class CellCommit;  // docwindow/cellcommit.h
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
    // The editors over a cell and over a header, and in XML windows the
    // statistics combo.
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

    // Building and showing. Grids built before a change of the tree (made
    // by any view, an undo, a parse of the text) are built again when next
    // shown, also where the selection would keep them (the root, a level
    // without elements): for the level they show, or none when it is gone.
    void ShowTableView();
    // Whether the grids were built from the tree as it is now: no change of
    // the tree since (TreeStore::ChangeVersion) but the table's own edits,
    // which its cells show. Grids that took such edits are shown again as
    // they are, also when the table tab is chosen again: their columns in
    // the order built (a build now may order them otherwise, each cell still
    // under its header), their calculation row and the selected row kept.
    bool ShowsTreeAsItIs() const;
    // The document's root took a new key (DocWindow::TakeDocumentName), the
    // tree's version moving from `before`: the grids built for the tree as
    // it was show it as it is (they show nothing of the root's own name).
    void DocumentRenamed(const QString& oldKey, const QString& newKey, uint64_t before);
    void LoadCurrentNodeAllItemsAtTableView();
    // The same for the level that holds `node`.
    void LoadLevelAtTableView(TreeNode node);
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
    // Lookups: the key in column 0 of row miEditRow (or of the row given),
    // of the current row; the grid's element name from its header; the
    // header of column miEditCol (or of the column given). Each leaves the
    // grid's selection as it was.
    QString GetKeyByTableView(FlexGrid& grid) { return GetKeyByTableView(grid, miEditRow); }
    QString GetKeyByTableView(FlexGrid& grid, int row);
    QString GetTableViewLineKey(FlexGrid& grid);
    QString GetTableViewNodeName(FlexGrid& grid);
    QString GetPropNameByTableView(FlexGrid& grid) { return GetPropNameByTableView(grid, miEditCol); }
    QString GetPropNameByTableView(FlexGrid& grid, int col);

    // The selection's shape: whole rows (label to text column), whole
    // attribute columns (to the last row, short of the text column), or
    // cells reaching an attribute or the text column below the header.
    bool HaveLinesSelected(const FlexGrid& grid) const;
    bool HaveColsSelected(const FlexGrid& grid) const;
    bool HaveCellSelected(const FlexGrid& grid) const;
    // A grid without a cell: the table of a document that has no element
    // (an empty one, or one whose text was all deleted). The commands on the
    // table's cells have nothing to act on there.
    static bool HoldsNoCells(const FlexGrid& grid);
    // Whether the grid last used (miTableViewIndex) is still one of the
    // grids: a level built anew may have fewer. The commands on the grid in
    // use have nothing to act on when it is gone.
    bool GridInUseExists() const;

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

    // The editors (tableedit.cpp). GridEdit opens txtTView over the grid's
    // current data cell (column 2 on, below the header, above an XML
    // window's calculation row) with the cell's text as stored; GridEditHeader
    // opens txtTViewHeader over the current attribute column's header with
    // the name selected. Either first commits an editor still open, and opens
    // nothing while the text panes hold text that does not parse. Every
    // caller passes kAsciiSpace as KeyAscii. An editor commits when it loses
    // the focus (the LostFocus handlers, also called directly) or when its
    // arrow keys or Tab move the edit on (the KeyDown handlers, key numbers of
    // platform/inputcodes.h; a key that moved the edit comes back as 0).
    // A commit checks the text as the list checks it (a box says why it is
    // refused, and nothing is written) and writes it into the tree as one
    // undo step: a value into the row's element, a "Node Text" into its first
    // text (changed, added as its last child, or deleted when emptied), a
    // header as a rename of the attribute in every row, after which the grids
    // are built again. An unchanged text writes nothing.
    void GridEdit(FlexGrid& grid, QLineEdit* editor, int16_t KeyAscii);
    void GridEditHeader(FlexGrid& grid, QLineEdit* editor, int16_t KeyAscii);
    void txtTView_GotFocus();
    void txtTView_KeyDown(int16_t& KeyCode, int16_t Shift);
    void txtTView_LostFocus();
    void txtTViewHeader_KeyDown(int16_t& KeyCode, int16_t Shift);
    void txtTViewHeader_LostFocus();
    // The cell editor's and the header editor's commits (their focus losses
    // run them): the editor closed, its text committed.
    void CommitCellEditor();
    void CommitHeaderEditor();

    // The writers into the tree. An element's attributes are read as pairs
    // (ReadAttributePairs) and a pair is found by its whole name; what is
    // written keeps the rest of the attribute string as it stands. A key that
    // names no node changes nothing. Each regenerates the text (held, inside
    // a command, until the command's end).
    // SetTreeValueByKeyPropertyNameAndValue: the value between the pair's
    // quotes, or a blank and name="value" appended when the element lacks it.
    void SetTreeValueByKeyPropertyNameAndValue(const QString& key, const QString& name, const QString& value);
    // Renames, or removes (its blanks stay), the pairs that have the name and
    // exactly the value.
    void SetPropNameByKeyAtTree(const QString& key, const QString& oldName, const QString& newName,
                                const QString& value);
    void DeletePropNameValueByKeyAtTree(const QString& key, const QString& name, const QString& value);
    // The same for the cell (miEditRow, miEditCol) of the grid, or the cell
    // given: its row's element and its column's attribute.
    void SetTreeValueByTableView(FlexGrid& grid, const QString& value);
    void SetTreeValueByTableView(FlexGrid& grid, int row, int col, const QString& value);
    void DeleteTreeNameValueByTableView(FlexGrid& grid, const QString& value);
    // Renames the attribute of column miEditCol in every row's element whose
    // pair holds the row's value as stored, then the refresh hub builds the
    // grids again.
    void SetTreeAllPropNameByTableView(FlexGrid& grid, const QString& oldName, const QString& newName);

    // Delete (tabledelete.cpp): an open editor is only emptied; otherwise by
    // the shape of grid miTableViewIndex's selection, walked from its anchor
    // towards its moving end (a selection made backwards deletes nothing),
    // whole rows delete their elements, whole attribute columns their pairs
    // (as stored) from the rows' elements, and any other selection empties
    // the cells' values (an attribute stays with an empty value, a "Node
    // Text" deletes the first text). One undo step, one regeneration; rows
    // and columns build the grids again.
    void DeleteAtTableView();
    void DeleteLinesAtTableView(FlexGrid& grid);
    void DeleteColsAtTableView(FlexGrid& grid);
    void DeleteCellsAtTableView(FlexGrid& grid);

    // The clipboard (tableclipboard.cpp), on grid miTableViewIndex. Every
    // walk goes from the selection's anchor towards its moving end, so a
    // selection made backwards gives nothing; none moves the grid's
    // selection. Cells go out as stored (escaped).
    // Select All: column 0 to the last, row 1 to the last (whole rows, an
    // XML window's calculation row included); nothing on an empty table.
    void SelectAllAtTableView();
    // Copy: an open editor's whole text (the program's clipboard kind kept),
    // or the selection's text (kind 3).
    void CopyAtTableView();
    // Whole rows: their elements' XML, one after the other (a row without a
    // key adds nothing). Other selections: one element a row, "<name ",
    // name="value" and a blank for each attribute column, then ">text</name>"
    // when the text column is selected and not empty, else "/>". A
    // selection in the key or label column alone gives "".
    QString GetTableViewText(FlexGrid& grid);
    QString GetTableViewLinesText(FlexGrid& grid);
    // The selection's columns from 2 on as an HTML table: a header row of
    // their names (no "</tr>"), a row each, "&nbsp;" for a blank cell, no
    // line breaks.
    QString CopyTableAsHTML();
    // Paste: into an open editor (its whole text replaced, then selected);
    // whole rows or no cells selected: the clipboard's nodes as siblings of
    // the tree's selected node; cells: PasteCellAtTableView. One undo step.
    void PasteAtTableView();
    // The clipboard's nodes, parsed inside the paste wrapper, into the
    // selected cells: the k-th node to the k-th selected row (no row added),
    // each cell taking the value of the node's own attribute named as its
    // column, or its text for "Node Text", escaped as the tree stores it
    // (no column added; a cell the node has no value for is left alone).
    void PasteCellAtTableView(FlexGrid& grid);
    // The positional form of a fragment: each node's attribute values and
    // its text joined by "'" (unescaped), the nodes joined by "<"; `names`
    // ends as the last attributed element's names and "Node Text".
    QString ConvertXMLNodesToInternalString(const QList<XmlNode>& nodes, QStringList& names);
    QString ConvertXMLNodeToInternalString(const XmlNode& node, QStringList& names);
    // The first entry of `names` equal to `name`, or -1.
    static int16_t GetPropIndex(const QStringList& names, const QString& name);

    // The calculation row (XML windows): the combo over a calculation cell,
    // its events, and the chart of the selected cells.
    void ShowCalc(FlexGrid& grid, int16_t KeyAscii);
    void FillStatisticsCombo(const QString& text);
    QString cmbSumTag;  // the text the combo was last filled with
    void cmbSum_Click(int listIndex);
    void cmbSum_DropDown();
    void cmbSum_KeyDown(int16_t& KeyCode, int16_t Shift);
    void cmbSum_LostFocus();
    // The statistics combo put away (its focus loss does it), the focus
    // handed to its grid.
    void CloseStatistics();
    // The chart of the selection's cells, each column a series named by its
    // header; a header renamed while the chart shows its column names the
    // series anew (ChartFollowsHeader).
    void ShowChartOfSelectedCells(FlexGrid& grid);

    // Brings a grid's row into sight, moving the panel (and the bar).
    void ScrollRowIntoView(int index, int row);
    // Parses the text (the parser's message shown when it fails) and gives
    // the parsed document's first child; nothing for an empty text or a
    // text that does not parse.
    XmlNode ConvertStringToXMLNode(const QString& i_sXML);
    // Commits a cell or header edit still open (a save does so first): the
    // table's part of the window's gate (DocWindow::CommitOpenEditors). A
    // header's commit shows the tree's selection again (its whole row); the
    // command then given still acts on the cell and the selection the user
    // had in the grid in use.
    void CommitOpenEditors();

private:
    // The grids built anew for the level of `node` (the anchor), laid out and
    // the selected node's row selected.
    void BuildGridsFor(TreeNode node);
    // Grids the selection keeps, built again when the tree changed since.
    void RenewKeptGrids();
    uint64_t m_builtAt = ~uint64_t(0);  // the tree's ChangeVersion the grids show
    // What the cell editor was opened on: the row's element, the column's
    // attribute ("" for the text column) and the cell's text then.
    struct OpenCell {
        QString key;
        QString name;
        bool text = false;
        QString before;
    };
    void ConnectEditors();
    // Hides and empties an editor; the focus it had goes to its grid.
    void CloseEditor(QLineEdit* editor);
    // A cell of a grid: none without a grid.
    struct GridCell {
        FlexGrid* grid = nullptr;
        int row = -1;
        int col = -1;
    };
    // The grid and cell that still show the open cell (none when the grids
    // were built anew without it).
    GridCell LocateOpenCell();
    // The cell editor's commit: the cell shows the typed text, the row's
    // element takes it, the text is written once.
    CellCommit CommitCell(const QString& text);
    // The cell's new text shown, drawn as a changed cell.
    void ShowCommittedCell(const GridCell& cell, const QString& text);
    // A row's label as a build writes it for its element: whether the
    // element holds elements.
    void ShowRowLabel(FlexGrid& grid, int row, TreeNode element);
    void CommitHeader(const QString& newName);
    // The chart's series of the grid's column, when the chart shows it, takes
    // the column's header as the grid now shows it.
    void ChartFollowsHeader(int index, int col);
    // What the chart shows: the grid (by its index, as built then) and the
    // selection's columns, whose headers name its series.
    struct ChartSource {
        int grid = -1;
        uint64_t build = 0;
        int firstCol = 0;
        int lastCol = -1;
    };
    ChartSource m_chartSource;
    uint64_t m_gridsBuild = 0;  // counts the times the grids were emptied to be built anew
    // Whether every row's element may take the header's new name (the
    // window's check of an element's names; a refusal has said why).
    bool HeaderRenameFits(const FlexGrid& grid, int col, const QString& oldName, const QString& newName);
    // Whether every selected row's element may lose what the deletion takes
    // from its attributes (`columns`: the selected columns' pairs, as
    // DeleteColsAtTableView takes them; else the selected cells' values, as
    // DeleteCellsAtTableView empties them): the window's check of a
    // deletion of an element's attributes. A refusal has said why; then
    // nothing is deleted.
    bool DeletionFits(const FlexGrid& grid, bool columns);
    // Whether the element may take the values (the attributes `names`, each
    // given its value of `values`, as SetTreeValueByKeyPropertyNameAndValue
    // sets them one after another): the window's check of a write of an
    // element's attributes (the cell editor's commit, the paste into cells).
    // A refusal has said why; then the caller writes nothing.
    bool ValuesWriteFits(TreeNode element, const QStringList& names, const QStringList& values);
    // The element's first text made `text`: changed, added as its last child
    // (the tree's selection kept), or deleted when `text` is empty. Markup in
    // `text` becomes the nodes it stands for; true when it did, or when the
    // deleted text leaves another text of the element first (the cell then
    // shows the element's first text as it now is, not `text`).
    bool WriteNodeText(TreeNode element, const QString& text);
    // Renames the element's pairs of that name and value (no new name:
    // removes them); true when its attribute string changed. The text is not
    // regenerated.
    bool EditPair(const QString& key, QStringView name, QStringView value, const QString* newName);
    void DeleteTextNode(TreeNode text);
    void CaptionFromTag(TreeNode text);
    // Moves the edit from the cell or header in hand to another, committing first.
    void MoveCellEdit(int row, int col, bool header);
    void MoveHeaderEdit(int col);

    bool Xml() const;
    FlexGridView* NewGrid();
    void Connect(FlexGridView* view);
    int IndexOf(const FlexGridView* view) const;
    // A grid of the elements of one name (in document order, the first
    // gives the grid its columns): LoadGroup provides the grid shown and
    // fills it, FillGroup fills a grid given.
    void LoadGroup(const std::vector<TreeNode>& members);
    void FillGroup(FlexGrid& grid, const std::vector<TreeNode>& members);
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
    // While a grid is filled, the attribute columns of the row filled last,
    // by the attributes' places: rows of one name mostly list their
    // attributes alike, so the column of the row before is tried first.
    // Emptied as each grid's fill begins.
    std::vector<int> m_columnHints;
    OpenCell m_openCell;
    QString m_openHeader;           // the header's name when its editor opened
    bool m_closingEditor = false;   // an editor is being closed: its focus loss commits nothing
    // Lives exactly as long as this object: what the widgets call back
    // checks it first (the widgets may outlive the component).
    std::unique_ptr<QObject> m_alive;
};
