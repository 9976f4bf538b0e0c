#include "platform/textcodec.h"

#include "platform/error.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

// How one encoding is converted: by Qt's own converter or by iconv.
struct Codec {
    std::optional<QStringConverter::Encoding> qt;
    QByteArray iconvName;
    bool unicodeWide = false;  // UTF-16 or UTF-32: not readable as ASCII, written with a mark
    bool utf7 = false;         // written by our own encoder (see EncodeUtf7)
    bool bmpOnly = false;      // UCS-2 in a named byte order: UTF-16 without its surrogate pairs
    QString name;
};

// The stand-in of a byte, as the two UTF-16 units of its character.
constexpr char16_t kStandInHigh = 0xDBFF;  // the high surrogate of every stand-in
constexpr char16_t kClashLow = 0xDDFF;     // kFormClash's low surrogate
constexpr char16_t kUnreadLow = 0xDE00;    // kUnreadByteBase's; plus the byte

constexpr bool IsStandInLow(char16_t c) { return c >= kClashLow && c <= kUnreadLow + 0xFF; }

void AppendStandIns(QString& out, const uchar* bytes, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        out += QChar(kStandInHigh);
        out += QChar(char16_t(kUnreadLow + bytes[i]));
    }
}

// The encoding list's short names and a few common spellings, to iconv's names.
// Shift_JIS is read and written as Windows does (code page 932), where the
// bytes 0x5C and 0x7E are the backslash and the tilde; iconv's own Shift_JIS
// reads them as the yen sign and the overline.
QByteArray IconvAlias(const QString& upper)
{
    static const QHash<QString, QByteArray> aliases = {
        {QStringLiteral("8859-2"), "ISO-8859-2"},  {QStringLiteral("850"), "CP850"},
        {QStringLiteral("1252"), "CP1252"},        {QStringLiteral("1255"), "CP1255"},
        {QStringLiteral("ISO-646"), "ISO646-US"},  {QStringLiteral("MS-KANJI"), "CP932"},
        {QStringLiteral("SHIFT-JIS"), "CP932"},    {QStringLiteral("SJIS"), "CP932"},
        {QStringLiteral("X-SJIS"), "CP932"},       {QStringLiteral("CSSHIFTJIS"), "CP932"},
    };
    const auto it = aliases.constFind(QString(upper).replace(QLatin1Char('_'), QLatin1Char('-')));
    return it != aliases.constEnd() ? it.value() : upper.toLatin1();
}

bool IconvKnows(const QByteArray& name)
{
    static QHash<QByteArray, bool> known;
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return it.value();
    iconv_t cd = iconv_open("UTF-8", name.constData());
    const bool ok = cd != iconv_t(-1);
    if (ok)
        iconv_close(cd);
    known.insert(name, ok);
    return ok;
}

std::optional<Codec> Resolve(const QString& encodingName)
{
    const QString upper = encodingName.trimmed().toUpper();
    // Names only: no empty name, and nothing that asks iconv for extra behaviour.
    static const QRegularExpression plainName(QStringLiteral("^[A-Z0-9][A-Z0-9._:()+-]*$"));
    if (upper.isEmpty() || !plainName.match(upper).hasMatch())
        return std::nullopt;
    Codec c;
    c.name = encodingName.trimmed();
    const QString u = QString(upper).replace(QLatin1Char('_'), QLatin1Char('-'));
    if (u == QLatin1String("UTF-8") || u == QLatin1String("UTF8")) {
        c.qt = QStringConverter::Utf8;
    } else if (u == QLatin1String("UTF-16") || u == QLatin1String("UTF16") || u == QLatin1String("UCS-2") ||
               u == QLatin1String("ISO-10646-UCS-2")) {
        // UCS-2 with no byte order named is read as XML's readers read it:
        // as UTF-16, a surrogate pair as its character.
        c.qt = QStringConverter::Utf16;
    } else if (u == QLatin1String("UTF-16LE") || u == QLatin1String("UCS-2LE") ||
               u == QLatin1String("UNICODELITTLE")) {
        // UCS-2 in a fixed order is iconv's UTF-16 of that order without
        // its surrogate pairs ("UNICODELITTLE" and "UNICODEBIG" its aliases).
        c.qt = QStringConverter::Utf16LE;
        c.bmpOnly = u != QLatin1String("UTF-16LE");
    } else if (u == QLatin1String("UTF-16BE") || u == QLatin1String("UCS-2BE") || u == QLatin1String("UNICODEBIG")) {
        c.qt = QStringConverter::Utf16BE;
        c.bmpOnly = u != QLatin1String("UTF-16BE");
    } else if (u == QLatin1String("UTF-32") || u == QLatin1String("UTF32") || u == QLatin1String("UCS-4") ||
               u == QLatin1String("ISO-10646-UCS-4")) {
        c.qt = QStringConverter::Utf32;
    } else if (u == QLatin1String("UTF-32LE") || u == QLatin1String("UCS-4LE")) {
        c.qt = QStringConverter::Utf32LE;
    } else if (u == QLatin1String("UTF-32BE") || u == QLatin1String("UCS-4BE")) {
        c.qt = QStringConverter::Utf32BE;
    } else if (u == QLatin1String("ISO-8859-1") || u == QLatin1String("8859-1") ||
               u == QLatin1String("ISO8859-1") || u == QLatin1String("LATIN1") ||
               u == QLatin1String("LATIN-1") || u == QLatin1String("L1")) {
        c.qt = QStringConverter::Latin1;
    } else {
        c.iconvName = IconvAlias(upper);
        if (!IconvKnows(c.iconvName))
            return std::nullopt;
        c.utf7 = u == QLatin1String("UTF-7") || u == QLatin1String("UTF7");
        return c;
    }
    c.unicodeWide = *c.qt != QStringConverter::Utf8 && *c.qt != QStringConverter::Latin1;
    return c;
}

