// The edit commands reach the member of the view that the active window's
// view code names; the direct and schema commands reach theirs; a member
// that the window's kind lacks fails as the command's error.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/textpane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A document window that records the members the commands call on it.
template <class Base>
class Recorder : public Base {
public:
    // The log in call order. Routed clears it before running a handler and joins it with blanks
    // afterwards, so the expected strings check the order of the calls as well as their names.
    QStringList calls;
    QString failOn;  // this call raises an error after it is recorded
    // Stands in for the window's tab: a test sets this key and the commands read it through
    // SelectedTabKey, without any tab being switched on screen.
    QString tab = QStringLiteral("textview");

    QString SelectedTabKey() const override { return tab; }

    using Base::DoTree;
    // The using declaration above keeps whatever other DoTree overloads Base has callable;
    // declaring this one alone would hide them by name.
    void DoTree() override { Note("DoTree"); }
    void CopyTreeNode() override { Note("CopyTreeNode"); }
    void CutTreeNode() override { Note("CutTreeNode"); }
    void PasteTreeNode() override { Note("PasteTreeNode"); }
    // Tells a call with a node from one without. kRoutes expects the plain form, so the Delete
    // commands must leave the choice of the node to the member.
    void DeleteTreeNode(TreeNode node = TreeNode()) override { Note(node ? "DeleteTreeNode(node)" : "DeleteTreeNode"); }
    void EditTreeNode() override { Note("EditTreeNode"); }
    // The members that return a string go through Noted and hand back an empty one, so nothing is
    // added to the tree and the caller gets no text.
    QString AddNewTreeNode(bool, bool, const QString&, bool) override { return Noted("AddNewTreeNode"); }
    QString AddNewTreeSubNode(bool, const QString&, const QString&) override { return Noted("AddNewTreeSubNode"); }
    QString AddNewTreeCommentNode(bool, const QString&) override { return Noted("AddNewTreeCommentNode"); }
    QString AddNewTreeNodeText(bool, bool, const QString&) override { return Noted("AddNewTreeNodeText"); }
    void MoveUp() override { Note("MoveUp"); }
    void MoveDown() override { Note("MoveDown"); }
    void CopyListViewItems() override { Note("CopyListViewItems"); }
    void PasteListViewItems() override { Note("PasteListViewItems"); }
    void DeleteListViewItems() override { Note("DeleteListViewItems"); }
    void EditListViewItemName() override { Note("EditListViewItemName"); }
    void EditListViewAttribute() override { Note("EditListViewAttribute"); }
    void AddNewListViewAttribute(bool, const QString&, const QString&) override { Note("AddNewListViewAttribute"); }
    void AddNewListViewChildNode(const QString&, const QString&) override { Note("AddNewListViewChildNode"); }
    void AddNewListViewNode(const QString&, const QString&) override { Note("AddNewListViewNode"); }
    void AddNewListViewNodeText(bool, const QString&) override { Note("AddNewListViewNodeText"); }
    void AddNewListViewCommentNode(bool, const QString&) override { Note("AddNewListViewCommentNode"); }
    void SelectAllAtListView() override { Note("SelectAllAtListView"); }
    void CopyAtTableView() override { Note("CopyAtTableView"); }
    void CutAtTableView() override { Note("CutAtTableView"); }
    void PasteAtTableView() override { Note("PasteAtTableView"); }
    void DeleteAtTableView() override { Note("DeleteAtTableView"); }
    void SelectAllAtTableView() override { Note("SelectAllAtTableView"); }
    // The arguments are part of the record, so a route fails its check when the right member is
    // called with the wrong grid or key.
    void GridEditHeader(int16_t grid, int16_t key) override
    {
        Note(QStringLiteral("GridEditHeader(%1,%2)").arg(grid).arg(key));
    }
    void hfgrdTableView_DblClick(int16_t index) override
    {
        // The flag is read at the moment of the call. Routed sets it to false beforehand, so
        // "value" proves that the handler set it before calling. The this-> is needed because the
        // member belongs to a base that depends on the template parameter.
        Note(QStringLiteral("hfgrdTableView_DblClick(%1,%2)").arg(index).arg(this->mbIsEditValue ? "value" : "-"));
    }
    QString CopyTableAsHTML() override
    {
        // Noted before the return, so when failOn names this call the exception leaves first and
        // the caller never receives the table text.
        Note("CopyTableAsHTML");
        return QStringLiteral("<table/>");
    }
    void Copy() override { Note("Copy"); }
    void Cut() override { Note("Cut"); }
    void Paste() override { Note("Paste"); }
    void Delete() override { Note("Delete"); }
    void SelectAllAtTextView() override { Note("SelectAllAtTextView"); }
    void rUndo() override { Note("rUndo"); }
    void rRedo() override { Note("rRedo"); }
    void RFind() override { Note("RFind"); }
    void SetMemberVars(int16_t code, QString&, QString&, QString&, XmlNodeType&) override
    {
        // Only the code is recorded; the reference parameters are left as the caller passed them.
        Note(QStringLiteral("SetMemberVars(%1)").arg(code));
    }

protected:
    void Note(const QString& call)
    {
        // Recorded before the check below, so a call that fails still appears in the log. A test
        // can then tell "called and failed" from "never called".
        calls << call;
        if (call == failOn)
            throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
    }
    QString Noted(const QString& call)
    {
        Note(call);
        return QString();
    }
};

