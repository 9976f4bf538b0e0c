// Nodes whose names carry prefixes dragged with the mouse, as the user drags
// them on a desktop: in the tree onto an element, out of the tree onto an
// element's row of the list, and as text selected in the text pane onto an
// element of the tree. The node reads with the prefixes declared where it
// lands: it goes in as copied, with no declaration of its own, as one undo
// step; a prefix declared nowhere there is refused with the reason.

#include "support/mousedrag.h"
#include "support/piecewatch.h"
#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"

#include <QAbstractItemView>
#include <Qsci/qsciscintillabase.h>
#include <QFile>
#include <QTest>
#include <QTreeView>
#include <string>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// A fixture of tests/fixtures/namespaces opened from a copy in the test's folder.
DocWindow* OpenFixture(const char* fixture)
{
    return ::OpenCopy(FixturePath(QStringLiteral("namespaces/") + QLatin1String(fixture)));
}

// The point of a node's caption in the tree, its parents opened.
QPoint TreePoint(DocWindow* w, TreeNode node)
{
    const QModelIndex index = w->tvXMLModel->IndexOf(node);
    w->tvXMLView->scrollTo(index);
    RunPending();
    return w->tvXMLView->visualRect(index).center();
}

// The point of a character of the pane, its line brought into sight.
QPoint PanePoint(TextPane* pane, int offset)
{
    const long position = pane->PositionFromOffset(offset);
    pane->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, position, position);
    RunPending();
    const long line = pane->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const int x = int(pane->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(pane->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
                  int(pane->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line)) / 2;
    return QPoint(x, y);
}

// The text selected in the pane as the user selects it: a click before its
// first character and a click with Shift held after its last.
void SelectInPane(TextPane* pane, const QString& text)
{
    const int at = int(pane->Text().indexOf(text));
    ASSERT_GE(at, 0) << S(text);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, PanePoint(pane, at));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ShiftModifier, PanePoint(pane, at + int(text.size())));
    RunPending();
    ASSERT_EQ(S(pane->selectedText()), S(text));
}

}  // namespace

TEST(PrefixedDrops, ADroppedNodeReadsThePrefixesDeclaredWhereItLands)
{
    const struct {
        const char* name;
        bool ontoList;  // onto the target's row of the list, which shows the target's parent
        const char* fixture;
        const char* source;  // the node dragged, by caption
        int sourceNth;
        const char* target;  // the element it is dropped on, by caption
        int targetNth;
        const char* refusal;  // "" when it goes in; else the reason of the refusal
    } cases[] = {
        {"a TextView with android:id onto a FrameLayout", false, "layout.xml", "TextView", 1, "FrameLayout", 1, ""},
        {"an svg:g holding a use with xlink:href onto a g", false, "drawing.svg", "svg:g", 1, "g", 1, ""},
        {"an xsl:param onto a template", false, "stylesheet.xsl", "xsl:param", 1, "xsl:template", 2, ""},
        {"a TextView onto the list's row of a FrameLayout", true, "layout.xml", "TextView", 2, "FrameLayout", 1, ""},
        {"an xsl:param onto the list's row of a template", true, "stylesheet.xsl", "xsl:param", 2, "xsl:template", 1,
         ""},
        {"out of the element that declares its prefix", false, "layout.xml", "TextView", 3, "LinearLayout", 2,
         "Namespace prefix tools for text on TextView is not defined"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the window manager activates the main window";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenFixture(c.fixture);
        ASSERT_TRUE(w);
        const TreeNode source = Node(*w, QString::fromLatin1(c.source), c.sourceNth);
        const TreeNode target = Node(*w, QString::fromLatin1(c.target), c.targetNth);
        ASSERT_TRUE(source && target);
        if (c.ontoList) {
            ClickTab(w, QStringLiteral("listview"));
            ClickTreeNode(w, target.Parent());
        }
        // Both in sight, the source's parents opened first.
        const QPoint from = TreePoint(w, source);
        QWidget* onto = w->tvXMLView->viewport();
        QPoint at = TreePoint(w, target);
        if (c.ontoList) {
            ListControl& list = *w->listView->ListView1;
            const ListItem row = list.Find(target.Key());
            ASSERT_TRUE(row) << "the list has a row for the target";
            QAbstractItemView* view = list.CurrentView();
            const QModelIndex index = list.IndexOf(row, 0);
            view->scrollTo(index);
            RunPending();
            onto = view->viewport();
            at = view->visualRect(index).center();
        }
        const PieceWatch watch(w, target, Unindented(source));
        EXPECT_TRUE(DragMouse(w->tvXMLView->viewport(), from, onto, at)) << "a drag began";
        if (*c.refusal)
            watch.ExpectRefused(QString::fromLatin1(c.refusal));
        else
            watch.ExpectTaken(main);
        CloseQuietly(*w);
    }
}

// Text selected in the text pane and dragged onto an element of the tree:
// nodes go in as the element's last children, an attribute list beside its
// attributes, each read with the prefixes declared at the element.
TEST(PrefixedDrops, TextDraggedOutOfThePaneReadsThePrefixesOfTheElement)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the window manager activates the main window";
    DocWindow* w = OpenFixture("stylesheet.xsl");
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("textview"));
    TextPane* pane = w->rtxtXML;
    const TreeNode param = Node(*w, QStringLiteral("xsl:param"));
    const TreeNode target = Node(*w, QStringLiteral("xsl:template"), 2);
    const QString selected = QStringLiteral("<xsl:param name=\"title\" select=\"'Notes'\"/>");
    SelectInPane(pane, selected);
    const QPoint at = TreePoint(w, target);
    {
        const PieceWatch watch(w, target, Unindented(param));
        EXPECT_TRUE(DragMouse(pane->viewport(), PanePoint(pane, int(pane->Text().indexOf(selected)) + 5),
                              w->tvXMLView->viewport(), at))
            << "a drag began";
        watch.ExpectTaken(main);
        // The pane keeps the text dragged out of it.
        EXPECT_TRUE(pane->Text().contains(selected));
    }
    CloseQuietly(*w);

    // An attribute list: on an element where its prefix is declared it goes
    // in; where it is not, it is refused and the box says why.
    w = OpenFixture("layout.xml");
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("textview"));
    pane = w->rtxtXML;
    for (const bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "where tools is declared" : "where tools is not declared");
        SelectInPane(pane, QStringLiteral("tools:text=\"Hint\""));
        const TreeNode onto =
            declared ? Node(*w, QStringLiteral("FrameLayout")) : Node(*w, QStringLiteral("LinearLayout"), 2);
        const QString tag = onto.Tag();
        const QString before = pane->Text();
        Responder().prompts.clear();
        EXPECT_TRUE(DragMouse(pane->viewport(), PanePoint(pane, pane->SelStart() + 3), w->tvXMLView->viewport(),
                              TreePoint(w, onto)));
        if (declared) {
            EXPECT_EQ(S(onto.Tag()), S(tag + QStringLiteral(" tools:text=\"Hint\"")));
            EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join('|'));
        } else {
            EXPECT_EQ(S(onto.Tag()), S(tag));
            EXPECT_EQ(S(pane->Text()), S(before));
            ASSERT_EQ(Responder().Messages().size(), 1);
            EXPECT_EQ(S(Responder().Messages()[0].title), "This is not valid attributes");
            EXPECT_TRUE(Responder().Messages()[0].text.contains(
                QStringLiteral("Namespace prefix tools for text on temp is not defined")))
                << S(Responder().Messages()[0].text);
        }
    }
    CloseQuietly(*w);
}
