// The commit of a cell edited in the list: checked as the cell's place in the
// document asks, written into the tree and the text, or refused with the
// check's box and the old text back; in both window kinds.

#include "listtest.h"

#include "support/testsupport.h"

#include "core/xmlparse.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

const char* const kDoc = "<r xmlns:p=\"urn:p\"><a x=\"1\" y=\"&amp;\">t<b c=\"3\">u</b><!--k--><?pi d?>"
                         "<![CDATA[z]]><e/></a></r>";

const QString kValue = QStringLiteral("This is not a validate attribute value");
const QString kList = QStringLiteral("This is not valid attributes");
const QString kText = QStringLiteral("This is not a validate node text");

}  // namespace

TEST(ListCommit, EachCellIsCheckedAndWrittenAsItsPlaceAsks)
{
    struct Case {
        const char* name;
        const char* row;       // the row's name in a's list
        int column;
        const char* typed;
        QString box;           // the title of the refusal; "" none
        const char* cell;      // the cell afterwards
        const char* xml;       // found in the XML window's text afterwards
        const char* schema;    // and in the schema window's (nullptr: as the XML window's)
        bool writes = true;    // the text changes: one undo step
    };
    const Case cases[] = {
        {"a value", "x", 1, "2", {}, "2", " x=\"2\" y=\"&amp;\">t", nullptr},
        {"a value with a bare <", "x", 1, "a<b", kValue, "1", "<a x=\"1\" y=\"&amp;\">", nullptr, false},
        {"a value with a raw quote", "x", 1, "1\" z=\"2", kValue, "1", "<a x=\"1\" y=\"&amp;\">", nullptr, false},
        {"a value with an escaped quote", "x", 1, "&quot;q", {}, "&quot;q", " x=\"&quot;q\" y=", nullptr},
        {"a value emptied", "x", 1, "", {}, "", " x=\"\" y=\"&amp;\">", "<a  y=\"&amp;\">"},
        {"an element's attributes", "b", 1, "c=\"4\" d=\"5\"", {}, "c=\"4\" d=\"5\"", "<b c=\"4\" d=\"5\">u</b>",
         nullptr},
        {"an element's attributes without quotes", "b", 1, "c=4", kList, "c=\"3\"", "<b c=\"3\">u</b>", nullptr,
         false},
        {"an element's attributes with a prefix in scope", "b", 1, "p:c=\"4\"", {}, "p:c=\"4\"",
         "<b p:c=\"4\">u</b>", nullptr},
        {"an element's attributes with an undeclared prefix", "b", 1, "q:c=\"4\"", kList, "c=\"3\"",
         "<b c=\"3\">u</b>", nullptr, false},
        {"a text with a bare &", "Node Text", 1, "a & b", kText, "t", ">t<b", nullptr, false},
        {"a text with &amp;", "Node Text", 1, "a &amp; b", {}, "a &amp; b", ">a &amp; b<b", nullptr},
        {"an element's text changed", "b", 2, "v", {}, "v", "<b c=\"3\">v</b>", nullptr},
        {"an element's text emptied", "b", 2, "", {}, "", "<b c=\"3\"></b>", nullptr},
        {"an element's text added", "e", 2, "w", {}, "w", "<e>w</e>", nullptr},
        {"an element's text refused", "e", 2, "w & v", kText, "", "<e></e>", nullptr, false},
        {"a comment, unchecked", "#comment", 1, "a & b <", {}, "a & b <", "<!--a & b <-->", nullptr},
        {"an instruction, unchecked", "pi", 1, "e & f", {}, "e & f", "<?pi e & f?>", nullptr},
        {"a CDATA section's text cell, the list's alone", "#cdata-section", 2, "g", {}, "g", ">t<b", nullptr, false},
    };
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window: " : "XML window: ") + c.name);
            DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                          QString::fromUtf8(kDoc));
            NodeListView& lv = *w->listView;
            w->TreeChangeTextView();  // the text as the tree writes it, before the edit
            ShowInList(w, QStringLiteral("a"));
            OpenCell(w, QString::fromLatin1(c.row), c.column);
            ASSERT_FALSE(lv.txtListView->isHidden());
            lv.txtListView->setFocus();
            RunPending();
            ASSERT_TRUE(lv.EditorOpen());
            TypeOver(lv.txtListView, QString::fromUtf8(c.typed));
            const int steps = w->iUndoPointer;
            Responder().prompts.clear();

            lv.txtListView_LostFocus();

            EXPECT_EQ(Responder().Messages().size(), c.box.isEmpty() ? 0 : 1);
            if (!c.box.isEmpty() && !Responder().Messages().isEmpty()) {
                EXPECT_EQ(Responder().Messages()[0].title, c.box);
                EXPECT_TRUE(Responder().Messages()[0].text.startsWith(QStringLiteral("ErrorCode:")));
            }
            const ListItem row = RowNamed(w, QString::fromLatin1(c.row));
            ASSERT_TRUE(row);
            EXPECT_EQ(S(row.SubItem(c.column)), c.cell);
            const char* snippet = schema && c.schema ? c.schema : c.xml;
            EXPECT_TRUE(w->rtxtXML->Text().contains(QString::fromUtf8(snippet))) << S(w->rtxtXML->Text());
            // One undo step for what was written; a refusal writes nothing.
            EXPECT_EQ(w->iUndoPointer, steps + (c.writes ? 1 : 0));
            // Closed: hidden, emptied, the timer stopped, the row kept.
            EXPECT_TRUE(lv.txtListView->isHidden());
            EXPECT_TRUE(lv.cmdPop->isHidden());
            EXPECT_EQ(lv.txtListView->Text(), QString());
            EXPECT_FALSE(lv.EditorOpen());
            EXPECT_EQ(lv.miFirstVisibleIndex, -1);
            EXPECT_EQ(lv.mlFirstVisibleLeft, -1);
            EXPECT_EQ(lv.moEditItem, row);
            EXPECT_EQ(w->miPopupContext, 2);
            // The XML window deselects the list; the schema window keeps the row.
            EXPECT_EQ(row.Selected(), schema);
            CloseQuietly(*w);
        }
    }
}

