/*
 * Takes a text through parse, tree and written text, then parses the result again to see whether
 * anything was lost or added. The two run functions load a local RoadForm and write text from its
 * tree; Reparse parses that text and sets it against a plain parse of the original through
 * ContentDifference. The loaders work on program globals, so a run sets the active form, the
 * current file and the key serial before loading. It puts the form and the file back afterwards,
 * while the serial stays where the load left it.
 */
#include "support/roundtrip.h"

#include "support/roadform.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "platform/textcodec.h"

namespace {

// Climbs from the node to the document and puts each name in front, so an element b inside a gives
// "/a/b". Siblings of one name share a path, as no position is added. The document itself, or a
// null node, gives "/".
QString Where(const XmlNode& n)
{
    QString path;
    for (XmlNode p = n; p && p.NodeType() != NODE_DOCUMENT; p = p.ParentNode())
        path.prepend(QLatin1Char('/') + p.NodeName());
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString Quote(const QString& s)
{
    // Cut before the escapes go in, so the quoted text can be longer than 200 characters. The dots
    // depend on the uncut length: 200 characters get none, 201 do.
    QString out = s.left(200);
    out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    out.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + out + (s.size() > 200 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

QString Differs(const XmlNode& at, const QString& what, const QString& a, const QString& b)
{
    return Where(at) + QLatin1Char(' ') + what + QStringLiteral(": ") + Quote(a) + QStringLiteral(" became ") + Quote(b);
}

// An element's attributes in order, each value in its pieces: text with
// "&" written "&amp;", and references as "&name;".
QString AttributeList(const XmlNode& element)
{
    QString out;
    for (const XmlNode& a : element.Attributes()) {
        QString value;
        // Escaping "&" in plain text keeps it apart from a reference: the text "&x;" comes out as
        // "&amp;x;", a reference to x as "&x;".
        for (const XmlValuePart& p : a.ValueParts())
            value += p.entityReference ? QLatin1Char('&') + p.text + QLatin1Char(';')
                                       : QString(p.text).replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        out += a.NodeName() + QLatin1Char('=') + Quote(value) + QLatin1Char(' ');
    }
    return out.trimmed();
}

// Compares the children of two nodes, depth first (iteratively: a parsed
// tree may be deep).
QString CompareChildren(const XmlNode& a, const XmlNode& b)
{
    struct Pair {
        XmlNode a, b;
    };
    QList<Pair> stack{{a, b}};
    while (!stack.isEmpty()) {
        const Pair p = stack.takeLast();
        XmlNode x = p.a.FirstChild();
        XmlNode y = p.b.FirstChild();
        QList<Pair> below;
        for (; x && y; x = x.NextSibling(), y = y.NextSibling()) {
            // Type and name are settled first, so the switch below can go by x's type for both
            // nodes.
            if (x.NodeType() != y.NodeType() || x.NodeName() != y.NodeName())
                return Differs(x, QStringLiteral("node"), x.NodeTypeString() + QLatin1Char(' ') + x.NodeName(),
                               y.NodeTypeString() + QLatin1Char(' ') + y.NodeName());
            switch (x.NodeType()) {
            case NODE_ELEMENT: {
                const QString ax = AttributeList(x);
                const QString ay = AttributeList(y);
                if (ax != ay)
                    return Differs(x, QStringLiteral("attributes"), ax, ay);
                // Only elements are looked into further, and only once this whole row of siblings
                // has matched.
                below << Pair{x, y};
                break;
            }
            case NODE_DOCUMENT_TYPE:
                if (x.DocumentTypeDeclaration() != y.DocumentTypeDeclaration())
                    return Differs(x, QStringLiteral("declaration"), x.DocumentTypeDeclaration(),
                                   y.DocumentTypeDeclaration());
                break;
            default:
                if (x.NodeValue() != y.NodeValue())
                    return Differs(x, QStringLiteral("value"), x.NodeValue(), y.NodeValue());
                break;
            }
        }
        // The loop ends when either side runs out, so at most one of x and y is still set here.
        if (x)
            return Where(x) + QStringLiteral(" is missing after the round trip");
        if (y)
            return Where(y) + QStringLiteral(" was added by the round trip");
        // Pushed in reverse because takeLast takes from the end: for children p and q the stack
        // gets q, then p, and p is compared first.
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            stack << *it;
    }
    return {};
}

}  // namespace

QString ContentDifference(const XmlDocument& a, const XmlDocument& b)
{
    return CompareChildren(a.DocumentNode(), b.DocumentNode());
}

namespace {

// The text written from the tree parsed again and its content compared with
// the first parse's.
void Reparse(RoundTrip& r, const XmlDocument& first)
{
    XmlDocument second;
    r.reparsed = second.LoadXml(r.regenerated);
    // When the second parse fails, `difference` stays "", so a caller has to look at `reparsed` as
    // well.
    if (r.reparsed)
        r.difference = ContentDifference(first, second);
    else
        r.reparseError = second.ParseError();
}

}  // namespace

RoundTrip RunRoundTrip(const QString& text)
{
    RoundTrip r;
    XmlDocument first;
    r.accepted = first.LoadXml(text);
    if (!r.accepted) {
        r.error = first.ParseError();
        return r;
    }
    lNodeKeySerial = 0;
    RoadForm form;
    DocForm* before = ActiveForm();
    const QString file = gsCurrentFile;
    gsCurrentFile = QStringLiteral("roundtrip.xml");
    SetActiveForm(&form);
    AddTreeRoot(form, false);
    XMLChildNodesToTree(first.DocumentNode(), gsCurrentFile, form.tvXML);
    r.regenerated = GetTreeNodesXML(form.tvXML.Root(), QStringLiteral("\t"));
    // `form` is a local, so the active form must be put back before this function returns.
    SetActiveForm(before);
    gsCurrentFile = file;

    Reparse(r, first);
    return r;
}

RoundTrip RunOpenRoad(const QByteArray& bytes, bool schema)
{
    RoundTrip r;
    const DocumentText text = ReadDocumentText(bytes);
    lNodeKeySerial = 0;
    goParseError.reset();
    RoadForm form;
    DocForm* before = ActiveForm();
    const QString file = gsCurrentFile;
    form.Tag = gsCurrentFile = schema ? QStringLiteral("/docs/open.xsd") : QStringLiteral("/docs/open.xml");
    SetActiveForm(&form);
    if (schema) {
        SXMLToTree(text.ToString(), form, 0);
        // The schema loader is judged by what it asked of the form: RoadForm notes a save or a
        // compile in `compiled`, and an empty list counts as refused.
        r.accepted = !form.compiled.isEmpty();
    } else {
        r.accepted = !XMLToTree(text, form, 0).IsNull();
    }
    // The error is copied here because goParseError is cleared a few lines below.
    if (r.accepted)
        r.regenerated = GetTreeNodesXML(form.tvXML.Root(), QStringLiteral("\t"));
    else if (goParseError)
        r.error = *goParseError;
    SetActiveForm(before);
    gsCurrentFile = file;
    goParseError.reset();

    // A plain parse of the same text is the yardstick for the open's verdict. If the two disagree,
    // `difference` says so and the second parse is not tried, so `reparsed` stays false.
    XmlDocument first;
    const bool parses = first.LoadXml(text.ToString());
    if (parses != r.accepted) {
        r.difference = parses ? QStringLiteral("the open refused a text that parses: ") + r.error.reason
                              : QStringLiteral("the open took a text that does not parse: ") + first.ParseError().reason;
        return r;
    }
    if (!r.accepted)
        return r;
    Reparse(r, first);
    return r;
}
