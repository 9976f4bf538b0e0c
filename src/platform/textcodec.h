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
// at the very start of the text, up to and including the first "?>". Only
// there is "<?xml" a declaration: inside a comment, after any other text, or
// as "<?xml-stylesheet" it is none. A file's own byte-order mark is left out
// before its text comes here, so a U+FEFF at the start of a text is a
// character (the parse refuses it there), and a declaration after it none.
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
// ASCII-based encodings), its mark left out.
XmlDeclarationSpan XmlDeclarationAtStart(QByteArrayView bytes);

// The encoding named by the XML declaration that opens the text (blanks and
// line breaks before it are allowed here: a document written so is still
// read, and written back, in the encoding it names); empty when there is no
// declaration or it names no encoding.
QString DeclaredEncoding(const QString& text);
// The same, read from the first bytes of an undecoded document (ASCII-based
// encodings only).
QString DeclaredEncoding(const QByteArray& bytes);

// A byte that cannot be read in the encoding its document is read in is kept
// in the text as a character of its own, its stand-in: U+10FE00 plus the
// byte's value, from the last private-use plane, which no document in use
// holds. The text pane shows it as the byte ("xE9"), the parse refuses it
// where it stands (the text is not well-formed until it goes), and every
// write of the text puts the byte back, whatever encoding the text is
// written in. One more character of the plane stands where the bytes of a
// file contradict its declaration (a byte-order mark of another Unicode
// form, a declaration that a file of this form cannot have): the parse
// refuses it as well, and it is written as nothing.
// A text read from bytes holds these characters only as stand-ins: the same
// characters in the bytes are themselves read as the stand-ins of their
// bytes, so that they too are written back as they came.
inline constexpr char32_t kUnreadByteBase = 0x10FE00;
inline constexpr char32_t kFormClash = 0x10FDFF;
// Whether a character is a stand-in (an unread byte's, or the clash's).
constexpr bool IsStandIn(char32_t c) { return c >= kFormClash && c <= kUnreadByteBase + 0xFF; }
// The stand-in of a byte, as text (a surrogate pair).
QString UnreadByteText(uchar byte);
// Where the first stand-in stands: a UTF-16 offset in a text, a byte offset
// in UTF-8; -1 when none does.
qsizetype FirstStandIn(QStringView text);
qsizetype FirstStandIn(QByteArrayView utf8);

// Whether an encoding name is one this program can convert (aliases of the
// encoding list included, such as "8859-1", "1252" or "MS-KANJI").
bool IsKnownEncoding(const QString& name);

// Whether a document declared in this encoding reads back as it was written:
// EncodeDocumentText's bytes give its text again through
// DecodeDocumentBytes. Not so for a name that is not known (it would be
// written in UTF-8 under another encoding's name), nor for an encoding iconv
// writes in a form whose declaration no reader finds (EBCDIC, or a form of
// UTF-16 or UCS-4 that iconv writes in an order the first bytes do not tell).
bool EncodingReadsBack(const QString& name);

// The text of a document's bytes: by the given charset when it is a known
// encoding (as a server names it), else by the byte-order mark, else by the
// form its first four bytes give "<?" in (UTF-16 or UCS-4 in either byte
// order, as XML's rules for detecting an encoding read them) and the
// encoding its declaration names, else by the declared encoding, else as
// UTF-8. A byte-order mark never becomes part of the text; each byte that is
// not valid in the chosen encoding becomes its stand-in (kUnreadByteBase).
// The text starts with kFormClash where the bytes contradict the
// declaration: a byte-order mark of another Unicode form than the one
// declared, first bytes of UTF-16 or UCS-4 with no declaration of that form
// and order, or a declaration readable as ASCII that names UTF-16 or UTF-32.
QString DecodeDocumentBytes(const QByteArray& bytes, const QString& charset = QString());

// The form of a document's file that its saves keep: its byte-order mark
// (UTF-8's, or the mark of UTF-16 or UTF-32 in either byte order), or, for a
// file of UTF-16 or UCS-4 with no mark (its first bytes "<?" in that form),
// that form and its byte order. None: a file in an ASCII-based encoding with
// no mark, or a text that came from no file.
enum class ByteOrderMark : uint8_t {
    None,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian,
    Utf16UnmarkedLittleEndian,
    Utf16UnmarkedBigEndian,
    Ucs4UnmarkedLittleEndian,
    Ucs4UnmarkedBigEndian,
};
// The mark the bytes start with, or their unmarked form (the first four
// bytes suffice).
ByteOrderMark ByteOrderMarkOf(QByteArrayView bytes);

// The bytes of a document's text in the encoding its declaration names.
// `mark` is the form of the file the text came from, which the bytes keep
// where the declaration leaves it open:
// - A text that declares no encoding (or one that is not known) goes in
//   the form of a file of UTF-16 or UTF-32 with its mark (as XML reads such
//   a file), else in UTF-8, with UTF-8's mark when the file had it.
// - UTF-16 and UTF-32 (UCS-2 and UCS-4) declared with no byte order go in
//   the file's byte order, little-endian when it had none, with their mark
//   unless the file had none; a declaration that names the byte order
//   ("UTF-16BE") is written in that order. UTF-8 gets the mark of a file
//   that had it. UCS-2 is written as XML's readers read it, as UTF-16
//   (a character beyond U+FFFF as its surrogate pair); UCS-2 in a named
//   byte order ("UCS-2LE") holds no character beyond U+FFFF, which goes as
//   a reference as below.
// - A text whose file contradicted its declaration (it starts with
//   kFormClash) goes in the form of that file, so that it reads back as it
//   was; with no file form known, as its declaration says, but a
//   declaration of UTF-16 or UTF-32 (readable as ASCII, so in an
//   ASCII-based file) in UTF-8.
// A text whose first character is U+FEFF is written in a Unicode form with
// that form's mark before it, so that the character is not read as the mark.
// Each stand-in of an unread byte is written as that byte, and the clash as
// nothing. A character the declared encoding cannot represent is written as
// a character reference ("&#1030;") in text and attribute values; in a name
// (an entity reference's too), comment, processing instruction, CDATA
// section or the document type declaration no reference can stand for it,
// and AppError 5 is thrown naming the character, its line and its column,
// so nothing is written lossily.
QByteArray EncodeDocumentText(const QString& text, ByteOrderMark mark = ByteOrderMark::None);

// The first byte at which the bytes stop being UTF-8 (-1: none): overlong
// forms, surrogates, code points beyond U+10FFFF and a character cut off at
// the end are not UTF-8 (DecodeDocumentBytes reads each such byte as its
// stand-in).
qsizetype FirstNonUtf8Byte(const QByteArray& bytes);

// Valid UTF-8 as text, a U+FEFF at its start kept as the character it is
// (QString::fromUtf8 would drop it as a byte-order mark: a file's own mark
// is left out before its bytes come here).
QString Utf8Text(QByteArrayView bytes);

// UTF-8 of a text in a buffer of its own size (QString::toUtf8 makes room
// for three bytes a unit first, which for a large document is much).
QByteArray Utf8Exact(QStringView text);

// A document's text as read: its own UTF-8 bytes when they are the text as
// they stand (decoding them would give exactly those characters: valid UTF-8
// with no character of the stand-ins, no encoding but UTF-8 declared, no
// form but UTF-8's, whose mark is left out), else the text decoded. The bytes go on as they are, to the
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
