// Close tag, entity insertion and validation in both window kinds.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString kTooComplex = QStringLiteral("This is too complex.");
const QString kMoveCursor = QStringLiteral("Please move cursor to end of current node's start tag.");
const QString kInvalid =
    QStringLiteral("The XML is invalid. Please move cursor to end of start tag. Do you want to ignor it?");

QString Position(int n)
{
    return QStringLiteral("This line's position %1 should not be space, carriage returns, line feeds, or tabs.").arg(n);
}

class CloseTag : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = OpenTestWindow(false, QStringLiteral("close.xml"), QStringLiteral("<root/>"));
        w->SelectTab(QStringLiteral("textview"));
        w->rtxtXML->setFocus();
        RunPending();
        w->brtxtXMLFocus = true;
        Responder().prompts.clear();
    }
    void TearDown() override { w->mbTextChange = false; }
    void Put(const char* marked) { PutMarked(w->rtxtXML, marked); }
    MainWindowHolder holder;
    DocWindow* w = nullptr;
};

}  // namespace

TEST_F(CloseTag, GetCloseTagCases)
{
    const struct {
        const char* name;
        const char* text;
        const char* tag;
        QStringList messages;
    } cases[] = {
        {"after a start tag with attributes", "<root><item a=\"1\">|</root>", "</item>", {}},
        {"after text that follows a start tag", "<root><a>some text|", "</a>", {}},
        {"a name ended by a tab", "<r>\n<b\tc='1'>x|", "</b>", {}},
        {"after a self-closing tag", "<root><a/>|", "", {kTooComplex}},
        {"after an end tag", "<root><a></a>|", "", {}},
        {"before any tag", "text| <a>", "", {}},
        {"a blank after the <", "<root>< a>|", "", {Position(0)}},
        {"a blank after the < on a later line", "<r>\n< b>|", "", {Position(4)}},
        {"a name nothing ends", "<root><ab|", "", {Position(0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.text);
        EXPECT_EQ(w->GetCloseTag(w->rtxtXML), QString::fromLatin1(c.tag));
        EXPECT_EQ(Responder().MessageTexts(), c.messages);
        Responder().prompts.clear();
    }
    EXPECT_EQ(w->GetCloseTag(nullptr), QString());
}

TEST_F(CloseTag, TagThatParsesRebuildsTheTree)
{
    Put("<root>\n<item a=\"1\">|\n</root>");
    w->rtxtXML->SetSelLength(2);  // the line break after the caret, selected
    frmMDIMain::Current().mnuXMLCloseTag_Click();
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(w->rtxtXML->Text(), Crlf("<root>\n<item a=\"1\"></item>\n</root>"));
    EXPECT_EQ(w->rtxtXML2->Text(), w->rtxtXML->Text());
    // The caret and selection are back where they were; the tree has the item.
    EXPECT_EQ(w->rtxtXML->SelStart(), 20);
    EXPECT_EQ(w->rtxtXML->SelLength(), 2);
    EXPECT_TRUE(Node(*w, QStringLiteral("item")));
}

TEST_F(CloseTag, NoTagSaysWhy)
{
    const struct {
        const char* text;
        QStringList messages;
    } cases[] = {
        {"<root><a/>|</root>", {kTooComplex, kMoveCursor}},
        {"<root><a></a>|</root>", {kMoveCursor}},
        {"<root>< a>|</root>", {Position(0), kMoveCursor}},
        {"|<root/>", {kMoveCursor}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Put(c.text);
        const QString before = w->rtxtXML->Text();
        w->CloseTag();
        EXPECT_EQ(Responder().MessageTexts(), c.messages);
        EXPECT_EQ(w->rtxtXML->Text(), before);
        Responder().prompts.clear();
    }
}

TEST_F(CloseTag, TagThatBreaksTheTextAsksFirst)
{
    Put("<root>|<a></root>");
    Responder().Button(vbNo);
    w->CloseTag();
    // The parse error is only beeped and shown in the status bar.
    EXPECT_EQ(Responder().MessageTexts(), QStringList{kInvalid});
    EXPECT_EQ(Responder().Messages().first().style & 7, int(vbYesNo));
    EXPECT_EQ(Responder().beeps, 1);
    EXPECT_TRUE(StatusBar1().PanelText(1).startsWith(QStringLiteral("ErrorCode:")));
    // No keeps the tag.
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<root></root><a></root>"));
}

TEST_F(CloseTag, OnlyOnTheTextTab)
{
    Put("<root><a>|</root>");
    w->mbTextChange = false;  // not parsed back as the text view goes behind
    w->SelectTab(QStringLiteral("listview"));
    frmMDIMain& main = frmMDIMain::Current();
    main.mnuXMLCloseTag_Click();
    main.tbTextEdit_ButtonClick(QStringLiteral("closetag"));
    main.mnuXMLValidate_Click();
    main.tbTextEdit_ButtonClick(QStringLiteral("validate"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<root><a></root>"));
    // On the text tab, the toolbar's close tag acts.
    w->SelectTab(QStringLiteral("textview"));
    w->brtxtXMLFocus = true;
    w->rtxtXML->SetSelStart(9);
    main.tbTextEdit_ButtonClick(QStringLiteral("closetag"));
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<root><a></a></root>"));
}

TEST_F(CloseTag, EntitiesGoInFrontOfTheSelection)
{
    w->rtxtXML->SetText(QStringLiteral("<a>x y</a>"));
    w->rtxtXML->SetSelStart(5);
    w->rtxtXML->SetSelLength(1);
    frmMDIMain& main = frmMDIMain::Current();
    main.tbTextEdit_ButtonClick(QStringLiteral("amp"));
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<a>x &amp;y</a>"));
    EXPECT_EQ(w->rtxtXML->SelText(), QStringLiteral("&amp;"));
    EXPECT_TRUE(w->mbTextChange);  // an edit of the pane's own
    const struct {
        const char* key;
        const char* entity;
    } buttons[] = {{"quote", "&quot;"}, {"apostraphe", "&apos;"}, {"lt", "&lt;"}, {"gt", "&gt;"}};
    for (const auto& b : buttons) {
        w->rtxtXML->SetSelStart(3);
        main.tbTextEdit_ButtonClick(QString::fromLatin1(b.key));
        EXPECT_TRUE(w->rtxtXML->Text().startsWith(QStringLiteral("<a>") + QString::fromLatin1(b.entity))) << b.key;
    }
    // Neither pane in use: nothing goes in.
    w->brtxtXMLFocus = false;
    const QString before = w->rtxtXML->Text();
    w->InsertString(QStringLiteral("&amp;"));
    EXPECT_EQ(w->rtxtXML->Text(), before);
}

TEST_F(CloseTag, EntitiesInTheListsAndTablesEditors)
{
    w->SelectTab(QStringLiteral("listview"));
    ListTextBox* list = w->listView->txtListView;
    list->SetText(QStringLiteral("ab"));
    list->SetSelStart(1);
    w->InsertString(QStringLiteral("&lt;"));
    EXPECT_EQ(list->Text(), QStringLiteral("ab"));  // no editor open
    list->show();
    w->InsertString(QStringLiteral("&lt;"));
    list->hide();
    EXPECT_EQ(list->Text(), QStringLiteral("a&lt;b"));

    w->SelectTab(QStringLiteral("tableview"));
    QLineEdit* cell = w->tableView->txtTView;
    cell->setText(QStringLiteral("xy"));
    cell->setSelection(0, 1);
    w->InsertString(QStringLiteral("&gt;"));
    EXPECT_EQ(cell->text(), QStringLiteral("xy"));  // no cell edited
    cell->show();
    w->InsertString(QStringLiteral("&gt;"));
    EXPECT_EQ(cell->text(), QStringLiteral("&gt;y"));
}

TEST_F(CloseTag, ValidateInTheXMLWindow)
{
    frmMDIMain& main = frmMDIMain::Current();
    Put("<a>\n<b/>|\n</a>");
    main.mnuXMLValidate_Click();
    ASSERT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("It is valid XML!")});
    EXPECT_EQ(Responder().Messages().first().style, int(vbOKOnly));
    EXPECT_EQ(Responder().Messages().first().title, DefaultBoxTitle());
    EXPECT_TRUE(w->Validate(true));
    EXPECT_EQ(Responder().prompts.size(), 1);
    Responder().prompts.clear();

    Put("<a>\n<b>|\n</a>");
    EXPECT_FALSE(w->Validate());
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages().first().title, QStringLiteral("This is not valid XML"));
    EXPECT_TRUE(goParseError);
}

// What the user typed in the second pane is what is checked, and the first
// pane takes it.
TEST_F(CloseTag, ValidateKeepsTheSecondPanesEdit)
{
    w->SetbrtxtXML2Focus(true);
    w->brtxtXMLFocus = false;
    w->rtxtXML2->SetText(QStringLiteral("<a><b/></a>"));
    EXPECT_TRUE(w->Validate(true));
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<a><b/></a>"));
    EXPECT_EQ(w->rtxtXML2->Text(), QStringLiteral("<a><b/></a>"));
}

TEST(CloseTagSchema, ValidateSavesAndCompiles)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/v.xsd");
    const QString broken = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" type=\"nothere\"/>"
        "</xs:schema>");
    WriteFile(path, broken.toUtf8());
    DocWindow* w = OpenTestWindow(true, path, broken);
    w->SelectTab(QStringLiteral("textview"));
    Responder().prompts.clear();
    // A text that parses but does not compile: the compile error, no
    // confirmation, and still true.
    EXPECT_TRUE(w->Validate());
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages().first().title, QStringLiteral("Schema error!"));
    Responder().prompts.clear();
    // The edited text is saved first, then compiled.
    const QString good = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" type=\"xs:string\"/>"
        "</xs:schema>");
    w->rtxtXML->SetText(good);
    EXPECT_TRUE(w->Validate());
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("It is valid XML!")});
    EXPECT_TRUE(ReadFile(path).contains("type=\"xs:string\""));
}

