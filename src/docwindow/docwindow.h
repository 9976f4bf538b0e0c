#pragma once
// The document window: what frmXMLEdit and frmSXMLEdit share. It carries the
// window's controls, its public members with their values after Form_Load,
// the view code, and the procedures that both kinds run alike; the procedures
// that differ are virtual and each kind gives its own.
//
// The views are components owned by the window, each from its own folder:
// the text panes (TextView), the node list (NodeListView) and the table
// (TableView); each kind owns the view that only it has, the XML window its
// schema view (SchemaView), the schema window its compact view
// (CompactView). They reach the document through the window's members.

#include "core/docform.h"
#include "core/nodeplace.h"
#include "core/viewcodes.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/imagelist.h"
#include "platform/textbaseline.h"
#include "platform/units.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QLineEdit;
class QMimeData;
class QModelIndex;
class QMdiSubWindow;
class QTabBar;
class QTreeView;
class SplitBar;
class TreeControl;
class TreeControlEvents;
class TreeStoreModel;
class TextView;
class NodeListView;
class TableView;
class SchemaView;
class CompactView;
class BrowserView;
class frmMDIMain;
class frmSXMLEdit;
class frmXMLEdit;
class StatusBarModel;
struct PaneContent;
class ReportAndGoOn;
class XmlDocument;
class XmlNode;
struct CheckVerdict;
struct DocumentPlace;

class DocWindow : public QWidget, public DocForm {
    Q_OBJECT
public:
    explicit DocWindow(bool schemaWindow, QWidget* parent = nullptr);
    ~DocWindow() override;

    // "frmXMLEdit" or "frmSXMLEdit": the window's name in its reports.
    virtual QString ClassName() const = 0;
    // A procedure's name as its failures are reported: "<class>@<procedure>".
    QString FailureName(const char* procedure) const;
    // The window's kind, asked one way: IsSchemaWindow where only what is
    // done differs; XmlWindow and SchemaWindow (below) where a member only
    // that kind has is needed.
    bool IsSchemaWindow() const { return m_schemaWindow; }

    // The window's identity is DocForm's Tag; the caption repeats it.
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The sub-window of the main window's document area that holds it.
    QMdiSubWindow* SubWindow() const;

    // Controls. Side by side from the left: the left panel (the tree; in XML
    // windows also the chart and the path box), the bar between the panels
    // and the right panel (the view tabs with the views stacked over them).
    // The ghost bars follow the pointer while a bar is dragged.
    QWidget* pctLeft = nullptr;
    SplitBar* pctSplit = nullptr;
    QWidget* pctRight = nullptr;
    QWidget* pctMove = nullptr;      // the ghost of a vertical bar
    QWidget* pctMoveH = nullptr;     // the ghost of a horizontal bar
    QTreeView* tvXMLView = nullptr;  // shows tvXML
    TreeStoreModel* tvXMLModel = nullptr;
    QLineEdit* txtXPath = nullptr;   // the path box (schema windows: in the compact view)
    QTabBar* tbsXML = nullptr;       // the view tabs, along the right panel's bottom
    QWidget* IE = nullptr;           // the browser view
    ImageList ImageList1;
    // The view in front of the right panel, the one that shows.
    QWidget* FrontView() const { return m_frontView; }
    // The view shown for a tab key; nullptr for an unknown key.
    QWidget* ViewOf(const QString& key) const { return m_viewByKey.value(key); }

    // The views.
    std::unique_ptr<TextView> textView;
    std::unique_ptr<NodeListView> listView;
    std::unique_ptr<TableView> tableView;
    std::unique_ptr<BrowserView> browserView;
    // The window as its own kind, for the members only that kind has (the
    // XML window's schema view, chart and schema links; the schema window's
    // compact view and its commands, the sample document, the prefix and
    // the annotation modes); nullptr in the other kind. Shared code asks and
    // goes its own way; a command that must fail without the member reports
    // it missing (ReportMissingMember, core/errorreporter.h).
    virtual frmXMLEdit* XmlWindow() { return nullptr; }
    virtual frmSXMLEdit* SchemaWindow() { return nullptr; }
    const frmXMLEdit* XmlWindow() const { return const_cast<DocWindow*>(this)->XmlWindow(); }
    const frmSXMLEdit* SchemaWindow() const { return const_cast<DocWindow*>(this)->SchemaWindow(); }
    // The view only one kind has, reached through the kind: the XML
    // window's schema view (frmXMLEdit::schemaView), the schema window's
    // compact view (frmSXMLEdit::compactView); nullptr in the other kind.
    SchemaView* XmlSchemaView() const;
    CompactView* SchemaCompactView() const;

