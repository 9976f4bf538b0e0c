/*
 * Shows one set of records through two Qt views, a report with columns and a grid of icons, that
 * share a model and a selection. A record sits in a numbered slot, m_order gives the slots in row
 * order, and ListItem handles name a slot plus the stamp it had when they were made, so a handle
 * outlives moves and goes stale on removal. The model reads the records directly, so changes to
 * the rows must be announced around the edit, or covered by one reset in a BeginUpdate/EndUpdate
 * pair. Mouse, drag and key events pass through an event filter to the owner's ListControlEvents
 * in twips.
 */
#include "platform/listcontrol.h"

#include "platform/error.h"
#include "platform/imagelist.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/itemeditor.h"
#include "platform/keyrouting.h"
#include "platform/nodekeytext.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QAbstractTableModel>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// The views, with the options they draw an item with made reachable, so
// that the control can tell the icon from the label as the view draws them.
// A press on a selected item keeps the selection until the release, as a
// drag of the selected items may follow; the drag itself is the owner's (its
// mouse-move handler), never the view's own.
class ListReportView : public QTreeView {
public:
    using QTreeView::QTreeView;
    using QTreeView::initViewItemOption;

protected:
    void startDrag(Qt::DropActions) override {}
};

class ListIconView : public QListView {
public:
    using QListView::QListView;
    using QListView::initViewItemOption;

protected:
    void startDrag(Qt::DropActions) override {}
};

void InitOption(const QAbstractItemView* view, QStyleOptionViewItem* option)
{
    // Qt keeps initViewItemOption protected, so the call goes through the two classes that publish
    // it. For a view of another class the option stays as it was passed in.
    if (auto* report = dynamic_cast<const ListReportView*>(view))
        report->initViewItemOption(option);
    else if (auto* icons = dynamic_cast<const ListIconView*>(view))
        icons->initViewItemOption(option);
}

}  // namespace

// ------------------------------------------------------------ the model

class ListControlModel : public QAbstractTableModel {
public:
    // The model stores nothing itself: each answer is read from the list's records at that moment.
    // It is therefore right only while rows are changed between the matching Begin and End calls
    // below.
    explicit ListControlModel(ListControl& list) : QAbstractTableModel(&list), m_list(list) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_list.Count();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // At least one column is reported even before headers are set, so that the item names
        // still have a column to be shown in.
        return parent.isValid() ? 0 : std::max(1, int(m_list.m_columns.size()));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_list.Count())
            return {};
        // A row number leads to a slot through m_order, and the slot to the record. Column 0 is
        // the item's text and columns 1 and 2 are sub[0] and sub[1].
        const uint32_t slot = m_list.m_order[size_t(index.row())];
        const ListControl::Record& r = m_list.m_slots[slot];
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return ShownOnOneLine(column == 0 ? r.text : column <= 2 ? r.sub[column - 1] : QString());
        case Qt::EditRole:
            return column == 0 ? r.text : QVariant();
        case Qt::DecorationRole: {
            if (column != 0 || !m_list.m_images)
                return {};
            // A record carries two picture numbers; the large icon view uses icon and the other
            // modes use smallIcon. ApplyView announces the decoration role for this reason, as a
            // change of mode changes the answer here.
            const QIcon icon = m_list.m_images->PictureOrNone(m_list.m_view == lvwIcon ? r.icon : r.smallIcon);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case Qt::SizeHintRole:
            // Outside the report view every item fills its cell of the grid,
            // so no name is measured.
            if (m_list.m_view != lvwReport && column == 0)
                return m_list.m_cellSize;
            return {};
        case Qt::BackgroundRole:
            // The drop highlight is painted as a row in the selection colours without being
            // selected. With no highlight m_dropSlot is 0, which is no item's slot, so no row
            // matches.
            if (slot == m_list.m_dropSlot)
                return QGuiApplication::palette().brush(QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (slot == m_list.m_dropSlot)
                return QGuiApplication::palette().brush(QPalette::HighlightedText);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_list.m_columns.size())
            return m_list.m_columns[section];
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f =
            Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
        if (index.column() == 0)
            f |= Qt::ItemIsEditable;  // the label edit's delegate decides
        return f;
    }

    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    // These open up QAbstractItemModel's protected notices to the list. Begin must come before
    // m_order or the records change and End after, since the views and the selection adjust their
    // indexes between the two.
    void BeginInsert(int row) { beginInsertRows({}, row, row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int row) { beginRemoveRows({}, row, row); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int row, int first, int last, const QList<int>& roles = {})
    {
        emit dataChanged(index(row, first), index(row, last), roles);
    }
    void AllChanged(const QList<int>& roles)
    {
        // With no rows the last index would be for row -1, which is invalid, so nothing is sent.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
    }

private:
    ListControl& m_list;
};

// ------------------------------------------------------------ the label edit

class ListControlDelegate : public ItemEditorDelegate {
public:
    explicit ListControlDelegate(ListControl& list) : ItemEditorDelegate(&list), m_list(list) {}
    using QStyledItemDelegate::initStyleOption;

