#include "platform/error.h"
#include "platform/textcodec.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

QByteArray Utf16Le(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// A text in UTF-16 (a character beyond U+FFFF as its surrogate pair) or
// UTF-32 of either byte order, with no mark.
QByteArray Wide(const QString& s, int width, bool big)
{
    QByteArray out;
    QList<uint> units;
    if (width == 16) {
        for (const QChar c : s)
            units << c.unicode();
    } else {
        units = s.toUcs4();
    }
    for (const uint c : units)
        for (int k = 0; k < width / 8; ++k)
            out += char(c >> (big ? 8 * (width / 8 - 1 - k) : 8 * k));
    return out;
}

// The stand-ins of bytes that could not be read, and the clash of a file's
// form with its declaration, as a text holds them.
QString Kept(const QByteArray& bytes)
{
    QString out;
    for (const char b : bytes)
        out += UnreadByteText(uchar(b));
    return out;
}
const QString kClash = QString::fromUcs4(&kFormClash, 1);

TEST(TextCodec, DeclaredEncodingIsReadOnlyFromTheDeclarationAtTheStart)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "ISO-8859-1"},
        {"<?xml version='1.0' encoding = 'utf-16' standalone='yes'?>", "utf-16"},
        {"\r\n  <?xml version=\"1.0\" encoding=\"1252\"?>", "1252"},
        {"<?xml version=\"1.0\"?><a encoding=\"x\"/>", ""},
        {"<a/><?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", ""},
        {"<?xml-stylesheet encoding=\"ISO-8859-1\"?>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeclaredEncoding(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(DeclaredEncoding(QByteArray(c.text)), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(TextCodec, DecodesByCharsetThenMarkThenDeclarationThenUtf8)
{
    const QString euro = QStringLiteral("<a>\u00e9\u20ac</a>");
    const struct {
        const char* what;
        QByteArray bytes;
        QString charset;
        QString expected;
    } cases[] = {
        {"plain UTF-8", euro.toUtf8(), {}, euro},
        {"UTF-8 mark", "\xEF\xBB\xBF" + euro.toUtf8(), {}, euro},
        {"UTF-16LE mark", "\xFF\xFE" + Utf16Le(euro), {}, euro},
        {"UTF-16BE mark", QByteArray("\xFE\xFF\x00<\x00\xE9", 6), {}, QStringLiteral("<\u00e9")},
        {"Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", {},
         QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><a>\u00e9</a>")},
        {"list alias 1252 declared", "<?xml version='1.0' encoding='1252'?>\x80", {},
         QStringLiteral("<?xml version='1.0' encoding='1252'?>\u20ac")},
        // A declaration readable as ASCII that names UTF-16: the document is
        // not in its encoding, which a parse must say at the start.
        {"UTF-16 declared, no mark: the bytes are ASCII-based", "<?xml version='1.0' encoding='UTF-16'?><a/>", {},
         kClash + QStringLiteral("<?xml version='1.0' encoding='UTF-16'?><a/>")},
        {"unknown encoding declared", "<?xml version='1.0' encoding='x-none'?>\xC3\xA9", {},
         QStringLiteral("<?xml version='1.0' encoding='x-none'?>\u00e9")},
        {"charset before declaration", "<?xml version='1.0' encoding='UTF-8'?>\xE9", QStringLiteral("iso-8859-1"),
         QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\u00e9")},
        {"unknown charset falls through", "\xC3\xA9", QStringLiteral("bogus"), QStringLiteral("\u00e9")},
        {"UCS-2 charset, a surrogate pair", Utf16Le(QStringLiteral("<a>\U0001F600</a>")), QStringLiteral("UCS-2"),
         QStringLiteral("<a>\U0001F600</a>")},
        // Each byte that is not valid where it stands is kept as its
        // stand-in; nothing is read as another encoding.
        {"not UTF-8, nothing declared", "caf\xE9 \x80", {}, "caf" + Kept("\xE9") + " " + Kept("\x80")},
        {"UTF-8 with one bad byte", "caf\xC3\xA9 \xFF caf\xC3\xA9", {}, QStringLiteral("caf\u00e9 ") + Kept("\xFF") + QStringLiteral(" caf\u00e9")},
        {"invalid byte in declared UTF-8", "<?xml version='1.0' encoding='UTF-8'?>a\xFF" "b", {},
         "<?xml version='1.0' encoding='UTF-8'?>a" + Kept("\xFF") + "b"},
        {"UTF-8 of a surrogate, cut short, past U+10FFFF, overlong", "a\xED\xA0\x80" "b\xE2\x82" "c\xF7\x80\x80\x80" "d\xC0\xAF", {},
         "a" + Kept("\xED\xA0\x80") + "b" + Kept("\xE2\x82") + "c" + Kept("\xF7\x80\x80\x80") + "d" + Kept("\xC0\xAF")},
        {"UTF-8 of a stand-in's own character", "a\xF4\x8F\xBB\xA9" "b", {}, "a" + Kept("\xF4\x8F\xBB\xA9") + "b"},
        {"unknown encoding declared, a byte not UTF-8", "<?xml version='1.0' encoding='X-NONE-1'?>\xE9", {},
         "<?xml version='1.0' encoding='X-NONE-1'?>" + Kept("\xE9")},
        {"UTF-16 with a lone surrogate", QByteArray("\xFF\xFE<\x00\x00\xD8>\x00", 8), {}, "<" + Kept(QByteArray("\x00\xD8", 2)) + ">"},
        {"UTF-16 cut off in a unit", QByteArray("\xFE\xFF\x00<\x00", 5), {}, "<" + Kept(QByteArray("\x00", 1))},
        {"UTF-32 past U+10FFFF", QByteArray("\xFF\xFE\x00\x00<\x00\x00\x00\x00\x00\x11\x00", 12), {},
         "<" + Kept(QByteArray("\x00\x00\x11\x00", 4))},
        // With no mark, "<?" in UTF-16 or "<" in UCS-4 tells the form, and
        // the declaration must name it (and the same order, if any).
        {"UTF-16LE, no mark", Utf16Le(QStringLiteral("<?xml version='1.0' encoding='UTF-16LE'?><a>\u20ac</a>")), {},
         QStringLiteral("<?xml version='1.0' encoding='UTF-16LE'?><a>\u20ac</a>")},
        {"UTF-16BE, no mark", Wide(QStringLiteral("<?xml encoding='UTF-16'?>\u20ac"), 16, true), {},
         QStringLiteral("<?xml encoding='UTF-16'?>\u20ac")},
        {"UCS-4BE, no mark", Wide(QStringLiteral("<?xml encoding='UCS-4'?>\u20ac"), 32, true), {},
         QStringLiteral("<?xml encoding='UCS-4'?>\u20ac")},
        {"UCS-4LE, no mark, declared UTF32", Wide(QStringLiteral("<?xml encoding='UTF32'?>\u20ac"), 32, false), {},
         QStringLiteral("<?xml encoding='UTF32'?>\u20ac")},
        {"UTF-16LE, no mark, declared big-endian", Utf16Le(QStringLiteral("<?xml version='1.0' encoding='UTF-16BE'?><a/>")), {},
         kClash + QStringLiteral("<?xml version='1.0' encoding='UTF-16BE'?><a/>")},
        {"UTF-16LE, no mark, no encoding declared", Utf16Le(QStringLiteral("<?xml version='1.0'?><a/>")), {},
         kClash + QStringLiteral("<?xml version='1.0'?><a/>")},
        // A mark that contradicts the declaration: the clash where it stood.
        {"UTF-8 mark, Latin-1 declared", "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><a/>", {},
         kClash + QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><a/>")},
        {"UTF-16 mark, UTF-8 declared", "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><a/>")), {},
         kClash + QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><a/>")},
        {"UTF-16 mark, UTF-16 declared", "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version='1.0' encoding='utf-16'?><a/>")), {},
         QStringLiteral("<?xml version='1.0' encoding='utf-16'?><a/>")},
        {"invalid byte in an iconv encoding", "<?xml version='1.0' encoding='SHIFT-JIS'?>\x82\xA0\xFF",
         {}, QStringLiteral("<?xml version='1.0' encoding='SHIFT-JIS'?>\u3042") + Kept("\xFF")},
        {"an iconv encoding's sequence cut off at the end", "<?xml version='1.0' encoding='EUC-JP'?>a\x8F\xA1",
         {}, "<?xml version='1.0' encoding='EUC-JP'?>a" + Kept("\x8F\xA1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeDocumentBytes(c.bytes, c.charset), c.expected) << c.what;
}

TEST(TextCodec, EncodesByDeclarationAndRoundTrips)
{
    const QString body = QStringLiteral("<a>caf\u00e9</a>\r\n");
    const struct {
        QString declaration;
        QByteArray expectedBody;  // the bytes of `body` in that encoding
    } cases[] = {
        {QString(), body.toUtf8()},
        {QStringLiteral("<?xml version=\"1.0\"?>"), body.toUtf8()},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), body.toLatin1()},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"8859-1\"?>"), body.toLatin1()},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"1252\"?>"), body.toLatin1()},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"x-unknown\"?>"), body.toUtf8()},
    };
    for (const auto& c : cases) {
        const QString text = c.declaration + body;
        const QByteArray bytes = EncodeDocumentText(text);
        EXPECT_TRUE(bytes.endsWith(c.expectedBody)) << qPrintable(c.declaration);
        EXPECT_EQ(DecodeDocumentBytes(bytes), text) << qPrintable(c.declaration);
    }
    // UTF-16 is written with its mark, so that it reads back without a declaration being readable.
    const QString wide = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body;
    const QByteArray wideBytes = EncodeDocumentText(wide);
    EXPECT_TRUE(wideBytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(DecodeDocumentBytes(wideBytes), wide);
}

