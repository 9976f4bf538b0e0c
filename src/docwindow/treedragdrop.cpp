// Drag and drop on the tree: a node dragged inside the tree is copied under
// the element it is dropped on (the dragged node stays where it was), and
// text dragged from the text panes is added as nodes or as attributes.

#include "docwindow/docwindow.h"

#include "core/errorreporter.h"
#include "docwindow/dragdata.h"
#include "listview/listview.h"
#include "core/nodekeys.h"
#include "docwindow/treeclipboard.h"
#include "core/xmlparse.h"
#include "platform/error.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "textview/textview.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QTreeView>
#include <cmath>

namespace {

const QString kNothingDropped = QStringLiteral("Nothing was dropped: only an element can hold other nodes.");

// The drag's states as the drop handlers take them.
constexpr int16_t vbEnter = 0;
constexpr int16_t vbLeave = 1;
constexpr int16_t vbOver = 2;

void Twips(const QPointF& p, float& x, float& y)
{
    x = float(PixelsToTwipsX(int(std::lround(p.x()))));
    y = float(PixelsToTwipsY(int(std::lround(p.y()))));
}

// The names of an attribute list (name="value" or name='value' pairs).
QStringList AttributeNames(const QString& attributes)
{
    static const QRegularExpression pair(QStringLiteral("([^\\s=]+)\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    QStringList names;
    for (auto it = pair.globalMatch(attributes); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// An attribute of `added` that the list `existing` has already, or "".
QString RepeatedAttribute(const QString& existing, const QString& added)
{
    const QStringList names = AttributeNames(existing);
    for (const QString& name : AttributeNames(added)) {
        if (names.contains(name))
            return name;
    }
    return {};
}

// Routes the drag and drop events of the tree's viewport to the window's drop
// handlers: the tree's own drag to the node drop, any other drag that carries
// text to the text drop. A drop is always a copy, so a text dragged out of a
// pane stays in the pane.
class TreeDropFilter : public QObject {
public:
    TreeDropFilter(DocWindow& form, QObject* parent) : QObject(parent), m_form(form) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        float x = 0;
        float y = 0;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            const QMimeData* data = e->mimeData();
            // A node of a tree or rows of a list of this program.
            const bool node = data && (data->hasFormat(kTreeNodeFormat) || data->hasFormat(kListItemsFormat));
            if (!node && !(data && data->hasText())) {
                e->ignore();
                return true;
            }
            m_nodeDrag = node;
            Twips(e->position(), x, y);
            const int16_t state = event->type() == QEvent::DragEnter ? vbEnter : vbOver;
            if (node)
                m_form.tvXML_DragOver(e->source(), x, y, state);
            else
                m_form.tvXML_OLEDragOver(x, y, state);
            e->setDropAction(Qt::CopyAction);
            e->accept();
            return true;
        }
        case QEvent::DragLeave:
            if (m_nodeDrag)
                m_form.tvXML_DragOver(nullptr, 0, 0, vbLeave);
            else
                m_form.tvXML_OLEDragOver(0, 0, vbLeave);
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QMimeData* data = e->mimeData();
            Twips(e->position(), x, y);
            if (data && (data->hasFormat(kTreeNodeFormat) || data->hasFormat(kListItemsFormat)))
                m_form.tvXML_DragDrop(e->source(), x, y);
            else
                m_form.tvXML_OLEDragDrop(data, e->source(), x, y);
            e->setDropAction(Qt::CopyAction);
            e->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    DocWindow& m_form;
    bool m_nodeDrag = false;
};

}  // namespace

void DocWindow::ConnectTreeDragDrop()
{
    tvXMLView->setAcceptDrops(true);
    tvXMLView->viewport()->setAcceptDrops(true);
    tvXMLView->viewport()->installEventFilter(new TreeDropFilter(*this, this));
}

TreeNode DocWindow::NodeAtTwips(float x, float y) const
{
    return tvXMLModel->NodeOf(tvXMLView->indexAt(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y))));
}

// ------------------------------------------------------------ the tree's drag

void DocWindow::BeginTreeDrag(TreeNode node)
{
    if (node && tvXMLModel->DropHighlight() == node) {
        tvXMLModel->SetDropHighlight({});
        return;
    }
    mbDragging = true;
    m_treeDragIcon = true;
    m_dragNode = node;
    // The platform's drag runs its own event loop until the drop; it starts
    // from the event loop, so that the mouse handler returns first.
    if (m_dragPending)
        return;
    m_dragPending = true;
    QMetaObject::invokeMethod(this, [this] { RunTreeDrag(); }, Qt::QueuedConnection);
}

void DocWindow::RunTreeDrag()
{
    m_dragPending = false;
    const TreeNode node = m_dragNode.Node();
    if (!mbDragging || !node || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        // The button went up before the drag could start: no drag.
        mbDragging = false;
        m_dragNode.Clear();
        return;
    }
    QMimeData* data = NewWindowDragData(kTreeNodeFormat, *this, QStringLiteral("tvXML"), {node.Key()});
    auto* drag = new QDrag(tvXMLView);
    drag->setMimeData(data);
    try {
        // The picture of the node's type (its position in the image list).
        drag->setPixmap(ImageList1.Picture(int(GetKeyType(node))).pixmap(16, 16));
    } catch (...) {
    }
    QPointer<DocWindow> self(this);
    drag->exec(Qt::CopyAction);
    if (!self)
        return;
    // Dropped or abandoned, the drag is over.
    mbDragging = false;
    m_dragNode.Clear();
}

// ------------------------------------------------------------ drop handlers

void DocWindow::tvXML_DragOver(QObject*, float X, float Y, int16_t State)
{
    try {
        if (!mbDragging)
            return;
        tvXMLModel->SetDropHighlight(State == vbLeave ? TreeNode() : NodeAtTwips(X, Y));
    } catch (...) {
        ReportFailure("tvXML_DragOver");
    }
}

void DocWindow::tvXML_DragDrop(QObject* Source, float, float)
{
    try {
        // A parse now would rebuild the tree under the drop's target.
        if (RefuseTreeEdit(false)) {
            mbDragging = false;
            tvXMLModel->SetDropHighlight({});
            return;
        }
        TreeNode target = tvXMLModel->DropHighlight();
        if (target && GetKeyType(target) == NODE_ELEMENT) {
            // A node of this window's own tree: the node the drag holds, or
            // without a drag of the mouse, the selected node.
            if (Source && Source == tvXMLView) {
                const TreeNode dragged = m_dragNode.IsSet() ? m_dragNode.Node() : tvXML.SelectedItem();
                // A copy through the node's text, as a paste of it; the
                // clipboard keeps what it holds.
                if (dragged && target.Key() != dragged.Key() &&
                    AddXMLText(ClipboardXML(dragged), target, true, "dropped")) {
                    mbTreeChanged = true;
                    DoTree();
                }
            } else if (Source && Source == listView->ListView1) {
                // Rows of this window's list go in as a list paste puts
                // them: copied, then pasted into the target's node, unless
                // the target is the row's own node.
                const ListItem row = listView->ListView1->SelectedItem();
                if (row && row.Key() != target.Key()) {
                    CopyListViewItems();
                    tvXML.SetSelectedItem(target);
                    PasteListViewItems();
                }
            }
        } else if (target) {
            StatusBar1().SetPanelText(1, kNothingDropped);
        }
        mbDragging = false;
        tvXMLModel->SetDropHighlight({});
    } catch (...) {
        ReportFailure("tvXML_DragDrop");
    }
}

void DocWindow::tvXML_OLEDragOver(float X, float Y, int16_t State)
{
    tvXMLModel->SetDropHighlight(State == vbLeave ? TreeNode() : NodeAtTwips(X, Y));
}

void DocWindow::tvXML_OLEDragDrop(const QMimeData* Data, QObject* Source, float, float)
{
    try {
        // A parse now would rebuild the tree under the drop's target.
        if (RefuseTreeEdit(false)) {
            mbDragging = false;
            tvXMLModel->SetDropHighlight({});
            return;
        }
        TreeNode target = tvXMLModel->DropHighlight();
        if (!target || GetKeyType(target) != NODE_ELEMENT) {
            if (target)
                StatusBar1().SetPanelText(1, kNothingDropped);
            mbDragging = false;
            return;
        }
        // Text dragged out of this window's panes is their selection; text
        // from anywhere else is the text the drag carries.
        auto* from = qobject_cast<QWidget*>(Source);
        const bool ownPane = from && (from == this || isAncestorOf(from));
        const QString s = ownPane || !Data || !Data->hasText() ? textView->GetActiveSelText() : Data->text();
        if (Trim(s).isEmpty())
            return;
        // The dropped text goes in without passing through the clipboard,
        // which keeps what it holds.
        int16_t kind = GetSelTextType(s, DocumentTypeLine(), target);
        if (kind < 1)
            return;
        if (kind == 100)
            kind = 1;
        if (kind == 1) {
            if (!AddXMLText(s, target, true, "dropped")) {
                tvXMLModel->SetDropHighlight({});
                mbDragging = false;
                return;
            }
        } else if (kind == 2) {
            // An attribute the element has already would make it ill-formed.
            const QString repeated = RepeatedAttribute(target.Tag(), s);
            if (!repeated.isEmpty()) {
                StatusBar1().SetPanelText(1, QStringLiteral("Nothing was dropped: the element already has the attribute ") +
                                                 repeated + QLatin1Char('.'));
                tvXMLModel->SetDropHighlight({});
                mbDragging = false;
                return;
            }
            target.SetTag(target.Tag() + QLatin1Char(' ') + s);
        }
        tvXMLModel->SetDropHighlight({});
        mbTreeChanged = true;
        DoTree();
        mbDragging = false;
    } catch (...) {
        ReportFailure("tvXML_OLEDragDrop");
    }
}
