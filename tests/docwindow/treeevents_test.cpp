// The tree's events and the refresh hub: clicks and keys sent to the tree
// view move the status panels, the path box, the list and the caret; the
// menu state for the selection; renaming captions in place and renaming the
// document through its root.

#include "support/windowhelper.h"

#include "support/testsupport.h"
#include "support/freshstate.h"
#include "support/treeroads.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "platform/xmldom.h"
#include "schema/compactview.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QToolTip>
#include <QHelpEvent>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

bool Enabled(frmMDIMain& main, const char* name) { return EnabledFlag(main.MenuItem(QString::fromLatin1(name))); }

void Activate(frmMDIMain& main, DocWindow* w)
{
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
}

QPoint CentreOf(DocWindow* w, TreeNode node)
{
    const QModelIndex index = w->tvXMLModel->IndexOf(node);
    w->tvXMLView->scrollTo(index);
    return w->tvXMLView->visualRect(index).center();
}

// Edit > Rename on the tree's selection, and the text typed over the caption
// in the label edit it opens, which stays open; false when none opened.
bool TypeRename(frmMDIMain& main, DocWindow* w, const QString& typed)
{
    ChooseMenuItem(main, "mnuEditName");
    for (QLineEdit* editor : w->tvXMLView->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, typed);
            return true;
        }
    return false;
}

// A press and a release of a mouse button over the node, as the user clicks.
void ClickNode(DocWindow* w, TreeNode node, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* viewport = w->tvXMLView->viewport();
    const QPoint at = CentreOf(w, node);
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

void MoveOver(DocWindow* w, const QPoint& at, Qt::MouseButtons buttons)
{
    QWidget* viewport = w->tvXMLView->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

const QString kDoc = QStringLiteral("<a><b>one</b><b x=\"1\">two</b><!--note--><?pi data?><c/></a>");

}  // namespace

TEST(TreeEvents, ClicksAndArrowKeysMoveThePanelsThePathAndTheCaretOfEachWindow)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* first = OpenTestWindow(false, QStringLiteral("new1.xml"), kDoc);
    DocWindow* second = OpenTestWindow(false, QStringLiteral("new2.xml"), QStringLiteral("<p><q/><q/></p>"));
    for (DocWindow* w : {first, second}) {
        w->tvXMLView->expandAll();
        w->TreeToTextView();
    }

    Activate(main, first);
    first->SelectTab(QStringLiteral("textview"));
    StatusBar1().SetPanelText(1, QStringLiteral("old message"));
    ClickNode(first, Node(*first, QStringLiteral("b"), 2));
    EXPECT_EQ(first->tvXML.SelectedItem(), Node(*first, QStringLiteral("b"), 2));
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
    EXPECT_EQ(first->miPopupContext, 1);
    EXPECT_EQ(first->txtXPath->text(), QStringLiteral("/a[1]/b[2]"));
    const QString text = first->rtxtXML->Text();
    EXPECT_EQ(first->rtxtXML->SelStart(), text.indexOf(QStringLiteral("<b x=")));
    EXPECT_EQ(first->rtxtXML->SelLength(), 1);

    // Down moves to the text inside, then to the comment, whose start tag
    // takes the caret.
    PressKey(first->tvXMLView, Qt::Key_Down);
    EXPECT_EQ(first->txtXPath->text(), QStringLiteral("/a[1]/b[2]/text()[1]"));
    PressKey(first->tvXMLView, Qt::Key_Down);
    EXPECT_EQ(first->tvXML.SelectedItem().Text(), QStringLiteral("#comment"));
    EXPECT_EQ(first->txtXPath->text(), QStringLiteral("/a[1]/comment()[1]"));
    EXPECT_EQ(first->rtxtXML->SelStart(), text.indexOf(QStringLiteral("<!--")));
    // A processing instruction has an empty step.
    PressKey(first->tvXMLView, Qt::Key_Down);
    EXPECT_EQ(first->txtXPath->text(), QStringLiteral("/a[1]/"));
    // The root: an empty path.
    ClickNode(first, first->tvXML.Root());
    EXPECT_EQ(first->txtXPath->text(), QString());

    // The other window keeps its own box and follows its own tree.
    Activate(main, second);
    ClickNode(second, Node(*second, QStringLiteral("q"), 2));
    EXPECT_EQ(second->txtXPath->text(), QStringLiteral("/p[1]/q[2]"));
    EXPECT_EQ(first->txtXPath->text(), QString());
    // On the list tab an arrow key refills the list for the new node.
    PressKey(second->tvXMLView, Qt::Key_Up);
    EXPECT_EQ(second->listView->ListView1->Tag, Node(*second, QStringLiteral("q"), 1).Key());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(TreeEvents, AClickInTheSchemaTreeShowsTheNodesXmlInTheFragmentPane)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(true, QStringLiteral("new1.xsd"), QStringLiteral("<a><b x=\"1\"><c/>t</b></a>"));
    w->tvXMLView->expandAll();
    StatusBar1().SetPanelText(1, QStringLiteral("old message"));
    ClickNode(w, Node(*w, QStringLiteral("b")));
    EXPECT_EQ(w->miPopupContext, 1);
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
    // One blank a level below the document's top element.
    EXPECT_EQ(w->SchemaCompactView()->rtxtSeg->Text(), QStringLiteral(" <b x=\"1\"><c></c>t</b>"));
    // What the read-only pane shows, not only what it keeps.
    EXPECT_EQ(w->SchemaCompactView()->rtxtSeg->QsciScintilla::text(), w->SchemaCompactView()->rtxtSeg->Text());
}

