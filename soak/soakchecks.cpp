// The checks made after each step of a session (see soakrunner.h).

#include "soakimpl.h"

#include "support/treeroads.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treetext.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listrows.h"
#include "listview/listview.h"
#include "listview/xsdattributes.h"
#include "platform/flexgrid.h"
#include "platform/listcontrol.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"
#include "schema/compactview.h"
#include "schema/declarations.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace {

void KeepFirstError(void* context, xmlErrorPtr error)
{
    auto* first = static_cast<QString*>(context);
    // A namespace name that is no URI reference leaves a document
    // namespace-well-formed, for the program and for this judge alike: the
    // namespaces recommendation only deprecates relative ones.
    if (!error || error->level < XML_ERR_ERROR || !first->isEmpty() ||
        (error->domain == XML_FROM_NAMESPACE && error->code == XML_WAR_NS_URI))
        return;
    *first = QStringLiteral("line %1, column %2: %3")
                 .arg(error->line)
                 .arg(error->int2)
                 .arg(QString::fromUtf8(error->message ? error->message : "").trimmed());
}

QString Shown(const QString& text, qsizetype at)
{
    QString s = text.mid(std::max<qsizetype>(0, at - 40), 100);
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Where two texts first differ, for a finding.
QString FirstDifference(const QString& a, const QString& b, const QString& nameA, const QString& nameB)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("they differ at character %1 (of %2 and %3): %4 %5, %6 %7")
        .arg(at)
        .arg(a.size())
        .arg(b.size())
        .arg(nameA, Shown(a, at), nameB, Shown(b, at));
}

QString WithLfBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Character data as a parser hands it over: the predefined entities and
// character references read (a ">" and "&gt;" are the same text); other
// entity references stay as written.
QString CharacterData(const QString& escaped)
{
    static const QRegularExpression reference(QStringLiteral("&(lt|gt|amp|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(escaped); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(escaped).mid(from, m.capturedStart() - from).toString();
        const QString name = m.captured(1);
        if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            const char32_t c = char32_t(code);
            out += ok ? QString::fromUcs4(&c, 1) : m.captured(0);
        }
        from = m.capturedEnd();
    }
    return out + QStringView(escaped).mid(from).toString();
}

// A document's text as it reads where a reference may stand for a
// character: in character data and attribute values every reference a parser
// reads (a character reference, a predefined entity) is read as its character.
// Comments, CDATA sections, processing instructions, declarations and names
// are left as written. A file written in an encoding that cannot hold a
// character holds its reference there, and means what the window's text does.
QString ReferencesRead(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Up to and past the end mark, or to the end of the text.
    const auto copyThrough = [&](const QString& end, qsizetype from) {
        const qsizetype at = text.indexOf(end, from);
        const qsizetype stop = at < 0 ? n : at + end.size();
        out += QStringView(text).mid(i, stop - i);
        i = stop;
    };
    while (i < n) {
        if (text[i] != QLatin1Char('<')) {
            qsizetype next = text.indexOf(QLatin1Char('<'), i);
            if (next < 0)
                next = n;
            out += CharacterData(text.mid(i, next - i));
            i = next;
            continue;
        }
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            copyThrough(QStringLiteral("-->"), i + 4);
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            copyThrough(QStringLiteral("]]>"), i + 9);
        } else if (rest.startsWith(QLatin1String("<?"))) {
            copyThrough(QStringLiteral("?>"), i + 2);
        } else if (rest.startsWith(QLatin1String("<!"))) {
            // A declaration, the document type's internal subset in brackets.
            qsizetype j = i + 2;
            int depth = 0;
            QChar quote;
            for (; j < n; ++j) {
                const QChar c = text[j];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('[')) {
                    ++depth;
                } else if (c == QLatin1Char(']')) {
                    --depth;
                } else if (c == QLatin1Char('>') && depth <= 0) {
                    ++j;
                    break;
                }
            }
            out += QStringView(text).mid(i, j - i);
            i = j;
        } else {
            // A tag: its attribute values read, the rest as written.
            qsizetype j = i;
            while (j < n) {
                const QChar c = text[j];
                if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    qsizetype close = text.indexOf(c, j + 1);
                    if (close < 0)
                        close = n;
                    out += c;
                    out += CharacterData(text.mid(j + 1, close - j - 1));
                    if (close < n)
                        out += c;
                    j = close + 1;
                    continue;
                }
                out += c;
                ++j;
                if (c == QLatin1Char('>'))
                    break;
            }
            i = j;
        }
    }
    return out;
}

}  // namespace

// The attributes that the document type's internal subset declares with a
// tokenized type (ID, IDREF, IDREFS, ENTITY, ENTITIES, NMTOKEN, NMTOKENS,
// NOTATION, an enumeration), each as "element attribute" by the names as
// written there. A parser drops the blanks around the value of such an
// attribute and makes each run of blanks in it one, as XML has it for any
// type but CDATA. libxml2 does so by the declarations it has read when it
// reaches the first element, the first declaration of an attribute the one
// that counts, and the program's parse is libxml2's: so libxml2 itself reads
// the prolog here, as the program's parse does, and is asked.
QSet<QString> TokenizedAttributes(const QString& text)
{
    QSet<QString> out;
    if (!text.contains(QLatin1String("<!DOCTYPE")))
        return out;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return out;
    context->sax->serror = [](void*, xmlErrorPtr) {};
    // What comes after the prolog changes nothing of it.
    context->sax->startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                                      int, int, const xmlChar**) { xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx)); };
    const QByteArray utf8 = text.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(context, utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_RECOVER);
    if (context->attsSpecial)
        xmlHashScanFull(
            context->attsSpecial,
            [](void* type, void* data, const xmlChar* element, const xmlChar* attribute, const xmlChar*) {
                if (reinterpret_cast<std::intptr_t>(type) != XML_ATTRIBUTE_CDATA)
                    static_cast<QSet<QString>*>(data)->insert(QString::fromUtf8(reinterpret_cast<const char*>(element)) +
                                                              QLatin1Char(' ') +
                                                              QString::fromUtf8(reinterpret_cast<const char*>(attribute)));
            },
            &out);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    return out;
}

namespace {

// A value as a parser reads it for a tokenized type: no blank (U+0020)
// before or after it, one where a run of them stood. Other white space
// stays: a character reference to a tab reads as a tab, which the rule
// leaves alone.
QString TokenizedValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value)
        if (c != QLatin1Char(' ') || (!out.isEmpty() && !out.endsWith(QLatin1Char(' '))))
            out += c;
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

