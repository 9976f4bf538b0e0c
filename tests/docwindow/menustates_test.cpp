// The menu and toolbar states as the user meets them: the items left
// disabled for each kind of selection in each view, reached by real clicks
// and keys; the Schema Design menu for the selected construct; the buttons
// agreeing with the menus; the state after a cancelled close.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "textview/textview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

QStringList Names(const char* blankSeparated)
{
    return QString::fromLatin1(blankSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// A list as one line, so that a failure shows the names.
std::string Line(const QStringList& list) { return list.join(QLatin1Char(' ')).toStdString(); }

// The menu controls whose Enabled flag is off.
QStringList DisabledItems(const frmMDIMain& main)
{
    QStringList names;
    for (const QAction* a : main.MenuControls())
        if (!EnabledFlag(a))
            names << a->objectName();
    return Sorted(names);
}

// The Schema Design items in sight, in menu order.
QStringList VisibleSchemaItems(const frmMDIMain& main)
{
    QStringList names;
    for (const QAction* a : main.mnuXSD->actions())
        if (a->isVisible())
            names << a->objectName();
    return names;
}

// Every toolbar button that runs a menu item's command, with that item.
const char* const kTwins[][3] = {
    {"tbFileEdit", "newfile", "mnuFileNew"},         {"tbFileEdit", "openfile", "mnuFileOpen"},
    {"tbFileEdit", "savefile", "mnuFileSave"},       {"tbFileEdit", "print", "mnuFilePrint"},
    {"tbCommonEdit", "cut", "mnuEditCut"},           {"tbCommonEdit", "copy", "mnuEditCopy"},
    {"tbCommonEdit", "paste", "mnuEditPaste"},       {"tbCommonEdit", "delete", "mnuDelete"},
    {"tbCommonEdit", "undo", "mnuEditUndo"},         {"tbCommonEdit", "redo", "mnuRedo"},
    {"tbCommonEdit", "find", "mnuFindReplace"},      {"tbCommonEdit", "az", "mnuSortAZ"},
    {"tbCommonEdit", "za", "mnuSortZA"},             {"tbListEdit", "newelement", "mnuNewNode"},
    {"tbListEdit", "newattribute", "mnuNewAttr"},    {"tbListEdit", "newcomment", "mnuNewComment"},
    {"tbListEdit", "newtext", "mnuNewNodeText"},     {"tbListEdit", "moveup", "mnuMoveUP"},
    {"tbListEdit", "movedown", "mnuMoveDown"},       {"tbListEdit", "popedit", "mnuEditPopupEditNode"},
    {"tbTextEdit", "closetag", "mnuXMLCloseTag"},    {"tbTextEdit", "validate", "mnuXMLValidate"},
};

QAction* Button(const frmMDIMain& main, const char* toolbar, const char* key)
{
    const QToolBar* bar = main.findChild<QToolBar*>(QString::fromLatin1(toolbar));
    return main.ToolButton(bar, QString::fromLatin1(key));
}

// The buttons whose state differs from their menu item's.
QStringList Disagreements(const frmMDIMain& main)
{
    QStringList out;
    for (const auto& t : kTwins)
        if (EnabledFlag(Button(main, t[0], t[1])) != EnabledFlag(main.MenuItem(QString::fromLatin1(t[2]))))
            out << QString::fromLatin1(t[1]);
    return out;
}

bool ButtonOn(const frmMDIMain& main, const char* toolbar, const char* key)
{
    return EnabledFlag(Button(main, toolbar, key));
}

void Activate(frmMDIMain& main, DocWindow* w)
{
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
}

void ClickNode(DocWindow* w, TreeNode node)
{
    ASSERT_TRUE(node);
    w->tvXMLView->expandAll();
    const QModelIndex index = w->tvXMLModel->IndexOf(node);
    w->tvXMLView->scrollTo(index);
    SendClick(w->tvXMLView->viewport(), w->tvXMLView->visualRect(index).center());
}

// A click on the list's item with that caption, or below its items.
void ClickListItem(DocWindow* w, const QString& caption)
{
    ListControl* list = w->listView->ListView1;
    for (int row = 0; row < w->listView->ItemCount(); ++row) {
        if (w->listView->ItemText(row) == caption) {
            QTreeView* view = list->ReportView();
            SendClick(view->viewport(), view->visualRect(list->IndexOf(list->Item(row + 1))).center());
            return;
        }
    }
    ASSERT_TRUE(caption.isEmpty()) << caption.toStdString();
    QWidget* viewport = list->ReportView()->viewport();
    SendClick(viewport, QPoint(5, viewport->height() - 5));
}

void ClickPane(DocWindow* w) { SendClick(w->rtxtXML->viewport(), QPoint(5, 5)); }

const QString kXml = QStringLiteral("<!--top--><a><b>one</b><!--note--><?pi data?><c/></a>");
const QString kSchema = QStringLiteral(
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"e\"><xs:complexType><xs:sequence/></xs:complexType></xs:element>"
    "<xs:simpleType name=\"t\"><xs:restriction base=\"xs:string\"/></xs:simpleType></xs:schema>");

// What every XML window's state disables: undo and redo with nothing to
// undo, the schema menus, the Tool and View items of the other kind.
const QStringList kXmlWindow =
    Names("mnuEditUndo mnuRedo mnuSchema mnuXSD mnuTCDBSOnSchema mnuTHtmlToXml2 mnuViewCompact");
// The tree's states also leave the text commands and sorting off.
const QStringList kXmlTree = kXmlWindow + Names("mnuXMLValidate mnuXMLCloseTag mnuSortAZ mnuSortZA");
// A tree node other than the root.
const QStringList kXmlNode =
    kXmlTree + Names("mnuEditPaste mnuPasteP mnuFindReplace mnuSplitEditor mnuWinSplit mnuCopyAsHTML mnuSelectAll");
// A comment or an instruction takes no child, attribute, text or rename.
const QStringList kValueOnly =
    Names("mnuNewCNode mnuNewCNodeP mnuNewAttr mnuNewAttrP mnuNewNodeText mnuNewNodeTextP mnuEditName mnuEditP");
// The text view's states.
const QStringList kText =
    kXmlWindow + Names("mnuSortAZ mnuSortZA mnuEditName mnuEditValue mnuNewCNode mnuNewNode mnuNewAttr "
                       "mnuNewNodeText mnuNewComment mnuCopyAsHTML");
// The list's states.
const QStringList kList = kXmlTree + Names("mnuEditPaste mnuFindReplace mnuSplitEditor mnuWinSplit mnuCopyAsHTML");
// The schema window's tree states: the schema document has no schema to go to.
const QStringList kSchemaTree = Names("mnuEditUndo mnuRedo mnuXMLValidate mnuXMLCloseTag mnuSortAZ mnuSortZA "
                                      "mnuGotoSchema mnuGenSchema mnuApplySchema mnuNewSNone mnuEditPaste mnuPasteP "
                                      "mnuFindReplace mnuSplitEditor mnuWinSplit mnuCopyAsHTML");

}  // namespace

TEST(MenuStates, EachSelectionLeavesExactlyItsItemsDisabledAndTheButtonsAgree)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("/d/a.xml"), kXml);
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new1.xsd"), kSchema);
    QGuiApplication::clipboard()->setText(QStringLiteral("<pasted/>"));

    struct Case {
        const char* what;
        DocWindow* window;
        std::function<void()> act;
        QStringList disabled;
        bool find;  // the Find button
    };
    const auto node = [](DocWindow* w, const char* text, int nth = 1) {
        return [=] { ClickNode(w, Node(*w, QString::fromLatin1(text), nth)); };
    };
    const auto tab = [](DocWindow* w, const char* key) { return [=] { w->SelectTab(QString::fromLatin1(key)); }; };
    const Case cases[] = {
        {"XML root, the document has its element", x, [x] { ClickNode(x, x->tvXML.Root()); },
         kXmlTree + Names("mnuEditCut mnuEditCopy mnuCutP mnuCopyP mnuEditPaste mnuPasteP mnuDelete mnuDeleteP "
                          "mnuEditValue mnuEditAttrP mnuFindReplace mnuSplitEditor mnuWinSplit mnuNewNode "
                          "mnuNewAttr mnuNewNodeText mnuNewNodeP mnuNewAttrP mnuNewNodeTextP mnuNewCNode "
                          "mnuNewCNodeP mnuCopyAsHTML"),
         false},
        {"the top-level element", x, node(x, "a"), kXmlNode + Names("mnuNewNode mnuNewNodeP"), false},
        {"an element below it", x, node(x, "b"), kXmlNode, false},
        {"a text node", x, node(x, "one"), kXmlNode + Names("mnuNewCNode mnuNewCNodeP"), false},
        {"a comment", x, node(x, "#comment", 2), kXmlNode + kValueOnly, false},
        {"an instruction", x, node(x, "pi"), kXmlNode + kValueOnly, false},
        {"a comment beside the top-level element", x, node(x, "#comment"),
         kXmlNode + kValueOnly + Names("mnuNewNode mnuNewNodeP"), false},
        {"an element on the text tab: no attributes there", x,
         [x] {
             x->SelectTab(QStringLiteral("textview"));
             ClickNode(x, Node(*x, QStringLiteral("b")));
         },
         kXmlNode + Names("mnuNewAttr mnuNewAttrP"), false},
        {"the text tab", x, tab(x, "textview"), kText, true},
        {"a click in the pane, nothing selected", x, [x] { ClickPane(x); },
         kText + Names("mnuEditCut mnuEditCopy"), true},
        {"text selected by the keyboard", x, [x] { SendKey(x->rtxtXML, Qt::Key_Right, Qt::ShiftModifier); },
         kText, true},
        {"nothing to paste into the pane", x,
         [x] {
             QGuiApplication::clipboard()->clear();
             ClickPane(x);
             QGuiApplication::clipboard()->setText(QStringLiteral("<pasted/>"));
         },
         kText + Names("mnuEditCut mnuEditCopy mnuEditPaste"), true},
        {"the second pane, a click", x,
         [x] {
             x->iLeftTextWidth = 3000;  // split
             x->textView->SetTextViewPos();
             SendClick(x->rtxtXML2->viewport(), QPoint(5, 5));
         },
         kText + Names("mnuEditCut mnuEditCopy"), true},
        {"the second pane, text selected by the keyboard", x,
         [x] { SendKey(x->rtxtXML2, Qt::Key_Right, Qt::ShiftModifier); }, kText, true},
        {"the table tab", x, tab(x, "tableview"),
         kXmlWindow + Names("mnuXMLValidate mnuXMLCloseTag mnuFindReplace mnuSplitEditor mnuWinSplit mnuNewCNode "
                            "mnuNewNode mnuNewAttr mnuNewNodeText mnuNewComment"),
         false},
        {"the list tab, an element's items", x,
         [x] {
             x->SelectTab(QStringLiteral("listview"));
             ClickNode(x, Node(*x, QStringLiteral("a")));
         },
         kXmlNode + Names("mnuNewNode mnuNewNodeP"), false},
        {"its element item", x, [x] { ClickListItem(x, QStringLiteral("c")); }, kList, false},
        {"its comment item", x, [x] { ClickListItem(x, QStringLiteral("#comment")); },
         kList + kValueOnly + Names("mnuNewNode mnuNewNodeP"), false},
        {"no item selected: the sort items stay as the reset left them", x, [x] { ClickListItem(x, QString()); },
         kXmlWindow + Names("mnuXMLValidate mnuXMLCloseTag mnuEditCut mnuEditCopy mnuEditPaste mnuEditName "
                            "mnuEditValue mnuFindReplace mnuSplitEditor mnuWinSplit mnuCopyAsHTML"),
         false},
        {"schema root, the schema element there", s, [s] { ClickNode(s, s->tvXML.Root()); },
         kSchemaTree + Names("mnuEditCut mnuEditCopy mnuCutP mnuCopyP mnuDelete mnuDeleteP mnuEditValue "
                             "mnuEditAttrP mnuNewCNode mnuNewNode mnuNewAttr mnuNewNodeText mnuNewComment "
                             "mnuNewCNodeP mnuNewNodeP mnuNewAttrP mnuNewNodeTextP mnuNewCommentP"),
         false},
        {"a schema element", s, node(s, "xs:element"),
         kSchemaTree + Names("mnuEditName mnuEditP mnuNewCNode mnuNewNode mnuNewAttr mnuNewNodeText mnuNewCNodeP "
                             "mnuNewNodeP mnuNewAttrP mnuNewNodeTextP"),
         false},
        {"a schema window's text tab: Compact View off, Schema View on, until the schema menus come back", s,
         tab(s, "textview"),
         Names("mnuEditUndo mnuRedo mnuTCDBSOnSchema mnuTHtmlToXml2 mnuViewCompact mnuSortAZ mnuSortZA mnuEditName "
               "mnuEditValue mnuNewCNode mnuNewNode mnuNewAttr mnuNewNodeText mnuNewComment mnuCopyAsHTML "
               "mnuGotoSchema mnuGenSchema mnuApplySchema"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Activate(main, c.window);
        c.act();
        RunPending();
        EXPECT_EQ(Line(DisabledItems(main)), Line(Sorted(c.disabled)));
        EXPECT_EQ(Line(Disagreements(main)), "");
        EXPECT_EQ(ButtonOn(main, "tbCommonEdit", "find"), c.find);
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(MenuStates, TheSchemaDesignMenuOffersWhatTheSelectedConstructMayHold)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new1.xsd"), kSchema);

    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList shown;  // in menu order, before "(none)"
    };
    const Case cases[] = {
        {"the root of a schema that has its element", [s] { ClickNode(s, s->tvXML.Root()); }, {}},
        {"an element", [s] { ClickNode(s, Node(*s, QStringLiteral("xs:element"))); },
         Names("mnuNewSComplexType mnuNewSSimpleType mnuNewSAnnotation mnuNewSKey mnuNewSKeyRef mnuNewSUnique")},
        {"a restriction", [s] { ClickNode(s, Node(*s, QStringLiteral("xs:restriction"))); },
         // In the menu's own order; the separator before the content groups stays hidden.
         Names("mnuNewSAttribute mnuNewSAttrG mnuNewSGroup mnuNewSSimpleType mnuNewSAnnotation mnuNewSAnyAttr "
               "mnuNewSEnum mnuNewSLength mnuNewSMInc mnuNewSMExc mnuNewSMLen mnuNewSMiInc mnuNewSMiExc "
               "mnuNewSMiLen mnuNewSFDig mnuNewSTDig mnuNewSWSpace mnuNewSPattern mnuNewSSeq mnuNewSChoice "
               "mnuNewSAll")},
        {"a sequence", [s] { ClickNode(s, Node(*s, QStringLiteral("xs:sequence"))); },
         Names("mnuNewSElement mnuNewSGroup mnuNewSAnnotation mnuNewSAny mnuNewSSeq mnuNewSChoice mnuNewSAll")},
        {"the list in use, attributes only: the tree's construct decides",
         [s] {
             s->SelectTab(QStringLiteral("listview"));
             ClickNode(s, Node(*s, QStringLiteral("xs:restriction")));
             ClickListItem(s, QString());
         },
         Names("mnuNewSAttribute mnuNewSAttrG mnuNewSGroup mnuNewSSimpleType mnuNewSAnnotation mnuNewSAnyAttr "
               "mnuNewSEnum mnuNewSLength mnuNewSMInc mnuNewSMExc mnuNewSMLen mnuNewSMiInc mnuNewSMiExc "
               "mnuNewSMiLen mnuNewSFDig mnuNewSTDig mnuNewSWSpace mnuNewSPattern mnuNewSSeq mnuNewSChoice "
               "mnuNewSAll")},
        {"the list in use, children before the attributes and none selected: the first child decides",
         [s] {
             ClickNode(s, Node(*s, QStringLiteral("xs:simpleType")));
             ClickListItem(s, QString());
         },
         Names("mnuNewSAttribute mnuNewSAttrG mnuNewSGroup mnuNewSSimpleType mnuNewSAnnotation mnuNewSAnyAttr "
               "mnuNewSEnum mnuNewSLength mnuNewSMInc mnuNewSMExc mnuNewSMLen mnuNewSMiInc mnuNewSMiExc "
               "mnuNewSMiLen mnuNewSFDig mnuNewSTDig mnuNewSWSpace mnuNewSPattern mnuNewSSeq mnuNewSChoice "
               "mnuNewSAll")},
        {"the list in use, children only and none selected: the first one decides",
         [s] {
             ClickNode(s, Node(*s, QStringLiteral("xs:complexType")));
             ClickListItem(s, QString());
         },
         Names("mnuNewSElement mnuNewSGroup mnuNewSAnnotation mnuNewSAny mnuNewSSeq mnuNewSChoice mnuNewSAll")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        RunPending();
        EXPECT_EQ(Line(VisibleSchemaItems(main)), Line(c.shown + QStringList{QStringLiteral("mnuNewSNone")}));
        EXPECT_FALSE(EnabledFlag(main.MenuItem(QStringLiteral("mnuNewSNone"))));
    }
    // The first list item is selected to decide the menu (the release
    // below the rows then clears the selection again).
    s->listView->ListView1->ClearSelection();
    s->DoMenu();
    EXPECT_EQ(s->listView->SelectedRow(), 0);

    // Names are compared exactly; the root offers "schema" only while it has no element.
    main.EnableSchemaMenuByNodeText(QStringLiteral("Element"));
    EXPECT_EQ(Line(VisibleSchemaItems(main)), "mnuNewSNone");
    main.EnableSchemaMenuByNodeText(QStringLiteral("annotation"));
    EXPECT_EQ(Line(VisibleSchemaItems(main)), "mnuNewSDoc mnuNewSAppInfo mnuNewSNone");
    // A schema with nothing at its top level yet.
    DocWindow* empty = OpenTestWindow(true, QStringLiteral("new2.xsd"), QString());
    Activate(main, empty);
    ClickNode(empty, empty->tvXML.Root());
    EXPECT_EQ(Line(VisibleSchemaItems(main)), "mnuNewSSchema mnuNewSNone");
}

namespace {

// Every menu control's and button's Enabled flag and the Schema Design
// items in sight, as one text.
std::string Snapshot(const frmMDIMain& main)
{
    QStringList out;
    for (const QAction* a : main.MenuControls())
        out << a->objectName() + QLatin1Char('=') + QString::number(EnabledFlag(a));
    for (const QToolBar* tb : {main.tbFileEdit, main.tbCommonEdit, main.tbListEdit, main.tbTextEdit, main.tbNavigate})
        for (const QAction* a : tb->actions())
            if (!a->isSeparator())
                out << a->objectName() + QLatin1Char('=') + QString::number(EnabledFlag(a));
    return Line(out) + " | " + Line(VisibleSchemaItems(main));
}

// The Enabled flags of a snapshot.
std::string Flags(const std::string& snapshot) { return snapshot.substr(0, snapshot.find(" | ")); }
std::string Flags(const frmMDIMain& main) { return Flags(Snapshot(main)); }

}  // namespace

TEST(MenuStates, ACancelledCloseLeavesTheMenusOfTheWindowThatStays)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // Local files: the close puts the document's name in the address box,
    // where their activation has put it already.
    DocWindow* x = OpenTestWindow(false, TestDir() + QStringLiteral("/a.xml"), kXml);
    DocWindow* s = OpenTestWindow(true, TestDir() + QStringLiteral("/s.xsd"), kSchema);
    const struct {
        const char* what;
        DocWindow* window;
        std::function<void()> act;
    } cases[] = {
        {"an element in the tree", x, [x] { ClickNode(x, Node(*x, QStringLiteral("b"))); }},
        {"text selected in the pane", x,
         [x] {
             x->SelectTab(QStringLiteral("textview"));
             ClickPane(x);
             SendKey(x->rtxtXML, Qt::Key_Right, Qt::ShiftModifier);
         }},
        {"a list item", x,
         [x] {
             x->SelectTab(QStringLiteral("listview"));
             ClickNode(x, Node(*x, QStringLiteral("a")));
             ClickListItem(x, QStringLiteral("c"));
         }},
        {"a schema construct", s,
         [s] {
             ClickNode(s, Node(*s, QStringLiteral("xs:restriction")));
             static_cast<frmSXMLEdit*>(s)->Form_Click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Activate(main, c.window);
        c.act();
        RunPending();
        const std::string before = Snapshot(main);
        c.window->msOpenText.clear();  // changed, so closing asks
        Responder().Button(vbCancel);
        main.mnuFileClose_Click();
        RunPending();
        EXPECT_EQ(ActiveForm(), c.window);
        EXPECT_EQ(Snapshot(main), before);
        c.window->msOpenText = c.window->rtxtXML->Text();
    }
    EXPECT_EQ(Responder().MessageTexts().size(), 4);
}

TEST(MenuStates, TheNoDocumentStateComesBackWithTheLastWindowAndGoFollowsTheAddressBox)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QAction* go = main.ToolButton(main.tbNavigate, QStringLiteral("go"));
    EXPECT_FALSE(EnabledFlag(go));  // nothing in the box at start
    const std::string atStart = Snapshot(main);

    // Each kind of window, used and then closed by File > Close.
    const struct {
        bool schema;
        const char* file;
        QString text;
    } windows[] = {{false, "/a.xml", kXml}, {true, "/s.xsd", kSchema}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.file);
        const QString path = TestDir() + QString::fromLatin1(c.file);
        DocWindow* w = OpenTestWindow(c.schema, path, c.text);
        EXPECT_EQ(main.cmbAddress->currentText(), path);
        ClickNode(w, Node(*w, c.schema ? QStringLiteral("xs:element") : QStringLiteral("b")));
        // The focus outside the window, as a menu opened and left leaves it:
        // the close gives the window the focus to end its edits.
        main.cmbAddress->setFocus();
        RunPending();
        main.mnuFileClose_Click();
        RunPending();
        EXPECT_EQ(ActiveForm(), nullptr);
        // The closed document's path stays in the box, and "go" opens it again.
        EXPECT_EQ(main.cmbAddress->currentText(), path);
        EXPECT_TRUE(EnabledFlag(go));
        SetEnabledFlag(go, false);
        // Which Schema Design items are in sight stays as the last schema
        // construct left it; they are all disabled.
        EXPECT_EQ(Flags(main), Flags(atStart));
    }

    // Typing follows as before; with the box emptied the reset leaves "go" off.
    main.cmbAddress->setEditText(QStringLiteral("  "));
    main.EnableMenuNoForm();
    EXPECT_FALSE(EnabledFlag(go));
    main.cmbAddress->setEditText(QStringLiteral("/d/b.xml"));
    EXPECT_TRUE(EnabledFlag(go));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(MenuStates, TheCompactViewTheEmptyTableAndFailedStates)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("new1.xsd"), kSchema));
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new2.xml"), kXml);
    TreeStore& tvRes = s->SchemaCompactView()->tvRes;
    const QStringList compact = Names("mnuEditUndo mnuRedo mnuXMLValidate mnuXMLCloseTag mnuSortAZ mnuSortZA "
                                      "mnuGotoSchema mnuGenSchema mnuApplySchema mnuEditPaste mnuPasteP "
                                      "mnuFindReplace mnuSplitEditor mnuWinSplit mnuNewNodeText mnuNewComment "
                                      "mnuNewNodeTextP mnuNewCommentP mnuCopyAsHTML");
    const struct {
        const char* what;
        int16_t cvContext;  // 1 the compact tree, 2 its list
        const char* key;    // of the selected sample node; none when empty
        QStringList disabled;
    } cases[] = {
        {"an element in the compact list", 2, "<1>900", compact},
        {"an attribute, behind its declaration's key, in the compact tree", 1, "<1>901=<2>902",
         compact + Names("mnuEditValue mnuEditAttrP mnuNewCNode mnuNewCNodeP")},
        {"nothing selected", 2, "",
         compact + Names("mnuNewCNode mnuNewCNodeP mnuNewAttr mnuNewAttrP")},
    };
    Activate(main, s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tvRes.Clear();
        s->miCVPopupContext = c.cvContext;
        if (*c.key)
            tvRes.Add(TreeNode(), tvwLast, QString::fromLatin1(c.key), QStringLiteral("sample")).SetSelected(true);
        main.EnableMenuSCV();
        EXPECT_EQ(Line(DisabledItems(main)), Line(Sorted(c.disabled)));
        EXPECT_EQ(Line(Disagreements(main)), "");
    }

    // The table's state without a selection has no caller; it ends without
    // SetToolBar. Paste follows the clipboard, which holds text here.
    QGuiApplication::clipboard()->setText(QStringLiteral("<pasted/>"));
    main.DisableMenuTableViewUnselected();
    EXPECT_EQ(Line(DisabledItems(main)),
              Line(Sorted(Names("mnuEditUndo mnuRedo mnuXMLValidate mnuXMLCloseTag mnuGotoSchema mnuGenSchema "
                                "mnuApplySchema mnuEditCut mnuEditCopy mnuDelete mnuFindReplace mnuSplitEditor "
                                "mnuWinSplit mnuNewCNode mnuNewNode mnuNewAttr mnuNewNodeText mnuNewComment "
                                "mnuTCDBSOnSchema mnuTHtmlToXml2 mnuViewCompact"))));
    EXPECT_EQ(Line(Disagreements(main)), "");

    // The compact view's state in an XML window ends where the window lacks
    // the compact view, and says so in debug mode; so does a tree state with
    // no window at all.
    Activate(main, x);
    gbDebug = true;
    main.EnableMenuSCV();
    EXPECT_TRUE(EnabledFlag(main.MenuItem(QStringLiteral("mnuEditName"))));
    EXPECT_FALSE(EnabledFlag(main.MenuItem(QStringLiteral("mnuEditPaste"))));
    EXPECT_EQ(Line(Disagreements(main)), "");
    SetActiveForm(nullptr);
    main.EnableMenuTreeNodeSelected();
    gbDebug = false;
    const QStringList texts = Responder().MessageTexts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Module name:frmMDIMain.EnableMenuSCV")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("438")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Module name:frmMDIMain.EnableAllMenuItem")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("Module name:frmMDIMain@SetXMLFormActivatedMenu")));
    EXPECT_TRUE(texts[3].contains(QStringLiteral("Module name:frmMDIMain.EnableMenuTreeNodeSelected")));
    Responder().prompts.clear();
    SetActiveForm(x);
}