TEST(TreeEvents, TheListIsRebuiltForANewSelectionOrAfterAChangeOnly)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), kDoc);
    w->tvXMLView->expandAll();
    TreeNode b = Node(*w, QStringLiteral("b"), 2);
    ClickNode(w, b);
    ASSERT_EQ(w->listView->ListView1->Tag, b.Key());
    ASSERT_GT(w->listView->ItemCount(), 0);
    // A mark in the list survives a click on the same node.
    w->listView->ListView1->Item(1).SetText(QStringLiteral("marked"));
    ClickNode(w, b);
    EXPECT_EQ(w->listView->ItemText(0), QStringLiteral("marked"));
    // After a change the same click rebuilds it, and the text follows.
    int16_t cancel = 0;
    QString name = QStringLiteral("renamed");
    w->tvXML_AfterLabelEdit(cancel, name);
    b.SetText(name);
    ClickNode(w, b);
    EXPECT_NE(w->listView->ItemText(0), QStringLiteral("marked"));
    EXPECT_FALSE(w->mbTreeChanged);
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<renamed x=\"1\">two</renamed>")));
}

// Whatever key moves the tree's selection, the path box and the list follow.
TEST(TreeEvents, EveryKeyThatMovesTheSelectionRefreshesTheViews)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), kDoc);
    w->tvXMLView->expandAll();
    ClickNode(w, Node(*w, QStringLiteral("a")));
    const struct {
        int key;
        const char* text;
        const char* path;
    } moves[] = {
        {Qt::Key_End, "", "/a[1]/c[1]"},
        {Qt::Key_Home, "", ""},  // the root
        {Qt::Key_PageDown, "", "/a[1]/c[1]"},
        {Qt::Key_PageUp, "", ""},
        {Qt::Key_B, "b", "/a[1]/b[1]"},  // typing a caption's first letter
    };
    for (const auto& m : moves) {
        PressKey(w->tvXMLView, m.key, Qt::NoModifier, QString::fromUtf8(m.text));
        const TreeNode selected = w->tvXML.SelectedItem();
        EXPECT_EQ(w->txtXPath->text(), QString::fromUtf8(m.path)) << m.key;
        EXPECT_EQ(w->txtXPathTag, selected.Key()) << m.key;
        EXPECT_EQ(w->listView->ListView1->Tag, selected.Key()) << m.key;
    }
}

TEST(TreeEvents, MenuStateFollowsTheSelectionAndTheRightButtonShowsTheKindsMenu)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), kDoc);
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<schema/>"));

    Activate(main, x);
    x->tvXMLView->expandAll();
    ClickNode(x, x->tvXML.Root(), Qt::RightButton);
    EXPECT_TRUE(main.mnuPopup->isVisible());
    main.mnuPopup->hide();
    EXPECT_FALSE(Enabled(main, "mnuEditCut"));
    EXPECT_FALSE(Enabled(main, "mnuDeleteP"));
    EXPECT_TRUE(Enabled(main, "mnuEditName"));
    EXPECT_TRUE(Enabled(main, "mnuNewComment"));
    EXPECT_FALSE(Enabled(main, "mnuNewCNode"));  // the document has its element
    EXPECT_FALSE(EnabledFlag(main.ToolButton(main.tbListEdit, QStringLiteral("uponelevel"))));

    ClickNode(x, Node(*x, QStringLiteral("b")));
    EXPECT_TRUE(Enabled(main, "mnuEditCut"));
    EXPECT_TRUE(Enabled(main, "mnuNewCNode"));
    EXPECT_TRUE(Enabled(main, "mnuNewAttr"));  // on the list tab an element takes attributes
    EXPECT_FALSE(Enabled(main, "mnuXSD"));
    EXPECT_FALSE(Enabled(main, "mnuSchema"));  // no schema menus in an XML window
    EXPECT_FALSE(Enabled(main, "mnuTHtmlToXml2"));
    EXPECT_TRUE(EnabledFlag(main.ToolButton(main.tbListEdit, QStringLiteral("uponelevel"))));
    ClickNode(x, Node(*x, QStringLiteral("#comment")));
    EXPECT_FALSE(Enabled(main, "mnuEditName"));
    EXPECT_TRUE(Enabled(main, "mnuEditValue"));
    EXPECT_FALSE(Enabled(main, "mnuNewCNode"));
    // The list toolbar's buttons copy the menu's state.
    EXPECT_EQ(EnabledFlag(main.ToolButton(main.tbListEdit, QStringLiteral("newelement"))),
              Enabled(main, "mnuNewNode"));

    Activate(main, s);
    ClickNode(s, s->tvXML.Root(), Qt::RightButton);
    EXPECT_TRUE(main.mnuXSD->isVisible());
    EXPECT_FALSE(main.mnuPopup->isVisible());
    main.mnuXSD->hide();
    EXPECT_TRUE(Enabled(main, "mnuEditName"));
    EXPECT_FALSE(Enabled(main, "mnuDelete"));
    // A schema file has no schema to go to.
    EXPECT_FALSE(Enabled(main, "mnuGotoSchema"));
    // The XML window's Tool and View items are set in a schema window too,
    // where the schema menus stay on.
    main.SetXMLFormActivatedMenu();
    EXPECT_FALSE(Enabled(main, "mnuViewCompact"));
    EXPECT_TRUE(Enabled(main, "mnuViewSchema"));
    EXPECT_TRUE(Enabled(main, "mnuTExpToText"));
    EXPECT_TRUE(Enabled(main, "mnuSchema"));
}

