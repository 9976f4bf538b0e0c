// The menu tree and the toolbars, compared with tables of what the user must see.

#include "support/testsupport.h"

#include "mainwindow/commandtable.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "mainwindow/startup.h"
#include "platform/interaction.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSet>
#include <QTextDocument>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// One expected menu entry. ExpectMenu compares a table with a menu position by position, so the
// order of the rows is part of what is tested, and an entry added to a menu needs its row at the
// same place. Texts are compared exactly: "&" marks the mnemonic and "&&" shows as one ampersand.
struct Row {
    const char* name;
    const char* caption;   // "-" for a separator
    // An empty text means that the action must have no shortcut, not that the shortcut goes
    // unchecked.
    const char* shortcut;  // as the user reads it
    // Searched for the two words separately, so an empty text demands an entry that is both
    // visible and enabled. A hidden entry without "disabled" must still carry the enabled flag,
    // which matters once it is shown.
    const char* state;     // "", "hidden", "disabled", "hidden disabled"
};

// The four recent-file slots count from 1 and start hidden and without a caption, together with
// the separator below them. Their enabled flag is on all the same.
const Row kFile[] = {
    {"mnuFileNew", "&New XML", "Ctrl+N", ""},
    {"mnuNewschema", "New Schema", "", ""},
    {"mnuFileOpen", "&Open...", "Ctrl+O", ""},
    {"mnuFileClose", "&Close", "", ""},
    {"mnuCloseAll", "Close All", "", ""},
    {"mnuFileBar0", "-", "", ""},
    {"mnuFileSave", "&Save", "Ctrl+S", ""},
    {"mnuFileSaveAs", "Save &As...", "", ""},
    {"mnuFileSaveAll", "Save A&ll", "", ""},
    {"mnuFileBar2", "-", "", ""},
    {"mnuFilePageSetup", "Page Set&up...", "", ""},
    {"mnuFilePrint", "&Print...", "Ctrl+P", ""},
    {"mnuFileBar4", "-", "", ""},
    {"mnuFileMRU(1)", "", "", "hidden"},
    {"mnuFileMRU(2)", "", "", "hidden"},
    {"mnuFileMRU(3)", "", "", "hidden"},
    {"mnuFileMRU(4)", "", "", "hidden"},
    {"mnuFileBar5", "-", "", "hidden"},
    {"mnuFileExit", "E&xit", "Alt+Backspace", ""},
};

// "Find && Replace" reads as "Find & Replace" on screen. With a single ampersand Qt would take the
// blank after it as the mnemonic and show no ampersand.
const Row kEdit[] = {
    {"mnuEditUndo", "&Undo", "Ctrl+Z", ""},
    {"mnuRedo", "Redo", "Ctrl+Y", ""},
    {"mnuEditbar0", "-", "", ""},
    {"mnuEditCut", "Cu&t", "Ctrl+X", ""},
    {"mnuEditCopy", "&Copy", "Ctrl+C", ""},
    {"mnuEditPaste", "&Paste", "Ctrl+V", ""},
    {"mnuDelete", "Delete", "", ""},
    {"mnuBarEditor3", "-", "", ""},
    {"mnuEditName", "Rename", "", ""},
    {"mnuEditValue", "Edit Value", "", ""},
    {"mnuMoveUP", "Move Up", "F1", ""},
    {"mnuMoveDown", "Move Down", "F2", ""},
    {"mnuEditbar02", "-", "", ""},
    {"mnuEditPopupEditNode", "Popup Edit Node", "Ctrl+Insert", ""},
    {"mnuSelectAll", "Select All", "Ctrl+A", ""},
    {"mnuFindReplace", "Find && Replace", "Ctrl+F", ""},
    {"mnuSplitEditor", "Split Editor", "", ""},
    {"mnuCopyAsHTML", "Copy TableView Data As HTML Table", "", ""},
};