    // Public members (values after Form_Load in the comments).
    int16_t miPopupContext = PopupContext::kNone;  // the view code (core/viewcodes.h)
    bool mbTreeChanged = false;  // the tree holds edits the text has not received
    bool mbTextChange = false;   // the text was edited since the tree was built from it
    TextBaseline msOpenText;     // the saved baseline
    // The line break the document's file uses, written at every save: LF for
    // a file opened with LF breaks only, else (and for new documents) CR LF.
    // The panes hold CR LF whatever the file has.
    QString msFileLineBreak = QStringLiteral("\r\n");
    // The form the document's file came in, its byte-order mark or the
    // unmarked form of its first bytes, which its saves keep
    // (EncodeDocumentText).
    ByteOrderMark mFileMark = ByteOrderMark::None;
    HeldTreeNode moNodeClip;     // the node last copied from this window
    // What the document's file held when this window last read or wrote it;
    // a save asks before it writes over a file that another program changed.
    FileStamp mtFileStamp;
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
    // Takes away a window whose document was never wholly read (its reading
    // was cancelled): it closes without its unload, asking nothing and
    // leaving the recent files and the address box as they were.
    void Discard();
    virtual void ExpandRoot();

    // The tree's refresh hub: regenerates the text when the tree changed,
    // shows the selected node and refreshes the view of the selected tab
    // (a list, table or compact view filled before the tree's last change,
    // however the tree changed, is filled anew).
    virtual void DoTree();
    // The selections of the window's trees (the main tree; a schema window's
    // sample tree too), kept by their places while the tree is built anew
    // from the text (an undo, a redo), and selected again after it: each
    // node where it still is, else the nearest node above it; the refresh
    // hub then shows the view in front as the tree now is.
    struct KeptSelection {
        NodePlace tree;
        NodePlace sample;
    };
    KeptSelection KeepSelection() const;
    void SelectAgain(const KeptSelection& kept);
    // The gate before every command. Every in-place editor of the window
    // (the tree's label edit; the list's value box, its combos and label
    // edit, the box a New Node Text or New Comment opened among them; the
    // table's cell and header editors and its statistics combo; the compact
    // view's value box and the label edits of its tree and list) is
    // committed or closed here and nowhere else before a command reads or
    // writes the document: every command of the menus and tool bars (the
    // main window runs the gate before it runs one), Save, Save As, Close,
    // Undo, Redo, a tab change and a refill of a view. A commit writes the
    // tree and the text together, one undo step, or is refused with its
    // message and writes neither; the gate then writes any change the tree
    // holds that the text has not received, so that a command always starts
    // from a tree and a text that agree. The commands that act on an open
    // value editor itself (Copy, Cut, Paste and Delete on the list's and
    // the table's, the entity buttons on any) leave it open
    // (EditorTakesCommand). The command then given acts on
    // what the user edited: the view code stays as it was, and each view's
    // part gives back the selection its commit moved (a label edit of the
    // compact view builds the sample anew on its root and leaves the main
    // tree on the document, the list's value box clears its selection, a
    // header's commit moves the table's cell, a closing statistics combo
    // would hand the focus to the first grid).
    // Calls while it runs do nothing.
    // Every commit holds a OneRegeneration (below) for its length. Two
    // things outlive the event that made them, and only these: a new node
    // that waits for its name or value holds the text's write back while
    // its editor is open (TextView::IsAddingNewNode: an element without a
    // name, NodeListView::AwaitValue: a new text in the list's box), so that
    // the node and its name or value are one step; and a change of the tree
    // that the text has not received stays flagged (mbTreeChanged) until the
    // next write (the refresh hub and a save write it first). Nothing else
    // holds a write of the text across events: a New Comment writes its step
    // at once, and the value typed into the box it opened is a step of its
    // own.
    // The path box names what the gate committed before the command runs (a
    // question the command asks shows the box as the views now are).
    void CommitOpenEditors();
    // Whether the view of the code (the view in use, or the view whose key
    // asked for the command) has a value editor open that the command acts
    // on: the clipboard commands and Delete act on the list's box and the
    // table's cell or header editor; an insertion (the entity buttons) also
    // on the compact view's box. The compact view's Delete, Cut and Copy act
    // on the sample node or row, after the gate has committed its box.
    bool EditorTakesCommand(int16_t viewCode, bool insertion) const;
    // Whether an in-place editor of any view is open (a value box, a combo,
    // a label edit, the table's editors and statistics combo).
    bool AnyEditorOpen() const;
    // The refresh hub's version check after a command, a save of the node
    // editor or a text parsed back: the view in front (the list, the grids,
    // the compact view and its declaration pane) is filled anew when the
    // tree changed since it was filled or the node it shows is gone, and the
    // path box names the selection. Nothing while an editor is open, a new
    // node waits for its value or a change waits for the hub (mbTreeChanged),
    // which refreshes them itself.
    void FollowTreeChanges();
    // The path box written anew for the selection once the events at hand
    // have run (the tree's or the list's selection changed; in a schema
    // window the compact view's).
    void PathBoxFollows();
    // A write of the path box that waits, made now (for a reader of the box,
    // and by the gate). A window closing asks its question with the box
    // written; a window discarded writes nothing.
    void PathBoxNow();
    // The window is closing (its unload runs, or it goes without one).
    bool Closing() const { return mbUnloading || m_discarded; }
    // Sets the menus and tool bars for the tree's selection.
    virtual void DoMenu();
    // Sets the menus and tool bars for this window as its activation and
    // then the view in use (the view code) and its selection would: what a
    // window that stays open after its close was cancelled shows again, and
    // the menus after a copy or a cut (Paste follows what was copied).
    void ApplyMenuState();
    // Status panel 2 shows this window's caret place (its pane in use on the
    // text tab; nothing on any other tab), not the window's before it.
    void ShowCaretPlace();
    // The view tab strip's handler: ShowSelectedView, which a procedure that
    // shows the selected tab's view again (the browser's document after an
    // edit) calls by its own name. Each kind's (tabs.cpp): the view of the
    // selected tab to the front, the view code, the main window's menus for
    // that view and the view refreshed for the selected node.
    void tbsXML_Click() { ShowSelectedView(); }
    virtual void ShowSelectedView() = 0;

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
    // The document takes a new name (Save As, a rename through its root):
    // the root node's caption and key, the window's Tag and caption, and
    // gsCurrentFile. In the same step every holder of the root's key follows
    // it (the list showing the root, the grids' level, the path box, the
    // text panes, the compact view's pane, the refresh hub's last node), and
    // a view that showed the tree as it was goes on showing it: the
    // document's name is the tree's caption alone, so no view is filled anew
    // for it and none loses what the user selected in it.
    void TakeDocumentName(const QString& name);
    // The path box (xpath.cpp). ShowNodePath writes the selection's path into
    // txtXPath (its key in the box's Tag); the status bar is not used.
    // GetSameNodeOrder counts the node among the siblings before it, itself
    // included, that are of its kind and, for elements, of its name.
    void ShowNodePath(StatusBarModel* i_oStatusBar = nullptr, bool i_bIsListview = false);
    QString GetXPath(TreeNode node);
    QString GetThisNodeXPath(TreeNode node);
    int16_t GetSameNodeOrder(TreeNode node);
    // Selects the node of the box's tree that an XPath names in the document
    // text (XML windows: the main tree; schema windows: the compact tree).
    virtual void SelectTreeNodeByXPath(const QString& i_sPath) = 0;
    // "/name(i)" for each node from the top level down: i counts the
    // preceding siblings of that name. An attribute stands for its element.
    QString GetTreeNodePathByDomNode(const XmlNode& domNode);
    // The path box's events; key codes as the tree's.
    void txtXPath_DblClick();
    void txtXPath_KeyUp(int16_t& KeyCode, int16_t Shift);
    // The schema window's own cut of a text: `length` characters and "...".
    QString Truncate(const QString& text, int32_t length);
    QString txtXPathTag;        // the key of the node whose path txtXPath shows
    uint64_t m_pathAt = 0;      // the tree's version when txtXPath was written
    bool mbDragging = false;    // a drag begun in the tree or list is running
    float mfDragStartX = 0;     // the last press on the tree, twips
    float mfDragStartY = 0;
    bool TreeHasDragIcon() const { return m_treeDragIcon; }
    // Parses text into the tree (XMLToTree or SXMLToTree); a text given as
    // its UTF-8 bytes is parsed where it is.
    virtual void LoadText(const DocumentText& text, int32_t nodeNumber) = 0;
    // The one road of a document's text into the window: a new window's
    // (NewXMLFile, NewSXMLFile, and so every document opened) and a reload's
    // (OpenFile with its window, a save that mends its text). In this order:
    // bLoaded lowered; for a text read from `source` (a path or URL; blank for
    // an unnamed document) the line break and the file's form (its byte-order
    // mark) its saves keep; the text into the
    // panes (the bytes lent, not copied), unless a reload finds in the file
    // the text the window shows (but for the line break a save ends a file
    // with): the window then keeps its text and with it its undo steps; the
    // kind's parse into the tree (ParseDocument); the text view told of the
    // parse; the path box; the
    // schema view (XML windows, ShowSchemaOrDTD); the text as the baseline
    // when it has a source (an unnamed one keeps its baseline and so counts
    // as changed); bLoaded raised. Errors go to the caller, whose handler
    // takes back what a cancelled reading made.
    void LoadDocument(DocumentText&& text, const QString& source);
    // After the parse of the document's text as it came into the window
    // (LoadDocument): when it succeeded, the text view knows that text to be
    // well-formed; when it failed, the text view holds it as the document's
    // own text, in which nothing was typed.
    void TextParsed();
    // Writes the text anew from the tree, the one write of both kinds (see
    // OneRegeneration below and TextView::TreeChangeTextView).
    bool TreeChangeTextView() override;