TEST(TreeEvents, CollapseExpandTooltipsAndTheStartOfADrag)
{
    MainWindowHolder holder;
    const QString attrs = QStringLiteral("v=\"") + QString(96, QLatin1Char('x')) + QLatin1Char('"');
    ASSERT_EQ(attrs.size(), 100);
    const QString doc = QStringLiteral("<a><e ") + attrs + QStringLiteral("/><f><g/></f></a>");
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), doc);
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), doc);

    for (DocWindow* w : {x, s}) {
        w->tvXMLView->expandAll();
        const TreeNode e = Node(*w, QStringLiteral("e"));
        ASSERT_EQ(e.Tag(), attrs);
        MoveOver(w, CentreOf(w, e), Qt::NoButton);
        const QString expected = w == x ? attrs.left(64) + QStringLiteral("...") : attrs;
        EXPECT_EQ(w->tvXMLView->toolTip(), expected);
        MoveOver(w, QPoint(w->tvXMLView->viewport()->width() - 2, w->tvXMLView->viewport()->height() - 2),
                 Qt::NoButton);
        EXPECT_EQ(w->tvXMLView->toolTip(), QString());
    }

    // The selected root cannot be collapsed; another node can.
    ClickNode(x, x->tvXML.Root());
    x->tvXMLView->collapse(x->tvXMLModel->IndexOf(x->tvXML.Root()));
    EXPECT_TRUE(x->tvXML.Root().Expanded());
    EXPECT_TRUE(x->tvXMLView->isExpanded(x->tvXMLModel->IndexOf(x->tvXML.Root())));
    const TreeNode f = Node(*x, QStringLiteral("f"));
    x->tvXMLView->collapse(x->tvXMLModel->IndexOf(f));
    EXPECT_FALSE(f.Expanded());

    // A drag begins 150 twips across or 200 down from the press, never from the root.
    x->tvXML_MouseDown(1, 0, 300, 300);
    x->tvXML_MouseMove(1, 0, 400, 450);
    EXPECT_FALSE(x->mbDragging);
    x->tvXML_MouseMove(1, 0, 450, 300);
    EXPECT_FALSE(x->mbDragging);  // the root is selected
    x->tvXML.SetSelectedItem(Node(*x, QStringLiteral("e")));
    x->tvXML_MouseMove(1, 0, 300, 500);
    EXPECT_TRUE(x->mbDragging);
    EXPECT_TRUE(x->TreeHasDragIcon());
    x->tvXML_MouseUp(1, 0, 300, 500);
    EXPECT_FALSE(x->TreeHasDragIcon());
    EXPECT_EQ(x->mfDragStartX, 0.0f);
    EXPECT_FALSE(x->mbDragging);  // the drag ended with the release
    // The schema window's release ends its drag too.
    s->tvXML.SetSelectedItem(Node(*s, QStringLiteral("e")));
    s->tvXML_MouseDown(1, 0, 300, 300);
    s->tvXML_MouseMove(1, 0, 300, 600);
    ASSERT_TRUE(s->mbDragging);
    s->tvXML_MouseUp(1, 0, 300, 600);
    EXPECT_FALSE(s->mbDragging);
    EXPECT_FALSE(s->TreeHasDragIcon());
}

// A tooltip shows a node's content as it is: markup in a comment is text.
TEST(TreeEvents, TooltipsArePlainText)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a><!--<b>x</b> &amp; y--></a>"));
    w->tvXMLView->expandAll();
    const QPoint at = CentreOf(w, Node(*w, QStringLiteral("#comment")));
    MoveOver(w, at, Qt::NoButton);
    ASSERT_EQ(w->tvXMLView->toolTip(), QStringLiteral("<b>x</b> &amp; y"));
    QWidget* viewport = w->tvXMLView->viewport();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText(QStringLiteral("<b>x</b> &amp; y"), Qt::WhiteSpaceNoWrap));
    QToolTip::hideText();
}