// Yes to the question takes the tag back out of both panes, and one Undo
// takes back an entity put in; the text is then as it was loaded.
TEST(CloseTagUndo, TagAndEntityTakenBack)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("undo.xml"), QStringLiteral("<root><a>x y</a></root>"));
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->brtxtXMLFocus = true;
    Responder().prompts.clear();
    const QString loaded = w->rtxtXML->Text();
    ASSERT_EQ(w->rtxtXML2->Text(), loaded);

    // "</root>" right after "<root>" leaves the text with two roots.
    w->rtxtXML->SetSelStart(int(loaded.indexOf(QStringLiteral("<root>"))) + 6);
    Responder().Button(vbYes);
    w->CloseTag();
    EXPECT_EQ(Responder().MessageTexts(), QStringList{kInvalid});
    EXPECT_EQ(w->rtxtXML->Text(), loaded);
    EXPECT_EQ(w->rtxtXML2->Text(), loaded);
    Responder().prompts.clear();

    w->rtxtXML->SetSelStart(int(loaded.indexOf(QLatin1Char('y'))));
    w->rtxtXML->SetSelLength(1);
    w->InsertString(QStringLiteral("&amp;"));
    EXPECT_TRUE(w->rtxtXML2->Text().contains(QStringLiteral("x &amp;y")));
    w->rUndo();
    EXPECT_EQ(w->rtxtXML->Text(), loaded);
    EXPECT_EQ(w->rtxtXML2->Text(), loaded);
    w->mbTextChange = false;
}