constexpr const char* kHostUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// Where the next stand-in stands in the text at or after `from`; -1 when
// none does.
qsizetype NextStandIn(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(QChar(kStandInHigh), from); at >= 0;
         at = text.indexOf(QChar(kStandInHigh), at + 1))
        if (at + 1 < text.size() && IsStandInLow(text[at + 1].unicode()))
            return at;
    return -1;
}

// The bytes iconv writes for one character in an encoding (none when it
// cannot).
std::optional<QByteArray> IconvBytesOf(QStringView character, const QByteArray& encoding)
{
    iconv_t cd = iconv_open(encoding.constData(), kHostUtf16);
    if (cd == iconv_t(-1))
        return std::nullopt;
    char buffer[64];
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(character.utf16()));
    size_t inLeft = size_t(character.size()) * sizeof(QChar);
    char* outp = buffer;
    size_t outLeft = sizeof buffer;
    const bool written = iconv(cd, &in, &inLeft, &outp, &outLeft) != size_t(-1) &&
                         iconv(cd, nullptr, nullptr, &outp, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!written)
        return std::nullopt;
    return QByteArray(buffer, outp - buffer);
}

// The bytes in an encoding iconv converts. Each byte iconv cannot read there
// becomes its stand-in and the reading goes on after it; so do the bytes of
// a sequence cut off at the end. A character of the stand-ins that iconv
// reads from the bytes becomes the stand-ins of its bytes.
QString IconvDecode(QByteArrayView bytes, const QByteArray& from)
{
    iconv_t cd = iconv_open(kHostUtf16, from.constData());
    if (cd == iconv_t(-1))
        throw AppError(ErrNo::InvalidProcedureCall, QStringLiteral("Unknown encoding ") + QString::fromLatin1(from));
    QString out;
    out.resize(bytes.size() + 16);
    qsizetype used = 0;
    std::vector<qsizetype> kept;  // where the stand-ins of bytes not read stand
    const auto keep = [&](const char* p, qsizetype count) {
        if (used + 2 * count > out.size())
            out.resize(std::max(out.size() * 2, used + 2 * count) + 16);
        for (qsizetype i = 0; i < count; ++i) {
            kept.push_back(used);
            out[used++] = QChar(kStandInHigh);
            out[used++] = QChar(char16_t(kUnreadLow + uchar(p[i])));
        }
    };
    const auto convert = [&](char** inp, size_t* inl) {
        for (;;) {
            char* outp = reinterpret_cast<char*>(out.data() + used);
            size_t outLeft = size_t(out.size() - used) * sizeof(QChar);
            const size_t r = iconv(cd, inp, inl, &outp, &outLeft);
            used = (outp - reinterpret_cast<char*>(out.data())) / qsizetype(sizeof(QChar));
            if (r != size_t(-1) || !inp)
                return;
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
            } else if (errno == EILSEQ && *inl > 0) {
                keep(*inp, 1);
                ++*inp;
                --*inl;
            } else {
                // Cut off at the end (or no reading at all): the rest kept.
                keep(*inp, qsizetype(*inl));
                *inl = 0;
                return;
            }
        }
    };
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    convert(&in, &inLeft);
    convert(nullptr, nullptr);  // the shift state's closing sequence
    iconv_close(cd);
    out.truncate(used);
    for (qsizetype at = NextStandIn(out, 0), k = 0; at >= 0; at = NextStandIn(out, at + 2)) {
        while (k < qsizetype(kept.size()) && kept[k] < at)
            ++k;
        if (k < qsizetype(kept.size()) && kept[k] == at)
            continue;
        const std::optional<QByteArray> own = IconvBytesOf(QStringView(out).mid(at, 2), from);
        if (!own || own->isEmpty())
            continue;
        QString standIns;
        AppendStandIns(standIns, reinterpret_cast<const uchar*>(own->constData()), own->size());
        out.replace(at, 2, standIns);
        for (qsizetype& later : kept)
            if (later > at)
                later += standIns.size() - 2;
        at += standIns.size() - 2;
    }
    if (out.startsWith(QChar(0xFEFF)))
        out.remove(0, 1);
    return out;
}

// Where a character stands in the markup, as far as writing it is concerned:
// in text and attribute values a character reference may stand for it, in
// the other places it cannot.
enum class Place { Text, AttributeValue, Name, Comment, Instruction, CData, DocumentType };

QString PlaceName(Place place)
{
    switch (place) {
    case Place::Name: return QStringLiteral("a name");
    case Place::Comment: return QStringLiteral("a comment");
    case Place::Instruction: return QStringLiteral("a processing instruction");
    case Place::CData: return QStringLiteral("a CDATA section");
    case Place::DocumentType: return QStringLiteral("the document type declaration");
    default: return QStringLiteral("the text");
    }
}

// Follows the markup of a text from its start, one character at a time, far
// enough to tell the place of a given character. The text need not be well
// formed: a "<" that starts no markup is text. The name of an entity
// reference ("&name;") in text or in a value is a name; it ends at its ";"
// or at the first character that no name holds.
class PlaceScanner {
public:
    explicit PlaceScanner(const QString& text) : m_text(text) {}

    // The place of the character at `index`; asked with rising indexes.
    Place At(qsizetype index)
    {
        while (m_pos < index)
            Step();
        return m_inReference ? Place::Name : m_place;
    }

private:
    bool At(qsizetype pos, QLatin1String s) const { return QStringView(m_text).mid(pos).startsWith(s); }

    static bool StartsName(QChar c)
    {
        return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80;
    }
    static bool InName(QChar c) { return StartsName(c) || c.isDigit() || c == u'-' || c == u'.'; }

