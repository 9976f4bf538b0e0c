#pragma once
// The document window: what frmXMLEdit and frmSXMLEdit share. It carries the
// window's controls, its public members with their values after Form_Load,
// the view code, and the procedures that both kinds run alike; the procedures
// that differ are virtual and each kind gives its own.
//
// The views are components owned by the window, each from its own folder:
// the text panes (TextView), the node list (NodeListView), the table
// (TableView) and the schema views (SchemaView). They reach the document
// through the window's members.

#include "core/docform.h"
#include "platform/imagelist.h"
#include "platform/units.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLineEdit;
class QModelIndex;
class QMdiSubWindow;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTreeView;
class TreeStoreModel;
class TextView;
class NodeListView;
class TableView;
class SchemaView;
class StatusBarModel;

class DocWindow : public QWidget, public DocForm {
    Q_OBJECT
public:
    explicit DocWindow(bool schemaWindow, QWidget* parent = nullptr);
    ~DocWindow() override;

    // "frmXMLEdit" or "frmSXMLEdit".
    virtual QString ClassName() const = 0;
    bool IsSchemaWindow() const { return m_schemaWindow; }

    // The window's identity (path, URL or unnamed-document name) and its
    // caption, which repeats it.
    QString Tag;
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The sub-window of the main window's document area that holds it.
    QMdiSubWindow* SubWindow() const;

    // Controls.
    QSplitter* pctSplit = nullptr;   // the bar between the two panels
    QWidget* pctLeft = nullptr;
    QTreeView* tvXMLView = nullptr;  // shows tvXML
    TreeStoreModel* tvXMLModel = nullptr;
    QLineEdit* txtXPath = nullptr;
    QWidget* pctRight = nullptr;
    QTabBar* tbsXML = nullptr;
    QStackedWidget* pctViews = nullptr;  // the views, one in front
    QWidget* IE = nullptr;               // the browser view
    ImageList ImageList1;

    // The views.
    std::unique_ptr<TextView> textView;
    std::unique_ptr<NodeListView> listView;
    std::unique_ptr<TableView> tableView;
    std::unique_ptr<SchemaView> schemaView;

    // Public members (values after Form_Load in the comments).
    int16_t miPopupContext = 0;  // 1: the view code (1 tree, 2 list, 3 table, 4 text, 5 schema, 6 browser, 7 compact)
    bool mbTreeChanged = false;  // the tree holds edits the text has not received
    bool mbTextChange = false;   // the text was edited since the tree was built from it
    QString msOpenText;          // the saved baseline
    bool bLoaded = false;        // loading is finished
    TreeNode moNodeClip;         // the node last copied from this window
    int32_t iLeftPanelWidth = 0;  // 3000 twips
    int32_t iLeftTextWidth = 0;   // 1000000 twips: the text view unsplit
    bool brtxtXMLFocus = false;
    int32_t iUndoPointer = 0;
    int16_t miTextSizeLevel = 0;
    int32_t mlCursorLine = 0;
    int32_t mlCursorColumn = 0;
    int32_t mlSelStart = 0;
    int16_t miTableViewIndex = 0;
    bool mbIsEditValue = false;
    void SetbrtxtXML2Focus(bool focus) { m_brtxtXML2Focus = focus; }

    // DocForm.
    QString SelectedTabKey() const override;
    bool brtxtXML2Focus() const override { return m_brtxtXML2Focus; }
    void SetTextPaneSelection(int pane, long selStart, long selLength) override;
    void SelectTab(const QString& key) override;
    void SetTreeXMLColor() override;
    bool HaveElementNodeAtXMLRootLevel() override;
    bool SaveXMLFile(bool i_bIsSaveAs) override;

    // Life cycle.
    virtual void Form_Load();
    virtual void Form_Activate() = 0;
    virtual void Form_GotFocus();
    void Form_LostFocus();
    void Form_Resize();
    void Form_Unload(int16_t& Cancel);
    virtual void ExpandRoot();

    // The tree's refresh hub: regenerates the text when the tree changed,
    // shows the selected node and refreshes the view of the selected tab.
    virtual void DoTree();
    // Sets the menus and tool bars for the tree's selection.
    virtual void DoMenu();
    // The view tab strip's handler.
    virtual void tbsXML_Click();

