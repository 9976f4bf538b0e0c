// The encoding a document's XML declaration names, edited in the text: a
// name no reader knows makes the text one that does not parse, in the
// reader's words, so Save asks before it writes and a schema window's save
// after each parse writes nothing; the encodings that libxml2's own reader
// does not read (the code pages of the program's list, UTF-32) are read,
// written and compiled as the program reads them. Driven as the user does: a
// click in the text pane, keys, view tabs and menu items.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/encoding.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"

#include <QLineEdit>
#include <QTreeView>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
const QString kCutName = QStringLiteral("encoding=\"utf-\"");
// The refusal, where the name starts.
const QString kRefusal = QStringLiteral("line 1, column 31: Unsupported encoding utf-");

// The text tab chosen, the caret put at the end of the declaration's line by
// a click and the End key, and the "8" of "utf-8" taken by Backspace.
void CutTheEncodingName(DocWindow* w)
{
    ClickTab(w, QStringLiteral("textview"));
    TextPane* pane = w->rtxtXML;
    SendClick(pane->viewport(), QPoint(5, 5));
    RunPending();
    Stroke(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        Stroke(Qt::Key_Left);
    Stroke(Qt::Key_Backspace);
    ASSERT_TRUE(pane->Text().contains(kCutName)) << S(pane->Text());
}

// File > Open of the path, the file chosen in its dialog: the window it shows.
DocWindow* OpenByMenu(frmMDIMain& main, const QString& path)
{
    Responder().File(path);
    ChooseMenuItem(main, "mnuFileOpen");
    RunPending();
    return dynamic_cast<DocWindow*>(ActiveForm());
}

bool AnyMessageTitled(const QString& title)
{
    for (const Prompt& p : Responder().Messages())
        if (p.title == title)
            return true;
    return false;
}

}  // namespace

// XML window: the cut name makes the text one that does not parse, so File >
// Save asks, naming the reader's refusal, and No leaves the file as it was.
TEST(DeclaredEncoding, SavingAnEncodingNoReaderKnowsAsksFirst)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/e.xml");
    const QByteArray file = kDeclaration + "<a>x</a>";
    WriteFile(path, file);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    CutTheEncodingName(w);
    Responder().prompts.clear();
    // The typing's parse, then the question.
    Responder().Button(vbOK).Button(vbNo);
    ChooseMenuItem(holder.main(), "mnuFileSave");
    const QStringList said = Responder().MessageTexts();
    ASSERT_EQ(said.size(), 2) << S(said.join(QLatin1Char('|')));
    EXPECT_EQ(S(Responder().Messages()[0].title), "This is not valid XML");
    EXPECT_TRUE(said[0].contains(QStringLiteral("Reason:Unsupported encoding utf-"))) << S(said[0]);
    EXPECT_EQ(S(said[1]), S(QStringLiteral("The text is not well-formed XML: ") + kRefusal +
                            QStringLiteral("\r\n\r\nYes saves it as it is, not well-formed; No leaves the file as "
                                           "it was and the document unsaved.")));
    EXPECT_EQ(ReadFile(path), file);
    CloseQuietly(*w);
}

// Schema window, which saves its text after each parse it accepts: the cut
// name, then the List View tab or Undo until nothing is left and Redo until
// nothing is left. The parse refuses the text in the reader's words and no
// file is written: the one on disk is as it was, and there is no compile of
// it to report.
TEST(DeclaredEncoding, ASchemaWindowWritesNoEncodingNoReaderKnows)
{
    const QByteArray file = kDeclaration +
                            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                            "\t<xs:element name=\"a\" type=\"xs:string\"/>\r\n"
                            "</xs:schema>";
    enum class Road { ListTab, UndoAllRedoAll };
    for (const Road road : {Road::ListTab, Road::UndoAllRedoAll}) {
        SCOPED_TRACE(road == Road::ListTab ? "the List View tab" : "Undo all, Redo all");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/e.xsd");
        WriteFile(path, file);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ASSERT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        CutTheEncodingName(w);
        if (road == Road::ListTab) {
            ClickTab(w, QStringLiteral("listview"));
            ASSERT_EQ(Responder().Messages().size(), 1) << S(Responder().MessageTexts().join(QLatin1Char('|')));
            EXPECT_EQ(S(Responder().Messages()[0].title), "This is not valid XML");
            EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("Reason:Unsupported encoding utf-")))
                << S(Responder().MessageTexts()[0]);
        } else {
            for (int i = 0; i < 10 && main.MenuItem(QStringLiteral("mnuEditUndo"))->isEnabled(); ++i)
                ChooseMenuItem(main, "mnuEditUndo");
            EXPECT_FALSE(w->rtxtXML->Text().contains(kCutName));
            for (int i = 0; i < 10 && main.MenuItem(QStringLiteral("mnuRedo"))->isEnabled(); ++i)
                ChooseMenuItem(main, "mnuRedo");
            ASSERT_TRUE(w->rtxtXML->Text().contains(kCutName));
            // The redone text's quiet parse: status panel 1.
            EXPECT_TRUE(StatusBar1().PanelText(1).contains(QStringLiteral("Reason:Unsupported encoding utf-")))
                << S(StatusBar1().PanelText(1));
        }
        EXPECT_FALSE(AnyMessageTitled(QStringLiteral("Schema error!")))
            << S(Responder().MessageTexts().join(QLatin1Char('|')));
        EXPECT_EQ(ReadFile(path), file);
        Responder().prompts.clear();
        CloseQuietly(*w);
    }
}

