#pragma once
// Document text and its bytes. A document is decoded by its byte-order mark,
// else by the encoding its XML declaration names, else as UTF-8; it is encoded
// in the encoding its declaration names, else as UTF-8. Qt converts the
// Unicode forms and Latin-1 itself; every other encoding goes through iconv.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

// Where the XML declaration that opens a text stands: "<?xml" and white space
// at the very start of the text (after its byte-order mark, when it has one),
// up to and including the first "?>". Only there is "<?xml" a declaration:
// inside a comment, after any other text, or as "<?xml-stylesheet" it is none.
// Every reading of a document's declaration from its text goes through this.
struct XmlDeclarationSpan {
    qsizetype start = -1;  // where "<?xml" stands; -1 when the text opens with no declaration
    qsizetype end = -1;    // just past its "?>"
    bool Found() const { return start >= 0; }
    // The declaration's own text, between "<?xml" and "?>".
    qsizetype InnerStart() const { return start + 5; }
    qsizetype InnerLength() const { return end - 2 - InnerStart(); }
};
XmlDeclarationSpan XmlDeclarationAtStart(QStringView text);
// The same in a document's bytes, read as ASCII (UTF-8 and the other
// ASCII-based encodings; the byte-order mark is UTF-8's).
XmlDeclarationSpan XmlDeclarationAtStart(QByteArrayView bytes);

// The encoding named by the XML declaration that opens the text (blanks and
// line breaks before it are allowed here: a document written so is still
// read, and written back, in the encoding it names); empty when there is no
// declaration or it names no encoding.
QString DeclaredEncoding(const QString& text);
// The same, read from the first bytes of an undecoded document (ASCII-based
// encodings only).
QString DeclaredEncoding(const QByteArray& bytes);

// What bytes that are not valid in the encoding a document is read in become:
// U+FFFF, which is no XML character, so that a parse of the text stops at
// their line and column instead of taking other characters for them.
inline constexpr char16_t kUndecodableMark = 0xFFFF;

// Whether an encoding name is one this program can convert (aliases of the
// encoding list included, such as "8859-1", "1252" or "MS-KANJI").
bool IsKnownEncoding(const QString& name);

// Whether a document declared in this encoding reads back as it was written:
// EncodeDocumentText's bytes give its text again through
// DecodeDocumentBytes. Not so for a name that is not known (it would be
// written in UTF-8 under another encoding's name), nor for an encoding iconv
// writes in a form whose declaration no reader finds (EBCDIC, or UTF-16 and
// UTF-32 without a byte-order mark, such as "UCS-2LE" or "UNICODEBIG").
bool EncodingReadsBack(const QString& name);

// The text of a document's bytes: by the given charset when it is a known
// encoding (as a server names it), else by the byte-order mark, else by the
// declared encoding, else as UTF-8. A byte-order mark never becomes part of the
// text; bytes that are not valid in the chosen encoding become
// kUndecodableMark. So does the byte-order mark when the declaration names an
// encoding it contradicts, and the start of a document whose declaration,
// readable as ASCII, names UTF-16 or UTF-32.
QString DecodeDocumentBytes(const QByteArray& bytes, const QString& charset = QString());

// The byte-order mark a document's file starts with, which its saves keep:
// UTF-8's, or the mark of UTF-16 or UTF-32 in either byte order.
enum class ByteOrderMark : uint8_t {
    None,
    Utf8,
    LittleEndian,
    BigEndian,
};
// The mark the bytes start with (the first four suffice).
ByteOrderMark ByteOrderMarkOf(QByteArrayView bytes);

// The bytes of a document's text in the encoding its declaration names (UTF-8
// when it names none or one that is not known). UTF-16 and UTF-32 are written
// with a byte-order mark, and so is UCS-2, as UTF-16 that holds no character
// beyond U+FFFF. `mark` is the mark of the file the text came from: a UTF-8
// mark is written again when the text goes in UTF-8, and a big-endian one
// writes UTF-16, UCS-2, UTF-32 and UCS-4 big-endian; otherwise they go
// little-endian. A declaration that names the byte order ("UTF-16BE") is
// written in that order. A character the declared encoding cannot represent
// is written as a character reference ("&#1030;") in text and attribute
// values; in a name, comment, processing instruction, CDATA section or the
// document type declaration no reference can stand for it, and AppError 5 is
// thrown naming the character, its line and its column, so nothing is
// written lossily.
QByteArray EncodeDocumentText(const QString& text, ByteOrderMark mark = ByteOrderMark::None);

// The first byte at which the bytes stop being UTF-8 (-1: none): overlong
// forms, surrogates, code points beyond U+10FFFF and a character cut off at
// the end are not UTF-8 (nor anything DecodeDocumentBytes would mark).
qsizetype FirstNonUtf8Byte(const QByteArray& bytes);

// UTF-8 of a text in a buffer of its own size (QString::toUtf8 makes room
// for three bytes a unit first, which for a large document is much).
QByteArray Utf8Exact(QStringView text);

// A document's text as read: its own UTF-8 bytes when they are the text as
// they stand (decoding them would give exactly those characters: valid UTF-8,
// no encoding but UTF-8 declared, no byte-order mark but UTF-8's, which is
// left out), else the text decoded. The bytes go on as they are, to the
// parser and to the text pane, with no text made of them.
struct DocumentText {
    DocumentText() = default;
    DocumentText(const QString& decoded) : text(decoded) {}
    QString text;     // the decoded text, when it is not bytes
    QByteArray utf8;  // the bytes
    bool isUtf8 = false;

    bool IsEmpty() const { return isUtf8 ? utf8.isEmpty() : text.isEmpty(); }
    // Empty or blanks (U+0020) only.
    bool IsBlank() const;
    // The text (made from the bytes when it is bytes).
    QString ToString() const;
};

// DecodeDocumentBytes as a DocumentText: the bytes themselves where they can
// stand for the text.
DocumentText ReadDocumentText(const QByteArray& bytes, const QString& charset = QString());
