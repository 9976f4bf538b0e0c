#include "schema/schemalocation.h"

#include "core/xmlparse.h"
#include "platform/files.h"
#include "platform/text.h"

QString SchemaLocationAttributes(const QString& storedNamespace, const QString& location)
{
    QString out = QStringLiteral("xmlns:xsi=\"") + kXsiNamespace + QStringLiteral("\" ");
    if (storedNamespace.isEmpty())
        out += QStringLiteral("xsi:noNamespaceSchemaLocation=\"") + convertStringToXML(location);
    else
        out += QStringLiteral("xsi:schemaLocation=\"") + storedNamespace + QLatin1Char(' ') +
               convertStringToXML(location);
    return out + QLatin1Char('"');
}

bool IsLocationName(const QString& name) { return IsDrivePath(name) || InStr(name, QStringLiteral(":")) >= 2; }
