#pragma once
// The schema window's compact view: pctCompactView with its sample tree
// tvRes, the list lvRes, the fragment rtxtSeg and the two bars (layout,
// refresh and navigation in compactview.cpp, its events in compactevents.cpp,
// its commands, value editor, new items and deletions in compactedit.cpp),
// the sample instance in tvRes and the sample document made from it
// (sampletree.cpp), the declaration edits made on the sample
// (declarationedits.cpp), the compile check of a saved schema
// (schemacompile.cpp) and the annotation modes. The schema window owns it;
// the XML window's schema view is SchemaView (schemaview.h).

#include "platform/listcontrol.h"
#include "platform/treecontrol.h"
#include "platform/treestore.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class frmSXMLEdit;
class ListTextBox;
class ProcedureSteps;
struct AnnotationMode;
class QPushButton;
class QTreeView;
class QWidget;
class SplitBar;
class TextPane;
class TreeStoreModel;
enum class CellCommit;  // docwindow/cellcommit.h

class CompactView {
public:
    CompactView(frmSXMLEdit& form, QWidget* parent);
    ~CompactView();

    QWidget* pctCompactView = nullptr;
    TreeStore tvRes;                       // the compact view's tree
    // The compact view's controls, placed by the window's
    // right-panel layout and by the bars' drags: the sample tree (its tree
    // control the document tree's kind), the list of the selected sample
    // node's children and attributes (a ListControl like ListView1, with its
    // columns, filled by listview/listrows.h as ListView1 is; its Tag the
    // key of the sample node it shows), the value editor over a cell of the
    // list (its Tag the column, "1" or "2"), the fragment pane with the XSD
    // text of the declaration behind the selection (read-only) and the bars
    // between them. The path box joins them.
    QTreeView* tvResView = nullptr;
    TreeStoreModel* tvResModel = nullptr;
    ListControl* lvRes = nullptr;
    ListTextBox* txtResLv = nullptr;
    // The value editor's "..." button, the list's own: the editor leaves
    // room for it and hides it (the compact view has no node editor).
    QPushButton* cmdPop = nullptr;
    TextPane* rtxtSeg = nullptr;
    SplitBar* pctCvSv = nullptr;
    SplitBar* pctCvSh = nullptr;

    // Compiles the schema file at `location` (a saved local file) and says
    // true when it compiles, or when the document uses no namespace at all
    // (nothing is compiled then). Otherwise, false after the message box
    // "Schema error!": a location that is no saved file is named; a compile
    // error brings the text view to the front, shows its description with
    // the path of its declaration (in the document's own prefix), selects
    // that declaration in the tree and puts the caret of the text at it, the
    // first pane taking the focus.
    bool ValidateSchema(const QString& location, const QStringList& namespaces);

    // Switches an annotation mode's declaration on the schema element on or
    // off and regenerates the text. Switched off, a declaration whose prefix
    // the schema still uses stays (status panel 1 says so), so the text
    // stays well-formed. No schema element: an error.
    void SwitchAnnotationMode(const AnnotationMode& mode, bool on);

    // ---------------------------------------------------------------- the compact view
    // Layout (compactview.cpp), in twips relative to pctCompactView. The
    // window's right-panel layout gives the tree a third of the pane and the
    // list four fifths of its height; a bar's drop gives the tree (the list)
    // the width (height) where the bar was let go, kept 150 twips from either
    // edge of the pane (|W - 150| in a pane narrower than that), the rest
    // following. A press shows the window's ghost bar over the bar, a move
    // moves it, the release lays the pane out and hides it.
    int32_t mlCvSVSplitPos = 0;  // the tree's width by the last drop
    int32_t mlCvSHSplitPos = 0;  // the list's height by the last drop
    void SetCvSVSplitPosition();
    void SetCvSHSplitPosition();
    void pctCvSv_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void pctCvSv_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void pctCvSv_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void pctCvSh_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void pctCvSh_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void pctCvSh_MouseUp(int16_t Button, int16_t Shift, float x, float y);