    // Runs when a view opens an editor. The owner may refuse through BeforeLabelEdit, and a null
    // return means that no edit starts.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        const ListItem item = m_list.ItemOf(index);
        if (!item || index.column() != 0)
            return nullptr;
        // The label edit is the selected item's.
        if (m_list.SelectedItem() != item)
            m_list.SetSelectedItem(item);
        int16_t cancel = 0;
        if (ListControlEvents* events = m_list.Events())
            events->BeforeLabelEdit(cancel);
        // The handler may have removed the item, so the handle is tested again before an editor is
        // built for it.
        if (cancel != 0 || !item.Exists())
            return nullptr;
        m_item = item;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // No clipboard command is passed, so Ctrl+C, X and V work on the label's own text.
        KeyRouting::RouteEditor(editor);
        Opened(editor);
        return editor;
    }

    // Commits the typed label by way of AfterLabelEdit, not through the model, whose argument is
    // unused. The text is stored when the owner leaves cancel at 0 and the item is still there.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // A copy is taken because the owner's handler may close the editor, and destroyEditor then
        // empties m_item while this call is still running.
        const ListItem item = m_item;
        if (!line || !item.Exists())
            return;
        QString text = TypedLabel(*line);
        int16_t cancel = 0;
        if (ListControlEvents* events = m_list.Events())
            events->AfterLabelEdit(cancel, text);
        if (cancel == 0 && item.Exists()) {
            ListItem target = item;
            target.SetText(text);
        }
    }

    bool Editing() const { return m_item.Exists(); }

    // Tab and Shift+Tab end the edit as Enter does, and are then the list's
    // own keys, pressed in the list (its key table acts on them); the view
    // does not move on to edit another item.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            return QStyledItemDelegate::eventFilter(object, event);
        // The editor stands in the viewport of the view it edits.
        QWidget* viewport = editor->parentWidget();
        auto* view = qobject_cast<QAbstractItemView*>(viewport ? viewport->parentWidget() : nullptr);
        // The commit runs the owner's AfterLabelEdit, which may already have ended the edit. The
        // guarded pointer turns null if the editor was deleted, and closeEditor is then not sent
        // for it.
        const QPointer<QWidget> open(editor);
        emit commitData(editor);
        if (open)
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The key is replayed as a new press to the view if closing the editor gave it the focus.
        // If the commit moved the focus elsewhere, such as to a box, the key is dropped.
        if (view && QApplication::focusWidget() == view) {
            QKeyEvent press(QEvent::KeyPress, e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                            e->nativeModifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
            QCoreApplication::sendEvent(view, &press);
        }
        // The original press is consumed in either case, so the base delegate does not run its own
        // move to the next item.
        return true;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // IsNull is asked instead of Exists, so the owner still hears that the edit closed when
        // the item was removed during it. m_item is emptied before the base call and the notice,
        // so LabelEditing() already answers false in LabelEditClosed.
        const bool editing = !m_item.IsNull();
        m_item = {};
        ItemEditorDelegate::destroyEditor(editor, index);
        if (ListControlEvents* events = m_list.Events(); events && editing)
            events->LabelEditClosed();
    }

private:
    ListControl& m_list;
    mutable ListItem m_item;  // the item whose label is being edited
};

// ------------------------------------------------------------ the events

class ListControlEventFilter : public QObject {
public:
    explicit ListControlEventFilter(ListControl& list) : QObject(&list), m_list(list) {}

    // One filter serves both views and both viewports. Keys and focus arrive at the view itself,
    // mouse and drag events at its viewport, and the watched object tells which it is.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // MouseEvent sends an event on to the viewport through m_relay, which brings it back to
        // this filter. It has to be let through then, or it would be handled a second time and not
        // reach the view.
        if (m_relay.Passing(event))
            return false;
        ListControlEvents* events = m_list.m_events;
        if (!events)
            return false;
        if (auto* view = qobject_cast<QAbstractItemView*>(watched))
            return !EnterAfterBox(event) && ViewKeyOrFocusEvent(view, event, *events, m_relay);
        if (auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
            view && watched == view->viewport())
            return MouseEvent(view, watched, event, *events);
        return false;
    }

private:
    // An Enter let go over the list is the list's key, whether it went down
    // in the list or in the label edit it ended, unless a box took the
    // activation since the last Enter that went down there: then it is the
    // Enter that ended an edit whose commit showed a box (the box came
    // between its press and its release), or the one that answered a box (on
    // a desktop it goes down in the box and is let go over the list once the
    // box has closed; the first Enter's release went to the box).
    bool EnterAfterBox(QEvent* event)
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (KeyCodeOf(e) != kKeyEnter || e->isAutoRepeat())
            return false;
        if (event->type() == QEvent::KeyPress) {
            m_enterDownAt = BoxTurns();
            return false;
        }
        // Example: Enter goes down with BoxTurns() at 4 and a box opens before the release, making
        // it 5; 4 differs from 5, so the release is not passed on as the list's key. With no box
        // both are 4 and it counts.
        return m_enterDownAt != BoxTurns();
    }

    // Turns Qt's drag events into the owner's DragOver and DragDrop. The last DragOver argument is
    // 0 on entering, 2 on moving and 1 on leaving. Drag events handled here are reported as
    // consumed, even a refused one, so the view's own drop handling does not act on them.
    bool DragEvent(QAbstractItemView* view, QEvent* event, ListControlEvents& events)
    {
        const auto twips = [&](const QPointF& at, float& x, float& y) {
            // Qt gives the position within the viewport, which lies below the header in the report
            // view. It is mapped to the whole control before the change to twips, as the owner's
            // coordinates count from the control's corner.
            const QPoint p = view->viewport()->mapTo(&m_list, QPoint(int(std::lround(at.x())), int(std::lround(at.y()))));
            x = float(PixelsToTwipsX(p.x()));
            y = float(PixelsToTwipsY(p.y()));
        };
        float x = 0;
        float y = 0;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (!events.AcceptsDrag(e->mimeData())) {
                e->ignore();
                return true;
            }
            m_dragInside = true;
            twips(e->position(), x, y);
            events.DragOver(e->mimeData(), e->source(), x, y, event->type() == QEvent::DragEnter ? 0 : 2);
            e->setDropAction(Qt::CopyAction);
            e->accept();
            return true;
        }
        case QEvent::DragLeave:
            // The owner is told of a leave only if it accepted the drag at some point inside, so a
            // drag that was refused throughout ends without a DragOver call.
            if (m_dragInside)
                events.DragOver(nullptr, nullptr, 0, 0, 1);
            m_dragInside = false;
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            m_dragInside = false;
            twips(e->position(), x, y);
            e->setDropAction(Qt::CopyAction);
            e->accept();
            events.DragDrop(e->mimeData(), e->source(), x, y);
            return true;
        }
        default:
            return false;
        }
    }

    // Lets the view handle the mouse event first and then tells the owner, so a handler that asks
    // for the selected item sees the result of the press. Returning true keeps the same event from
    // reaching the viewport twice.
    bool MouseEvent(QAbstractItemView* view, QObject* viewport, QEvent* event, ListControlEvents& events)
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::DragLeave || type == QEvent::Drop)
            return DragEvent(view, event, events);
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        // Position, shift state and button are read before the event is delivered, as the view's
        // handling may scroll the viewport or change what lies under the pointer.
        const QPointF at = e->position();
        const QPoint p = view->viewport()->mapTo(&m_list, QPoint(int(std::lround(at.x())), int(std::lround(at.y()))));
        const float x = float(PixelsToTwipsX(p.x()));
        const float y = float(PixelsToTwipsY(p.y()));
        const int16_t shift = ShiftOf(e->modifiers());
        const Qt::MouseButton button = e->button();
        m_relay.Deliver(viewport, event);
        switch (type) {
        case QEvent::MouseButtonPress:
            events.MouseDown(ButtonsOf(button), shift, x, y);
            break;
        case QEvent::MouseMove:
            events.MouseMove(ButtonsOf(e->buttons()), shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            // The owner gets Click before MouseUp, and for the left button alone.
            if (button == Qt::LeftButton)
                events.Click();
            events.MouseUp(ButtonsOf(button), shift, x, y);
            break;
        default:
            // Qt sends a double-click in place of the second press, so the owner gets DblClick
            // there and no second MouseDown; the release after it still brings Click and MouseUp.
            events.DblClick();
            break;
        }
        return true;
    }

    ListControl& m_list;
    EventRelay m_relay;
    unsigned long long m_enterDownAt = 0;  // BoxTurns() as the last Enter went down
    bool m_dragInside = false;
};

