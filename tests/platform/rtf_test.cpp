#include "platform/rtf.h"
#include "platform/textpane.h"

#include <gtest/gtest.h>

namespace {

const int kBlue = 255 * 65536;
const int kGreen = 50 + 200 * 256 + 50 * 65536;
const int kGrey = 180 + 180 * 256 + 180 * 65536;

// A text that holds every character the writer must escape, with colours
// over some of them: "\", "{", "}", a tab, a line break, a letter outside
// ASCII and a surrogate pair.
const QString kText = QString::fromUtf16(u"<a x=\"\\{}\">\t\u00E9\U0001F600</a>\r\n<!-- \\par -->");
const std::vector<ColourRun> kRuns = {
    {0, 1, kBlue}, {3, 1, kGreen}, {5, 3, kGreen}, {13, 2, kBlue}, {15, 4, kGrey}, {21, 13, kGrey},
};

std::string Show(const std::vector<ColourRun>& runs)
{
    std::string s;
    for (const ColourRun& r : runs)
        s += std::to_string(r.start) + "+" + std::to_string(r.length) + ":" + std::to_string(r.colour) + " ";
    return s;
}

}  // namespace

TEST(Rtf, WrittenThenReadGivesTheSameTextAndColours)
{
    const RtfContent back = RtfRead(RtfWrite(kText, kRuns, QStringLiteral("Courier New"), 10));
    EXPECT_EQ(back.text, kText);
    EXPECT_EQ(Show(back.runs), Show(kRuns));
    // Neighbouring stretches of one colour come back as one; black ones as none.
    const RtfContent merged = RtfRead(
        RtfWrite(QStringLiteral("abcd"), {{0, 1, kBlue}, {1, 1, kBlue}, {2, 1, 0}}, QStringLiteral("Arial"), 10));
    EXPECT_EQ(merged.text, QStringLiteral("abcd"));
    EXPECT_EQ(Show(merged.runs), Show({{0, 2, kBlue}}));
}

TEST(Rtf, HeaderAndEscapes)
{
    const QString rtf = RtfWrite(kText, kRuns, QStringLiteral("Courier New"), 9.75);
    // The colour table in order of first use, then CR LF and the body marker.
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl ;\\red0\\green0\\blue255;\\red50\\green200\\blue50;"
                                            "\\red180\\green180\\blue180;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ")))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Courier New;")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard\\f0\\fs20 \\cf1 <\\cf0 a \\cf2 x\\cf0 ="))) << rtf.toStdString();
    // Escapes: no character of the text reads as RTF.
    const QString plain = RtfWrite(kText, {}, QStringLiteral("Courier New"), 10);
    EXPECT_TRUE(plain.contains(QStringLiteral("\\pard\\f0\\fs20 <a x=\"\\\\\\{\\}\">\\tab \\u233?\\u-10179?\\u-8704?</a>\\par\r\n"
                                              "<!-- \\\\par -->}\r\n")))
        << plain.toStdString();
    for (const QChar c : rtf)
        EXPECT_LT(c.unicode(), 0x7F) << "a raw character outside ASCII";

    // Without colours the table is there all the same, empty.
    EXPECT_TRUE(RtfWrite(QStringLiteral("x"), {}, QStringLiteral("Arial"), 10)
                    .contains(QStringLiteral("{\\colortbl ;}\r\n\\viewkind4\\uc1\\pard\\")));
}

TEST(Rtf, ReaderTakesWhatItKnowsAndIgnoresTheRest)
{
    struct Case {
        const char* rtf;
        const char16_t* text;
        std::vector<ColourRun> runs;
    };
    const Case cases[] = {
        // The colour switches of a level's replacements, blanks ending them.
        {"{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green50\\blue50;}\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 "
         "\\cf1 <\\cf0 a x\\cf2 =\\cf0  y}",
         u"<a x= y", {{0, 1, kBlue}, {4, 1, 255 + 50 * 256 + 50 * 65536}}},
        // A switch to an entry the table lacks, and \cf0, give the default.
        {"{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\cf7 a\\cf1 b\\cf0 c}", u"abc", {{1, 1, kBlue}}},
        // Groups keep their colour to themselves; \plain ends a colour.
        {"{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\cf1 a{\\cf0 b}c\\plain d}", u"abcd", {{0, 1, kBlue}, {2, 1, kBlue}}},
        // Unknown words and destinations, fonts, raw line breaks: ignored.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}{\\info{\\title t}}\r\n\\foo12 a\r\nb\\bar c}", u"abc", {}},
        // Paragraphs, tabs, \u with \uc, \' in Windows-1252, escapes.
        {"{\\rtf1 a\\par b\\line\\tab\\uc2\\u8364??x\\uc1\\u-10179?\\u-8704?\\'e9\\'80\\\\\\{\\}\\~}",
         u"a\r\nb\r\n\t\u20ACx\U0001F600\u00E9\u20AC\\{}\u00A0", {}},
        // A text outside any group is no text.
        {"x{\\rtf1 y}z", u"y", {}},
    };
    for (const Case& c : cases) {
        const RtfContent got = RtfRead(QString::fromLatin1(c.rtf));
        EXPECT_EQ(got.text, QString::fromUtf16(c.text)) << c.rtf;
        EXPECT_EQ(Show(got.runs), Show(c.runs)) << c.rtf;
    }
}

// The pane gives and takes its content as RTF: text and colours come back
// unchanged, and writing one sets text and colours in one pass with the
// notifications of a new text.
TEST(Rtf, PaneRoundTrip)
{
    TextPane pane;
    pane.SetFontName(QStringLiteral("Courier New"));
    pane.SetFontSize(10);
    int changes = 0;
    QObject::connect(&pane, &TextPane::Change, [&] { ++changes; });
    pane.SetTextRTF(RtfWrite(kText, kRuns, QStringLiteral("Courier New"), 10));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pane.Text(), kText);
    EXPECT_EQ(pane.SelStart(), 0);
    for (const ColourRun& r : kRuns) {
        pane.SetSelStart(r.start);
        pane.SetSelLength(r.length);
        EXPECT_EQ(pane.SelColor(), r.colour) << r.start;
    }
    pane.SetSelStart(1);
    pane.SetSelLength(2);
    EXPECT_EQ(pane.SelColor(), 0);

    const RtfContent back = RtfRead(pane.TextRTF());
    EXPECT_EQ(back.text, kText);
    EXPECT_EQ(Show(back.runs), Show(kRuns));
    // The pane's font goes into the header.
    EXPECT_TRUE(pane.TextRTF().contains(QStringLiteral("Courier New;}}")));

    // A text of RTF's own words stays text.
    pane.SetText(QStringLiteral("{\\rtf1 \\cf1 x\\par}"));
    const RtfContent plain = RtfRead(pane.TextRTF());
    EXPECT_EQ(plain.text, QStringLiteral("{\\rtf1 \\cf1 x\\par}"));
    EXPECT_TRUE(plain.runs.empty());
}
