#include "listview/listview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace {

// Routes the list's focus, key presses and mouse releases to its handlers,
// the last two once the list has handled them.
class ListEventFilter : public QObject {
public:
    ListEventFilter(NodeListView& list, QObject* parent) : QObject(parent), m_list(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_relay.Passing(event))
            return false;
        QTreeView* view = m_list.ListView1;
        if (watched == view && event->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                m_list.ListView1_GotFocus();
            return false;
        }
        if (watched == view && event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            m_relay.Deliver(watched, event);
            m_list.ListView1_KeyDown(KeyCodeOf(e), ShiftOf(e->modifiers()));
            return true;
        }
        if (watched == view->viewport() && event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            m_relay.Deliver(watched, event);
            // A click of the left button, then the release.
            if (e->button() == Qt::LeftButton)
                m_list.ListView1_Click();
            const QPointF p = e->position();
            m_list.ListView1_MouseUp(ButtonsOf(e->button()), ShiftOf(e->modifiers()),
                                     float(PixelsToTwipsX(int(p.x()))), float(PixelsToTwipsY(int(p.y()))));
            return true;
        }
        return false;
    }

private:
    NodeListView& m_list;
    EventRelay m_relay;
};

}  // namespace

NodeListView::NodeListView(DocWindow& form, QWidget* parent) : m_form(form)
{
    ListView1 = new QTreeView(parent);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Items = new QStandardItemModel(0, 3, ListView1);
    Items->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Node Attributes / Attribute Value"),
                                      QStringLiteral("Node Text")});
    ListView1->setModel(Items);
    txtListView = new QLineEdit(parent);
    txtListView->setObjectName(QStringLiteral("txtListView"));
    txtListView->hide();
    tmList = new QTimer(ListView1);
    tmList->setObjectName(QStringLiteral("tmList"));
    ConnectEvents();
}

bool NodeListView::EditorOpen() const { return tmList->isActive(); }

NodeListView::~NodeListView() { delete m_eventFilter; }

void NodeListView::ConnectEvents()
{
    m_eventFilter = new ListEventFilter(*this, ListView1);
    ListView1->installEventFilter(m_eventFilter);
    ListView1->viewport()->installEventFilter(m_eventFilter);
}

void NodeListView::SetColumnWidth(int column, double twips)
{
    ListView1->header()->resizeSection(column, TwipsToPixelsX(twips));
}

double NodeListView::ColumnWidth(int column) const
{
    return PixelsToTwipsX(ListView1->header()->sectionSize(column));
}

int NodeListView::ItemCount() const { return Items->rowCount(); }
QString NodeListView::ItemKey(int row) const { return Items->item(row, 0)->data(KeyRole).toString(); }
QString NodeListView::ItemText(int row, int column) const { return Items->item(row, column)->text(); }
int NodeListView::ItemSmallIcon(int row) const { return Items->item(row, 0)->data(SmallIconRole).toInt(); }

bool NodeListView::ItemSelected(int row) const
{
    return ListView1->selectionModel()->isRowSelected(row, QModelIndex());
}

void NodeListView::SetItemSelected(int row, bool selected)
{
    ListView1->selectionModel()->select(Items->index(row, 0), (selected ? QItemSelectionModel::Select
                                                                           : QItemSelectionModel::Deselect) |
                                                                  QItemSelectionModel::Rows);
}

int NodeListView::SelectedRow() const
{
    const QModelIndex current = ListView1->currentIndex();
    if (current.isValid() && ItemSelected(current.row()))
        return current.row();
    for (int row = 0; row < ItemCount(); ++row)
        if (ItemSelected(row))
            return row;
    return -1;
}

