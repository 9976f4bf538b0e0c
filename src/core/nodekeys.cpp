/*
 * Makes and reads the "<type>serial" keys that tell which kind of XML node a tree node stands for,
 * and converts between attribute lists and their name="value" text. Values are escaped on the way
 * from parsed attributes into that text. The attribute readers walk it with ForEachAttributePair
 * and work on offsets, which hold only while the string stays unchanged. Further helpers build on
 * GetKeyType and LocalPart to answer questions about nodes and names, or prepare captions and
 * image lists.
 */
#include "core/nodekeys.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/xmlparse.h"
#include "platform/error.h"
#include "platform/imagelist.h"
#include "platform/text.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <limits>

// The last serial given out, shared by all callers, so keys made for different trees differ too.
// The first one given is 1.
int32_t lNodeKeySerial = 0;

int32_t NewNodeKeySerial()
{
    // Checked before counting, since signed overflow is undefined. At the limit the counter stays
    // put and each further call throws, through NewNodeKey to its caller.
    if (lNodeKeySerial == std::numeric_limits<int32_t>::max())
        throw AppError::FromNumber(ErrNo::Overflow);
    return ++lNodeKeySerial;
}

QString NewNodeKey(XmlNodeType nodeType)
{
    const int32_t serial = NewNodeKeySerial();
    return QLatin1Char('<') + QString::number(int(nodeType)) + QLatin1Char('>') + QString::number(serial);
}

XmlNodeType GetKeyType(const QString& key)
{
    int16_t result = 0;
    try {
        if (key.isEmpty() || InStr(key, QStringLiteral("<")) == 0)
            return NODE_INVALID;
        QString k = key;
        // A key of two parts counts by its last: "<1>5=<3>8" is cut to "<3>8", where p is 1, q is
        // 3 and the one character "3" is read as the type.
        if (InStr(2, k, QStringLiteral("=")) > 0)
            k = Mid(k, InStrRev(k, QStringLiteral("=")) + 1);
        const int p = InStr(k, QStringLiteral("<"));
        const int q = InStr(p + 1, k, QStringLiteral(">"));
        result = CInt(Val(Mid(k, p + 1, std::abs(q - p - 1))));
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetKeyType"));
    }
    return XmlNodeType(result);
}

namespace {

// "<type>serial" and nothing else.
bool IsNodeKeyText(QStringView key)
{
    if (key.size() < 4 || key[0] != QLatin1Char('<'))
        return false;
    // Fails for a ">" that is absent (-1), that directly follows the "<", or that ends the key
    // with no serial after it.
    const qsizetype close = key.indexOf(QLatin1Char('>'));
    if (close < 2 || close == key.size() - 1)
        return false;
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (i != close && !key[i].isDigit())
            return false;
    }
    return true;
}

}  // namespace

XmlNodeType GetKeyType(TreeNode node)
{
    try {
        // A plain "<type>serial" key answers from its stored type without its text being parsed.
        // This covers top-level nodes with such keys too, so only other keys go on from here.
        if (node.HasNodeKey())
            return XmlNodeType(node.KeyNodeType());
        const QString key = node.Key();
        // A top-level node keyed by anything but node keys is a document's
        // root: its key is the document's name, which may hold "<1>" or
        // "=<8>" as any other characters, and never makes it a node of the
        // document. (A compact tree's top-level nodes carry node keys.)
        if (node.Parent().IsNull()) {
            // A top-level key passes here only as two node keys joined by "=", such as
            // "<1>5=<3>8". A document named "a=<8>" fails on its left part.
            const qsizetype eq = key.lastIndexOf(QLatin1Char('='));
            if (eq < 0 || !IsNodeKeyText(QStringView(key).left(eq)) || !IsNodeKeyText(QStringView(key).mid(eq + 1)))
                return NODE_INVALID;
        }
        return GetKeyType(key);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetKeyType"));
    }
    return NODE_INVALID;
}