// The members only one kind has, recorded in the window of that kind; the
// other kind has none of them.
class XmlRecorder : public Recorder<frmXMLEdit> {
public:
    void ShowSchema() override { Note("ShowSchema"); }
    // The two forms are recorded apart: the menu command is expected to pass no file name, which
    // gives plain "ApplySchema".
    void ApplySchema(const QString& file) override { Note(file.isEmpty() ? "ApplySchema" : "ApplySchema(file)"); }
    void GenerateSchema() override { Note("GenerateSchema"); }
};

class SchemaRecorder : public Recorder<frmSXMLEdit> {
public:
    // These members exist only in the schema window. View code 7 leads to them, which is why the
    // same command fails in an XML window.
    void CopyAtCompactView() override { Note("CopyAtCompactView"); }
    void PasteAtCompactView() override { Note("PasteAtCompactView"); }
    void DeleteAtCompactView() override { Note("DeleteAtCompactView"); }
    void EditAtCompactView() override { Note("EditAtCompactView"); }
    void EditValueAtCompactView() override { Note("EditValueAtCompactView"); }
    // The flag tells the two commands apart: New Child Node must pass true and New Node false,
    // though both reach this one member.
    void AddNewNodeAtCV(bool child) override { Note(child ? "AddNewNodeAtCV(child)" : "AddNewNodeAtCV"); }
    void AddNewAttrAtCV() override { Note("AddNewAttrAtCV"); }
    void AddNewCommentAtCV() override { Note("AddNewCommentAtCV"); }
    void AddNewNodeTextAtCV() override { Note("AddNewNodeTextAtCV"); }
    void GenXMLBySchema() override { Note("GenXMLBySchema"); }
    // The four mode members only record and do not call the base, so the mode flags stay as they
    // were. ModeRecorder below adds the flags for the test that toggles them.
    void EnableMSSQL() override { Note("EnableMSSQL"); }
    void DisableMSSQL() override { Note("DisableMSSQL"); }
    void EnableOracle() override { Note("EnableOracle"); }
    void DisableOracle() override { Note("DisableOracle"); }
};