    // New nodes (treeedit.cpp). Each returns the new node's key, or "" when
    // nothing was added. Nothing is ever added under a node that cannot hold
    // children (only the root and elements can); the status bar says so.
    // The schema window's AddNewTreeNode takes the caption and the child flag
    // too; the XML window's new element starts without a caption.
    virtual QString AddNewTreeNode(bool i_bIsSilent = false, bool i_bPrevious = false, const QString& i_sNodeName = {},
                           bool i_bIsChild = false);
    virtual QString AddNewTreeSubNode(bool i_bIsSilent = false, const QString& i_sNodeName = {},
                              const QString& i_sValue = {});
    virtual QString AddNewTreeNodeText(bool i_bIsSilent = false, bool i_bIsCurentNodeNodetext = false,
                               const QString& i_sValue = {});
    virtual QString AddNewTreeCommentNode(bool i_bIsSilent = false, const QString& i_sValue = {});
    // A comment as the selected node's last child (the list view's).
    QString AddNewTreeCommentSubNode(const QString& i_sValue = {});
    // Removes the node (the selected one when none is given) with its
    // subtree and writes the text; never the root, which leaves the tree,
    // its changed flag and the text as they were.
    virtual void DeleteTreeNode(TreeNode i_oNode = {});
    // Starts the in-place rename of the selected node.
    virtual void EditTreeNode();
    // One place up or down: the list's item with the list's view code,
    // otherwise the tree's selected node.
    virtual void MoveUp();
    virtual void MoveDown();