TEST(MenuStates, ThePopUpResetAndTheEntityButtons)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    main.DisableAllMenuItem();
    for (const char* name : {"mnuNewCNodeP", "mnus3P", "mnuEditAttrP", "mnus2P"})
        main.MenuItem(QString::fromLatin1(name))->setVisible(false);
    main.EnableAllPopupItem();
    QStringList shown, on;
    for (QAction* a : main.mnuPopup->actions()) {
        if (a->isVisible())
            shown << a->objectName();
        if (EnabledFlag(a))
            on << a->objectName();
    }
    // Rename and the first separator keep what they had.
    EXPECT_EQ(Line(shown), "mnuNewCNodeP mnuNewNodeP mnuNewAttrP mnuNewNodeTextP mnuNewCommentP mnuCutP mnuCopyP "
                           "mnuPasteP mnuDeleteP mnus3P mnuEditP mnuEditAttrP");
    EXPECT_EQ(Line(on), "mnuNewCNodeP mnuNewNodeP mnuNewAttrP mnuNewNodeTextP mnuNewCommentP mnuCutP mnuCopyP "
                        "mnuPasteP mnuDeleteP mnuEditAttrP");

    main.EnableEntitiesToolbar();
    QStringList buttons;
    for (QAction* a : main.tbTextEdit->actions())
        if (!a->isSeparator() && EnabledFlag(a))
            buttons << a->property("Key").toString();
    EXPECT_EQ(Line(buttons), "quote apostraphe lt gt amp");
}