// Builds a recorder window of either kind inside the main window and makes it the active one. When
// several are added, the last one added is active, so a test that needs another must activate it
// itself.
template <class W>
W* AddWindow(frmMDIMain& main, const QString& name)
{
    auto* w = new W;
    QMdiSubWindow* sub = main.MdiArea()->addSubWindow(w);
    // Closing the subwindow deletes it, and the document window with it as its child, so the
    // pointer returned here must not be used after a close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Loaded before the tag, the caption and the showing, so that these act on a window that is
    // already set up.
    w->Form_Load();
    w->Tag = name;
    w->SetCaption(name);
    sub->show();
    main.MdiArea()->setActiveSubWindow(sub);
    // The commands look up their window through the active form, so it is set directly here and
    // does not depend on the activation above reaching the window.
    SetActiveForm(w);
    RunPending();
    // Taken last, once loading and the pending events are done, so that it equals what the text
    // pane really holds at that point.
    w->msOpenText = w->rtxtXML->Text();
    return w;
}

using Handler = void (frmMDIMain::*)();

// Every routed command: its pop-up handler (or none), its main-menu handler
// (or none), and the calls it makes for view codes 0 to 7.
struct Row {
    // Used only in the trace that names a failing row; nothing is looked up by it.
    const char* command;
    // Null for the commands without a pop-up entry, so it has to be tested before use.
    Handler popup;
    // Filled in every row of kRoutes. The test without a window calls it with no null check, so a
    // new row needs one too.
    Handler menu;
    // The index is the view code. Several calls are separated by one blank in the order they are
    // made, and an empty string means that the command does nothing in that view.
    const char* byCode[8];
};

// Codes 0 and 5 route nowhere. Code 6 is served by Delete alone, which acts there as it does in
// the tree. Reading one entry: Cut with code 2 must log "CopyListViewItems DeleteListViewItems",
// the copy first, so that nothing is deleted before it is on the clipboard. The table view (3) has
// no adding members of its own: New Node, New Child Node, New Node Text and New Comment go to the
// tree's.
const Row kRoutes[] = {
    {"Copy", &frmMDIMain::mnuCopyP_Click, &frmMDIMain::mnuEditCopy_Click,
     {"", "CopyTreeNode", "CopyListViewItems", "CopyAtTableView", "Copy", "", "", "CopyAtCompactView"}},
    {"Cut", &frmMDIMain::mnuCutP_Click, &frmMDIMain::mnuEditCut_Click,
     {"", "CutTreeNode", "CopyListViewItems DeleteListViewItems", "CutAtTableView", "Cut", "", "",
      "CopyAtCompactView DeleteAtCompactView"}},
    {"Paste", &frmMDIMain::mnuPasteP_Click, &frmMDIMain::mnuEditPaste_Click,
     {"", "PasteTreeNode", "PasteListViewItems", "PasteAtTableView", "Paste", "", "", "PasteAtCompactView"}},
    {"Delete", &frmMDIMain::mnuDeleteP_Click, &frmMDIMain::mnuDelete_Click,
     {"", "DeleteTreeNode DoTree", "DeleteListViewItems", "DeleteAtTableView", "Delete", "", "DeleteTreeNode DoTree",
      "DeleteAtCompactView"}},
    {"Rename", &frmMDIMain::mnuEditP_Click, &frmMDIMain::mnuEditName_Click,
     {"", "EditTreeNode", "EditListViewItemName", "GridEditHeader(2,32)", "", "", "", "EditAtCompactView"}},
    {"Edit Value", &frmMDIMain::mnuEditAttrP_Click, &frmMDIMain::mnuEditValue_Click,
     {"", "", "EditListViewAttribute", "hfgrdTableView_DblClick(2,value)", "", "", "", "EditValueAtCompactView"}},
    {"New Child Node", &frmMDIMain::mnuNewCNodeP_Click, &frmMDIMain::mnuNewCNode_Click,
     {"", "AddNewTreeSubNode", "AddNewListViewChildNode", "AddNewTreeSubNode", "", "", "", "AddNewNodeAtCV(child)"}},
    {"New Node", &frmMDIMain::mnuNewNodeP_Click, &frmMDIMain::mnuNewNode_Click,
     {"", "AddNewTreeNode", "AddNewListViewNode", "AddNewTreeNode", "", "", "", "AddNewNodeAtCV"}},
    {"New Attribute", &frmMDIMain::mnuNewAttrP_Click, &frmMDIMain::mnuNewAttr_Click,
     {"", "AddNewListViewAttribute", "AddNewListViewAttribute", "", "", "", "", "AddNewAttrAtCV"}},
    {"New Node Text", &frmMDIMain::mnuNewNodeTextP_Click, &frmMDIMain::mnuNewNodeText_Click,
     {"", "AddNewTreeNodeText", "AddNewListViewNodeText", "AddNewTreeNodeText", "", "", "", "AddNewNodeTextAtCV"}},
    {"New Comment", &frmMDIMain::mnuNewCommentP_Click, &frmMDIMain::mnuNewComment_Click,
     {"", "AddNewTreeCommentNode", "AddNewListViewCommentNode", "AddNewTreeCommentNode", "", "", "",
      "AddNewCommentAtCV"}},
    {"Move Up", nullptr, &frmMDIMain::mnuMoveUP_Click, {"", "MoveUp", "MoveUp", "", "", "", "", ""}},
    {"Move Down", nullptr, &frmMDIMain::mnuMoveDown_Click, {"", "MoveDown", "MoveDown", "", "", "", "", ""}},
    {"Select All", nullptr, &frmMDIMain::mnuSelectAll_Click,
     {"", "", "SelectAllAtListView", "SelectAllAtTableView", "SelectAllAtTextView", "", "", ""}},
};