TEST(ListCommit, ATextNodesCaptionIsItsTextCut)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<a>t<b/></a>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    const QString key = RowNamed(w, QStringLiteral("Node Text")).Key();
    OpenCell(w, QStringLiteral("Node Text"), 1);
    TypeOver(lv.txtListView, QStringLiteral("twenty characters !!"));
    lv.txtListView_LostFocus();
    const TreeNode text = w->tvXML.Item(key);
    EXPECT_EQ(text.Tag(), QStringLiteral("twenty characters !!"));
    EXPECT_EQ(text.Text(), QStringLiteral("twenty character..."));
    // A line typed in the box is a line break of the document.
    OpenCell(w, QStringLiteral("Node Text"), 1);
    TypeOver(lv.txtListView, QStringLiteral("one\ntwo"));
    lv.txtListView_LostFocus();
    EXPECT_EQ(text.Tag(), QStringLiteral("one\r\ntwo"));
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<a>one\r\ntwo<b></b>")));
}

TEST(ListCommit, AValueBetweenSingleQuotesStaysBetweenThem)
{
    // An attribute list typed with single quotes, then a value of it edited:
    // the list writes all of the element's attributes again, and one that
    // holds a double quote keeps its single quotes.
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a/></r>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("r"));
    OpenCell(w, QStringLiteral("a"), 1);
    TypeOver(lv.txtListView, QStringLiteral("q='say \"hi\"' b=\"1\""));
    lv.txtListView_LostFocus();
    ShowInList(w, QStringLiteral("a"));
    ASSERT_EQ(RowNamed(w, QStringLiteral("q")).SubItem(1), QStringLiteral("say \"hi\""));
    OpenCell(w, QStringLiteral("b"), 1);
    TypeOver(lv.txtListView, QStringLiteral("2"));
    lv.txtListView_LostFocus();
    EXPECT_EQ(Node(*w, QStringLiteral("a")).Tag(), QStringLiteral(" q='say \"hi\"' b=\"2\""));
    EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ListCommit, NothingIsWrittenForTheSameTextOrARowThatIsGone)
{
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      QString::fromUtf8(kDoc));
        NodeListView& lv = *w->listView;
        ShowInList(w, QStringLiteral("a"));
        const TreeNode a = Node(*w, QStringLiteral("a"));
        const QString tag = a.Tag();
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;

        // The same text: no step, no regeneration, the editor closed.
        OpenCell(w, QStringLiteral("y"), 1);
        TypeOver(lv.txtListView, QStringLiteral("&amp;"));
        lv.txtListView_LostFocus();
        EXPECT_EQ(w->iUndoPointer, steps);
        EXPECT_EQ(a.Tag(), tag);
        EXPECT_TRUE(lv.txtListView->isHidden());

        // The row gone before the commit: nothing written, the editor closed.
        OpenCell(w, QStringLiteral("x"), 1);
        TypeOver(lv.txtListView, QStringLiteral("9"));
        lv.ListView1->Remove(RowNamed(w, QStringLiteral("x")).Index());
        lv.txtListView_LostFocus();
        EXPECT_EQ(a.Tag(), tag);
        EXPECT_EQ(w->rtxtXML->Text(), text);
        EXPECT_EQ(w->iUndoPointer, steps);
        EXPECT_TRUE(lv.txtListView->isHidden());
        EXPECT_FALSE(lv.EditorOpen());

        // A commit with the editor closed changes nothing, the view in use
        // included.
        w->miPopupContext = 1;
        lv.txtListView_LostFocus();
        EXPECT_EQ(w->miPopupContext, 1);
        EXPECT_TRUE(Responder().prompts.isEmpty());
        CloseQuietly(*w);
    }
}