TEST(TreeEvents, CaptionsRenamedInPlaceFollowTheNameRules)
{
    MainWindowHolder holder;
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), kDoc);
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), kDoc);
    DocWindow* cdata = OpenTestWindow(false, QStringLiteral("new3.xml"), QStringLiteral("<a><![CDATA[z]]></a>"));
    x->tvXMLView->expandAll();
    s->tvXMLView->expandAll();
    cdata->tvXMLView->expandAll();

    // Which captions may be edited.
    struct Case {
        DocWindow* w;
        QString text;
        bool allowed;
    };
    const Case cases[] = {
        {x, QStringLiteral("b"), true},         {x, QStringLiteral("one"), false},
        {x, QStringLiteral("#comment"), false}, {x, QStringLiteral("pi"), false},
        {x, QStringLiteral("new1.xml"), true},  {s, QStringLiteral("b"), false},
        {s, QStringLiteral("new2.xsd"), true}, {cdata, QStringLiteral("#cdata-section"), false},
    };
    for (const Case& c : cases) {
        const TreeNode node = Node(*c.w, c.text);
        ASSERT_FALSE(node.IsNull()) << c.text.toStdString();
        c.w->tvXMLView->edit(c.w->tvXMLModel->IndexOf(node));
        QWidget* editor = c.w->tvXMLView->indexWidget(c.w->tvXMLModel->IndexOf(node));
        EXPECT_EQ(editor != nullptr, c.allowed) << c.text.toStdString();
        if (editor)
            PressKey(editor, Qt::Key_Escape);
    }

    // A name that begins with a digit: the rule is shown and "Unnamed" taken.
    Activate(holder.main(), x);
    const TreeNode b = Node(*x, QStringLiteral("b"));
    const QString key = b.Key();
    x->tvXMLView->edit(x->tvXMLModel->IndexOf(b));
    auto* editor = qobject_cast<QLineEdit*>(x->tvXMLView->indexWidget(x->tvXMLModel->IndexOf(b)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9lives"));
    PressKey(editor, Qt::Key_Return);
    RunPending();  // the editor commits from the event loop
    EXPECT_EQ(b.Text(), QStringLiteral("Unnamed"));
    EXPECT_EQ(b.Key(), key);
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("XML node name fomula"));
    // The refresh runs as the edit ends: the new name is in the text.
    EXPECT_FALSE(x->mbTreeChanged);
    EXPECT_TRUE(x->rtxtXML->Text().startsWith(QStringLiteral("<a>\r\n\t<Unnamed>one</Unnamed>")));

    // An empty name is "Unnamed" without a word; a schema node is refused.
    int16_t cancel = 0;
    QString empty;
    x->tvXML.SetSelectedItem(Node(*x, QStringLiteral("c")));
    x->tvXML_AfterLabelEdit(cancel, empty);
    EXPECT_EQ(empty, QStringLiteral("Unnamed"));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(Responder().Messages().size(), 1);
    s->tvXML.SetSelectedItem(Node(*s, QStringLiteral("b")));
    QString other = QStringLiteral("z");
    s->tvXML_AfterLabelEdit(cancel, other);
    EXPECT_EQ(cancel, 1);
    // A root name of one character is refused in both kinds.
    for (DocWindow* w : {x, s}) {
        cancel = 0;
        QString one = QStringLiteral(" q ");
        w->tvXML.SetSelectedItem(w->tvXML.Root());
        w->tvXML_AfterLabelEdit(cancel, one);
        EXPECT_EQ(cancel, 1);
    }
    EXPECT_EQ(x->tvXML.Root().Text(), QStringLiteral("new1.xml"));
}

TEST(TreeEvents, RenamingTheRootCopiesTheFileAndRenamesTheWindow)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = TestDir() + QStringLiteral("/a.xml");
    const QString b = TestDir() + QStringLiteral("/b.xml");
    WriteFile(a, "<a>saved</a>\r\n");
    DocWindow* w = OpenTestWindow(false, a, QStringLiteral("<a>edited</a>"));
    w->tvXML.SetSelectedItem(w->tvXML.Root());

    // Through the in-place editor, as the user renames it.
    const QModelIndex root = w->tvXMLModel->IndexOf(w->tvXML.Root());
    w->tvXMLView->edit(root);
    auto* editor = qobject_cast<QLineEdit*>(w->tvXMLView->indexWidget(root));
    ASSERT_NE(editor, nullptr);
    editor->setText(b);
    PressKey(editor, Qt::Key_Return);
    RunPending();  // the editor commits from the event loop
    EXPECT_EQ(ReadFile(b), QByteArray("<a>saved</a>\r\n"));  // the file as last saved
    EXPECT_EQ(ReadFile(a), QByteArray("<a>saved</a>\r\n"));
    EXPECT_EQ(w->tvXML.Root().Text(), b);
    EXPECT_EQ(w->tvXML.Root().Key(), b);
    EXPECT_EQ(w->tvXML.Find(b), w->tvXML.Root());
    EXPECT_TRUE(w->tvXML.Find(a).IsNull());
    EXPECT_EQ(w->Tag, b);
    EXPECT_EQ(w->Caption(), b);
    EXPECT_EQ(gsCurrentFile, b);
    EXPECT_EQ(main.cmbAddress->currentText(), b);

    // Back onto a.xml, which exists: asked first, and Yes copies.
    Responder().Button(vbYes);
    w->ChangeTreeRootText(a);
    EXPECT_EQ(w->Tag, a);
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].text, a + QStringLiteral(" already exists. Do you want to replace it?"));

    // A name that is no local path renames without a copy and leaves the box.
    main.cmbAddress->setEditText(QStringLiteral("box"));
    w->ChangeTreeRootText(QStringLiteral("renamed.xml"));
    EXPECT_EQ(w->Tag, QStringLiteral("renamed.xml"));
    EXPECT_EQ(w->tvXML.Root().Key(), QStringLiteral("renamed.xml"));
    EXPECT_EQ(main.cmbAddress->currentText(), QStringLiteral("box"));
    EXPECT_FALSE(QFile::exists(TestDir() + QStringLiteral("/renamed.xml")));
}