// Runs one handler against a window with the given view code and returns the calls it made. It
// does not activate the window: the caller must have made w the active form, or the log stays
// empty.
template <class W>
QString Routed(frmMDIMain& main, W* w, Handler handler, int16_t code)
{
    w->calls.clear();
    w->miPopupContext = code;
    // Reset on each run, since a handler may leave it set and the next run would then record
    // "value" without having asked for it.
    w->mbIsEditValue = false;
    const auto listHasFocus = [w] { return w->listView->ListView1->hasFocus(); };
    // Read before the handler runs, because only a gain of focus changes the view code. With code
    // 1 and the focus in the tree, a command that moves the focus to the list must leave 2; if the
    // list had the focus already, the code must stay 1.
    const bool listHadFocus = listHasFocus();
    (main.*handler)();
    // Read, never written by the command; a list that takes the focus makes
    // itself the view in use.
    EXPECT_EQ(w->miPopupContext, !listHadFocus && listHasFocus() ? 2 : code);
    return w->calls.join(QLatin1Char(' '));
}

}  // namespace

// Drives every row of kRoutes through both of its handlers, which must make the same calls. The
// schema window is tried with codes 0 to 7 and the XML window with 0 to 6.
TEST(CommandRouting, EachEditCommandCallsTheMemberOfTheViewItsCodeNames)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* x = AddWindow<XmlRecorder>(main, QStringLiteral("/d/a.xml"));
    auto* s = AddWindow<SchemaRecorder>(main, QStringLiteral("/d/a.xsd"));
    // Both windows get grid 2, the number that the table's expected "GridEditHeader(2,32)" and
    // "hfgrdTableView_DblClick(2,value)" contain.
    x->miTableViewIndex = s->miTableViewIndex = 2;
    for (const Row& row : kRoutes) {
        for (Handler handler : {row.popup, row.menu}) {
            if (!handler)
                continue;
            for (int16_t code = 0; code <= 7; ++code) {
                SCOPED_TRACE(QStringLiteral("%1, view code %2").arg(row.command).arg(code).toStdString());
                // The schema window takes every code; the XML window has no
                // compact view (code 7).
                main.MdiArea()->setActiveSubWindow(s->SubWindow());
                // Set for each run, since the two windows take turns inside the loop and the
                // handler acts on whichever is the active form.
                SetActiveForm(s);
                EXPECT_EQ(Routed(main, s, handler, code), QString::fromLatin1(row.byCode[code]));
                // An XML window raises an error for code 7, and this would break the check for no
                // prompts at the end; that case is tested on its own further down.
                if (code == 7)
                    continue;
                main.MdiArea()->setActiveSubWindow(x->SubWindow());
                SetActiveForm(x);
                EXPECT_EQ(Routed(main, x, handler, code), QString::fromLatin1(row.byCode[code]));
            }
        }
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// With the tree's code 1 the command cannot act in the tree itself, so the selected tab decides:
// the list, the table, or nothing at all for the text and browser tabs.
TEST(CommandRouting, EditValueAndNewAttributeInTheTreeActInTheListOrTableBesideIt)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* x = AddWindow<XmlRecorder>(main, QStringLiteral("/d/a.xml"));
    x->miTableViewIndex = 1;
    const struct {
        const char* tab;
        // For the list, DoTree must come before the edit. For the table, the 1 in the call is the
        // grid index set above.
        const char* calls;
    } cases[] = {
        {"listview", "DoTree EditListViewAttribute"},
        {"tableview", "hfgrdTableView_DblClick(1,value)"},
        {"textview", ""},
        {"browserview", ""},
    };
    for (const auto& c : cases) {
        x->tab = QString::fromLatin1(c.tab);
        EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuEditValue_Click, 1), QString::fromLatin1(c.calls)) << c.tab;
    }
    // A new attribute from the tree is added through the list, which takes the focus first.
    x->tvXMLView->setFocus();
    // The focus was put in the tree just before, so the list gains it during the command and
    // Routed expects the view code to end as 2 instead of the 1 passed in.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuNewAttr_Click, 1), QStringLiteral("AddNewListViewAttribute"));
    EXPECT_TRUE(x->listView->ListView1->hasFocus());
}