// An element's attribute string as its pairs (how far apart they are
// written is no difference), a text's Tag as its character data, any other
// node's Tag as it is. The values of the attributes in `tokenized`
// (TokenizedAttributes) are read as a tokenized type's.
QString TagForm(TreeNode n, const QSet<QString>* tokenized = nullptr)
{
    const XmlNodeType type = GetKeyType(n);
    if (type == NODE_TEXT)
        return CharacterData(n.Tag());
    // The blanks between an instruction's target and its data part them and
    // are no part of the data: a value typed with blanks or line breaks in
    // front stands in the tree as typed, a load reads the data after them.
    if (type == NODE_PROCESSING_INSTRUCTION) {
        QString data = n.Tag();
        qsizetype lead = 0;
        while (lead < data.size() && (data[lead] == QLatin1Char(' ') || data[lead] == QLatin1Char('\t') ||
                                      data[lead] == QLatin1Char('\r') || data[lead] == QLatin1Char('\n')))
            ++lead;
        return data.mid(lead);
    }
    if (type != NODE_ELEMENT)
        return n.Tag();
    QStringList pairs;
    for (const AttributePair& p : ReadAttributePairs(n.Tag())) {
        const QString value = CharacterData(p.value);
        const bool tokenizedValue =
            tokenized && !tokenized->isEmpty() && tokenized->contains(n.Text() + QLatin1Char(' ') + p.name);
        pairs << p.name + QLatin1Char('=') + (tokenizedValue ? TokenizedValue(value) : value);
    }
    return pairs.join(QLatin1Char(' '));
}

// A text's caption is cut from its Tag, and a load's Tag is the text
// escaped where a typed one is the text as typed: the same text may be cut
// at another place. So a caption that is its Tag, whole or cut, is no
// difference (empty here), and any other is returned to be found out.
QString TextCaption(TreeNode text)
{
    const QString caption = text.Text();
    if (caption == text.Tag() || caption == Truncate(text.Tag(), giTreeNodeTextShowLength) ||
        caption == QLatin1String("#text"))  // a sample's text
        return QString();
    return QStringLiteral("caption ") + caption;
}

// A tree one line a node below its top node: depth, kind, caption, what it
// holds and its image; with `keys`, the key (a sample key's main-tree part).
// Without `rootMarks` a global element marked as a possible root element
// shows the image of any element. Without `values` an element shows the
// names of its attributes alone and a text no content. `nodes`, when given,
// gets the node of each line. The values of the attributes in `tokenized`
// are read as a tokenized type's (TagForm).
QStringList TreeLines(const TreeStore& tree, bool keys, bool rootMarks = true, bool values = true,
                      QList<TreeNode>* nodes = nullptr, bool attributeValues = true,
                      const QSet<QString>* tokenized = nullptr)
{
    QStringList out;
    int depth = 0;
    for (TreeNode n = tree.Root(); n;) {
        // A text node left empty (a new one, or one emptied) writes nothing:
        // the tree may hold it while no load of the text would.
        const bool empty = GetKeyType(n) == NODE_TEXT && n.Tag().isEmpty();
        if (depth > 0 && !empty) {
            QString caption = n.Text();
            QString tag = TagForm(n, tokenized);
            if (GetKeyType(n) == NODE_TEXT) {
                // Texts side by side are one text to a load: a new text
                // stands beside the one it was added to, never merged with
                // it, and a delete leaves the texts around the node it took.
                // So a run of texts is compared as the one text it writes.
                QString run = n.Tag();
                caption = TextCaption(n);
                while (n.Next() && GetKeyType(n.Next()) == NODE_TEXT) {
                    n = n.Next();
                    run += n.Tag();
                    if (caption.isEmpty())
                        caption = TextCaption(n);
                }
                tag = CharacterData(run);
                if (caption.isEmpty())
                    caption = tag;
            }
            // Blanks between elements become no text node when a text is
            // read, while a text typed as blanks (a line break in the list)
            // stands in the tree as typed: a blank run is left out.
            const bool blank = GetKeyType(n) == NODE_TEXT && tag.trimmed().isEmpty();
            if (!values && GetKeyType(n) == NODE_TEXT) {
                caption = QStringLiteral("...");
                tag = caption;
            } else if ((!values || !attributeValues) && GetKeyType(n) == NODE_ELEMENT) {
                // A value committed in the list rebuilds the node's sample
                // attributes from the rows, those with no value left out: an
                // empty attribute and none are the same sample.
                QStringList names;
                for (const AttributePair& p : ReadAttributePairs(n.Tag()))
                    if (!p.value.isEmpty())
                        names << p.name + QStringLiteral("=...");
                tag = names.join(QLatin1Char(' '));
            }
            QString image = n.Image();
            if (!rootMarks && image == QLatin1String("xmlrootelement"))
                image = QStringLiteral("element");
            QString line = QString(depth - 1, QLatin1Char(' ')) + QString::number(int(GetKeyType(n))) +
                           QLatin1Char(' ') + caption + QStringLiteral(" [") + tag + QStringLiteral("] ") + image;
            // A sample node's key leads to its declaration by the part
            // before "="; the sample's own texts have keys of their own.
            const QString key = n.Key();
            if (keys && (key.contains(QLatin1Char('=')) || GetKeyType(n) != NODE_TEXT))
                line += QStringLiteral(" key ") + key.section(QLatin1Char('='), 0, 0);
            if (!blank) {
                out << line.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                if (nodes)
                    nodes->append(n);
            }
        }
        if (n.Child()) {
            n = n.Child();
            ++depth;
            continue;
        }
        while (n && !n.Next()) {
            n = n.Parent();
            --depth;
        }
        if (n)
            n = n.Next();
    }
    return out;
}

// A sample element's line of TreeLines without values: its attribute names,
// and the line without them.
struct SampleLine {
    QString rest;
    QSet<QString> names;
};