// The byte-order mark of the file a text came from: UTF-16 and UTF-32 (UCS-2
// and UCS-4) declared with no byte order are written in the mark's order,
// little-endian without one; a declared order stands; UTF-8 gets its mark
// back only from a file that had it. Each reads back as the text, and is
// written again as it is when its own mark is kept.
TEST(TextCodec, AFilesByteOrderMarkIsKept)
{
    using M = ByteOrderMark;
    const struct {
        const char* encoding;
        M mark;
        QByteArray start;  // the mark and the "<" that follows it
    } cases[] = {
        {"UTF-16", M::None, QByteArray("\xFF\xFE<\0", 4)},
        {"UTF-16", M::Utf16LittleEndian, QByteArray("\xFF\xFE<\0", 4)},
        {"UTF-16", M::Utf16BigEndian, QByteArray("\xFE\xFF\0<", 4)},
        {"UCS-2", M::Utf16BigEndian, QByteArray("\xFE\xFF\0<", 4)},
        {"UCS-2", M::Utf16LittleEndian, QByteArray("\xFF\xFE<\0", 4)},
        {"UTF-32", M::Utf32BigEndian, QByteArray("\0\0\xFE\xFF\0\0\0<", 8)},
        {"UCS-4", M::Utf32BigEndian, QByteArray("\0\0\xFE\xFF\0\0\0<", 8)},
        {"UTF-32", M::Utf32LittleEndian, QByteArray("\xFF\xFE\0\0<\0\0\0", 8)},
        {"UTF-16LE", M::Utf16BigEndian, QByteArray("\xFF\xFE<\0", 4)},
        {"UTF-16BE", M::Utf16LittleEndian, QByteArray("\xFE\xFF\0<", 4)},
        {"UTF-8", M::Utf8, QByteArray("\xEF\xBB\xBF<")},
        {"UTF-8", M::Utf16BigEndian, QByteArray("<")},
        {"UTF32", M::Utf32BigEndian, QByteArray("\0\0\xFE\xFF\0\0\0<", 8)},
        {"UCS-4BE", M::None, QByteArray("\0\0\xFE\xFF\0\0\0<", 8)},
        {"UCS-2LE", M::Utf16BigEndian, QByteArray("\xFF\xFE<\0", 4)},
        // A file that came with no mark is written with none.
        {"UTF-16LE", M::Utf16UnmarkedLittleEndian, QByteArray("<\0?\0", 4)},
        {"UTF-16", M::Utf16UnmarkedBigEndian, QByteArray("\0<\0?", 4)},
        {"UTF-16BE", M::Utf16UnmarkedLittleEndian, QByteArray("\0<\0?", 4)},
        {"UCS-2BE", M::Utf16UnmarkedBigEndian, QByteArray("\0<\0?", 4)},
        {"UCS-4", M::Ucs4UnmarkedBigEndian, QByteArray("\0\0\0<", 4)},
        {"UTF-32LE", M::Ucs4UnmarkedLittleEndian, QByteArray("<\0\0\0", 4)},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<a>\u20ac</a>\r\n")
                                 .arg(QLatin1String(c.encoding));
        const QByteArray bytes = EncodeDocumentText(text, c.mark);
        EXPECT_EQ(bytes.left(c.start.size()).toHex().toStdString(), c.start.toHex().toStdString())
            << c.encoding << " " << int(c.mark);
        EXPECT_EQ(DecodeDocumentBytes(bytes), text) << c.encoding << " " << int(c.mark);
        // Opened again and saved, the file is written as it is.
        EXPECT_TRUE(EncodeDocumentText(text, ByteOrderMarkOf(bytes)) == bytes) << c.encoding << " " << int(c.mark);
    }
}