// ------------------------------------------------------------ items

bool ListItem::Exists() const
{
    // A handle is good while the stamp in its slot is the one it was made with. Example: an item
    // in slot 4 with stamp 9 is removed and a new item reuses slot 4 with stamp 15; the old handle
    // still says 9 and is stale. Stamp 0 marks a slot without an item.
    if (!m_list || m_slot >= m_list->m_slots.size())
        return false;
    const uint32_t stamp = m_list->m_slots[m_slot].stamp;
    return stamp != 0 && stamp == m_stamp;
}

ListControl& ListItem::list() const
{
    // A handle to nothing: the platform's "object not set".
    if (!m_list)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *m_list;
}

int ListItem::Index() const
{
    // Called for its check alone: it throws for a stale handle before the slot is used to look up
    // a row. The result counts from 1, while RowOf counts from 0.
    list().rec(*this);
    return list().RowOf(m_slot) + 1;
}

QString ListItem::Key() const { return ListControl::KeyText(list().rec(*this).key); }

// Gives the item another key. An empty key is allowed for several items at once, so it has no
// holder and counts as 0 here.
void ListItem::SetKey(const QString& key)
{
    ListControl& l = list();
    ListControl::Record& r = l.rec(*this);
    ListControl::Key k = ListControl::ReadKey(key);
    const uint32_t holder = k.IsEmpty() ? 0 : l.SlotOfKey(k);
    // Setting the key the item already has changes nothing and must not be refused as a duplicate
    // of itself.
    if (holder == m_slot)
        return;
    if (holder != 0)
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
    // The duplicate test above comes first, so a refused key leaves the old one in place and still
    // indexed. Both index updates are needed, or Find would go on returning this item for its
    // former key.
    l.UnindexKey(r.key);
    l.IndexKey(k, m_slot);
    r.key = std::move(k);
}

QString ListItem::Text() const { return list().rec(*this).text; }

void ListItem::SetText(const QString& text)
{
    list().rec(*this).text = text;
    list().RowChanged(m_slot, 0);
}

QString ListItem::SubItem(ListColumn column) const
{
    const int i = int(column);
    // Column 0 is the item's text and is reached through Text(); the sub-items are columns 1 and
    // 2, kept at sub[0] and sub[1].
    if (i < 1 || i > 2)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    return list().rec(*this).sub[i - 1];
}

void ListItem::SetSubItem(ListColumn column, const QString& text)
{
    const int i = int(column);
    if (i < 1 || i > 2)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    list().rec(*this).sub[i - 1] = text;
    list().RowChanged(m_slot, i);
}

XmlNodeType ListItem::Icon() const { return XmlNodeType(list().rec(*this).icon); }

XmlNodeType ListItem::SmallIcon() const { return XmlNodeType(list().rec(*this).smallIcon); }

QString ListItem::Tag() const { return list().rec(*this).tag; }
void ListItem::SetTag(const QString& tag) { list().rec(*this).tag = tag; }

bool ListItem::Selected() const
{
    list().rec(*this);
    return list().m_selection->isSelected(list().IndexOf(*this));
}

void ListItem::SetSelected(bool selected)
{
    list().rec(*this);
    // Adds or takes away this one row and leaves the other selected rows and the current item
    // alone. The Rows flag widens the change to the row's other columns, which keeps the selection
    // made of whole rows.
    list().m_selection->select(list().IndexOf(*this), (selected ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect) |
                                                          QItemSelectionModel::Rows);
}

// The second argument picks the part in ItemGeometry: 0 left, 1 top, 2 width, 3 height, in twips.
// In the report view the rectangle is that of the name column, not the whole row.
double ListItem::Left() const { return list().ItemGeometry(*this, 0); }
double ListItem::Top() const { return list().ItemGeometry(*this, 1); }
double ListItem::Width() const { return list().ItemGeometry(*this, 2); }
double ListItem::Height() const { return list().ItemGeometry(*this, 3); }

void ListItem::EnsureVisible() const
{
    list().rec(*this);
    list().CurrentView()->scrollTo(list().IndexOf(*this));
}

// ------------------------------------------------------------ the control