std::optional<SampleLine> SplitSampleLine(const QString& line)
{
    const qsizetype open = line.indexOf(QStringLiteral(" ["));
    const qsizetype close = open < 0 ? -1 : line.indexOf(QStringLiteral("] "), open);
    if (close < 0)
        return std::nullopt;
    SampleLine out;
    out.rest = line.left(open) + line.mid(close);
    for (const QString& pair : line.mid(open + 2, close - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.names.insert(pair.section(QLatin1Char('='), 0, 0));
    return out;
}

std::optional<QString> LinesDifference(const QStringList& shown, const QStringList& fresh)
{
    for (qsizetype i = 0; i < std::max(shown.size(), fresh.size()); ++i) {
        const QString a = shown.value(i, QStringLiteral("(nothing)"));
        const QString b = fresh.value(i, QStringLiteral("(nothing)"));
        if (a != b)
            return QStringLiteral("line %1 of %2 shown, %3 fresh:\nshown: %4\nfresh: %5")
                .arg(i + 1)
                .arg(shown.size())
                .arg(fresh.size())
                .arg(a.left(300), b.left(300));
    }
    return std::nullopt;
}

// A new attribute's row that its label edit left without a name: it keeps
// its provisional key (the shown node's key, "/" and a number) in the list
// until the list is next filled, and the tree never has it.
bool UnnamedNewAttribute(const ListControl& list, const ListItem& row)
{
    if (row.SmallIcon() != NODE_ATTRIBUTE || !row.Text().isEmpty() || list.Tag.isEmpty())
        return false;
    const QString key = row.Key();
    const QString prefix = list.Tag + QLatin1Char('/');
    if (!key.startsWith(prefix) || key.size() == prefix.size())
        return false;
    return std::all_of(key.cbegin() + prefix.size(), key.cend(), [](QChar c) { return c.isDigit(); });
}

// The rows of the list, one line each; `keepUnnamed` false leaves out the
// unnamed new attribute rows, which a fresh fill does not make.
QStringList ListLines(const ListControl& list, bool keepUnnamed = true, const TreeStore* samples = nullptr)
{
    QStringList out;
    for (int i = 1; i <= list.Count(); ++i) {
        const ListItem row = list.Item(i);
        if (!keepUnnamed && UnnamedNewAttribute(list, row))
            continue;
        // A cell the commit writes nothing from keeps what was typed until
        // the list is filled again: the Node Text of every row but an
        // element's, and both cells of a row of a kind the tree takes no
        // value of (a document type, a notation). Such cells are no part
        // of the comparison.
        const XmlNodeType kind = row.SmallIcon();
        const bool valueKept = kind == NODE_ELEMENT || kind == NODE_ATTRIBUTE || kind == NODE_TEXT ||
                               kind == NODE_CDATA_SECTION || kind == NODE_PROCESSING_INSTRUCTION || kind == NODE_COMMENT;
        // In the compact list an element row's Node Text is written to its
        // sample element's first text, and kept as typed where there is none.
        bool textKept = kind == NODE_ELEMENT;
        if (textKept && samples) {
            const TreeNode sample = samples->Find(row.Key());
            QString textKey;
            for (TreeNode c = sample ? sample.Child() : TreeNode(); c && textKey.isEmpty(); c = c.Next())
                if (GetKeyType(c) == NODE_TEXT)
                    textKey = c.Key();
            textKept = !textKey.isEmpty();
        }
        out << QStringLiteral("%1 | %2 | %3 | %4 | icon %5")
                   .arg(row.Key(), row.Text(), valueKept ? row.SubItem(ListColumn::Value).left(200) : QString(),
                        textKept ? row.SubItem(ListColumn::Text).left(200) : QString())
                   .arg(int(kind));
    }
    return out;
}

// The grid's rows, one line each, its columns in the order `columns` gives
// (all of them in their own order when it is empty).
QStringList GridLines(const FlexGrid& grid, bool calculationRow, const QList<int>& columns = {})
{
    QList<int> order = columns;
    if (order.isEmpty())
        for (int c = 0; c < grid.Cols(); ++c)
            order << c;
    QStringList out;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        const bool calc = calculationRow && r == grid.Rows() - 1;
        for (const int c : order)
            cells << (calc && c >= 2 ? QString() : grid.TextMatrix(r, c).left(200));  // the statistics are the user's
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

// A grid lays its attribute columns out when it is built, in the order the
// names are first met row by row. A cell written in place (an attribute a row
// lacked given a value) leaves the columns where they stand, and the grids
// that took such edits are shown again as they are (another element of the
// level selected, the table tab chosen again) until a change of the tree or
// of the level builds them anew, so that build may find the names in another
// order. The shown grid's
// columns are read in the fresh grid's order when both have the same names,
// each once: what each column holds is compared, not where it stands.
QList<int> ColumnsInOrderOf(const FlexGrid& shown, const FlexGrid& fresh)
{
    if (shown.Cols() != fresh.Cols() || shown.Rows() == 0 || fresh.Rows() == 0 || shown.Cols() < 3)
        return {};
    QHash<QString, int> where;
    for (int c = 2; c < shown.Cols() - 1; ++c)
        where.insert(shown.TextMatrix(0, c), c);
    if (where.size() != shown.Cols() - 3)
        return {};
    QList<int> order{0, 1};
    for (int c = 2; c < fresh.Cols() - 1; ++c) {
        const auto it = where.constFind(fresh.TextMatrix(0, c));
        if (it == where.constEnd() || order.contains(it.value()))
            return {};
        order << it.value();
    }
    order << shown.Cols() - 1;
    return order;
}

// Runs the list builders for `node` of `tree` into `into`, the tree's
// selection moved there meanwhile without its view being told.
void FillFresh(const DocWindow& form, TreeStore& tree, TreeNode node, ListControl& into)
{
    into.Clear();
    TreeStoreObserver* observer = tree.Observer();
    const TreeNode selected = tree.SelectedItem();
    tree.SetObserver(nullptr);
    tree.SetSelectedItem(node);
    listrows::AddAllSubNodesToListView(form, into, tree);
    listrows::AddAllPropertiesToListView(form, into, tree);
    tree.SetSelectedItem(selected);
    tree.SetObserver(observer);
}

SoakFinding Found(const QString& check, const QString& detail)
{
    SoakFinding f;
    f.check = check;
    f.detail = detail;
    return f;
}

}  // namespace

QString TextDifference(const QString& a, const QString& b, const QString& nameA, const QString& nameB)
{
    return FirstDifference(a, b, nameA, nameB);
}

QStringList SubtreeLines(TreeNode top, const QSet<QString>* tokenized)
{
    // The subtree copied under a root of a tree of its own, which the tree
    // check's writer then writes.
    TreeStore copy;
    const TreeNode root = copy.Add(TreeNode(), tvwLast, QStringLiteral("piece"), QStringLiteral("piece"));
    std::vector<std::pair<TreeNode, TreeNode>> pending{{top, root}};
    while (!pending.empty()) {
        const auto [node, under] = pending.back();
        pending.pop_back();
        if (GetKeyType(node) == NODE_CDATA_SECTION)
            continue;
        TreeNode added = copy.Add(under, tvwChild, node.Key(), node.Text(), node.Image(), node.SelectedImage());
        added.SetTag(node.Tag());
        std::vector<TreeNode> children;
        for (TreeNode c = node.Child(); c; c = c.Next())
            children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, added);
    }
    return TreeLines(copy, false, false, true, nullptr, true, tokenized);
}

namespace {

QString PrefixOf(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon > 0 ? name.left(colon) : QString();
}

// The prefixes an element's attributes declare.
QSet<QString> DeclaredBy(TreeNode element)
{
    QSet<QString> out;
    for (const AttributePair& p : ReadAttributePairs(element.Tag()))
        if (p.name.startsWith(QLatin1String("xmlns:")))
            out.insert(p.name.mid(6));
    return out;
}

}  // namespace

QSet<QString> PrefixesNeeded(TreeNode top)
{
    QSet<QString> needed;
    std::vector<std::pair<TreeNode, QSet<QString>>> pending{{top, {}}};
    while (!pending.empty()) {
        auto [node, declared] = pending.back();
        pending.pop_back();
        if (GetKeyType(node) != NODE_ELEMENT)
            continue;
        declared.unite(DeclaredBy(node));
        QStringList names{node.Text()};
        for (const AttributePair& p : ReadAttributePairs(node.Tag()))
            if (p.name != QLatin1String("xmlns") && !p.name.startsWith(QLatin1String("xmlns:")))
                names << p.name;
        for (const QString& name : names) {
            const QString prefix = PrefixOf(name);
            if (!prefix.isEmpty() && prefix != QLatin1String("xml") && !declared.contains(prefix))
                needed.insert(prefix);
        }
        for (TreeNode c = node.Child(); c; c = c.Next())
            pending.emplace_back(c, declared);
    }
    return needed;
}

QSet<QString> PrefixesInScope(TreeNode node)
{
    QSet<QString> out;
    for (TreeNode n = node; n && n.Parent(); n = n.Parent())
        if (GetKeyType(n) == NODE_ELEMENT)
            out.unite(DeclaredBy(n));
    return out;
}

QString Libxml2Error(const QByteArray& bytes, bool ignoreDeclaredEncoding)
{
    QString first;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return QStringLiteral("libxml2 made no parser");
    xmlSetStructuredErrorFunc(&first, KeepFirstError);
    int options = XML_PARSE_NONET;
    if (ignoreDeclaredEncoding)
        options |= XML_PARSE_IGNORE_ENC;
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), "soak.xml",
                                      ignoreDeclaredEncoding ? "UTF-8" : nullptr, options);
    const bool wellFormed = doc && context->wellFormed && (context->nsWellFormed || first.isEmpty());
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    if (wellFormed)
        return {};
    return first.isEmpty() ? QStringLiteral("not well-formed") : first;
}