    // The tree's clipboard (treeclipboard.cpp): the selected node's text on
    // the system clipboard and in the program's protocol, and the pasting of
    // the clipboard's text under a node.
    virtual void CopyTreeNode();
    virtual void CutTreeNode();
    virtual void PasteTreeNode();
    void PasteXMLStringToTree(TreeNode i_oNode, bool i_bIsChild);
    // Deep copies with new keys (also the list view's): the source's subtree
    // as it was before the first copy was added, so a copy into its own
    // subtree ends.
    QString PasteNodetoNode(TreeNode source, TreeNode target, TreeStore& tree);
    TreeNode PasteNodetoNodeBeforeOrAfter(TreeNode node, TreeStore& tree, bool before);
    // The nodes of an XML text added under `node` (as its last children, or
    // with `asChild` false as its parent's): the text parsed inside the
    // paste wrapper, a failure shown; nothing is added under a node that
    // cannot hold children or where elements would nest deeper than a parse
    // reads (the status bar says so, `what` naming the command's deed:
    // "pasted", "dropped"). True when nodes were added; the refresh is the
    // caller's.
    bool AddXMLText(const QString& text, TreeNode node, bool asChild, const char* what);
    // A text node whose Tag, as typed into a view, holds markup (a child
    // element, a comment, an instruction, a CDATA section): the nodes that
    // the text stands for where it stands take its place, as a reading of
    // the document makes them, with new keys, and the text node goes (the
    // first of them selected when it was). True when it was replaced, and
    // `first` (when given) gets the key of the first of those nodes. The
    // text is not written here.
    bool TextMarkupToNodes(TreeNode text, QString* first = nullptr);
    // The text a piece of the document (a paste, a drop, the table's paste)
    // is parsed as where it is to land, under `under` (the node it goes
    // under or whose values it gives; nothing at the document's top level):
    // the document's type declaration, so that its entity references read as
    // the document declares them, and the piece inside the paste wrapper,
    // which declares the namespace prefixes in scope at `under`, so that its
    // prefixes read as they will in the document. A prefix declared nowhere
    // there is still refused by the parse, and the piece's own nodes take no
    // declaration of the wrapper's: their text is the text copied.
    QString PieceInPlace(const QString& text, TreeNode under);
    // The paste wrapper around `text`: an element that declares the prefixes
    // in scope at `under` (none for no node) and, in a schema window, its
    // own prefix.
    virtual QString TempWrapper(const QString& text, TreeNode under) const;
    // Whether nodes may go under this node: the root and elements only.
    static bool CanHoldChildren(TreeNode node);
    // An instruction or the document type keeps its place at the head of its
    // siblings: nothing moves up past it, and it never moves down.
    static bool KeepsItsPlace(TreeNode node);
    // The document's type declaration on one line ("" when it has none),
    // put before a trial parse of a part of the document, so that the
    // part's entity references read as they do in the document.
    QString DocumentTypeLine();
    // The document's XML declaration and its type declaration, each on one
    // line ("" for none): what a trial parse of a reference needs before it
    // to read it as the document does (the declaration says whether the
    // document stands alone).
    QString DocumentProlog();
    // The document type line and the elements from the document element
    // down to `parent` (nothing for the root), for a check of a node that
    // would stand under it (nodechecks.cpp).
    DocumentPlace PlaceUnder(TreeNode parent);
    // The one check of every road that writes an element's name or its
    // attribute names (nodechecks.cpp): `element` (of this window's tree or
    // the compact view's sample; none for an element not yet placed) given
    // `name` and `attributes` is checked where it stands, its prefixes
    // declared by itself or around it, no attribute twice, its references
    // declared; and when the edit takes a namespace declaration away or
    // binds its prefix to another namespace, the first element below it that
    // still uses that prefix without declaring it nearer (its names left
    // undeclared, or two of its attributes made one). `title` names the
    // message of a failure, whose text is the parser's ("Namespace prefix p
    // for q on a is not defined").
    CheckVerdict CheckElementEdit(TreeNode element, const QString& name, const QString& attributes,
                                  const QString& title);
    // The same; a failure is told in its message box, and the caller writes
    // nothing. True when the edit may be written.
    bool ElementEditFits(TreeNode element, const QString& name, const QString& attributes, const QString& title);
    // The one check of a write of an element's attribute string that takes
    // pairs out of it or gives them new values (the deletions of the list's
    // attribute rows and of the table's attribute cells and columns; the
    // list's value box, the table's cell editor and its paste into cells,
    // the node editor's value of an attribute), given the string written:
    // when a namespace declaration goes or changes its value, the element as
    // CheckElementEdit checks it, so that no name of it or below it is left
    // with a prefix nothing declares, no prefix is bound to no namespace
    // ("xmlns:p" emptied) and no two attributes become one; the default
    // namespace's "xmlns" may be emptied, and a prefix bound to another
    // namespace is otherwise taken. A write that gives the element a name
    // it did not carry (a schema construct's empty row, or a table's cell of
    // a column the element lacks, given a value) is checked the same way,
    // its prefix declared where it will stand. The verdict's title is
    // `title`.
    CheckVerdict CheckAttributesWrite(TreeNode element, const QString& attributes, const QString& title);
    // The same; a failure is told in its message box, and the caller writes
    // nothing. True when the attributes may be written.
    bool AttributesWriteFits(TreeNode element, const QString& attributes, const QString& title);
    // The one check of a new name of an entity reference (nodechecks.cpp):
    // an entity the document declares, as CheckEntityReferenceName reads it
    // where the document stands; a failure is told in its message box under
    // `title`, and the caller writes nothing. True when the name may be written.
    bool EntityReferenceFits(const QString& name, const QString& title);
    // The one check of a deletion of the document type `documentType`
    // (nodechecks.cpp; another document type the tree holds, a move's copy,
    // then stands for it): every entity reference of the document, in its
    // texts, attribute values and reference nodes, is read as
    // CheckEntityReferenceName reads it with the prolog left behind; the
    // first the document would no longer declare gives the parser's reason
    // ("Entity 'jc' not defined") under "The document type was not deleted".
    CheckVerdict CheckDocumentTypeDeletion(TreeNode documentType);
    // The same check of an edit of the document type, `declaration` its
    // new declaration (after "<!DOCTYPE "): the first entity the document
    // refers to that it would no longer declare gives the parser's reason
    // under `title`. It reads the whole document: run it when the edit is
    // about to be written, not as it is typed.
    CheckVerdict CheckDocumentTypeEdit(const QString& declaration, const QString& title);
    // The check of every road that deletes a tree node (DeleteTreeNode, and
    // Cut before it copies): a document type goes only when the document no
    // longer needs it (CheckDocumentTypeDeletion); a refusal is told in its
    // message box. True when the node may go.
    bool NodeDeletionFits(TreeNode node);

