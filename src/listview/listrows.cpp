// The rows of a node list over any list and tree: the fill, the lookups, the
// searches and the attribute rows written back (see listrows.h).

#include "listview/listrows.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "listview/listplacement.h"
#include "listview/xsdattributes.h"
#include "platform/interaction.h"
#include "platform/text.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace listrows {

namespace {

// An element's Tag read as its attribute pairs, in either quote: the names,
// and the values as stored.
void SplitAttributes(const QString& tag, QStringList& names, QStringList& values)
{
    for (const AttributePair& pair : ReadAttributePairs(tag)) {
        names.append(pair.name);
        values.append(pair.value);
    }
}

// Appends the item `add` makes, with its two sub-items (AddOneItemToListView's
// work, whichever way the key is given); an error is reported as that
// procedure's.
template <class Add>
ListItem AppendItem(const DocWindow& form, Add&& add, const QString& value, const QString& nodeText)
{
    try {
        ListItem item = add();
        item.SetSubItem(ListColumn::Value, value);
        item.SetSubItem(ListColumn::Text, nodeText);
        return item;
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral(".AddOneItemToListView"));
    }
    return {};
}

// An element's attribute rows: a schema window lists every attribute the
// XSD construct allows, in its order, empty where the element has none, and
// after them the element's other attributes.
void AddAttributeRows(const DocWindow& form, ListControl& list, TreeNode element)
{
    const QString key = element.Key();
    const QString tag = element.Tag();
    const QString slash = key + QLatin1Char('/');
    const auto add = [&](const QString& name, const QString& value) {
        if (ListItem item = AddOneItemToListView(form, list, slash + name, name, NODE_ATTRIBUTE, value, QString()))
            item.SetTag(key);
    };
    QString allowed;
    if (form.IsSchemaWindow()) {
        GetSystemAttributes(LocalPart(element.Text()), allowed, &form);
    }
    if (allowed.isEmpty() && Trim(tag).isEmpty())
        return;
    QStringList names;
    QStringList values;
    SplitAttributes(tag, names, values);
    // A name is one row (a row's key holds it): a sample's attribute string
    // may carry a name twice (a restriction declares again an attribute of
    // its base), and the first one is shown.
    QHash<QString, qsizetype> present;
    present.reserve(names.size());
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        present.insert(names[i], i);  // the first of a repeated name
    if (allowed.isEmpty()) {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (present.value(names[i]) == i)
                add(names[i], values[i]);
        return;
    }
    std::vector<bool> used(size_t(names.size()), false);
    for (const QString& name : allowed.split(QLatin1Char(','))) {
        const auto it = present.constFind(name);
        if (it == present.constEnd()) {
            add(name, QString());
        } else {
            used[size_t(it.value())] = true;
            add(name, values[it.value()]);
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!used[size_t(i)] && present.value(names[i]) == i)
            add(names[i], values[i]);
}

// The first row of the kind, in list order, that `matches`.
template <class Match>
ListItem FirstRow(const ListControl& list, XmlNodeType kind, Match&& matches)
{
    const int count = list.Count();
    for (int i = 1; i <= count; ++i) {
        const ListItem row = list.Item(i);
        if (row.SmallIcon() == kind && matches(row))
            return row;
    }
    return {};
}

// The row with exactly this key when it is of the kind (keys are unique).
ListItem RowByKey(const ListControl& list, XmlNodeType kind, const QString& key)
{
    const ListItem row = list.Find(key);
    return row && row.SmallIcon() == kind ? row : ListItem();
}

}  // namespace

// ------------------------------------------------------------ the fill

