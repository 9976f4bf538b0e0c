/*
 * Builds one sample text from a regular expression by rewriting the pattern itself, with no parser
 * and no check that the result matches. The working string goes through five passes, each reading
 * what the one before left: fixed substitutions, counted repeats, alternatives, back references,
 * and removal of the remaining operators. Their order matters, because later passes remove the
 * braces, bars, parentheses and backslashes that earlier ones search for. There is no random
 * choice, so the same pattern gives the same sample.
 */
#include "schema/patternsample.h"

#include "core/errorreporter.h"
#include "platform/error.h"
#include "platform/text.h"

#include <array>
#include <limits>
#include <utility>

namespace {

using Substitution = std::pair<const char16_t*, const char16_t*>;

// The first pass, in its order: escapes, character classes, property classes.
constexpr std::array<Substitution, 92> kSubstitutions{{
    {u"\\b", u""},
    {u"\\B", u""},
    {u"\\d", u"1"},
    {u"\\D", u"a"},
    {u"\\n", u"\r\n"},
    {u"\\r", u"\r"},
    {u"\\f", u"\f"},
    {u"\\S", u"a"},
    {u"\\s", u" "},
    {u"\\t", u"\t"},
    {u"\\v", u"\v"},
    {u"\\w", u"a_"},
    {u"\\W", u" "},
    {u"[A-Z]", u"A"},
    {u"[^A-Z]", u"a"},
    {u"[a-z]", u"a"},
    {u"[^a-z]", u"A"},
    {u"[0-9]", u"1"},
    {u"[^0-9]", u"a"},
    {u"[A-Za-z]", u"A"},
    {u"[a-zA-Z]", u"a"},
    {u"[^A-Za-z]", u"1"},
    {u"[^a-zA-Z]", u"1"},
    {u"[a-z0-9A-Z]", u"a"},
    {u"[a-zA-Z0-9]", u"a"},
    {u"[A-Za-z0-9]", u"a"},
    {u"[A-Z0-9a-z]", u"a"},
    {u"[0-9a-zA-Z]", u"a"},
    {u"[0-9A-Za-z]", u"a"},
    {u"[^a-z0-9A-Z]", u" "},
    {u"[^a-zA-Z0-9]", u" "},
    {u"[^A-Za-z0-9]", u" "},
    {u"[^A-Z0-9a-z]", u" "},
    {u"[^0-9a-zA-Z]", u" "},
    {u"[^0-9A-Za-z]", u" "},
    {u"[a-z A-Z 0-9]", u"a"},
    {u"[a-z 0-9 A-Z]", u"a"},
    {u"[A-Z a-z 0-9]", u"a"},
    {u"[A-Z 0-9 a-z]", u"a"},
    {u"[0-9 A-Z a-z]", u"a"},
    {u"[0-9 a-z A-Z]", u"a"},
    {u"[^a-z A-Z 0-9]", u" "},
    {u"[^a-z 0-9 A-Z]", u" "},
    {u"[^A-Z a-z 0-9]", u" "},
    {u"[^A-Z 0-9 a-z]", u" "},
    {u"[^0-9 A-Z a-z]", u" "},
    {u"[^0-9 a-z A-Z]", u" "},
    {u"[a-z | A-Z | 0-9]", u"a"},
    {u"[a-z | 0-9 | A-Z]", u"a"},
    {u"[A-Z | a-z | 0-9]", u"a"},
    {u"[A-Z | 0-9 | a-z]", u"a"},
    {u"[0-9 | A-Z | a-z]", u"a"},
    {u"[0-9 | a-z | A-Z]", u"a"},
    {u"\\p{L}", u"a"},
    {u"\\p{^L}", u"1"},
    {u"\\p{Lu}", u"A"},
    {u"\\p{^Lu}", u"a"},
    {u"\\p{Ll}", u"a"},
    {u"\\p{^Ll}", u"A"},
    {u"\\p{Lt}", u"a"},
    {u"\\p{Lm}", u"a"},
    {u"\\p{Lo}", u"a"},
    {u"\\p{N}", u"1"},
    {u"\\p{^N}", u"a"},
    {u"\\p{Nd}", u"1"},
    {u"\\p{^Nd}", u"a"},
    {u"\\p{Nl}", u"1"},
    {u"\\p{^Nl}", u" "},
    {u"\\p{No}", u"1"},
    {u"\\p{P}", u","},
    {u"\\p{Pc}", u"_"},
    {u"\\p{Pd}", u"-"},
    {u"\\p{Any}", u"a"},
    {u"\\p{Letter}", u"a"},
    {u"\\p{^Letter}", u"1"},
    {u"\\p{Uppercase Letter}", u"A"},
    {u"\\p{^Uppercase Letter}", u"a"},
    {u"\\p{Lowercase Letter}", u"a"},
    {u"\\p{^Lowercase Letter}", u"A"},
    {u"\\p{Titlecase Letter}", u"a"},
    {u"\\p{Modifier Letter}", u"a"},
    {u"\\p{Other Letter}", u"a"},
    {u"\\p{Number}", u"1"},
    {u"\\p{^Number}", u"a"},
    {u"\\p{Decimal Digit Number}", u"1"},
    {u"\\p{^Decimal Digit Number}", u"a"},
    {u"\\p{Letter Number}", u"1"},
    {u"\\p{^Letter Number}", u" "},
    {u"\\p{Other Number}", u"1"},
    {u"\\p{Punctuation}", u","},
    {u"\\p{Connector Punctuation}", u"_"},
    {u"\\p{Dash Punctuation}", u"-"},
}};

// The last pass, in its order. An escaped dot becomes "\a" at the fourth
// step and a dot again at the ninth.
constexpr std::array<Substitution, 11> kCleanUp{{
    {u"[", u""},
    {u"]", u""},
    {u"+", u""},
    {u".", u"a"},
    {u"*", u""},
    {u"?", u""},
    {u"(", u""},
    {u")", u""},
    {u"\\a", u"."},
    {u"\\", u""},
    {u"^", u""},
}};

// The match is case-sensitive, which keeps "\d" and "\D" apart. An entry does not rescan what it
// put in, but the entries after it do see that text, so moving a table row can change the result.
void Substitute(QString& text, const Substitution& s)
{
    const QString find = QString::fromUtf16(s.first);
    if (text.contains(find))
        text.replace(find, QString::fromUtf16(s.second));
}

// Each "{count}" repeats the character before it. No "{" stands before the
// one replaced, and the repeated character is no "{", so the search goes
// on after what was put in.
void ExpandQuantifiers(QString& text)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        if (open <= 0)
            return;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            return;
        // A count of zero or less gives an empty string, so the character goes together with its
        // quantifier: "x{0}y" becomes "y".
        const int16_t count = CInt(Val(text.mid(open + 1, close - open - 1)));
        const QString repeated = RepeatString(count, QString(text.at(open - 1)));
        // The replaced span is the character, both braces and what is between them. In "A{3}-1{2}"
        // open is 1 and close is 3, so four characters from 0 become "AAA" and the search resumes
        // at 3, giving "AAA-11" in the end.
        text.replace(open - 1, close - open + 2, repeated);
        from = open - 1 + repeated.size();
    }
}

