/*
 * Builds a schema text in memory, keeps it as a file in the run's folder and times libxml2 on that
 * file's bytes. The file is made on first request and reused afterwards. A failed write goes
 * unreported here and shows up only when the timing function cannot open the path and skips the
 * benchmark.
 */
#include "schemadocs.h"

#include "benchenv.h"

#include <QFile>
#include <libxml/parser.h>

QString MakeReferenceSchema(int globals, int references)
{
    QString doc;
    doc.reserve(qsizetype(globals) * (300 + 40 * references) + 512);
    doc += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                          "\t<xs:simpleType name=\"Code\">\r\n\t\t<xs:restriction base=\"xs:string\">\r\n"
                          "\t\t\t<xs:pattern value=\"[A-Z]{2}\\d{4}\"/>\r\n\t\t</xs:restriction>\r\n"
                          "\t</xs:simpleType>\r\n");
    for (int i = 0; i < globals; ++i) {
        // One arg call fills both %1 places, so i = 7 gives e7 and code7.
        doc += QStringLiteral("\t<xs:element name=\"e%1\">\r\n\t\t<xs:complexType>\r\n\t\t\t<xs:sequence>\r\n"
                              "\t\t\t\t<xs:element name=\"code%1\" type=\"Code\"/>\r\n")
                   .arg(i);
        for (int j = 0; j < references; ++j) {
            // Targets wrap within e1 to the last global, skipping e0: with 2000 globals, i = 1998
            // yields e1999, e1, e2, e3, e4. A single global refers to itself, which avoids a
            // modulo by zero.
            const int target = globals > 1 ? 1 + (i + j) % (globals - 1) : 0;
            doc += QStringLiteral("\t\t\t\t<xs:element ref=\"e%1\" minOccurs=\"0\"/>\r\n").arg(target);
        }
        doc += QStringLiteral("\t\t\t</xs:sequence>\r\n"
                              "\t\t\t<xs:attribute name=\"id\" type=\"xs:int\"/>\r\n"
                              "\t\t\t<xs:attribute name=\"lang\" type=\"xs:language\"/>\r\n"
                              "\t\t</xs:complexType>\r\n\t</xs:element>\r\n");
    }
    doc += QStringLiteral("</xs:schema>\r\n");
    return doc;
}

QString ReferenceSchemaFile()
{
    const QString path = BenchEnv().dir.path() + QStringLiteral("/references.xsd");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(MakeReferenceSchema().toUtf8());
    }
    return path;
}

void SchemaBareParse(benchmark::State& state) { SchemaBareParse(state, ReferenceSchemaFile()); }

void SchemaBareParse(benchmark::State& state, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the schema was not written");
        return;
    }
    const QByteArray bytes = f.readAll();
    // Reading stays outside the loop, so disk time is not measured; freeing each tree is.
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