    // The refresh: the sample tree built anew, the main tree's root selected
    // (its refresh hub selecting the sample node of the first declaration
    // that has one), then the sample root selected and the list filled for it.
    void ShowCompactView();
    // Whether the sample tree was built from the main tree as it is now (no
    // change of the main tree since, TreeStore::ChangeVersion).
    bool CompactShowsTreeAsItIs() const;
    // The refresh hub's, while the compact view is the view shown: a sample
    // built before the main tree last changed (by the compact view's own
    // command, in another view, by an undo, a parse of the text) is built
    // anew, the sample node selected before selected again where the new
    // sample has it (else its root), listed with the rows in hand, the main
    // tree's selection kept. True when it built the sample anew.
    bool RenewStaleCompactView();
    // The list anew for the selected sample node: its children, then its own
    // rows (attributes, or a text's single row); the column widths reset to
    // 1500, 4000 and 3000 twips; the row selected before selected again when
    // a row of its key was rebuilt.
    void ShowCompactListView();

    // Navigation. DoTreeS is the compact view's refresh hub: the list's Tag,
    // the list and the path box for the selected sample node.
    // NavToRelatedMainTreeNode selects the declaration behind a sample node in
    // the main tree (without the main tree's refresh hub) and shows its XSD
    // text, coloured; NavToRelatedMainTreeAttrNode does the same for the
    // first attribute declaration of a name under the schema element.
    // NavToRelatedCVNode selects the sample node of a declaration (an element
    // by its key, a reference by its target, an attribute by the first sample
    // element that carries it, with its row; any other construct by the first
    // of its children, depth first, that has one): true when it selected one.
    void DoTreeS();
    // The declaration pane (rtxtSeg) shows the XSD text of a main-tree node,
    // one blank a level (coloured as the compact view's navigation shows it,
    // plain as a click in the main tree does); FollowDeclaration writes it
    // anew when the main tree changed since (nothing once the node is gone).
    // DeclarationShown is the node it shows ("" for none).
    void ShowDeclarationText(TreeNode node, bool coloured);
    void FollowDeclaration();
    const QString& DeclarationShown() const { return m_segmentKey; }
    // After the sample was built anew: the declaration behind the selected
    // sample node, coloured, without moving the main tree's selection
    // (FollowDeclaration for a sample node that stands for none).
    void ShowSelectedDeclaration();
    // The document's root took a new key (DocWindow::TakeDocumentName), the
    // main tree's version moving from `before`: the pane goes on following
    // the node it shows, and the sample and the pane made from the tree as it
    // was show it as it is (neither shows the root's own name).
    void DocumentRenamed(const QString& oldKey, const QString& newKey, uint64_t before);
    void NavToRelatedMainTreeNode(TreeNode node);
    void NavToRelatedMainTreeAttrNode(const QString& name);
    bool NavToRelatedCVNode(TreeNode node);
    bool NavToRelatedCVNodes(TreeNode node);
    // Pre-order from `start` (itself included): the first node whose
    // attribute string holds the attribute `name`; the first attribute
    // declaration whose "name" attribute is `name`.
    TreeNode GetNodeByAttribute(const QString& name, TreeNode start);
    TreeNode GetAttributeNodeByNameValue(const QString& name, TreeNode start);
    bool IsSpecialNode(TreeNode i_oNode);
    // The compact view's menu state, while it is the view in use (code 7).
    void DoMenu();