// Each "|" loses itself and what follows it through the next ")", else the
// next "]", else the end of the text.
void KeepFirstAlternatives(QString& text)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype bar = text.indexOf(QLatin1Char('|'), from);
        if (bar <= 0)
            return;
        qsizetype end = text.indexOf(QLatin1Char(')'), bar + 1);
        if (end < 0)
            end = text.indexOf(QLatin1Char(']'), bar + 1);
        if (end < 0)
            end = text.size() - 1;
        text.remove(bar, end - bar + 1);
        // The text after the cut has moved to this position and may itself begin with "|".
        // "(a|b)|c" first becomes "(a|c", then the bar again at 2 takes the rest and leaves "(a";
        // the last pass drops the "(".
        from = bar;
    }
}

// "\n" becomes the text of group n; a group that is not there ends the pass.
void ReplaceBackReferences(QString& text)
{
    QStringList groups;
    // Groups are read once, before any replacement, so text put in below cannot change their
    // numbering.
    const int16_t count = GetCapturedMatch(text, groups);
    if (count == 0)
        return;
    qsizetype from = 0;
    while (true) {
        const qsizetype slash = text.indexOf(QLatin1Char('\\'), from);
        if (slash <= 0)
            return;
        const QChar next = slash + 1 < text.size() ? text.at(slash + 1) : QChar();
        if (next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
            const int n = next.unicode() - '0';
            // Group numbers start at 1 and have a single digit; the list counts from 0.
            if (n == 0 || n > count)
                return;
            const QString& group = groups.at(n - 1);
            text.replace(slash, 2, group);
            // On from the last character put in (the one before it for an
            // empty group).
            from = slash + group.size() - 1;
        } else {
            // Skipping the escaped character too keeps the second backslash of an escaped pair
            // from being read as the start of a reference.
            from = slash + 2;
        }
    }
}

}  // namespace

QString RepeatString(int16_t count, const QString& text)
{
    try {
        if (count <= 0)
            return QString();
        return text.repeated(count);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@RepeatString"));
    }
    return QString();
}

// Pairs each "(" with the next ")" and goes on from there, so "(a)(b)" gives "a" and "b", while a
// "(" inside a group is part of its text and gets no number. When the text has no "(", the list is
// left as it was, so callers must go by the returned count.
int16_t GetCapturedMatch(const QString& text, QStringList& groups)
{
    int16_t found = 0;
    try {
        if (text.isEmpty() || !text.contains(QLatin1Char('(')))
            return 0;
        groups.clear();
        qsizetype from = 0;
        while (true) {
            const qsizetype open = text.indexOf(QLatin1Char('('), from);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
            if (close < 0)
                break;
            // Checked before the group is added, so the count cannot wrap and still equals the
            // list's size when the error is caught below.
            if (found == std::numeric_limits<int16_t>::max())
                throw AppError::FromNumber(ErrNo::Overflow);
            groups << text.mid(open + 1, close - open - 1);
            from = close;
            ++found;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetCapturedMatch"));
    }
    return found;
}

QString GenerateSampleByPattern(const QString& pattern)
{
    try {
        QString text = pattern;
        // This must come before the repeats: "\d{3}" has to be "1{3}" by then, and the braces of
        // "\p{Lu}" would otherwise be read as a count.
        for (const Substitution& s : kSubstitutions)
            Substitute(text, s);
        // Repeats are expanded before groups are captured, so a reference copies finished text:
        // "(\d{2})\1" goes through "(1{2})\1", "(11)\1" and "(11)11" to "1111".
        ExpandQuantifiers(text);
        KeepFirstAlternatives(text);
        ReplaceBackReferences(text);
        for (const Substitution& s : kCleanUp)
            Substitute(text, s);
        return text;
    } catch (...) {
        // An exception that gets this far discards the partly rewritten text, and the caller
        // receives an empty string.
        ReportCurrentError(QStringLiteral("mXMLEdit@GenerateSampleByPattern"));
    }
    return QString();
}
