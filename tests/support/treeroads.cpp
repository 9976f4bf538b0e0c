/*
 * Loads one text by two settings of the document road and reports the first fact on which the
 * results differ. Load does one run on a fresh RoadForm and writes down what came of it as lines
 * of text; RoadDifference compares the two lists index by index. Road, key serial, current file
 * and active form are program globals that Load sets before loading. The serial must start from 0
 * in both runs, because node keys are among the facts compared.
 */
#include "support/treeroads.h"

#include "support/roadform.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treebuild.h"
#include "core/xmlparse.h"

#include <QStringList>

namespace {

// Escapes line ends so that a fact stays on one line, which keeps reported differences readable.
QString Line(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return out;
}

// Every node, one line each, depth first.
QStringList Nodes(const TreeStore& tree)
{
    QStringList out;
    const TreeNode selected = tree.SelectedItem();
    QString indent;
    TreeNode n = tree.Root();
    // Walks without recursion, so a deep tree cannot exhaust the call stack; `indent` grows and
    // shrinks with the depth.
    while (n) {
        out << indent + Line(n.Key()) + QLatin1Char('|') + Line(n.Text()) + QLatin1Char('|') + Line(n.Tag()) +
                   QLatin1Char('|') + n.Image() + QLatin1Char('/') + n.SelectedImage() +
                   (n.Expanded() ? QStringLiteral(" expanded") : QString()) +
                   (n == selected ? QStringLiteral(" selected") : QString());
        if (n.Child()) {
            n = n.Child();
            indent += QLatin1Char(' ');
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling, dropping one space a level. Climbing
        // past the top makes n null, which ends the walk.
        while (n && !n.Next()) {
            n = n.Parent();
            indent.chop(1);
        }
        if (n)
            n = n.Next();
    }
    return out;
}

struct Outcome {
    // The road DocumentRoadFor names for this load, which need not be the one asked for.
    DocumentRoad road = DocumentRoad::AsParsed;
    QStringList lines;  // what is compared, one fact a line
};

Outcome Load(const QString& text, bool schema, DocumentRoad road, bool otherWindowActive)
{
    Outcome out;
    SetDocumentRoad(road);
    DocForm* active = ActiveForm();
    const QString current = gsCurrentFile;
    RoadForm form;
    form.Tag = gsCurrentFile = QStringLiteral("/docs/roads.xml");
    RoadForm other;
    other.Tag = QStringLiteral("/docs/other.xml");
    const TreeNode otherRoot =
        other.tvXML.Add(TreeNode(), tvwLast, other.Tag, other.Tag, QStringLiteral("xmlroot"), QStringLiteral("openxmlroot"));
    // Gives the other tree content before the load, while `form` starts empty. A loader that asks
    // the active window about its root level thus meets a different tree when `other` is active.
    other.tvXML.Add(otherRoot, tvwChild, QStringLiteral("<1>1000000"), QStringLiteral("e"));
    SetActiveForm(otherWindowActive ? static_cast<DocForm*>(&other) : &form);
    lNodeKeySerial = 0;
    goParseError.reset();
    form.mbUndoRedo = true;  // quiet: a parse error beeps instead of asking
    out.road = DocumentRoadFor(form, schema);
    XmlNode root;
    if (schema)
        SXMLToTree(text, form, 0);
    else
        root = XMLToTree(text, form, 0);
    // The three strings go into one arg call, so a "%7" inside the reason or the source text is
    // not taken for a place marker.
    out.lines << QStringLiteral("parse error: ") +
                     (goParseError ? QStringLiteral("%1 at %2 (line %3, column %4): %5 [%6] %7")
                                         .arg(goParseError->errorCode)
                                         .arg(goParseError->filePos)
                                         .arg(goParseError->line)
                                         .arg(goParseError->linePos)
                                         .arg(goParseError->reason, Line(goParseError->srcText), goParseError->url)
                                   : QStringLiteral("none"));
    out.lines << QStringLiteral("key serial: %1").arg(lNodeKeySerial);
    // The schema loader hands back no element here, so with `schema` this line reads "none" on
    // both roads.
    out.lines << QStringLiteral("document element: ") + (root ? root.NodeName() + QLatin1Char(' ') +
                                                                     Line(GenerateAttributeString(root))
                                                               : QStringLiteral("none"));
    if (schema) {
        out.lines << QStringLiteral("prefix: ") + form.msPrefix + QStringLiteral(", the other window's: ") +
                         other.msPrefix;
        out.lines << QStringLiteral("compiled: ") + form.compiled.join(QStringLiteral(", "));
    }
    out.lines << Nodes(form.tvXML);
    // Both forms are locals, so the former active form comes back before they go.
    SetActiveForm(active);
    gsCurrentFile = current;
    SetDocumentRoad(DocumentRoad::AsParsed);
    lNodeKeySerial = 0;
    return out;
}

}  // namespace

QString RoadDifference(const QString& text, bool schema, bool otherWindowActive)
{
    const Outcome parsed = Load(text, schema, DocumentRoad::AsParsed, otherWindowActive);
    const Outcome tree = Load(text, schema, DocumentRoad::ThroughDocumentTree, otherWindowActive);
    // Had both loads gone the same way, equal results would prove nothing, so this is checked
    // before the lines.
    if (parsed.road != DocumentRoad::AsParsed || tree.road != DocumentRoad::ThroughDocumentTree)
        return QStringLiteral("the roads were not taken as asked");
    // Runs to the longer list. With 5 lines against 6, index 5 compares "(nothing)" with the extra
    // line and so reports it.
    for (qsizetype i = 0; i < std::max(parsed.lines.size(), tree.lines.size()); ++i) {
        const QString a = parsed.lines.value(i, QStringLiteral("(nothing)"));
        const QString b = tree.lines.value(i, QStringLiteral("(nothing)"));
        if (a != b)
            return QStringLiteral("as parsed: ") + a.left(300) + QStringLiteral("\nthrough a document tree: ") +
                   b.left(300);
    }
    return {};
}