    void Step()
    {
        const QChar c = m_text[m_pos];
        if (m_inReference) {
            // The reference ends after its ";", or before a character no
            // name holds (which is then read in the place around it).
            m_inReference = InName(c);
            if (m_inReference || c == u';')
                ++m_pos;
            return;
        }
        if (c == u'&' && (m_place == Place::Text || m_place == Place::AttributeValue) &&
            m_pos + 1 < m_text.size() && StartsName(m_text[m_pos + 1])) {
            m_inReference = true;
            ++m_pos;
            return;
        }
        switch (m_place) {
        case Place::Text:
            if (c != u'<') {
                ++m_pos;
            } else if (At(m_pos, QLatin1String("<!--"))) {
                m_place = Place::Comment;
                m_pos += 4;
            } else if (At(m_pos, QLatin1String("<![CDATA["))) {
                m_place = Place::CData;
                m_pos += 9;
            } else if (At(m_pos, QLatin1String("<!"))) {
                m_place = Place::DocumentType;
                m_depth = 0;
                m_quote = QChar();
                m_pos += 2;
            } else if (At(m_pos, QLatin1String("<?"))) {
                m_place = Place::Instruction;
                m_pos += 2;
            } else {
                if (m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == u'/' || StartsName(m_text[m_pos + 1])))
                    m_place = Place::Name;
                ++m_pos;
            }
            break;
        case Place::Name:
            if (c == u'"' || c == u'\'') {
                m_place = Place::AttributeValue;
                m_quote = c;
            } else if (c == u'>') {
                m_place = Place::Text;
            }
            ++m_pos;
            break;
        case Place::AttributeValue:
            if (c == m_quote)
                m_place = Place::Name;
            ++m_pos;
            break;
        case Place::Comment:
            if (At(m_pos, QLatin1String("-->"))) {
                m_place = Place::Text;
                m_pos += 3;
            } else {
                ++m_pos;
            }
            break;
        case Place::Instruction:
            if (At(m_pos, QLatin1String("?>"))) {
                m_place = Place::Text;
                m_pos += 2;
            } else {
                ++m_pos;
            }
            break;
        case Place::CData:
            if (At(m_pos, QLatin1String("]]>"))) {
                m_place = Place::Text;
                m_pos += 3;
            } else {
                ++m_pos;
            }
            break;
        case Place::DocumentType:
            if (!m_quote.isNull()) {
                if (c == m_quote)
                    m_quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                m_quote = c;
            } else if (c == u'[') {
                ++m_depth;
            } else if (c == u']') {
                --m_depth;
            } else if (c == u'>' && m_depth <= 0) {
                m_place = Place::Text;
            }
            ++m_pos;
            break;
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    Place m_place = Place::Text;
    QChar m_quote;
    int m_depth = 0;
    bool m_inReference = false;  // in an entity reference's name (or at its ";")
};

// The message for a character that can be written neither as itself nor as
// a reference: the character, where it stands and why.
AppError Unwritable(const QString& text, qsizetype index, char32_t code, const QString& encoding, Place place,
                    bool referable)
{
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    const QString shown = QChar::isSurrogate(code) ? QString(QChar(QChar::ReplacementCharacter))
                                                   : QString::fromUcs4(&code, 1);
    QString message = QStringLiteral("The text holds the character U+%1 (%2) at line %3, column %4, which the "
                                     "encoding %5 cannot represent")
                          .arg(QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper())
                          .arg(shown)
                          .arg(line)
                          .arg(index - lineStart + 1)
                          .arg(encoding);
    if (!referable)
        message += QStringLiteral(", and no character reference can stand for it.");
    else
        message += QStringLiteral(". It stands in ") + PlaceName(place) +
                   QStringLiteral(", where no character reference can take its place.");
    return AppError(ErrNo::InvalidProcedureCall, message);
}

// Whether iconv gives a character back as itself after writing it in an
// encoding. Some characters it writes as the bytes of another one (EUC-JP
// writes the yen sign as the backslash's byte), which would change the text
// without a word; those count as characters the encoding cannot hold. A
// character iconv refuses outright counts as reading back: the refusal
// itself is handled where it happens.
class ReadBackCheck {
public:
    ReadBackCheck() = default;
    explicit ReadBackCheck(const QByteArray& iconvName) : m_name(iconvName) {}

    bool Holds(char32_t code)
    {
        if (code < 0x80) {
            if (m_ascii[code] == 0)
                m_ascii[code] = Test(code) ? 1 : 2;
            return m_ascii[code] == 1;
        }
        const auto it = m_other.constFind(code);
        if (it != m_other.constEnd())
            return it.value();
        const bool holds = Test(code);
        m_other.insert(code, holds);
        return holds;
    }

private:
    bool Test(char32_t code) const
    {
        const QString one = QString::fromUcs4(&code, 1);
        const std::optional<QByteArray> written = IconvBytesOf(one, m_name);
        if (!written)
            return true;
        return IconvDecode(*written, m_name) == one;
    }

