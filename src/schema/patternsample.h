#pragma once
// A sample value made from a pattern facet's regular expression, without a
// regular-expression engine: the pattern text is rewritten in five passes.
//
// 1. A fixed, ordered table turns escapes, common character classes and
//    Unicode property classes into sample characters ("\d" "1", "[A-Z]" "A",
//    "\p{Lu}" "A", ...).
// 2. A quantifier "{n}" or "{m,n}" repeats the one character before it n
//    (m) times; a "{" at the very start stops the pass.
// 3. An alternation keeps its first alternative: from a "|" through the
//    next ")" (else "]", else the end) is deleted.
// 4. A back-reference "\n" becomes the text of group n (groups as
//    GetCapturedMatch finds them; a missing group stops the pass).
// 5. The metacharacters left ("[", "]", "+", "*", "?", "(", ")", "\", "^")
//    go, an unescaped "." becomes "a" and an escaped one stays a ".".
//
// The result is a plausible sample for common patterns, not a guaranteed
// match. A count beyond the 16-bit range makes the sample empty.

#include <QString>
#include <QStringList>
#include <cstdint>

QString GenerateSampleByPattern(const QString& pattern);
// The text `count` times; "" for a count of 0 or less.
QString RepeatString(int16_t count, const QString& text);
// The group texts of a pattern: from each "(" to the first ")" after it,
// exclusive; the next search starts at that ")", so groups do not nest. Fills
// `groups` (from index 0) and returns their number; 0 with `groups` untouched
// for an empty text or one without "(".
int16_t GetCapturedMatch(const QString& text, QStringList& groups);
