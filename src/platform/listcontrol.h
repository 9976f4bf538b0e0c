#pragma once
// The list view control: rows of its own, each with a key, a text, two
// sub-items, a large and a small icon and a tag,
// shown in one of four view modes over one model and one selection. No item
// object or widget exists per cell: the rows are plain records and a table
// model reads them.
//
// Items count from 1, as the system's list control numbers them. A key is
// unique within the list: adding or setting a key that another item holds
// raises 35602, looking up a missing key with Item() raises 35601, an index
// out of range raises 35600; items without a key may repeat. ListItem is a
// small handle (list, slot, stamp) that stays valid while its item is in the
// list; once the item is removed (or the list cleared) every use of the
// handle raises 35601.
//
// Geometry is given as the control's own client sees it: points and item
// positions in twips relative to the control's top left corner (the report
// view's header included), item rectangles in pixels (Right and Bottom
// exclusive), as the system's LVM_GETITEMRECT gives them.
//
// A key of a tree node's form, "<type>serial", is kept as two numbers (no
// string per row), as the tree store keeps it.
//
// Texts are held whole; the views draw the first characters that fit, with
// line breaks drawn as blanks, so a value of megabytes costs no more to draw
// than a short one.

#include "platform/viewevents.h"
#include "platform/xmldom.h"

#include <QString>
#include <QStringList>
#include <QHash>
#include <QWidget>
#include <cstdint>
#include <vector>

class ImageList;
class ListControl;
class QMimeData;
class QPixmap;
class ListControlDelegate;
class ListControlModel;
class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QModelIndex;
class QTreeView;

// The view modes, as the system numbers them.
enum ListViewMode : int16_t { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };

// The parts of an item that ItemRect gives: the whole row, the icon, the
// label (the name beside the icon) and what a click selects (the row).
enum ListRectKind : int16_t { lvirBounds = 0, lvirIcon = 1, lvirLabel = 2, lvirSelectBounds = 3 };

// The columns, from the left: a row's own text (a node's name), then its two
// sub-items (an attribute's value or an element's attributes, and a node's
// text).
enum class ListColumn : int { Name = 0, Value = 1, Text = 2 };

struct ListRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;   // exclusive
    int32_t Bottom = 0;  // exclusive
    bool operator==(const ListRect&) const = default;
};

class ListItem {
public:
    ListItem() = default;
    bool IsNull() const { return m_list == nullptr; }
    explicit operator bool() const { return m_list != nullptr; }
    bool operator==(const ListItem& o) const { return m_list == o.m_list && m_slot == o.m_slot && m_stamp == o.m_stamp; }
    bool operator!=(const ListItem& o) const { return !(*this == o); }

    // Whether the item is still in its list.
    bool Exists() const;
    ListControl* Control() const { return m_list; }

    int Index() const;  // 1-based
    QString Key() const;
    // Raises 35602 when another item has the key; "" takes the key away.
    void SetKey(const QString& key);
    QString Text() const;
    void SetText(const QString& text);
    // The sub-items, Value and Text; Name raises 380.
    QString SubItem(ListColumn column) const;
    void SetSubItem(ListColumn column, const QString& text);
    // The icons: the kind of node the row stands for, which picks its
    // picture (the image list's pictures stand at the kinds' numbers).
    XmlNodeType Icon() const;
    XmlNodeType SmallIcon() const;
    QString Tag() const;
    void SetTag(const QString& tag);
    bool Selected() const;
    void SetSelected(bool selected);
    // Position and size in twips in the control's coordinates: the item's
    // first column in the report view, its cell in the other views.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Scrolls the item into view.
    void EnsureVisible() const;

private:
    friend class ListControl;
    ListItem(ListControl* list, uint32_t slot, uint32_t stamp) : m_list(list), m_slot(slot), m_stamp(stamp) {}
    ListControl& list() const;
    ListControl* m_list = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_stamp = 0;
};

