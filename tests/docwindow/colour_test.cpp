// Syntax colouring: the text-size levels, the rich text recoloured level by
// level, single characters, selections, and a window's two panes.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "platform/rtf.h"
#include "platform/textpane.h"
#include "textview/rtfcolor.h"

#include <gtest/gtest.h>

namespace {

const int kRed = 255 + 50 * 256 + 50 * 65536;

// The body of a text's rich text, recoloured for a level: what follows the
// header's font switches, without the closing brace.
QString ColouredBody(const QString& text, int16_t level)
{
    const QString rtf = ColouredRTF(RtfWrite(text, {}, QStringLiteral("Courier New"), 10), level);
    const QString start = QStringLiteral("\\f0\\fs20 ");
    const qsizetype at = rtf.indexOf(start);
    return rtf.mid(at + start.size(), rtf.size() - at - start.size() - 3);
}

// The colour of each character, as the pane shows a recoloured text.
std::vector<int> Colours(const QString& text, int16_t level)
{
    const RtfContent c = RtfRead(ColouredRTF(RtfWrite(text, {}, QStringLiteral("Courier New"), 10), level));
    std::vector<int> colours(std::size_t(c.text.size()), 0);
    for (const ColourRun& r : c.runs)
        for (int i = r.start; i < r.start + r.length; ++i)
            colours[std::size_t(i)] = r.colour;
    return colours;
}

class Colouring : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings' defaults.
        glGLColor = kAngleColour;
        glEqualColor = kEqualColour;
        glSlashColor = kSlashColour;
        glCommentColor = kCommentGrey;
        gsTextName = QStringLiteral("Courier New");
        gdTextSize = 10;
        SetRTFColorString();
    }
};

}  // namespace

TEST_F(Colouring, SizeLevelsAndColourEntries)
{
    const int32_t cases[][2] = {{0, 0},      {81920, 0},  {81921, 1},  {163840, 1},
                                {163841, 2}, {409600, 2}, {409601, 3}, {50000000, 3}};
    for (const auto& c : cases) {
        int16_t level = -1;
        GetTextSizeLevel(c[0], level);
        EXPECT_EQ(level, c[1]) << c[0];
    }
    EXPECT_EQ(ColorToRTF(50 + 200 * 256 + 50 * 65536), QStringLiteral("\\red50\\green200\\blue50"));
    EXPECT_EQ(ColorToRTF(kAngleColour), QStringLiteral("\\red0\\green0\\blue255"));
    EXPECT_EQ(ColorToRTF(0), QStringLiteral("\\red0\\green0\\blue0"));
    EXPECT_EQ(gsCommentColorRTF, QStringLiteral("\\red180\\green180\\blue180"));
}

TEST_F(Colouring, RemoveColorTable)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"{\\rtf1{\\colortbl ;\\red1\\green2\\blue3;}\r\n\\viewkind4 x}", "{\\rtf1\\viewkind4 x}"},
        {"{\\rtf1\\viewkind4 x}\r\n", "{\\rtf1\\viewkind4 x}\r\n"},                     // no table
        {"{\\rtf1{\\colortbl ;\\red1;}\\viewkind4 x}", "{\\rtf1{\\colortbl ;\\red1;}\\viewkind4 x}"},  // no "}" CR LF
    };
    for (const auto& c : cases) {
        QString rtf = QString::fromLatin1(c.in);
        RemoveColorTable(rtf);
        EXPECT_EQ(rtf, QString::fromLatin1(c.out)) << c.in;
    }
}