TEST(ListCommit, TheFocusLeavingCommitsOnceAndADialogTakesNothing)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromUtf8(kDoc));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    OpenCell(w, QStringLiteral("x"), 1);
    RunPending();
    ASSERT_TRUE(lv.txtListView->hasFocus());
    ASSERT_TRUE(lv.EditorOpen());
    // A bad value: the commit's box takes the focus again while it runs.
    TypeOver(lv.txtListView, QStringLiteral("<"));
    w->tvXMLView->setFocus(Qt::MouseFocusReason);
    RunPending();
    EXPECT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(RowNamed(w, QStringLiteral("x")).SubItem(1), QStringLiteral("1"));
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_FALSE(lv.EditorOpen());
    // The user gave the tree the focus: it stays there.
    EXPECT_TRUE(w->tvXMLView->hasFocus());

    // The window losing the focus to a dialog or another program is no
    // commit: the edit stays open as it was.
    OpenCell(w, QStringLiteral("x"), 1);
    RunPending();
    TypeOver(lv.txtListView, QStringLiteral("7"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(lv.txtListView, &away);
    EXPECT_FALSE(lv.txtListView->isHidden());
    // Another view's tab commits it.
    w->SelectTab(QStringLiteral("textview"));
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral(" x=\"7\" y=")));
}

TEST(ListCommit, NoValueIsEditedWhileTheTextHoldsAnEditThatDoesNotParse)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromUtf8(kDoc));
    NodeListView& lv = *w->listView;
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->rtxtXML->SetSelStart(w->rtxtXML->TextLength());
    w->rtxtXML->SetSelText(QStringLiteral("<broken>"));
    w->tvXMLView->setFocus();
    RunPending();
    ASSERT_EQ(Responder().prompts.size(), 1);  // "This is not valid XML"
    const QString typed = w->rtxtXML->Text();
    ShowInList(w, QStringLiteral("a"));
    Responder().prompts.clear();
    OpenCell(w, QStringLiteral("x"), 1);
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().Messages()[0].text.startsWith(QStringLiteral("The text has an error at line ")));
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_TRUE(RowNamed(w, QStringLiteral("x")).Selected());  // the click still selects
    // A click in the name column asks nothing.
    OpenCell(w, QStringLiteral("y"), 0);
    EXPECT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(w->rtxtXML->Text(), typed);
}