// A schema declared in each encoding of the program's list, and in UTF-32
// and UCS-4, saved as the program writes it, opens in a schema window
// without a word, and so does a schema that includes it: the compile reads
// both files as the program reads them (libxml2's own reader knows neither
// the code-page names, which start with a digit, nor "ISO-646", and reads
// no UTF-32).
TEST(DeclaredEncoding, ASchemaInAnEncodingTheProgramReadsCompilesAlsoIncluded)
{
    const QString schema = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                                          "\t<xs:element name=\"a\" type=\"xs:string\"/>\r\n"
                                          "</xs:schema>");
    const QByteArray including = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                                 "\t<xs:include schemaLocation=\"l.xsd\"/>\r\n"
                                 "\t<xs:element name=\"b\">\r\n"
                                 "\t\t<xs:complexType><xs:sequence><xs:element ref=\"a\"/></xs:sequence></xs:complexType>\r\n"
                                 "\t</xs:element>\r\n"
                                 "</xs:schema>";
    for (const QString& name : EncodingNames() + QStringList{QStringLiteral("UTF-32"), QStringLiteral("UCS-4")}) {
        SCOPED_TRACE(S(name));
        MainWindowHolder holder;
        const QString path = TestDir() + QStringLiteral("/l.xsd");
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(name) + schema;
        WriteFile(path, EncodeDocumentText(text));
        const QString mainPath = TestDir() + QStringLiteral("/main.xsd");
        WriteFile(mainPath, including);
        for (const QString& opened : {path, mainPath}) {
            DocWindow* w = OpenFileWindow(opened);
            ASSERT_TRUE(w);
            EXPECT_TRUE(Responder().prompts.isEmpty())
                << S(opened) << ": " << S(Responder().MessageTexts().join(QLatin1Char('|')));
            if (opened == path) {
                EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
            }
            Responder().prompts.clear();
            CloseQuietly(*w);
        }
    }
}

// A document in UTF-32 with its byte-order mark, and the same declared as
// UCS-4: File > Open shows its tree without a word, a new element keyed in
// the tree goes in, File > Save writes the text in the declared encoding
// with its mark, and File > Open of the saved file shows it again as saved.
TEST(DeclaredEncoding, AUtf32DocumentOpensEditsAndSavesInItsEncoding)
{
    const auto wide = [](const QString& text) { return QByteArray(QStringEncoder(QStringConverter::Utf32LE)(text)); };
    for (const char* name : {"UTF-32", "UCS-4"}) {
        SCOPED_TRACE(name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/wide.xml");
        QByteArray file = ReadFile(FixturePath(QStringLiteral("sources/utf32.xml")));
        ASSERT_TRUE(file.startsWith(QByteArrayLiteral("\xFF\xFE\0\0"))) << "the fixture is UTF-32 with its mark";
        file.replace(wide(QStringLiteral("\"UTF-32\"")), wide(QStringLiteral("\"%1\"").arg(QLatin1String(name))));
        WriteFile(path, file);
        DocWindow* w = OpenByMenu(main, path);
        ASSERT_TRUE(w);
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        const QString value = QStringLiteral("\u03a3\u03cd\u03bd\u03bf\u03bb\u03bf: 5 \u20ac, \U0001F600");
        ASSERT_TRUE(Node(*w, QStringLiteral("note"))) << S(DumpTree(w->tvXML));
        EXPECT_TRUE(w->rtxtXML->Text().contains(value)) << S(w->rtxtXML->Text());

        ClickTreeNode(w, Node(*w, QStringLiteral("note")));
        QTest::keyClick(w->tvXMLView, Qt::Key_F8);
        RunPending();
        QLineEdit* editor = OpenLabelEditor(w->tvXMLView);
        ASSERT_TRUE(editor) << "the new element's name is asked for";
        QTest::keyClicks(editor, QStringLiteral("q"));
        QTest::keyClick(editor, Qt::Key_Return);
        RunPending();
        const QString edited = w->rtxtXML->Text();
        ASSERT_TRUE(edited.contains(QStringLiteral("<q></q>"))) << S(edited);

        ChooseMenuItem(main, "mnuFileSave");
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        const QByteArray saved = ReadFile(path);
        EXPECT_TRUE(saved.startsWith(QByteArrayLiteral("\xFF\xFE\0\0")) ||
                    saved.startsWith(QByteArrayLiteral("\0\0\xFE\xFF")))
            << "a UTF-32 byte-order mark: " << saved.left(4).toHex().toStdString();
        QStringDecoder utf32(QStringConverter::Utf32);
        const QString savedText = utf32(saved);
        EXPECT_FALSE(utf32.hasError());
        EXPECT_EQ(S(savedText), S(edited + QStringLiteral("\r\n")));
        EXPECT_TRUE(savedText.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(QLatin1String(name))));
        CloseQuietly(*w);
        RunPending();

        DocWindow* again = OpenByMenu(main, path);
        ASSERT_TRUE(again);
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        EXPECT_EQ(S(again->rtxtXML->Text()), S(savedText));
        EXPECT_TRUE(Node(*again, QStringLiteral("q")));
        EXPECT_TRUE(Node(*again, QStringLiteral("note")));
        CloseQuietly(*again);
    }
}