void NodeListView::SelectRow(int row)
{
    ListView1->selectionModel()->setCurrentIndex(Items->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ------------------------------------------------------------ events

void NodeListView::SetMenuState()
{
    frmMDIMain& main = frmMDIMain::Current();
    if (SelectedRow() < 0)
        main.DisableMenuListViewUnselected();
    else
        main.EnableMenuListviewSelected();
}

void NodeListView::ListInUse(const char* procedure)
{
    try {
        m_form.miPopupContext = 2;
        SetMenuState();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
    }
}

void NodeListView::ListView1_Click() { ListInUse("ListView1_Click"); }

void NodeListView::ListView1_GotFocus() { ListInUse("ListView1_GotFocus"); }

void NodeListView::ListView1_KeyDown(int16_t, int16_t)
{
    try {
        if (m_form.IsSchemaWindow())
            m_form.DoMenu();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ListView1_KeyDown"));
    }
}

void NodeListView::ListView1_MouseUp(int16_t, int16_t, float, float)
{
    try {
        m_form.miPopupContext = 2;
        if (m_form.IsSchemaWindow())
            m_form.DoMenu();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ListView1_MouseUp"));
    }
}

void NodeListView::AddItem(const QString& key, const QString& text, const QString& sub1, const QString& sub2,
                           int icon)
{
    auto* first = new QStandardItem(text);
    first->setData(key, KeyRole);
    first->setData(icon, SmallIconRole);
    const QString picture = icon == 1 ? QStringLiteral("element") : icon == 2 ? QStringLiteral("attribute")
                          : icon == 3 ? QStringLiteral("text") : icon == 8 ? QStringLiteral("comment") : QString();
    if (!picture.isEmpty())
        first->setIcon(m_form.ImageList1.PictureOrNone(picture));
    Items->appendRow({first, new QStandardItem(sub1), new QStandardItem(sub2)});
}

void NodeListView::ShowListView()
{
    try {
        QSet<QString> selectedKeys;
        for (int r = 0; r < ItemCount(); ++r)
            if (ItemSelected(r))
                selectedKeys.insert(ItemKey(r));
        Items->removeRows(0, Items->rowCount());
        const TreeNode node = m_form.tvXML.SelectedItem();
        if (!node) {
            Tag.clear();
            return;
        }
        Tag = node.Key();
        if (GetKeyType(node) == 1) {
            QStringList names, values;
            const int n = GetAllAttributesNameAndValue(node.Tag(), names, values) / 2;
            for (int i = 0; i < n; ++i)
                AddItem(Tag + QLatin1Char('/') + names[i], names[i], values[i], QString(), 2);
        }
        for (TreeNode c = node.Child(); c; c = c.Next()) {
            const int type = GetKeyType(c);
            if (type == 1) {
                QString textKey;
                AddItem(c.Key(), c.Text(), c.Tag(), GetFirstNodeText(c, textKey), 1);
            } else if (type == 3) {
                AddItem(c.Key(), QStringLiteral("Node Text"), c.Tag(), QString(), 3);
            } else {
                AddItem(c.Key(), c.Text(), c.Tag(), QString(), type);
            }
        }
        for (int r = 0; r < ItemCount(); ++r)
            if (selectedKeys.contains(ItemKey(r)))
                SetItemSelected(r, true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("ShowListView"));
    }
}

void NodeListView::txtListView_LostFocus() {}

void NodeListView::SetListViewStyle(int16_t i_iStyle)
{
    if (i_iStyle < 0 || i_iStyle > 3)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_style = i_iStyle;
    // The report view shows every column under its header; the other modes
    // show the names alone, the large icons at twice the size.
    const bool details = i_iStyle == 3;
    ListView1->setHeaderHidden(!details);
    for (int column = 1; column < Items->columnCount(); ++column)
        ListView1->setColumnHidden(column, !details);
    ListView1->setIconSize(i_iStyle == 0 ? QSize(32, 32) : QSize(16, 16));
}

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

QString NodeListView::GetFirstNodeText(TreeNode i_oNode, QString& i_sKey)
{
    try {
        for (TreeNode c = i_oNode.Child(); c; c = c.Next()) {
            if (GetKeyType(c) == 3) {
                i_sKey = c.Key();
                return c.Tag();
            }
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@GetFirstNodeText"));
    }
    return QString();
}

QString NodeListView::GetAttrsFromListViewAllItems()
{
    QString result;
    try {
        for (int r = 0; r < ItemCount(); ++r) {
            if (ItemSmallIcon(r) != 2)
                continue;
            const QString value = ItemText(r, 1);
            if (m_form.IsSchemaWindow() && value.isEmpty())
                continue;
            result += QLatin1Char(' ') + Trim(ItemText(r)) + QStringLiteral("=\"") + value + QLatin1Char('"');
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@GetAttrsFromListViewAllItems"));
        return QString();
    }
    return result;
}

void NodeListView::ClearListViewSelected()
{
    try {
        ListView1->selectionModel()->clearSelection();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ClearListViewSelected"));
    }
}
