// The W3C XML conformance suite through the program's own road: each case is
// read from its file, parsed, built into a tree, written back as text and
// parsed again. Every not-well-formed case must be refused; every valid or
// invalid case that stands alone must be accepted and come back with the same
// content. Cases that cannot apply to this program are listed with the reason.
//
// Every case also goes into a window's tree by both roads of the loaders (as
// parsed, and through a document tree), which must give the same.
//
// The suite is kept whole, with its notices, in tests/xmlconf/. It is looked
// for in QN_XMLCONF_DIR (environment) and else where the build found it
// (next to the source tree, or QN_XMLCONF_DIR at configure time); without
// it the test fails and says where it looked.

#include "support/roundtrip.h"
#include "support/testsupport.h"
#include "support/treeroads.h"

#include "core/sources.h"
#include "platform/error.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QStringEncoder>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

namespace {

QString SuiteDir()
{
    const QString fromEnvironment = qEnvironmentVariable("QN_XMLCONF_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(QN_XMLCONF_DEFAULT_DIR);
}

struct Case {
    QString id, type, entities, recommendation, version, edition, nameSpace, path;
};

// The cases of one catalogue file: TEST elements below TESTCASES, each URI
// taken from the file's folder and the xml:base of the TESTCASES around it.
void CollectCases(const XmlNode& parent, const QString& base, QList<Case>& out)
{
    for (XmlNode n = parent.FirstChild(); n; n = n.NextSibling()) {
        if (n.NodeType() != NODE_ELEMENT)
            continue;
        if (n.NodeName() == QLatin1String("TESTCASES")) {
            CollectCases(n, base + n.GetAttribute(QStringLiteral("xml:base")), out);
        } else if (n.NodeName() == QLatin1String("TEST")) {
            Case c;
            c.id = n.GetAttribute(QStringLiteral("ID"));
            c.type = n.GetAttribute(QStringLiteral("TYPE"));
            c.entities = n.GetAttribute(QStringLiteral("ENTITIES"));
            c.recommendation = n.GetAttribute(QStringLiteral("RECOMMENDATION"));
            c.version = n.GetAttribute(QStringLiteral("VERSION"));
            c.edition = n.GetAttribute(QStringLiteral("EDITION"));
            c.nameSpace = n.GetAttribute(QStringLiteral("NAMESPACE"));
            c.path = QDir::cleanPath(base + n.GetAttribute(QStringLiteral("URI")));
            out << c;
        }
    }
}

// Every case the suite's catalogue names, through its entities.
QList<Case> ReadCatalogue(const QString& dir, QString& problem)
{
    QList<Case> cases;
    QString top;
    if (!GetFileData(dir + QStringLiteral("/xmlconf.xml"), top)) {
        problem = QStringLiteral("xmlconf.xml cannot be read");
        return cases;
    }
    QMap<QString, QString> files;
    static const QRegularExpression entity(QStringLiteral("<!ENTITY\\s+(\\S+)\\s+SYSTEM\\s+\"([^\"]+)\"\\s*>"));
    for (auto it = entity.globalMatch(top); it.hasNext();) {
        const auto m = it.next();
        files.insert(m.captured(1), m.captured(2));
    }
    // The references to them in the body, each inside a TESTCASES whose
    // xml:base is the folder of the entity's file.
    static const QRegularExpression used(QStringLiteral("&([A-Za-z0-9._-]+);"));
    for (auto it = used.globalMatch(top, top.indexOf(QStringLiteral("<TESTSUITE"))); it.hasNext();) {
        const QString file = files.value(it.next().captured(1));
        if (file.isEmpty())
            continue;
        const QString path = dir + QLatin1Char('/') + file;
        QString text;
        XmlDocument catalogue;
        // Some catalogue files are entities of the top one: a list of TEST
        // elements with no element around them.
        static const QRegularExpression textDeclaration(QStringLiteral("^\\s*<\\?xml[^?]*\\?>"));
        const bool read = GetFileData(path, text);
        if (read && !catalogue.LoadXml(text))
            catalogue.LoadXml(QStringLiteral("<TESTCASES>") + QString(text).remove(textDeclaration) +
                              QStringLiteral("</TESTCASES>"));
        if (!read || !catalogue.IsLoaded()) {
            problem = file + QStringLiteral(" cannot be read");
            continue;
        }
        CollectCases(catalogue.DocumentNode(), QFileInfo(path).absolutePath() + QLatin1Char('/'), cases);
    }
    return cases;
}

// Why a case cannot apply to this program whatever it does, or "".
QString NotApplicable(const Case& c)
{
    if (c.recommendation == QLatin1String("XML1.1") || c.recommendation == QLatin1String("NS1.1") ||
        (!c.version.isEmpty() && !c.version.split(QLatin1Char(' ')).contains(QStringLiteral("1.0"))))
        return QStringLiteral("XML 1.1, which the program does not read");
    if (!c.edition.isEmpty() && !c.edition.split(QLatin1Char(' ')).contains(QStringLiteral("5")))
        return QStringLiteral("only for editions of XML 1.0 before the 5th");
    if (c.type == QLatin1String("error"))
        return QStringLiteral("an error that a processor may report or not");
    return {};
}

bool NeedsOutsideEntities(const Case& c) { return c.entities != QLatin1String("none") && !c.entities.isEmpty(); }

const QString kFaultOutside =
    QStringLiteral("not well-formed only through an external entity or the external DTD, which are never read");
const QString kRefusedWithoutOutside =
    QStringLiteral("refused: its content needs an external entity or the external DTD, which are never read");
const QString kNoNamespaces =
    QStringLiteral("written for processors that do not read namespaces; not namespace-well-formed");

TEST(XmlConformance, EveryCaseOfTheSuiteThroughParseTreeTextAndParse)
{
    const QString dir = SuiteDir();
    if (dir.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/xmlconf.xml")))
        FAIL() << "The W3C XML conformance suite is not at \"" << dir.toStdString()
               << "\" (tests/xmlconf of the checkout): set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    QString problem;
    const QList<Case> cases = ReadCatalogue(dir, problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_GT(cases.size(), 2000);

    QMap<QString, QStringList> notApplicable;  // reason -> case ids
    QStringList acceptedNotWf, refused, changed;
    int notWfRefused = 0, validKept = 0, invalidKept = 0;
    for (const Case& c : cases) {
        const QString na = NotApplicable(c);
        QString text;
        const bool read = GetFileData(c.path, text);
        // Every case runs, also those that cannot apply: nothing may crash.
        const RoundTrip r = read ? RunRoundTrip(text) : RoundTrip();
        if (!na.isEmpty()) {
            notApplicable[na] << c.id;
            continue;
        }
        if (c.type == QLatin1String("not-wf")) {
            if (!r.accepted)
                ++notWfRefused;
            else if (NeedsOutsideEntities(c))
                notApplicable[kFaultOutside] << c.id;
            else
                acceptedNotWf << c.id;
            continue;
        }
        // A document that needs outside entities is kept by the round trip
        // when it is accepted (its references stay references).
        if (!r.accepted) {
            if (NeedsOutsideEntities(c))
                notApplicable[kRefusedWithoutOutside] << c.id + QStringLiteral(" (") + r.error.reason + QLatin1Char(')');
            else if (c.nameSpace == QLatin1String("no"))
                notApplicable[kNoNamespaces] << c.id;
            else
                refused << c.id + QStringLiteral(" (") + c.type + QStringLiteral("): ") + r.error.reason;
        } else if (!r.reparsed) {
            changed << c.id + QStringLiteral(": the text written back does not parse: ") + r.reparseError.reason;
        } else if (!r.difference.isEmpty()) {
            changed << c.id + QStringLiteral(": ") + r.difference;
        } else {
            ++(c.type == QLatin1String("valid") ? validKept : invalidKept);
        }
    }

    std::cout << cases.size() << " cases: " << notWfRefused << " not well-formed refused, " << validKept
              << " valid and " << invalidKept << " invalid accepted and kept by the round trip\n"
              << "Cases that cannot apply here:\n| reason | cases | ids |\n|---|---|---|\n";
    for (auto it = notApplicable.cbegin(); it != notApplicable.cend(); ++it)
        std::cout << "| " << it.key().toStdString() << " | " << it.value().size() << " | "
                  << it.value().join(QLatin1Char(' ')).toStdString() << " |\n";
    // In mixed content the white space between references is content: the
    // student's name reads "Snow Man" after the round trip too.
    QString student;
    ASSERT_TRUE(GetFileData(dir + QStringLiteral("/ibm/valid/P10/ibm10v03.xml"), student));
    EXPECT_TRUE(RunRoundTrip(student).regenerated.contains(QStringLiteral(">My Name is &myfirst; &mylast;. </student>")));
    EXPECT_TRUE(acceptedNotWf.isEmpty()) << "not well-formed but accepted:\n"
                                         << acceptedNotWf.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refused.isEmpty()) << "well-formed but refused:\n" << refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(changed.isEmpty()) << "changed by the round trip:\n" << changed.join(QLatin1Char('\n')).toStdString();
}

TEST(XmlConformance, EveryCaseGivesTheSameTreeAsParsedAndThroughADocumentTree)
{
    const QString dir = SuiteDir();
    if (dir.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/xmlconf.xml")))
        FAIL() << "The W3C XML conformance suite is not at \"" << dir.toStdString()
               << "\" (tests/xmlconf of the checkout): set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    QString problem;
    const QList<Case> cases = ReadCatalogue(dir, problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList differ;
    int compared = 0;
    for (const Case& c : cases) {
        QString text;
        if (!GetFileData(c.path, text))
            continue;
        for (const bool schema : {false, true}) {
            ++compared;
            const QString difference = RoadDifference(text, schema);
            if (!difference.isEmpty())
                differ << c.id + (schema ? QStringLiteral(" (schema window): ") : QStringLiteral(": ")) + difference;
        }
    }
    std::cout << compared << " loads compared\n";
    EXPECT_GT(compared, 4000);
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " differ:\n" << differ.join(QLatin1Char('\n')).toStdString();
}

// Every file of the suite comes back byte for byte through the reading and
// writing of a Save As with nothing typed: read as a document is opened
// (ReadDocumentText), taken by a text pane, and its text written as a save
// writes it in the form of the file it came from. The changes a save may
// make are the line break it ends a file with that ended without one, and
// a carriage return that ends no line break of its own (XML reads it as a
// line feed), which the pane holds as a line break and the save writes as
// the file's; the files that hold one are listed.
TEST(XmlConformance, EveryFileComesBackThroughTheSaveAsItCame)
{
    const QString dir = SuiteDir();
    if (dir.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/xmlconf.xml")))
        FAIL() << "The W3C XML conformance suite is not at \"" << dir.toStdString()
               << "\" (tests/xmlconf of the checkout): set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    // The line break a save ends a file with, in each form a file may have.
    QList<QByteArray> breaks;
    for (const QString& lineBreak : {QStringLiteral("\n"), QStringLiteral("\r\n")})
        for (const auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE,
                                    QStringConverter::Utf32LE, QStringConverter::Utf32BE})
            breaks << QStringEncoder(encoding)(lineBreak);
    // The bytes with each carriage return that no line feed follows as the
    // file's line break (files in UTF-8).
    const auto loneReturnsAsBreaks = [](const QByteArray& bytes, const QString& lineBreak) {
        QByteArray out;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
                out += lineBreak.toLatin1();
            else
                out += bytes[i];
        }
        return out;
    };
    TextPane pane;
    QStringList changed, loneReturns;
    int same = 0;
    int files = 0;
    for (QDirIterator it(dir, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString name = path.mid(dir.size() + 1);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        ++files;
        const QByteArray bytes = f.readAll();
        const DocumentText text = ReadDocumentText(bytes);
        if (text.isUtf8)
            pane.SetTextUtf8(text.utf8);
        else
            pane.SetText(text.text);
        QString shown = pane.Text();
        if (shown.endsWith(QStringLiteral("\r\n")))
            shown.chop(2);
        QByteArray written;
        try {
            written = DocumentFileBytes(shown, DocumentLineBreak(text), ByteOrderMarkOf(bytes));
        } catch (const AppError& e) {
            changed << name + QStringLiteral(": not written: ") + e.Description();
            continue;
        }
        const auto sameBut = [&](const QByteArray& file) {
            return written == file || (written.startsWith(file) && breaks.contains(written.mid(file.size())));
        };
        if (sameBut(bytes)) {
            ++same;
            continue;
        }
        if (sameBut(loneReturnsAsBreaks(bytes, DocumentLineBreak(text)))) {
            loneReturns << name;
            continue;
        }
        qsizetype at = 0;
        while (at < bytes.size() && at < written.size() && bytes[at] == written[at])
            ++at;
        changed << name + QStringLiteral(": from byte ") +
                       QString::number(at) + QStringLiteral(" the file has ") +
                       QString::fromLatin1(bytes.mid(at, 8).toHex(' ')) + QStringLiteral(", the save writes ") +
                       QString::fromLatin1(written.mid(at, 8).toHex(' '));
    }
    loneReturns.sort();
    std::cout << files << " files, " << same << " written back as they came; " << loneReturns.size()
              << " with a carriage return alone written as a line break: " << loneReturns.join(QLatin1Char(' ')).toStdString()
              << "\n";
    EXPECT_GT(same, 2000);
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " changed:\n" << changed.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
