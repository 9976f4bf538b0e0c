#include "listview/listview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/xsdattributes.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "textview/textview.h"

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <vector>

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
        item.SetSubItem(1, value);
        item.SetSubItem(2, nodeText);
        return item;
    } catch (...) {
        ReportCurrentError(form.ClassName() + QStringLiteral(".AddOneItemToListView"));
    }
    return {};
}

}  // namespace

NodeListView::NodeListView(DocWindow& form, QWidget* parent) : m_form(form)
{
    ListView1 = new ListControl(parent);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetColumnHeaders({QStringLiteral("Name"), QStringLiteral("Node Attributes / Attribute Value"),
                                 QStringLiteral("Node Text")});
    ListView1->SetImageList(&form.ImageList1);
    ListView1->SetEvents(this);
    // A click on the selected row's name renames it (F2 is the menu's Move
    // Down).
    ListView1->SetLabelEditAutomatic(true);
    CreateEditors(parent);
}

// The list's widget goes with its parent, which may outlive this.
NodeListView::~NodeListView()
{
    ListView1->SetEvents(nullptr);
}


void NodeListView::SetColumnWidth(int column, double twips) { ListView1->SetColumnWidth(column, twips); }
double NodeListView::ColumnWidth(int column) const { return ListView1->ColumnWidth(column); }

int NodeListView::ItemCount() const { return ListView1->Count(); }
QString NodeListView::ItemKey(int row) const { return ListView1->Item(row + 1).Key(); }

QString NodeListView::ItemText(int row, int column) const
{
    const ListItem item = ListView1->Item(row + 1);
    return column == 0 ? item.Text() : item.SubItem(column);
}

int NodeListView::ItemSmallIcon(int row) const { return ListView1->Item(row + 1).SmallIcon(); }
void NodeListView::SetItemSelected(int row, bool selected) { ListView1->Item(row + 1).SetSelected(selected); }

int NodeListView::SelectedRow() const
{
    const ListItem item = ListView1->SelectedItem();
    return item ? item.Index() - 1 : -1;
}

void NodeListView::SelectRow(int row) { ListView1->SetSelectedItem(ListView1->Item(row + 1)); }

// ------------------------------------------------------------ events

void NodeListView::SetMenuState()
{
    frmMDIMain& main = frmMDIMain::Current();
    if (!ListView1->SelectedItem())
        main.DisableMenuListViewUnselected();
    else
        main.EnableMenuListviewSelected();
}

void NodeListView::ListInUse(const char* procedure)
{
    try {
        m_form.miPopupContext = PopupContext::kList;
        SetMenuState();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
    }
}

void NodeListView::ListView1_Click()
{
    m_form.miPopupContext = PopupContext::kList;
    // A compositor combo left open over a row's name is committed first.
    if (m_form.IsSchemaWindow())
        cmbLVSAC_LostFocus();
    ListInUse("ListView1_Click");
    // The events already queued run before the click returns.
    QApplication::processEvents();
}

void NodeListView::ListView1_GotFocus() { ListInUse("ListView1_GotFocus"); }

void NodeListView::ListView1_KeyDown(int16_t&, int16_t)
{
    try {
        if (m_form.IsSchemaWindow())
            m_form.DoMenu();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ListView1_KeyDown"));
    }
}

void NodeListView::ListView1_DblClick()
{
    try {
        m_form.miPopupContext = PopupContext::kList;
        const ListItem selected = ListView1->SelectedItem();
        if (selected) {
            // The item where the button was last released: a double click on
            // an empty part of the list opens nothing.
            const ListItem hit = ListView1->HitTest(float(mlListMouseX), float(mlListMouseY));
            if (hit && hit.Key() == selected.Key() && selected.SmallIcon() == NODE_ELEMENT) {
                m_form.tvXML.SetSelectedItem(m_form.tvXML.Item(hit.Key()));
                m_form.DoTree();  // the schema window's with i_bNeedChange set
            }
        }
        m_form.miPopupContext = PopupContext::kList;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_DblClick"));
    }
}

// ------------------------------------------------------------ the fill

void NodeListView::ShowListView()
{
    ListControl& list = *ListView1;
    // A step that cannot find an element goes on with the next step; any
    // other error ends the rebuild where it happened.
    StepsUntilError step(m_form.ClassName() + QStringLiteral(".ShowListView"));
    QString keptKey;
    bool kept = false;
    // The whole fill reaches the views as one change.
    list.BeginUpdate();
    step([&] {
        if (const ListItem selected = list.SelectedItem()) {
            keptKey = selected.Key();
            kept = true;
        }
    });
    step([&] { list.Clear(); });
    const TreeNode shown = m_form.tvXML.SelectedItem();
    step([&] { list.Tag = shown ? shown.Key() : QString(); });
    step([&] { AddAllSubNodesToListView(); });
    step([&] { AddAllPropertiesToListView(); });
    m_filledAt = m_form.tvXML.ChangeVersion();
    list.EndUpdate();
    step([&] { ClearListViewSelected(); });
    step([&] {
        if (kept && HaveItemByKey(keptKey))
            list.SetSelectedItem(list.Item(keptKey));
    });
}

bool NodeListView::ShowsTreeAsItIs() const { return m_filledAt == m_form.tvXML.ChangeVersion(); }