    // Drops onto the tree (treedragdrop.cpp). Source is the dragged control
    // ("tvXML" for a node dragged in this window's tree); X and Y are twips in
    // the tree's coordinates; State 0 enter, 1 leave, 2 over. The other
    // drops carry text from outside the tree: Data's text, or for a drag out
    // of this window's own text panes, the panes' selected text.
    void tvXML_DragOver(QObject* Source, float X, float Y, int16_t State);
    void tvXML_DragDrop(QObject* Source, float X, float Y);
    void tvXML_OLEDragOver(float X, float Y, int16_t State);
    void tvXML_OLEDragDrop(const QMimeData* Data, QObject* Source, float X, float Y);
    // The node the tree's drag carries (held by key), nothing when no drag runs.
    TreeNode TreeDragNode() const { return m_dragNode.Node(); }

    // Layout and splitters (layout.cpp); positions in twips. The panels'
    // widths from iLeftPanelWidth, clamped to the window's client width;
    // the contents of each panel; a bar's drag: SavePos starts it (the press
    // point in the bar's coordinates, the offsets that put the bar in window
    // coordinates) and shows the ghost over the bar, ClearPos ends it.
    void SetVSplitPosition();
    virtual void SetLeftPanelPosition() = 0;
    // The right panel's views, the one the kind owns (SetOwnViewPosition:
    // `width` and `height` those of every view) among them.
    void SetRightPanelPosition();
    virtual void SetOwnViewPosition(double width, double height) = 0;
    void SavePos(float x, float y, QWidget* bar, int32_t offsetX, int32_t offsetY, bool horizontal = false);
    void ClearPos();
    void pctLeft_Resize();
    void pctRight_Resize();
    void pctSplit_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void pctSplit_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void pctSplit_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // The drag state shared by the window's bars.
    bool mbSplitMoving = false;
    int32_t mlSplitStartX = 0;
    int32_t mlSplitStartY = 0;