    // Events (compactevents.cpp). Points are twips in the control's own
    // coordinates; Button and Shift bit sets and key numbers as the tree's.
    // Every event but the moves, the collapse, the label edits' ends and the
    // fragment's sets the view code 7 and the compact part in use (1 the
    // sample tree, 2 the list).
    void pctCompactView_Click();
    void tvRes_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void tvRes_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void tvRes_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void tvRes_KeyUp(int16_t& KeyCode, int16_t Shift);
    void tvRes_Collapse(TreeNode Node);
    void tvRes_LostFocus();
    // The label edit of the selected sample node: a new name renames its
    // declaration (and the references to it); a new node, named, is
    // declared; one left unnamed goes. A commit rebuilds the compact view.
    void tvRes_BeforeLabelEdit(int16_t& Cancel);
    void tvRes_AfterLabelEdit(int16_t& Cancel, QString& NewString);
    void lvRes_Click();
    void lvRes_KeyDown(int16_t& KeyCode, int16_t Shift);
    void lvRes_KeyUp(int16_t& KeyCode, int16_t Shift);
    void lvRes_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void lvRes_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void lvRes_DblClick();
    // The label edit of a row: a child element's or an attribute's name,
    // new or renamed, committed to the declarations; text, comment and
    // instruction rows take none.
    void lvRes_BeforeLabelEdit(int16_t& Cancel);
    void lvRes_AfterLabelEdit(int16_t& Cancel, QString& NewString);
    void rtxtSeg_Click();
    void rtxtSeg_KeyUp(int16_t& KeyCode, int16_t Shift);

    // Commands (compactedit.cpp), by the compact part in use. The value
    // editor is committed before them (the window's gate), so Delete and
    // Cut act on the row that was edited.
    void DeleteAtCompactView();
    void PasteAtCompactView();
    void EditAtCompactView();
    void EditValueAtCompactView();
    // The value editor: opened over the cell at a point of the list; its
    // Up and Down commit and move it one row; its commit (CommitValueBox,
    // which its focus loss runs) writes the cell by the row's kind and
    // column (an element's attribute string to the declarations, a value or
    // text to the sample) and gives the list the focus.
    void ShowResListViewTextBox(float x, float y);
    void txtResLv_GotFocus();
    bool txtResLv_KeyDown(int16_t KeyCode, int16_t Shift);
    void txtResLv_LostFocus();
    void CommitValueBox();
    // The sample node selected when the last new node was added (its key):
    // selected again when the new node goes unnamed.
    QString m_newNodeFrom;
    // The compact view's part of the window's gate
    // (DocWindow::CommitOpenEditors): the value box and the label edits of
    // the sample tree and the list committed. A label edit's commit builds
    // the sample anew and selects its root; the command then given still
    // acts on the sample node and the list's rows the user had in hand.
    void CommitOpenEditors();
    // The row whose cell the value editor edits.
    ListItem moEditItem;
    // The last mouse release over the list, whole twips in its coordinates
    // (lvRes_MouseUp): the double click opens the row there.
    int32_t mlListMouseX = 0;
    int32_t mlListMouseY = 0;
    // New items: an unnamed attribute row of the selected sample node, its
    // name typed in its label edit; an unnamed sample element after, or
    // below, the selected one, named in the tree's label edit.
    void AddNewAttrAtCV();
    void AddNewListViewAttributeAtCV(bool i_bIsSilent, const QString& i_sName, const QString& i_sValue);
    void AddNewNodeAtCV(bool i_bIsChild = false);
    // The new attribute rows made in this window, counted on (their keys
    // end in "/" and the count).
    int32_t miNewAttrRowCount = 0;
    // Deletions: a sample node (the selected one when none is given) with
    // the declaration it stands for (the root after a question), and a row
    // of the list (the selected one): an element row's node, an attribute
    // row's declaration.
    void DeleteResTreeNode(TreeNode node = {});
    // True when a declaration went with the sample node.
    bool DeleteResNodeAndMainTreeNode(TreeNode node);
    void DeleteResListviewItem(ListItem row = {});