// The node commands carry function keys here, while their counterparts in the pop-up table have
// none.
const Row kXML[] = {
    {"mnuNewCNode", "New Child Node", "F8", ""},
    {"mnuNewNode", "New Node", "F7", ""},
    {"mnuNewAttr", "New Attribute", "F9", ""},
    {"mnuNewNodeText", "New Node Text", "F11", ""},
    {"mnuNewComment", "New Comment", "F12", ""},
    {"mnuXMLbar20", "-", "", ""},
    {"mnuSortAZ", "Sort Ascending", "", ""},
    {"mnuSortZA", "Sort Descending", "", ""},
    {"mnuXMLbar2", "-", "", ""},
    {"mnuGotoSchema", "Goto Schema", "", ""},
    {"mnuApplySchema", "Apply Schema", "", ""},
    {"mnuXMLValidate", "Validate XML", "", ""},
    {"mnuXMLCloseTag", "Add XML Node Close Tag at TextView", "", ""},
    {"mnuGenSchema", "Generate Schema", "", ""},
    {"mnuSXMLImpOnDBS", "XML Import Based on DB Schema", "", ""},
};

// No entry has a shortcut. Several of these commands also stand in the Edit and XML menus with
// one, and Qt treats the same key on two active actions as ambiguous and triggers neither.
const Row kPopup[] = {
    {"mnuNewCNodeP", "New Child Node", "", ""}, {"mnuNewNodeP", "New Node", "", ""},
    {"mnuNewAttrP", "New Attribute", "", ""},   {"mnuNewNodeTextP", "New Node Text", "", ""},
    {"mnuNewCommentP", "New Comment", "", ""},  {"mnus2P", "-", "", ""},
    {"mnuCutP", "Cut", "", ""},                 {"mnuCopyP", "Copy", "", ""},
    {"mnuPasteP", "Paste", "", ""},             {"mnuDeleteP", "Delete", "", ""},
    {"mnus3P", "-", "", ""},                    {"mnuEditP", "Rename", "", ""},
    {"mnuEditAttrP", "Edit Value", "", ""},
};

const Row kSchema[] = {
    {"mnuSGenXML", "Generate XML by Schema", "", ""},
    {"mnuSchemaBar0", "-", "", ""},
    {"mnuSEnaMsSQL", "Enable Microsoft SQL Server Schema Extensions", "", ""},
    {"mnuSEnaOra", "Enable Oracle Schema Extensions", "", ""},
};

// Read in pairs, left to right and then down. The captions are schema terms, so their case counts:
// "simpleType", not "SimpleType". The last entry, "(none)", is disabled and is the one plain item
// that must have no handler, as the connection test below spells out.
const Row kXSD[] = {
    {"mnuNewSElement", "element", "", ""},           {"mnuNewSAttribute", "attribute", "", ""},
    {"mnuNewSAttrG", "attributeGroup", "", ""},      {"mnuNewSGroup", "group", "", ""},
    {"mnuNewSComplexType", "complexType", "", ""},   {"mnuNewSSimpleType", "simpleType", "", ""},
    {"mnuNewSAnnotation", "annotation", "", ""},     {"mnuNewSDoc", "documentation", "", ""},
    {"mnuNewSNotation", "notation", "", ""},         {"mnuNewSCContent", "complexContent", "", ""},
    {"mnuNewSSContent", "simpleContent", "", ""},    {"mnuNewSExt", "extension", "", ""},
    {"mnuNewSRestriction", "restriction", "", ""},   {"mnuNewSSchema", "schema", "", ""},
    {"mnuNewSAny", "any", "", ""},                   {"mnuNewSAnyAttr", "anyAttribute", "", ""},
    {"mnuNewSAppInfo", "appInfo", "", ""},           {"mnuNewSEnum", "enumeration", "", ""},
    {"mnuNewSField", "field", "", ""},               {"mnuNewSImport", "import", "", ""},
    {"mnuNewSInclude", "include", "", ""},           {"mnuNewSKey", "key", "", ""},
    {"mnuNewSKeyRef", "keyref", "", ""},             {"mnuNewSLength", "length", "", ""},
    {"mnuNewSList", "list", "", ""},                 {"mnuNewSMInc", "maxInclusive", "", ""},
    {"mnuNewSMExc", "maxExclusive", "", ""},         {"mnuNewSMLen", "maxLength", "", ""},
    {"mnuNewSMiInc", "minInclusive", "", ""},        {"mnuNewSMiExc", "minExclusive", "", ""},
    {"mnuNewSMiLen", "minLength", "", ""},           {"mnuNewSFDig", "fractionDigits", "", ""},
    {"mnuNewSTDig", "totalDigits", "", ""},          {"mnuNewSWSpace", "whiteSpace", "", ""},
    {"mnuNewSPattern", "pattern", "", ""},           {"mnuNewSRedefine", "redefine", "", ""},
    {"mnuNewSSelector", "selector", "", ""},         {"mnuNewSUnion", "union", "", ""},
    {"mnuNewSUnique", "unique", "", ""},             {"mnuNewSXSDBar1", "-", "", ""},
    {"mnuNewSSeq", "sequence", "", ""},              {"mnuNewSChoice", "choice", "", ""},
    {"mnuNewSAll", "all", "", ""},                   {"mnuNewSNone", "(none)", "", "disabled"},
};