namespace {

// What a character is written as in a Tag escaped by `kind`; empty for itself.
inline QLatin1StringView TagEscapeOf(char16_t c, TagEscape kind)
{
    switch (c) {
    case u'&': return QLatin1StringView("&amp;");
    case u'<': return QLatin1StringView("&lt;");
    case u'>': return QLatin1StringView("&gt;");
    case u'"': return QLatin1StringView("&quot;");
    case u'\'': return QLatin1StringView("&apos;");
    // A parser turns a literal carriage return into a line feed, so it is written as a reference
    // for either kind.
    case u'\r': return QLatin1StringView("&#13;");
    // In an attribute value a parser would read a literal line feed or tab as a blank, so there
    // both become references.
    case u'\n': return kind == TagEscape::Text ? QLatin1StringView("\r\n") : QLatin1StringView("&#10;");
    case u'\t': return kind == TagEscape::Text ? QLatin1StringView() : QLatin1StringView("&#9;");
    default: return QLatin1StringView();
    }
}

// The parts of a value one after another, each text part escaped.
void AppendValueParts(QString& out, const QList<XmlValuePart>& parts)
{
    for (const XmlValuePart& part : parts) {
        // A reference goes back under its own name; escaping its ampersand would turn it into
        // plain text.
        if (part.entityReference) {
            out += QLatin1Char('&');
            out += part.text;
            out += QLatin1Char(';');
        } else {
            AppendTagEscaped(out, part.text, TagEscape::AttributeValue);
        }
    }
}

}  // namespace

void AppendTagEscaped(QString& out, QStringView value, TagEscape kind) { WriteTagEscaped(out, out.size(), value, kind); }

// Writes from `at` on; whatever `out` held beyond that is lost. `value` must not be a view into
// `out`, whose buffer the resize may move.
void WriteTagEscaped(QString& out, qsizetype at, QStringView value, TagEscape kind)
{
    // Every character that may be escaped lies below 64: the bits of this
    // mask, looked at before the table. Besides, a character of the stand-ins
    // that a text holds for bytes it could not read (platform/textcodec.h),
    // which a value has only from a character reference, goes as a
    // reference again ("&#1113665;", seven digits): written as itself it
    // would be taken for such a byte.
    constexpr uint64_t kMayEscape = 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\r' | 1ULL << '"' | 1ULL << '&' |
                                    1ULL << '\'' | 1ULL << '<' | 1ULL << '>';
    // The test against 64 comes first because a shift by 64 or more is undefined.
    const auto mayEscape = [](char16_t c) { return c < 64 && (kMayEscape >> c & 1); };
    const char16_t* s = value.utf16();
    const qsizetype n = value.size();
    // 0xDBFF leads the pairs for U+10FC00 to U+10FFFF, all of them seven digits long in decimal,
    // which is why the fixed reference length below holds. A lone 0xDBFF at the end is copied as
    // it is.
    const auto standInAt = [&](qsizetype i) {
        return s[i] == 0xDBFF && i + 1 < n && QChar::isLowSurrogate(s[i + 1]) &&
               IsStandIn(QChar::surrogateToUcs4(s[i], s[i + 1]));
    };
    constexpr qsizetype kStandInReference = 10;  // "&#" + 7 digits + ";"
    // The first pass sizes the result, the second writes it in place.
    qsizetype size = n;
    for (qsizetype i = 0; i < n; ++i) {
        if (mayEscape(s[i])) {
            // The escape takes the place of one character: "a<b" counts 3 + 3 = 6, the length of
            // "a&lt;b".
            if (const QLatin1StringView e = TagEscapeOf(s[i], kind); !e.isEmpty())
                size += e.size() - 1;
        } else if (standInAt(i)) {
            size += kStandInReference - 2;
            ++i;
        }
    }
    out.resize(at + size);
    char16_t* d = reinterpret_cast<char16_t*>(out.data()) + at;
    // Each replacement is longer than what it replaces, so an equal size means there are none and
    // the value can be copied whole.
    if (size == n) {
        std::copy_n(s, n, d);
        return;
    }
    // Must choose exactly as the first pass did, or the writing would miss the end of the resized
    // string.
    for (qsizetype i = 0; i < n; ++i) {
        if (standInAt(i)) {
            const QString reference =
                QStringLiteral("&#%1;").arg(uint(QChar::surrogateToUcs4(s[i], s[i + 1])));
            d = std::copy_n(reinterpret_cast<const char16_t*>(reference.utf16()), reference.size(), d);
            ++i;
            continue;
        }
        const QLatin1StringView e = mayEscape(s[i]) ? TagEscapeOf(s[i], kind) : QLatin1StringView();
        if (e.isEmpty()) {
            *d++ = s[i];
            continue;
        }
        for (const char k : e)
            *d++ = char16_t(k);
    }
}