TEST(CommandRouting, AFailedStepEndsTheCommandAndIsReportedUnderTheHandlersName)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* x = AddWindow<XmlRecorder>(main, QStringLiteral("/d/a.xml"));
    // The reports counted at the end are messages to the user, and the test expects them with this
    // flag on.
    gbDebug = true;

    // Cut in the list: the copy fails, so nothing is deleted.
    x->failOn = QStringLiteral("CopyListViewItems");
    // The log ends at the copy: the error leaves the handler before DeleteListViewItems is
    // reached, so a failed Cut loses no data.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuEditCut_Click, 2), QStringLiteral("CopyListViewItems"));
    // The compact view's member is missing from an XML window.
    x->failOn.clear();
    // Nothing is logged, because the command fails at finding the member and no recorder function
    // is entered.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuCopyP_Click, 7), QString());
    // Undo fails in the window.
    x->failOn = QStringLiteral("rUndo");
    // The call itself is logged, unlike the case above, since Note records before it raises the
    // error.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuEditUndo_Click, 1), QStringLiteral("rUndo"));

    const QStringList texts = Responder().MessageTexts();
    // An assert and not an expect, because the texts are indexed below and a shorter list would be
    // read past its end.
    ASSERT_EQ(texts.size(), 3);
    // The main menu's Cut was run, yet the report names the pop-up's handler: the error is
    // expected to be reported there, not in mnuEditCut_Click.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("frmMDIMain@mnuCutP_Click")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("frmMDIMain@mnuCopyP_Click")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("438")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("frmMDIMain@mnuEditUndo_Click")));
}

