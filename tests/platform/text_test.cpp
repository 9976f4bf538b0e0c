/*
 * Pins down helpers that trim, search and slice text with positions counted from 1, read numbers
 * leniently or strictly, round to integers and write numbers as text. The tests share no state, so
 * their order does not matter. Tables of inputs stream the failing input, so a failure names its
 * row. Where the error number matters, AppError is caught by hand, because EXPECT_THROW checks
 * only the type.
 */
#include "platform/error.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, TrimTouchesBlanksOnly)
{
    EXPECT_EQ(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(Trim(QStringLiteral(" \r\nx\r\n ")), QStringLiteral("\r\nx\r\n"));
    EXPECT_EQ(LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
    EXPECT_EQ(RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
    // A null QString compares equal to an empty one, so this accepts either.
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

TEST(TextHelpers, OneBasedPositions)
{
    const QString s = QStringLiteral("a<b></b>");
    EXPECT_EQ(InStr(s, QStringLiteral("<")), 2);
    // The result counts from the start of the whole string, not from the start position: the "<"
    // at 2 is skipped and the one at 5 found.
    EXPECT_EQ(InStr(3, s, QStringLiteral("<")), 5);
    EXPECT_EQ(InStr(s, QStringLiteral("z")), 0);
    // An empty search text matches right at the start position.
    EXPECT_EQ(InStr(4, s, QString()), 4);
    EXPECT_EQ(InStr(20, s, QStringLiteral("<")), 0);
    EXPECT_EQ(InStrRev(s, QStringLiteral("<")), 5);
    // The search runs leftwards from 4, so the "<" at 5 is out of reach.
    EXPECT_EQ(InStrRev(s, QStringLiteral("<"), 4), 2);
    EXPECT_EQ(Mid(s, 2, 3), QStringLiteral("<b>"));
    EXPECT_EQ(Mid(s, 6), QStringLiteral("/b>"));
    EXPECT_EQ(Mid(s, 50), QString());
    EXPECT_EQ(Left(s, 2), QStringLiteral("a<"));
    EXPECT_EQ(Right(s, 2), QStringLiteral("b>"));
    EXPECT_EQ(Left(s, 99), s);
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto call : {+[] { InStr(0, QStringLiteral("a"), QStringLiteral("a")); },
                      +[] { Mid(QStringLiteral("a"), 0, 1); }, +[] { Left(QStringLiteral("a"), -1); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), ErrNo::InvalidProcedureCall);
        }
    }
}

TEST(TextHelpers, LenientNumberReading)
{
    // Blanks are skipped even between digits, and reading stops at the first character that does
    // not fit: "2e+" gives 2, "&H1G" gives 1.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},   {"2.5", 2.5},       {"3.5", 3.5},   {"-2", -2},     {"", 0},
        {"abc", 0},      {"   42", 42},      {"1 2 3", 123}, {"- 7", -7},    {"+8", 8},
        {"1e3", 1000},   {"1.5E-1", 0.15},   {"2e", 2},      {"2e+", 2},     {".5", 0.5},
        {".", 0},        {"-", 0},           {"12.3.4", 12.3}, {"2000-01-01", 2000}, {"\t\n9", 9},
        {"2,5", 2},      {"0x10", 0},        {"1d2", 100},   {"007", 7},
        {"&H10", 16},    {"&hff", 255},      {"&O17", 15},   {"& H 1F", 31}, {"&H1G", 1},
        {"&O8", 0},      {"&X1", 0},         {"&", 0},       {"1 000", 1000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_THROW(Val(QStringLiteral("1e400")), AppError);
}

TEST(TextHelpers, PlainNumberTest)
{
    // Here the whole text must be a number; only outer spaces are forgiven, not a tab.
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"007", true, 7},     {" 1.50 ", true, 1.5}, {"1e3", true, 1000}, {"-2.5E-1", true, -0.25},
        {"+.5", true, 0.5},   {"1.", true, 1},       {"abc", false, 0},   {"12abc", false, 0},
        {"&H10", false, 0},   {"1,000", false, 0},   {"1e", false, 0},    {".", false, 0},
        {"", false, 0},       {"1 000", false, 0},   {"1e400", false, 0}, {"\t5", false, 0},
        {"1d3", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so finding it afterwards proves that a failed read leaves the output
        // alone.
        double value = -99;
        EXPECT_EQ(ReadPlainNumber(QString::fromUtf8(c.text), value), c.number) << c.text;
        EXPECT_DOUBLE_EQ(value, c.number ? c.value : -99) << c.text;
    }
}

TEST(TextHelpers, HalfToEvenRoundingWithOverflow)
{
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {32767, 32767}, {-32768, -32768}};
    for (const auto& c : cases)
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(16711680.5), 16711680);
    // 32767.5 is a tie that goes to the even 32768, one past the range.
    for (double bad : {32767.5, -32769.0, 1e10}) {
        try {
            CInt(bad);
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), ErrNo::Overflow);
        }
    }
    EXPECT_THROW(CLng(2147483648.0), AppError);
}

TEST(TextHelpers, NumberToText)
{
    // A number that is not negative gets a space where the minus would stand.
    EXPECT_EQ(Str(16711680), QStringLiteral(" 16711680"));
    EXPECT_EQ(Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(Str(-3), QStringLiteral("-3"));
    EXPECT_EQ(Str(2.5), QStringLiteral(" 2.5"));
    EXPECT_EQ(Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(Str(1e20), QStringLiteral(" 1E+20"));
    EXPECT_EQ(CStr(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(CStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(CStr(1000), QStringLiteral("1000"));
    // Fifteen significant digits are kept.
    EXPECT_EQ(CStr(1.0 / 3), QStringLiteral("0.333333333333333"));
}

}  // namespace