// In a schema window the closing tag is saved and compiled before the tree is
// built again from the text.
TEST(CloseTagSchema, TagSavedCompiledAndParsed)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/c.xsd");
    const QString text = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" type=\"xs:string\"/>"
        "</xs:schema>");
    WriteFile(path, text.toUtf8());
    DocWindow* w = OpenTestWindow(true, path, text);
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->brtxtXMLFocus = true;
    Responder().prompts.clear();
    // An annotation typed in after the element, its end tag still to come.
    const QString loaded = w->rtxtXML->Text();
    const int at = int(loaded.lastIndexOf(QStringLiteral("</xs:schema>")));
    w->rtxtXML->SetSelStart(at);
    w->rtxtXML->SetSelText(QStringLiteral("<xs:annotation>"));
    w->rtxtXML->SetSelStart(at + 15);
    w->CloseTag();
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<xs:annotation></xs:annotation>")));
    EXPECT_EQ(w->rtxtXML2->Text(), w->rtxtXML->Text());
    EXPECT_TRUE(ReadFile(path).contains("<xs:annotation></xs:annotation>"));
    EXPECT_TRUE(Node(*w, QStringLiteral("xs:annotation")));
    EXPECT_EQ(w->rtxtXML->SelStart(), at + 15);
    w->mbTextChange = false;
}

