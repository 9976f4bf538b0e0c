#pragma once
// Delimited text (comma-separated values and their kin) read as RFC 4180 reads
// it, with the delimiter and the text qualifier the user chose.
//
// A field is quoted when the qualifier is its first character: inside it a
// doubled qualifier stands for one, the delimiter and line breaks belong to
// the field, and the lone qualifier after it closes it. A qualifier anywhere
// else, and text after a closing qualifier, are plain text. Blanks are never
// trimmed. Records end at the text's record break (RecordBreakOf), looked for
// outside quoted fields; a record that is empty or holds blanks only is
// skipped. A quoted field that is never closed holds the rest of the text.
//
// The split keeps one copy of the text and the places of its fields; a value
// is made only when it is asked for.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

struct DelimitedSyntax {
    std::optional<QChar> delimiter;  // none: each record is one field
    std::optional<QChar> qualifier;  // none: nothing is quoted
};

// The break between records: the first of CR LF, LF and CR that occurs
// anywhere in the text, tried in that order. Only that one break ends a
// record: with CR LF, a lone LF is part of its record.
enum class RecordBreak { None, CrLf, Lf, Cr };
RecordBreak RecordBreakOf(QStringView text);

class DelimitedTable {
public:
    // The records that are not blank, in text order.
    qsizetype RecordCount() const { return qsizetype(m_recordStart.size()); }
    // The most fields a record has; at least 1.
    int ColumnCount() const { return m_columns; }
    int FieldCount(qsizetype record) const;
    // A field's value; empty past the record's last field. The view is into
    // the text or, for a quoted field that had to be decoded, into `scratch`.
    QStringView Field(qsizetype record, int column, QString& scratch) const;
    QString Value(qsizetype record, int column) const;

    // The text's first line as it stands, up to its first record break (also
    // when it is blank).
    QStringView FirstLine() const { return QStringView(m_text).left(m_firstLineEnd); }
    // Where the qualifier of a quoted field that is never closed stands
    // (-1: none).
    qsizetype UnclosedQuote() const { return m_unclosedQuote; }
    const QString& Text() const { return m_text; }

private:
    friend DelimitedTable SplitDelimitedText(const QString& text, const DelimitedSyntax& syntax);

    // A field's end in the text, with its kind in the top bits: the value is
    // the text from its start (the record's start, or the character after the
    // previous field's delimiter) to its end as it stands, without the
    // qualifiers at either end, or decoded.
    static constexpr int kKindShift = 62;
    static constexpr uint64_t kEndMask = (uint64_t(1) << kKindShift) - 1;
    enum Kind : uint64_t { Plain = 0, Quoted = 1, Decode = 2 };

    QString m_text;
    char16_t m_qualifier = 0;
    std::vector<qsizetype> m_recordStart;  // per record, where it starts in the text
    std::vector<qsizetype> m_recordField;  // per record, its first field; one more at the end
    std::vector<uint64_t> m_fieldEnd;
    int m_columns = 1;
    qsizetype m_firstLineEnd = 0;
    qsizetype m_unclosedQuote = -1;
};

DelimitedTable SplitDelimitedText(const QString& text, const DelimitedSyntax& syntax);

// A place in a text as an editor shows it: every CR LF, LF and CR ends a line;
// the column counts characters (a pair of surrogates is one), both from 1.
struct TextPlace {
    qsizetype line = 1;
    qsizetype column = 1;
};
TextPlace PlaceInText(QStringView text, qsizetype offset);

// The encoding a delimited file is read in when it is chosen: the Unicode
// form of its byte-order mark ("UTF-8", "UTF-16" or "UTF-32"), else "UTF-8"
// when its bytes are UTF-8, else `chosen`.
QString DelimitedEncodingOf(const QByteArray& bytes, const QString& chosen);

// The text of a delimited file's bytes read in `encoding` (a name of the
// encoding list, or another IsKnownEncoding knows); a byte-order mark of
// that encoding is left out. A file holding bytes the encoding cannot read,
// or a character an XML document cannot hold (the controls but tab, LF and
// CR; U+FFFE, U+FFFF; a surrogate without its pair), is refused: `problem`
// then says what and where (the line and column as the text reads in that
// encoding), and the text is empty.
bool DecodeDelimitedBytes(const QByteArray& bytes, const QString& encoding, QString& text, QString& problem);