// "Chart Type" is a submenu header. It is checked here as an ordinary entry, and what it opens has
// its own table.
const Row kView[] = {
    {"mnuViewList", "List View", "", ""},          {"mnuViewAtTableV", "Table View", "", ""},
    {"mnuTVChartType", "Chart Type", "", ""},      {"mnuViewText", "Text View", "", ""},
    {"mnuViewCompact", "Compact View", "", ""},    {"mnuViewWebBrowser", "Browser View", "", ""},
    {"mnuViewSchema", "Schema View", "", ""},
};

// These indices start at 0, unlike the recent-file slots. Up to 9 an even index is the 3D form and
// the odd one after it the 2D form of the same chart; 10 and 11 are both 2D.
const Row kChart[] = {
    {"mnuViewChart(0)", "3DBar", "", ""},           {"mnuViewChart(1)", "2DBar", "", ""},
    {"mnuViewChart(2)", "3DLine", "", ""},          {"mnuViewChart(3)", "2DLine", "", ""},
    {"mnuViewChart(4)", "3DArea", "", ""},          {"mnuViewChart(5)", "2DArea", "", ""},
    {"mnuViewChart(6)", "3DStep", "", ""},          {"mnuViewChart(7)", "2DStep", "", ""},
    {"mnuViewChart(8)", "3D Combination", "", ""},  {"mnuViewChart(9)", "2D Combination", "", ""},
    {"mnuViewChart(10)", "2DPie", "", ""},          {"mnuViewChart(11)", "2DXY", "", ""},
};

// Hidden and disabled are separate here. "mnuTPtoWS" is hidden with its enabled flag still on, and
// start-up then clears that flag, which the start-up test checks by showing the item.
const Row kTool[] = {
    {"mnuTImpText", "Import Text File", "", ""},
    {"mnuTImpDbData", "Import Database Data", "", ""},
    {"mnuSCds", "Create Database Schema", "", ""},
    {"mnuTCDBSOnSchema", "Create DB Structure Based on Schema", "", "hidden disabled"},
    {"mnuTExpToText", "Export to Text File", "", ""},
    {"mnuTExpToDb", "Export to Database", "", "hidden"},
    {"mnuTHtmlToXml2", "HTML/XML to XML/HTML", "", "hidden disabled"},
    {"mnuT02", "-", "", ""},
    {"mnuToolOptions", "&Options...", "", ""},
    {"mnuT01", "-", "", ""},
    {"mnuTPtoWS", "Publish to Web Server", "", "hidden"},
    {"mnuTSS", "SourceSafe", "", ""},
};

const Row kSourceSafe[] = {
    {"mnuTSOpenPrj", "Open Project...", "", ""},
    {"mnuTSGLV", "Get Latest Version...", "", ""},
    {"mnuTSCheckOut", "Check Out...", "", ""},
    {"mnuTSCheckIn", "Check In...", "", ""},
    {"mnuTSUCO", "Undo Check Out...", "", ""},
    {"mnuTSBar0", "-", "", ""},
    {"mnuTSSHistory", "Show History...", "", ""},
    {"mnuTSSDiff", "Show Differences...", "", ""},
    {"mnuTSSSProp", "SourceSafe Properties...", "", ""},
    {"mnuTSBar1", "-", "", ""},
    {"mnuTSAFToSS", "Add Files to SourceSafe...", "", ""},
    {"mnuTSSFiles", "Share Files...", "", ""},
    {"mnuTSBar2", "-", "", ""},
    {"mnuTSCPfSS", "Create Project from SourceSafe...", "", ""},
    {"mnuTSRunSS", "Run SourceSafe...", "", ""},
    {"mnuTSRefreshFS", "Refresh File Status", "", ""},
};

