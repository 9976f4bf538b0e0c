// The delimited-text reader: records and fields as RFC 4180 reads them with
// the chosen delimiter and qualifier, and the file's bytes refused where they
// are not UTF-8 or hold a character XML cannot hold.

#include "support/testsupport.h"

#include "exchange/delimitedtext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

// Copies the table into plain vectors, so that one EXPECT_EQ compares a whole result with a case's
// records. The inner loop asks each record for its own field count, not the table's column count,
// so a short record stays short: "a,b,c" over "d" gives three fields and then one.
Records Split(const QString& text, const DelimitedSyntax& syntax)
{
    const DelimitedTable t = SplitDelimitedText(text, syntax);
    Records out;
    for (qsizetype r = 0; r < t.RecordCount(); ++r) {
        std::vector<std::string> fields;
        for (int c = 0; c < t.FieldCount(r); ++c)
            fields.push_back(t.Value(r, c).toStdString());
        out.push_back(fields);
    }
    return out;
}

const std::optional<QChar> kComma = QChar(u',');
const std::optional<QChar> kQuote = QChar(u'"');
const std::optional<QChar> kApostrophe = QChar(u'\'');
// Holds no character: as the delimiter it makes each record one field, as the qualifier it leaves
// quotes as plain text.
const std::optional<QChar> kNone;

struct SplitCase {
    const char* name;
    // UTF-8 that ends at its first zero byte, so a case with U+0000 cannot stand in this table.
    const char* text;
    std::optional<QChar> delimiter;
    std::optional<QChar> qualifier;
    // UTF-8 as Split returns it. An empty list means no record at all, not a record with one empty
    // field.
    Records records;
};

// A qualifier quotes only as a field's first character, and what follows the closing one is
// literal: "e"f"g" gives ef"g". Inside quotes a pair gives one, so """" opens, yields a quote and
// closes. Lines of blanks give no record, even with the space as delimiter, but a lone tab
// delimiter gives two empty fields. One kind of break holds for the whole text: where CR LF ends
// records, a lone LF or CR stays in its field. A break at the very end starts no further record.
const SplitCase kSplitCases[] = {
    {"plain records", "a,b,c\r\n1,2,3\r\n", kComma, kQuote, {{"a", "b", "c"}, {"1", "2", "3"}}},
    {"a delimiter inside quotes", "\"a,b\",c", kComma, kQuote, {{"a,b", "c"}}},
    {"a doubled qualifier is one", "\"say \"\"hi\"\"\",x", kComma, kQuote, {{"say \"hi\"", "x"}}},
    {"two qualifiers are an empty field", "\"\",x,\"\"", kComma, kQuote, {{"", "x", ""}}},
    {"four qualifiers are one qualifier", "\"\"\"\"", kComma, kQuote, {{"\""}}},
    {"a quoted line break stays in its field", "\"a\r\nb\",c\r\nd,e", kComma, kQuote, {{"a\r\nb", "c"}, {"d", "e"}}},
    {"a qualifier inside a plain field is text", "5'11\",6'2\"", kComma, kQuote, {{"5'11\"", "6'2\""}}},
    {"text after the closing qualifier is text", "\"ab\"cd,\"e\"f\"g\"", kComma, kQuote, {{"abcd", "ef\"g\""}}},
    {"a blank before the qualifier: not quoted", " \"a,b\"", kComma, kQuote, {{" \"a", "b\""}}},
    {"blanks are kept", " a , b ", kComma, kQuote, {{" a ", " b "}}},
    {"an empty last field", "a,\r\n,", kComma, kQuote, {{"a", ""}, {"", ""}}},
    {"tab", "a\tb,c", QChar(u'\t'), kQuote, {{"a", "b,c"}}},
    {"semicolon", "a;\"b;c\",d", QChar(u';'), kQuote, {{"a", "b;c,d"}}},
    {"space", "a b  c", QChar(u' '), kQuote, {{"a", "b", "", "c"}}},
    {"other", "a|b", QChar(u'|'), kQuote, {{"a", "b"}}},
    {"no delimiter: each line one field", "a,b\n\"c\nd\"", kNone, kQuote, {{"a,b"}, {"c\nd"}}},
    {"single quote qualifier", "'a,b',\"c,d\"", kComma, kApostrophe, {{"a,b", "\"c", "d\""}}},
    {"no qualifier quotes nothing", "\"a,b\",''", kComma, kNone, {{"\"a", "b\"", "''"}}},
    {"short records", "a,b,c\nd\n", kComma, kQuote, {{"a", "b", "c"}, {"d"}}},
    {"blank lines are skipped", "\n  \na\n\n   \nb\n", kComma, kQuote, {{"a"}, {"b"}}},
    {"a tab-only line is two empty fields", "a\tb\n\t\n", QChar(u'\t'), kQuote, {{"a", "b"}, {"", ""}}},
    {"a line of blanks with the space delimiter", "a b\n   \nc", QChar(u' '), kQuote, {{"a", "b"}, {"c"}}},
    {"no line break", "a,b", kComma, kQuote, {{"a", "b"}}},
    {"LF breaks", "a\nb\n", kComma, kQuote, {{"a"}, {"b"}}},
    {"CR breaks", "a\rb\r", kComma, kQuote, {{"a"}, {"b"}}},
    {"CR LF keeps a lone LF and a lone CR", "a\nb,c\r\nd\re", kComma, kQuote, {{"a\nb", "c"}, {"d\re"}}},
    {"an empty text", "", kComma, kQuote, {}},
    {"characters 2 and 3 stay themselves", "a\x02,b\x03", kComma, kQuote, {{"a\x02", "b\x03"}}},
    {"non-ASCII", "\"é,中\",😀", kComma, kQuote, {{"é,中", "😀"}}},
    {"a field never closed holds the rest", "a,\"bc\r\nd,e\r\n", kComma, kQuote, {{"a", "bc\r\nd,e\r\n"}}},
};

}  // namespace