TEST(TreeEvents, ARootRenameWhoseCopyFailsChangesNothing)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = TestDir() + QStringLiteral("/a.xml");
    const QString b = TestDir() + QStringLiteral("/b.xml");
    const QString missing = TestDir() + QStringLiteral("/missing.xml");
    WriteFile(a, "<a/>\r\n");
    WriteFile(b, "<b>keep me</b>\r\n");

    struct Case {
        QString from;  // the document's file
        int answer;    // to the question whether to replace b.xml
    };
    // Refused, or agreed to but the document's file is not there to copy.
    for (const Case& c : {Case{a, vbNo}, Case{missing, vbYes}}) {
        DocWindow* w = OpenTestWindow(false, c.from, QStringLiteral("<a/>"));
        main.cmbAddress->setEditText(QStringLiteral("box"));
        w->tvXML.SetSelectedItem(w->tvXML.Root());
        const int before = Responder().Messages().size();
        Responder().Button(c.answer);
        int16_t cancel = 0;
        QString name = b;
        w->tvXML_AfterLabelEdit(cancel, name);
        EXPECT_EQ(cancel, 1);
        EXPECT_EQ(w->tvXML.Root().Text(), c.from);
        EXPECT_EQ(w->tvXML.Root().Key(), c.from);
        EXPECT_EQ(w->Tag, c.from);
        EXPECT_EQ(w->Caption(), c.from);
        EXPECT_EQ(gsCurrentFile, c.from);
        EXPECT_EQ(main.cmbAddress->currentText(), QStringLiteral("box"));
        EXPECT_EQ(ReadFile(b), QByteArray("<b>keep me</b>\r\n"));
        const QList<Prompt> shown = Responder().Messages().mid(before);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.last().text,
                  c.from + QStringLiteral(" could not be copied to ") + b +
                      QStringLiteral(". The document keeps its name."));
        w->SubWindow()->close();
        RunPending();
    }
}

TEST(TreeEvents, ARootRenameOntoAnExistingFileAsksFirstEvenWithNothingToCopy)
{
    // A document without a file of its own (unnamed, or from the web) renamed
    // to a local file that exists: the next save would write over that file,
    // so the user is asked first, as for a copy.
    MainWindowHolder holder;
    const QString b = TestDir() + QStringLiteral("/b.xml");
    WriteFile(b, "<b>keep me</b>\r\n");
    struct Case {
        QString from;
        int answer;
        bool renamed;
    };
    const QString url = QStringLiteral("http://127.0.0.1:1/a.xml");
    for (const Case& c : {Case{QStringLiteral("new1.xml"), vbNo, false}, Case{url, vbNo, false},
                          Case{QStringLiteral("new1.xml"), vbYes, true}}) {
        DocWindow* w = OpenTestWindow(false, c.from, QStringLiteral("<a/>"));
        w->tvXML.SetSelectedItem(w->tvXML.Root());
        const int before = Responder().Messages().size();
        Responder().Button(c.answer);
        int16_t cancel = 0;
        QString name = b;
        w->tvXML_AfterLabelEdit(cancel, name);
        const QList<Prompt> shown = Responder().Messages().mid(before);
        ASSERT_EQ(shown.size(), 1) << c.from.toStdString();
        EXPECT_EQ(shown[0].text, b + QStringLiteral(" already exists. Do you want to replace it?"));
        const QString now = c.renamed ? b : c.from;
        EXPECT_EQ(cancel, c.renamed ? 0 : 1);
        EXPECT_EQ(w->tvXML.Root().Text(), now);
        EXPECT_EQ(w->Tag, now);
        EXPECT_EQ(ReadFile(b), QByteArray("<b>keep me</b>\r\n"));
        CloseQuietly(*w);
        RunPending();
    }
    // A name that no file has yet is taken without a question.
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new2.xml"), QStringLiteral("<a/>"));
    w->tvXML.SetSelectedItem(w->tvXML.Root());
    const QString c = TestDir() + QStringLiteral("/c.xml");
    w->ChangeTreeRootText(c);
    EXPECT_EQ(w->Tag, c);
    EXPECT_FALSE(QFile::exists(c));
}

TEST(TreeEvents, TreeEditsReachTheTextByEnterOrTheHubAsEachKindSays)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a><b/></a>"));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<a><b/></a>"));
    // A rename in the tree, with the text tab in front and the node selected.
    const auto renameB = [&](DocWindow* w) {
        Activate(main, w);
        w->TreeToTextView();
        w->SelectTab(QStringLiteral("textview"));
        w->tvXMLView->expandAll();
        ClickNode(w, Node(*w, QStringLiteral("b")));
        Node(*w, QStringLiteral("b")).SetText(QStringLiteral("z"));
        w->mbTreeChanged = true;
    };
    // The XML window: Enter on the text tab regenerates and the caret follows.
    renameB(x);
    PressKey(x->tvXMLView, Qt::Key_Return);
    EXPECT_FALSE(x->mbTreeChanged);
    EXPECT_EQ(x->rtxtXML->Text(), QStringLiteral("<a>\r\n\t<z></z>\r\n</a>"));
    EXPECT_EQ(x->rtxtXML->SelStart(), 6);

    // The schema window's hub regenerates only when asked to.
    renameB(s);
    static_cast<frmSXMLEdit*>(s)->DoTree(false);
    EXPECT_FALSE(s->mbTreeChanged);
    EXPECT_EQ(s->rtxtXML->Text(), QStringLiteral("<a>\r\n\t<b></b>\r\n</a>"));
    s->mbTreeChanged = true;
    s->DoTree();
    EXPECT_FALSE(s->mbTreeChanged);
    EXPECT_EQ(s->rtxtXML->Text(), QStringLiteral("<a>\r\n\t<z></z>\r\n</a>"));
}