    // The tree's events (treeevents.cpp). Mouse positions are in twips in
    // the tree's own coordinates; Button and Shift are bit sets (1 left,
    // 2 right; 1 Shift, 2 Ctrl, 4 Alt); key codes are the program's key
    // numbers (13 Enter, 37-40 the arrows, 46 Delete, 65-90 the letters).
    void tvXML_Click();
    void tvXML_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void tvXML_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void tvXML_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void tvXML_KeyDown(int16_t& KeyCode, int16_t Shift);
    void tvXML_KeyUp(int16_t& KeyCode, int16_t Shift);
    void tvXML_GotFocus();
    void tvXML_LostFocus();
    void tvXML_Collapse(TreeNode Node);
    void tvXML_Expand(TreeNode Node);
    // The in-place rename of the selected node's caption: non-zero Cancel
    // refuses it; after the edit NewString may be replaced.
    void tvXML_BeforeLabelEdit(int16_t& Cancel);
    void tvXML_AfterLabelEdit(int16_t& Cancel, QString& NewString);
    // Renames the document through the selected node (the root).
    void ChangeTreeRootText(const QString& i_sNew);
    // The path of the selection in txtXPath (its key in the box's Tag); the
    // status bar is not used.
    void ShowNodePath(StatusBarModel* i_oStatusBar = nullptr, bool i_bIsListview = false);
    QString GetXPath(TreeNode node);
    QString GetThisNodeXPath(TreeNode node);
    int16_t GetSameNodeOrder(TreeNode node);
    // The schema window's own cut of a text: `length` characters and "...".
    QString Truncate(const QString& text, int32_t length);
    QString txtXPathTag;        // the key of the node whose path txtXPath shows
    bool mbDragging = false;    // a drag begun in the tree or list is running
    float mfDragStartX = 0;     // the last press on the tree, twips
    float mfDragStartY = 0;
    bool TreeHasDragIcon() const { return m_treeDragIcon; }
    // Parses text into the tree (XMLToTree or SXMLToTree).
    virtual void LoadText(const QString& text, int32_t nodeNumber) = 0;
    // Regenerates the text: this kind's TreeChangeTextView(S).
    virtual bool RegenerateText() = 0;

    // The left panel's width from iLeftPanelWidth.
    void SetVSplitPosition();

    // The drag of the window's splitter bars, shared by all of them: the
    // drag state, and the ghost bars shown over a bar while it is dragged
    // (pctMove for vertical bars, pctMoveH for horizontal ones), placed in
    // the window's twips.
    bool mbSplitMoving = false;
    int32_t mlSplitStartX = 0;  // the press point, twips in the bar's coordinates
    int32_t mlSplitStartY = 0;
    QWidget* pctMove = nullptr;
    QWidget* pctMoveH = nullptr;
    TwipsRect pctMoveRect;
    TwipsRect pctMoveHRect;
    // Starts a drag: the press point x, y on the bar, the bar's own place, and
    // the offsets that turn it into window coordinates.
    void SavePos(float x, float y, const TwipsRect& bar, int32_t left, int32_t top, bool horizontal = false);
    // Ends a drag: the state cleared and both ghosts hidden.
    void ClearPos();
    // Puts a ghost where its twips say.
    void PlaceMoveBar(bool horizontal);

    // Text view.
    // Halves the text area between the two panes (Split Editor, Split).
    void SplitTextViewHalf();
    void TreeToTextView();
    void SetRichText(const QString& i_sText);
    void NavToNodeRelatedText();
    bool IsAddingNewNode();
    void SetUndoRedoMenuToolBar();
    // List view.
    void ShowListView();
    void txtListView_LostFocus();
    QString GetFirstNodeText(TreeNode i_oNode, QString& i_sKey);
    QString GetAttrsFromListViewAllItems();
    // Table view.
    void ShowTableView();
    void SetTableViewOutlook();

    // Saving and printing. SaveDocument is both kinds' SaveXMLFile: it writes
    // the first pane's text to the window's path (asking for a name when the
    // document has no path of its own, or for Save As) and, while the window
    // closes, asks first whether to save; true once the text was written.
    bool SaveDocument(bool i_bIsSaveAs, bool i_bForceSave);
    void SaveAs();
    // The save dialog with this kind's filters; the empty text when cancelled.
    QString GetSaveFileAs(const QString& i_sOldName);
    // Prints the first pane's text on the program's printer, without a dialog.
    void PrintXMLFile();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The view keys of the tabs, in order, with their captions.
    void AddTab(const QString& caption, const QString& key, QWidget* view);
    // Reports a failure of a life-cycle procedure as "<class>@<procedure>".
    void ReportFailure(const char* procedure) const;
    // The first steps of both activations, and the last.
    void TakeDocumentName();
    // ExpandRoot's first step: the root expanded and selected, then DoTree.
    void ExpandAndSelectRoot();
    // The parts of the refresh hub that both kinds run alike: one step that
    // reports its own failure, the view of the selected tab, and the scroll,
    // path box (XML windows) and caret that follow the selection.
    template <class F>
    void DoTreeStep(F&& body);
    void RefreshSelectedTabView(const QString& tab, bool entry);
    void FollowTreeSelection(const QString& tab, bool entry, bool showPath);

    bool mbUnloading = false;
    bool mbCancelUnload = false;
    QString msTempFile;

private:
    void SetDragStart(float x, float y);
    void ClearDragStart();
    void ConnectTreeEvents();
    bool m_treeDragIcon = false;
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnTreeClicked(const QModelIndex& index);
    bool m_schemaWindow = false;
    bool m_brtxtXML2Focus = false;
    QHash<QString, QWidget*> m_viewByKey;
};

// Makes a document window of either kind in a new sub-window of the main
// window's document area, runs its Form_Load and shows it; the caller then
// names it (Tag, caption, gsCurrentFile) and loads its text. The window is
// the active form once shown; its Form_Activate follows from the event loop.
DocWindow* CreateDocWindow(bool schemaWindow);