ListControl::ListControl(QWidget* parent) : QWidget(parent)
{
    m_model = new ListControlModel(*this);
    // Both views share this selection, so changing the view mode keeps the selected items and the
    // current one.
    m_selection = new QItemSelectionModel(m_model, this);
    m_reportDelegate = new ListControlDelegate(*this);
    m_iconDelegate = new ListControlDelegate(*this);

    auto* report = new ListReportView(this);
    m_report = report;
    report->setObjectName(QStringLiteral("report"));
    report->setRootIsDecorated(false);
    report->setItemsExpandable(false);
    report->setUniformRowHeights(true);
    report->setAllColumnsShowFocus(true);
    report->header()->setStretchLastSection(false);
    report->header()->setSectionsMovable(false);

    auto* icons = new ListIconView(this);
    m_icons = icons;
    icons->setObjectName(QStringLiteral("icons"));
    icons->setUniformItemSizes(true);
    icons->hide();

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
        view->setModel(m_model);
        // setModel gives a view a selection model of its own, and Qt does not delete it when
        // another is set. It is fetched before the swap so that it can be deleted after.
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(m_selection);
        delete own;
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (view == m_report ? m_reportDelegate : m_iconDelegate)->Serve(view);
        view->setTextElideMode(Qt::ElideRight);
        view->setDragEnabled(true);
        view->viewport()->setAcceptDrops(true);
    }
    auto* filter = new ListControlEventFilter(*this);
    m_filter = filter;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
        view->installEventFilter(filter);
        view->viewport()->installEventFilter(filter);
        // Routed after the filter above is installed: Qt asks the filter installed last first, so
        // the key rule acts before the owner's key events. The table asks m_events at the time of
        // the key, so an owner may be set later, and with none no key is claimed.
        KeyRouting::Route(view, [this](int16_t KeyCode, int16_t Shift) {
            return m_events && m_events->KeepsKey(KeyCode, Shift);
        });
    }
    setFocusPolicy(Qt::StrongFocus);
    ApplyView();
}

ListControl::~ListControl()
{
    // The views go first, while the rows they read are still here; no
    // event of their going reaches the owner.
    m_events = nullptr;
    // Deletion is explicit because the QWidget base would delete its children after this class's
    // own members are gone. The filter goes before the views it watches, and the selection and the
    // model after the views that use them.
    delete m_filter;
    delete m_report;
    delete m_icons;
    delete m_selection;
    delete m_model;
}

void ListControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The hidden view is sized too, so a change of mode shows it at the right size at once.
    m_report->setGeometry(rect());
    m_icons->setGeometry(rect());
}

void ListControl::SetImageList(const ImageList* images)
{
    // The pointer is kept and used whenever a row is painted, so the image list must stay alive
    // while it is set here. A null pointer gives items without pictures.
    m_images = images;
    m_model->AllChanged({Qt::DecorationRole});
}

// ------------------------------------------------------------ columns

void ListControl::SetColumnHeaders(const QStringList& texts)
{
    // The name and the two sub-items of a record make three columns, and there is no field behind
    // a fourth.
    if (texts.size() > 3)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_model->BeginReset();
    m_columns = texts;
    m_model->EndReset();
}

int ListControl::ColumnCount() const { return int(m_columns.size()); }

double ListControl::ColumnLeft(ListColumn at) const
{
    const int column = int(at);
    if (column < 0 || column >= ColumnCount())
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    // The section's position is relative to the viewport and goes negative when the column is
    // scrolled off to the left. Adding the viewport's place in the control gives the same origin
    // as the mouse coordinates sent to the owner.
    const int x = m_report->header()->sectionViewportPosition(column) +
                  m_report->viewport()->mapTo(const_cast<ListControl*>(this), QPoint(0, 0)).x();
    return PixelsToTwipsX(x);
}

double ListControl::ColumnWidth(ListColumn at) const
{
    const int column = int(at);
    if (column < 0 || column >= ColumnCount())
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    return PixelsToTwipsX(m_report->header()->sectionSize(column));
}