// A rename of the document type that its name rule refuses leaves the old
// caption: the text, its declaration as written, does not change either.
TEST(TreeEvents, ARefusedRenameOfTheDocumentTypeKeepsItsCaption)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("dt.xml"), Crlf("<!DOCTYPE a>\n<a/>"));
    const QString text = w->rtxtXML->Text();
    w->tvXMLView->expandAll();
    const TreeNode doctype = Node(*w, QStringLiteral("a"));
    ASSERT_EQ(GetKeyType(doctype), NODE_DOCUMENT_TYPE);
    w->tvXML.SetSelectedItem(doctype);
    w->tvXMLView->edit(w->tvXMLModel->IndexOf(doctype));
    auto* editor = qobject_cast<QLineEdit*>(w->tvXMLView->indexWidget(w->tvXMLModel->IndexOf(doctype)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("a\"b"));
    PressKey(editor, Qt::Key_Return);
    RunPending();
    EXPECT_EQ(doctype.Text(), QStringLiteral("a"));
    EXPECT_EQ(Responder().Messages().size(), 1);  // the name rule
    w->DoTree();
    EXPECT_EQ(w->rtxtXML->Text(), text);
}

TEST(TreeEvents, TheClipboardKeysRunOnceWhileTheMenusHaveThemToo)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<r><a x=\"1\"/><b/></r>"));
    w->tvXMLView->expandAll();
    w->tvXMLView->setFocus();
    ClickNode(w, Node(*w, QStringLiteral("a")));
    QTest::keyClick(w->tvXMLView, Qt::Key_C, Qt::ControlModifier);
    ClickNode(w, Node(*w, QStringLiteral("b")));
    ASSERT_TRUE(Enabled(holder.main(), "mnuEditPaste"));
    const int32_t steps = w->iUndoPointer;
    QTest::keyClick(w->tvXMLView, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->rtxtXML->Text().count(QStringLiteral("<a x=")), 2) << w->rtxtXML->Text().toStdString();
    EXPECT_EQ(w->iUndoPointer, steps + 1);
}

// The document renamed through its root with Edit > Rename while the list
// shows the root, the edit left by a click on the list: the list goes on
// showing the root, under its new key, in both kinds of window.
TEST(TreeEvents, TheListShowingTheRootFollowsItsRename)
{
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + (schema ? QStringLiteral("/r.xsd") : QStringLiteral("/r.xml"));
        WriteFile(path, "<!--c--><r/>");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        w->tvXMLView->setFocus();
        Stroke(Qt::Key_Home);
        ListControl& list = *w->listView->ListView1;
        ASSERT_EQ(list.Tag, path);
        ASSERT_TRUE(TypeRename(main, w, QStringLiteral("renamed.xml"))) << "Rename opens the root's label edit";
        const QModelIndex row = list.IndexOf(list.Item(2), 0);
        QAbstractItemView* report = list.ReportView();
        report->setFocus(Qt::MouseFocusReason);
        SendClick(report->viewport(), report->visualRect(row).center());
        RunPending();
        ASSERT_EQ(w->tvXML.Root().Key(), QStringLiteral("renamed.xml"));
        EXPECT_EQ(list.Tag, QStringLiteral("renamed.xml"));
        EXPECT_EQ(w->tvXML.Find(list.Tag), w->tvXML.Root());
        EXPECT_EQ(list.Count(), 2);
        CountAsSaved(*w);
        CloseQuietly(*w);
    }
}

// The document type renamed in place with Edit > Rename: its declaration
// takes the new name, the rest of it as written, so the text, the file and
// the tree read again from the text all have it.
TEST(TreeEvents, ADocumentTypeRenamedInPlaceRenamesItsDeclaration)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/dt.xml");
    WriteFile(path, "<!DOCTYPE doc [\r\n<!ELEMENT doc ANY>\r\n]>\r\n<doc/>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    w->tvXMLView->expandAll();
    const TreeNode doctype = Node(*w, QStringLiteral("doc"));
    ASSERT_EQ(GetKeyType(doctype), NODE_DOCUMENT_TYPE);
    ClickTreeNode(w, doctype);
    ASSERT_TRUE(TypeRename(main, w, QStringLiteral("xmlns:p"))) << "Rename opens the document type's label edit";
    Stroke(Qt::Key_Return);
    EXPECT_EQ(doctype.Text().toStdString(), "xmlns:p");
    ChooseMenuItem(main, "mnuFileSave");
    const QString text = w->rtxtXML->Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE xmlns:p [\r\n<!ELEMENT doc ANY>\r\n]>"))) << text.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadFile(path)).left(20), text.left(20));
    TreeStore fresh;
    ASSERT_TRUE(LoadTreeWithoutWindow(text, false, fresh));
    const TreeNode read = fresh.Root().Child();
    ASSERT_EQ(GetKeyType(read), NODE_DOCUMENT_TYPE);
    EXPECT_EQ(read.Text().toStdString(), doctype.Text().toStdString());
    EXPECT_EQ(read.Tag().toStdString(), doctype.Tag().toStdString());
    CloseQuietly(*w);
}