    QByteArray m_name;
    std::array<char, 128> m_ascii{};
    QHash<char32_t, bool> m_other;
};

// The text in an encoding iconv converts, each stand-in as its byte. A
// character the encoding cannot hold is written as a character reference
// ("&#1030;") where XML allows one, in text and attribute values; anywhere
// else nothing is written and the error names the character and its place.
QByteArray IconvEncode(const QString& text, const Codec& codec)
{
    iconv_t cd = iconv_open(codec.iconvName.constData(), kHostUtf16);
    if (cd == iconv_t(-1))
        throw AppError(ErrNo::InvalidProcedureCall, QStringLiteral("Unknown encoding ") + codec.name);
    struct Closer {
        iconv_t cd;
        ~Closer() { iconv_close(cd); }
    } closer{cd};
    QByteArray out;
    out.resize(text.size() * 2 + 16);
    qsizetype used = 0;
    char* const base = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    char* in = base;
    size_t inLeft = size_t(text.size()) * sizeof(QChar);
    // Converts as much as it can; false at a character the encoding cannot hold.
    auto convert = [&](char** inp, size_t* inl) {
        for (;;) {
            char* outp = out.data() + used;
            size_t outLeft = size_t(out.size() - used);
            const size_t r = iconv(cd, inp, inl, &outp, &outLeft);
            used = outp - out.data();
            if (r != size_t(-1))
                return true;
            if (errno != E2BIG)
                return false;
            out.resize(out.size() * 2 + 16);
        }
    };
    std::optional<PlaceScanner> places;
    // The character at `index`, which the encoding cannot hold: its
    // reference goes out in its place, or nothing is written.
    auto writeReference = [&](qsizetype index, char32_t code, qsizetype units) {
        if (!places)
            places.emplace(text);
        const Place place = places->At(index);
        const bool referable = !QChar::isSurrogate(code);
        if (!referable || (place != Place::Text && place != Place::AttributeValue))
            throw Unwritable(text, index, code, codec.name, place, referable);
        QString reference = QStringLiteral("&#") + QString::number(uint(code)) + QLatin1Char(';');
        char* ref = reinterpret_cast<char*>(reference.data());
        size_t refLeft = size_t(reference.size()) * sizeof(QChar);
        if (!convert(&ref, &refLeft))
            throw Unwritable(text, index, code, codec.name, place, referable);
        in += units * qsizetype(sizeof(QChar));
        inLeft -= size_t(units) * sizeof(QChar);
    };
    auto characterAt = [&](qsizetype index, char32_t& code, qsizetype& units) {
        code = text[index].unicode();
        units = 1;
        if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[index], text[index + 1]);
            units = 2;
        }
    };
    thread_local QHash<QByteArray, ReadBackCheck> checks;
    auto check = checks.find(codec.iconvName);
    if (check == checks.end())
        check = checks.insert(codec.iconvName, ReadBackCheck(codec.iconvName));
    ReadBackCheck& readsBack = check.value();
    qsizetype next = 0;
    while (next < text.size()) {
        // Up to the next character that would not read back as itself.
        qsizetype stop = next;
        char32_t code = 0;
        qsizetype units = 1;
        for (; stop < text.size(); stop += units) {
            characterAt(stop, code, units);
            if (IsStandIn(code) || !readsBack.Holds(code))
                break;
        }
        inLeft = size_t(stop - next) * sizeof(QChar);
        while (!convert(&in, &inLeft)) {
            const qsizetype index = (in - base) / qsizetype(sizeof(QChar));
            if ((errno != EILSEQ && errno != EINVAL) || index >= stop)
                throw AppError(ErrNo::InvalidProcedureCall,
                               QStringLiteral("The text cannot be written in the encoding %1").arg(codec.name));
            char32_t bad = 0;
            qsizetype badUnits = 1;
            characterAt(index, bad, badUnits);
            writeReference(index, bad, badUnits);
        }
        if (stop < text.size() && IsStandIn(code)) {
            // The byte itself, in whatever shift state the bytes around it
            // are in: no closing sequence comes before it.
            if (code != kFormClash) {
                if (used >= out.size())
                    out.resize(out.size() * 2 + 16);
                out[used++] = char(code - kUnreadByteBase);
            }
            in += units * qsizetype(sizeof(QChar));
        } else if (stop < text.size()) {
            inLeft = size_t(units) * sizeof(QChar);
            writeReference(stop, code, units);
        }
        next = stop + (stop < text.size() ? units : 0);
    }
    if (!convert(nullptr, nullptr))
        throw AppError(ErrNo::InvalidProcedureCall,
                       QStringLiteral("The text cannot be written in the encoding %1").arg(codec.name));
    out.truncate(used);
    return out;
}

// UTF-7 with every character that may stand for itself written directly, so
// that the markup and the declaration stay readable as ASCII (iconv's encoder
// shifts "<", ">", "=" and the quotes into base64, which no reader of the
// declaration can then find). A stand-in goes as its byte.
QByteArray EncodeUtf7(const QString& text)
{
    static const char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto direct = [](char16_t c) {
        if (c >= 0x80)
            return false;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return true;
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
               (c != '+' && c != '\\' && c != '~' && c >= 0x21 && c <= 0x7D);
    };
    QByteArray out;
    out.reserve(text.size() + 16);
    bool shifted = false;
    uint32_t bits = 0;
    int bitCount = 0;
    auto endShift = [&] {
        if (bitCount > 0)
            out.append(base64[(bits << (6 - bitCount)) & 0x3F]);
        out.append('-');
        shifted = false;
        bits = 0;
        bitCount = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == kStandInHigh && i + 1 < text.size() && IsStandInLow(text[i + 1].unicode())) {
            if (shifted)
                endShift();
            if (text[i + 1].unicode() != kClashLow)
                out.append(char(text[i + 1].unicode() - kUnreadLow));
            ++i;
        } else if (direct(c)) {
            if (shifted)
                endShift();
            out.append(char(c));
        } else if (c == '+' && !shifted) {
            out.append("+-");
        } else {
            if (!shifted) {
                out.append('+');
                shifted = true;
            }
            bits = (bits << 16) | c;
            bitCount += 16;
            while (bitCount >= 6) {
                bitCount -= 6;
                out.append(base64[(bits >> bitCount) & 0x3F]);
            }
            bits &= (1u << bitCount) - 1;
        }
    }
    if (shifted)
        endShift();
    return out;
}

