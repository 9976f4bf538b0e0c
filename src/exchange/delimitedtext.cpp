/*
 * Decodes a delimited file's bytes, splits the text into fields and hands out their values.
 * DelimitedEncodingOf names an encoding, DecodeDelimitedBytes turns the bytes into text or a
 * refusal, and SplitDelimitedText finds the record break and then walks the text record by record.
 * The table it fills holds offsets into its own text, not pointers, and Field works out a value's
 * bounds from neighbouring offsets. PlaceOf turns an offset into a line and column for the
 * messages, over bytes and UTF-16 units alike.
 */
#include "exchange/delimitedtext.h"

#include "platform/longwork.h"
#include "platform/textcodec.h"

#include <QStringDecoder>
#include <algorithm>

RecordBreak RecordBreakOf(QStringView text)
{
    // Each search is one fast scan for a single character.
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 1)) {
        // One pair anywhere settles it: in a CR b CR LF c the lone CR at the front is passed over
        // and stays part of its record.
        if (at + 1 < text.size() && text[at + 1] == u'\n')
            return RecordBreak::CrLf;
    }
    if (text.contains(u'\n'))
        return RecordBreak::Lf;
    if (text.contains(u'\r'))
        return RecordBreak::Cr;
    return RecordBreak::None;
}

DelimitedTable SplitDelimitedText(const QString& text, const DelimitedSyntax& syntax)
{
    DelimitedTable t;
    t.m_text = text;
    const QStringView view(t.m_text);
    const char16_t* s = reinterpret_cast<const char16_t*>(view.utf16());
    const qsizetype n = view.size();

    // -1 never matches a character.
    const int delimiter = syntax.delimiter ? int(syntax.delimiter->unicode()) : -1;
    const int qualifier = syntax.qualifier ? int(syntax.qualifier->unicode()) : -1;
    t.m_qualifier = syntax.qualifier ? syntax.qualifier->unicode() : 0;
    const RecordBreak recordBreak = RecordBreakOf(view);
    const int breakChar = recordBreak == RecordBreak::Lf ? u'\n' : recordBreak == RecordBreak::None ? -1 : u'\r';
    const bool crlf = recordBreak == RecordBreak::CrLf;
    const qsizetype breakLength = crlf ? 2 : 1;
    // The highest character that ends an unquoted field: anything above it
    // needs no further test.
    const int highestStop = std::max(delimiter, breakChar);

    t.m_firstLineEnd = -1;
    size_t columns = 1;
    qsizetype pos = 0;
    WorkStage(QStringLiteral("Splitting the text ..."), n);
    while (pos < n) {
        WorkStep(pos);
        const qsizetype recordStart = pos;
        // Fields are pushed before it is known whether the record counts; this mark lets those of
        // a blank one be taken back.
        const size_t firstField = t.m_fieldEnd.size();
        qsizetype recordEnd = n;
        for (;;) {
            uint64_t kind = DelimitedTable::Plain;
            if (pos < n && s[pos] == qualifier) {
                qsizetype p = pos + 1;
                bool doubled = false;
                bool closed = false;
                for (;;) {
                    const qsizetype q = view.indexOf(QChar(char16_t(qualifier)), p);
                    if (q < 0)
                        break;
                    if (q + 1 < n && s[q + 1] == qualifier) {
                        doubled = true;
                        p = q + 2;
                        continue;
                    }
                    p = q + 1;
                    closed = true;
                    break;
                }
                if (!closed) {
                    // Read to the end, as the RFC's readers do.
                    if (t.m_unclosedQuote < 0)
                        t.m_unclosedQuote = pos;
                    // Decode, not Quoted: there is no closing qualifier, and Quoted would cut off
                    // the last character of the value.
                    t.m_fieldEnd.push_back(uint64_t(n) | (uint64_t(DelimitedTable::Decode) << DelimitedTable::kKindShift));
                    pos = n;
                    break;
                }
                kind = doubled ? DelimitedTable::Decode : DelimitedTable::Quoted;
                pos = p;
            }
            // The unquoted part: to the delimiter, the record break or the end.
            qsizetype p = pos;
            for (; p < n; ++p) {
                const int c = s[p];
                if (c > highestStop)
                    continue;
                if (c == delimiter)
                    break;
                if (c == breakChar && (!crlf || (p + 1 < n && s[p + 1] == u'\n')))
                    break;
            }
            // Quoted strips one character at each end, which fits only when the closing qualifier
            // is the field's last character.
            if (kind != DelimitedTable::Plain && p != pos)
                kind = DelimitedTable::Decode;  // text after the closing qualifier
            t.m_fieldEnd.push_back(uint64_t(p) | (kind << DelimitedTable::kKindShift));
            if (p < n && s[p] == delimiter) {
                // At the end of the text this leads to one more pass, which adds an empty field:
                // the text a, has the field ends 1 and 2.
                pos = p + 1;
                continue;
            }
            recordEnd = p;
            pos = p < n ? p + breakLength : n;
            break;
        }
        if (t.m_firstLineEnd < 0)
            t.m_firstLineEnd = recordEnd;
        // A record that is empty or holds blanks only is no record.
        bool blank = true;
        // Only the space counts as blank, and an empty record leaves the flag true. With the space
        // as delimiter a record of spaces is dropped as well, whatever fields it was split into.
        for (qsizetype i = recordStart; i < recordEnd && blank; ++i)
            blank = s[i] == u' ';
        if (blank) {
            t.m_fieldEnd.resize(firstField);
            continue;
        }
        t.m_recordStart.push_back(recordStart);
        t.m_recordField.push_back(qsizetype(firstField));
        columns = std::max(columns, t.m_fieldEnd.size() - firstField);
    }
    if (t.m_firstLineEnd < 0)
        t.m_firstLineEnd = 0;
    // The closing entry lets each record, the last one too, find its field count by subtraction.
    // For a,b LF c the entries are 0, 2, 3, the field ends 1, 3, 5 and the record starts 0, 4.
    t.m_recordField.push_back(qsizetype(t.m_fieldEnd.size()));
    t.m_columns = int(std::min<size_t>(columns, size_t(INT32_MAX)));
    return t;
}