void ListControl::SetColumnWidth(ListColumn at, double twips)
{
    const int column = int(at);
    if (column < 0 || column >= ColumnCount())
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    if (twips < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_report->header()->resizeSection(column, TwipsToPixelsX(twips));
    if (m_view == lvwSmallIcon || m_view == lvwList)
        ApplyView();  // their cells are as wide as the name column
}

// ------------------------------------------------------------ items

const ListControl::Record& ListControl::rec(const ListItem& item) const
{
    // The gate for handles: a null one reports that the object is not set, while one from another
    // list or of a removed item reports that the element is not found. The reference returned
    // points into m_slots and does not survive an Insert that makes the vector grow.
    if (item.m_list != this)
        throw AppError::FromNumber(item.m_list ? ErrNo::ElementNotFound : ErrNo::ObjectNotSet);
    if (!item.Exists())
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return m_slots[item.m_slot];
}

ListControl::Record& ListControl::rec(const ListItem& item)
{
    return const_cast<Record&>(static_cast<const ListControl*>(this)->rec(item));
}

ListItem ListControl::handle(uint32_t slot) const
{
    // The cast lets const look-ups hand out handles that can change the item. The caller must pass
    // a slot in use, as the stamp is copied without a check.
    return ListItem(const_cast<ListControl*>(this), slot, m_slots[slot].stamp);
}

// Finds an item's row without searching. Rows below m_posValid have their number in the record;
// the rest are numbered again when one of them is first asked for. Many inserts or removals in a
// row thus cost one renumbering, not one each.
int ListControl::RowOf(uint32_t slot) const
{
    const int pos = m_slots[slot].pos;
    // The comparison with m_order makes sure that the number really belongs to this slot, as a
    // record whose place has not been written yet may hold one that falls in the valid range.
    if (pos < m_posValid && m_order[size_t(pos)] == slot)
        return pos;
    // Number the rows from the first whose place may have changed.
    auto& records = const_cast<std::vector<Record>&>(m_slots);
    for (size_t i = size_t(m_posValid); i < m_order.size(); ++i)
        records[m_order[i]].pos = int32_t(i);
    m_posValid = Count();
    return m_slots[slot].pos;
}

void ListControl::RowChanged(uint32_t slot, int column)
{
    // Inside a batch nothing is sent, because EndUpdate resets the model and the views read
    // everything again. A negative column means the whole row, and a column without a header is
    // stored without a notice since it is not shown.
    if (m_batch > 0)
        return;
    const int row = RowOf(slot);
    if (column < 0)
        m_model->RowChanged(row, 0, m_model->columnCount() - 1);
    else if (column < m_model->columnCount())
        m_model->RowChanged(row, column, column);
}

// ------------------------------------------------------------ keys

namespace {

// Reads the decimal digits of `text`, without a leading zero, up to `max`.
bool ReadNumber(QStringView text, int64_t max, int64_t& value)
{
    // Ten digits are enough for 2147483647 and cannot overflow the 64-bit value. A leading zero is
    // refused because "<1>07" and "<1>7" would otherwise become the same key, though they are
    // different texts; "0" alone is accepted.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == u'0'))
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= max;
}

}  // namespace

// Splits a key of the form <type>serial into two numbers and keeps other keys as text. Example:
// "<1>12" has its '>' at 2, so the type is "1" and the serial "12"; "<1>x", "<>12" and "<40000>1"
// stay text, the last since 40000 is above 32767.
ListControl::Key ListControl::ReadKey(const QString& key)
{
    Key k;
    const qsizetype close = key.indexOf(QLatin1Char('>'));
    int64_t type = 0;
    int64_t serial = 0;
    if (key.startsWith(QLatin1Char('<')) && close > 1 && ReadNumber(QStringView(key).mid(1, close - 1), 32767, type) &&
        ReadNumber(QStringView(key).mid(close + 1), 2147483647, serial)) {
        k.type = int16_t(type);
        k.serial = int32_t(serial);
    } else {
        k.text = key;
    }
    return k;
}

QString ListControl::KeyText(const Key& key)
{
    // A negative serial marks a key held as text. The other kind is written out on demand, so
    // items with numbered keys store no string for them.
    if (key.serial < 0)
        return key.text;
    char16_t text[kNodeKeyTextRoom];
    const char16_t* end = WriteNodeKey(text, uint32_t(key.type), uint32_t(key.serial));
    return QString(reinterpret_cast<const QChar*>(text), end - text);
}

// Numbered and text keys have separate tables, chosen by the serial as in IndexKey and UnindexKey.
// The result 0 means that no item has the key, and it is also the answer for an empty key.
uint32_t ListControl::SlotOfKey(const Key& key) const
{
    if (key.serial >= 0)
        return m_nodeKeys.value(key.Packed(), 0);
    return key.text.isEmpty() ? 0 : m_keys.value(key.text, 0);
}

void ListControl::IndexKey(const Key& key, uint32_t slot)
{
    if (key.IsEmpty()) {
        // Keyless items are counted instead of indexed, since several may exist together. HasKey
        // with an empty key is answered from this count.
        ++m_keyless;
        return;
    }
    // One look-up: slot 0 is no item's, so a found 0 is a new key.
    uint32_t& indexed = key.serial >= 0 ? m_nodeKeys[key.Packed()] : m_keys[key.text];
    if (indexed != 0)
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
    indexed = slot;
}

void ListControl::UnindexKey(const Key& key)
{
    if (key.IsEmpty())
        --m_keyless;
    else if (key.serial >= 0)
        m_nodeKeys.remove(key.Packed());
    else
        m_keys.remove(key.text);
}

// ------------------------------------------------------------ items

ListItem ListControl::Add(int index, const QString& key, const QString& text, XmlNodeType icon, XmlNodeType smallIcon)
{
    return Insert(index, ReadKey(key), text, icon, smallIcon);
}

ListItem ListControl::AddKeyed(int index, int16_t type, int32_t serial, const QString& text, XmlNodeType icon,
                               XmlNodeType smallIcon)
{
    // A negative serial would be taken for a text key by the other key functions, so it is refused
    // here. This way in skips building and parsing the key's text.
    if (type < 0 || serial < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    Key key;
    key.type = type;
    key.serial = serial;
    return Insert(index, std::move(key), text, icon, smallIcon);
}

// Inserts before the 1-based index, or at the end for 0. Example with 3 items: index 2 gives row
// 1, while 0 and 4 both give row 3; 5 is refused.
ListItem ListControl::Insert(int index, Key key, const QString& text, XmlNodeType icon, XmlNodeType smallIcon)
{
    const int n = Count();
    if (index < 0 || index > n + 1)
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    const uint32_t slot = m_free.empty() ? uint32_t(m_slots.size()) : m_free.back();
    // Indexing the key comes before any other change because it throws on a duplicate; the list is
    // then as it was, with the free slot still on its list.
    IndexKey(key, slot);
    const int row = index == 0 ? n : index - 1;
    if (m_free.empty())
        m_slots.emplace_back();
    else
        m_free.pop_back();
    Record& r = m_slots[slot];
    r.key = std::move(key);
    r.text = text;
    r.icon = int16_t(icon);
    r.smallIcon = int16_t(smallIcon);
    // A fresh stamp makes handles to the slot's former item stale. 0 is skipped when the counter
    // wraps round, as it stands for no item.
    r.stamp = m_nextStamp++;
    if (m_nextStamp == 0)
        m_nextStamp = 1;
    if (m_batch == 0)
        m_model->BeginInsert(row);
    m_order.insert(m_order.begin() + row, slot);
    // An append to a fully numbered list can number itself, so filling from the front keeps RowOf
    // cheap. Otherwise the rows from the new one on have moved: inserting at row 1 of 3 lowers
    // m_posValid from 3 to 1.
    if (row == n && m_posValid == n) {
        r.pos = row;
        m_posValid = n + 1;
    } else {
        m_posValid = std::min(m_posValid, row);
    }
    if (m_batch == 0)
        m_model->EndInsert();
    return handle(slot);
}

ListItem ListControl::Item(int index) const
{
    if (index < 1 || index > Count())
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    return handle(m_order[size_t(index - 1)]);
}

ListItem ListControl::Item(const QString& key) const
{
    const ListItem item = Find(key);
    if (!item)
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return item;
}

ListItem ListControl::Find(const QString& key) const
{
    // An empty key finds nothing even when keyless items exist, as it would not tell which of them
    // is meant.
    if (key.isEmpty())
        return {};
    const uint32_t slot = SlotOfKey(ReadKey(key));
    return slot == 0 ? ListItem() : handle(slot);
}

void ListControl::Reserve(int items)
{
    if (items <= Count())
        return;
    // One more slot than items, for slot 0, which no item uses.
    m_slots.reserve(size_t(items) + 1);
    m_order.reserve(size_t(items));
    m_nodeKeys.reserve(items);
}

bool ListControl::HasKey(const QString& key) const
{
    return key.isEmpty() ? m_keyless > 0 : SlotOfKey(ReadKey(key)) != 0;
}

void ListControl::Remove(int index)
{
    if (index < 1 || index > Count())
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    const int row = index - 1;
    const uint32_t slot = m_order[size_t(row)];
    // Announced while the row is still complete, since the views and the selection may read it as
    // they prepare for its going.
    if (m_batch == 0)
        m_model->BeginRemove(row);
    Record& r = m_slots[slot];
    UnindexKey(r.key);
    // The highlight goes with its item, or the next item to reuse the slot would be painted with
    // it.
    if (m_dropSlot == slot)
        m_dropSlot = m_dropStamp = 0;
    m_order.erase(m_order.begin() + row);
    m_posValid = std::min(m_posValid, row);
    // Emptying the record frees its texts and drops its stamp, so existing handles stop matching.
    // The slot itself stays in place for reuse, because moving records would break the other
    // handles, which name slots by number.
    r = Record();
    m_free.push_back(slot);
    if (m_batch == 0)
        m_model->EndRemove();
}

void ListControl::Remove(const QString& key) { Remove(Item(key).Index()); }

void ListControl::Clear()
{
    if (m_batch == 0)
        m_model->BeginReset();
    m_slots.clear();
    // Slot 0 is put back at once so that the first new item gets slot 1. m_nextStamp is left
    // running on purpose: were it restarted, a handle from before could match a new item in the
    // same slot.
    m_slots.emplace_back();
    m_free.clear();
    m_order.clear();
    m_posValid = 0;
    m_keys.clear();
    m_nodeKeys.clear();
    m_keyless = 0;
    m_dropSlot = m_dropStamp = 0;
    if (m_batch == 0)
        m_model->EndReset();
}

void ListControl::BeginUpdate()
{
    // Pairs may nest, and the outermost one does the reset; Insert, Remove and Clear see m_batch
    // above 0 and send nothing of their own. The reset drops the selection and the current item,
    // so a caller who wants them back can take KeptPlace first and call ReturnToPlace after
    // EndUpdate.
    if (m_batch++ == 0)
        m_model->BeginReset();
}

void ListControl::EndUpdate()
{
    // An EndUpdate without its BeginUpdate does nothing, so the count cannot go below 0.
    if (m_batch == 0)
        return;
    if (--m_batch == 0) {
        m_dropSlot = m_dropStamp = 0;
        m_model->EndReset();
    }
}

QAbstractItemModel* ListControl::Model() const { return m_model; }

QModelIndex ListControl::IndexOf(ListItem item, int column) const
{
    // Unlike rec, this gives an invalid index for a stale or foreign handle and does not throw.
    if (!item.Exists() || item.m_list != this)
        return {};
    return m_model->index(RowOf(item.m_slot), column);
}

ListItem ListControl::ItemOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_model || index.row() >= Count())
        return {};
    return handle(m_order[size_t(index.row())]);
}