TEST(DelimitedText, SplitsAsTheRfcReads)
{
    for (const SplitCase& c : kSplitCases) {
        DelimitedSyntax syntax{c.delimiter, c.qualifier};
        // EXPECT lets the remaining cases run after a mismatch, and the name tells which one
        // failed.
        EXPECT_EQ(Split(QString::fromUtf8(c.text), syntax), c.records) << c.name;
    }
}

TEST(DelimitedText, ColumnsFirstLineAndUnclosedQuote)
{
    const DelimitedSyntax csv{kComma, kQuote};
    // Three lines but two records: the blank line gives none, so record 0 is name,x. Record 1 is
    // a, b and a field that is never closed and so takes in the last line break.
    const DelimitedTable t = SplitDelimitedText(QStringLiteral("   \r\nname,x\r\na,b,\"c\r\n"), csv);
    ASSERT_EQ(t.RecordCount(), 2);
    // The widest record sets the column count: three from record 1, though record 0 has two
    // fields.
    EXPECT_EQ(t.ColumnCount(), 3);
    EXPECT_EQ(t.FieldCount(0), 2);
    EXPECT_EQ(t.Value(0, 2), QString());  // past the record's last field
    EXPECT_EQ(t.Value(5, 0), QString());
    // The first line is the text's own, blank as it is.
    EXPECT_EQ(t.FirstLine().toString(), QStringLiteral("   "));
    EXPECT_EQ(t.UnclosedQuote(), 17);
    EXPECT_EQ(PlaceInText(t.Text(), t.UnclosedQuote()).line, 3);

    // An empty text has no records but still counts as one column.
    EXPECT_EQ(SplitDelimitedText(QString(), csv).ColumnCount(), 1);
    // The second and third quotes are a pair and the fourth closes the field, so none is left open
    // and the result is -1.
    EXPECT_EQ(SplitDelimitedText(QStringLiteral("\"a\"\"\",b"), csv).UnclosedQuote(), -1);
}