// The Unicode form an encoding belongs to, for comparing a byte-order mark
// with a declaration: 8, 16 or 32; 0 for every other encoding.
int UnicodeForm(const Codec& codec)
{
    if (codec.qt) {
        switch (*codec.qt) {
        case QStringConverter::Utf8: return 8;
        case QStringConverter::Utf16:
        case QStringConverter::Utf16LE:
        case QStringConverter::Utf16BE: return 16;
        case QStringConverter::Utf32:
        case QStringConverter::Utf32LE:
        case QStringConverter::Utf32BE: return 32;
        default: return 0;
        }
    }
    const QByteArray name = codec.iconvName;
    if (name.contains("UTF-16") || name.contains("UTF16") || name.contains("UCS-2") || name.contains("UCS2"))
        return 16;
    if (name.contains("UTF-32") || name.contains("UTF32") || name.contains("UCS-4") || name.contains("UCS4"))
        return 32;
    if (name.contains("UTF-8") || name.contains("UTF8"))
        return 8;
    return 0;
}

// The byte order a declared encoding names: none for UTF-16 and UTF-32 as
// such, and for every encoding that is not one of their forms.
enum class Order { None, Little, Big };

Order DeclaredOrder(const Codec& codec)
{
    if (!codec.qt)
        return Order::None;
    switch (*codec.qt) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf32LE: return Order::Little;
    case QStringConverter::Utf16BE:
    case QStringConverter::Utf32BE: return Order::Big;
    default: return Order::None;
    }
}

// A form of Unicode as a file holds it, told by its first bytes: its
// byte-order mark, else (XML's rules for detecting an encoding) "<?" in
// UTF-16 or "<" in UCS-4 with no mark. `width` is 0 for a file of neither:
// an ASCII-based encoding (or EBCDIC, which this program does not read).
struct FileForm {
    int width = 0;  // 8, 16 or 32 (8 only with UTF-8's mark)
    Order order = Order::None;
    bool marked = false;
};

FileForm FormOf(QByteArrayView bytes)
{
    // UTF-32's little-endian mark begins with UTF-16's: the longer first.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {8, Order::None, true};
    if (bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return {32, Order::Big, true};
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return {32, Order::Little, true};
    if (bytes.startsWith("\xFE\xFF"))
        return {16, Order::Big, true};
    if (bytes.startsWith("\xFF\xFE"))
        return {16, Order::Little, true};
    if (bytes.startsWith(QByteArrayView("\x00\x00\x00<", 4)))
        return {32, Order::Big, false};
    if (bytes.startsWith(QByteArrayView("<\x00\x00\x00", 4)))
        return {32, Order::Little, false};
    if (bytes.startsWith(QByteArrayView("\x00<\x00?", 4)))
        return {16, Order::Big, false};
    if (bytes.startsWith(QByteArrayView("<\x00?\x00", 4)))
        return {16, Order::Little, false};
    return {};
}

Codec UnicodeCodec(int width, Order order)
{
    Codec c;
    const bool big = order == Order::Big;
    c.qt = width == 8    ? QStringConverter::Utf8
           : width == 16 ? (big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE)
                         : (big ? QStringConverter::Utf32BE : QStringConverter::Utf32LE);
    c.unicodeWide = width != 8;
    return c;
}

// Whether a character of the stand-ins starts at `i` of the UTF-8 bytes:
// F4 8F B7 BF (U+10FDFF) to F4 8F BB BF (U+10FEFF).
bool StandInAt(const uchar* s, qsizetype i, qsizetype n)
{
    return i + 3 < n && s[i] == 0xF4 && s[i + 1] == 0x8F &&
           ((s[i + 2] == 0xB7 && s[i + 3] == 0xBF) || (s[i + 2] >= 0xB8 && s[i + 2] <= 0xBB && s[i + 3] >= 0x80 &&
                                                       s[i + 3] <= 0xBF));
}

// The first byte at or after `from` at which the bytes stop being UTF-8 (or,
// with `standIns`, where a character of the stand-ins starts); -1 when none.
qsizetype NextUnkeptUtf8(const uchar* s, qsizetype from, qsizetype n, bool standIns)
{
    qsizetype i = from;
    while (i < n) {
        // ASCII eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n)
                return i;
            const unsigned char c = s[i + k];
            if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
                return i;
        }
        if (standIns && b == 0xF4 && StandInAt(s, i, n))
            return i;
        i += more + 1;
    }
    return -1;
}

// UTF-8, each byte that is not UTF-8 where it stands (a stray byte, one of
// a sequence cut short, an overlong form, a surrogate, a code point past
// U+10FFFF) read as its stand-in, and so are the four bytes of a character
// of the stand-ins.
QString DecodeUtf8(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype next = NextUnkeptUtf8(s, 0, n, true);
    if (next < 0)
        return Utf8Text(bytes);
    QString out;
    out.reserve(n + 16);
    qsizetype from = 0;
    while (from < n) {
        const qsizetype end = next < 0 ? n : next;
        out += Utf8Text(bytes.sliced(from, end - from));
        if (end == n)
            break;
        const qsizetype count = StandInAt(s, end, n) ? 4 : 1;
        AppendStandIns(out, s + end, count);
        from = end + count;
        next = NextUnkeptUtf8(s, from, n, true);
    }
    return out;
}

