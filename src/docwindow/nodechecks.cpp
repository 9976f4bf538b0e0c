// What the checks of a name or a value before an edit need of the document:
// its type declaration (the entities it declares) and the elements around
// the place where the name or value would stand (the prefixes in scope);
// the one check of an element's new name or attribute names that every
// view's edit goes through; and the checks of a deletion or an edit of the
// document type against the entities the document refers to.

#include "docwindow/docwindow.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "platform/interaction.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>

namespace {

// A declaration on one line, so that a trial parse reports the lines of its
// own text.
QString OnOneLine(QString declaration)
{
    for (QChar& ch : declaration)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return declaration;
}

// The document type line of a declaration (after "<!DOCTYPE "); "" for none.
QString DocumentTypeLineOf(const QString& declaration)
{
    if (declaration.isEmpty())
        return {};
    return QStringLiteral("<!DOCTYPE ") + OnOneLine(declaration) + QLatin1Char('>');
}

// A document type node's declaration as the text writes it.
QString DeclarationOf(TreeNode documentType)
{
    return documentType.Tag().isEmpty() ? documentType.Text() : documentType.Tag();
}

// The first document type of the document's top level but `leftOut`.
TreeNode DocumentTypeNode(const TreeStore& tree, TreeNode leftOut = {})
{
    const TreeNode root = tree.Root();
    for (TreeNode c = root ? root.Child() : TreeNode(); c; c = c.Next())
        if (GetKeyType(c) == NODE_DOCUMENT_TYPE && c != leftOut)
            return c;
    return {};
}

// The XML declaration on one line, "" when the document has none.
QString XmlDeclarationLine(const TreeStore& tree)
{
    const TreeNode root = tree.Root();
    const TreeNode first = root ? root.Child() : TreeNode();
    if (first && GetKeyType(first) == NODE_PROCESSING_INSTRUCTION && first.Text() == QLatin1String("xml"))
        return OnOneLine(QStringLiteral("<?xml ") + first.Tag() + QStringLiteral("?>"));
    return {};
}

// The names of the general entities a text or an attribute string refers
// to ("&name;", not a character reference), each once, appended in order.
void AppendReferenceNames(TreeTagView tag, QStringList& names, QSet<QString>& seen)
{
    const QString text = tag.toString();
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), at + 1);
        if (end < 0)
            return;
        const QString name = text.mid(at + 1, end - at - 1);
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
}

// The five entities every document has: no document type needed.
bool PredefinedEntity(const QString& name)
{
    static const QSet<QString> five{QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("gt"),
                                    QStringLiteral("quot"), QStringLiteral("apos")};
    return five.contains(name);
}

}  // namespace

QString DocWindow::DocumentTypeLine()
{
    const TreeNode type = DocumentTypeNode(tvXML);
    return type ? DocumentTypeLineOf(DeclarationOf(type)) : QString();
}

QString DocWindow::DocumentProlog() { return XmlDeclarationLine(tvXML) + DocumentTypeLine(); }

DocumentPlace DocWindow::PlaceUnder(TreeNode parent)
{
    DocumentPlace place;
    place.documentType = DocumentTypeLine();
    QList<TreeNode> chain;
    for (TreeNode n = parent; n; n = n.Parent())
        if (GetKeyType(n) == NODE_ELEMENT)
            chain.prepend(n);
    for (const TreeNode& e : std::as_const(chain)) {
        place.openTags += QLatin1Char('<') + e.Text() + QLatin1Char(' ') + e.Tag() + QLatin1Char('>');
        place.closeTags.prepend(QStringLiteral("</") + e.Text() + QLatin1Char('>'));
    }
    return place;
}