TEST(DelimitedText, RecordBreakIsTheFirstKindFound)
{
    // Kinds are ranked, whatever their position: CR LF wins over the LF and CR before it, in the
    // next line LF wins over earlier CRs, and CR counts only when neither of the others occurs.
    EXPECT_EQ(RecordBreakOf(u"a\nb\rc\r\nd"), RecordBreak::CrLf);
    EXPECT_EQ(RecordBreakOf(u"a\r\rb\nc"), RecordBreak::Lf);
    EXPECT_EQ(RecordBreakOf(u"a\rb"), RecordBreak::Cr);
    EXPECT_EQ(RecordBreakOf(u"ab\r"), RecordBreak::Cr);
    EXPECT_EQ(RecordBreakOf(u"ab"), RecordBreak::None);
}

TEST(DelimitedText, PlaceCountsEveryKindOfLineBreakAndWholeCharacters)
{
    const QString text = QStringLiteral("ab\r\nc\nd\re😀f");
    EXPECT_EQ(PlaceInText(text, 0).line, 1);
    const TextPlace f = PlaceInText(text, text.indexOf(QLatin1Char('f')));
    EXPECT_EQ(f.line, 4);
    EXPECT_EQ(f.column, 3);
}

namespace {

// Each case sets either text or problem and leaves the other null; a null text selects the checks
// for a refusal.
struct DecodeCase {
    const char* name;
    const char* encoding;
    // Bytes that contain zeros need an explicit length, or the array would end at the first zero.
    QByteArray bytes;
    const char* text;     // what is read, when it is read
    const char* problem;  // else the line and column of the byte it cannot read
};

// The tests compare whole messages, so a change of wording in the reader has to be made here as
// well. The encoding's name fills both places of %1.
const QString kUnreadable = QStringLiteral(
    "The file is not %1 text: the byte at line %2, column %3 cannot be read as %1. Nothing was imported; choose "
    "the encoding the file is written in.");
const QString kNotXml = QStringLiteral(
    "Line %1, column %2 of the file holds the character U+%3, which an XML document cannot hold. Nothing was "
    "imported.");

}  // namespace

