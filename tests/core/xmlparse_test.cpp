/*
 * Exercises the XML parsing helpers: loading text into a document, wording a parse error, pointing
 * to it, escaping text and validating names, values and attribute lists. A call's outcome is read
 * back from shared globals: goParseError holds the last failure, StatusBar1 the panel texts, and
 * Responder the beeps and message boxes. These carry over from one call to the next, so several
 * tests empty the prompts before a step that counts them. FakeForm stands in for the active window
 * and records where an error puts the selection.
 */
#include "core/docform.h"
#include "core/globals.h"
#include "core/xmlparse.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

// A document window as far as the core sees it.
class FakeForm : public DocForm {
public:
    // The default tab is the one on which an error moves the caret; a test switches to another key
    // to see the caret left alone.
    QString tab = QStringLiteral("textview");
    bool pane2Focus = false;
    int pane = 0;
    // -1 is no caret position, so it means that no selection has been recorded yet.
    long selStart = -1, selLength = -1;

    QString SelectedTabKey() const override { return tab; }
    bool brtxtXML2Focus() const override { return pane2Focus; }
    // Keeps just the last call, so a test that wants to see that no call came must first put the
    // fields back to values that a call would not leave.
    void SetTextPaneSelection(int p, long start, long length) override
    {
        pane = p;
        selStart = start;
        selLength = length;
    }
    void SelectTab(const QString&) override {}
    bool TreeChangeTextView() override { return false; }
    void SetTreeXMLColor() override {}
    bool HaveElementNodeAtXMLRootLevel() override { return false; }
    bool SaveXMLFile(bool) override { return false; }
};

// Expected word for word, line break included, in the boxes for a malformed node name and for an
// attribute name with white space in it.
const QString kNodeNameRule = QStringLiteral(
    "Sample:Abc\r\nXML node name ::= (Letter | '_' | ':') (Letter | Digit | '.' | '-' | '_' | ':' | CombiningChar | "
    "Extender)");

// Empty text and a blank both return false but leave different states behind. Empty text returns
// before anything is touched, while a blank is really parsed and fails.
TEST(Parsing, EmptyTextChangesNothingAndABlankFails)
{
    StatusBar1().SetPanelText(1, QStringLiteral("before"));
    // A non-null error is planted first, so that the check after the call can tell "left alone"
    // from "cleared".
    goParseError = std::make_shared<const XmlParseError>();
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<kept/>")));
    EXPECT_FALSE(LoadXMLDocFromString(QString(), doc, false));
    EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("kept"));
    EXPECT_NE(goParseError, nullptr);
    EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("before"));
    EXPECT_EQ(Responder().beeps, 0);

    EXPECT_FALSE(LoadXMLDocFromString(QStringLiteral(" "), doc, true));
    EXPECT_EQ(Responder().beeps, 1);
    ASSERT_NE(goParseError, nullptr);
    EXPECT_NE(goParseError->errorCode, 0);
    // A failed parse does not keep the earlier content: the root "kept" that survived the empty
    // text is gone now.
    EXPECT_TRUE(doc.DocumentElement().IsNull());
}

// The third argument of LoadXMLDocFromString chooses how a failure is told: true gives a beep and
// panel 1, false gives a message box. The beep counts are running totals, so 1 after the loud
// failure means that the box added none.
TEST(Parsing, QuietAndLoudFailuresAndTheSevenLines)
{
    XmlDocument doc;
    EXPECT_FALSE(LoadXMLDocFromString(QStringLiteral("<a>\r\n<b></a>"), doc, true));
    ASSERT_NE(goParseError, nullptr);
    const XmlParseError e = *goParseError;
    const QString text = ParseErrorText(e);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("ErrorCode:%1").arg(e.errorCode));
    EXPECT_EQ(lines[1], QStringLiteral("FilePos:%1").arg(e.filePos));
    EXPECT_EQ(lines[2], QStringLiteral("Line:2"));
    EXPECT_EQ(lines[3], QStringLiteral("LinePos:%1").arg(e.linePos));
    EXPECT_EQ(lines[4], QStringLiteral("Reason:") + e.reason);
    EXPECT_EQ(lines[5], QStringLiteral("SrcText:<b></a>"));
    EXPECT_EQ(lines[6], QStringLiteral("Url:"));
    // Quiet: a beep and the lines on one line in panel 1, no box.
    EXPECT_EQ(StatusBar1().PanelText(1), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("--")));
    EXPECT_TRUE(StatusBar1().PanelText(1).contains(QStringLiteral("--Line:2--")));
    EXPECT_EQ(Responder().beeps, 1);
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // Loud: the box, no beep.
    EXPECT_FALSE(LoadXMLDocFromString(QStringLiteral("<a>"), doc, false));
    ASSERT_EQ(Responder().Messages().size(), 1);
    const Prompt p = Responder().Messages()[0];
    EXPECT_EQ(p.title, QStringLiteral("This is not valid XML"));
    EXPECT_EQ(p.style, vbCritical | vbOKOnly);
    EXPECT_EQ(p.text, ParseErrorText(*goParseError));
    EXPECT_EQ(Responder().beeps, 1);

    // A success empties panel 1 and the last error, quiet or not.
    EXPECT_TRUE(LoadXMLDocFromString(QStringLiteral("<a/>"), doc, true));
    EXPECT_EQ(goParseError, nullptr);
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
    EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("a"));
}

