// What the checks of a name or a value before an edit need of the document:
// its type declaration (the entities it declares) and the elements around
// the place where the name or value would stand (the prefixes in scope);
// and the one check of an element's new name or attribute names that every
// view's edit goes through.

#include "docwindow/docwindow.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "platform/interaction.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>

QString DocWindow::DocumentTypeLine()
{
    const TreeNode root = tvXML.Root();
    if (!root)
        return {};
    for (TreeNode c = root.Child(); c; c = c.Next()) {
        if (GetKeyType(c) != NODE_DOCUMENT_TYPE)
            continue;
        QString declaration = c.Tag().isEmpty() ? c.Text() : c.Tag();
        // On one line, so that a trial parse reports the lines of its own text.
        for (QChar& ch : declaration)
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
        return QStringLiteral("<!DOCTYPE ") + declaration + QLatin1Char('>');
    }
    return {};
}

QString DocWindow::DocumentProlog()
{
    const TreeNode root = tvXML.Root();
    const TreeNode first = root ? root.Child() : TreeNode();
    QString declaration;
    if (first && GetKeyType(first) == NODE_PROCESSING_INSTRUCTION && first.Text() == QLatin1String("xml")) {
        declaration = QStringLiteral("<?xml ") + first.Tag() + QStringLiteral("?>");
        for (QChar& ch : declaration)
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
    }
    return declaration + DocumentTypeLine();
}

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
    // the element's namespace declarations stay as they are.
    if (!element || Declarations(element.Tag()) == Declarations(attributes))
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

bool DocWindow::ElementEditFits(TreeNode element, const QString& name, const QString& attributes,
                                const QString& title)
{
    const CheckVerdict verdict = CheckElementEdit(element, name, attributes, title);
    if (verdict.Passed())
        return true;
    MsgBox(verdict.text, vbCritical | vbOKOnly, verdict.title);
    return false;
}