void AddAllSubNodesToListView(const DocWindow& form, ListControl& list, TreeStore& tree)
{
    const QString where = form.ClassName() + QStringLiteral(".AddAllSubNodesToListView");
    TreeNode node;
    try {
        node = tree.SelectedItem();
        if (!node || (GetKeyType(node) != NODE_ELEMENT && !IsTreeRoot(node)) || node.Children() == 0)
            return;
    } catch (...) {
        ReportCurrentError(where);
        return;
    }
    // A list filled from empty reaches its views as one change.
    const bool batch = list.Count() == 0;
    if (batch)
        list.BeginUpdate();
    list.Reserve(list.Count() + node.Children());
    const QString nodeText = QStringLiteral("Node Text");
    for (TreeNode child = node.Child(); child; child = child.Next()) {
        try {
            const XmlNodeType type = GetKeyType(child);
            const QString caption = type == NODE_TEXT ? nodeText : child.Text();
            const TreeNode text = FirstTextChild(child);
            // A node key goes to the list as its two numbers, with no string
            // made and read back: about a tenth of the fill of 100,000
            // children (the list fill bench).
            AppendItem(
                form,
                [&] {
                    return child.HasNodeKey() ? list.AddKeyed(0, int16_t(child.KeyNodeType()),
                                                              int32_t(child.KeySerial()), caption, type, type)
                                              : list.Add(0, child.Key(), caption, type, type);
                },
                child.Tag(), text ? text.Tag() : QString());
        } catch (...) {
            ReportCurrentError(where);
        }
    }
    if (batch)
        list.EndUpdate();
    if (!form.IsSchemaWindow())
        ClearListViewSelected(list);
}

void AddAllPropertiesToListView(const DocWindow& form, ListControl& list, TreeStore& tree)
{
    try {
        const TreeNode node = tree.SelectedItem();
        if (!node)
            return;
        const XmlNodeType type = GetKeyType(node);
        const auto single = [&](const char* caption) {
            AddOneItemToListView(form, list, node.Key(), QString::fromLatin1(caption), type, node.Tag(), QString());
        };
        switch (type) {
        case NODE_INVALID:
            return;  // the root: its children only
        case NODE_COMMENT:
            single("comment");
            return;
        case NODE_PROCESSING_INSTRUCTION:
            single("xml version");
            return;
        case NODE_TEXT:
            single("Node Text");
            return;
        case NODE_CDATA_SECTION:
            single("CDATA");
            return;
        case NODE_ELEMENT:
            AddAttributeRows(form, list, node);
            return;
        case NODE_NOTATION:
            if (form.IsSchemaWindow()) {
                single("Notation");
                return;
            }
            break;
        default:
            break;
        }
        MsgBox(QStringLiteral("This version can not support this xml node type"), vbOKOnly);
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral(".AddAllPropertiesToListView"));
    }
}

ListItem AddOneItemToListView(const DocWindow& form, ListControl& list, const QString& key, const QString& text,
                              XmlNodeType icon, const QString& value, const QString& nodeText)
{
    return AppendItem(
        form, [&] { return list.Add(list.Count() + 1, key, text, icon, icon); }, value, nodeText);
}

// ------------------------------------------------------------ lookups

bool HaveItemByKey(const DocWindow& form, const ListControl& list, const QString& key)
{
    try {
        if (form.IsSchemaWindow() && key.isEmpty())
            return false;
        return list.HasKey(key);
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral(".HaveItemByKey"));
    }
    return false;
}

QString GetFirstNodeText(const DocWindow& form, TreeNode node, QString& key)
{
    try {
        if (const TreeNode text = FirstTextChild(node)) {
            key = text.Key();
            return text.Tag();
        }
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral("@GetFirstNodeText"));
    }
    return QString();
}

