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

#include <QApplication>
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

// The text tab chosen and a click on the text's first line: the pane the
// keys go to.
TextPane* ClickIntoText(DocWindow* w)
{
    ClickTab(w, QStringLiteral("textview"));
    TextPane* pane = w->rtxtXML;
    SendClick(pane->viewport(), QPoint(5, 5));
    RunPending();
    return pane;
}

// The text tab chosen, the caret put at the end of the declaration's line by
// a click and the End key, and the "8" of "utf-8" taken by Backspace.
void CutTheEncodingName(DocWindow* w)
{
    TextPane* pane = ClickIntoText(w);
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

// The file written at `path` and opened by File > Open, which tells that it
// does not parse (and nothing else): the window it shows.
DocWindow* OpenNotWellFormed(frmMDIMain& main, const QString& path, const QByteArray& file)
{
    WriteFile(path, file);
    DocWindow* w = OpenByMenu(main, path);
    EXPECT_EQ(Responder().Messages().size(), 1u) << S(Responder().MessageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(S(Responder().Messages().value(0).title), "This is not valid XML");
    Responder().prompts.clear();
    return w;
}

// File > Open of a file saved: it opens without a word and shows `text`.
void ExpectOpensAs(frmMDIMain& main, const QString& path, const QString& text)
{
    DocWindow* again = OpenByMenu(main, path);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(S(again->rtxtXML->Text()), S(text));
    CloseQuietly(*again);
}

// The caret put before the text's last end tag with the keys: Ctrl+End, then
// Left over each character after it (a line break is one).
void CaretBeforeTheLastEndTag(TextPane* pane)
{
    Stroke(Qt::Key_End, Qt::ControlModifier);
    const QString tail = pane->Text().mid(pane->Text().lastIndexOf(QStringLiteral("</")));
    for (qsizetype i = tail.size() - tail.count(QStringLiteral("\r\n")); i > 0; --i)
        Stroke(Qt::Key_Left);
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
//
// So also a file of UTF-16 or UCS-4 with no mark, read by its first bytes
// ("<?" in that form) and its declaration, which names that form, in that
// order when it names one: it opens without a word and is written with no
// mark, in its order. And "UTF32" names UTF-32 as "UTF-32" does.
TEST(DeclaredEncoding, AUnicodeFileIsSavedInTheByteOrderItCameIn)
{
    const struct {
        const char* fixture;
        QStringConverter::Encoding form;
        QByteArray mark;
        const char* declared = nullptr;  // the fixture's encoding named so, and the file written in `form` with `mark`
        bool pair = false;               // and its euro sign a character beyond U+FFFF
    } files[] = {
        {"sources/utf16.xml", QStringConverter::Utf16LE, QByteArray("\xFF\xFE", 2)},
        {"sources/utf16be.xml", QStringConverter::Utf16BE, QByteArray("\xFE\xFF", 2)},
        {"sources/utf32.xml", QStringConverter::Utf32LE, QByteArray("\xFF\xFE\0\0", 4)},
        {"sources/utf32be.xml", QStringConverter::Utf32BE, QByteArray("\0\0\xFE\xFF", 4)},
        {"sources/utf32be.xml", QStringConverter::Utf32BE, QByteArray("\0\0\xFE\xFF", 4), "UTF32"},
        {"sources/utf16le-no-mark.xml", QStringConverter::Utf16LE, QByteArray()},
        {"sources/utf16be.xml", QStringConverter::Utf16BE, QByteArray(), "UTF-16BE"},
        {"sources/utf16be.xml", QStringConverter::Utf16BE, QByteArray(), "UTF-16"},
        {"sources/utf32be.xml", QStringConverter::Utf32BE, QByteArray(), "UCS-4"},
        {"sources/utf32.xml", QStringConverter::Utf32LE, QByteArray(), "UTF-32LE"},
        // No encoding named: the mark tells the form.
        {"sources/utf16le-mark-no-encoding.xml", QStringConverter::Utf16LE, QByteArray("\xFF\xFE", 2)},
        // XML's own names of UCS-2 and UCS-4; UCS-2 with a surrogate pair.
        {"sources/iso-10646-ucs-2.xml", QStringConverter::Utf16BE, QByteArray("\xFE\xFF", 2)},
        {"sources/utf16be.xml", QStringConverter::Utf16BE, QByteArray(), "ISO-10646-UCS-2", true},
        {"sources/utf16.xml", QStringConverter::Utf16LE, QByteArray(), "UCS-2", true},
        {"sources/utf32be.xml", QStringConverter::Utf32BE, QByteArray("\0\0\xFE\xFF", 4), "ISO-10646-UCS-4"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(std::string(f.fixture) + (f.declared ? std::string(" as ") + f.declared : std::string()) +
                     (f.mark.isEmpty() ? " with no mark" : ""));
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QByteArray original = ReadFile(FixturePath(QString::fromLatin1(f.fixture)));
        if (f.declared) {
            QStringDecoder decoder(f.form);
            QString text = decoder(original);
            const qsizetype name = text.indexOf(QStringLiteral("encoding=\"")) + 10;
            text.replace(name, text.indexOf(QLatin1Char('"'), name) - name, QLatin1String(f.declared));
            text.remove(QChar(0xFEFF));
            if (f.pair)
                text.replace(QStringLiteral("\u20ac"), QStringLiteral("\U0001F600"));
            original = f.mark + QStringEncoder(f.form)(text);
        }
        ASSERT_TRUE(original.startsWith(f.mark)) << "the fixture starts with its mark";
        ASSERT_TRUE(f.mark.size() > 0 || original.startsWith(QByteArray(QStringEncoder(f.form)(QStringLiteral("<?")))))
            << "with no mark, the file starts with \"<?\" in its form";
        const QString path = TestDir() + QStringLiteral("/doc.xml");
        WriteFile(path, original);
        DocWindow* w = OpenByMenu(main, path);
        ASSERT_TRUE(w);
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));

        // The caret after the root's start tag, on the second line.
        TextPane* pane = ClickIntoText(w);
        const QString opened = pane->Text();
        Stroke(Qt::Key_Down);
        Stroke(Qt::Key_Home);
        const QString second = opened.section(QStringLiteral("\r\n"), 1, 1);
        for (qsizetype i = 0; i <= second.indexOf(QLatin1Char('>')); ++i)
            Stroke(Qt::Key_Right);
        QTest::keyClicks(pane, QStringLiteral("x"));
        RunPending();
        const QString edited = pane->Text();
        ASSERT_EQ(edited.size(), opened.size() + 1) << S(edited);
        if (f.pair) {
            EXPECT_TRUE(edited.contains(QStringLiteral("\U0001F600"))) << S(edited);
        }

        ChooseMenuItem(main, "mnuFileSave");
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        const QByteArray saved = ReadFile(path);
        EXPECT_EQ(saved.left(f.mark.size()).toHex().toStdString(), f.mark.toHex().toStdString());
        QStringEncoder encoder(f.form, f.mark.isEmpty() ? QStringConverter::Flag::Default
                                                        : QStringConverter::Flag::WriteBom);
        // A save ends the file with a line break, unless the text ends with one.
        const QString written = edited.endsWith(QStringLiteral("\r\n")) ? edited : edited + QStringLiteral("\r\n");
        const QByteArray expected = encoder(written);
        EXPECT_TRUE(saved == expected) << "written in another form: " << saved.left(16).toHex().toStdString();
        CloseQuietly(*w);
        RunPending();

        ExpectOpensAs(main, path, written);
    }
}

// A document holding bytes its encoding cannot read: a Latin-1 file with no
// declaration (read as UTF-8), a UTF-8 file with stray bytes, a file that
// declares an encoding no converter knows. File > Open tells the parse
// error and shows the text; one letter typed into the text pane before the
// root's end tag, File > Save and Yes to the question: the file is the one
// opened with that letter in it (and the line break a save ends a file
// with). Each byte not read stands in the text as itself, and is written
// back so, also after the user declares the encoding the bytes are in:
// the file written then reads "café crème".
TEST(UnreadBytes, AreWrittenBackAsTheyCame)
{
    const struct {
        const char* what;
        QByteArray file;
        QString typedFirst;  // typed at the start of the text before the letter
    } cases[] = {
        {"a Latin-1 file with no declaration", "<r>caf\xE9 cr\xE8me</r>", {}},
        {"the trial's Latin-1 file", ReadFile(FixturePath(QStringLiteral("sources/latin1-no-declaration.xml"))), {}},
        {"a UTF-8 file with stray bytes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\xC3\xA9t\xE9 \xFF\xFE</r>", {}},
        {"an encoding no converter knows", "<?xml version=\"1.0\" encoding=\"X-NONE-1\"?>\r\n<r>caf\xE9</r>", {}},
        {"a UTF-8 file with a stray byte before U+FEFF", "<r>caf\xFF\xEF\xBB\xBF one</r>", {}},
        // Declared since in an encoding that reads one byte but not the
        // other: the one it does not read still stands unread.
        {"a Latin-1 file declared 1252, with a byte 1252 does not read", "<r>caf\xE9 \x81</r>",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"1252\"?>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/unread.xml");
        WriteFile(path, c.file);
        DocWindow* w = OpenByMenu(main, path);
        ASSERT_TRUE(w);
        ASSERT_FALSE(Responder().Messages().isEmpty()) << "the open tells the parse error";
        EXPECT_EQ(S(Responder().Messages()[0].title), "This is not valid XML");
        EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("not valid in the document's encoding")))
            << S(Responder().MessageTexts()[0]);
        Responder().prompts.clear();

        TextPane* pane = ClickIntoText(w);
        const QString opened = pane->Text();
        EXPECT_GE(FirstStandIn(opened), 0) << "the bytes not read stand in the text: " << S(opened);
        if (!c.typedFirst.isEmpty()) {
            Stroke(Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(pane, c.typedFirst);
            RunPending();
            ASSERT_EQ(S(pane->Text()), S(c.typedFirst + opened));
        }
        CaretBeforeTheLastEndTag(pane);
        QTest::keyClicks(pane, QStringLiteral("q"));
        RunPending();
        const QString edited = pane->Text();
        ASSERT_EQ(S(edited), S(c.typedFirst + opened.left(opened.lastIndexOf(QStringLiteral("</"))) + QLatin1Char('q') +
                                opened.mid(opened.lastIndexOf(QStringLiteral("</"))))) << "the letter went in";

        // The parse before the save tells its error again; then the question.
        Responder().Button(vbOK).Button(vbYes);
        ChooseMenuItem(main, "mnuFileSave");
        ASSERT_EQ(Responder().Pending(), 0u) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(Responder().MessageTexts().last().startsWith(QStringLiteral("The text is not well-formed XML")))
            << S(Responder().MessageTexts().join(QLatin1Char('|')));
        Responder().prompts.clear();
        const qsizetype at = c.file.lastIndexOf("</");
        const QByteArray expected = c.typedFirst.toLatin1() + c.file.left(at) + "q" + c.file.mid(at) +
                                    (c.file.endsWith("\r\n") ? "" : "\r\n");
        EXPECT_EQ(ReadFile(path).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
        CloseQuietly(*w);
        RunPending();
    }
}

// A Latin-1 file with no declaration (its letters read as bytes not read)
// mended by its declaration: `encoding="ISO-8859-1"` typed at the top, then
// File > Save, or File > Close and Yes. The file written is the one opened
// with the declaration in it, it reads "Café crème brûlée", and nothing
// tells the user the text is not valid: the file the save writes is
// well-formed, so Close asks only whether to save. After File > Save the
// window shows the file as it now reads, the letters in place of the bytes,
// with its tree, as one undo step: Ctrl+Z gives back the text as it stood
// before the save (changed against the file), Ctrl+Y the letters and their
// tree again.
TEST(UnreadBytes, ADeclarationThatReadsThemMendsTheFileTheSaveWrites)
{
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const QByteArray file = ReadFile(FixturePath(QStringLiteral("sources/latin1-no-declaration.xml")));
    ASSERT_TRUE(file.contains("Caf\xE9 cr\xE8me br\xFBl\xE9" "e")) << "the fixture is Latin-1";
    const QByteArray expected = declaration.toLatin1() + file + (file.endsWith("\r\n") ? "" : "\r\n");
    const QString reads = QString::fromLatin1(expected);
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "File > Close, Yes" : "File > Save");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/menu.xml");
        DocWindow* w = OpenNotWellFormed(main, path, file);
        ASSERT_TRUE(w);

        TextPane* pane = ClickIntoText(w);
        Stroke(Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(pane, declaration);
        RunPending();
        const QString typed = pane->Text();
        ASSERT_TRUE(typed.startsWith(declaration + QStringLiteral("<menu>"))) << S(typed);
        ASSERT_GE(FirstStandIn(typed), 0);

        if (close) {
            // Cancel first: the window stays, the focus back in the pane,
            // the text as typed.
            Responder().Button(vbCancel);
            ChooseMenuItem(main, "mnuFileClose");
            RunPending();
            ASSERT_EQ(Responder().Pending(), 0u);
            EXPECT_EQ(S(Responder().MessageTexts().join(QLatin1Char('|'))),
                      "This XML file has been changed. Do you want to save it?");
            Responder().prompts.clear();
            EXPECT_EQ(QApplication::focusWidget(), pane);
            EXPECT_EQ(S(pane->Text()), S(typed));
            Responder().Button(vbYes);
            ChooseMenuItem(main, "mnuFileClose");
            RunPending();
            ASSERT_EQ(Responder().Pending(), 0u) << S(Responder().MessageTexts().join(QLatin1Char('|')));
            EXPECT_EQ(S(Responder().MessageTexts().join(QLatin1Char('|'))),
                      "This XML file has been changed. Do you want to save it?");
        } else {
            ChooseMenuItem(main, "mnuFileSave");
            EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
            EXPECT_EQ(S(w->rtxtXML->Text()), S(reads));
            EXPECT_TRUE(Node(*w, QStringLiteral("dish"))) << S(DumpTree(w->tvXML));
            EXPECT_TRUE(w->msOpenText.Matches(w->rtxtXML)) << "the file's text is the baseline";

            pane->setFocus();
            Stroke(Qt::Key_Z, Qt::ControlModifier);
            RunPending();
            EXPECT_EQ(S(w->rtxtXML->Text()), S(typed)) << "Undo: the text before the save";
            EXPECT_FALSE(w->msOpenText.Matches(w->rtxtXML)) << "the text differs from its file";
            Stroke(Qt::Key_Y, Qt::ControlModifier);
            RunPending();
            EXPECT_EQ(S(w->rtxtXML->Text()), S(reads)) << "Redo: the text the save loaded";
            EXPECT_TRUE(Node(*w, QStringLiteral("dish"))) << S(DumpTree(w->tvXML));
            EXPECT_TRUE(w->msOpenText.Matches(w->rtxtXML));
            EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        }
        EXPECT_EQ(ReadFile(path).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
        Responder().prompts.clear();
        if (!close)
            CloseQuietly(*w);
        RunPending();

        ExpectOpensAs(main, path, reads);
    }
}

// The same mend in a schema window, whose parse writes its text anew from
// the tree and saves it: File > Save says nothing, and the window shows the
// letters; that too is the save's one undo step, so Ctrl+Z gives back the
// text as typed, and Ctrl+Y the text after the save.
TEST(UnreadBytes, ASchemaWindowsSaveMendsItsTextAsAnXmlWindowsDoes)
{
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const QByteArray file = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n<xs:element name=\"a\">"
                            "<xs:annotation><xs:documentation>Caf\xE9</xs:documentation></xs:annotation>"
                            "</xs:element>\r\n</xs:schema>\r\n";
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/menu.xsd");
    DocWindow* w = OpenNotWellFormed(main, path, file);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->IsSchemaWindow());
    TextPane* pane = ClickIntoText(w);
    Stroke(Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(pane, declaration);
    RunPending();
    const QString typed = pane->Text();

    ChooseMenuItem(main, "mnuFileSave");
    EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
    Responder().prompts.clear();
    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.startsWith(declaration.toLatin1()) && written.contains(">Caf\xE9</")) << written.data();
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral(">Caf\u00e9</"))) << S(w->rtxtXML->Text());
    EXPECT_TRUE(w->msOpenText.Matches(w->rtxtXML)) << "the file's text is the baseline";
    pane->setFocus();
    const QString saved = w->rtxtXML->Text();
    Stroke(Qt::Key_Z, Qt::ControlModifier);
    RunPending();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(typed));
    Stroke(Qt::Key_Y, Qt::ControlModifier);
    RunPending();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(saved));
    Responder().prompts.clear();
    CloseQuietly(*w);
}