namespace {

// The prefixes an attribute string declares (the default namespace has none
// and breaks no name when it goes).
QSet<QString> DeclaredPrefixes(const QString& attributes)
{
    QSet<QString> prefixes;
    if (!attributes.contains(QStringLiteral("xmlns:")))
        return prefixes;
    for (const AttributePair& p : ReadAttributePairs(attributes))
        if (p.name.startsWith(QStringLiteral("xmlns:")))
            prefixes.insert(p.name.mid(6));
    return prefixes;
}

// The prefix of a qualified name ("" for none).
QString PrefixOf(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon > 0 ? name.left(colon) : QString();
}

// Whether an element from `element` up to (not including) `top` declares
// the prefix.
bool DeclaredBelow(TreeNode element, TreeNode top, const QString& prefix)
{
    for (TreeNode n = element; n && n != top; n = n.Parent())
        if (DeclaredPrefixes(n.Tag()).contains(prefix))
            return true;
    return false;
}

// Whether the element below `top` needs its place checked after `top` took
// the declarations of `gone` away and bound the prefixes of `rebound` to
// other namespaces, where no element from it up to `top` declares them
// again: its name or an attribute name uses a prefix of `gone`, or an
// attribute with a prefix of `rebound` has the local name of another
// prefixed attribute (the new namespace may make the two one).
bool NeedsCheckBelow(TreeNode element, TreeNode top, const QSet<QString>& gone, const QSet<QString>& rebound)
{
    const QList<AttributePair> pairs = ReadAttributePairs(element.Tag());
    QStringList used{PrefixOf(element.Text())};
    for (const AttributePair& p : pairs)
        if (!p.name.startsWith(QStringLiteral("xmlns:")))
            used << PrefixOf(p.name);
    for (const QString& prefix : std::as_const(used))
        if (gone.contains(prefix) && !DeclaredBelow(element, top, prefix))
            return true;
    if (rebound.isEmpty())
        return false;
    // The local names of the prefixed attributes, with how many have each.
    QHash<QString, int> locals;
    for (const AttributePair& p : pairs)
        if (const QString prefix = PrefixOf(p.name); !prefix.isEmpty())
            ++locals[p.name.mid(prefix.size() + 1)];
    for (const AttributePair& p : pairs) {
        const QString prefix = PrefixOf(p.name);
        if (rebound.contains(prefix) && locals.value(p.name.mid(prefix.size() + 1)) > 1 &&
            !DeclaredBelow(element, top, prefix))
            return true;
    }
    return false;
}

// The namespace declarations of an attribute string, by name ("xmlns" and
// "xmlns:p"), with their values.
QList<AttributePair> Declarations(const QString& attributes)
{
    QList<AttributePair> declarations;
    if (!attributes.contains(QStringLiteral("xmlns")))
        return declarations;
    for (const AttributePair& p : ReadAttributePairs(attributes))
        if (p.name == QStringLiteral("xmlns") || p.name.startsWith(QStringLiteral("xmlns:")))
            declarations << AttributePair{p.name, QLatin1Char('"'), p.value};
    return declarations;
}

// The prefixes `before` declares that `after` no longer declares (`gone`)
// or binds to another namespace (`rebound`); the default namespace has no
// prefix.
void ChangedPrefixes(const QString& before, const QString& after, QSet<QString>& gone, QSet<QString>& rebound)
{
    if (!before.contains(QStringLiteral("xmlns:")))
        return;
    const QList<AttributePair> now = Declarations(after);
    for (const AttributePair& p : Declarations(before)) {
        if (!p.name.startsWith(QStringLiteral("xmlns:")) || now.contains(p))
            continue;
        const bool declared =
            std::any_of(now.begin(), now.end(), [&p](const AttributePair& q) { return q.name == p.name; });
        (declared ? rebound : gone).insert(p.name.mid(6));
    }
}

// Whether `after` holds an attribute name that `before` does not.
bool AddsAName(const QString& before, const QString& after)
{
    QSet<QString> names;
    for (const AttributePair& p : ReadAttributePairs(before))
        names.insert(p.name);
    const QList<AttributePair> now = ReadAttributePairs(after);
    return std::any_of(now.begin(), now.end(), [&names](const AttributePair& p) { return !names.contains(p.name); });
}

}  // namespace

CheckVerdict DocWindow::CheckElementEdit(TreeNode element, const QString& name, const QString& attributes,
                                         const QString& title)
{
    DocumentPlace place = PlaceUnder(element ? element.Parent() : TreeNode());
    CheckVerdict verdict = CheckElementInPlace(name, attributes, place, title);
    if (!verdict.Passed() || !element)
        return verdict;
    // A declaration taken away or bound to another namespace: the names
    // below that used it (left undeclared, or two attributes made one).
    QSet<QString> gone;
    QSet<QString> rebound;
    ChangedPrefixes(element.Tag(), attributes, gone, rebound);
    if (gone.isEmpty() && rebound.isEmpty())
        return verdict;
    TreeNode n = element.Child();
    while (n && n != element) {
        if (GetKeyType(n) == NODE_ELEMENT) {
            if (NeedsCheckBelow(n, element, gone, rebound)) {
                // The parser's word on that element, under the edited one.
                DocumentPlace below = place;
                QString open = QLatin1Char('<') + name + QLatin1Char(' ') + attributes + QLatin1Char('>');
                QString close = QStringLiteral("</") + name + QLatin1Char('>');
                QString inner;
                for (TreeNode a = n.Parent(); a && a != element; a = a.Parent()) {
                    inner.prepend(QLatin1Char('<') + a.Text() + QLatin1Char(' ') + a.Tag() + QLatin1Char('>'));
                    close.prepend(QStringLiteral("</") + a.Text() + QLatin1Char('>'));
                }
                below.openTags += open + inner;
                below.closeTags.prepend(close);
                verdict = CheckElementInPlace(n.Text(), n.Tag(), below, title);
                if (!verdict.Passed())
                    return verdict;
            }
            if (n.Child()) {
                n = n.Child();
                continue;
            }
        }
        while (n && n != element && !n.Next())
            n = n.Parent();
        if (n && n != element)
            n = n.Next();
    }
    return verdict;
}