TEST(TextCodec, Utf7KeepsTheMarkupReadable)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\r\n"
                                        "<a b=\"1+1\">caf\u00e9 \u20ac\u20ac~\\- \U0001F600-x</a>");
    const QByteArray bytes = EncodeDocumentText(text);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\r\n<a b=\"1+-1\">caf+")) << bytes.constData();
    for (const char c : bytes)
        EXPECT_LT(uchar(c), 0x80);
    EXPECT_EQ(DecodeDocumentBytes(bytes), text) << bytes.constData();
}

TEST(TextCodec, CharactersTheEncodingCannotHoldGoAsReferencesInTextAndValues)
{
    const struct {
        const char* encoding;
        QString body;
        QByteArray written;
    } cases[] = {
        {"ISO-8859-1", QStringLiteral("<a t=\"\u65e5\">caf\u00e9 \u65e5\u672c</a>"), "<a t=\"&#26085;\">caf\xE9 &#26085;&#26412;</a>"},
        {"1252", QStringLiteral("<a>\u20ac \u0416 \U0001F600</a>"), "<a>\x80 &#1046; &#128512;</a>"},
        {"KOI8-R", QStringLiteral("<a n='\u0406'>\u0416 \u2026 \u2116</a>"), "<a n='&#1030;'>\xF6 &#8230; &#8470;</a>"},
        {"ASCII", QStringLiteral("<a x=\"1\" y='\u00e9>'>\u00e9<b>\u00fc</b></a>"), "<a x=\"1\" y='&#233;>'>&#233;<b>&#252;</b></a>"},
        {"SHIFT-JIS", QStringLiteral("<a>\u65e5\u00e9</a>"), "<a>\x93\xFA&#233;</a>"},
        // A "<" that starts no markup is text; an entity reference's name
        // ends at its ";" or at a character that no name holds.
        {"ASCII", QStringLiteral("<a>1 < \u00e9</a>"), "<a>1 < &#233;</a>"},
        {"ASCII", QStringLiteral("<a t='&e;\u00e9'>&amp;\u00e9 &#38;\u00e9 &e \u00e9</a>"),
         "<a t='&e;&#233;'>&amp;&#233; &#38;&#233; &e &#233;</a>"},
    };
    for (const auto& c : cases) {
        const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(c.encoding);
        const QByteArray bytes = EncodeDocumentText(declaration + c.body);
        EXPECT_EQ(bytes, declaration.toLatin1() + c.written) << c.encoding << " " << qPrintable(c.body);
    }
}