// These commands have no row in kRoutes, as the view code does not choose their member. Each is
// run on both kinds of window, and an empty string means that the kind is left alone without a
// message.
TEST(CommandRouting, DirectAndSchemaCommandsActOnTheActiveWindowOfTheirKind)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* x = AddWindow<XmlRecorder>(main, QStringLiteral("/d/a.xml"));
    auto* s = AddWindow<SchemaRecorder>(main, QStringLiteral("/d/a.xsd"));
    // The node editor edits a selected node: each window has its root.
    for (DocWindow* w : {static_cast<DocWindow*>(x), static_cast<DocWindow*>(s)})
        w->tvXML.Add({}, tvwLast, w->Tag, w->Tag).SetSelected(true);
    gbDebug = true;  // the schema commands stay silent all the same
    const struct {
        Handler handler;
        const char* onXml;
        const char* onSchema;
    } cases[] = {
        {&frmMDIMain::mnuEditUndo_Click, "rUndo", "rUndo"},
        {&frmMDIMain::mnuRedo_Click, "rRedo", "rRedo"},
        {&frmMDIMain::mnuFindReplace_Click, "RFind", "RFind"},
        {&frmMDIMain::mnuGotoSchema_Click, "ShowSchema", ""},
        {&frmMDIMain::mnuApplySchema_Click, "ApplySchema", ""},
        {&frmMDIMain::mnuGenSchema_Click, "GenerateSchema", ""},
        {&frmMDIMain::mnuSGenXML_Click, "", "GenXMLBySchema"},
        {&frmMDIMain::mnuEditPopupEditNode_Click, "SetMemberVars(5)", "SetMemberVars(5)"},
    };
    for (const auto& c : cases) {
        // Edit Nodes shows the node editor with the values: the user cancels.
        const bool editor = c.handler == &frmMDIMain::mnuEditPopupEditNode_Click;
        // The answer is given before each of the two runs, because the dialog opens and closes
        // inside Routed. Its 0 is QDialog::Rejected, so the editor's values are not accepted.
        if (editor)
            Responder().Form([](QDialog&) { return 0; });
        // Only the active form changes here, while the schema window added last stays the active
        // subwindow; the command has to follow the form.
        SetActiveForm(x);
        // The code 5 matters only to the node editor, which must hand it on: hence
        // "SetMemberVars(5)".
        EXPECT_EQ(Routed(main, x, c.handler, 5), QString::fromLatin1(c.onXml));
        if (editor)
            Responder().Form([](QDialog&) { return 0; });
        SetActiveForm(s);
        EXPECT_EQ(Routed(main, s, c.handler, 5), QString::fromLatin1(c.onSchema));
    }
    // Compared as one joined string, so that a failure prints the messages themselves and not just
    // their number.
    EXPECT_EQ(Responder().MessageTexts().join(QLatin1Char('|')).toStdString(), "");
}

// With no active form each handler must return quietly, even with gbDebug on, where a failure
// would show as a message.
TEST(CommandRouting, WithoutADocumentWindowNoCommandDoesAnything)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gbDebug = true;
    // The precondition of the whole test: a form left active by an earlier test would receive the
    // commands.
    ASSERT_EQ(ActiveForm(), nullptr);
    for (const Row& row : kRoutes) {
        if (row.popup)
            (main.*row.popup)();
        (main.*row.menu)();
    }
    for (Handler h : {&frmMDIMain::mnuEditUndo_Click, &frmMDIMain::mnuRedo_Click, &frmMDIMain::mnuFindReplace_Click,
                      &frmMDIMain::mnuGotoSchema_Click, &frmMDIMain::mnuApplySchema_Click,
                      &frmMDIMain::mnuGenSchema_Click, &frmMDIMain::mnuSGenXML_Click,
                      &frmMDIMain::mnuEditPopupEditNode_Click, &frmMDIMain::mnuCopyAsHTML_Click,
                      &frmMDIMain::mnuSEnaMsSQL_Click, &frmMDIMain::mnuSEnaOra_Click})
        (main.*h)();
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CommandRouting, CopyAsHtmlOnlyFromTheTableAndAFailureLeavesTheClipboardEmpty)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* x = AddWindow<XmlRecorder>(main, QStringLiteral("/d/a.xml"));
    gbDebug = true;
    QClipboard* clipboard = QGuiApplication::clipboard();

    // A known text, so that a command which wrongly touches the clipboard can be noticed.
    clipboard->setText(QStringLiteral("kept"));
    x->tab = QStringLiteral("textview");
    // The view code is the table's, but the selected tab is the text: the tab decides, so nothing
    // is called and the clipboard keeps its text.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuCopyAsHTML_Click, 3), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));

    x->tab = QStringLiteral("tableview");
    // The reverse case: the code is the tree's, but the table's tab is selected, so the copy is
    // made.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuCopyAsHTML_Click, 1), QStringLiteral("CopyTableAsHTML"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("<table/>"));

    x->failOn = QStringLiteral("CopyTableAsHTML");
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuCopyAsHTML_Click, 1), QStringLiteral("CopyTableAsHTML"));
    // The clipboard held "<table/>" from the copy before, so an empty one shows that a failed copy
    // does not leave the old table to be pasted.
    EXPECT_EQ(clipboard->text(), QString());
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    // This report joins the form and the handler with a dot, while the routed commands' reports
    // use "@".
    EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("frmMDIMain.mnuCopyAsHTML_Click")));
}