// What the control tells its owner (viewevents.h). Key presses and mouse
// presses, moves and releases reach the handlers after the view has handled
// them (the selection has moved); a left button's release gives Click and
// then MouseUp. An Enter let go over the list reaches KeyUp also when it
// ended the label edit, but not when a box took the activation while it was
// down (the Enter that ended an edit its box refused, or that answered a box).
class ListControlEvents : public ViewControlEvents {
public:
    virtual void Click() {}
    virtual void DblClick() {}
    // A label edit of the selected item is about to open; non-zero Cancel
    // keeps it closed.
    virtual void BeforeLabelEdit(int16_t& /*Cancel*/) {}
    // The label edit ended with Enter, Tab or the focus leaving (Esc
    // abandons it without this call); NewString is the typed text, without
    // the whitespace around it (ItemEditorDelegate::TypedLabel), and may be
    // changed. A Tab (or Shift+Tab) that ends it is then pressed in the list,
    // whose key table acts on it.
    // With Cancel left 0 the item's Text becomes NewString, when the item is
    // still in the list.
    virtual void AfterLabelEdit(int16_t& /*Cancel*/, QString& /*NewString*/) {}
    // The label edit closed, however it ended (after AfterLabelEdit when
    // that was asked).
    virtual void LabelEditClosed() {}
    // Drags over the list: whether the list takes drops of the data at all,
    // then each move over it (State 0 enter, 1 leave, 2 over; Source the
    // drag's source widget, nothing from another program) and the drop.
    virtual bool AcceptsDrag(const QMimeData* /*Data*/) { return false; }
    virtual void DragOver(const QMimeData* /*Data*/, QObject* /*Source*/, float /*x*/, float /*y*/,
                          int16_t /*State*/) {}
    virtual void DragDrop(const QMimeData* /*Data*/, QObject* /*Source*/, float /*x*/, float /*y*/) {}
};

class ListControl : public QWidget {
    Q_OBJECT
public:
    explicit ListControl(QWidget* parent = nullptr);
    ~ListControl() override;

    // The owner's own value (the list shows the content of the node whose
    // key it holds).
    QString Tag;

    void SetEvents(ListControlEvents* events) { m_events = events; }
    ListControlEvents* Events() const { return m_events; }
    // The icons' pictures, each at its kind's number; none shows none.
    void SetImageList(const ImageList* images);

    // Columns, from 0: the header texts (at most three: the text and the
    // two sub-items), their left edges as drawn and widths, in twips.
    void SetColumnHeaders(const QStringList& texts);
    int ColumnCount() const;
    double ColumnLeft(ListColumn column) const;
    double ColumnWidth(ListColumn column) const;
    void SetColumnWidth(ListColumn column, double twips);

    // Items.
    int Count() const { return int(m_order.size()); }
    // Adds an item at the 1-based index (0: last); raises 35600 for an index
    // beyond Count() + 1, 35602 for a key already in the list.
    ListItem Add(int index, const QString& key, const QString& text, XmlNodeType icon = NODE_INVALID,
                 XmlNodeType smallIcon = NODE_INVALID);
    // The same with the key "<type>serial" given as its numbers.
    ListItem AddKeyed(int index, int16_t type, int32_t serial, const QString& text, XmlNodeType icon = NODE_INVALID,
                      XmlNodeType smallIcon = NODE_INVALID);
    ListItem Item(int index) const;
    ListItem Item(const QString& key) const;
    ListItem Find(const QString& key) const;  // nothing for a missing key
    // Whether an item has exactly this key ("": an item without a key).
    bool HasKey(const QString& key) const;
    void Remove(int index);
    void Remove(const QString& key);
    // Room for that many items, made before a large fill.
    void Reserve(int items);
    void Clear();
    // A batch of changes reaches the views as one reset at its end (the
    // selection and the drop highlight are then cleared).
    void BeginUpdate();
    void EndUpdate();

    // Selection. The selected item is the current item when it is selected,
    // else the first selected item; setting it makes the item selected and
    // current (nothing: no current item, the selection as it is).
    ListItem SelectedItem() const;
    void SetSelectedItem(ListItem item);
    QList<ListItem> SelectedItems() const;  // in list order
    void ClearSelection();
    void SelectAll();
    // Where the user is in the list: the current item and the selected
    // items by their keys (the current one also by its place and the text it
    // has, or will have once its open label edit is committed: a rename may
    // change its key) and how far the view is scrolled. Given back after the
    // rows were filled anew or a commit cleared the selection: the items of
    // the keys kept are selected again, the current one (by its key, else
    // the item of its text at its place, else the first of its text) is
    // current again, and the view is scrolled as it was.
    struct Place {
        QString currentKey;
        int currentIndex = 0;  // 1-based; 0: no current item
        QString currentText;
        bool currentSelected = false;
        QStringList selectedKeys;
        int scrollX = 0;
        int scrollY = 0;
        bool operator==(const Place&) const = default;
    };
    Place KeptPlace() const;
    void ReturnToPlace(const Place& place);