TEST(TextCodec, WhereNoReferenceCanStandTheCharacterAndItsPlaceAreNamed)
{
    const struct {
        QString body;     // after a declaration of ISO-8859-1 and a line break
        const char* tail; // the end of the message
    } cases[] = {
        {QStringLiteral("<\u65e5/>"), "at line 2, column 2, which the encoding ISO-8859-1 cannot represent. "
                                      "It stands in a name, where no character reference can take its place."},
        {QStringLiteral("<a \u65e5=\"1\"/>"), "at line 2, column 4, which the encoding ISO-8859-1 cannot represent. "
                                            "It stands in a name, where no character reference can take its place."},
        {QStringLiteral("<a>\r\n<!-- \u65e5 --></a>"), "at line 3, column 6, which the encoding ISO-8859-1 cannot "
                                                      "represent. It stands in a comment, where no character "
                                                      "reference can take its place."},
        {QStringLiteral("<a><?p \u65e5?></a>"), "at line 2, column 8, which the encoding ISO-8859-1 cannot represent. "
                                             "It stands in a processing instruction, where no character reference "
                                             "can take its place."},
        {QStringLiteral("<a>x\ny<![CDATA[\u65e5]]></a>"), "at line 3, column 11, which the encoding ISO-8859-1 cannot "
                                                       "represent. It stands in a CDATA section, where no character "
                                                       "reference can take its place."},
        {QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;\u00e9</a>\r\n<!--\u65e5-->"),
         "at line 3, column 5, which the encoding ISO-8859-1 cannot represent. It stands in a comment, where no "
         "character reference can take its place."},
        // An entity reference's name, in text and in a value.
        {QStringLiteral("<a>x&\u65e5mega;</a>"), "at line 2, column 6, which the encoding ISO-8859-1 cannot "
                                                 "represent. It stands in a name, where no character reference "
                                                 "can take its place."},
        {QStringLiteral("<a b='&amp;&e\u65e5;'/>"), "at line 2, column 14, which the encoding ISO-8859-1 cannot "
                                                    "represent. It stands in a name, where no character "
                                                    "reference can take its place."},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n") + c.body;
        try {
            EncodeDocumentText(text);
            ADD_FAILURE() << qPrintable(c.body) << ": no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), ErrNo::InvalidProcedureCall);
            EXPECT_EQ(e.Description(), QStringLiteral("The text holds the character U+65E5 (\u65e5) ") +
                                           QString::fromUtf8(c.tail))
                << qPrintable(c.body);
        }
    }
}

}  // namespace