CheckVerdict DocWindow::CheckAttributesWrite(TreeNode element, const QString& attributes, const QString& title)
{
    // Pairs that go or values that change leave every name as it was while
    // the element's namespace declarations stay as they are. A name the
    // element did not carry (a schema construct's row given its first value,
    // a table's cell of a column the element lacks) is checked where it
    // will stand.
    if (!element)
        return {};
    const QString before = element.Tag();
    if (Declarations(before) == Declarations(attributes) && !AddsAName(before, attributes))
        return {};
    return CheckElementEdit(element, element.Text(), attributes, title);
}

bool DocWindow::AttributesWriteFits(TreeNode element, const QString& attributes, const QString& title)
{
    const CheckVerdict verdict = CheckAttributesWrite(element, attributes, title);
    if (verdict.Passed())
        return true;
    MsgBox(verdict.text, vbCritical | vbOKOnly, verdict.title);
    return false;
}

bool DocWindow::EntityReferenceFits(const QString& name, const QString& title)
{
    const CheckVerdict verdict = CheckEntityReferenceName(name, DocumentProlog(), title);
    if (verdict.Passed())
        return true;
    MsgBox(verdict.text, vbCritical | vbOKOnly, verdict.title);
    return false;
}

namespace {

// The entities the document refers to, each once, in document order: in its
// texts, attribute values and reference nodes (the five every document has
// need no declaration and are left out).
QStringList ReferencedEntityNames(const TreeStore& tree)
{
    QStringList names;
    QSet<QString> seen;
    const TreeNode root = tree.Root();
    TreeNode n = root ? root.Child() : TreeNode();
    while (n) {
        const XmlNodeType type = GetKeyType(n);
        if (type == NODE_ENTITY_REFERENCE) {
            if (const QString name = n.Text(); !seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        } else if ((type == NODE_TEXT || type == NODE_ELEMENT) && n.TagView().contains(u"&")) {
            AppendReferenceNames(n.TagView(), names, seen);
        }
        if (type == NODE_ELEMENT && n.Child()) {
            n = n.Child();
            continue;
        }
        while (n && !n.Next())
            n = n.Parent() == root ? TreeNode() : n.Parent();
        if (n)
            n = n.Next();
    }
    names.removeIf(PredefinedEntity);
    return names;
}

}  // namespace

CheckVerdict DocWindow::CheckDocumentTypeDeletion(TreeNode documentType)
{
    const QStringList names = ReferencedEntityNames(tvXML);
    if (names.isEmpty())
        return {};
    // The declaration the document keeps: another the tree holds, if any.
    const TreeNode other = DocumentTypeNode(tvXML, documentType);
    return CheckEntityReferenceNames(names,
                                     XmlDeclarationLine(tvXML) +
                                         (other ? DocumentTypeLineOf(DeclarationOf(other)) : QString()),
                                     QStringLiteral("The document type was not deleted"));
}

CheckVerdict DocWindow::CheckDocumentTypeEdit(const QString& declaration, const QString& title)
{
    const QStringList names = ReferencedEntityNames(tvXML);
    if (names.isEmpty())
        return {};
    return CheckEntityReferenceNames(names, XmlDeclarationLine(tvXML) + DocumentTypeLineOf(declaration), title);
}

bool DocWindow::NodeDeletionFits(TreeNode node)
{
    if (!node || GetKeyType(node) != NODE_DOCUMENT_TYPE)
        return true;
    const CheckVerdict verdict = CheckDocumentTypeDeletion(node);
    if (verdict.Passed())
        return true;
    MsgBox(verdict.text, vbCritical | vbOKOnly, verdict.title);
    return false;
}

bool DocWindow::ElementEditFits(TreeNode element, const QString& name, const QString& attributes,
                                const QString& title)
{
    const CheckVerdict verdict = CheckElementEdit(element, name, attributes, title);
    if (verdict.Passed())
        return true;
    MsgBox(verdict.text, vbCritical | vbOKOnly, verdict.title);
    return false;
}
