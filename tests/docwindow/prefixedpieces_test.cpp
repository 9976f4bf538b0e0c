// Pieces of a document whose names carry prefixes, pasted as the user pastes
// them: Cut or Copy and then Paste through the Edit menu, also into another
// window, and the table's Ctrl+C and Ctrl+V. A piece reads with the prefixes
// declared where it lands: it goes in as copied, with no declaration of its
// own, as one undo step; a prefix declared nowhere there is refused with the
// reason. (Drags: tests/desktop/prefixeddrops_test.cpp.)

#include "support/piecewatch.h"
#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "mainwindow/frmmdimain.h"
#include "platform/textpane.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// A fixture of tests/fixtures/namespaces copied into the test's folder under
// `name`, opened as File > Open opens it.
DocWindow* OpenFixture(const char* fixture, const QString& name = {})
{
    return ::OpenCopy(FixturePath(QStringLiteral("namespaces/") + QLatin1String(fixture)), name);
}

void Activate(frmMDIMain& main, DocWindow* w)
{
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
}

}  // namespace

TEST(PrefixedPieces, APasteReadsThePrefixesDeclaredWhereItLands)
{
    const struct {
        const char* name;
        bool cut;
        const char* fixture;
        const char* source;  // the node copied, by caption
        int sourceNth;
        const char* into;    // the window pasted into: "" the same, else a fixture opened beside
        const char* target;  // the element pasted into, by caption
        int targetNth;
        const char* refusal;  // "" when it goes in; else the reason of the refusal
    } cases[] = {
        {"Cut and Paste of an xsl:param into a template", true, "stylesheet.xsl", "xsl:param", 1, "", "xsl:template",
         1, ""},
        {"Copy and Paste of a use with xlink:href", false, "drawing.svg", "use", 1, "", "g", 1, ""},
        {"Copy and Paste of an svg:g holding a use", false, "drawing.svg", "svg:g", 1, "", "defs", 1, ""},
        {"Paste into another window that declares the prefix", false, "stylesheet.xsl", "xsl:param", 2,
         "stylesheet.xsl", "xsl:template", 2, ""},
        {"a schema's element with a prefixed attribute, beside the window's own prefix", false, "notes.xsd",
         "xs:element", 1, "", "xs:sequence", 1, ""},
        {"Paste into a window that does not declare the prefix", false, "stylesheet.xsl", "xsl:param", 1,
         "layout.xml", "FrameLayout", 1, "Namespace prefix xsl on param is not defined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        DocWindow* from = OpenFixture(c.fixture);
        ASSERT_TRUE(from);
        DocWindow* to = *c.into ? OpenFixture(c.into, QStringLiteral("other-") + QLatin1String(c.into)) : from;
        ASSERT_TRUE(to);
        Activate(main, from);
        const TreeNode source = Node(*from, QString::fromLatin1(c.source), c.sourceNth);
        const QString copied = Unindented(source);
        ClickTreeNode(from, source);
        ChooseMenuItem(main, c.cut ? "mnuEditCut" : "mnuEditCopy");
        Activate(main, to);
        const TreeNode target = Node(*to, QString::fromLatin1(c.target), c.targetNth);
        ClickTreeNode(to, target);
        // Watched from here, after a Cut's own step.
        const PieceWatch watch(to, target, copied);
        ChooseMenuItem(main, "mnuEditPaste");
        if (*c.refusal)
            watch.ExpectRefused(QString::fromLatin1(c.refusal));
        else
            watch.ExpectTaken(main);
        if (to != from)
            CloseQuietly(*to);
        CloseQuietly(*from);
    }
}

// A schema's text emptied in the text pane (Select All, Backspace) and the
// tree's top clicked, then a node copied before pasted there by Edit > Paste:
// the schema's prefix is declared nowhere at the top of the document, so a
// piece that uses it without declaring it is refused and the text stays
// empty; the schema element, which declares its prefixes, goes in.
TEST(PrefixedPieces, APasteAtTheTopOfAnEmptiedSchemaReadsOnlyWhatItDeclares)
{
    const struct {
        const char* source;
        const char* refusal;  // "" when it goes in
    } cases[] = {
        {"xs:complexType", "Namespace prefix xs on complexType is not defined"},
        {"xs:schema", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        DocWindow* w = OpenFixture("notes.xsd");
        ASSERT_TRUE(w);
        const TreeNode source = Node(*w, QString::fromLatin1(c.source));
        const QString copied = Unindented(source);
        ClickTreeNode(w, source);
        ChooseMenuItem(main, "mnuEditCopy");
        ClickTab(w, QStringLiteral("textview"));
        SendClick(w->rtxtXML->viewport(), QPoint(5, 5));
        ChooseMenuItem(main, "mnuSelectAll");
        Stroke(Qt::Key_Backspace);
        ASSERT_TRUE(w->rtxtXML->Text().isEmpty()) << S(w->rtxtXML->Text());
        const TreeNode top = w->tvXML.Root();
        ClickTreeNode(w, top);
        ASSERT_FALSE(top.Child()) << S(DumpTree(w->tvXML));
        if (*c.refusal) {
            const PieceWatch watch(w, top, copied);
            ChooseMenuItem(main, "mnuEditPaste");
            watch.ExpectRefused(QString::fromLatin1(c.refusal));
            EXPECT_FALSE(top.Child()) << S(DumpTree(w->tvXML));
        } else {
            Responder().prompts.clear();
            ChooseMenuItem(main, "mnuEditPaste");
            EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('\n')));
            ASSERT_TRUE(top.Child()) << S(DumpTree(w->tvXML));
            EXPECT_EQ(S(Unindented(top.Child())), S(copied));
        }
        CloseQuietly(*w);
    }
}