    // The sample instance (sampletree.cpp).
    // The first global element declaration that the loader marked as a root
    // element ("xmlrootelement"). Without one, the marks are renewed for the
    // tree as it is (RenewRootElementMarks: what reading the document again
    // would make them, without a save and a second undo step in the middle
    // of a command) and looked at once more; then "This schema does not have
    // root element." is shown and nothing found. Nothing, without a message,
    // for a schema element that is missing or empty. Without `readAgain`,
    // nothing is renewed and nothing said: only a marked declaration is
    // found.
    TreeNode GetRootElementNode(bool readAgain = true);
    // Builds tvRes anew from the main tree: the sample instance of the schema,
    // rooted at the root element declaration, whose start tag also carries the
    // location attributes that name this schema (none for an unnamed one).
    // `readAgain` as GetRootElementNode's.
    void TreeToCompactTree(bool readAgain = true);
    // The marked root element declaration, as GetRootElementNode finds it
    // without saving or asking (nothing when none is marked; a mark left on
    // a declaration that has lost its name, which the loader would not have
    // marked, names none), and the sample
    // instance rooted at it built into `into` (emptied first), the keys of
    // its elements in the target namespace noted in `inNamespace`: what
    // TreeToCompactTree shows, for a reader that compares the view with it.
    TreeNode MarkedRootElement() const;
    void BuildSampleTree(TreeNode root, TreeStore& into, int32_t& loopCount, QSet<QString>& inNamespace);
    // Generate XML by Schema: saves the schema (reading it again when that
    // wrote it), builds the sample tree unless the compact view is the view
    // shown, and opens its XML text, unnamed, in a new XML window.
    void GenXMLBySchema();
    // The expansion calls of the last build (it stops after 1,024).
    int32_t miLoopCount = 0;

    // Declaration edits made on the sample (declarationedits.cpp): each turns
    // a change of a sample node into a change of the declarations in the main
    // tree. Keys are sample keys (a main-tree key, for a later occurrence
    // followed by "=" and a key of its own). Declarations are found by name
    // in the whole schema, the first in document order; one missing is told
    // only in debug mode. While the text holds an edit that does not parse,
    // they change nothing and say why.
    // The only node of a sample that was empty, just named: a global element
    // declaration of that name (the text is not written anew); a node named
    // below another: AddNewElementAtMainTree for its parent.
    void AddNewNodeToMainTreeFromCVTree(const QString& name);
    // A child element declaration in the content of the parent's element
    // declaration: in its complex type's sequence, all or choice, or in a new
    // all (and a new complex type for a declaration without content). Writes
    // the text and builds the compact view anew.
    void AddNewElementAtMainTree(const QString& parentKey, const QString& name);
    // The attribute, with an empty value, on the sample node and declared in
    // its element declaration's complex type (made when the declaration has
    // no content). Writes the text.
    void AddNewAttrAtMainTree(const QString& key, const QString& name);
    // The element declaration of the old name, and every element reference
    // to it, take the new name. Writes the text.
    void ChangeMainTreeElementByName(const QString& key, const QString& newName, const QString& oldName);
    // The attribute on the sample node (its value emptied), its declaration
    // and every attribute reference to it take the new name.
    void ChangeMainTreeAttributeByAttrName(const QString& key, const QString& newName, const QString& oldName);
    // The attribute off the sample node, and its declaration out of the
    // schema. Writes the text.
    void DeletePropNameValueByKeyAtCV(const QString& key, const QString& name);
    // The difference of the sample node's attribute names, old string to
    // new, as renames, additions and deletions of their declarations; the
    // text written once at the end when one of them changed it. Only a name
    // the user replaced is renamed: a name the new string still holds is
    // kept, and one typed before it is an addition. A name the element's
    // declaration already gives it (its type, groups, bases) is neither
    // added nor given to another declaration: it takes its value in the
    // sample alone.
    void ChangeMainTreeAttributesByAttrString(const QString& key, const QString& newString,
                                              const QString& oldString);

    // A command of the compact view or the Schema Design menu that may change
    // declarations, from its start to its end: the notes its edits make (a
    // declaration made in a named type, or why none was) are gathered and
    // shown on status panel 1 at its end. When it changed the text, the text
    // is then compiled as the window's compile step does, once the events
    // waiting have run (CheckCompiles; commands in a row are compiled once);
    // when the compile refuses the schema, the panel adds "The schema does
    // not compile: " and why. Nested commands leave this to the outermost.
    class DeclarationCommand {
    public:
        explicit DeclarationCommand(CompactView& view);
        ~DeclarationCommand();
        DeclarationCommand(const DeclarationCommand&) = delete;
        DeclarationCommand& operator=(const DeclarationCommand&) = delete;