// UTF-16 or UTF-32 in one byte order. A unit that is no character (half of
// a surrogate pair alone, a surrogate in UCS-2, a code point beyond
// U+10FFFF in UTF-32), a character of the stand-ins, and the bytes of a unit
// cut off at the end are read as the stand-ins of their bytes.
QString DecodeWide(QByteArrayView bytes, int width, bool big, bool bmpOnly)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n / (width / 8) + 16);
    const auto unit16 = [&](qsizetype i) {
        return char16_t(big ? (p[i] << 8 | p[i + 1]) : (p[i] | p[i + 1] << 8));
    };
    qsizetype i = 0;
    if (width == 16) {
        for (; i + 1 < n; i += 2) {
            const char16_t u = unit16(i);
            if (!QChar::isSurrogate(u)) {
                out += QChar(u);
                continue;
            }
            if (!bmpOnly && QChar::isHighSurrogate(u) && i + 3 < n && QChar::isLowSurrogate(unit16(i + 2))) {
                const char16_t low = unit16(i + 2);
                if (IsStandIn(QChar::surrogateToUcs4(u, low))) {
                    AppendStandIns(out, p + i, 4);
                } else {
                    out += QChar(u);
                    out += QChar(low);
                }
                i += 2;
                continue;
            }
            AppendStandIns(out, p + i, 2);
        }
    } else {
        for (; i + 3 < n; i += 4) {
            const char32_t c = big ? char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | char32_t(p[i + 2]) << 8 | p[i + 3]
                                   : char32_t(p[i + 3]) << 24 | char32_t(p[i + 2]) << 16 | char32_t(p[i + 1]) << 8 | p[i];
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || IsStandIn(c)) {
                AppendStandIns(out, p + i, 4);
            } else if (c >= 0x10000) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
        }
    }
    AppendStandIns(out, p + i, n - i);
    return out;
}

// The bytes in one encoding, with the stand-ins of those it cannot read;
// a byte-order mark of that encoding at the start is left out. UTF-16 and
// UTF-32 with no byte order named are read in the order of their mark, else
// of their first bytes, else little-endian.
QString Decode(QByteArrayView bytes, const Codec& codec)
{
    if (!codec.qt)
        return IconvDecode(bytes, codec.iconvName);
    const int width = UnicodeForm(codec);
    if (width == 8)
        return DecodeUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    if (width == 16 || width == 32) {
        Order order = DeclaredOrder(codec);
        if (order == Order::None) {
            const FileForm form = FormOf(bytes);
            order = form.width == width ? form.order : Order::Little;
        }
        const bool big = order == Order::Big;
        const QByteArrayView mark = width == 16 ? (big ? QByteArrayView("\xFE\xFF", 2) : QByteArrayView("\xFF\xFE", 2))
                                                : (big ? QByteArrayView("\x00\x00\xFE\xFF", 4)
                                                       : QByteArrayView("\xFF\xFE\x00\x00", 4));
        if (bytes.startsWith(mark))
            bytes = bytes.sliced(mark.size());
        return DecodeWide(bytes, width, big, codec.bmpOnly);
    }
    // Latin-1: every byte is a character.
    return QString::fromLatin1(bytes);
}

QString DeclaredEncodingIn(QStringView head)
{
    qsizetype i = 0;
    while (i < head.size() && (head[i] == QLatin1Char(' ') || head[i] == QLatin1Char('\t') ||
                               head[i] == QLatin1Char('\r') || head[i] == QLatin1Char('\n')))
        ++i;
    head = head.mid(i);
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(head);
    if (!declaration.Found())
        return {};
    static const QRegularExpression re(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"'<>?]*)\\1"));
    const QRegularExpressionMatch m = re.match(head.left(declaration.end - 2));
    return m.hasMatch() ? m.captured(2).trimmed() : QString();
}

// The declaration is near the start; nothing further is looked at.
constexpr qsizetype kDeclarationWindow = 4096;

// XML's white space: blank, tab, carriage return, line feed.
constexpr bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

XmlDeclarationSpan XmlDeclarationAtStart(QStringView text)
{
    if (!text.startsWith(QLatin1String("<?xml")) || text.size() <= 5 || !IsXmlSpace(text[5].unicode()))
        return {};
    const qsizetype close = text.indexOf(QLatin1String("?>"), 5);
    if (close < 0)
        return {};
    return {0, close + 2};
}

XmlDeclarationSpan XmlDeclarationAtStart(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml") || bytes.size() <= 5 || !IsXmlSpace(char16_t(uchar(bytes[5]))))
        return {};
    const qsizetype close = bytes.indexOf("?>", 5);
    if (close < 0)
        return {};
    return {0, close + 2};
}

QString DeclaredEncoding(const QString& text)
{
    return DeclaredEncodingIn(QStringView(text).left(kDeclarationWindow));
}

QString DeclaredEncoding(const QByteArray& bytes)
{
    return DeclaredEncodingIn(QString::fromLatin1(bytes.left(kDeclarationWindow)));
}

bool IsKnownEncoding(const QString& name) { return Resolve(name).has_value(); }

bool EncodingReadsBack(const QString& name)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return it.value();
    bool readsBack = false;
    if (Resolve(name)) {
        const QString probe = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + name +
                              QStringLiteral("\"?>\r\n<a b=\"c\">d</a>\r\n");
        try {
            readsBack = DecodeDocumentBytes(EncodeDocumentText(probe)) == probe;
        } catch (const AppError&) {
            readsBack = false;
        }
    }
    known.insert(name, readsBack);
    return readsBack;
}

QString UnreadByteText(uchar byte) { return QString::fromUcs4(std::array<char32_t, 1>{kUnreadByteBase + byte}.data(), 1); }

qsizetype FirstStandIn(QStringView text) { return NextStandIn(text, 0); }

qsizetype FirstStandIn(QByteArrayView utf8)
{
    const auto* s = reinterpret_cast<const uchar*>(utf8.data());
    const qsizetype n = utf8.size();
    if (n == 0)
        return -1;  // an empty view may hold no buffer at all
    for (const uchar* p = s; (p = static_cast<const uchar*>(std::memchr(p, 0xF4, std::size_t(n - (p - s))))); ++p)
        if (StandInAt(s, p - s, n))
            return p - s;
    return -1;
}