namespace {

// What a save writes reads back as the very same characters: a character
// the encoding would write as the bytes of another one is a reference in text
// and attribute values, and refused elsewhere.
TEST(TextCodec, WhatIsWrittenReadsBackUnchanged)
{
    const struct {
        const char* encoding;
        QString body;
        QByteArray written;
    } cases[] = {
        // Shift_JIS as Windows writes it: the backslash and the tilde are ASCII.
        {"SHIFT-JIS", QStringLiteral("<a p='C:\\x'>C:\\x ~ \u65e5</a>"), "<a p='C:\\x'>C:\\x ~ \x93\xFA</a>"},
        {"MS-KANJI", QStringLiteral("<a>\\~</a>"), "<a>\\~</a>"},
        {"Shift_JIS", QStringLiteral("<!-- C:\\x -->\r\n<a/>"), "<!-- C:\\x -->\r\n<a/>"},
        // The yen sign and the dash would come back as the backslash and the bar.
        {"SHIFT-JIS", QStringLiteral("<a y='\u00a5'>\u00a5 \u2014</a>"), "<a y='&#165;'>&#165; &#8212;</a>"},
        {"EUC-JP", QStringLiteral("<a>\u00a5\\</a>"), "<a>&#165;\\</a>"},
    };
    for (const auto& c : cases) {
        const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(c.encoding);
        const QByteArray bytes = EncodeDocumentText(declaration + c.body);
        EXPECT_EQ(bytes, declaration.toLatin1() + c.written) << c.encoding << " " << qPrintable(c.body);
        QString back = DecodeDocumentBytes(bytes);
        EXPECT_EQ(back.replace(QStringLiteral("&#165;"), QStringLiteral("\u00a5"))
                      .replace(QStringLiteral("&#8212;"), QStringLiteral("\u2014")),
                  declaration + c.body)
            << c.encoding;
    }

    try {
        EncodeDocumentText(QStringLiteral("<?xml version=\"1.0\" encoding=\"SHIFT-JIS\"?>\r\n<a><!--\u00a5--></a>"));
        ADD_FAILURE() << "a yen sign in a comment was written as a backslash";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("The text holds the character U+00A5 (\u00a5) at line 2, column 8, "
                                                  "which the encoding SHIFT-JIS cannot represent. It stands in a "
                                                  "comment, where no character reference can take its place."));
    }
}

}  // namespace