// The replacements of each level on the rich text, as the body reads after them.
TEST_F(Colouring, ReplacementsOfEachLevel)
{
    const struct {
        int16_t level;
        const char* text;
        const char* body;
    } cases[] = {
        {0, "<a x=\"1\"/>", "\\cf1 <\\cf0 a x\\cf2 =\\cf0 \\cf3 \"\\cf0 1\\cf3 \"\\cf0 \\cf3 /\\cf0 \\cf1 >\\cf0 "},
        {0, "a/b", "a\\cf3 /\\cf0 b"},
        {0, "a//b", "a//b"},
        {0, "a///b", "a//\\cf3 /\\cf0 b"},
        {0, "<!--x-->", "\\cf4 <!--x\\cf4 -->\\cf0 "},
        {0, "<!-- a=b -->", "\\cf4 <!-- a=b \\cf4 -->\\cf0 "},
        {0, "<!-- http://x/y \"q\" --><a/>", "\\cf4 <!-- http://x/y \"q\" \\cf4 -->\\cf0 \\cf1 <\\cf0 a\\cf3 /\\cf0 \\cf1 >\\cf0 "},
        {7, "<a/>", "\\cf1 <\\cf0 a\\cf3 /\\cf0 \\cf1 >\\cf0 "},  // any other level: full
        {1, "<a x=\"1\"/>", "\\cf1 <\\cf0 a x=\"1\"\\cf2 /\\cf0 \\cf1 >\\cf0 "},
        {1, "a//b", "a//b"},
        {1, "a///b", "a//\\cf2 /\\cf0 b"},
        {1, "<!--x-->", "\\cf3 <!--x\\cf3 -->\\cf0 "},
        {2, "<a x=\"1\"/>", "<a x=\"1\"\\cf1 /\\cf0 >"},
        {2, "a//b", "a//b"},
        {2, "a///b", "a//\\cf1 /\\cf0 b"},
        {2, "<!--x-->", "\\cf2 <!--x\\cf2 -->\\cf0 "},
        {3, "<a x=\"1\"/>", "<a x=\"1\"/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColouredBody(QString::fromLatin1(c.text), c.level), QString::fromLatin1(c.body))
            << c.level << " " << c.text;

    // The level's colour table and colour 1 at the body marker; level 3
    // leaves the rich text as it is.
    const QString rtf = RtfWrite(QStringLiteral("<a/>"), {}, QStringLiteral("Courier New"), 10);
    EXPECT_TRUE(ColouredRTF(rtf, 0).contains(
        QStringLiteral("{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green50\\blue50;\\red50\\green200\\blue50;"
                       "\\red180\\green180\\blue180;}\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 ")));
    EXPECT_TRUE(ColouredRTF(rtf, 1).contains(QStringLiteral(
        "{\\colortbl ;\\red0\\green0\\blue255;\\red50\\green200\\blue50;\\red180\\green180\\blue180;}\r\n")));
    EXPECT_TRUE(ColouredRTF(rtf, 2).contains(
        QStringLiteral("{\\colortbl ;\\red50\\green200\\blue50;\\red180\\green180\\blue180;}\r\n")));
    EXPECT_EQ(rtf.count(QStringLiteral("colortbl")), 1);
    EXPECT_EQ(ColouredRTF(rtf, 0).count(QStringLiteral("colortbl")), 1);
    EXPECT_EQ(ColouredRTF(rtf, 3), rtf);
}

// What the characters show: their colours, and the text itself unchanged.
TEST_F(Colouring, CharactersKeepTheirTextAndShowTheirColours)
{
    const int A = kAngleColour, E = kRed, S = kSlashColour, G = kCommentGrey;
    EXPECT_EQ(Colours(QStringLiteral("<a x=\"1\"/>"), 0), (std::vector<int>{A, 0, 0, 0, E, S, 0, S, S, A}));
    EXPECT_EQ(Colours(QStringLiteral("<a/>"), 1), (std::vector<int>{A, 0, S, A}));
    // The text starts in colour 1 of the level until the first switch back.
    EXPECT_EQ(Colours(QStringLiteral("ab/c"), 2), (std::vector<int>{S, S, S, 0}));
    // A comment is grey through its closer, whatever markup characters it
    // holds; what follows it takes its own colours again.
    EXPECT_EQ(Colours(QStringLiteral("<!--a=b-->"), 0), (std::vector<int>{G, G, G, G, G, G, G, G, G, G}));
    EXPECT_EQ(Colours(QStringLiteral("<!--a/b-->/"), 1), (std::vector<int>{G, G, G, G, G, G, G, G, G, G, S}));
    EXPECT_EQ(Colours(QStringLiteral("<!--a/\"<b-->x"), 0),
              (std::vector<int>{G, G, G, G, G, G, G, G, G, G, G, G, 0}));
    EXPECT_EQ(Colours(QStringLiteral("<!--a/b-->"), 2), (std::vector<int>{G, G, G, G, G, G, G, G, G, G}));

    const char* texts[] = {"<!--x-->", "<!-- x -->", "<!--x--> y", "<!--x-->1", "<a x=\"1\"/>", "a///b//c",
                           "\\cf1 {x}", "<p>\xC3\xA9</p>"};
    for (int16_t level = 0; level <= 3; ++level) {
        for (const char* t : texts) {
            const QString text = QString::fromUtf8(t);
            const RtfContent c = RtfRead(ColouredRTF(RtfWrite(text, {}, QStringLiteral("Courier New"), 10), level));
            EXPECT_EQ(c.text, text) << level << " " << t;
        }
    }
}

TEST_F(Colouring, WholeTextColouringOfAPane)
{
    TextPane pane;
    pane.SetText(QStringLiteral("<a x=\"1\"/>"));
    setRichTextXMLColor(&pane, 0);
    EXPECT_EQ(pane.Text(), QStringLiteral("<a x=\"1\"/>"));
    const int expected[] = {kAngleColour, 0, 0, 0, kRed, kSlashColour, 0, kSlashColour, kSlashColour, kAngleColour};
    for (int i = 0; i < 10; ++i) {
        pane.SetSelStart(i);
        pane.SetSelLength(1);
        EXPECT_EQ(pane.SelColor(), expected[i]) << i;
    }

    // Level 3 leaves the pane's colours as they are.
    pane.SetSelStart(1);
    pane.SetSelLength(1);
    pane.SetSelColor(0x123456);
    setRichTextXMLColor(&pane, 3);
    EXPECT_EQ(pane.SelColor(), 0x123456);
    pane.SetSelStart(0);
    pane.SetSelLength(1);
    EXPECT_EQ(pane.SelColor(), kAngleColour);
}

// Single characters: the colour each character takes at each level, over a
// character coloured beforehand.
TEST_F(Colouring, OneCharacterAtEachLevel)
{
    const int old = 0x123456;
    const struct {
        char c;
        int colour[4];  // at levels 0 to 3; old: left as it was
    } cases[] = {
        {'<', {kAngleColour, kAngleColour, old, old}},
        {'>', {kAngleColour, kAngleColour, old, old}},
        {'=', {kRed, old, old, old}},
        {'/', {kSlashColour, kSlashColour, kSlashColour, old}},
        {'"', {kSlashColour, old, old, old}},
        {'a', {0, 0, 0, old}},
    };
    TextPane pane;
    for (const auto& c : cases) {
        for (int16_t level = 0; level <= 3; ++level) {
            pane.SetText(QStringLiteral("x") + QLatin1Char(c.c) + QStringLiteral("y"));
            pane.SetSelStart(1);
            pane.SetSelLength(1);
            pane.SetSelColor(old);
            pane.SetSelStart(0);
            SetOneXMLCharColor(&pane, 2, level);
            pane.SetSelStart(1);
            pane.SetSelLength(1);
            EXPECT_EQ(pane.SelColor(), c.colour[level]) << c.c << " at level " << level;
        }
    }

    // Another character is left alone when the selection before the step is
    // in the comment grey.
    pane.SetText(QStringLiteral("<!--ab-->"));
    setRichTextXMLColor(&pane, 0);
    pane.SetSelStart(4);
    pane.SetSelLength(1);
    ASSERT_EQ(pane.SelColor(), kCommentGrey);
    SetOneXMLCharColor(&pane, 6, 0);
    pane.SetSelStart(5);
    pane.SetSelLength(1);
    EXPECT_EQ(pane.SelColor(), kCommentGrey);
}

// The typing colour: the key's character takes its colour at the caret, and
// inside a comment another character stays grey.
TEST_F(Colouring, TypingColour)
{
    TextPane pane;
    pane.SetText(QStringLiteral("<r>ab <!--cd-->"));
    setRichTextXMLColor(&pane, 0);
    const struct {
        int caret;
        char16_t key;
        int16_t level;
        int colour;
    } cases[] = {
        {4, u'<', 0, kAngleColour}, {4, u'=', 0, kRed}, {4, u'=', 1, 0},       {4, u'"', 0, kSlashColour},
        {4, u'/', 2, kSlashColour}, {4, u'x', 0, 0},    {11, u'x', 0, kCommentGrey}, {11, u'<', 0, kAngleColour},
    };
    for (const auto& c : cases) {
        pane.SetSelStart(c.caret);
        SetOneXMLCharColorByKeyAscii(&pane, int16_t(c.key), c.level);
        pane.SetSelText(QString(QChar(c.key)));
        pane.SetSelStart(c.caret);
        pane.SetSelLength(1);
        EXPECT_EQ(pane.SelColor(), c.colour) << char(c.key) << " at " << c.caret;
        pane.SetSelText(QString());
    }
    EXPECT_EQ(pane.Text(), QStringLiteral("<r>ab <!--cd-->"));
}

// A selection of inserted text is coloured character by character up to 512
// characters; a longer one is left as it is; the selection stays.
TEST_F(Colouring, SelectionUpTo512Characters)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("sel.xml"), QStringLiteral("<r/>"));
    w->miTextSizeLevel = 0;
    TextPane pane;
    for (const int length : {512, 513}) {
        pane.SetText(QStringLiteral("x") + QString(length, QLatin1Char('<')) + QStringLiteral("x"));
        pane.SetSelStart(1);
        pane.SetSelLength(length);
        SetSeltextColor(&pane);
        EXPECT_EQ(pane.SelStart(), 1);
        EXPECT_EQ(pane.SelLength(), length);
        EXPECT_EQ(pane.SelColor(), length <= 512 ? kAngleColour : 0) << length;
    }
    // Not at level 3.
    w->miTextSizeLevel = 3;
    pane.SetText(QStringLiteral("x<x"));
    pane.SetSelStart(1);
    pane.SetSelLength(1);
    SetSeltextColor(&pane);
    EXPECT_EQ(pane.SelColor(), 0);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

// A line break and a surrogate pair are two characters of the text but one
// place in the pane: a selection that ends with one leaves the character
// after it as it was.
TEST_F(Colouring, SelectionEndingInALineBreakOrAPair)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("sel.xml"), QStringLiteral("<r/>"));
    w->miTextSizeLevel = 0;
    TextPane pane;
    for (const QString& inserted : {QStringLiteral("<a/>\r\n"), QString::fromUtf16(u"<a>\U0001F600")}) {
        const int n = int(inserted.size());
        pane.SetText(inserted + QStringLiteral("<b/>"));
        pane.SetSelStart(n);
        pane.SetSelLength(1);
        pane.SetSelColor(kAngleColour);
        pane.SetSelStart(0);
        pane.SetSelLength(n);
        SetSeltextColor(&pane);
        EXPECT_EQ(pane.SelStart(), 0);
        EXPECT_EQ(pane.SelLength(), n);
        pane.SetSelStart(0);
        pane.SetSelLength(1);
        EXPECT_EQ(pane.SelColor(), kAngleColour);
        pane.SetSelStart(n);
        pane.SetSelLength(1);
        EXPECT_EQ(pane.SelColor(), kAngleColour) << n;
    }
}