QString GetCurrentListViewKey(const DocWindow& form, const ListControl& list, const TreeStore& tree, bool listOnly)
{
    try {
        const TreeNode selected = tree.SelectedItem();
        if (!listOnly && selected && !selected.Key().isEmpty())
            return selected.Key();
        if (list.Count() == 0) {
            if (!list.Tag.isEmpty())
                return list.Tag;
            const TreeNode root = tree.Root();
            return root ? root.Key() : QString();
        }
        const ListItem last = list.Item(list.Count());
        switch (last.SmallIcon()) {
        case NODE_COMMENT:
        case NODE_PROCESSING_INSTRUCTION:
            return selected && last.Key() == selected.Key() ? last.Key() : list.Tag;
        case NODE_ELEMENT: {
            const TreeNode parent = tree.Item(last.Key()).Parent();
            return parent ? parent.Key() : QString();
        }
        case NODE_TEXT:
            return last.Key();
        case NODE_ATTRIBUTE:
            return last.Tag();
        default:
            if (gbDebug)
                MsgBox(form.ClassName() +
                           QStringLiteral(".GetCurrentListViewKey. This version not support this type of xml node!"),
                       vbOKOnly);
            return QString();
        }
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral(".GetCurrentListViewKey"));
    }
    return QString();
}

// ------------------------------------------------------------ the attributes written back

void AppendAttributePair(const DocWindow& form, QString& attrs, const ListItem& row, bool evenEmpty)
{
    const QString value = row.SubItem(ListColumn::Value);
    // The schema window's list shows every attribute its construct allows:
    // one without a value is not the element's.
    if (form.IsSchemaWindow() && value.isEmpty() && !evenEmpty)
        return;
    // A row not named yet is no attribute of the element.
    const QString name = Trim(row.Text());
    if (name.isEmpty())
        return;
    // A value read from between single quotes may hold a double quote: it
    // goes back between single quotes.
    const QChar quote = value.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
    attrs += QLatin1Char(' ') + name + QLatin1Char('=') + quote + value + quote;
}

QString GetAttrsFromListViewAllItems(const DocWindow& form, const ListControl& list, const ListItem& named)
{
    QString result;
    try {
        const int count = list.Count();
        for (int i = 1; i <= count; ++i) {
            const ListItem item = list.Item(i);
            if (item.SmallIcon() == NODE_ATTRIBUTE)
                AppendAttributePair(form, result, item, named && item == named);
        }
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral("@GetAttrsFromListViewAllItems"));
        return QString();
    }
    return result;
}

QString GetChangedAttrsByIndexFromListViewAllItems(const DocWindow& form, const ListControl& list, int index,
                                                   bool up)
{
    QString result;
    try {
        const int count = list.Count();
        const int upper = up ? index - 1 : index;
        for (int k = 1; k <= count; ++k) {
            const ListItem row = list.Item(k);
            if (row.SmallIcon() != NODE_ATTRIBUTE)
                continue;
            if (k == upper && k < count) {
                AppendAttributePair(form, result, list.Item(k + 1));
                AppendAttributePair(form, result, row);
                ++k;
            } else {
                AppendAttributePair(form, result, row);
            }
        }
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral(".GetChangedAttrsByIndexFromListViewAllItems"));
        return QString();
    }
    return result;
}

// ------------------------------------------------------------ the searches

ListItem FindAnyAttributeItem(const ListControl& list, const QString& key)
{
    return FirstRow(list, NODE_ATTRIBUTE, [&](const ListItem& row) { return row.Tag() == key; });
}

ListItem FindListNodeElementItemByKey(const ListControl& list, const QString& key)
{
    return RowByKey(list, NODE_ELEMENT, key);
}

ListItem FindListNodeTextItemByKey(const ListControl& list, const QString& key)
{
    return RowByKey(list, NODE_TEXT, key);
}

ListItem FindListNodeCommentItemByKey(const ListControl& list, const QString& key)
{
    return RowByKey(list, NODE_COMMENT, key);
}

ListItem FindNodeTextItem(const ListControl& list)
{
    if (list.Count() == 0)
        return {};
    const ListItem last = list.Item(list.Count());
    return last.SmallIcon() == NODE_TEXT ? last : ListItem();
}

ListItem FindAttributeAtListView(const ListControl& list, const QString& name)
{
    return FirstRow(list, NODE_ATTRIBUTE, [&](const ListItem& row) { return row.Text() == name; });
}

bool HaveSameNameAttributeAtListView(const ListControl& list, const QString& name)
{
    return bool(FindAttributeAtListView(list, name));
}

}  // namespace listrows