// ------------------------------------------------------------ selection

ListItem ListControl::SelectedItem() const
{
    const QModelIndex current = m_selection->currentIndex();
    // With several rows selected the current one is preferred. If it is not selected, as after
    // Ctrl+click takes it out, the topmost selected row is used: with rows 5 and 2 selected that
    // is row 2, returned as Item(3).
    if (current.isValid() && m_selection->isSelected(m_model->index(current.row(), 0)))
        return ItemOf(current);
    int first = -1;
    for (const QItemSelectionRange& range : m_selection->selection()) {
        if (range.left() == 0 && (first < 0 || range.top() < first))
            first = range.top();
    }
    return first < 0 ? ListItem() : Item(first + 1);
}

void ListControl::SetSelectedItem(ListItem item)
{
    if (!item) {
        m_selection->clearCurrentIndex();
        return;
    }
    rec(item);
    // Select without Clear adds the item: rows selected before stay selected. A caller who wants
    // this one alone calls ClearSelection first.
    m_selection->setCurrentIndex(IndexOf(item), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<ListItem> ListControl::SelectedItems() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : m_selection->selection()) {
        if (range.left() != 0)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // The ranges come in the order they were selected and may overlap. Sorting and dropping
    // repeats gives the items once each from top to bottom: ranges 4-5 and 1-2 become rows 1, 2,
    // 4, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<ListItem> items;
    items.reserve(qsizetype(rows.size()));
    for (int row : rows)
        items.append(handle(m_order[size_t(row)]));
    return items;
}

void ListControl::ClearSelection() { m_selection->clearSelection(); }

// Records the current item, the selection and the scroll position as keys, texts and numbers, not
// handles, so that they still mean something after the list has been cleared and filled again.
ListControl::Place ListControl::KeptPlace() const
{
    Place place;
    if (const ListItem current = ItemOf(m_selection->currentIndex())) {
        place.currentKey = current.Key();
        place.currentIndex = current.Index();
        place.currentText = current.Text();
        place.currentSelected = current.Selected();
        // A label edit open on it: the name it is being given.
        if (const auto* editor = qobject_cast<const QLineEdit*>(OpenItemEditor(CurrentView())))
            if (ItemOf(m_selection->currentIndex()) == SelectedItem())
                place.currentText = editor->text();
    }
    for (const ListItem& item : SelectedItems())
        place.selectedKeys.append(item.Key());
    const QAbstractItemView* view = CurrentView();
    place.scrollX = view->horizontalScrollBar()->value();
    place.scrollY = view->verticalScrollBar()->value();
    return place;
}

void ListControl::ReturnToPlace(const Place& place)
{
    // The current item is looked for by key, then at its old index if the text there is the same,
    // then as the first item with that text. Example: a keyless "b" kept at index 2 and now at 4
    // is found by the third way. If none fits, there is no current item.
    ListItem current = place.currentKey.isEmpty() ? ListItem() : Find(place.currentKey);
    if (!current && place.currentIndex >= 1 && place.currentIndex <= Count() &&
        Item(place.currentIndex).Text() == place.currentText)
        current = Item(place.currentIndex);
    for (int i = 1; !current && place.currentIndex > 0 && i <= Count(); ++i)
        if (Item(i).Text() == place.currentText)
            current = Item(i);
    QItemSelection selection;
    const auto select = [&](const ListItem& item) {
        const int row = RowOf(item.m_slot);
        selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    };
    // Items without a key cannot be told apart here and are passed over, but the current one was
    // found by other means and is selected below if it was before.
    for (const QString& key : place.selectedKeys)
        if (const ListItem item = key.isEmpty() ? ListItem() : Find(key))
            select(item);
    if (current && place.currentSelected)
        select(current);
    // The selection is replaced in one step, and the current index is set after it with NoUpdate,
    // as setting it with a selecting flag would change the rows just selected.
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect);
    if (current)
        m_selection->setCurrentIndex(IndexOf(current), QItemSelectionModel::NoUpdate);
    else
        m_selection->clearCurrentIndex();
    // The rows laid out first, so that the scroll bars have their range.
    QAbstractItemView* view = CurrentView();
    view->doItemsLayout();
    view->horizontalScrollBar()->setValue(place.scrollX);
    view->verticalScrollBar()->setValue(place.scrollY);
}