// A piece refused in a schema window is read in the schema window's own
// wrapper, "<xs:temp", two blanks and its declaration of the prefix: the
// message's place is that of the piece's start tag in that reading (the
// wrapper's 77 characters, the copy's leading tab, the 51 of the tag).
TEST(PrefixedPieces, ARefusedPasteInASchemaWindowShowsTheWrapperItWasReadIn)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* from = OpenFixture("stylesheet.xsl");
    ASSERT_TRUE(from);
    DocWindow* to = OpenFixture("notes.xsd");
    ASSERT_TRUE(to);
    Activate(main, from);
    const TreeNode source = Node(*from, QStringLiteral("xsl:param"));
    ClickTreeNode(from, source);
    ChooseMenuItem(main, "mnuEditCopy");
    Activate(main, to);
    const TreeNode target = Node(*to, QStringLiteral("xs:sequence"));
    ClickTreeNode(to, target);
    const PieceWatch watch(to, target, Unindented(source));
    ChooseMenuItem(main, "mnuEditPaste");
    watch.ExpectRefused(QStringLiteral("Namespace prefix xsl on param is not defined"));
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    EXPECT_EQ(S(Responder().MessageTexts()[0]),
              "ErrorCode:201\r\nFilePos:129\r\nLine:1\r\nLinePos:129\r\n"
              "Reason:Namespace prefix xsl on param is not defined\r\n"
              "SrcText:...Schema\" xmlns:doc=\"urn:example:doc\"> "
              "<xsl:param name=\"title\" select=\"&apos;Notes&apos;\"></xsl:param>\r\nUrl:");
    CloseQuietly(*to);
    CloseQuietly(*from);
}

// The table's Ctrl+C on a cell and Ctrl+V on another row's cell: the value
// goes to that row's element, whose prefix and whose attribute's prefix are
// declared where it stands.
TEST(PrefixedPieces, TheTablesPasteReadsThePrefixesOfTheRows)
{
    const struct {
        const char* name;
        const char* fixture;
        const char* element;
        int col;
        const char* before;  // the second row's element as written before
        const char* after;   // and after the paste
    } cases[] = {
        {"a TextView's android:text", "layout.xml", "TextView", 3,
         "<TextView android:id=\"@+id/body\" android:text=\"Body\"></TextView>",
         "<TextView android:id=\"@+id/body\" android:text=\"Title\"></TextView>"},
        {"an xsl:param's select", "stylesheet.xsl", "xsl:param", 3,
         "<xsl:param name=\"lang\" select=\"&apos;en&apos;\"></xsl:param>",
         "<xsl:param name=\"lang\" select=\"&apos;Notes&apos;\"></xsl:param>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        DocWindow* w = OpenFixture(c.fixture);
        ASSERT_TRUE(w);
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.element)));
        ClickTab(w, QStringLiteral("tableview"));
        w->TreeChangeTextView();
        ASSERT_TRUE(w->rtxtXML->Text().contains(QLatin1String(c.before))) << S(w->rtxtXML->Text());
        const QString before = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        ClickGridCell(w, 0, 1, c.col);
        Stroke(Qt::Key_C, Qt::ControlModifier);
        ClickGridCell(w, 0, 2, c.col);
        Stroke(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('\n')));
        EXPECT_EQ(S(w->rtxtXML->Text()), S(QString(before).replace(QLatin1String(c.before), QLatin1String(c.after))));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        CloseQuietly(*w);
    }
}