TEST(MenuStates, AnActivatedWindowShowsTheStateOfTheViewInUse)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), kXml);
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), kSchema);
    const auto on = [&main](const char* item) { return EnabledFlag(main.MenuItem(QString::fromLatin1(item))); };
    // Each activation selects the root, which neither the delete nor the cut
    // commands take, in the menus or on the bar.
    for (DocWindow* w : {x, s}) {
        SCOPED_TRACE(w->ClassName().toStdString());
        Activate(main, w);
        ASSERT_EQ(w->tvXML.SelectedItem(), w->tvXML.Root());
        EXPECT_FALSE(on("mnuDelete"));
        EXPECT_FALSE(on("mnuEditCut"));
        EXPECT_TRUE(on("mnuEditName"));
        EXPECT_EQ(Line(Disagreements(main)), "");
        EXPECT_EQ(on("mnuViewCompact"), w->IsSchemaWindow());
        EXPECT_EQ(on("mnuViewSchema"), !w->IsSchemaWindow());
    }
}

// Keys typed in a pane, after the first (which makes Undo available): the
// menus and toolbar buttons end each key's state as they were and are left
// untouched, and the caret's line and column redraw their own panel only (no
// layout of the whole status bar), so a key redraws the pane's line and that
// panel rather than the window's chrome.
TEST(MenuStates, KeysInAPaneLeaveTheMenusToolbarsAndStatusBarUntouched)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTestWindow(false, QStringLiteral("k.xml"), kXml);
    w->SelectTab(QStringLiteral("textview"));
    RunPending();
    TextPane* pane = w->rtxtXML;
    ClickPane(w);
    pane->SetSelStart(int(kXml.indexOf(QStringLiteral("one"))) + 1);  // typing keeps it well-formed
    RunPending();
    QTest::keyClick(pane, Qt::Key_X);
    RunPending();
    ASSERT_TRUE(EnabledFlag(main.MenuItem(QStringLiteral("mnuEditUndo"))));

    QStringList touched;
    QList<QAction*> actions = main.MenuControls();
    for (QToolBar* bar : main.findChildren<QToolBar*>())
        actions += bar->actions();
    for (QAction* a : actions)
        QObject::connect(a, &QAction::changed, &main, [&touched, a] { touched << a->objectName(); });
    struct LayoutCounter : QObject {
        int requests = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                ++requests;
            return false;
        }
    } counter;
    main.StatusBarWidget()->installEventFilter(&counter);
    const QStringList disabled = DisabledItems(main);
    for (const int key : {Qt::Key_Y, Qt::Key_Z, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(pane, Qt::Key(key));
    RunPending();
    EXPECT_TRUE(touched.isEmpty()) << Line(touched);
    EXPECT_EQ(counter.requests, 0);
    EXPECT_EQ(DisabledItems(main), disabled);
    EXPECT_TRUE(Disagreements(main).isEmpty()) << Line(Disagreements(main));
    EXPECT_EQ(main.PanelLabelText(2), StatusBar1().PanelText(2));
    EXPECT_TRUE(main.PanelLabelText(2).startsWith(QStringLiteral("Ln 1 , Col "))) << main.PanelLabelText(2).toStdString();
    CloseQuietly(*w);
}