    // Text view.
    // Halves the text area between the two panes (Split Editor, Split).
    void SplitTextViewHalf();
    void TreeToTextView();
    void SetRichText(const QString& i_sText);
    void SetRichText(const DocumentText& text);
    DocumentText TakeOpenedText(DocumentText&& text);
    void NavToNodeRelatedText();
    bool IsAddingNewNode();
    // Text edited in a pane that keeps the focus is parsed into the tree
    // before a command or dialog edits the tree (TextView::ParsePendingText).
    void ParsePendingText();
    // Before a command changes the tree: true (having told the user why) while
    // the panes hold an edit that does not parse, which writing the text anew
    // from the tree would throw away (TextView::RefuseTreeEdit).
    bool RefuseTreeEdit(bool parsePending = true);
    // Undo and redo of the text view (textview/textview.h): the Undo and
    // Redo menu items and buttons from this window's stack, and the
    // whole-text step that replaces the text (ChangeText; give no rich text
    // to have the panes' own content kept as the text before).
    void SetUndoRedoMenuToolBar();
    // Close tag, entities and validation (textview/closetag.cpp).
    // Validate: the panes brought level from the pane in use, then the first
    // pane's text parsed (quietly with i_bIsSilent: a beep and status panel 1
    // instead of the message box); true when it parses. A text that parses
    // then leads to ValidXMLParsed.
    bool Validate(bool i_bIsSilent = false);
    // What a text that parsed in Validate leads to: the XML window says "It is
    // valid XML!" unless silent; the schema window saves the document and
    // compiles it as a schema, and says so unless silent.
    virtual void ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent) = 0;
    // Puts the text at the caret of the editor in use for the selected tab:
    // the pane in use (in front of its selection, then selected and
    // coloured), the list's or the table's open in-place editor, or (XML
    // windows) the schema view.
    void InsertString(const QString& i_sSrc);
    // The closing tag of the element whose start tag the caret follows, put
    // in at the caret; the text then parsed quietly into the tree, or, when it
    // no longer parses, the user asked whether to take the tag back.
    void CloseTag();
    // "</name>" for the last start tag before the pane's caret; empty (after
    // saying why where the caret cannot take one) otherwise.
    QString GetCloseTag(TextPane* i_oText);
    void ChangeText(const QString& i_sNewText, const QString& i_sOldText = QString(),
                    const QString& i_sOldTextRTF = QString());
    // The same with the focused pane's content before given as its text and
    // colours, so that no rich text of it is written and read again.
    void ChangeText(const QString& i_sNewText, const PaneContent& before);
    // List view.
    void ShowListView();
    // The list's view mode (0 large icons, 1 small icons, 2 list, 3 details)
    // and the move to the parent of the selected tree node.
    void SetListViewStyle(int16_t i_iStyle);
    void GoBackToTreeUpLevel();
    QString GetFirstNodeText(TreeNode i_oNode, QString& i_sKey);
    QString GetAttrsFromListViewAllItems();
    // Table view.
    void ShowTableView();
    void SetTableViewOutlook();

    // The node editor (frmeditnodes.cpp). SetMemberVars gives the values it
    // shows for the list's selected item (view code 2; with none selected,
    // the list's first item is selected first) or the tree's selected node;
    // an output it does not reach keeps what the caller passed.
    // PopupEditNode fills a new editor with them for the view code and shows
    // it modally; the tree's double click opens it on the clicked node.
    virtual void SetMemberVars(int16_t i_iPopupContext, QString& i_sNodeName, QString& i_sNodeAttrs,
                               QString& i_sNodeText, XmlNodeType& io_iNodeType);
    void PopupEditNode(int16_t i_iPopupContext);
    void tvXML_DblClick();

    // Saving and printing. SaveDocument is both kinds' SaveXMLFile: it writes
    // the first pane's text to the window's path (asking for a name when the
    // document has no path of its own, or for Save As) and, while the window
    // closes, asks first whether to save; true once the text was written. A
    // text that does not parse is written only when the user says so, but
    // one the save mends (its unread bytes read by the encoding it now
    // declares, and the file then well-formed) asks nothing of its form and
    // is loaded again as its file reads.
    bool SaveDocument(bool i_bIsSaveAs, bool i_bForceSave);
    // The text the window's file reads as once a save has written it, when
    // the save mends the window's text: the text holds bytes that could not
    // be read (a Latin-1 file read as UTF-8), the encoding it declares now
    // reads every one of them, and the file parses as its open reads it.
    // None otherwise, and for a text that holds no such byte (found in the
    // pane's bytes, without a copy of its text).
    std::optional<DocumentText> TextTheSaveMends() const;
    void SaveAs();
    // The save dialog with this kind's filters; the empty text when cancelled.
    QString GetSaveFileAs(const QString& i_sOldName);
    // Prints the first pane's text on the program's printer, without a dialog;
    // a print that cannot start (no printer set up, say) is told.
    void PrintXMLFile();

    // The members the main window's commands call on the active window
    // (commandmembers.cpp; the tree's are above), each handing its command
    // to the view that does it. The edit commands choose them by the view
    // code.
    // The node list.
    virtual void CopyListViewItems();
    virtual void PasteListViewItems();
    virtual void DeleteListViewItems();
    virtual void EditListViewItemName();
    virtual void EditListViewAttribute();
    virtual void AddNewListViewAttribute(bool i_bSilent = false, const QString& i_sName = {},
                                         const QString& i_sValue = {});
    virtual void AddNewListViewChildNode(const QString& i_sNodeName = {}, const QString& i_sValue = {});
    virtual void AddNewListViewNode(const QString& i_sNodeName = {}, const QString& i_sValue = {});
    virtual void AddNewListViewNodeText(bool i_bIsSilent = false, const QString& i_sValue = {});
    virtual void AddNewListViewCommentNode(bool i_bIsSilent = false, const QString& i_sValue = {});
    virtual void SelectAllAtListView();
    virtual void PasteTreeNodeToListView();
    // The XML text of the list items copied last, for a text pane (the
    // list's, listview/listclipboard.cpp).
    QString GetCopiedListViewItemsXML();
    // The table: the grids hfgrdTableView(index), the editors over a cell
    // (txtTView) and over a header (txtTViewHeader) of grid i_iGrid, and the
    // grid's double click (tableview/tableview.h).
    virtual void CopyAtTableView();
    virtual void CutAtTableView();
    virtual void PasteAtTableView();
    virtual void DeleteAtTableView();
    virtual void SelectAllAtTableView();
    virtual void GridEdit(int16_t i_iGrid, int16_t KeyAscii);
    virtual void GridEditHeader(int16_t i_iGrid, int16_t KeyAscii);
    virtual void hfgrdTableView_DblClick(int16_t Index);
    virtual QString CopyTableAsHTML();
    // Sort the current grid's rows (the tree keeps its order).
    virtual void Ascending();
    virtual void Descending();
    // The text panes.
    virtual void Copy();
    virtual void Cut();
    virtual void Paste();
    virtual void Delete();
    virtual void SelectAllAtTextView();
    virtual void rUndo();
    virtual void rRedo();
    virtual void RFind();