    // The view mode (ListViewMode); another number raises 380.
    int16_t View() const { return m_view; }
    void SetView(int16_t mode);
    QAbstractItemView* CurrentView() const;
    QTreeView* ReportView() const { return m_report; }
    QListView* IconView() const { return m_icons; }

    // The item at a point (twips), or nothing: in the report view any column
    // of a row counts.
    ListItem HitTest(float x, float y) const;
    // The first item the view shows, or nothing for an empty list.
    ListItem GetFirstVisible() const;
    // The rectangle of the item at the 0-based index, in pixels; raises
    // 35600 for an index out of range and 380 for an unknown kind.
    ListRect ItemRect(int index0, int16_t kind) const;

    // The item drawn as a drop target, or nothing.
    ListItem DropHighlight() const;
    void SetDropHighlight(ListItem item);

    // Runs the platform's drag of the data (taken over) with the control as
    // its source and the picture by the pointer, until it is dropped or
    // abandoned. A press on a selected item keeps the selection for it.
    Qt::DropAction Drag(QMimeData* data, const QPixmap& picture);

    // The label edit of the selected item's text. Manual (the default) opens
    // it only through StartLabelEdit; automatic also on a click on the
    // selected item and on F2.
    void SetLabelEditAutomatic(bool automatic);
    void StartLabelEdit();
    bool LabelEditing() const;
    // Ends an open label edit as Enter would: AfterLabelEdit decides what
    // becomes of the name typed. False when none was open.
    bool CommitLabelEdit();

    // For views and tests: the model, and the model index of an item.
    QAbstractItemModel* Model() const;
    QItemSelectionModel* Selection() const { return m_selection; }
    QModelIndex IndexOf(ListItem item, int column = 0) const;
    ListItem ItemOf(const QModelIndex& index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ListItem;
    friend class ListControlModel;
    friend class ListControlEventFilter;
    friend class ListControlDelegate;

    // An item's key: "<type>serial" as numbers, or any other as a string.
    struct Key {
        QString text;          // the key when it is not of the node form
        int32_t serial = -1;   // >= 0: the node form
        int16_t type = 0;
        bool IsEmpty() const { return serial < 0 && text.isEmpty(); }
        uint64_t Packed() const { return (uint64_t(uint16_t(type)) << 32) | uint32_t(serial); }
    };
    static Key ReadKey(const QString& key);
    static QString KeyText(const Key& key);
    uint32_t SlotOfKey(const Key& key) const;  // 0: no item has it
    // Indexes the key for the slot; raises 35602 when another item has it.
    void IndexKey(const Key& key, uint32_t slot);
    void UnindexKey(const Key& key);
    ListItem Insert(int index, Key key, const QString& text, XmlNodeType icon, XmlNodeType smallIcon);

    struct Record {
        Key key;
        QString text;
        QString sub[2];
        QString tag;
        uint32_t stamp = 0;  // 0: a free slot
        int32_t pos = 0;     // 0-based place, right while below m_posValid
        int16_t icon = 0;
        int16_t smallIcon = 0;
    };

    const Record& rec(const ListItem& item) const;
    Record& rec(const ListItem& item);
    ListItem handle(uint32_t slot) const;
    int RowOf(uint32_t slot) const;
    void RowChanged(uint32_t slot, int column = -1);
    QRect ViewRect(int row, int column) const;  // pixels in the control
    QPoint ToViewport(float x, float y) const;
    double ItemGeometry(const ListItem& item, int part) const;
    void ApplyView();

    std::vector<Record> m_slots{1};  // slot 0 is never used
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_order;   // slots in list order
    mutable int m_posValid = 0;      // m_order[0 .. m_posValid) know their pos
    QHash<QString, uint32_t> m_keys;      // keys of no node form
    QHash<uint64_t, uint32_t> m_nodeKeys; // "<type>serial" keys
    int m_keyless = 0;               // items without a key
    uint32_t m_nextStamp = 1;
    int m_batch = 0;
    uint32_t m_dropSlot = 0;
    uint32_t m_dropStamp = 0;

    int16_t m_view = lvwReport;
    QSize m_cellSize;  // an item's size outside the report view
    QStringList m_columns;
    const ImageList* m_images = nullptr;
    ListControlEvents* m_events = nullptr;
    ListControlModel* m_model = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QTreeView* m_report = nullptr;
    QListView* m_icons = nullptr;
    QObject* m_filter = nullptr;
    ListControlDelegate* m_reportDelegate = nullptr;  // a view's editors are its delegate's
    ListControlDelegate* m_iconDelegate = nullptr;
};