// A document in UTF-16 or UTF-32, declared with no byte order, in each byte
// order with its mark: File > Open, one letter typed into the text after the
// root's start tag, File > Save. The file is written in the byte order it
// came in, every byte but the letter's as it was (and the line break a save
// ends the file with), and File > Open of it shows the text as saved.
TEST(DeclaredEncoding, AUnicodeFileIsSavedInTheByteOrderItCameIn)
{
    const struct {
        const char* fixture;
        QStringConverter::Encoding form;
        QByteArray mark;
    } files[] = {
        {"sources/utf16.xml", QStringConverter::Utf16LE, QByteArray("\xFF\xFE", 2)},
        {"sources/utf16be.xml", QStringConverter::Utf16BE, QByteArray("\xFE\xFF", 2)},
        {"sources/utf32.xml", QStringConverter::Utf32LE, QByteArray("\xFF\xFE\0\0", 4)},
        {"sources/utf32be.xml", QStringConverter::Utf32BE, QByteArray("\0\0\xFE\xFF", 4)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.fixture);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QByteArray original = ReadFile(FixturePath(QString::fromLatin1(f.fixture)));
        ASSERT_TRUE(original.startsWith(f.mark)) << "the fixture starts with its mark";
        const QString path = TestDir() + QStringLiteral("/doc.xml");
        WriteFile(path, original);
        DocWindow* w = OpenByMenu(main, path);
        ASSERT_TRUE(w);
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));

        // The caret after the root's start tag, on the second line.
        ClickTab(w, QStringLiteral("textview"));
        TextPane* pane = w->rtxtXML;
        const QString opened = pane->Text();
        SendClick(pane->viewport(), QPoint(5, 5));
        RunPending();
        Stroke(Qt::Key_Down);
        Stroke(Qt::Key_Home);
        const QString second = opened.section(QStringLiteral("\r\n"), 1, 1);
        for (qsizetype i = 0; i <= second.indexOf(QLatin1Char('>')); ++i)
            Stroke(Qt::Key_Right);
        QTest::keyClicks(pane, QStringLiteral("x"));
        RunPending();
        const QString edited = pane->Text();
        ASSERT_EQ(edited.size(), opened.size() + 1) << S(edited);

        ChooseMenuItem(main, "mnuFileSave");
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        const QByteArray saved = ReadFile(path);
        EXPECT_EQ(saved.left(f.mark.size()).toHex().toStdString(), f.mark.toHex().toStdString());
        QStringEncoder encoder(f.form, QStringConverter::Flag::WriteBom);
        const QByteArray expected = encoder(edited + QStringLiteral("\r\n"));
        EXPECT_TRUE(saved == expected) << "written in another form: " << saved.left(16).toHex().toStdString();
        CloseQuietly(*w);
        RunPending();

        DocWindow* again = OpenByMenu(main, path);
        ASSERT_TRUE(again);
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        EXPECT_EQ(S(again->rtxtXML->Text()), S(edited + QStringLiteral("\r\n")));
        CloseQuietly(*again);
    }
}