int DelimitedTable::FieldCount(qsizetype record) const
{
    if (record < 0 || record >= RecordCount())
        return 0;
    return int(m_recordField[size_t(record) + 1] - m_recordField[size_t(record)]);
}

QStringView DelimitedTable::Field(qsizetype record, int column, QString& scratch) const
{
    if (record < 0 || record >= RecordCount() || column < 0)
        return {};
    const size_t first = size_t(m_recordField[size_t(record)]);
    const size_t index = first + size_t(column);
    // A record may be shorter than ColumnCount; without this test the column would run into the
    // next record's fields.
    if (index >= size_t(m_recordField[size_t(record) + 1]))
        return {};
    // The first column cannot be reckoned from the previous field's end, since a two-character
    // break or skipped records may lie between. Later columns start one past the delimiter: in a,b
    // the first field ends at 1 and b starts at 2.
    const qsizetype start = column == 0 ? m_recordStart[size_t(record)] : qsizetype(m_fieldEnd[index - 1] & kEndMask) + 1;
    const qsizetype end = qsizetype(m_fieldEnd[index] & kEndMask);
    const auto kind = Kind(m_fieldEnd[index] >> kKindShift);
    const QStringView raw = QStringView(m_text).mid(start, end - start);
    if (kind == Plain)
        return raw;
    if (kind == Quoted)
        return raw.mid(1, raw.size() - 2);
    // A doubled qualifier is one, the lone one closes the quoted part, and
    // what follows it is plain text.
    scratch.clear();
    const QChar q(m_qualifier);
    qsizetype from = 1;
    // For "a""b"c, a is added, the doubled qualifier adds one and moves from to 4, b is added, and
    // the lone qualifier at 5 lets c follow, which gives a"bc.
    for (;;) {
        const qsizetype at = raw.indexOf(q, from);
        if (at < 0) {
            scratch += raw.mid(from);  // never closed
            break;
        }
        scratch += raw.mid(from, at - from);
        if (at + 1 < raw.size() && raw[at + 1] == q) {
            scratch += q;
            from = at + 2;
            continue;
        }
        scratch += raw.mid(at + 1);
        break;
    }
    return scratch;
}

QString DelimitedTable::Value(qsizetype record, int column) const
{
    QString scratch;
    // toString copies the characters, which is needed because the view may point into the local
    // scratch.
    return Field(record, column, scratch).toString();
}

namespace {

// The line and column of a unit of a text, `continuation` telling the units
// that do not start a character.
template <typename Unit, typename IsContinuation>
TextPlace PlaceOf(const Unit* s, qsizetype n, qsizetype offset, IsContinuation continuation)
{
    TextPlace place;
    offset = std::clamp<qsizetype>(offset, 0, n);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (s[i] == Unit('\r')) {
            if (i + 1 < offset && s[i + 1] == Unit('\n'))
                ++i;
        } else if (s[i] != Unit('\n')) {
            continue;
        }
        ++place.line;
        lineStart = i + 1;
    }
    // The column starts at 1 and grows by one for each character begun before the offset; a
    // two-byte UTF-8 letter adds one, not two.
    for (qsizetype i = lineStart; i < offset; ++i) {
        if (!continuation(s[i]))
            ++place.column;
    }
    return place;
}