// These six are the fixed part of the menu. The open document windows are appended behind them
// when the menu is about to show, so the window-list test counts from 6.
const Row kWindow[] = {
    {"mnuWinSplit", "Split", "", ""},
    {"mnuWinBar0", "-", "", ""},
    {"mnuWindowCascade", "&Cascade", "", ""},
    {"mnuWindowTileHorizontal", "Tile &Horizontal", "", ""},
    {"mnuWindowTileVertical", "Tile &Vertical", "", ""},
    {"mnuWindowArrangeIcons", "&Arrange Icons", "", ""},
};

// The blank at the end of "&About " belongs to the caption and is compared with it.
const Row kHelp[] = {
    {"mnuHelpContents", "&Contents", "", ""},
    {"mnuShowonlinehelp", "Show Online Help", "", "hidden"},
    {"mnuHelpBar0", "-", "", ""},
    {"mnuHelpAbout", "&About ", "", ""},
};

// The menu bar, left to right, with the pop-up menu in its place but hidden.
const Row kBar[] = {
    {"mnuFile", "&File", "", ""},       {"mnuEdit", "&Edit", "", ""},
    {"mnuXML", "&XML", "", ""},         {"mnuPopup", "Popup", "", "hidden"},
    {"mnuSchema", "S&chema", "", ""},   {"mnuXSD", "&Schema Design", "", ""},
    {"mnuView", "&View", "", ""},       {"mnuTool", "&Tool", "", ""},
    {"mnuWindow", "&Window", "", ""},   {"mnuHelp", "&Help", "", ""},
};

// The tables spell keys the way a user reads them, whereas Qt's portable form writes "Ins":
// "Ctrl+Insert" becomes "Ctrl+Ins" before parsing. Portable text keeps the result independent of
// platform and language. An empty text gives an empty sequence, which equals that of an action
// without a shortcut.
QKeySequence ShortcutOf(const char* text)
{
    QString s = QString::fromLatin1(text);
    s.replace(QStringLiteral("Insert"), QStringLiteral("Ins"));
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}

// N comes from the table itself, so no count has to be kept in step. A wrong number of entries
// ends this call before any index can run past the list, but the calling test goes on to its next
// menu. The function looks at one level and does not enter submenus.
template <std::size_t N>
void ExpectMenu(const QList<QAction*>& actions, const Row (&rows)[N], const char* where)
{
    ASSERT_EQ(actions.size(), qsizetype(N)) << where;
    for (std::size_t i = 0; i < N; ++i) {
        const Row& r = rows[i];
        const QAction* a = actions[qsizetype(i)];
        SCOPED_TRACE(std::string(where) + " / " + r.name);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(r.name));
        // A separator is recognised by its caption "-" in the table. Its text is then left
        // unchecked, but its name, shortcut and state are compared like any other's.
        const bool separator = QString::fromLatin1(r.caption) == QLatin1String("-");
        EXPECT_EQ(a->isSeparator(), separator);
        if (!separator) {
            EXPECT_EQ(a->text(), QString::fromLatin1(r.caption));
        }
        EXPECT_EQ(a->shortcut(), ShortcutOf(r.shortcut));
        const QString state = QString::fromLatin1(r.state);
        EXPECT_EQ(a->isVisible(), !state.contains(QLatin1String("hidden")));
        // Not isEnabled(): Qt turns an action off while it is hidden, whatever was set on it, so
        // the hidden recent-file slots would read as disabled there. EnabledFlag gives the flag
        // they were assigned.
        EXPECT_EQ(EnabledFlag(a), !state.contains(QLatin1String("disabled")));
    }
}