// Blanks typed around a new name with Edit > Rename are no part of it: the
// caption is the name alone, the name the text has, so the tree is what the
// text reads as, and the rename is one step.
TEST(TreeEvents, BlanksTypedAroundANewNameAreNoPartOfIt)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/blanks.xml");
    for (const char* typed : {"c ", "  c", " c  "}) {
        SCOPED_TRACE(typed);
        WriteFile(path, "<r>\r\n\t<a x=\"1\">t</a>\r\n\t<b>u</b>\r\n</r>");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        w->tvXMLView->expandAll();
        ClickTreeNode(w, Node(*w, QStringLiteral("a")));
        const int steps = w->iUndoPointer;
        ChooseMenuItem(main, "mnuEditName");
        QLineEdit* editor = nullptr;
        for (QLineEdit* line : w->tvXMLView->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                editor = line;
        ASSERT_TRUE(editor) << "Rename opens the element's label edit";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        // Committed by a click on another node.
        ClickTreeNode(w, Node(*w, QStringLiteral("b")));
        RunPending();
        EXPECT_TRUE(Responder().Messages().isEmpty());
        const QString text = w->rtxtXML->Text();
        EXPECT_EQ(text.toStdString(), "<r>\r\n\t<c x=\"1\">t</c>\r\n\t<b>u</b>\r\n</r>");
        const TreeNode renamed = w->tvXML.Root().Child().Child();
        EXPECT_EQ(renamed.Text().toStdString(), "c");
        TreeStore fresh;
        ASSERT_TRUE(LoadTreeWithoutWindow(text, false, fresh));
        EXPECT_EQ(fresh.Root().Child().Child().Text().toStdString(), renamed.Text().toStdString());
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        CloseQuietly(*w);
        Responder().prompts.clear();
    }
}

// The document renamed with Edit > Rename on the tree's top node, blanks
// typed around the new name: the document's name is a path or an address,
// no node's name, and goes as typed to the top node's caption and key, the
// window's Tag and caption and the current file, in both kinds of window.
// A node below the top, renamed the same way, is named without the blanks.
TEST(TreeEvents, TheDocumentsNameIsTakenAsTyped)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString typed = QStringLiteral("  my doc.xml ");
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        const QString path = TestDir() + (schema ? QStringLiteral("/named.xsd") : QStringLiteral("/named.xml"));
        WriteFile(path, schema ? "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>" : "<r><a/></r>");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        w->tvXMLView->setFocus();
        Stroke(Qt::Key_Home);
        ASSERT_TRUE(TypeRename(main, w, typed)) << "Rename opens the document's label edit";
        Stroke(Qt::Key_Return);
        const TreeNode top = w->tvXML.Root();
        EXPECT_EQ(top.Text().toStdString(), typed.toStdString());
        EXPECT_EQ(top.Key().toStdString(), typed.toStdString());
        EXPECT_EQ(w->Tag.toStdString(), typed.toStdString());
        EXPECT_EQ(w->Caption().toStdString(), typed.toStdString());
        EXPECT_EQ(gsCurrentFile.toStdString(), typed.toStdString());
        EXPECT_TRUE(Responder().Messages().isEmpty());
        if (!schema) {
            w->tvXMLView->expandAll();
            ClickTreeNode(w, Node(*w, QStringLiteral("a")));
            ASSERT_TRUE(TypeRename(main, w, QStringLiteral(" b  "))) << "Rename opens the element's label edit";
            Stroke(Qt::Key_Return);
            EXPECT_EQ(top.Child().Child().Text().toStdString(), "b");
            EXPECT_EQ(w->rtxtXML->Text().toStdString(), "<r>\r\n\t<b></b>\r\n</r>");
        }
        CloseQuietly(*w);
    }
}

// A name typed with a blank inside it is no name, also where the rest reads
// as attributes ("c y=\"2\"" makes <c y="2"/> when tried alone): the name
// rule is shown and the text written stays well-formed, the start and end
// tags naming one element.
TEST(TreeEvents, ANameWithABlankInsideIsRefused)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/blank-inside.xml");
    WriteFile(path, "<r>\r\n\t<a x=\"1\">t</a>\r\n\t<b>u</b>\r\n</r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    w->tvXMLView->expandAll();
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    ChooseMenuItem(main, "mnuEditName");
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : w->tvXMLView->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    ASSERT_TRUE(editor) << "Rename opens the element's label edit";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("c y=\"2\""));
    ClickTreeNode(w, Node(*w, QStringLiteral("b")));
    RunPending();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("XML node name fomula"));
    const QString text = w->rtxtXML->Text();
    EXPECT_FALSE(text.contains(QStringLiteral("y=\"2\""))) << text.toStdString();
    EXPECT_TRUE(ValidateXML(text, true)) << text.toStdString();
    CloseQuietly(*w);
}