QString DecodeDocumentBytes(const QByteArray& bytes, const QString& charset)
{
    if (!charset.isEmpty()) {
        if (const auto codec = Resolve(charset))
            return Decode(bytes, *codec);
    }
    const FileForm form = FormOf(bytes);
    if (form.marked) {
        QString text = Decode(bytes, UnicodeCodec(form.width, form.order));
        // A declaration that names another form than the mark's: the
        // document is not in the encoding it says.
        const auto declared = Resolve(DeclaredEncoding(text));
        if (declared && UnicodeForm(*declared) != form.width) {
            text.prepend(QString::fromUcs4(&kFormClash, 1));
        } else if (declared && declared->bmpOnly) {
            // UCS-2 in a named byte order holds no surrogate pair, marked
            // or not: a pair's bytes are not read, and go back as they came.
            Codec own = UnicodeCodec(form.width, form.order);
            own.bmpOnly = true;
            text = Decode(bytes, own);
        }
        return text;
    }
    if (form.width != 0) {
        // UTF-16 or UCS-4 with no mark: its declaration must name that form,
        // in that order when it names one.
        const QString text = Decode(bytes, UnicodeCodec(form.width, form.order));
        const auto declared = Resolve(DeclaredEncoding(text));
        if (!declared || UnicodeForm(*declared) != form.width ||
            (DeclaredOrder(*declared) != Order::None && DeclaredOrder(*declared) != form.order))
            return QString::fromUcs4(&kFormClash, 1) + text;
        if (!declared->qt || declared->bmpOnly) {
            Codec own = *declared;
            if (own.qt)
                own.qt = UnicodeCodec(form.width, form.order).qt;
            return Decode(bytes, own);
        }
        return text;
    }
    Codec utf8;
    utf8.qt = QStringConverter::Utf8;
    if (const auto declared = Resolve(DeclaredEncoding(bytes))) {
        const int declaredForm = UnicodeForm(*declared);
        if (declaredForm != 16 && declaredForm != 32)
            return Decode(bytes, *declared);
        // A declaration readable as ASCII cannot stand in UTF-16 or UTF-32.
        return QString::fromUcs4(&kFormClash, 1) + Decode(bytes, utf8);
    }
    // Neither marked nor declared: UTF-8.
    return Decode(bytes, utf8);
}

ByteOrderMark ByteOrderMarkOf(QByteArrayView bytes)
{
    using M = ByteOrderMark;
    const FileForm form = FormOf(bytes);
    const bool big = form.order == Order::Big;
    switch (form.width) {
    case 8: return M::Utf8;
    case 16:
        if (form.marked)
            return big ? M::Utf16BigEndian : M::Utf16LittleEndian;
        return big ? M::Utf16UnmarkedBigEndian : M::Utf16UnmarkedLittleEndian;
    case 32:
        if (form.marked)
            return big ? M::Utf32BigEndian : M::Utf32LittleEndian;
        return big ? M::Ucs4UnmarkedBigEndian : M::Ucs4UnmarkedLittleEndian;
    default: return M::None;
    }
}

namespace {

// Writes the text a stretch at a time: each stretch between stand-ins through
// `write`, each stand-in of a byte as that byte, the clash as nothing.
template <class Write>
void WriteKeepingBytes(QStringView text, QByteArray& out, Write&& write)
{
    qsizetype from = 0;
    for (qsizetype at = NextStandIn(text, 0); at >= 0; at = NextStandIn(text, from)) {
        write(text.sliced(from, at - from), out);
        if (text[at + 1].unicode() != kClashLow)
            out.append(char(text[at + 1].unicode() - kUnreadLow));
        from = at + 2;
    }
    write(text.sliced(from), out);
}

// The text through one of Qt's encoders, each stand-in as its byte; false
// when the encoder cannot write a character of it.
bool QtEncode(const QString& text, QStringConverter::Encoding encoding, QByteArray& out)
{
    QStringEncoder encoder(encoding);
    WriteKeepingBytes(text, out, [&](QStringView stretch, QByteArray& bytes) { bytes += encoder.encode(stretch); });
    return !encoder.hasError();
}

const QString kClashText = QString::fromUcs4(&kFormClash, 1);

// The form a file came in, from what its saves keep of it.
FileForm FormOfMark(ByteOrderMark mark)
{
    using M = ByteOrderMark;
    switch (mark) {
    case M::Utf8: return {8, Order::None, true};
    case M::Utf16LittleEndian: return {16, Order::Little, true};
    case M::Utf16BigEndian: return {16, Order::Big, true};
    case M::Utf32LittleEndian: return {32, Order::Little, true};
    case M::Utf32BigEndian: return {32, Order::Big, true};
    case M::Utf16UnmarkedLittleEndian: return {16, Order::Little, false};
    case M::Utf16UnmarkedBigEndian: return {16, Order::Big, false};
    case M::Ucs4UnmarkedLittleEndian: return {32, Order::Little, false};
    case M::Ucs4UnmarkedBigEndian: return {32, Order::Big, false};
    case M::None: break;
    }
    return {};
}

QByteArray MarkBytes(int width, bool big)
{
    switch (width) {
    case 8: return QByteArrayLiteral("\xEF\xBB\xBF");
    case 16: return big ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    default: return big ? QByteArray("\x00\x00\xFE\xFF", 4) : QByteArray("\xFF\xFE\x00\x00", 4);
    }
}

// Whether the first character written of the text (the clash is written as
// nothing) is U+FEFF, which a reader would take for the mark of its form.
bool StartsWithCharacterMark(QStringView text)
{
    if (text.startsWith(QStringView(kClashText)))
        text = text.sliced(2);
    return text.startsWith(QChar(0xFEFF));
}

// The text in a form of Unicode: UTF-8, or UTF-16 or UTF-32 in a byte order,
// each stand-in as its byte; with the form's mark when `marked`, and when
// the text starts with U+FEFF, which would otherwise be read as the mark.
QByteArray EncodeUnicode(const QString& text, int width, bool big, bool marked, const QString& name = QString())
{
    QByteArray bytes = marked || StartsWithCharacterMark(text) ? MarkBytes(width, big) : QByteArray();
    if (width == 8) {
        if (FirstStandIn(text) < 0)
            return bytes.isEmpty() ? text.toUtf8() : bytes + text.toUtf8();
        QtEncode(text, QStringConverter::Utf8, bytes);
        return bytes;
    }
    const QStringConverter::Encoding encoding =
        width == 16 ? (big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE)
                    : (big ? QStringConverter::Utf32BE : QStringConverter::Utf32LE);
    if (!QtEncode(text, encoding, bytes))
        throw AppError(ErrNo::InvalidProcedureCall,
                       QStringLiteral("The text holds a character that the encoding %1 cannot represent")
                           .arg(name.isEmpty() ? QStringLiteral("UTF-%1").arg(width) : name));
    return bytes;
}

}  // namespace