// How many listen to a signal of an object (QObject::receivers, reached
// through a pointer to the member).
struct SignalPeek : QObject {
    using QObject::receivers;
};
// QObject::receivers is protected. The using-declaration makes it nameable, and the resulting
// pointer still has the type of a QObject member, so it can be applied to an object of another
// class without a cast. The signal must be given through the SIGNAL macro, whose encoding
// receivers expects.
int Receivers(QObject* object, const char* signal)
{
    return (object->*&SignalPeek::receivers)(signal);
}

}  // namespace

// The whole tree as it stands before start-up sets any state.
TEST(MainMenus, TreeMatchesTheDesign)
{
    frmMDIMain w;
    QList<QAction*> bar = w.menuBar()->actions();
    ExpectMenu(bar, kBar, "menu bar");
    // Since ExpectMenu does not descend, each submenu needs a call of its own, as Chart Type and
    // SourceSafe have below. A new submenu without one would have just its header checked.
    ExpectMenu(w.mnuFile->actions(), kFile, "File");
    ExpectMenu(w.mnuEdit->actions(), kEdit, "Edit");
    ExpectMenu(w.mnuXML->actions(), kXML, "XML");
    ExpectMenu(w.mnuPopup->actions(), kPopup, "Popup");
    ExpectMenu(w.mnuSchema->actions(), kSchema, "Schema");
    ExpectMenu(w.mnuXSD->actions(), kXSD, "Schema Design");
    ExpectMenu(w.mnuView->actions(), kView, "View");
    ExpectMenu(w.mnuTVChartType->actions(), kChart, "Chart Type");
    ExpectMenu(w.mnuTool->actions(), kTool, "Tool");
    ExpectMenu(w.mnuTSS->actions(), kSourceSafe, "SourceSafe");
    ExpectMenu(w.mnuWindow->actions(), kWindow, "Window");
    ExpectMenu(w.mnuHelp->actions(), kHelp, "Help");

    // Submenu headers sit where their submenus open.
    EXPECT_EQ(w.MenuItem(QStringLiteral("mnuTVChartType"))->menu(), w.mnuTVChartType);
    EXPECT_EQ(w.MenuItem(QStringLiteral("mnuTSS"))->menu(), w.mnuTSS);
    // Every control can be found by its name.
    for (QAction* a : w.MenuControls())
        EXPECT_EQ(w.MenuItem(a->objectName()), a);
    // An indexed accessor and the name with its index in brackets must lead to the same action.
    EXPECT_EQ(w.mnuFileMRU(3), w.MenuItem(QStringLiteral("mnuFileMRU(3)")));
    EXPECT_EQ(w.mnuViewChart(11)->text(), QStringLiteral("2DXY"));
}

// Items with a command are connected; separators, headers and "(none)" are not.
TEST(MainMenus, EveryCommandItemIsConnected)
{
    frmMDIMain w;
    for (QAction* a : w.MenuControls()) {
        const bool header = a->menu() != nullptr;
        // An entry that is meant to have no command has to be excluded here by name, as "(none)"
        // is; a plain item that is not excluded and has no handler fails.
        const bool expectHandler = !a->isSeparator() && !header && a->objectName() != QLatin1String("mnuNewSNone");
        // Every menu or bar that shows the action listens to it too.
        const int shownIn = int(a->associatedObjects().size());
        // For an item in one menu shownIn is 1: the menu's own connection alone gives 1 > 1,
        // false, and a command handler makes it 2 > 1, true. Comparing with 0 would count the menu
        // itself as a handler.
        EXPECT_EQ(Receivers(a, SIGNAL(triggered(bool))) > shownIn, expectHandler) << a->objectName().toStdString();
    }
    // Buttons are checked per toolbar, through the toolbar's own signal, and not action by action.
    for (QToolBar* tb : {w.tbFileEdit, w.tbCommonEdit, w.tbListEdit, w.tbTextEdit, w.tbNavigate})
        EXPECT_GT(Receivers(tb, SIGNAL(actionTriggered(QAction*))), 0) << tb->objectName().toStdString();
    // The entries of the Views drop-down belong to a menu of their own, so they are checked on
    // their own signal with the same count as the menu items.
    QAction* views = w.ToolButton(w.tbFileEdit, QStringLiteral("listview"));
    ASSERT_NE(views->menu(), nullptr);
    for (QAction* entry : views->menu()->actions())
        EXPECT_GT(Receivers(entry, SIGNAL(triggered(bool))), int(entry->associatedObjects().size()));
}