QString AttributeValueText(const QList<XmlValuePart>& parts)
{
    QString out;
    AppendValueParts(out, parts);
    return out;
}

QString AttributeValueWithReferences(const QString& value)
{
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    // Only literal tabs and breaks are replaced, so references already in the value stay as they
    // are. A tab between "a" and "b" gives "a&#9;b".
    if (std::none_of(value.begin(), value.end(), isBreak))
        return value;
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\t'))
            out += QLatin1String("&#9;");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("&#10;");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("&#13;");
        else
            out += c;
    }
    return out;
}

QString AttributeStringWithReferences(const QString& attributes)
{
    QString out;
    qsizetype from = 0;
    for (const AttributePairPlace& p : ReadAttributePairPlaces(attributes)) {
        // Copies up to and including the opening quote. The closing quote is left to the next
        // round: with a pair whose quotes stand at 2 and 6, offsets 0 to 2 are copied, then the
        // new value, and copying resumes at 6.
        out += QStringView(attributes).mid(from, p.open + 1 - from);
        out += AttributeValueWithReferences(p.Value(attributes).toString());
        from = p.close;
    }
    // A closing quote cannot stand at 0, so 0 means that no pair was found.
    if (from == 0)
        return attributes;
    out += QStringView(attributes).mid(from);
    return out;
}

namespace {

// One pair of the loader form, after the pairs already in `out`.
void AppendAttribute(QString& out, bool first, const QString& name, const QList<XmlValuePart>& parts)
{
    if (!first)
        out += QLatin1Char(' ');
    out += name;
    // Double quotes fit whatever the value holds, since one inside a text part is escaped to
    // "&quot;".
    out += QLatin1String("=\"");
    AppendValueParts(out, parts);
    out += QLatin1Char('"');
}

}  // namespace

