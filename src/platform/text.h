#pragma once
// Text helpers that the system's rules assume. Positions count from 1, as the
// rules do; "blank" means the space character only (not tabs or line breaks).

#include <QString>
#include <cstdint>

// Blanks only, at the start, the end or both.
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Trim(const QString& s);

// 1-based search: the position of `find` in `s` at or after `start`, 0 when it
// is not there. An empty `find` gives `start` (0 when `start` is past the end).
// Throws error 5 for a start below 1.
int InStr(int start, const QString& s, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline int InStr(const QString& s, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return InStr(1, s, find, cs);
}
// 1-based search from the end: the last position of `find` that starts at or
// before `start` (-1: the whole text). 0 when not found.
int InStrRev(const QString& s, const QString& find, int start = -1, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// `length` characters from the 1-based `start` (-1: to the end). Throws error 5
// for a start below 1 or a negative length other than -1.
QString Mid(const QString& s, int start, int length = -1);
// The first / last `n` characters; throws error 5 for a negative n.
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);

// The lenient number reading: blanks, tabs and line feeds are ignored wherever
// they stand; a sign, digits, a decimal point and an exponent (E or D) are
// taken, or "&H" and hexadecimal digits, or "&O" and octal digits; the reading
// stops at the first character that cannot continue the number; a text that
// starts with no number gives 0. A number beyond the double range raises 6.
double Val(QStringView s);
inline double Val(const QString& s) { return Val(QStringView(s)); }

// The plain number test: the whole text, less blanks at its ends, is an
// optional sign, digits with at most one "." among them and an optional
// exponent (E or e, an optional sign, digits). True with the value for such a
// text within the double range; false (value untouched) for anything else.
bool ReadPlainNumber(QStringView s, double& value);

// Rounds half to even and converts; throws error 6 (overflow) out of range.
int16_t CInt(double value);
int32_t CLng(double value);
// Half-to-even rounding without a range check.
double RoundHalfEven(double value);

// A number as text with a sign position: a leading blank for 0 and positive
// numbers, "-" for negative ones; up to 15 significant digits. A fraction
// below 1 drops its leading zero (" .5"), as the platform's formatter did.
QString Str(double value);
// The general number format: no sign position, up to 15 significant digits,
// a point as decimal separator ("0.5", "1000", "1E+20").
QString CStr(double value);

// Lower case of the whole text.
inline QString LCase(const QString& s) { return s.toLower(); }

// What one line (a list's cell, a status bar's panel) draws of a text: its
// first characters, more than the widest screen shows, with line breaks and
// tabs as blanks (a CR LF as one). A text of megabytes so costs no more to
// draw than a short one.
QString ShownOnOneLine(const QString& text);