protected:
    // What differs by kind in LoadDocument: the text, in the panes already,
    // parsed into the tree. The XML window's parse returns the document
    // element, for its schema view; the schema window's loader saves and
    // compiles the schema after its parse, so a schema read from a drive
    // file takes that text as its baseline first (`fromDriveFile`) and the
    // save writes nothing back; it returns nothing.
    virtual XmlNode ParseDocument(const DocumentText& text, bool fromDriveFile) = 0;
    // Loads the schema view with the schema the parsed document element
    // names (XML windows); nothing in schema windows, whose schema names no
    // schema of its own.
    virtual void ShowSchemaOrDTD(const XmlNode&) {}

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The view keys of the tabs, in order, with their captions; a tab goes
    // in at `index`, or last.
    void AddTab(const QString& caption, const QString& key, QWidget* view, int index = -1);
    // Reports a failure of a life-cycle procedure as "<class>@<procedure>",
    // the name FailureName gives.
    void ReportFailure(const char* procedure) const;
    // The first steps of both activations, and the last.
    void TakeDocumentName();
    // ExpandRoot's first step: the root expanded and selected, then DoTree.
    void ExpandAndSelectRoot();
    // The parts of the refresh hub that both kinds run alike: the view of
    // the selected tab, and the scroll, path box (XML windows) and caret
    // that follow the selection. Each step of the hub stands alone: a
    // failing one is reported under HubName() and the next runs.
    QString HubName() const { return ClassName() + QStringLiteral(".DoTree"); }
    void RefreshSelectedTabView(ReportAndGoOn& step, const QString& tab, bool entry);
    void FollowTreeSelection(ReportAndGoOn& step, const QString& tab, bool entry, bool showPath);
    // What the view tabs of both kinds share (tabs.cpp): the view to the
    // front of the right panel, the list and text tabs, the text panes'
    // enabled state, the table's rule for the root, and the document shown
    // in the browser.
    void BringToFront(QWidget* view);
    // A control about to be hidden with the keyboard focus in it (a view
    // going behind, the XML window's chart) hands the focus to the tab strip
    // first, as a click on a tab would. Qt would otherwise pass it along the
    // main window's chain, out of this window and back: the window would
    // take that for a focus lost and got, which clears the last parse error
    // while a failed parse is still being reported.
    void KeepFocusFrom(QWidget* going);
    void ShowListTab(frmMDIMain& main);
    void ShowTextTab(frmMDIMain& main);
    void SetTextPanesEnabled(bool enabled);
    void LeaveRootForTable();
    void ShowInBrowser();
    // The DomNodePath of a DOM node walked down a tree: the node it names,
    // or nothing. `compactTop`: the first step is among the top-level nodes.
    TreeNode FindTreeNodeByDomNode(const XmlNode& domNode, TreeStore& tree, bool compactTop);
    // The path box's height in twips, from its design height and the font.
    void SetPathBoxDesignHeight(double twips);

    // Puts the node's text on the system clipboard and makes it this
    // window's copy (the tree's and the compact view's copy); nothing without
    // a node.
    void CopyNodeToClipboard(TreeNode node);

    bool mbUnloading = false;
    bool mbCancelUnload = false;
    QString msTempFile;

