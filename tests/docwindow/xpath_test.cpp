// The path box: the path of each kind of node, the list's suffix, and the
// node that a typed path selects, with the messages of a path that finds
// nothing.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"

#include "core/nodekeys.h"
#include "listview/listview.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "schema/compactview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Types the path into the box and presses Enter, as the user does.
void TypePath(DocWindow* w, const QString& path)
{
    w->txtXPath->setFocus();
    w->txtXPath->setText(path);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->txtXPath, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->txtXPath, &release);
}

// A document type named like its element, texts, comments, an instruction
// and elements named like the texts around them.
const QString kDoc = QStringLiteral("<!DOCTYPE a>\r\n<a k=\"v\">one<b/>two<b/><!--c1--><!--c2--><?pi x?>x<x/>x<x/>"
                                    "<![CDATA[data]]></a>");

}  // namespace

TEST(PathBox, ThePathOfEachKindOfNode)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), kDoc);
    const TreeStore& t = w->tvXML;
    struct Case {
        TreeNode node;
        const char* path;
    };
    const TreeNode a = Node(t, QStringLiteral("a"), 2);  // after the document type
    ASSERT_EQ(GetKeyType(a), NODE_ELEMENT);
    const Case cases[] = {
        {t.Root(), ""},
        {a, "/a[1]"},  // the document type of that name is not counted
        {Node(t, QStringLiteral("a")), "/"},
        {a.Child(), "/a[1]/text()[1]"},
        {Node(t, QStringLiteral("b"), 2), "/a[1]/b[2]"},
        {Node(t, QStringLiteral("two")), "/a[1]/text()[2]"},  // texts count among texts
        {Node(t, QStringLiteral("#comment"), 2), "/a[1]/comment()[2]"},
        {Node(t, QStringLiteral("pi")), "/a[1]/"},
        {Node(t, QStringLiteral("x"), 2), "/a[1]/x[1]"},   // not numbered among the texts "x"
        {Node(t, QStringLiteral("x"), 3), "/a[1]/text()[4]"},
        {Node(t, QStringLiteral("x"), 4), "/a[1]/x[2]"},
        {Node(t, QStringLiteral("#cdata-section")), "/a[1]/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(c.node);
        w->tvXML.SetSelectedItem(c.node);
        w->txtXPath->setText(QStringLiteral("old"));
        w->ShowNodePath();
        EXPECT_EQ(w->txtXPath->text(), QString::fromLatin1(c.path));
        EXPECT_EQ(w->txtXPathTag, c.node.Key());
    }
    // Without a selection the box keeps its text.
    w->tvXML.SetSelectedItem(TreeNode());
    w->txtXPath->setText(QStringLiteral("old"));
    w->ShowNodePath();
    EXPECT_EQ(w->txtXPath->text(), QStringLiteral("old"));
}

TEST(PathBox, TheListsSelectedItemFollowsOnTheListTabOnly)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a k=\"v\"><b/><b/></a>"));
    TreeNode a = w->tvXML.Root().Child();
    a.SetSelected(true);
    w->SelectTab(QStringLiteral("listview"));
    ASSERT_EQ(w->listView->ListView1->Tag, a.Key());
    const auto selectRow = [&](const QString& text, int nth) {
        w->listView->ListView1->ClearSelection();
        for (int row = 0; row < w->listView->ItemCount(); ++row)
            if (w->listView->ItemText(row) == text && --nth == 0)
                w->listView->SetItemSelected(row, true);
    };
    struct Case {
        const char* item;
        int nth;
        bool fromList;
        const char* tab;
        const char* path;
    };
    const Case cases[] = {
        {"k", 1, true, "listview", "/a[1]/@k"},
        {"b", 2, true, "listview", "/a[1]/b[2]"},
        {"k", 1, false, "listview", "/a[1]"},
        {"k", 1, true, "textview", "/a[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        w->SelectTab(QString::fromLatin1(c.tab));
        selectRow(QString::fromLatin1(c.item), c.nth);
        w->ShowNodePath(&StatusBar1(), c.fromList);
        EXPECT_EQ(w->txtXPath->text(), QString::fromLatin1(c.path));
    }
}