// A window's text is coloured in the focused pane, and the other pane takes
// its rich text; above level 2 the panes show the plain text. New colour
// settings reach the active window's panes, with the font settings.
TEST_F(Colouring, WindowPanes)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("colours.xml"), QStringLiteral("<r a=\"1\"><!--c--></r>"));
    w->SelectTab(QStringLiteral("textview"));
    w->SetRichText(QStringLiteral("<r a=\"1\"/>"));
    EXPECT_EQ(w->miTextSizeLevel, 0);
    for (TextPane* pane : {w->rtxtXML, w->rtxtXML2}) {
        EXPECT_EQ(pane->Text(), QStringLiteral("<r a=\"1\"/>"));
        pane->SetSelStart(0);
        pane->SetSelLength(1);
        EXPECT_EQ(pane->SelColor(), kAngleColour);
        pane->SetSelStart(4);
        pane->SetSelLength(1);
        EXPECT_EQ(pane->SelColor(), kRed);
    }
    EXPECT_EQ(w->rtxtXML->TextRTF(), w->rtxtXML2->TextRTF());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

    // New colour settings and font.
    glGLColor = 0x00FF00;
    gsTextName = QStringLiteral("DejaVu Sans Mono");
    gdTextSize = 12;
    SetRTFColorString();
    for (TextPane* pane : {w->rtxtXML, w->rtxtXML2}) {
        pane->SetSelStart(0);
        pane->SetSelLength(1);
        EXPECT_EQ(pane->SelColor(), 0x00FF00);
        EXPECT_EQ(pane->FontName(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_DOUBLE_EQ(pane->FontSize(), 12);
    }
    // A single character still takes the fixed colour.
    SetOneXMLCharColor(w->rtxtXML, 1, 0);
    EXPECT_EQ(w->rtxtXML->SelColor(), kAngleColour);

    // A large text: no colour, the same text in both panes.
    QString large = QStringLiteral("<r>");
    while (large.size() <= 409600)
        large += QStringLiteral("<a x=\"1\"/>\r\n");
    large += QStringLiteral("</r>");
    w->SetRichText(large);
    EXPECT_EQ(w->miTextSizeLevel, 3);
    for (TextPane* pane : {w->rtxtXML, w->rtxtXML2}) {
        EXPECT_EQ(pane->Text(), large);
        pane->SetSelStart(0);
        pane->SetSelLength(pane->TextLength());
        EXPECT_EQ(pane->SelColor(), 0);
    }
}
