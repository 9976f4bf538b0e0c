// What the checks of a name or a value before an edit need of the document:
// its type declaration (the entities it declares) and the elements around
// the place where the name or value would stand (the prefixes in scope).

#include "docwindow/docwindow.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"

#include <QList>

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