QString GenerateAttributeString(const XmlNode& node)
{
    QString result;
    try {
        if (node.IsNull())
            return result;
        bool first = true;
        for (const XmlNode& a : node.Attributes()) {
            AppendAttribute(result, first, a.NodeName(), a.ValueParts());
            first = false;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GenerateAttributeString"));
    }
    return result;
}

void WriteAttributeString(std::span<const XmlStreamAttribute> attributes, QString& out)
{
    // Empties the string but lets it keep its allocation, so a caller that passes the same one
    // again saves a new one.
    out.resize(0);
    try {
        bool first = true;
        for (const XmlStreamAttribute& a : attributes) {
            AppendAttribute(out, first, a.name, a.parts);
            first = false;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GenerateAttributeString"));
    }
}

QString GetAttributeValue(const QString& attributeString, const QString& name)
{
    const std::optional<AttributePairPlace> pair = FindAttributePair(attributeString, name);
    // A missing attribute and an empty value both give an empty string; TagAttributeValue tells
    // them apart.
    return pair ? pair->Value(attributeString).toString() : QString();
}

int GetAllAttributesNameAndValue(const QString& attributeString, QStringList& names, QStringList& values)
{
    try {
        const QList<AttributePair> pairs = ReadAttributePairs(attributeString);
        // Without pairs both lists keep what they held, so a caller has to look at the result
        // before reading them. Names and values are counted together: two pairs return 4.
        if (pairs.isEmpty())
            return 0;
        names.resize(pairs.size());
        values.resize(pairs.size());
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            names[i] = pairs[i].name;
            values[i] = pairs[i].value;
        }
        return int(2 * pairs.size());
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_RichText.GetAllAttributesNameAndValue"));
    }
    return 0;
}

QList<AttributePairPlace> ReadAttributePairPlaces(QStringView s)
{
    QList<AttributePairPlace> places;
    ForEachAttributePair(s, [&](const AttributePairPlace& p) { places << p; });
    return places;
}

std::optional<AttributePairPlace> FindAttributePair(QStringView s, QStringView name)
{
    std::optional<AttributePairPlace> found;
    ForEachAttributePair(s, [&](const AttributePairPlace& p) {
        if (p.Name(s) == name)
            found = p;
        // Answers false once a match is stored, so that the walk can end at the first of several
        // equal names.
        return !found;
    });
    return found;
}

std::optional<QString> TagAttributeValue(TreeTagView tag, QStringView name)
{
    std::optional<QString> value;
    // Generic, so that a Latin-1 tag and a UTF-16 tag are each searched in their own form; only
    // the value found becomes a QString.
    const auto find = [&](auto s) {
        ForEachAttributePair(s, [&](const AttributePairPlace& p) {
            if (s.sliced(p.name, p.nameLength) == name)
                value = s.sliced(p.open + 1, p.close - p.open - 1).toString();
            return !value;
        });
    };
    if (tag.isLatin1())
        find(tag.latin1());
    else
        find(tag.utf16());
    return value;
}

QList<AttributePair> ReadAttributePairs(const QString& s)
{
    QList<AttributePair> pairs;
    for (const AttributePairPlace& p : ReadAttributePairPlaces(s))
        pairs << AttributePair{p.Name(s).toString(), s[p.open], p.Value(s).toString()};
    return pairs;
}

QString WriteAttributePairs(const QList<AttributePair>& pairs)
{
    QString out;
    // Each pair brings its own leading blank, as in ` a="1" b='2'`, so the result can follow an
    // element name directly. Values are written unescaped and must not contain their own quote
    // character.
    for (const AttributePair& p : pairs)
        out += QLatin1Char(' ') + p.name + QLatin1Char('=') + p.quote + p.value + p.quote;
    return out;
}

namespace {

// Where the name of a document type's declaration ends: at a blank, the
// internal subset's "[" or the end.
qsizetype DocumentTypeNameEnd(const QString& declaration)
{
    qsizetype end = 0;
    while (end < declaration.size()) {
        const QChar c = declaration[end];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            c == QLatin1Char('['))
            break;
        ++end;
    }
    return end;
}

}  // namespace

QString DocumentTypeName(const QString& declaration) { return declaration.left(DocumentTypeNameEnd(declaration)); }

// Keeps everything from the end of the old name on: "note [...]" renamed to "memo" becomes "memo
// [...]".
QString RenamedDocumentType(const QString& declaration, const QString& name)
{
    return name + declaration.mid(DocumentTypeNameEnd(declaration));
}