// The text emptied (Select All, Backspace) after a child's row was clicked in
// the list, then the list tab: the tree holds its root alone, and the list
// and the path box show only that; no internal error, in debug mode either.
TEST(PathBox, TheListTabAfterTheTextWasEmptiedNamesNoRowThatIsGone)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    gbDebug = true;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"),
                                  QStringLiteral("<?xml version=\"1.0\"?><foo ref=\"a:b\"><foo id=\"a:b\"/></foo>"));
    ClickTab(w, QStringLiteral("listview"));
    ClickListRow(w, QStringLiteral("foo"));
    ASSERT_TRUE(w->txtXPath->text().endsWith(QStringLiteral("foo[1]"))) << w->txtXPath->text().toStdString();

    ClickTab(w, QStringLiteral("textview"));
    ChooseMenuItem(main, "mnuSelectAll");
    Stroke(Qt::Key_Backspace);
    ASSERT_EQ(w->rtxtXML->TextLength(), 0);
    // A real click: the press takes the focus from the pane (its text is
    // parsed, the tree left with its root) before the tab changes.
    for (int i = 0; i < w->tbsXML->count(); ++i)
        if (w->tbsXML->tabData(i).toString() == QStringLiteral("listview"))
            QTest::mouseClick(w->tbsXML, Qt::LeftButton, Qt::NoModifier, w->tbsXML->tabRect(i).center());
    RunPending();
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w->tvXML.Count(), 1);
    EXPECT_EQ(w->listView->ItemCount(), 0);
    EXPECT_EQ(w->txtXPath->text().toStdString(), "");
    Responder().prompts.clear();
    CloseQuietly(*w);
}

TEST(PathBox, EnterOnAPathSelectsItsNodeAndRewritesTheBox)
{
    MainWindowHolder holder;
    const QString doc = QStringLiteral("<p:a xmlns:p=\"urn:p\" k=\"v\">one<b/>two<b>in</b><!--c1--><!--c2-->"
                                       "<?pi x?><p:q/></p:a>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), doc);
    w->TreeToTextView();
    const TreeStore& t = w->tvXML;
    const TreeNode a = t.Root().Child();
    struct Case {
        const char* path;
        TreeNode node;
        const char* shown;
    };
    const Case cases[] = {
        {"//b[2]", Node(t, QStringLiteral("b"), 2), "/p:a[1]/b[2]"},
        {"/p:a/p:q", Node(t, QStringLiteral("p:q")), "/p:a[1]/p:q[1]"},  // the document's prefix
        {"/p:a[1]/text()[2]", Node(t, QStringLiteral("two")), "/p:a[1]/text()[2]"},
        {"//b/text()", Node(t, QStringLiteral("in")), "/p:a[1]/b[2]/text()[1]"},
        {"//comment()[2]", Node(t, QStringLiteral("#comment"), 2), "/p:a[1]/comment()[2]"},
        {"//processing-instruction()", Node(t, QStringLiteral("pi")), "/p:a[1]/"},
        {"/p:a/@k", a, "/p:a[1]"},  // an attribute's element
        {"  //b | //p:q  ", Node(t, QStringLiteral("b")), "/p:a[1]/b[1]"},  // the first in document order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(c.node);
        t.Root().SetSelected(true);
        w->DoTree();
        TypePath(w, QString::fromLatin1(c.path));
        EXPECT_EQ(t.SelectedItem(), c.node);
        EXPECT_EQ(w->txtXPath->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(Responder().beeps, 0);

    // A path that finds nothing, or that does not compile, beeps and says so;
    // the selection stays.
    const TreeNode before = t.SelectedItem();
    int beeps = 0;
    for (const char* path : {"//zzz", "//b[", "/q:a", "count(//b)"}) {
        SCOPED_TRACE(path);
        StatusBar1().SetPanelText(1, QString());
        TypePath(w, QString::fromLatin1(path));
        EXPECT_EQ(Responder().beeps, ++beeps);
        EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("Can not find any node by path:") + QString::fromLatin1(path));
        EXPECT_EQ(t.SelectedItem(), before);
    }
    // A blank path, or a text that does not parse, does nothing of this.
    TypePath(w, QStringLiteral("   "));
    EXPECT_EQ(Responder().beeps, beeps);
    w->rtxtXML->SetText(QStringLiteral("<a><b></a>"));
    StatusBar1().SetPanelText(1, QString());
    TypePath(w, QStringLiteral("//b"));
    EXPECT_EQ(Responder().beeps, beeps + 1);  // the quiet parse's beep
    EXPECT_FALSE(StatusBar1().PanelText(1).startsWith(QStringLiteral("Can not find")));
    EXPECT_EQ(t.SelectedItem(), before);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// In a document with a default namespace, the box's own paths (names
// without a prefix) select their nodes again; other paths are read as XPath.
TEST(PathBox, TheBoxsOwnPathsSelectInADefaultNamespace)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"),
                                  QStringLiteral("<a xmlns=\"urn:a\" xmlns:p=\"urn:p\"><b/><p:b/><b>in<!--c--></b></a>"));
    w->TreeToTextView();
    const TreeStore& t = w->tvXML;
    const struct {
        const char* path;
        TreeNode node;
    } cases[] = {
        {"/a[1]/b[2]", Node(t, QStringLiteral("b"), 2)},
        {"/a[1]/p:b[1]", Node(t, QStringLiteral("p:b"))},
        {"/a[1]/b[2]/text()[1]", Node(t, QStringLiteral("in"))},
        {"/a[1]/b[2]/comment()[1]", Node(t, QStringLiteral("#comment"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(c.node);
        t.Root().SetSelected(true);
        w->DoTree();
        TypePath(w, QString::fromLatin1(c.path));
        EXPECT_EQ(t.SelectedItem(), c.node);
        EXPECT_EQ(w->txtXPath->text(), QString::fromLatin1(c.path));
    }
    EXPECT_EQ(Responder().beeps, 0);
    // A path of another form is XPath's alone: no element without a namespace.
    TypePath(w, QStringLiteral("//b"));
    EXPECT_EQ(Responder().beeps, 1);
}

// XPath's text() takes CDATA sections too: a text after one is numbered
// with it, so the box's path of each text selects that text again.
TEST(PathBox, TextsAfterACdataSectionAreNumberedWithIt)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"),
                                  QStringLiteral("<a>one<![CDATA[x]]>two<b/>three<b><![CDATA[y]]>in</b></a>"));
    const TreeStore& t = w->tvXML;
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"one", "/a[1]/text()[1]"},
        {"two", "/a[1]/text()[3]"},
        {"three", "/a[1]/text()[4]"},
        {"in", "/a[1]/b[2]/text()[2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TreeNode node = Node(t, QString::fromLatin1(c.text));
        ASSERT_TRUE(node);
        t.Root().SetSelected(true);
        w->DoTree();
        node.SetSelected(true);
        w->ShowNodePath();
        EXPECT_EQ(w->txtXPath->text(), QString::fromLatin1(c.path));
        t.Root().SetSelected(true);
        TypePath(w, QString::fromLatin1(c.path));
        EXPECT_EQ(t.SelectedItem(), node);
    }
    EXPECT_EQ(Responder().beeps, 0);
}

TEST(PathBox, ADoubleClickSelectsFromTheWordToTheEnd)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>"));
    w->txtXPath->setText(QStringLiteral("/alpha[1]/beta[1]/gamma[1]"));
    // A point inside "beta".
    QPoint at(0, w->txtXPath->height() / 2);
    while (at.x() < w->txtXPath->width() && w->txtXPath->cursorPositionAt(at) != 12)
        at.rx()++;
    ASSERT_LT(at.x(), w->txtXPath->width());
    QMouseEvent press(QEvent::MouseButtonPress, at, w->txtXPath->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w->txtXPath, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->txtXPath->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w->txtXPath, &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->txtXPath->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->txtXPath, &dbl);
    EXPECT_EQ(w->txtXPath->selectedText(), QStringLiteral("beta[1]/gamma[1]"));
}