// An entity reference renamed in place with Edit > Rename (the W3C suite's
// ext-sa/009.xml and documents of that kind): a name the document declares
// (in its type declaration, or one of the five every document has) is
// written, one step; an undeclared one is refused with the parser's word, as
// a rename that leaves a prefix undeclared is, and nothing is written. Where
// the document's type declaration names an external subset that is not read,
// a name it may declare there reads as the document itself reads: accepted,
// unless the document says it stands alone.
TEST(TreeEvents, AnEntityReferenceIsRenamedOnlyToADeclaredEntity)
{
    const QString suite = qEnvironmentVariable("QN_XMLCONF_DIR", QStringLiteral(QN_XMLCONF_DEFAULT_DIR));
    const QByteArray ext = ReadFile(suite + QStringLiteral("/xmltest/valid/ext-sa/009.xml"));
    ASSERT_FALSE(ext.isEmpty()) << "the W3C suite's xmltest/valid/ext-sa/009.xml was not found under "
                                << suite.toStdString() << ": set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    const QByteArray external =
        "<!DOCTYPE doc SYSTEM \"doc.dtd\" [\r\n<!ENTITY e \"x\">\r\n<!ENTITY f \"y\">\r\n]>\r\n<doc>&e;</doc>";
    const QByteArray alone = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n" + external;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* typed;
        const char* refusal;  // the message's text ("" when the name is written)
    } cases[] = {
        {"009.xml, undeclared", ext, "zz", "Entity 'zz' not defined"},
        {"009.xml, predefined", ext, "amp", ""},
        {"an external subset not read", external, "zz", ""},
        {"an external subset not read, standing alone", alone, "zz", "Entity 'zz' not defined"},
        {"an external subset not read, declared", alone, "f", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/009.xml");
        WriteFile(path, c.bytes);
        WriteFile(TestDir() + QStringLiteral("/009.ent"), "\r\n");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        // The list cannot show a reference (it says so): the text is in front.
        ClickTab(w, QStringLiteral("textview"));
        w->tvXMLView->expandAll();
        const TreeNode doc = Node(*w, QStringLiteral("doc"), 2);
        ASSERT_EQ(GetKeyType(doc), NODE_ELEMENT);
        const TreeNode reference = doc.Child();
        ASSERT_EQ(GetKeyType(reference), NODE_ENTITY_REFERENCE);
        const QString before = w->rtxtXML->Text();
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        ClickTreeNode(w, reference);
        ASSERT_TRUE(TypeRename(main, w, QString::fromLatin1(c.typed))) << "Rename opens the reference's label edit";
        Stroke(Qt::Key_Return);
        ClickTreeNode(w, doc);
        const QList<Prompt> messages = Responder().Messages();
        if (*c.refusal) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].title.toStdString(), "This is not a valid node name");
            EXPECT_EQ(messages[0].text.toStdString(), c.refusal);
            EXPECT_EQ(reference.Text().toStdString(), "e");
            EXPECT_EQ(w->rtxtXML->Text().toStdString(), before.toStdString());
            EXPECT_EQ(w->iUndoPointer, steps);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
            // The text as the tree writes it: the file's last line break is not written.
            QString expected = QString(before).replace(QStringLiteral("&e;"),
                                                       QStringLiteral("&%1;").arg(QString::fromLatin1(c.typed)));
            while (expected.endsWith(QStringLiteral("\r\n")))
                expected.chop(2);
            EXPECT_EQ(w->rtxtXML->Text().toStdString(), expected.toStdString());
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        XmlDocument check;
        EXPECT_TRUE(check.LoadXml(w->rtxtXML->Text())) << check.ParseError().reason.toStdString();
        CloseQuietly(*w);
    }
}

// An entity reference renamed in place to an entity the document declares,
// with the list in front: the list, filled anew for the reference, says once
// that it cannot show it. The message box takes the activation while it is
// shown (a modal window standing in for it here), which is no focus change of
// the tree: the refresh under way is not run again from inside the box.
TEST(TreeEvents, ARenamedReferenceInTheListIsRefusedOnce)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    const QString path = TestDir() + QStringLiteral("/ent.xml");
    WriteFile(path, "<!DOCTYPE doc [\r\n<!ENTITY e \"x\">\r\n<!ENTITY f \"y\">\r\n]>\r\n<doc>&e;</doc>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->SelectedTabKey().toStdString(), "listview");
    w->tvXMLView->expandAll();
    const TreeNode reference = Node(*w, QStringLiteral("doc"), 2).Child();
    ASSERT_EQ(GetKeyType(reference), NODE_ENTITY_REFERENCE);
    ClickTreeNode(w, reference);
    const QString unsupported = QStringLiteral("This version can not support this xml node type");
    ASSERT_EQ(Responder().MessageTexts(), QStringList{unsupported});
    Responder().prompts.clear();
    const int32_t steps = w->iUndoPointer;
    ASSERT_TRUE(TypeRename(main, w, QStringLiteral("f"))) << "Rename opens the reference's label edit";
    // The box is shown modally: it takes the activation, and gives it back
    // as it closes.
    Responder().Button(vbOK, [&] {
        QWidget box;
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QApplication::setActiveWindow(&box);
        QApplication::setActiveWindow(&main);
    });
    Stroke(Qt::Key_Return);
    EXPECT_EQ(Responder().MessageTexts().join(QLatin1Char('|')).toStdString(), unsupported.toStdString());
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(reference.Text().toStdString(), "f");
    EXPECT_TRUE(w->rtxtXML->Text().endsWith(QStringLiteral("<doc>&f;</doc>"))) << w->rtxtXML->Text().toStdString();
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_EQ(w->listView->ItemCount(), 0);
    CloseQuietly(*w);
}