// Every command id has one row of the command table, under a name no other
// row has, and reaches the control made from that row; a main-menu item's
// twin is the pop-up item it runs, a button's the menu item it stands for.
TEST(MainMenus, EveryCommandHasOneRowAndOneControl)
{
    frmMDIMain w;
    QSet<QString> names;
    // Takes the ids as running from 0 to Cmd::Count - 1. The comparison of row.id with id below
    // catches a row that is out of place in the table.
    for (int i = 0; i < int(Cmd::Count); ++i) {
        const Cmd id = Cmd(i);
        const CommandRow& row = CommandRowOf(id);
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(row.id, id);
        EXPECT_FALSE(names.contains(name));
        names.insert(name);
        // The way back from name to id. It can be relied on because the check before it rules out
        // two rows with the same name.
        EXPECT_EQ(CommandByName(name), id);
        // A toolbar row stands for a widget and not an action, so it is looked up among the
        // window's children, and the action and twin checks below do not apply to it.
        if (row.kind == CommandKind::Toolbar) {
            EXPECT_EQ(w.findChild<QToolBar*>(name)->objectName(), name);
            continue;
        }
        ASSERT_NE(w.Action(id), nullptr);
        EXPECT_EQ(w.Action(id)->objectName(), name);
        if (row.twin == Cmd::None)
            continue;
        const CommandRow& twin = CommandRowOf(row.twin);
        EXPECT_EQ(twin.kind, CommandKind::Item);
        // The link runs one way, from the main menu to the pop-up. A pop-up item that named its
        // main-menu item as twin would fail here, because that twin is not in the pop-up. The
        // other kinds that have a twin must point outside the pop-up.
        if (row.kind == CommandKind::Item)
            EXPECT_EQ(twin.in, Cmd::mnuPopup);
        else
            EXPECT_NE(twin.in, Cmd::mnuPopup);
    }
}