namespace {

// A byte that could not be read is written back as that byte, in whatever
// encoding the text is written: the file's own or one declared since; the
// clash of a file's form with its declaration is written as nothing.
TEST(TextCodec, UnreadBytesAreWrittenBackAsTheyCame)
{
    using M = ByteOrderMark;
    const struct {
        const char* what;
        QByteArray file;
        M mark;
        QString edit;        // put in place of the first "x" of the text read, when given
        QByteArray written;  // when it is not the file
    } cases[] = {
        {"Latin-1 read as UTF-8", "<r>caf\xE9 cr\xE8me</r>", M::None, {}, {}},
        {"UTF-8 with a stray pair", "<r>\xC3\xA9\xFF\xFE\xE2\x82</r>", M::None, {}, {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<r>\xE9</r>", M::Utf8, {}, {}},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NONE-1\"?><r>\xE9</r>", M::None, {}, {}},
        {"Latin-1 then declared", "<r>x caf\xE9 cr\xE8me</r>", M::None,
         QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u00e0"),
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE0 caf\xE9 cr\xE8me</r>"},
        {"1252's unassigned byte", "<?xml version=\"1.0\" encoding=\"1252\"?><r>\x80\x81</r>", M::None, {}, {}},
        {"Shift_JIS", "<?xml version=\"1.0\" encoding=\"SHIFT-JIS\"?><r>\x82\xA0\xFF\x85\x40</r>", M::None, {}, {}},
        {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r>\xE9+AOk-</r>", M::None, {}, {}},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version='1.0' encoding='UTF-16'?><r>")) + QByteArray("\0\xD8", 2) +
             Utf16Le(QStringLiteral("</r>")),
         M::Utf16LittleEndian, {}, {}},
        {"UTF-16BE cut off", "\xFE\xFF" + Wide(QStringLiteral("<?xml version='1.0' encoding='UTF-16'?><r/>"), 16, true) + '\0',
         M::Utf16BigEndian, {}, {}},
        {"UTF-16BE with no mark, a lone surrogate",
         Wide(QStringLiteral("<?xml version='1.0' encoding='UTF-16BE'?><r>"), 16, true) + "\xDC\0" +
             Wide(QStringLiteral("</r>"), 16, true),
         M::Utf16UnmarkedBigEndian, {}, {}},
        {"UTF-8 of a stand-in's own character", "<r>\xF4\x8F\xBB\xA9\xF4\x8F\xB7\xBF</r>", M::None, {}, {}},
        // The form's clash: the file goes in its own form, mark and all.
        {"UTF-16 mark, UTF-8 declared",
         "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>")), M::Utf16LittleEndian, {},
         {}},
        // With no file form known (a text that came over the web), as the
        // declaration behind the clash says.
        {"UTF-16 mark, Latin-1 declared, no file form",
         "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u00e9</r>")),
         M::None, {}, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"},
    };
    for (const auto& c : cases) {
        QString text = DecodeDocumentBytes(c.file);
        EXPECT_GE(FirstStandIn(text), 0) << c.what;
        if (!c.edit.isEmpty())
            text.replace(0, text.indexOf(QLatin1Char('x')) + 1, c.edit);
        const QByteArray written = EncodeDocumentText(text, c.mark);
        const QByteArray expected = c.written.isEmpty() ? c.file : c.written;
        EXPECT_EQ(written.toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << c.what;
    }
}

}  // namespace