void ListControl::SelectAll()
{
    if (Count() == 0)
        return;
    m_selection->select(QItemSelection(m_model->index(0, 0), m_model->index(Count() - 1, m_model->columnCount() - 1)),
                        QItemSelectionModel::Select);
}

// ------------------------------------------------------------ view modes

QAbstractItemView* ListControl::CurrentView() const
{
    return m_view == lvwReport ? static_cast<QAbstractItemView*>(m_report) : static_cast<QAbstractItemView*>(m_icons);
}

void ListControl::SetView(int16_t mode)
{
    if (mode < lvwIcon || mode > lvwReport)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    if (mode == m_view)
        return;
    m_view = mode;
    ApplyView();
}

void ListControl::ApplyView()
{
    // Asked before a view is hidden, since hiding the focused view takes the focus from it and the
    // answer would be lost.
    const bool hadFocus = m_report->hasFocus() || m_icons->hasFocus();
    if (m_view == lvwReport) {
        m_icons->hide();
        m_report->show();
    } else {
        // Small icons and the list show each name in a cell as wide as the
        // report view's name column; large icons a picture above its name.
        const int line = std::max(fontMetrics().height() + 4, 18);
        const int nameWidth = std::max(m_report->header()->sectionSize(0), 48);
        m_icons->setViewMode(m_view == lvwIcon ? QListView::IconMode : QListView::ListMode);
        m_icons->setMovement(QListView::Static);
        m_icons->setResizeMode(QListView::Adjust);
        m_icons->setWrapping(true);
        if (m_view == lvwIcon) {
            m_icons->setFlow(QListView::LeftToRight);
            m_icons->setIconSize(QSize(32, 32));
            m_icons->setWordWrap(true);
            // Example with a font 16 pixels high and 7 wide on average: line is 20, so the grid is
            // 98 by 76, with room for the 32-pixel picture, two lines of name and a gap of 4. The
            // cell the model reports is a little smaller, 92 by 74, to stay inside the grid.
            m_icons->setGridSize(QSize(std::max(96, fontMetrics().averageCharWidth() * 14), 32 + 2 * line + 4));
            m_cellSize = m_icons->gridSize() - QSize(6, 2);
        } else {
            // The list mode fills a column downwards before starting the next, while small icons
            // fill a row first.
            m_icons->setFlow(m_view == lvwList ? QListView::TopToBottom : QListView::LeftToRight);
            m_icons->setIconSize(QSize(16, 16));
            m_icons->setWordWrap(false);
            m_icons->setGridSize(QSize(nameWidth, line));
            m_cellSize = m_icons->gridSize() - QSize(4, 0);
        }
        m_report->hide();
        m_icons->show();
    }
    // The control itself draws nothing, so focus given to it is passed to the view on show, and
    // this must follow every change of mode.
    setFocusProxy(CurrentView());
    if (hadFocus)
        CurrentView()->setFocus();
    // The large icons and the small ones are pictures of different numbers;
    // the cells have their mode's size.
    m_model->AllChanged({Qt::DecorationRole, Qt::SizeHintRole});
}

// ------------------------------------------------------------ geometry

QRect ListControl::ViewRect(int row, int column) const
{
    QAbstractItemView* view = CurrentView();
    // Outside the report view an item has one cell, so any column gives the rectangle of column 0.
    // An item scrolled out of sight has a rectangle outside the viewport.
    const QRect r = view->visualRect(m_model->index(row, m_view == lvwReport ? column : 0));
    return r.translated(view->viewport()->mapTo(const_cast<ListControl*>(this), QPoint(0, 0)));
}

QPoint ListControl::ToViewport(float x, float y) const
{
    const QPoint p(TwipsToPixelsX(x), TwipsToPixelsY(y));
    return CurrentView()->viewport()->mapFrom(const_cast<ListControl*>(this), p);
}

ListItem ListControl::HitTest(float x, float y) const
{
    if (Count() == 0)
        return {};
    QAbstractItemView* view = CurrentView();
    const QPoint p = ToViewport(x, y);
    // The header and the scroll bars lie outside the viewport, so a point over them hits no item.
    if (!view->viewport()->rect().contains(p))
        return {};
    // To the right of the last column the row is empty space and counts as no item.
    if (m_view == lvwReport && m_report->header()->logicalIndexAt(p.x()) < 0)
        return {};
    return ItemOf(view->indexAt(p));
}