// A file that is not XML at all: the message shows a line's worth of its
// text around the error and no control characters; a byte not read shows
// as a character every font draws.
TEST(Parsing, TheMessageShowsALinesWorthOfTheSourceWithoutControlCharacters)
{
    QString binary;
    // Every seventh character is a control character from 0x01 to 0x1F, the others are the letters
    // A to Z. The very first one is already illegal in XML, so the error lies at the start of the
    // text.
    for (int i = 0; i < 4096; ++i)
        binary += QChar(char16_t(i % 7 == 0 ? 0x01 + i % 31 : 0x41 + i % 26));
    // The excerpt is 100 characters wide, with "..." at each end where text was cut. In the second
    // case the parser stops after </a>: the 50 characters before that point are 43 x and the 7 of
    // <b></a>, and 50 y follow. An error at the start, as in the binary case, still gets a full
    // 100 characters, not just the 50 after it.
    const struct {
        QString text;
        QString srcText;
    } cases[] = {
        {binary, binary.left(100) + QStringLiteral("...")},
        {QStringLiteral("<a>") + QString(300, QLatin1Char('x')) + QStringLiteral("<b></a>") + QString(300, QLatin1Char('y')),
         // The parser stops after the end tag that does not match.
         QStringLiteral("...") + QString(43, QLatin1Char('x')) + QStringLiteral("<b></a>") + QString(50, QLatin1Char('y')) +
             QStringLiteral("...")},
        {QStringLiteral("<a>\t<b></a>"), QStringLiteral("<a> <b></a>")},
        // A byte not read shows as the replacement character.
        {QStringLiteral("<a>caf") + UnreadByteText(0xE9) + QStringLiteral("</a>"), QStringLiteral("<a>caf\uFFFD</a>")},
    };
    for (const auto& c : cases) {
        Responder().prompts.clear();
        XmlDocument doc;
        EXPECT_FALSE(LoadXMLDocFromString(c.text, doc, false));
        ASSERT_EQ(Responder().Messages().size(), 1);
        const QStringList lines = Responder().MessageTexts()[0].split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 7);
        QString expected = c.srcText;
        // Each control character becomes exactly one space, so the excerpt keeps its length; a raw
        // line break there would also spoil the split into seven lines.
        for (QChar& ch : expected)
            if (ch.unicode() < 0x20)
                ch = QLatin1Char(' ');
        EXPECT_EQ(lines[5], QStringLiteral("SrcText:") + expected) << qPrintable(lines[5]);
        for (const QString& line : lines)
            EXPECT_FALSE(std::any_of(line.cbegin(), line.cend(), [](QChar ch) { return ch.unicode() < 0x20; }));
    }
}

TEST(Parsing, AnErrorMovesTheCaretOfTheFocusedPaneWhenTheTextTabIsShown)
{
    FakeForm form;
    // The form is a local, so the test takes it out of the active slot again before it ends.
    // EXPECT does not leave the function on a failure, so that step is still reached.
    SetActiveForm(&form);
    XmlDocument doc;
    EXPECT_FALSE(LoadXMLDocFromString(QStringLiteral("<a><b></a>"), doc, true));
    EXPECT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 1 , Col %1").arg(goParseError->linePos));
    EXPECT_EQ(form.pane, 1);
    // filePos counts from 1 and the selection from 0: a filePos of 10 selects the one character at
    // offset 9.
    EXPECT_EQ(form.selStart, goParseError->filePos - 1);
    EXPECT_EQ(form.selLength, 1);

    // A file position of 0: 0 in the first pane, 1 in the second.
    XmlParseError zero;
    zero.line = 3;
    zero.linePos = 17;
    PointToErrorPos(zero);
    EXPECT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 3 , Col 17"));
    // Subtracting 1 from a file position of 0 would give -1, which must not reach the pane.
    EXPECT_EQ(form.selStart, 0);
    form.pane2Focus = true;
    PointToErrorPos(zero);
    EXPECT_EQ(form.pane, 2);
    EXPECT_EQ(form.selStart, 1);

    // Another tab: the caret stays, panel 2 too.
    form.pane2Focus = false;
    form.pane = 0;
    form.selStart = form.selLength = -1;
    form.tab = QStringLiteral("listview");
    // Emptied first, since the earlier errors left a position here that would hide whether this
    // failure wrote one.
    StatusBar1().SetPanelText(2, QString());
    EXPECT_FALSE(LoadXMLDocFromString(QStringLiteral("<a>"), doc, true));
    // Real calls pass pane 1 or 2, so a pane still at 0 shows that no selection was set.
    EXPECT_EQ(form.pane, 0);
    EXPECT_EQ(StatusBar1().PanelText(2), QString());

    // No window at all: the text still comes back.
    SetActiveForm(nullptr);
    EXPECT_TRUE(GetXMLParseErrorString(zero).startsWith(QStringLiteral("ErrorCode:0\r\nFilePos:0\r\nLine:3")));
}

