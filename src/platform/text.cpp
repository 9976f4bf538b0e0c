/*
 * Provides string and number helpers with 1-based positions on top of Qt's 0-based ones. Two
 * readers turn text into numbers: Val takes what it can from the start and throws on overflow,
 * while ReadPlainNumber accepts the whole text or returns false. For decimal numbers both gather a
 * clean copy of the characters and hand it to strtod. In the other direction, CStr and Str share
 * FormatSignificant.
 */
#include "platform/text.h"

#include "platform/error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

bool IsIgnoredInNumber(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

[[noreturn]] void InvalidCall() { throw AppError::FromNumber(ErrNo::InvalidProcedureCall); }

// Up to 15 significant digits; the exponent written as E+NN / E-NN.
QString FormatSignificant(double value)
{
    // Catches negative zero too, which would otherwise come out as "-0".
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0)
        s[e] = QLatin1Char('E');
    return s;
}

}  // namespace

QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

int InStr(int start, const QString& s, const QString& find, Qt::CaseSensitivity cs)
{
    if (start < 1)
        InvalidCall();
    if (start > s.size())
        return 0;
    // Tested after the length check, so an empty text gives 0 even for an empty search.
    if (find.isEmpty())
        return start;
    // Goes to 0-based and back: InStr(2, "abca", "a") searches from index 1, finds index 3 and
    // gives 4.
    const int at = s.indexOf(find, start - 1, cs);
    return at < 0 ? 0 : at + 1;
}

int InStrRev(const QString& s, const QString& find, int start, Qt::CaseSensitivity cs)
{
    if (start == 0 || start < -1)
        InvalidCall();
    if (start == -1)
        start = s.size();
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must start at or before `start` and fit inside the text.
    const int from = start - 1;
    // InStrRev("abab", "ab", 2) searches back from index 1, finds index 0 and gives 1; the match
    // at index 2 starts too late.
    const int at = s.lastIndexOf(find, from, cs);
    return at < 0 ? 0 : at + 1;
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < -1)
        InvalidCall();
    if (start > s.size())
        return {};
    return length == -1 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString& s, int n)
{
    if (n < 0)
        InvalidCall();
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0)
        InvalidCall();
    return s.right(n);
}

namespace {

// Converts the clean text of a decimal number; raises 6 beyond the double range.
double ConvertDecimal(const char* text)
{
    const double v = std::strtod(text, nullptr);
    // strtod gives infinity for a number too large; one too small comes out as zero or close to it
    // and raises nothing.
    if (std::isinf(v))
        throw AppError::FromNumber(ErrNo::Overflow);
    return v;
}

}  // namespace

double Val(QStringView s)
{
    // Gather the characters that form the number, skipping the ignored ones,
    // then let the C library convert the clean text.
    std::string clean;
    int i = 0;
    const int n = int(s.size());
    // Passes over ignored characters but leaves i on the character it returns, so the caller must
    // advance i before asking for the next. At the end it gives the null character, which is
    // neither digit nor sign and so ends the loops.
    auto next = [&]() -> QChar {
        while (i < n && IsIgnoredInNumber(s[i]))
            ++i;
        return i < n ? s[i] : QChar();
    };
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };

    QChar c = next();
    if (c == QLatin1Char('&')) {
        // "&H" hexadecimal, "&O" octal: the digits as they write the number.
        ++i;
        c = next();
        const int base = (c == QLatin1Char('H') || c == QLatin1Char('h')) ? 16
                       : (c == QLatin1Char('O') || c == QLatin1Char('o')) ? 8 : 0;
        if (base == 0)
            return 0;
        ++i;
        double v = 0;
        for (c = next(); !c.isNull(); ++i, c = next()) {
            // A character that is no digit gets 99, above either base, and so ends the reading. In
            // "&H1F" v goes from 1 to 1 * 16 + 15 = 31; in octal an 8 ends the reading too.
            const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                        : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) ? c.toLower().unicode() - 'a' + 10
                        : 99;
            if (d >= base)
                break;
            v = v * base + d;
        }
        if (std::isinf(v))
            throw AppError::FromNumber(ErrNo::Overflow);
        return v;
    }
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        clean += char(c.unicode());
        ++i;
        c = next();
    }
    bool digits = false;
    while (isDigit(c)) {
        clean += char(c.unicode());
        digits = true;
        ++i;
        c = next();
    }
    if (c == QLatin1Char('.')) {
        clean += '.';
        ++i;
        c = next();
        while (isDigit(c)) {
            clean += char(c.unicode());
            digits = true;
            ++i;
            c = next();
        }
    }
    // A sign or a point alone is no number: "-." gives 0.
    if (!digits)
        return 0;
    if (c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D')) {
        // The exponent is gathered apart and added only if it has digits, so "1E+" reads as 1. A
        // "D" becomes the "e" that strtod knows: "2D3" is converted as "2e3", 2000.
        std::string exp = "e";
        ++i;
        c = next();
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            exp += char(c.unicode());
            ++i;
            c = next();
        }
        bool expDigits = false;
        while (isDigit(c)) {
            exp += char(c.unicode());
            expDigits = true;
            ++i;
            c = next();
        }
        if (expDigits)
            clean += exp;
    }
    return ConvertDecimal(clean.c_str());
}

