/*
 * Reads and writes the location of a schema in the xsi attributes of a root element. Reading goes
 * from an attribute string, where values are stored escaped, or from a parsed element; the two
 * prefer different attributes when both are present. Writing rebuilds the attribute string and
 * hands it back, so the caller has to store the result. Stored values are unescaped before they
 * are split or returned, and escaped again before they go back between quotes.
 */
#include "schema/schemalocation.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/xmldom.h"

namespace {

const QString kSchemaLocation = QStringLiteral("xsi:schemaLocation");
const QString kNoNamespaceLocation = QStringLiteral("xsi:noNamespaceSchemaLocation");

// Whether the string holds a pair of that name.
bool HasAttributeText(const QString& attributeString, const QString& name)
{
    return FindAttributePair(attributeString, name).has_value();
}

// The string with the value of the first pair of that name replaced (between
// the quotes it has); the rest as it stands.
QString WithAttributeValue(const QString& attributeString, const QString& name, const QString& value)
{
    const std::optional<AttributePairPlace> pair = FindAttributePair(attributeString, name);
    if (!pair)
        return attributeString;
    // Both places are those of the quotes, so the replaced span starts one after the opening quote
    // and leaves out the closing one. The value must come in escaped, since it is inserted as it
    // stands.
    return QString(attributeString).replace(pair->open + 1, pair->close - pair->open - 1, value);
}

// The location in a schemaLocation value: after its first line feed, else
// after its first blank; `whole` when it has neither.
QString LocationPart(const QString& value, bool whole)
{
    // A line feed anywhere wins over an earlier blank. From "urn:a b.xsd" the blank at 5 gives
    // "b.xsd"; further separators stay in the result.
    for (const QChar separator : {QLatin1Char('\n'), QLatin1Char(' ')}) {
        const qsizetype at = value.indexOf(separator);
        if (at >= 0)
            return value.mid(at + 1);
    }
    return whole ? value : QString();
}

}  // namespace

QString SchemaLocationAttributes(const QString& storedNamespace, const QString& location)
{
    QString out = QStringLiteral("xmlns:xsi=\"") + kXsiNamespace + QStringLiteral("\" ");
    if (storedNamespace.isEmpty())
        out += kNoNamespaceLocation + QStringLiteral("=\"") + StoredAttributeValue(location);
    else
        out += kSchemaLocation + QStringLiteral("=\"") + storedNamespace + QLatin1Char(' ') +
               StoredAttributeValue(location);
    return out + QLatin1Char('"');
}

bool IsLocationName(const QString& name) { return IsDrivePath(name) || InStr(name, QStringLiteral(":")) >= 2; }

QString StoredAttributeValue(const QString& value)
{
    return AttributeValueWithReferences(convertStringToXML(value));
}

QString StoredAttributeText(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // Without a later semicolon the ampersand is plain text and is copied.
        const qsizetype end = stored[i] == QLatin1Char('&') ? stored.indexOf(QLatin1Char(';'), i) : -1;
        if (end < 0) {
            out += stored[i];
            continue;
        }
        const QStringView name = QStringView(stored).mid(i + 1, end - i - 1);
        QString replacement;
        if (name == u"lt")
            replacement = QStringLiteral("<");
        else if (name == u"gt")
            replacement = QStringLiteral(">");
        else if (name == u"amp")
            replacement = QStringLiteral("&");
        else if (name == u"quot")
            replacement = QStringLiteral("\"");
        else if (name == u"apos")
            replacement = QStringLiteral("'");
        else if (name.startsWith(u'#') && name.size() > 1) {
            bool ok = false;
            const bool hex = name[1] == u'x';
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero and numbers above the last Unicode code point give no replacement, so such a
            // reference stays as written.
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        }
        if (replacement.isEmpty()) {
            // Only the ampersand is copied, and the scan goes on right behind it. In "a & b &lt;
            // c" the first ampersand pairs with the distant semicolon and matches nothing, yet
            // "&lt;" is still decoded.
            out += stored[i];
            continue;
        }
        out += replacement;
        // Skipping the whole reference keeps its result from being decoded again: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = end;
    }
    return out;
}

QString SchemaLocationOfTag(const QString& attributeString)
{
    // Once this attribute is present it decides alone: a value without a separator gives an empty
    // location, and the other attribute is not consulted.
    if (HasAttributeText(attributeString, kSchemaLocation))
        return LocationPart(StoredAttributeText(GetAttributeValue(attributeString, kSchemaLocation)), false);
    if (HasAttributeText(attributeString, kNoNamespaceLocation))
        return StoredAttributeText(GetAttributeValue(attributeString, kNoNamespaceLocation));
    return QString();
}

QString SchemaLocationOfElement(const XmlNode& element)
{
    if (element.IsNull())
        return QString();
    // An empty value here counts as missing and falls through to the pair.
    const QString location = element.GetAttribute(kNoNamespaceLocation);
    if (!location.isEmpty())
        return location;
    return LocationPart(element.GetAttribute(kSchemaLocation), true);
}

QString TagWithSchemaLocation(const QString& attributeString, const QString& location,
                              const std::function<bool()>& proceed)
{
    const QString& tag = attributeString;
    if (Trim(tag).isEmpty())
        return SchemaLocationAttributes(QString(), location);
    if (HasAttributeText(tag, kSchemaLocation)) {
        if (!proceed())
            return tag;
        // Only the location part of the namespace and location pair.
        const QString stored = GetAttributeValue(tag, kSchemaLocation);
        const QString value = StoredAttributeText(stored);
        // The separator is sought in the same order as in LocationPart, so the part replaced is
        // the part that is read.
        qsizetype at = value.indexOf(QLatin1Char('\n'));
        if (at < 0)
            at = value.indexOf(QLatin1Char(' '));
        if (at < 0 || at + 1 >= value.size())
            return tag;
        // With "urn:a old.xsd" the blank is at 5, so the first six characters are kept and
        // "new.xsd" gives "urn:a new.xsd".
        return WithAttributeValue(tag, kSchemaLocation, StoredAttributeValue(value.left(at + 1) + location));
    }
    if (HasAttributeText(tag, kNoNamespaceLocation)) {
        if (!proceed())
            return tag;
        return WithAttributeValue(tag, kNoNamespaceLocation, StoredAttributeValue(location));
    }
    // A root that declares the prefix already gets the location alone.
    QStringList names;
    QStringList values;
    GetAllAttributesNameAndValue(tag, names, values);
    // Declaring the prefix twice would repeat an attribute name, which a well-formed start tag may
    // not do.
    if (names.contains(QStringLiteral("xmlns:xsi")))
        return tag + QLatin1Char(' ') + kNoNamespaceLocation + QStringLiteral("=\"") + StoredAttributeValue(location) +
               QLatin1Char('"');
    return tag + QLatin1Char(' ') + SchemaLocationAttributes(QString(), location);
}