// A save from the pane whose text does not parse leaves the pane in use: the
// entity buttons still put their text in, and Yes to the close tag's question
// takes back only the tag, never the user's typing.
TEST(CloseTagUndo, AfterASaveFromThePaneOnlyTheTagIsTakenBack)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/t.xml");
    WriteFile(path, "<root></root>");
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_NE(w, nullptr);
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->rtxtXML->SetSelStart(6);
    w->rtxtXML->SetSelText(QStringLiteral("<a>typed"));
    const QString typed = w->rtxtXML->Text();
    w->miPopupContext = 4;
    Responder().Button(vbOK).Button(vbNo);  // the parse error; not saved
    main.mnuFileSave_Click();
    ASSERT_EQ(Responder().prompts.size(), 2);
    EXPECT_EQ(ReadFile(path), QByteArray("<root></root>"));

    Responder().prompts.clear();
    w->rtxtXML->SetSelStart(int(typed.indexOf(QStringLiteral("typed"))));
    main.tbTextEdit_ButtonClick(QStringLiteral("amp"));
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<a>&amp;typed")));
    w->rUndo();
    ASSERT_EQ(w->rtxtXML->Text(), typed);

    // Right after "<root>": "</root>" leaves "<a>typed" outside it.
    w->rtxtXML->SetSelStart(6);
    Responder().Button(vbYes);
    main.tbTextEdit_ButtonClick(QStringLiteral("closetag"));
    EXPECT_EQ(Responder().MessageTexts(), QStringList{kInvalid});
    EXPECT_EQ(w->rtxtXML->Text(), typed);
    w->mbTextChange = false;
    w->msOpenText = w->rtxtXML->Text();
}

// A schema edited in the text and checked with XML > Validate XML: the save
// the check makes parses the edit into the tree, and the schema that does
// not compile is reported once, whichever of the two compiles it.
TEST(CloseTagSchema, AnEditThatDoesNotCompileIsReportedOnce)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/e.xsd");
    WriteFile(path, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                    "<xs:element name=\"a\" type=\"xs:string\"/>\r\n</xs:schema>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("textview"));
    const QString loaded = w->rtxtXML->Text();
    const int value = int(loaded.indexOf(QStringLiteral("type=\""))) + 6;
    ASSERT_GT(value, 6);
    w->rtxtXML->SetFocus();
    RunPending();
    w->rtxtXML->SetSelStart(int(loaded.indexOf(QLatin1Char('"'), value)));
    QTest::keyClicks(w->rtxtXML, QStringLiteral("Zz"));
    ASSERT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("type=\"xs:stringZz\"")));
    Responder().prompts.clear();
    ChooseMenuItem(main, "mnuXMLValidate");
    const QList<Prompt> messages = Responder().Messages();
    ASSERT_EQ(messages.size(), 1) << S(Responder().MessageTexts().join(QStringLiteral(" | ")));
    EXPECT_EQ(S(messages[0].title), "Schema error!");
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("stringZz"))) << S(messages[0].text);
    // The edit is in the file the schema was compiled from.
    EXPECT_TRUE(ReadFile(path).contains("type=\"xs:stringZz\""));
    w->mbTextChange = false;
}