namespace {

// The window's text as a file that holds each of its unread bytes as that
// byte reads it: each run of stand-ins becomes what its bytes read as in the
// encoding the file declares (the same stand-ins again where that encoding
// cannot read them either). A byte the user kept is on disk where it stood;
// read in another encoding the user has since declared, it reads as that
// encoding's character. The clash of a file's form with its declaration is
// written as nothing.
QString UnreadBytesAsFileReadsThem(const QString& shown, const QByteArray& file)
{
    if (FirstStandIn(QStringView(shown)) < 0)
        return shown;
    const QString declared = DeclaredEncoding(file);
    const QString charset = IsKnownEncoding(declared) ? declared : QStringLiteral("UTF-8");
    QString out;
    out.reserve(shown.size());
    QByteArray run;
    const auto flush = [&] {
        if (!run.isEmpty())
            out += DecodeDocumentBytes(run, charset);
        run.clear();
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c.isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, shown.at(i + 1));
            if (IsStandIn(code)) {
                if (code != kFormClash)
                    run += char(uchar(code - kUnreadByteBase));
                ++i;
                continue;
            }
        }
        flush();
        out += c;
    }
    flush();
    return out;
}

}  // namespace

namespace {

// A file keeps the form it came in (its byte-order mark, or the unmarked
// form of UTF-16 or UCS-4) while its declaration names the encoding it
// named: what the form of a save's file may not change, said, or none. A
// text that contradicted its file's declaration keeps the file's form as
// long as it does; a text that starts with U+FEFF may gain a mark.
std::optional<QString> FormChange(const QByteArray& before, const QByteArray& after, const QString& shown)
{
    if (before.isEmpty())
        return std::nullopt;
    const QString clash = QString::fromUcs4(&kFormClash, 1);
    const QString old = DecodeDocumentBytes(before);
    const auto declared = [&](const QString& text) {
        return DeclaredEncoding(text.startsWith(clash) ? text.mid(clash.size()) : text).toUpper();
    };
    if (old.startsWith(clash) != shown.startsWith(clash) || declared(old) != declared(shown) ||
        QStringView(shown).mid(shown.startsWith(clash) ? clash.size() : 0).startsWith(QChar(0xFEFF)))
        return std::nullopt;
    const ByteOrderMark was = ByteOrderMarkOf(before);
    const ByteOrderMark is = ByteOrderMarkOf(after);
    if (was == is)
        return std::nullopt;
    return QStringLiteral("the file came in form %1 and was written in form %2, its declaration the same (%3)")
        .arg(int(was))
        .arg(int(is))
        .arg(declared(shown).isEmpty() ? QStringLiteral("no encoding named") : declared(shown));
}

}  // namespace

QString ReadDocumentFile(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    const QByteArray read = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (bytes)
        *bytes = read;
    return DecodeDocumentBytes(read);
}