ListItem ListControl::GetFirstVisible() const
{
    if (Count() == 0)
        return {};
    if (m_view == lvwReport) {
        // The probe must fall in an existing column even when the view is scrolled sideways.
        // Example: a first column starting at -30 gives x 0; with no column at the left edge,
        // column 0 is tried.
        const int column = std::max(0, m_report->header()->logicalIndexAt(0));
        const int x = std::max(0, m_report->header()->sectionViewportPosition(column));
        return ItemOf(m_report->indexAt(QPoint(x, 0)));
    }
    // The first cell of the grid that holds an item, row by row.
    const QSize cell = m_icons->gridSize().isValid() ? m_icons->gridSize() : QSize(16, 16);
    const QRect area = m_icons->viewport()->rect();
    // Probes the middle of each grid cell: with a grid of 98 by 76 the points are (49, 38), (147,
    // 38) and so on, then the next row at 114. Empty cells are passed over.
    for (int y = cell.height() / 2; y < area.height(); y += cell.height()) {
        for (int x = cell.width() / 2; x < area.width(); x += cell.width()) {
            const QModelIndex i = m_icons->indexAt(QPoint(x, y));
            if (i.isValid())
                return ItemOf(i);
        }
    }
    return {};
}

// Takes a row counted from 0, unlike Item(), and returns pixels relative to the control.
ListRect ListControl::ItemRect(int index0, int16_t kind) const
{
    if (index0 < 0 || index0 >= Count())
        throw AppError::FromNumber(ErrNo::IndexOutOfBounds);
    if (kind < lvirBounds || kind > lvirSelectBounds)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    QRect r = ViewRect(index0, 0);
    if (kind == lvirBounds || kind == lvirSelectBounds) {
        // A click anywhere on the row selects it.
        if (m_view == lvwReport)
            for (int c = 1; c < m_model->columnCount(); ++c)
                r |= ViewRect(index0, c);
    } else {
        // The icon and the label as the view draws them.
        QAbstractItemView* view = CurrentView();
        const QPoint offset = view->viewport()->mapTo(const_cast<ListControl*>(this), QPoint(0, 0));
        QStyleOptionViewItem option;
        InitOption(view, &option);
        const QModelIndex index = m_model->index(index0, 0);
        // The style works in viewport coordinates, so the rectangle is moved back there and the
        // resulting part moved to the control again. initStyleOption fills in the item's text and
        // picture, without which the style could not place the two.
        option.rect = r.translated(-offset);
        (m_view == lvwReport ? m_reportDelegate : m_iconDelegate)->initStyleOption(&option, index);
        const QStyle* style = view->style();
        const QRect part = style->subElementRect(
            kind == lvirIcon ? QStyle::SE_ItemViewItemDecoration : QStyle::SE_ItemViewItemText, &option, view);
        r = part.translated(offset);
    }
    // Right and bottom are one past the last pixel: left 10 and width 50 give 60, where
    // QRect::right() would give 59.
    return ListRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

double ListControl::ItemGeometry(const ListItem& item, int part) const
{
    rec(item);
    const QRect r = ViewRect(RowOf(item.m_slot), 0);
    switch (part) {
    case 0:
        return PixelsToTwipsX(r.left());
    case 1:
        return PixelsToTwipsY(r.top());
    case 2:
        return PixelsToTwipsX(r.width());
    default:
        return PixelsToTwipsY(r.height());
    }
}

// ------------------------------------------------------------ drag

Qt::DropAction ListControl::Drag(QMimeData* data, const QPixmap& picture)
{
    // The drag is made on the heap because Qt deletes it when it is over, and it takes ownership
    // of the data. exec returns once the drag has ended, with IgnoreAction if nothing took it, so
    // the list may have changed by then.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!picture.isNull())
        drag->setPixmap(picture);
    return drag->exec(Qt::CopyAction);
}

// ------------------------------------------------------------ drop highlight

ListItem ListControl::DropHighlight() const
{
    // The stamp is compared as well as the slot, so a highlight whose item is gone does not pass
    // to another item in the same slot.
    if (m_dropSlot == 0 || m_dropSlot >= m_slots.size() || m_slots[m_dropSlot].stamp != m_dropStamp)
        return {};
    return handle(m_dropSlot);
}

void ListControl::SetDropHighlight(ListItem item)
{
    if (item)
        rec(item);
    const ListItem old = DropHighlight();
    if (old == item)
        return;
    m_dropSlot = item ? item.m_slot : 0;
    m_dropStamp = item ? item.m_stamp : 0;
    // Just the rows losing and gaining the highlight are repainted, which matters as this may be
    // called for each move of a drag. In a batch the repaint is left out, and EndUpdate drops the
    // highlight.
    for (const ListItem& changed : {old, item}) {
        if (changed && m_batch == 0)
            m_model->RowChanged(RowOf(changed.m_slot), 0, m_model->columnCount() - 1,
                                {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

// ------------------------------------------------------------ label edit

void ListControl::SetLabelEditAutomatic(bool automatic)
{
    const QAbstractItemView::EditTriggers triggers =
        automatic ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                  : QAbstractItemView::NoEditTriggers;
    m_report->setEditTriggers(triggers);
    m_icons->setEditTriggers(triggers);
}

void ListControl::StartLabelEdit()
{
    const ListItem item = SelectedItem();
    if (!item)
        return;
    QAbstractItemView* view = CurrentView();
    const QModelIndex index = IndexOf(item);
    view->scrollTo(index);
    // The current item may differ from the selected one; it is moved to the item to be edited with
    // NoUpdate, so the set of selected rows stays as it is.
    if (m_selection->currentIndex().row() != index.row())
        m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // An edit asked for by a direct call opens whatever the edit triggers are, so this works with
    // automatic label edit off too. BeforeLabelEdit is still asked, in createEditor.
    view->edit(index);
}

bool ListControl::LabelEditing() const { return m_reportDelegate->Editing() || m_iconDelegate->Editing(); }

// An edit can be open in either view, so the second is tried when the first had none to commit.
bool ListControl::CommitLabelEdit() { return CommitItemEditor(m_report) || CommitItemEditor(m_icons); }