// A file whose bytes contradict their declaration, or whose declaration
// does not open the text: a UTF-16LE mark before a declaration of
// ISO-8859-1; UTF-8's mark, then U+FEFF as the text's first character, then
// a declaration of ISO-8859-1 (no declaration, to every road: the file reads
// as UTF-8). File > Open reads it and tells that it does not parse; one
// letter typed, File > Save and Yes: the file is written in the form it came
// in, the original with the letter in it (no reference before the
// declaration, where none can stand), and opened again it shows the text
// the window showed.
TEST(DeclaredEncoding, AFileThatContradictsItsDeclarationReadsBackAsShown)
{
    const struct {
        const char* fixture;
        QByteArray start;  // the fixture's first bytes
        QByteArray mark;
        QStringConverter::Encoding form;
        QString shows;
    } cases[] = {
        {"mark-against-declaration.xml", QByteArray("\xFF\xFE<\0?\0", 6), "\xFF\xFE", QStringConverter::Utf16LE,
         QStringLiteral("Caf\u00e9")},
        {"feff-before-latin1-declaration.xml", "\xEF\xBB\xBF\xEF\xBB\xBF<?xml", "\xEF\xBB\xBF",
         QStringConverter::Utf8, QStringLiteral("<a>\u00e9q</a>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QByteArray file = ReadFile(FixturePath(QStringLiteral("sources/") + QString::fromLatin1(c.fixture)));
        ASSERT_TRUE(file.startsWith(c.start));
        EXPECT_EQ(S(DecodeDocumentBytes(file)), S(ReadDocumentText(file).ToString())) << "one reading of the bytes";
        const QString path = TestDir() + QStringLiteral("/clash.xml");
        DocWindow* w = OpenNotWellFormed(main, path, file);
        ASSERT_TRUE(w);
        TextPane* pane = ClickIntoText(w);
        const QString opened = pane->Text();
        CaretBeforeTheLastEndTag(pane);
        QTest::keyClicks(pane, QStringLiteral("q"));
        RunPending();
        const QString edited = pane->Text();
        ASSERT_EQ(edited.size(), opened.size() + 1);

        Responder().Button(vbOK).Button(vbYes);
        ChooseMenuItem(main, "mnuFileSave");
        ASSERT_EQ(Responder().Pending(), 0u) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        Responder().prompts.clear();
        QString written = edited;
        written.remove(QString::fromUcs4(&kFormClash, 1));
        if (!written.endsWith(QStringLiteral("\r\n")))
            written += QStringLiteral("\r\n");
        const QByteArray expected = c.mark + QByteArray(QStringEncoder(c.form)(written));
        EXPECT_EQ(ReadFile(path).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
        CloseQuietly(*w);
        RunPending();

        DocWindow* again = OpenByMenu(main, path);
        ASSERT_TRUE(again);
        Responder().prompts.clear();
        const QString shown = again->rtxtXML->Text();
        EXPECT_EQ(S(shown), S(edited.endsWith(QStringLiteral("\r\n")) ? edited : edited + QStringLiteral("\r\n")));
        EXPECT_TRUE(shown.contains(c.shows)) << S(shown);
        CloseQuietly(*again);
    }
}

// A character the declared encoding lacks in an entity reference's name is
// refused as in any other name: "&\u03a9mega;" typed after the "x" of an
// ISO-8859-1 document with an external document type (which may declare the
// entity), File > Save tells why nothing was written, and the file is the
// one that parses.
TEST(DeclaredEncoding, ACharacterTheEncodingLacksInAnEntityNameIsRefused)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QByteArray file = ReadFile(FixturePath(QStringLiteral("sources/entity-name-latin1.xml")));
    ASSERT_TRUE(file.contains("<r>x</r>"));
    const QString path = TestDir() + QStringLiteral("/entity.xml");
    WriteFile(path, file);
    DocWindow* w = OpenByMenu(main, path);
    ASSERT_TRUE(w);
    EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));

    TextPane* pane = ClickIntoText(w);
    CaretBeforeTheLastEndTag(pane);
    QTest::keyClicks(pane, QStringLiteral("&"));
    QTest::sendKeyEvent(QTest::Click, pane, Qt::Key_unknown, QStringLiteral("\u03a9"), Qt::NoModifier);
    QTest::keyClicks(pane, QStringLiteral("mega;"));
    RunPending();
    ASSERT_TRUE(pane->Text().contains(QStringLiteral("<r>x&\u03a9mega;</r>"))) << S(pane->Text());

    ChooseMenuItem(main, "mnuFileSave");
    ASSERT_EQ(Responder().Messages().size(), 1) << S(Responder().MessageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(S(Responder().MessageTexts()[0]),
              "The text holds the character U+03A9 (\u03a9) at line 3, column 6, which the encoding ISO-8859-1 "
              "cannot represent. It stands in a name, where no character reference can take its place.");
    EXPECT_EQ(ReadFile(path), file);
    Responder().prompts.clear();
    CloseQuietly(*w);
}