namespace {

QStringList g_critical;

void KeepCriticalMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_critical << message;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void CatchCriticalMessages() { qInstallMessageHandler(KeepCriticalMessages); }

QStringList TakeCriticalMessages() { return std::exchange(g_critical, {}); }

void SoakRunner::Impl::Before()
{
    responder.prompts.clear();
    piece = PieceMoved();
    if (!w)
        return;
    pointerBefore = w->iUndoPointer;
    editingBefore = OpenEditor() || w->IsAddingNewNode();
    textBefore = w->rtxtXML->Text();
    ReadDocumentFile(path, &fileBefore);
    compactRowBefore.clear();
    compactIconBefore = NODE_INVALID;
    compactListWithoutRowBefore = false;
    if (w->IsSchemaWindow() && w->SelectedTabKey() == TabKey::kCompact) {
        const CompactView& compact = *w->SchemaCompactView();
        if (const ListItem row = compact.lvRes->SelectedItem()) {
            compactRowBefore = row.Text();
            compactIconBefore = row.SmallIcon();
        } else {
            compactListWithoutRowBefore =
                w->SchemaWindow()->miCVPopupContext == CompactPart::kList && compact.tvRes.Count() > 0;
        }
    }
}

namespace {

// Whether the schema declares no attribute of that name anywhere (the
// declarations' own lookup by name).
bool NoAttributeDeclaration(DocWindow& w, const QString& name)
{
    return !SchemaLookup(w.tvXML, w.Tag)
                .GetAnyNodeByNNameAttrNameAttrValue({}, name, QStringLiteral("attribute"), QStringLiteral("name"));
}

}  // namespace

std::optional<SoakFinding> SoakRunner::Impl::Check(const SoakOp& op, int index, const QString& met)
{
    std::optional<SoakFinding> found;
    if (met.startsWith(QStringLiteral("FAIL "))) {
        const QString rest = met.mid(5);
        found = Found(rest.section(QLatin1Char(':'), 0, 0), rest.section(QLatin1Char(':'), 1).trimmed());
    }
    if (!found) {
        // A critical message of the program's own layers (a tree walk that
        // met broken links, say) is a finding of its own.
        const QStringList critical = TakeCriticalMessages();
        if (!critical.isEmpty())
            found = Found(QStringLiteral("critical"), critical.join(QLatin1Char('\n')));
    }
    if (!found)
        found = CheckPrompts();
    if (!found && w)
        found = CheckUndo(op);
    if (!found && w)
        found = CheckPiece();
    if (!found && w)
        found = CheckSave();
    if (!found && w)
        found = CheckParse();
    // The views are compared while the tree holds no change that the refresh
    // hub has still to write and show (mbTreeChanged: the program's own sign
    // of a refresh to come, at the next selection, focus change or save).
    if (!found && w && Quiet() && !w->mbTreeChanged) {
        const QString front = w->SelectedTabKey();
        found = CheckTree();
        if (!found && front == TabKey::kList)
            found = CheckList();
        if (!found && front == TabKey::kTable)
            found = CheckGrids();
        if (!found && front == TabKey::kCompact)
            found = CheckCompact();
        if (!found && (front == TabKey::kCompact || !w->IsSchemaWindow()))
            found = CheckPathBox();
    }
    if (found) {
        found->step = index;
        found->last = StepKind(op);
    }
    return found;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckPrompts()
{
    for (const Prompt& p : responder.prompts) {
        if (p.kind != Prompt::Kind::Message)
            continue;
        // What debug mode tells by design, of a command on a compact list
        // row that stands for nothing it needs: the deletion of an attribute
        // that no declaration has (the sample root's location attributes),
        // New Child Node on a row that is no sample element nor its text
        // (the lookup of its node fails) and with no row selected (the row
        // is missing).
        if (w && compactIconBefore == NODE_ATTRIBUTE &&
            p.text == QStringLiteral("frmSXMLEdit.DeletePropNameValueByKeyAtCV System internal error") &&
            NoAttributeDeclaration(*w, compactRowBefore))
            continue;
        if (w && compactIconBefore != NODE_INVALID && compactIconBefore != NODE_ELEMENT &&
            compactIconBefore != NODE_TEXT &&
            p.text.startsWith(QStringLiteral("Module name:frmSXMLEdit@AddNewNodeAtCV\r\nError number:35601\r\n")))
            continue;
        if (w && compactListWithoutRowBefore &&
            p.text.startsWith(QStringLiteral("Module name:frmSXMLEdit@AddNewNodeAtCV\r\nError number:91\r\n")))
            continue;
        if (p.text.contains(QStringLiteral("Error number:")) || p.text.contains(QStringLiteral("System error!")) ||
            p.text.contains(QStringLiteral("System internal error")))
            return Found(QStringLiteral("internal-box"),
                         QString(p.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")));
    }
    return std::nullopt;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckUndo(const SoakOp& op)
{
    const int after = w->iUndoPointer;
    const QString text = w->rtxtXML->Text();
    const bool editing = OpenEditor() || w->IsAddingNewNode();
    if (undoOrRedo) {
        spanSteps = 0;
        spanOps.clear();
        if (after == pointerBefore - 1) {
            const auto step = steps.find(pointerBefore);
            if (step != steps.end() && text != step->second.first)
                return Found(QStringLiteral("undo"), QStringLiteral("Undo did not give back the text before step %1: ")
                                                         .arg(pointerBefore) +
                                                         FirstDifference(step->second.first, text,
                                                                         QStringLiteral("before"), QStringLiteral("undone")));
        } else if (after == pointerBefore + 1) {
            const auto step = steps.find(after);
            if (step != steps.end() && text != step->second.second)
                return Found(QStringLiteral("redo"), QStringLiteral("Redo did not give back the text after step %1: ")
                                                         .arg(after) +
                                                         FirstDifference(step->second.second, text,
                                                                         QStringLiteral("after"), QStringLiteral("redone")));
        } else if (after != pointerBefore) {
            steps.clear();
        }
        return std::nullopt;
    }
    const int added = after - pointerBefore;
    if (added == 0 && text != textBefore) {
        // An editor's commit joined the step on top (a new node and what was
        // typed into its editor are one step): that step ends here now.
        if (const auto step = steps.find(after); step != steps.end())
            step->second.second = text;
    } else if (added < 0) {
        steps.clear();  // not a step of ours: nothing more is known
    } else if (added > 0) {
        steps.erase(steps.upper_bound(pointerBefore), steps.end());
        if (added == 1)
            steps[after] = {textBefore, text};
    }
    if (paneKeys > 0) {
        spanSteps = 0;
        spanOps.clear();
        if (added > paneKeys)
            return Found(QStringLiteral("undo-steps"),
                         QStringLiteral("%1 keys typed into a pane made %2 undo steps").arg(paneKeys).arg(added));
        return std::nullopt;
    }
    // An edit ends where no editor is left open, or with a key or click that
    // commits it (what opens then is an edit of its own).
    const bool ends = !editing || (op.kind == QStringLiteral("key") && op.text != QStringLiteral("F2")) ||
                      op.kind.endsWith(QStringLiteral("click")) || op.kind == QStringLiteral("menu");
    // A step that found an editor open commits it first (the window's gate
    // before every command): that step is the edit's, the rest the step's own.
    const bool commitsFirst = editingBefore && (op.kind == QStringLiteral("menu") || op.kind.endsWith(QStringLiteral("click")) ||
                                                (op.kind == QStringLiteral("key") && op.text != QStringLiteral("F2")));
    spanSteps += std::max(0, added);
    spanOps << FormatOp(op);
    // A node cut and then pasted: the Cut is a step, the Paste another; the
    // clicks that chose the nodes may have made one each.
    const bool paste = op.kind == QStringLiteral("tree.paste");
    const int own = (paste && piece.cut ? 2 : 1) + (paste ? piece.clickSteps : 0);
    std::optional<SoakFinding> found;
    if (spanSteps > (commitsFirst ? 1 : 0) + own)
        found = Found(QStringLiteral("undo-steps"),
                      QStringLiteral("one command made %1 undo steps, in the steps\n").arg(spanSteps) +
                          spanOps.join(QLatin1Char('\n')));
    if (ends || found) {
        spanSteps = 0;
        spanOps.clear();
    }
    return found;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckPiece()
{
    if (!piece.made)
        return std::nullopt;
    const TreeNode target = w->tvXML.Find(piece.targetKey);
    if (!target)
        return Found(QStringLiteral("piece"), QStringLiteral("the element the node went to is gone from the tree"));
    int children = 0;
    TreeNode last;
    for (TreeNode c = target.Child(); c; c = c.Next(), ++children)
        last = c;
    const QString where = QStringLiteral(" (to %1)").arg(target.Text());
    if (children == piece.childrenBefore + 1) {
        if (!piece.undeclared.isEmpty())
            return Found(QStringLiteral("piece"), QStringLiteral("a node went where its prefix %1 is declared nowhere")
                                                      .arg(piece.undeclared.join(QLatin1Char(','))) +
                                                      where);
        // A value typed with blanks around it stands in the copied node as
        // typed; where the document type declares the attribute of a
        // tokenized type, the paste reads it without them. Both are read so.
        if (const std::optional<QString> d = LinesDifference(SubtreeLines(last, &piece.tokenized), piece.lines))
            return Found(QStringLiteral("piece"),
                         QStringLiteral("the node put there is not the node copied") + where + QStringLiteral(", ") + *d);
        return std::nullopt;
    }
    if (children != piece.childrenBefore)
        return Found(QStringLiteral("piece"), QStringLiteral("the element went from %1 children to %2")
                                                  .arg(piece.childrenBefore)
                                                  .arg(children) +
                                                  where);
    // Refused: only a prefix declared nowhere where it lands is a reason,
    // and the refusal says why.
    QStringList said;
    for (const Prompt& p : responder.prompts)
        if (p.kind == Prompt::Kind::Message)
            said << p.title + QStringLiteral(": ") + QString(p.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    if (piece.undeclared.isEmpty())
        return Found(QStringLiteral("piece"),
                     QStringLiteral("a node whose prefixes are declared where it lands was refused") + where +
                         QStringLiteral(": ") + (said.isEmpty() ? QStringLiteral("(nothing said)") : said.join(QStringLiteral("; "))));
    if (said.isEmpty())
        return Found(QStringLiteral("piece"), QStringLiteral("a node was refused without a word of why") + where);
    return std::nullopt;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckSave()
{
    QByteArray bytes;
    const QString file = ReadDocumentFile(path, &bytes);
    if (bytes == fileBefore)
        return std::nullopt;
    QString fileText = WithLfBreaks(file);
    QString shown = WithLfBreaks(w->rtxtXML->Text());
    if (fileText != shown) {
        // Each byte the window holds unread is on disk as that byte, where it
        // stood among the characters around it.
        shown = UnreadBytesAsFileReadsThem(shown, bytes);
        fileText.remove(QString::fromUcs4(&kFormClash, 1));
    }
    if (fileText != shown && ReferencesRead(fileText) != ReferencesRead(shown))
        return Found(QStringLiteral("save"), QStringLiteral("the file written does not hold the window's text: ") +
                                                 FirstDifference(shown, fileText, QStringLiteral("window"),
                                                                 QStringLiteral("file")));
    if (const std::optional<QString> changed = FormChange(fileBefore, bytes, w->rtxtXML->Text()))
        return Found(QStringLiteral("save"), *changed);
    bool asked = false;
    for (const Prompt& p : responder.prompts)
        asked = asked || p.text.contains(QStringLiteral("not well-formed"));
    if (!asked && !bytes.isEmpty()) {
        // libxml2 reads no UTF-32 file: one that starts with UTF-32's mark is
        // judged by its text as the program reads it, compared above.
        const bool utf32 = bytes.startsWith(QByteArrayLiteral("\xFF\xFE\0\0")) ||
                           bytes.startsWith(QByteArrayLiteral("\0\0\xFE\xFF"));
        const QString error = utf32 ? Libxml2Error(file.toUtf8(), true) : Libxml2Error(bytes, false);
        if (!error.isEmpty())
            return Found(QStringLiteral("save"), QStringLiteral("a file was written that does not parse, without a question: ") + error);
    }
    return std::nullopt;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckParse()
{
    TextPane* pane = w->rtxtXML;
    const QString text = pane->Text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    responder.quiet = true;
    const std::optional<XmlParseError> said = w->textView->ErrorOfText(pane, text);
    responder.quiet = false;
    if (said)
        return std::nullopt;
    const QString error = Libxml2Error(text.toUtf8(), true);
    if (!error.isEmpty())
        return Found(QStringLiteral("parse"), QStringLiteral("the program holds the text to be well-formed, libxml2 does not: ") + error);
    return std::nullopt;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckTree()
{
    TextView& view = *w->textView;
    TextPane* pane = w->rtxtXML;
    if (view.HoldsUnparsedText() || w->mbTreeChanged || (w->mbTextChange && !view.ParsedText().Matches(pane)))
        return std::nullopt;
    const QString text = pane->Text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    TreeStore fresh;
    responder.quiet = true;
    const bool parsed = LoadTreeWithoutWindow(text, w->IsSchemaWindow(), fresh);
    responder.quiet = false;
    if (!parsed)
        return std::nullopt;  // the parse check speaks for such a text
    // A schema window marks the global elements that nothing refers to when
    // it reads the document, and only then: its tree's edits leave the marks
    // as they were until the document is read again (the compact view's
    // search for the root element reads it again when it finds none marked).
    // So the marks are no part of the comparison.
    const bool marks = !w->IsSchemaWindow();
    // A value typed with blanks around it, or a run of them in it, stands in
    // the tree as typed and in the file as written; where the document type
    // declares the attribute of a tokenized type, a load reads it without
    // them. The tree's values are read as a load reads them.
    const QSet<QString> tokenized = TokenizedAttributes(text);
    if (const std::optional<QString> d =
            LinesDifference(TreeLines(w->tvXML, false, marks, true, nullptr, true, &tokenized),
                            TreeLines(fresh, false, marks, true, nullptr, true, &tokenized)))
        return Found(QStringLiteral("tree"), QStringLiteral("the tree differs from a fresh load of its text, ") + *d);
    return std::nullopt;
}

bool SoakRunner::Impl::TreeWritesShownText()
{
    const QString text = w->rtxtXML->Text();
    TreeStore fresh;
    responder.quiet = true;
    const bool parsed = LoadTreeWithoutWindow(text, w->IsSchemaWindow(), fresh);
    responder.quiet = false;
    if (!parsed || !fresh.Root())
        return false;
    const bool marks = !w->IsSchemaWindow();
    return !LinesDifference(TreeLines(w->tvXML, false, marks), TreeLines(fresh, false, marks)) &&
           GetTreeNodesXML(fresh.Root(), QStringLiteral("\t")) == text;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckList()
{
    ListControl& list = *w->listView->ListView1;
    const TreeNode node = w->tvXML.Find(list.Tag);
    if (!node) {
        if (list.Count() > 0)
            return Found(QStringLiteral("list"), QStringLiteral("the list shows %1 rows of node %2, which the tree no longer has")
                                                     .arg(list.Count())
                                                     .arg(list.Tag));
        return std::nullopt;
    }
    if (!freshList)
        freshList = std::make_unique<ListControl>();
    responder.quiet = true;
    FillFresh(*w, w->tvXML, node, *freshList);
    responder.quiet = false;
    QStringList shown = ListLines(list, false);
    const QStringList fresh = ListLines(*freshList);
    if (w->IsSchemaWindow()) {
        // A schema window writes a new attribute's pair once it has a value:
        // until then its named, empty row is the list's alone.
        QSet<QString> freshKeys;
        const QStringList all = ListLines(list);
        for (int i = 1; i <= freshList->Count(); ++i)
            freshKeys.insert(freshList->Item(i).Key());
        for (int i = list.Count(); i >= 1; --i) {
            const ListItem row = list.Item(i);
            if (row.SmallIcon() == NODE_ATTRIBUTE && row.SubItem(ListColumn::Value).isEmpty() &&
                !freshKeys.contains(row.Key()))
                shown.removeAll(all.value(i - 1));
        }
        // A fill lists the attributes the construct allows first, then the
        // others the element has. A row named in place keeps its place, and
        // so does its row once a value is typed in (the commit does not
        // fill the list again): an attribute the construct does not allow
        // may stand among the allowed rows until the next fill. Such rows
        // are compared where a fill puts them, after the rest, in their
        // order, which is the order the element's attributes were written in.
        QString allowedList;
        GetSystemAttributes(LocalPart(node.Text()), allowedList, w);
        if (!allowedList.isEmpty()) {
            const QStringList allowed = allowedList.split(QLatin1Char(','));
            QStringList others;
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QStringList cells = shown[i].split(QStringLiteral(" | "));
                if (cells.size() >= 2 && shown[i].endsWith(QStringLiteral("icon 2")) && !allowed.contains(cells[1]))
                    others << shown.takeAt(i--);
            }
            shown << others;
        }
    }
    if (const std::optional<QString> d = LinesDifference(shown, fresh))
        return Found(QStringLiteral("list"), QStringLiteral("the list's rows differ from a fresh fill of its node, ") + *d);
    return std::nullopt;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckGrids()
{
    TableView& t = *w->tableView;
    if (t.pctTVTag.isEmpty())
        return std::nullopt;
    int shownRows = 0;
    for (int i = 0; i < t.GridCount(); ++i)
        shownRows += t.hfgrdTableView(i).Rows() > 1 ? t.hfgrdTableView(i).Rows() - 1 : 0;
    const TreeNode node = w->tvXML.Find(t.pctTVTag);
    if (!node) {
        if (shownRows > 0)
            return Found(QStringLiteral("grid"), QStringLiteral("the grids show the level of node %1, which the tree no longer has")
                                                     .arg(t.pctTVTag));
        return std::nullopt;
    }
    responder.quiet = true;
    const int count = t.BuildLevelGrids(node, freshGrids);
    responder.quiet = false;
    if (count != t.GridCount())
        return Found(QStringLiteral("grid"),
                     QStringLiteral("the table shows %1 grids, a fresh build of its level %2").arg(t.GridCount()).arg(count));
    const bool calc = !w->IsSchemaWindow();
    for (int i = 0; i < count; ++i)
        if (const std::optional<QString> d = LinesDifference(
                GridLines(t.hfgrdTableView(i), calc, ColumnsInOrderOf(t.hfgrdTableView(i), *freshGrids[std::size_t(i)])),
                GridLines(*freshGrids[std::size_t(i)], calc)))
            return Found(QStringLiteral("grid"), QStringLiteral("grid %1 differs from a fresh build of its level, ").arg(i) + *d);
    return std::nullopt;
}

std::optional<SoakFinding> SoakRunner::Impl::CheckPathBox()
{
    const bool schema = w->IsSchemaWindow();
    // A write of the box that waits for the events at hand is made first.
    w->PathBoxNow();
    // A path the user is typing into the box is the user's.
    if (w->txtXPath->isModified())
        return std::nullopt;
    TreeStore& tree = schema ? w->SchemaCompactView()->tvRes : w->tvXML;
    const TreeNode selected = tree.SelectedItem();
    if (!selected)
        return std::nullopt;
    const QString path = w->GetXPath(selected);
    // The list's selected row adds its step where the list shows it.
    QString withRow = path;
    ListControl* list = schema ? w->SchemaCompactView()->lvRes : w->listView->ListView1;
    if (schema || w->SelectedTabKey() == TabKey::kList) {
        if (const ListItem row = list->SelectedItem()) {
            if (row.SmallIcon() == NODE_ELEMENT) {
                if (const TreeNode child = tree.Find(row.Key()))
                    withRow += QLatin1Char('/') + w->GetThisNodeXPath(child);
            } else if (row.SmallIcon() == NODE_ATTRIBUTE) {
                withRow += QStringLiteral("/@") + row.Text();
            }
        }
    }
    const QString shown = w->txtXPath->text();
    if (shown == path || shown == withRow)
        return std::nullopt;
    return Found(QStringLiteral("path"), QStringLiteral("the path box shows \"%1\", the selection's path is \"%2\"")
                                             .arg(shown.left(300), withRow.left(300)));
}

std::optional<SoakFinding> SoakRunner::Impl::CheckCompact()
{
    CompactView& s = *w->SchemaCompactView();
    // The declaration pane shows the XSD text of its node as the main tree
    // now holds it (nothing once the node is gone).
    {
        const QString key = s.DeclarationShown();
        const TreeNode node = key.isEmpty() ? TreeNode() : w->tvXML.Find(key);
        const QString fresh = node ? GetTreeNodesXML(node, QStringLiteral(" ")) : QString();
        if (s.rtxtSeg->Text() != fresh)
            return Found(QStringLiteral("compact"), QStringLiteral("the declaration pane differs from a fresh fill of "
                                                                   "its declaration %1: ")
                                                        .arg(key) +
                                                        FirstDifference(s.rtxtSeg->Text(), fresh,
                                                                        QStringLiteral("shown"),
                                                                        QStringLiteral("fresh")));
    }
    if (const TreeNode root = s.MarkedRootElement()) {
        TreeStore fresh;
        int32_t loops = 0;
        QSet<QString> inNamespace;
        const int32_t serial = lNodeKeySerial;
        responder.quiet = true;
        s.BuildSampleTree(root, fresh, loops, inNamespace);
        responder.quiet = false;
        lNodeKeySerial = serial;
        // The value editor writes an attribute's value, and a text, into the
        // sample alone: they are the sample's values and the declarations do
        // not change. A fresh build has the values the schema gives, so
        // while the sample is the one built from the tree as it is, values
        // are not compared (a change of the tree builds the sample anew).
        // The compact view's own declaration edits (an attribute row
        // deleted, a name committed) change the tree and keep the sample,
        // less what they took from the node edited, until it is shown anew:
        // the attribute values typed into it stay the sample's, and only
        // their names are compared, also then.
        const bool values = !s.CompactShowsTreeAsItIs();
        QList<TreeNode> shownNodes;
        const QStringList shown = TreeLines(s.tvRes, true, true, values, &shownNodes, false);
        QStringList built = TreeLines(fresh, true, true, values, nullptr, false);
        // A sample text that no facet made stands for nothing in the schema:
        // its Delete or Cut takes it from the sample alone, and a fresh build
        // has it again. Such a text missing from the sample is no difference.
        static const QRegularExpression plainText(QStringLiteral("^ *3 [^\\n]*\\] text$"));
        for (qsizetype i = 0; i < built.size(); ++i) {
            if (shown.value(i) != built[i] && plainText.match(built[i]).hasMatch() && !built[i].contains(QStringLiteral(" key ")))
                built.removeAt(i--);
        }
        // A value committed in the list is a sample value: the node's sample
        // attributes are written anew from the rows, those with no value left
        // out, and the declarations stay. So an attribute the element's
        // declaration allows may be in the sample and not in a fresh build (a
        // value typed where the build gave none), or the other way (a value
        // emptied): a name that is an attribute row of the node's fresh list
        // fill is no difference.
        for (qsizetype i = 0; i < std::min(shown.size(), built.size()); ++i) {
            if (shown[i] == built[i] || GetKeyType(shownNodes[i]) != NODE_ELEMENT)
                continue;
            const std::optional<SampleLine> a = SplitSampleLine(shown[i]);
            const std::optional<SampleLine> b = SplitSampleLine(built[i]);
            if (!a || !b || a->rest != b->rest)
                continue;
            if (!freshList)
                freshList = std::make_unique<ListControl>();
            responder.quiet = true;
            FillFresh(*w, s.tvRes, shownNodes[i], *freshList);
            responder.quiet = false;
            QSet<QString> rows;
            for (int r = 1; r <= freshList->Count(); ++r)
                if (freshList->Item(r).SmallIcon() == NODE_ATTRIBUTE)
                    rows.insert(freshList->Item(r).Text().trimmed());
            const QSet<QString> oneSide = (a->names - b->names) | (b->names - a->names);
            if (std::all_of(oneSide.begin(), oneSide.end(), [&](const QString& n) { return rows.contains(n); }))
                built[i] = shown[i];
        }
        if (const std::optional<QString> d = LinesDifference(shown, built))
            return Found(QStringLiteral("compact"),
                         QStringLiteral("the sample tree differs from a fresh build from the schema, ") + *d);
    }
    // The list shows the selected sample node (ShowCompactListView).
    ListControl& list = *s.lvRes;
    const TreeNode node = s.tvRes.SelectedItem();
    if (!node)
        return std::nullopt;
    if (!freshList)
        freshList = std::make_unique<ListControl>();
    responder.quiet = true;
    FillFresh(*w, s.tvRes, node, *freshList);
    responder.quiet = false;
    // A New Attribute row whose label edit closed without a name (Esc) stays
    // in the list, unnamed, until the list is filled again: it exists in the
    // compact view alone until a name commits it, and a second New Attribute
    // meets it as a row of the same (empty) name. A fresh fill has none.
    // A value committed in the list rebuilds the node's sample attributes
    // from the rows, those with no value left out, while the rows stay: an
    // attribute row with no value that a fresh fill lacks is no difference.
    QStringList shownRows = ListLines(list, false, &s.tvRes);
    const QStringList freshRows = ListLines(*freshList, true, &s.tvRes);
    for (qsizetype i = 0; i < shownRows.size(); ++i) {
        const QStringList cells = shownRows[i].split(QStringLiteral(" | "));
        if (cells.size() >= 3 && cells[2].isEmpty() && shownRows[i].endsWith(QStringLiteral("icon 2")) &&
            !freshRows.contains(shownRows[i]))
            shownRows.removeAt(i--);
    }
    if (const std::optional<QString> d = LinesDifference(shownRows, freshRows))
        return Found(QStringLiteral("compact"),
                     QStringLiteral("the compact list's rows differ from a fresh fill of its node, ") + *d);
    return std::nullopt;
}