namespace {
// A schema window whose annotation modes keep their flags, as the real ones do.
class ModeRecorder : public SchemaRecorder {
public:
    void EnableMSSQL() override
    {
        // The base call records first and may raise the failOn error; the flag is then left
        // unchanged, as for a mode that could not be switched.
        SchemaRecorder::EnableMSSQL();
        mbEnabledMsSQL = true;
    }
    void DisableMSSQL() override
    {
        SchemaRecorder::DisableMSSQL();
        mbEnabledMsSQL = false;
    }
    void EnableOracle() override
    {
        SchemaRecorder::EnableOracle();
        mbEnabledOracle = true;
    }
};
}  // namespace

// One menu command both enables and disables, and the window's own flag decides which. That is why
// ModeRecorder is needed here: with flags that never change, the third run could not call
// DisableMSSQL.
TEST(CommandRouting, AnnotationModesToggleInSchemaWindowsAndCarryTheCheckMark)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QAction* msSql = main.MenuItem(QStringLiteral("mnuSEnaMsSQL"));
    QAction* oracle = main.MenuItem(QStringLiteral("mnuSEnaOra"));
    // The XML window is added second and so becomes active; the schema window has to be made the
    // active form again before the first command.
    auto* s = AddWindow<ModeRecorder>(main, QStringLiteral("/d/a.xsd"));
    auto* x = AddWindow<XmlRecorder>(main, QStringLiteral("/d/a.xml"));
    gbDebug = true;
    SetActiveForm(s);

    EXPECT_EQ(Routed(main, s, &frmMDIMain::mnuSEnaMsSQL_Click, 1), QStringLiteral("EnableMSSQL"));
    EXPECT_TRUE(msSql->isChecked());
    // The log holds EnableOracle alone, so turning on one mode does not turn off the other.
    EXPECT_EQ(Routed(main, s, &frmMDIMain::mnuSEnaOra_Click, 1), QStringLiteral("EnableOracle"));
    EXPECT_TRUE(oracle->isChecked());
    // The same handler as in the first run, now with mbEnabledMsSQL true, so it disables and the
    // check mark goes.
    EXPECT_EQ(Routed(main, s, &frmMDIMain::mnuSEnaMsSQL_Click, 1), QStringLiteral("DisableMSSQL"));
    EXPECT_FALSE(msSql->isChecked());

    // An XML window has no modes: the command fails and the marks stay.
    SetActiveForm(x);
    // The log stays empty because the XML window has no such member to record, and the failure is
    // reported once, under the handler's name.
    EXPECT_EQ(Routed(main, x, &frmMDIMain::mnuSEnaOra_Click, 1), QString());
    EXPECT_TRUE(oracle->isChecked());
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("frmMDIMain@mnuSEnaOra_Click")));
}