// The first character that an XML document cannot hold (-1: none).
qsizetype FirstNonXmlCharacter(QStringView text)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Most text is passed here with one test; U+E000 to U+FFFD match none of the cases below
        // and are accepted too.
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c < 0x20) {
            if (c != u'\t' && c != u'\n' && c != u'\r')
                return i;
        } else if (c >= 0xFFFE) {
            return i;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= n || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
                return i;
            // Steps over the low half, which would otherwise be taken for one without its pair.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return i;
        }
    }
    return -1;
}

}  // namespace

TextPlace PlaceInText(QStringView text, qsizetype offset)
{
    return PlaceOf(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), offset,
                   [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; });
}

namespace {

bool IsUtf8Name(const QString& encoding)
{
    const QString name = encoding.trimmed().toUpper().replace(QLatin1Char('_'), QLatin1Char('-'));
    return name == QLatin1String("UTF-8") || name == QLatin1String("UTF8");
}

QString Unreadable(const QString& encoding, const TextPlace& at)
{
    return QStringLiteral("The file is not %1 text: the byte at line %2, column %3 cannot be read as %1. Nothing was "
                          "imported; choose the encoding the file is written in.")
        .arg(encoding)
        .arg(at.line)
        .arg(at.column);
}

}  // namespace

QString DelimitedEncodingOf(const QByteArray& bytes, const QString& chosen)
{
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        switch (*marked) {
        case QStringConverter::Utf8: return QStringLiteral("UTF-8");
        case QStringConverter::Utf16:
        case QStringConverter::Utf16LE:
        case QStringConverter::Utf16BE: return QStringLiteral("UTF-16");
        case QStringConverter::Utf32:
        case QStringConverter::Utf32LE:
        case QStringConverter::Utf32BE: return QStringLiteral("UTF-32");
        default: break;
        }
    }
    // Plain ASCII is valid UTF-8 too, so without a mark the chosen encoding counts only when some
    // byte breaks UTF-8's rules.
    return FirstNonUtf8Byte(bytes) < 0 ? QStringLiteral("UTF-8") : chosen;
}

bool DecodeDelimitedBytes(const QByteArray& bytes, const QString& encoding, QString& text, QString& problem)
{
    // Both results are cleared first and the text is set only at the very end, so each refusal
    // leaves it empty.
    text.clear();
    problem.clear();
    QString decoded;
    if (IsUtf8Name(encoding)) {
        // Stateless, a character cut off at the end is an error; the mark
        // is left out of the text.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        decoded = decoder.decode(bytes);
        if (decoder.hasError()) {
            // The decoder tells only that it failed, so the bytes are searched for the place. Line
            // and column are counted over the bytes themselves, with 0x80 to 0xBF as the units
            // that begin no character.
            const qsizetype bad = FirstNonUtf8Byte(bytes);
            if (bad >= 0) {
                problem = Unreadable(encoding, PlaceOf(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                       bytes.size(), bad,
                                                       [](unsigned char b) { return b >= 0x80 && b <= 0xBF; }));
                return false;
            }
        }
    } else {
        if (!IsKnownEncoding(encoding)) {
            problem = QStringLiteral("The encoding %1 is not known. Nothing was imported.").arg(encoding);
            return false;
        }
        // What the encoding cannot read comes as the stand-ins of its
        // bytes, after the text read before them.
        decoded = DecodeDocumentBytes(bytes, encoding);
        const qsizetype bad = FirstStandIn(decoded);
        if (bad >= 0) {
            problem = Unreadable(encoding, PlaceInText(decoded, bad));
            return false;
        }
    }
    const qsizetype bad = FirstNonXmlCharacter(decoded);
    if (bad >= 0) {
        const TextPlace at = PlaceInText(decoded, bad);
        // Padding gives at least four digits: a vertical tab, 0xB, is shown as U+000B.
        problem = QStringLiteral("Line %1, column %2 of the file holds the character U+%3, which an XML document "
                                 "cannot hold. Nothing was imported.")
                      .arg(at.line)
                      .arg(at.column)
                      .arg(QString::number(decoded.at(bad).unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
        return false;
    }
    text = std::move(decoded);
    return true;
}