// The rows of the document's top level, the text as it was opened (not as
// the tree writes it): a value that would end its node early is refused
// with the check's box, and a value typed over the document type's row,
// which the tree takes nothing from, changes nothing. Either way the cell
// shows its value again, and the text and the undo steps stay as they were.
TEST(ListCommit, ATopLevelValueThatWouldEndItsNodeOrChangesNothingWritesNothing)
{
    struct Case {
        const char* row;
        const char* typed;  // at the end of the value
        QString box;        // the title of the refusal; "" none
    };
    const Case cases[] = {
        {"xml", " ?>", QStringLiteral("This is not a valid XML declaration")},
        {"#comment", "--", QStringLiteral("This is not a valid comment")},
        {"r", "abc", {}},  // the document type's row
    };
    MainWindowHolder holder;
    const QString doc = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><!--c--><r><a/></r>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), doc);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, w->tvXML.Root());
        const QString row = QString::fromLatin1(c.row);
        const QString value = RowNamed(w, row).SubItem(1);
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        ClickCell(w, row, 1);
        TypeAtEndAndTab(w, QString::fromLatin1(c.typed));
        const QList<Prompt> boxes = Responder().Messages();
        ASSERT_EQ(boxes.size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty()) {
            EXPECT_EQ(boxes[0].title, c.box);
        }
        EXPECT_EQ(RowNamed(w, row).SubItem(1), value);
        EXPECT_EQ(w->rtxtXML->Text(), doc);
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);
    }
}

// A saved document, an edit in the list refused by its check, then File >
// Close: the document did not change, so the window closes without the
// save question and the file stays as it was; the refusal is no undo step.
// The same with the refused edit still open in its box when Close comes.
TEST(ListCommit, ARefusedEditLeavesTheDocumentUnchangedForClose)
{
    const struct {
        const char* name;
        const char* shown;  // the tree node whose list is edited
        const char* row;
        const char* typed;
        QString box;
        bool tab;           // Tab commits; else Close finds the box open
    } cases[] = {
        {"an element's attributes, Tab", "r", "a", "77", kList, true},
        {"an attribute's value, Tab", "a", "x", "5<3 & 2", kValue, true},
        {"an attribute's value left open", "a", "x", "5<3 & 2", kValue, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QApplication::setActiveWindow(&main);
        const QString path = TestDir() + QStringLiteral("/saved.xml");
        const QByteArray saved = "<r><a x=\"1\"/></r>\r\n";
        WriteFile(path, saved);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.shown)));
        ClickCell(w, QString::fromLatin1(c.row), 1);
        ListTextBox* box = w->listView->txtListView;
        ASSERT_FALSE(box->isHidden());
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        if (c.tab) {
            Stroke(Qt::Key_Tab);
            ASSERT_EQ(Responder().Messages().size(), 1);
            EXPECT_EQ(Responder().Messages()[0].title, c.box);
            EXPECT_EQ(w->rtxtXML->Text(), text);
            EXPECT_EQ(w->iUndoPointer, steps);
        }

        const QPointer<DocWindow> window(w);
        ChooseMenuItem(main, "mnuFileClose");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList said;
        for (const Prompt& m : Responder().Messages())
            said << (m.title.isEmpty() ? m.text : m.title);
        EXPECT_EQ(S(said.join(QStringLiteral(" | "))), S(c.box)) << "the refusal, and no save question";
        EXPECT_FALSE(window) << "the window closes";
        EXPECT_EQ(ReadFile(path), saved);
    }
}