TEST(PathBox, TheSchemaWindowsBoxBelongsToTheCompactView)
{
    MainWindowHolder holder;
    const QString schema = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                          "<xs:element name=\"a\"/><xs:element name=\"b\"/></xs:schema>");
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("new1.xsd"), schema));
    EXPECT_EQ(s->txtXPath->parentWidget(), s->SchemaCompactView()->pctCompactView);
    EXPECT_EQ(s->txtXPath->text(), QStringLiteral("XML Node XPath"));

    // A path over the schema text, with the schema's prefix, selects in the main tree.
    s->TreeToTextView();
    ASSERT_EQ(s->msPrefix, QStringLiteral("xs"));
    s->SelectMainTreeNodeByXPath(QStringLiteral("/xs:schema/xs:element[2]"));
    EXPECT_EQ(s->tvXML.SelectedItem(), Node(s->tvXML, QStringLiteral("xs:element"), 2));

    // A click in the box makes the compact view the one in command.
    s->miPopupContext = 1;
    const QPoint at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, s->txtXPath->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(s->txtXPath, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, s->txtXPath->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(s->txtXPath, &release);
    EXPECT_EQ(s->miPopupContext, 7);

    // The compact tree: its paths start at its top level, and a typed path
    // is looked up in its sample instance; one that finds nothing says so
    // without a beep.
    TreeStore& tvRes = s->SchemaCompactView()->tvRes;
    TypePath(s, QStringLiteral("/note"));  // an empty compact tree: nothing happens
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
    constexpr auto element = int16_t(NODE_ELEMENT);
    const TreeNode note = tvRes.AddKeyed(TreeNode(), tvwLast, element, 9001, QStringLiteral("note"));
    tvRes.AddKeyed(note, tvwChild, element, 9002, QStringLiteral("to"));
    const TreeNode from = tvRes.AddKeyed(note, tvwChild, element, 9003, QStringLiteral("from"));
    tvRes.SetSelectedItem(from);
    s->ShowNodePath();
    EXPECT_EQ(s->txtXPath->text(), QStringLiteral("/note[1]/from[1]"));
    tvRes.SetSelectedItem(note);
    TypePath(s, QStringLiteral("/note/from"));
    EXPECT_EQ(tvRes.SelectedItem(), from);
    TypePath(s, QStringLiteral("//zzz"));
    EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("Can not find any node by path: //zzz"));
    EXPECT_EQ(Responder().beeps, 0);
    EXPECT_EQ(tvRes.SelectedItem(), from);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