QByteArray EncodeDocumentText(const QString& text, ByteOrderMark mark)
{
    const FileForm came = FormOfMark(mark);
    const bool clash = text.startsWith(QStringView(kClashText));
    std::optional<Codec> declared;
    if (clash) {
        // The file contradicted its declaration: written in the file's own
        // form, the text reads back as it was read, the clash and all.
        if (came.width != 0)
            return EncodeUnicode(text, came.width, came.order == Order::Big, came.marked);
        declared = Resolve(DeclaredEncodingIn(QStringView(text).sliced(2).left(kDeclarationWindow)));
        // A declaration of UTF-16 or UTF-32 that could be read as ASCII came
        // in an ASCII-based file.
        if (declared && (UnicodeForm(*declared) == 16 || UnicodeForm(*declared) == 32))
            declared.reset();
    } else {
        declared = Resolve(DeclaredEncoding(text));
    }
    if (!declared || (declared->qt && *declared->qt == QStringConverter::Utf8)) {
        // No encoding named: XML reads a file of UTF-16 or UTF-32 by its
        // mark, so such a file stays in its form.
        if (!declared && !clash && came.marked && came.width != 8)
            return EncodeUnicode(text, came.width, came.order == Order::Big, true);
        return EncodeUnicode(text, 8, false, mark == ByteOrderMark::Utf8);
    }
    if (declared->utf7)
        return EncodeUtf7(text);
    const int width = UnicodeForm(*declared);
    if (declared->qt && (width == 16 || width == 32)) {
        // The order the declaration names, else the file's; the file's mark,
        // or none when it had none.
        const Order named = DeclaredOrder(*declared);
        const bool big = named != Order::None ? named == Order::Big : came.order == Order::Big;
        const bool marked = came.width == 0 || came.width == 8 || came.marked;
        if (!declared->bmpOnly)
            return EncodeUnicode(text, width, big, marked, declared->name);
        // UCS-2 in a named byte order holds no character beyond U+FFFF:
        // such a character goes as a reference, as in the single-byte
        // encodings (written as UTF-16's surrogate pair, it would not read
        // back in UCS-2).
        Codec ucs2 = *declared;
        ucs2.qt.reset();
        ucs2.iconvName = big ? QByteArrayLiteral("UCS-2BE") : QByteArrayLiteral("UCS-2LE");
        return (marked || StartsWithCharacterMark(text) ? MarkBytes(16, big) : QByteArray()) + IconvEncode(text, ucs2);
    }
    if (!declared->qt)
        return IconvEncode(text, *declared);
    QByteArray bytes;
    if (QtEncode(text, *declared->qt, bytes))
        return bytes;
    // Characters beyond Latin-1 go as references, as in the other
    // single-byte encodings.
    Codec latin1 = *declared;
    latin1.qt.reset();
    latin1.iconvName = QByteArrayLiteral("ISO-8859-1");
    return IconvEncode(text, latin1);
}

qsizetype FirstNonUtf8Byte(const QByteArray& bytes)
{
    return NextUnkeptUtf8(reinterpret_cast<const uchar*>(bytes.constData()), 0, bytes.size(), false);
}

bool DocumentText::IsBlank() const
{
    if (!isUtf8) {
        for (const QChar c : text)
            if (c != QLatin1Char(' '))
                return false;
        return true;
    }
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c == ' '; });
}

QString DocumentText::ToString() const
{
    if (!isUtf8)
        return text;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

DocumentText ReadDocumentText(const QByteArray& bytes, const QString& charset)
{
    // What DecodeDocumentBytes reads as UTF-8 of no stand-ins, its mark left
    // out; a charset named by a server goes its own way.
    const FileForm form = FormOf(bytes);
    bool utf8 = charset.isEmpty() && (form.width == 0 || form.width == 8);
    const qsizetype mark = form.width == 8 ? 3 : 0;
    if (utf8) {
        const auto declared = Resolve(DeclaredEncoding(bytes.mid(mark, 4096)));
        utf8 = !declared || (declared->qt && *declared->qt == QStringConverter::Utf8);
    }
    if (utf8 && NextUnkeptUtf8(reinterpret_cast<const uchar*>(bytes.constData()), 0, bytes.size(), true) >= 0)
        utf8 = false;
    if (!utf8)
        return DocumentText(DecodeDocumentBytes(bytes, charset));
    DocumentText text;
    text.isUtf8 = true;
    text.utf8 = bytes;
    if (mark > 0)
        text.utf8.remove(0, mark);
    return text;
}

QString Utf8Text(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray Utf8Exact(QStringView text)
{
    qsizetype size = 0;
    const char16_t* u = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80)
            size += 1;
        else if (c < 0x800)
            size += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            size += 4;
            ++i;
        } else
            size += 3;
    }
    QByteArray out(size, Qt::Uninitialized);
    QStringEncoder encoder(QStringConverter::Utf8);
    char* end = encoder.appendToBuffer(out.data(), text);
    out.truncate(end - out.constData());
    return out;
}