    private:
        CompactView& m_view;
        bool m_outermost = false;
        QString m_textBefore;
    };

private:
    // A note of a declaration edit for the status bar, kept for the end of
    // the command (the text written meanwhile empties the panel).
    void Note(const QString& note);
    QString m_editNote;
    int m_commandDepth = 0;
    // The compile of the text after a command that changed it.
    void CheckCompiles();
    bool m_compileCheckPending = false;
    QString m_compileNote;  // the last command's notes, which its result follows
    // The keys of the sample elements that the last build found in the
    // schema's target namespace (none without one).
    QSet<QString> m_sampleInNamespace;
    // The refusal of an edit while the text holds what does not parse.
    bool RefuseDeclarationEdit();
    // The compact view's controls made and their events connected.
    void CreateCompactView(QWidget* parent);
    void ConnectCompactEvents();
    // The value editor's write of the cell of the row with the key, by the
    // row's kind and column.
    CellCommit CommitResCell(const QString& key);
    // An element's attribute string: its attribute declarations follow it,
    // and the text is written from the tree.
    CellCommit CommitResAttributes(const QString& key, const QString& text);
    // An attribute's value: into the sample alone.
    CellCommit CommitResAttributeValue(ListItem row, const QString& text);
    // An element's text: the sample's first text changed, or deleted.
    CellCommit CommitResText(const QString& key, const QString& text);
    // The value editor over its row while the list scrolls.
    void FollowListScroll();
    // The key of the sample node the list shows, for the label edits' end.
    QString SelectedSampleKey() const;
    // The selected sample node and the list's rows, kept across a commit
    // that may build the sample anew: the node by its key, its row at each
    // level from the top and the name it has (or is being given in its open
    // label edit), the rows by the list's place.
    struct SampleInHand {
        QString key;
        std::vector<int> rows;
        QString name;
        QString listShows;  // the key of the sample node the list showed
        ListControl::Place place;
        bool declarationShown = false;  // the main tree selected the node's declaration
    };
    SampleInHand KeptSample() const;
    // The kept node in the sample as it is now: at the rows it had when it
    // still stands for the same declaration, else the first node of that
    // declaration, else the node of its name among the children of the node
    // it stood under (a new node, named: its declaration is new); nothing
    // when none of these is there.
    TreeNode SampleNodeAgain(const SampleInHand& kept) const;
    // The kept node selected again, shown in the list and followed by the
    // main tree as a click selects it (the main tree back on its declaration
    // where it was), and the list's rows given back.
    void ReturnToSample(const SampleInHand& kept);
    // The list's rows given back while it shows the kept node again.
    void ReturnToRows(const SampleInHand& kept);
    // Selects the sample node and shows it in the list (DoTreeS); nothing for
    // a key no longer in the sample tree.
    void SelectSampleAgain(const QString& key);
    // Whether the list row's new name may stand where its sample element
    // does: an element row's own name, an attribute row's among the
    // attributes of the sample node shown (the window's check; a refusal
    // has said why).
    bool SampleNameFits(ListItem row, const QString& shown, const QString& newName);
    // The steps of the list's rename (lvRes_AfterLabelEdit), run by its
    // `step`: the row renamed and the sample node the list shows read, the
    // new name checked, and an accepted name written into the declarations
    // (the view built again and the text written, one undo step).
    struct RowRename {
        ListItem row;
        QString shown;  // the key of the sample node the list shows
        QString newName;
    };
    enum class RenameCheck { Unchanged, Refused, SameName, Accepted };
    void ReadRowRename(RowRename& rename);
    RenameCheck CheckRowRename(ProcedureSteps& step, const RowRename& rename);
    void WriteRowRename(ProcedureSteps& step, const RowRename& rename);
    // Whether a new attribute row's name can name the attribute declaration
    // it makes: a name without a prefix, and not xmlns (a namespace
    // declaration is no attribute). A refusal says why, as the window's
    // check of an attribute name does.
    static bool DeclarableAttributeName(const QString& name);
    class CompactListEvents;
    std::unique_ptr<CompactListEvents> m_lvResEvents;
    class CompactTreeEvents;
    std::unique_ptr<CompactTreeEvents> m_tvResEvents;
    TreeControl* m_treeControl = nullptr;  // tvResView's
    QObject* m_compactEvents = nullptr;
    bool m_resCommitting = false;   // the value editor's commit is under way
    bool m_resFocusTaken = false;   // the commit follows the focus given to another control
    QString m_resEditKey;           // the key of moEditItem when it was set
    int m_resFirstVisible = 0;      // the list's first visible row when the editor opened
    int m_resFirstLeft = 0;
    float m_resParkedLeft = 0;      // the editor's Left while parked above the rows
    QString m_sampleKeyShown;       // the sample node DoTreeS last showed
    QString m_segmentKey;           // the main-tree node rtxtSeg shows
    uint64_t m_segmentAt = 0;       // the main tree's version then
    bool m_segmentColoured = false;
    uint64_t m_sampleBuiltAt = ~uint64_t(0);  // the main tree's ChangeVersion the sample shows
    frmSXMLEdit& m_form;
};