namespace {

// A file comes back through the reading and writing of a save as it came,
// byte for byte, where the user changed nothing: in the form of its mark
// where its declaration names no encoding, in its own form where it
// contradicts its declaration, XML's own names for UCS-2 and UCS-4 read in
// the order of its first bytes, and every U+FEFF after its own mark kept.
// The file's own bytes read as the open reads them (ReadDocumentText) and
// as every other road does (DecodeDocumentBytes) give one text.
TEST(TextCodec, AFileIsWrittenBackInTheFormItCameIn)
{
    const QString feff(QChar(0xFEFF));
    const QString smile = QStringLiteral("\U0001F600");
    const struct {
        const char* what;
        QByteArray file;
        QString text;  // the text read, when it is to be told; a clash is not shown here
        bool wellFormed = true;  // no stand-in, no clash
    } cases[] = {
        {"UTF-16LE mark, no encoding named",
         "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version=\"1.0\"?>\r\n<a>Caf\u00e9</a>\r\n")),
         QStringLiteral("<?xml version=\"1.0\"?>\r\n<a>Caf\u00e9</a>\r\n")},
        {"UTF-16BE mark, no declaration", "\xFE\xFF" + Wide(QStringLiteral("<a>\u20ac</a>"), 16, true),
         QStringLiteral("<a>\u20ac</a>")},
        {"UTF-32LE mark, no declaration", QByteArray("\xFF\xFE\0\0", 4) + Wide(QStringLiteral("<a/>"), 32, false),
         QStringLiteral("<a/>")},
        {"UTF-16LE mark, then U+FEFF", "\xFF\xFE" + Utf16Le(feff + QStringLiteral("<a/>")), feff + QStringLiteral("<a/>"),
         false},
        {"UTF-8 with two marks", "\xEF\xBB\xBF\xEF\xBB\xBF<a/>", feff + QStringLiteral("<a/>"), false},
        // A declaration after U+FEFF does not open the text: no encoding is named.
        {"UTF-8 mark, U+FEFF, ISO-8859-1 declared",
         "\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>",
         feff + QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e9</a>"), false},
        {"UTF-16LE mark, U+FEFF, UTF-16BE declared",
         "\xFF\xFE" + Utf16Le(feff + QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><a/>")),
         feff + QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><a/>"), false},
        {"UTF-8 with a stray byte before U+FEFF", "<a>caf\xFF\xEF\xBB\xBF one</a>",
         QStringLiteral("<a>caf") + Kept("\xFF") + feff + QStringLiteral(" one</a>"), false},
        {"UTF-8 mark, a stray byte, two U+FEFF", "\xEF\xBB\xBF<a>\xFF\xEF\xBB\xBF\xEF\xBB\xBF</a>",
         QStringLiteral("<a>") + Kept("\xFF") + feff + feff + QStringLiteral("</a>"), false},
        {"ISO-10646-UCS-2, UTF-16BE mark, a surrogate pair",
         "\xFE\xFF" + Wide(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?><a>\u00e9") + smile +
                                QStringLiteral("</a>"),
                            16, true),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?><a>\u00e9") + smile + QStringLiteral("</a>")},
        {"UCS-2, no mark, a surrogate pair",
         Utf16Le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UCS-2\"?><a>") + smile + QStringLiteral("</a>")),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UCS-2\"?><a>") + smile + QStringLiteral("</a>")},
        {"ISO-10646-UCS-4, no mark, big-endian",
         Wide(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-4\"?><a>") + smile + QStringLiteral("</a>"),
              32, true),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-4\"?><a>") + smile + QStringLiteral("</a>")},
        {"ISO-10646-UCS-4, UTF-32LE mark",
         QByteArray("\xFF\xFE\0\0", 4) +
             Wide(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-10646-ucs-4\"?><a/>"), 32, false),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-10646-ucs-4\"?><a/>")},
        {"UCS-2LE, its mark, a surrogate pair", "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UCS-2LE\"?><a>") +
                                                                  smile + QStringLiteral("</a>")),
         {}, false},
        // A file that contradicts its declaration.
        {"UTF-16LE mark, ISO-8859-1 declared",
         "\xFF\xFE" + Utf16Le(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Caf\u00e9</a>")),
         {}, false},
        {"UTF-8 mark, UTF-16 declared", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xC3\xA9</a>", {},
         false},
        {"UTF-32BE mark, UTF-16 declared",
         QByteArray("\0\0\xFE\xFF", 4) + Wide(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"), 32, true),
         {}, false},
        {"UTF-16BE, no mark, no encoding named", Wide(QStringLiteral("<?xml version=\"1.0\"?><a/>"), 16, true), {}, false},
        {"ASCII, UTF-16 declared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xC3\xA9</a>", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = DecodeDocumentBytes(c.file);
        EXPECT_EQ(ReadDocumentText(c.file).ToString().toStdString(), text.toStdString()) << "the open reads another text";
        if (!c.text.isNull()) {
            EXPECT_EQ(text.toStdString(), c.text.toStdString());
        }
        EXPECT_EQ(FirstStandIn(text) < 0, c.wellFormed || !c.text.isNull() && FirstStandIn(c.text) < 0);
        const QByteArray written = EncodeDocumentText(text, ByteOrderMarkOf(c.file));
        EXPECT_EQ(written.toHex(' ').toStdString(), c.file.toHex(' ').toStdString());
    }
}

// A text that starts with U+FEFF, in a form whose mark that is, is written
// with the mark before it, so that the character reads back.
TEST(TextCodec, AStartingUFeffIsNotWrittenAsTheMark)
{
    using M = ByteOrderMark;
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("<a/>");
    for (const M mark : {M::None, M::Utf8, M::Utf16LittleEndian, M::Utf16UnmarkedBigEndian, M::Utf32BigEndian}) {
        const QByteArray bytes = EncodeDocumentText(text, mark);
        EXPECT_EQ(DecodeDocumentBytes(bytes).toStdString(), text.toStdString()) << int(mark);
    }
}

}  // namespace

