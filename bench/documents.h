#pragma once
// Generated documents of a given size for the benchmarks: records with
// attributes, escaped text, comments and mixed content.

#include <QByteArray>
#include <QString>

inline QString MakeDocument(qsizetype bytes)
{
    QString doc;
    doc.reserve(bytes + 512);
    doc += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<catalog>\r\n");
    for (int i = 0; doc.size() < bytes; ++i) {
        doc += QStringLiteral(
                   "\t<book id=\"bk%1\" lang=\"en\">\r\n"
                   "\t\t<title>Title %1 &amp; more</title>\r\n"
                   "\t\t<price>%2.95</price>\r\n"
                   "<!-- record %1 -->\r\n"
                   "\t\t<desc>Some <b>mixed</b> text about item %1</desc>\r\n"
                   "\t</book>\r\n")
                   .arg(i)
                   .arg(i % 100);
    }
    doc += QStringLiteral("</catalog>");
    return doc;
}