namespace {
// One expected toolbar button. The key identifies it within its toolbar and also forms its object
// name; the picture is a key of the image list and may differ, as with "newfile", which shows
// "new". For a separator the other two fields are not looked at.
struct Button {
    const char* key;  // nullptr for a separator
    const char* tooltip;
    const char* picture;
};

// The last button, "listview", also carries a drop-down menu, whose entries are checked separately
// in the test below.
const Button kFileEdit[] = {{"newfile", "New File", "new"},  {"openfile", "Open File", "open"},
                            {"savefile", "Save File", "save"}, {"print", "Print", "print"},
                            {nullptr, "", ""},                 {"listview", "Views", "listview"}};
const Button kCommonEdit[] = {{"cut", "Cut", "cut"},         {"copy", "Copy", "copy"},  {"paste", "Paste", "paste"},
                              {"delete", "Delete", "delete"}, {nullptr, "", ""},          {"undo", "Undo", "undo"},
                              {"redo", "Redo", "redo"},       {nullptr, "", ""},          {"find", "Find", "find"},
                              {nullptr, "", ""},              {"az", "Sort Ascending", "az"},
                              {"za", "Sort Descending", "za"}};
// "newcomment" uses the picture "comment2", although the image list also has one called "comment".
const Button kListEdit[] = {{"uponelevel", "Go To Parent Node", "uponelevel"},
                            {nullptr, "", ""},
                            {"newelement", "New Element", "element"},
                            {"newattribute", "New Attribute", "attribute"},
                            {"newcomment", "New Comment", "comment2"},
                            {"newtext", "New Node Text", "text"},
                            {nullptr, "", ""},
                            {"moveup", "Move Up", "moveup"},
                            {"movedown", "Move Down", "movedown"},
                            {"moveuplevel", "Set Node As Parent", "moveuplevel"},
                            {"movedownlevel", "Set Node As Child", "movedownlevel"},
                            {nullptr, "", ""},
                            {"popedit", "Edit Node One By One", "popedit"}};
// The tooltips of the last five are the entity texts themselves, ampersand and semicolon included.
// They are the case the tooltip markup check in ExpectToolbar is needed for.
const Button kTextEdit[] = {{"closetag", "Close Tag", "closetag"}, {"validate", "Validate XML", "validate"},
                            {nullptr, "", ""},                     {"quote", "&quot;", "quote"},
                            {"apostraphe", "&apos;", "apostraphe"}, {"lt", "&lt;", "lt"},
                            {"gt", "&gt;", "gt"},                   {"amp", "&amp;", "amp"}};
const Button kNavigate[] = {{"go", "Go", "go"}, {nullptr, "", ""}, {"back", "Back", "back"}, {"forward", "Forward", "forward"}};

// Works like ExpectMenu: the table fixes the number and order of the buttons, separators included,
// and a wrong number ends the call before anything is indexed. Positions in failure messages count
// from 1.
template <std::size_t N>
void ExpectToolbar(const frmMDIMain& w, QToolBar* tb, const Button (&buttons)[N])
{
    const QList<QAction*> actions = w.ToolButtons(tb);
    ASSERT_EQ(actions.size(), qsizetype(N)) << tb->objectName().toStdString();
    for (std::size_t i = 0; i < N; ++i) {
        const Button& b = buttons[i];
        QAction* a = actions[qsizetype(i)];
        SCOPED_TRACE(tb->objectName().toStdString() + " #" + std::to_string(i + 1));
        EXPECT_EQ(a->isSeparator(), b.key == nullptr);
        if (!b.key)
            continue;
        EXPECT_EQ(a->property("Key").toString(), QString::fromLatin1(b.key));
        // Toolbar name, underscore, key: "tbFileEdit_newfile". The prefix keeps object names apart
        // between toolbars, and the start-up test lists enabled buttons by these names.
        EXPECT_EQ(a->objectName(), tb->objectName() + QLatin1Char('_') + QString::fromLatin1(b.key));
        EXPECT_EQ(a->toolTip(), QString::fromLatin1(b.tooltip));
        // What the tooltip shows is the text itself, "&lt;" included.
        QTextDocument shown;
        // Read as HTML, a bare "&lt;" would come out as "<". The markup therefore has to escape
        // the ampersand, so that the document's plain text is "&lt;" again, equal to the table.
        shown.setHtml(ToolTipMarkup(a->toolTip()));
        EXPECT_EQ(shown.toPlainText(), QString::fromLatin1(b.tooltip));
        EXPECT_EQ(a->property("Image").toString(), QString::fromLatin1(b.picture));
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_EQ(w.ToolButton(tb, QString::fromLatin1(b.key)), a);
    }
}
}  // namespace

TEST(MainToolbars, ButtonsMatchTheDesign)
{
    frmMDIMain w;
    ExpectToolbar(w, w.tbFileEdit, kFileEdit);
    ExpectToolbar(w, w.tbCommonEdit, kCommonEdit);
    ExpectToolbar(w, w.tbListEdit, kListEdit);
    ExpectToolbar(w, w.tbTextEdit, kTextEdit);
    ExpectToolbar(w, w.tbNavigate, kNavigate);
    // Pictures only, no captions.
    EXPECT_EQ(w.tbFileEdit->toolButtonStyle(), Qt::ToolButtonIconOnly);

    QAction* views = w.ToolButton(w.tbFileEdit, QStringLiteral("listview"));
    QStringList entries;
    // Text and key are joined into one string per entry, so a single list comparison covers both
    // and the order of the entries as well.
    for (QAction* e : views->menu()->actions())
        entries << e->text() + QLatin1Char('=') + e->property("Key").toString();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Details=details"), QStringLiteral("Icons=icons"),
                                    QStringLiteral("List=list")}));
    // Each button has an action of its own, apart from the menu items.
    EXPECT_NE(w.ToolButton(w.tbCommonEdit, QStringLiteral("cut")), w.MenuItem(QStringLiteral("mnuEditCut")));
}