QString GetPureName(const QString& name, QString& prefix)
{
    QString result;
    try {
        if (Trim(name).isEmpty())
            return result;
        // The first colon divides: "xs:element" has it at 3, which gives the result "element" and
        // the prefix "xs". Without a colon, or with a blank name, `prefix` keeps the value the
        // caller gave it.
        const int p = InStr(name, QStringLiteral(":"));
        if (p > 0) {
            result = Mid(name, p + 1);
            prefix = Left(name, p - 1);
        } else {
            result = name;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetPureName"));
    }
    return result;
}

QString LocalPart(const QString& name)
{
    QString prefix;
    return GetPureName(name, prefix);
}

bool IsTreeRoot(TreeNode node)
{
    try {
        if (node.IsNull())
            return false;
        // A top-level node is its own top-level ancestor.
        if (node.Parent().IsNull())
            return true;
        // Keys are unique in a tree: a "<type>serial" key can only equal itself.
        if (node.HasNodeKey())
            return false;
        return node.Root().Key() == node.Key();
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@IsTreeRoot"));
    }
    return false;
}

// Prefix and case do not matter, so "xs:Schema" counts as well; the namespace is not looked at.
bool IsSchemaElementName(const QString& name) { return LCase(LocalPart(name)) == QStringLiteral("schema"); }

bool IsSchemaChild(const XmlNode& node)
{
    try {
        if (node.IsNull())
            return false;
        const XmlNode parent = node.ParentNode();
        if (parent.IsNull())
            return false;
        return IsSchemaElementName(parent.NodeName());
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@IsSchemaChild"));
    }
    return false;
}

TreeNode FirstTextChild(TreeNode node)
{
    for (TreeNode c = node.Child(); c; c = c.Next())
        if (GetKeyType(c) == NODE_TEXT)
            return c;
    return {};
}

bool HaveElementNode(TreeNode node, TreeNode& found)
{
    try {
        if (node.IsNull())
            return false;
        // Starts at the first sibling, so nodes before `node` and `node` itself are searched too.
        // `found` is left alone when there is no element.
        for (TreeNode s = node.FirstSibling(); s; s = s.Next()) {
            if (GetKeyType(s) == NODE_ELEMENT) {
                found = s;
                return true;
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@HaveElementNode"));
    }
    return false;
}

QString Truncate(const QString& text, int32_t length)
{
    QString result = text;
    try {
        // The dots come on top of the length: "Handbook" cut at 4 gives "Hand...", seven
        // characters. A text of exactly `length` characters stays whole, and after an error the
        // full text is returned.
        if (length < text.size())
            result = Left(text, length) + QStringLiteral("...");
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@Truncate"));
    }
    return result;
}

void SetNodeTextFromTag(TreeNode node)
{
    // The store makes the caption from the Tag itself, with no string of its
    // own; a negative length is Truncate's to report.
    if (giTreeNodeTextShowLength >= 0)
        node.SetTextFromTag(giTreeNodeTextShowLength);
    else
        node.SetText(Truncate(node.Tag(), giTreeNodeTextShowLength));
}

bool HaveSameNameNode(const QStringList& names, const QString& name)
{
    try {
        // A list that was never given elements has no bounds to walk.
        if (names.isEmpty())
            throw AppError::FromNumber(ErrNo::SubscriptOutOfRange);
        // The comparison is exact, case included. An empty list is reported and then answers false
        // like a list without the name.
        for (const QString& n : names)
            if (n == name)
                return true;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@HaveSameNameNode"));
    }
    return false;
}

QStringList NodeImageKeys(bool schemaWindow)
{
    QStringList keys{"element",     "attribute",     "text",
                     "cdatasection", "entity",       "entityreference",
                     "processinginstruction", "comment", "document",
                     "documenttype", "documentfragment", "xmlroot",
                     "openxmlroot",  "openprocessinginstruction", "opencomment",
                     "openelement",  "opentext",      "opendocumenttype",
                     "opencdatasection"};
    // Added at the end, so the keys before them keep the same positions in both kinds of window.
    if (schemaWindow)
        keys << QStringLiteral("xmlrootelement") << QStringLiteral("openxmlrootelement");
    return keys;
}

void FillNodeImageList(ImageList& images, bool schemaWindow)
{
    // Cleared first, so that a second call does not add the same keys again.
    images.Clear();
    for (const QString& key : NodeImageKeys(schemaWindow))
        images.Add(key);
}