namespace {

// An empty text (a file of no bytes, a schema's text emptied) goes through
// every function of the reading and writing: an empty view holds no buffer,
// which no function may hand on to a call that needs one.
TEST(TextCodec, EveryFunctionTakesAnEmptyText)
{
    for (const QByteArray& none : {QByteArray(), QByteArray("")}) {
        EXPECT_EQ(FirstStandIn(QByteArrayView(none)), -1);
        EXPECT_EQ(FirstNonUtf8Byte(none), -1);
        EXPECT_TRUE(DecodeDocumentBytes(none).isEmpty());
        EXPECT_TRUE(DecodeDocumentBytes(none, QStringLiteral("Shift_JIS")).isEmpty());
        EXPECT_TRUE(ReadDocumentText(none).IsEmpty());
        EXPECT_EQ(ByteOrderMarkOf(none), ByteOrderMark::None);
        EXPECT_TRUE(DeclaredEncoding(none).isEmpty());
        EXPECT_FALSE(XmlDeclarationAtStart(QByteArrayView(none)).Found());
    }
    EXPECT_EQ(FirstStandIn(QStringView()), -1);
    EXPECT_TRUE(Utf8Exact(QStringView()).isEmpty());
    EXPECT_TRUE(EncodeDocumentText(QString()).isEmpty());
    EXPECT_TRUE(EncodeDocumentText(QString(), ByteOrderMark::Utf16UnmarkedBigEndian).isEmpty());
}

}  // namespace