TEST(MainMenus, StartUpLeavesTheNoDocumentState)
{
    frmMDIMain w;
    w.MDIForm_Load();
    // The list goes by the enabled flag and not by what can be seen, which is why the hidden
    // recent-file slots and "mnuShowonlinehelp" are in it. Of the menu bar's headers "mnuView" and
    // "mnuPopup" are missing: they stay off while no document is open. A control that start-up
    // leaves enabled must be added here.
    const QStringList enabled{
        "mnuFile",        "mnuFileNew",    "mnuNewschema",  "mnuFileOpen",     "mnuFileMRU(1)", "mnuFileMRU(2)",
        "mnuFileMRU(3)",  "mnuFileMRU(4)", "mnuFileExit",   "mnuEdit",         "mnuXML",        "mnuSchema",
        "mnuXSD",         "mnuTool",       "mnuTImpText",   "mnuTImpDbData",   "mnuSCds",       "mnuToolOptions",
        "mnuWindow",      "mnuHelp",       "mnuHelpContents", "mnuShowonlinehelp", "mnuHelpAbout"};
    QStringList actual;
    for (QAction* a : w.MenuControls())
        if (EnabledFlag(a))
            actual << a->objectName();
    QStringList expected = enabled;
    // Both sides are sorted, so this compares which controls are enabled and not their order,
    // which the tree test covers.
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual, expected);

    // Left in toolbar order, unlike the menu names. Separators are skipped explicitly, as they can
    // be enabled too.
    QStringList buttons;
    for (QToolBar* tb : {w.tbFileEdit, w.tbCommonEdit, w.tbListEdit, w.tbTextEdit, w.tbNavigate})
        for (QAction* a : tb->actions())
            if (a->isEnabled() && !a->isSeparator())
                buttons << a->objectName();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("tbFileEdit_newfile"), QStringLiteral("tbFileEdit_openfile")}));
    // Showing a hidden item later brings back the flag it was given while hidden.
    w.mnuFileMRU(1)->setVisible(true);
    // The slot's flag was on while it was hidden, so showing it is enough to make it usable.
    EXPECT_TRUE(w.mnuFileMRU(1)->isEnabled());
    w.MenuItem(QStringLiteral("mnuTPtoWS"))->setVisible(true);
    // The opposite case: the design has this item's flag on, start-up cleared it, and showing the
    // item must not turn it on again.
    EXPECT_FALSE(w.MenuItem(QStringLiteral("mnuTPtoWS"))->isEnabled());
}

TEST(MainMenus, WindowMenuListsTheDocumentWindows)
{
    frmMDIMain w;
    QWidget* a = new QWidget;
    // The ampersand in the title is deliberate: in a menu text it would otherwise be taken for a
    // mnemonic mark.
    a->setWindowTitle(QStringLiteral("/tmp/a&b.xml"));
    QWidget* b = new QWidget;
    b->setWindowTitle(QStringLiteral("/tmp/b.xml"));
    w.MdiArea()->addSubWindow(a);
    auto* subB = w.MdiArea()->addSubWindow(b);
    w.show();
    a->show();
    b->show();
    // Fixes which window is active, so that the check mark is expected on the second entry.
    w.MdiArea()->setActiveSubWindow(subB);
    // The window entries are rebuilt on this signal. The menu is not really opened here, so the
    // test emits the signal itself before each look at the list.
    emit w.mnuWindow->aboutToShow();
    QList<QAction*> items = w.mnuWindow->actions();
    // Six fixed entries, then a separator and two windows. An assertion, because the lines below
    // index up to 8.
    ASSERT_EQ(items.size(), 6 + 3);
    EXPECT_TRUE(items[6]->isSeparator());
    // The number is the mnemonic, "&1", and the ampersand of the title is doubled so that it shows
    // as typed.
    EXPECT_EQ(items[7]->text(), QStringLiteral("&1 /tmp/a&&b.xml"));
    EXPECT_FALSE(items[7]->isChecked());
    EXPECT_EQ(items[8]->text(), QStringLiteral("&2 /tmp/b.xml"));
    EXPECT_TRUE(items[8]->isChecked());
    // Choosing an entry must bring its own window to the front; the second window was active until
    // now.
    items[7]->trigger();
    EXPECT_EQ(w.MdiArea()->activeSubWindow()->widget(), a);

    // The list shrinks with the windows.
    subB->close();
    QApplication::processEvents();
    emit w.mnuWindow->aboutToShow();
    // The separator and the one remaining window. The total also shows that rebuilding replaces
    // the earlier entries instead of adding to them.
    EXPECT_EQ(w.mnuWindow->actions().size(), 6 + 2);
}