private:
    void SetDragStart(float x, float y);
    void ClearDragStart();
    void ConnectTreeEvents();
    void ConnectLayoutEvents();
    void ConnectPathBoxEvents();
    QWidget* m_frontView = nullptr;
    // Takes the tree control's events and signals away from the window,
    // before the parts they reach go.
    void DisconnectTreeEvents();
    TreeControl* m_treeControl = nullptr;  // tvXMLView's (platform/treecontrol.h)
    std::unique_ptr<TreeControlEvents> m_treeEvents;
    bool m_treeDragIcon = false;
    QString m_refreshedKey;  // the node the refresh hub last followed
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool m_hasFocus = false;  // the focus is in this window (dialogs visited keep it so)
    bool m_discarded = false;  // closing without its unload (Discard)
    bool m_inGate = false;     // CommitOpenEditors runs
    bool m_following = false;  // FollowTreeChanges runs
    bool m_pathPending = false;  // PathBoxFollows waits for the events at hand
    void OnTreeClicked(const QModelIndex& index);
    bool m_schemaWindow = false;
    bool m_brtxtXML2Focus = false;
    QHash<QString, QWidget*> m_viewByKey;

    // Tree editing.
    void MoveOnePlace(bool up);  // MoveUp's and MoveDown's work
    void MoveUpDownOneNodeAtTree(bool up);
    void StartLabelEdit(TreeNode node);
    // The tree's drag: begun by the mouse move, run by the platform's drag
    // from the event loop; the drop events reach the handlers above.
    void BeginTreeDrag(TreeNode node);
    void RunTreeDrag();
    void ConnectTreeDragDrop();
    void ConnectNodeEditor();
    TreeNode NodeAtTwips(float x, float y) const;
    HeldTreeNode m_dragNode;
    bool m_dragPending = false;
};

// The one rule for writing the text once. A command of any view (the tree,
// the list, the table, the compact view, the schema window's declaration
// edits) changes the window's tree in as many edits as it needs and asks for
// the text anew from the tree (TreeChangeTextView) after
// each, as an edit standing alone would. A command that can make more than
// one such edit holds a OneRegeneration for its length: while one lives, a
// regeneration asked for is only noted, and the outermost guard writes the
// text once, at its Finish or the end of its scope, when one was asked for;
// that write is the command's one undo step. Guards nest: a command called
// from another leaves the write to its caller's. A command calls Finish
// inside its own try, so that a failed write is reported under its name;
// one left to the destructor is reported as "<window>@RegenerateText".
class OneRegeneration {
public:
    explicit OneRegeneration(DocWindow& window);
    ~OneRegeneration();
    OneRegeneration(const OneRegeneration&) = delete;
    OneRegeneration& operator=(const OneRegeneration&) = delete;
    void Finish();
    // Lets the hold go without the write (a window taken apart).
    void Drop();

private:
    DocWindow& m_window;
    bool m_finished = false;
};

// Makes a document window of either kind in a new sub-window of the main
// window's document area, runs its Form_Load and shows it; the caller then
// names it (Tag, caption, gsCurrentFile) and loads its text. The window is
// the active form once shown; its Form_Activate follows from the event loop.
DocWindow* CreateDocWindow(bool schemaWindow);

// The main window's active document window, or nullptr when none is active.
DocWindow* ActiveWindow();

// The main window's active document window when it is an XML window.
frmXMLEdit* ActiveXmlWindow();