TEST(Parsing, ConvertStringToXml)
{
    // The ampersands that the escaping itself adds must not be escaped again: < has to end as &lt;
    // and not as &amp;lt;.
    EXPECT_EQ(convertStringToXML(QStringLiteral("a&b<c>\"d'")), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&apos;"));
    // Text that is already escaped gets escaped once more, so a caller must convert a string
    // exactly once.
    EXPECT_EQ(convertStringToXML(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    // Many to escape in one text, as in a large text node of escaped markup.
    EXPECT_EQ(convertStringToXML(QStringLiteral("<b>'&'</b>").repeated(3000)),
              QStringLiteral("&lt;b&gt;&apos;&amp;&apos;&lt;/b&gt;").repeated(3000));
    EXPECT_EQ(convertStringToXML(QString()), QString());
}

// The result is 1 for a single element, 100 for several nodes or text mixed with elements, 2 for a
// list of attributes and -1 for none of these.
TEST(Parsing, SelTextTypes)
{
    const std::pair<QString, int> cases[] = {
        {"<a/>", 1}, {"<a/><b/>", 100}, {"text <b/> more", 100}, {"a < b", -1}, {"x=\"1\" y=\"2\"", 2},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(GetSelTextType(text), type) << text.toStdString();
    EXPECT_TRUE(Responder().Messages().isEmpty());
    // Text without markup is tried as attributes, and that failure shows a box. "a < b" above also
    // gives -1, but silently.
    EXPECT_EQ(GetSelTextType(QStringLiteral("hello")), -1);
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not valid attributes"));
}

// Each row runs one validator and names the box it should raise. An empty node name is refused
// without a box, whereas an empty attribute name is refused with one. Empty node text and an empty
// attribute list are valid.
TEST(Parsing, ValidatorsTellTheUserWithTheirOwnTitles)
{
    struct Case {
        // Wrapped in a function so that the validator runs inside the loop, after the prompts are
        // cleared, and not while the table is being built.
        std::function<bool()> run;
        bool ok;
        QString title;  // of the box on failure; "" for none
        int icon;
    };
    const QString noName = QStringLiteral("XML node name fomula");
    const QString attrName = QStringLiteral("This is not a validate attribute name");
    const QString attrValue = QStringLiteral("This is not a validate attribute value");
    const QString nodeText = QStringLiteral("This is not a validate node text");
    const Case cases[] = {
        {[] { return ValidateNodeName(QString()); }, false, "", 0},
        {[] { return ValidateNodeName(QStringLiteral("xs:element")); }, true, "", 0},
        {[] { return ValidateNodeName(QStringLiteral("1a")); }, false, noName, vbInformation},
        {[] { return ValidateNodeName(QStringLiteral("a b")); }, false, noName, vbInformation},
        {[] { return ValidateNodeAttributeName(QStringLiteral("xml:lang"), QStringLiteral("x:e")); }, true, "", 0},
        {[] { return ValidateNodeAttributeName(QStringLiteral("p:id"), QStringLiteral("e")); }, true, "", 0},
        {[] { return ValidateNodeAttributeName(QString(), QStringLiteral("e")); }, false, attrName, vbCritical},
        {[] { return ValidateNodeAttributeValue(QStringLiteral("a<b"), "e", "v"); }, false, attrValue, vbCritical},
        {[] { return ValidateNodeAttributeValue(QStringLiteral("a&amp;b"), "e", "v"); }, true, "", 0},
        {[] { return ValidateNodeAttributeValue(QStringLiteral("x"), "e", "xsi:type"); }, true, "", 0},
        {[] { return ValidateNodeText(QStringLiteral("a & b"), "p:e"); }, false, nodeText, vbCritical},
        {[] { return ValidateNodeText(QStringLiteral("a &amp; b"), "p:e"); }, true, "", 0},
        {[] { return ValidateNodeText(QString(), "e"); }, true, "", 0},
        {[] { return ValidateNodeAttributes(QString(), "e", true); }, true, "", 0},
        {[] { return ValidateNodeAttributes(QStringLiteral("a=\"1\""), "p:e", true); }, true, "", 0},
        {[] { return ValidateNodeAttributes(QStringLiteral("x=1"), "e", true); }, false,
         "This is not valid attributes", vbCritical},
    };
    // Counts rows from 0 for the failure output: "case 7" is the attribute value a<b.
    int i = 0;
    for (const Case& c : cases) {
        Responder().prompts.clear();
        EXPECT_EQ(c.run(), c.ok) << "case " << i;
        if (c.title.isEmpty()) {
            EXPECT_TRUE(Responder().prompts.isEmpty()) << "case " << i;
        } else {
            ASSERT_EQ(Responder().Messages().size(), 1) << "case " << i;
            const Prompt p = Responder().Messages()[0];
            EXPECT_EQ(p.title, c.title) << "case " << i;
            EXPECT_EQ(p.style, c.icon | vbOKOnly) << "case " << i;
            // The information box shows the fixed naming rule. The critical box shows the lines of
            // the last parse error, so goParseError has to be read before the next row replaces
            // it.
            if (c.icon == vbInformation)
                EXPECT_EQ(p.text, kNodeNameRule);
            else
                EXPECT_EQ(p.text, ParseErrorText(*goParseError)) << "case " << i;
        }
        ++i;
    }

    // Without the box the error text goes to panel 1, line breaks included.
    Responder().prompts.clear();
    EXPECT_FALSE(ValidateNodeAttributes(QStringLiteral("x=1"), QStringLiteral("e"), false));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    // Unlike a quiet load, which joins the lines with "--", this path keeps the \r\n in the panel.
    EXPECT_EQ(StatusBar1().PanelText(1), ParseErrorText(*goParseError));
    EXPECT_TRUE(StatusBar1().PanelText(1).contains(QStringLiteral("\r\nLine:1\r\n")));
}

// A name with white space inside is no name, also where the trial parse
// would read the rest as attributes; every name check says so.
TEST(Parsing, ANameWithWhiteSpaceInsideIsNoName)
{
    // Put into a tag, a b="1" would read as element a with an attribute b, so a successful trial
    // parse alone does not prove that the name is good.
    for (const QString& name : {QStringLiteral("a b=\"1\""), QStringLiteral("p:a\tb=\"1\""),
                                QStringLiteral("p q:a"), QStringLiteral("a\r\nb=\"\"")}) {
        SCOPED_TRACE(name.toStdString());
        Responder().prompts.clear();
        EXPECT_FALSE(ValidateNodeName(name));
        EXPECT_FALSE(ValidateNodeAttributeName(name, QStringLiteral("e")));
        ASSERT_EQ(Responder().Messages().size(), 2);
        EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("XML node name fomula"));
        EXPECT_EQ(Responder().Messages()[1].title, QStringLiteral("This is not a validate attribute name"));
        // White space gets the naming rule under the attribute title, while an empty attribute
        // name gets the parse error lines under the same title.
        EXPECT_EQ(Responder().Messages()[1].text, kNodeNameRule);
        EXPECT_FALSE(CheckNodeName(name).Passed());
        EXPECT_FALSE(CheckNodeAttributeName(name, QStringLiteral("e")).Passed());
    }
}

// An XML declaration may stand only at the very start of a text, and two roots are an error only
// without an enclosing element, so these cases would turn out differently if the text were wrapped
// before parsing. An undeclared prefix is refused here, although the name and text validators
// accept names such as p:e.
TEST(Parsing, ValidateXmlParsesTheTextAsItIs)
{
    EXPECT_TRUE(ValidateXML(QStringLiteral("<?xml version=\"1.0\"?><a/>"), true));
    EXPECT_FALSE(ValidateXML(QString(), true));
    EXPECT_FALSE(ValidateXML(QStringLiteral("<p:a/>"), true));  // an undeclared prefix
    EXPECT_FALSE(ValidateXML(QStringLiteral("<a/>"
                                            "<b/>"),
                             true));
    // Three texts are refused but two beeps are heard, which fits empty text being turned away
    // silently, as in the first test.
    EXPECT_EQ(Responder().beeps, 2);
}

}  // namespace