TEST(DelimitedText, TheBytesChooseUnicodeElseTheEncodingChosenIsUsed)
{
    // A mark decides first, then bytes that read as UTF-8, and only then the chosen 8859-2; plain
    // ASCII and an empty file therefore count as UTF-8. The UTF-32 mark begins with the same two
    // bytes as the UTF-16 one, so the longer must win. Some literals are split because a following
    // a or c would be read as part of the hex escape.
    const struct {
        QByteArray bytes;
        const char* encoding;
    } cases[] = {
        {QByteArray("a,b\r\n"), "UTF-8"},
        {QByteArray("caf\xC3\xA9"), "UTF-8"},
        {QByteArray("\xEF\xBB\xBF" "caf\xE9"), "UTF-8"},  // the mark decides, bytes after it or not
        {QByteArray("\xFF\xFE" "a\0", 4), "UTF-16"},
        {QByteArray("\xFE\xFF\0a", 4), "UTF-16"},
        {QByteArray("\xFF\xFE\0\0a\0\0\0", 8), "UTF-32"},
        {QByteArray("Caf\xE9,\x80"), "8859-2"},
        {QByteArray(), "UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DelimitedEncodingOf(c.bytes, QStringLiteral("8859-2")), QLatin1String(c.encoding)) << c.bytes.toHex().constData();
}

TEST(DelimitedText, DecodesInTheEncodingAndRefusesWhatItCannotReadOrXmlCannotHold)
{
    const DecodeCase cases[] = {
        {"UTF-8", "UTF-8", QByteArray("caf\xC3\xA9,x"), "café,x", nullptr},
        {"UTF-8 with its mark", "UTF-8", QByteArray("\xEF\xBB\xBF" "a,b"), "a,b", nullptr},
        {"UTF-16 with its mark", "UTF-16", QByteArray("\xFF\xFE" "a\0,\0\xE9\0", 8), "a,é", nullptr},
        {"UTF-16 big-endian with its mark", "UTF-16", QByteArray("\xFE\xFF\0a\0,\0\xE9", 8), "a,é", nullptr},
        {"Windows-1252", "1252", QByteArray("name,town\r\n\"Zo\xEB\",Caf\xE9 \x80\r\n"),
         "name,town\r\n\"Zoë\",Café €\r\n", nullptr},
        {"ISO 8859-2", "8859-2", QByteArray("\xE8\xC5"), "čĹ", nullptr},
        {"Shift-JIS", "SHIFT-JIS", QByteArray("\x93\xFA\x96\x7B,\x5C"), "日本,\\", nullptr},
        {"Windows-1252 read as UTF-8", "UTF-8", QByteArray("name,town\r\n\"Zo\xEB\",Caf\xE9\r\n"), nullptr, "2 4"},
        {"a byte Windows-1252 leaves undefined", "1252", QByteArray("\xE9t\xE9\r\nab\x81"), nullptr, "2 3"},
        {"a byte beyond ASCII", "ASCII", QByteArray("ab\ncaf\xE9"), nullptr, "2 4"},
        {"a bad byte after a two-byte character", "UTF-8", QByteArray("x\n\xC3\xA9\xFF"), nullptr, "2 2"},
        {"an overlong form", "UTF-8", QByteArray("\xC0\xAF"), nullptr, "1 1"},
        {"a truncated character at the end", "UTF-8", QByteArray("ab\xE2\x82"), nullptr, "1 3"},
        {"a surrogate without its pair", "UTF-16", QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), nullptr, "1 2"},
    };
    for (const DecodeCase& c : cases) {
        // Declared anew for each case, so the check for an empty text cannot see what an earlier
        // case left.
        QString text, problem;
        const QString encoding = QLatin1String(c.encoding);
        const bool read = DecodeDelimitedBytes(c.bytes, encoding, text, problem);
        if (c.text) {
            EXPECT_TRUE(read) << c.name << ": " << problem.toStdString();
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        } else {
            const QStringList at = QString::fromLatin1(c.problem).split(QLatin1Char(' '));
            EXPECT_FALSE(read) << c.name;
            EXPECT_EQ(problem, kUnreadable.arg(encoding, at[0], at[1])) << c.name;
            EXPECT_TRUE(text.isEmpty()) << c.name;
        }
    }

    // These bytes decode without error; the character they give is what is refused, hence the
    // other message. The splitter itself keeps characters 2 and 3, so the refusal rests with
    // decoding. The code is padded to four hex digits, as in 001B, and a two-byte é before U+FFFF
    // again counts as one column.
    const struct {
        const char* encoding;
        QByteArray bytes;
        const char* line;
        const char* column;
        const char* code;
    } refused[] = {
        {"UTF-8", QByteArray("a,b\r\nc\x02" "d"), "2", "2", "0002"},
        {"UTF-8", QByteArray("\x03"), "1", "1", "0003"},
        {"UTF-8", QByteArray("\xC3\xA9\xEF\xBF\xBF"), "1", "2", "FFFF"},
        {"UTF-8", QByteArray("a\0", 2), "1", "2", "0000"},
        {"1252", QByteArray("\xE9\r\n\xE9\x1B"), "2", "2", "001B"},
    };
    for (const auto& c : refused) {
        QString text, problem;
        EXPECT_FALSE(DecodeDelimitedBytes(c.bytes, QLatin1String(c.encoding), text, problem));
        EXPECT_EQ(problem, kNotXml.arg(QLatin1String(c.line), QLatin1String(c.column), QLatin1String(c.code)));
    }
}