void NodeListView::AddAllSubNodesToListView(ListControl* i_oList, TreeStore* i_oTree)
{
    ListControl& list = i_oList ? *i_oList : *ListView1;
    TreeStore& tree = i_oTree ? *i_oTree : m_form.tvXML;
    const QString where = m_form.ClassName() + QStringLiteral(".AddAllSubNodesToListView");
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
            const int16_t type = GetKeyType(child);
            const QString caption = type == NODE_TEXT ? nodeText : child.Text();
            const TreeNode text = FirstTextChild(child);
            // A node key goes to the list as its two numbers, with no string
            // made and read back: about a tenth of the fill of 100,000
            // children (the list fill bench).
            AppendItem(
                m_form,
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
    if (!m_form.IsSchemaWindow())
        ClearListViewSelected(&list);
}

void NodeListView::AddAllPropertiesToListView(ListControl* i_oList, TreeStore* i_oTree)
{
    ListControl& list = i_oList ? *i_oList : *ListView1;
    TreeStore& tree = i_oTree ? *i_oTree : m_form.tvXML;
    try {
        const TreeNode node = tree.SelectedItem();
        if (!node)
            return;
        const int16_t type = GetKeyType(node);
        const auto single = [&](const char* caption) {
            AddOneItemToListView(node.Key(), QString::fromLatin1(caption), type, node.Tag(), QString(), &list);
        };
        switch (type) {
        case 0:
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
            AddAttributeRows(list, node);
            return;
        case NODE_NOTATION:
            if (m_form.IsSchemaWindow()) {
                single("Notation");
                return;
            }
            break;
        default:
            break;
        }
        MsgBox(QStringLiteral("This version can not support this xml node type"), vbOKOnly);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".AddAllPropertiesToListView"));
    }
}

void NodeListView::AddAttributeRows(ListControl& list, TreeNode element)
{
    const QString key = element.Key();
    const QString tag = element.Tag();
    const QString slash = key + QLatin1Char('/');
    const auto add = [&](const QString& name, const QString& value) {
        if (ListItem item = AddOneItemToListView(slash + name, name, NODE_ATTRIBUTE, value, QString(), &list))
            item.SetTag(key);
    };
    // A schema window lists every attribute the XSD construct allows, in
    // its order, empty where the element has none, and after them the
    // element's other attributes.
    QString allowed;
    if (m_form.IsSchemaWindow()) {
        QString prefix;
        GetSystemAttributes(GetPureName(element.Text(), prefix), allowed, &m_form);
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

ListItem NodeListView::AddOneItemToListView(const QString& i_sKey, const QString& i_sText, int16_t i_iIcon,
                                            const QString& i_sValue, const QString& i_sNodeText,
                                            ListControl* i_oList)
{
    ListControl& list = i_oList ? *i_oList : *ListView1;
    return AppendItem(
        m_form, [&] { return list.Add(list.Count() + 1, i_sKey, i_sText, i_iIcon, i_iIcon); }, i_sValue,
        i_sNodeText);
}

bool NodeListView::HaveItemByKey(const QString& i_sKey, ListControl* i_oList)
{
    try {
        if (m_form.IsSchemaWindow() && i_sKey.isEmpty())
            return false;
        return (i_oList ? *i_oList : *ListView1).HasKey(i_sKey);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".HaveItemByKey"));
    }
    return false;
}

QString NodeListView::GetFirstNodeText(TreeNode i_oNode, QString& i_sKey)
{
    try {
        if (const TreeNode text = FirstTextChild(i_oNode)) {
            i_sKey = text.Key();
            return text.Tag();
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@GetFirstNodeText"));
    }
    return QString();
}

QString NodeListView::GetAttributeNameAndValue(const QString& i_sPair, QString& io_sValue)
{
    try {
        const QString trimmed = Trim(i_sPair);
        const int at = InStr(i_sPair, QStringLiteral("=\""));
        if (trimmed.isEmpty() || at < 2 || !trimmed.endsWith(QLatin1Char('"')))
            return QString();
        const int equals = InStr(i_sPair, QStringLiteral("="));
        const QString after = Mid(i_sPair, equals + 1);
        io_sValue = after.mid(1, after.size() - 2);
        return Left(i_sPair, equals - 1);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".GetAttributeNameAndValue"));
    }
    return QString();
}

QString NodeListView::GetCurrentListViewKey(bool i_bListOnly, ListControl* i_oList, TreeStore* i_oTree)
{
    ListControl& list = i_oList ? *i_oList : *ListView1;
    TreeStore& tree = i_oTree ? *i_oTree : m_form.tvXML;
    try {
        const TreeNode selected = tree.SelectedItem();
        if (!i_bListOnly && selected && !selected.Key().isEmpty())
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
                MsgBox(m_form.ClassName() +
                           QStringLiteral(".GetCurrentListViewKey. This version not support this type of xml node!"),
                       vbOKOnly);
            return QString();
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".GetCurrentListViewKey"));
    }
    return QString();
}

// ------------------------------------------------------------ views and navigation

void NodeListView::SetListViewStyle(int16_t i_iStyle) { ListView1->SetView(i_iStyle); }

void NodeListView::GoBackToTreeUpLevel()
{
    try {
        const TreeNode selected = m_form.tvXML.SelectedItem();
        if (!selected || IsTreeRoot(selected))
            return;
        m_form.tvXML.SetSelectedItem(selected.Parent());
        m_form.DoTree();  // the schema window's with i_bNeedChange set
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@GoBackToTreeUpLevel"));
    }
}

void NodeListView::ClearListViewSelected(ListControl* i_oList) { ::ClearListViewSelected(i_oList ? *i_oList : *ListView1); }

bool NodeListView::IsSpecialAttribute()
{
    try {
        const ListItem item = ListView1->SelectedItem();
        if (!item || item.SmallIcon() != NODE_ATTRIBUTE)
            return false;
        return IsSpecialAttributeName(item.Text());
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".IsSpecialAttribute"));
    }
    return false;
}