// Blanks are dropped at the ends only: "1 2" is refused here, while Val reads it as 12.
bool ReadPlainNumber(QStringView s, double& value)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    // A short number is converted from a buffer on the stack.
    char small[64];
    std::string large;
    char* out = small;
    // Each character read writes at most one, so 63 characters and the closing zero just fill the
    // small buffer; from 64 on the large one is needed.
    if (e - b >= qsizetype(sizeof small)) {
        large.resize(std::size_t(e - b) + 1);
        out = large.data();
    }
    qsizetype o = 0;
    qsizetype i = b;
    auto isDigit = [&](qsizetype at) { return at < e && s[at] >= QLatin1Char('0') && s[at] <= QLatin1Char('9'); };
    if (i < e && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        out[o++] = char(s[i++].unicode());
    bool digits = false;
    while (isDigit(i)) {
        out[o++] = char(s[i++].unicode());
        digits = true;
    }
    if (i < e && s[i] == QLatin1Char('.')) {
        out[o++] = '.';
        ++i;
        while (isDigit(i)) {
            out[o++] = char(s[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < e && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        out[o++] = 'e';
        ++i;
        if (i < e && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            out[o++] = char(s[i++].unicode());
        // An exponent sign without digits fails the whole text: "1e" is refused here, though Val
        // reads it as 1.
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            out[o++] = char(s[i++].unicode());
    }
    if (i != e)
        return false;
    out[o] = 0;
    const double v = std::strtod(out, nullptr);
    if (std::isinf(v))
        return false;
    value = v;
    return true;
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value)
{
    return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

int16_t CInt(double value)
{
    // Rounded before the range test: 32767.4 fits as 32767, but 32767.5 becomes 32768 and
    // overflows.
    const double r = RoundHalfEven(value);
    // The test is negated so that NaN, for which both comparisons are false, raises the overflow
    // instead of reaching the cast.
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max()))
        throw AppError::FromNumber(ErrNo::Overflow);
    return static_cast<int16_t>(r);
}

int32_t CLng(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        throw AppError::FromNumber(ErrNo::Overflow);
    return static_cast<int32_t>(r);
}

QString CStr(double value) { return FormatSignificant(value); }

QString Str(double value)
{
    // The magnitude is formatted without its sign so that the leading zero stands first and can be
    // removed: -0.5 goes from "0.5" to ".5" to "-.5".
    QString digits = FormatSignificant(std::fabs(value));
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

QString ShownOnOneLine(const QString& text)
{
    constexpr qsizetype kShownLength = 1024;
    qsizetype n = std::min(text.size(), kShownLength);
    // Keeps the cut from splitting a surrogate pair: when the last unit kept is a first half, it
    // is dropped as well.
    if (n < text.size() && n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    bool plain = n == text.size();
    for (qsizetype i = 0; plain && i < n; ++i) {
        const QChar c = text.at(i);
        plain = c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t');
    }
    // Holds only for a text that was not cut and needs no replacement; it is returned as it is,
    // without building a new string.
    if (plain)
        return text;
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // The CR is skipped because the LF after it gives the blank; a CR whose LF lies beyond the
        // cut gives the blank itself.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        out += (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) ? QChar(u' ') : c;
    }
    return out;
}