// The compact list's events, handed to the compact view's handlers.
class CompactView::CompactListEvents : public ListControlEvents {
public:
    explicit CompactListEvents(CompactView& view) : m_view(view) {}
    void KeyDown(int16_t& KeyCode, int16_t Shift) override { m_view.lvRes_KeyDown(KeyCode, Shift); }
    void KeyUp(int16_t& KeyCode, int16_t Shift) override { m_view.lvRes_KeyUp(KeyCode, Shift); }
    void MouseDown(int16_t Button, int16_t Shift, float x, float y) override { m_view.lvRes_MouseDown(Button, Shift, x, y); }
    void MouseUp(int16_t Button, int16_t Shift, float x, float y) override { m_view.lvRes_MouseUp(Button, Shift, x, y); }
    void Click() override { m_view.lvRes_Click(); }
    void DblClick() override { m_view.lvRes_DblClick(); }
    void BeforeLabelEdit(int16_t& Cancel) override { m_view.lvRes_BeforeLabelEdit(Cancel); }
    void AfterLabelEdit(int16_t& Cancel, QString& NewString) override { m_view.lvRes_AfterLabelEdit(Cancel, NewString); }
    bool KeepsKey(int16_t KeyCode, int16_t Shift) override;

private:
    CompactView& m_view;
};

// The sample tree's events, handed to the compact view's handlers.
class CompactView::CompactTreeEvents : public TreeControlEvents {
public:
    explicit CompactTreeEvents(CompactView& view) : m_view(view) {}
    void LostFocus() override { m_view.tvRes_LostFocus(); }
    void KeyUp(int16_t& KeyCode, int16_t Shift) override { m_view.tvRes_KeyUp(KeyCode, Shift); }
    void MouseDown(int16_t Button, int16_t Shift, float x, float y) override { m_view.tvRes_MouseDown(Button, Shift, x, y); }
    void MouseMove(int16_t Button, int16_t Shift, float x, float y) override { m_view.tvRes_MouseMove(Button, Shift, x, y); }
    void MouseUp(int16_t Button, int16_t Shift, float x, float y) override { m_view.tvRes_MouseUp(Button, Shift, x, y); }
    void Collapse(TreeNode Node) override { m_view.tvRes_Collapse(Node); }
    void BeforeLabelEdit(int16_t& Cancel) override { m_view.tvRes_BeforeLabelEdit(Cancel); }
    void AfterLabelEdit(const HeldTreeNode& edited, QString& NewString) override;
    void LabelEditClosed(TreeNode node, bool opened) override;
    bool KeepsKey(int16_t KeyCode, int16_t Shift) override { return TreeKeys(KeyCode, Shift); }

private:
    CompactView& m_view;
};
