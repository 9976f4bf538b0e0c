/*
 * Ties a tree view and its store model to an owner that listens through m_events. Input comes in
 * through the event filter, which sends the viewport's mouse events and the view's own key and
 * focus events down separate paths, while signal connections keep the view's current and open
 * nodes in step with the store. The delegate runs the label edit as a dialogue with the owner.
 * Without an owner, m_events is null and nothing is reported, so code that may have run the
 * owner's handlers reads it afresh.
 */
#include "platform/treecontrol.h"

#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/itemeditor.h"
#include "platform/keyrouting.h"
#include "platform/treemodel.h"
#include "platform/units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>

#include <cmath>

// Only the Ctrl bit is tested, so Ctrl+Shift+C passes as Ctrl+C does, while Delete alone does not.
bool TreeKeys(int16_t KeyCode, int16_t Shift)
{
    return (Shift & kCtrlBit) != 0 && (KeyCode == kKeyC || KeyCode == kKeyX || KeyCode == kKeyV || KeyCode == kKeyDelete);
}

// ------------------------------------------------------------ the label edit and the tooltip

class TreeControl::Delegate : public ItemEditorDelegate {
public:
    Delegate(TreeControl& control, QObject* parent) : ItemEditorDelegate(parent), m_control(control) {}

    // Returning null means no edit starts. A refusal by the owner is still answered with
    // LabelEditClosed(node, false); an edit that did open ends with true, from destroyEditor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        TreeControlEvents* events = m_control.m_events;
        const TreeNode node = m_control.m_model->NodeOf(index);
        if (!events || !node)
            return nullptr;
        // The label edit is the selected node's.
        if (!node.Selected())
            node.Store()->SetSelectedItem(node);
        int16_t cancel = 0;
        events->BeforeLabelEdit(cancel);
        if (cancel != 0) {
            // BeforeLabelEdit may have led to Detach, so the pointer taken at the top is not used
            // again here.
            if (TreeControlEvents* now = m_control.m_events)
                now->LabelEditClosed(node, false);
            return nullptr;
        }
        // Set only once the owner has agreed; setModelData and destroyEditor work from this node,
        // not from the index they are given.
        m_edited = node;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        KeyRouting::RouteEditor(editor);
        Opened(editor);
        return editor;
    }

    // Nothing is written to the model here: the typed caption goes to the owner's AfterLabelEdit.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        TreeControlEvents* events = m_control.m_events;
        const TreeNode node = m_edited.Node();
        if (!line || !node || !events)
            return;
        // The second argument is false only for a node without a parent while topAsTyped is set.
        QString caption = TypedLabel(*line, !(m_control.m_options.topAsTyped && !node.Parent()));
        events->AfterLabelEdit(m_edited, caption);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The node is read before Clear empties m_edited, and the owner is told last, so an edit
        // it starts from LabelEditClosed keeps its own m_edited.
        const TreeNode node = m_edited.Node();
        m_edited.Clear();
        ItemEditorDelegate::destroyEditor(editor, index);
        if (TreeControlEvents* events = m_control.m_events)
            events->LabelEditClosed(node, true);
    }

    // The tooltip is the owner's, set on the view as the pointer moves;
    // shown as plain text, a node's content as it is and not as markup.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                   const QModelIndex&) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const QString tip = view->toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), ToolTipMarkup(tip), view);
        return true;
    }

private:
    TreeControl& m_control;
    mutable HeldTreeNode m_edited;  // the node whose caption is being edited
};

// ------------------------------------------------------------ the control

TreeControl::TreeControl(QTreeView* view, TreeStoreModel* model, const Options& options)
    : QObject(view), m_view(view), m_model(model), m_options(options)
{
    model->SetEditable(true);
    (new Delegate(*this, view))->Serve(view);
    view->setMouseTracking(true);
    // Keys and focus arrive at the view, mouse events at its viewport, so both need the filter.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    KeyRouting::Route(view, [this](int16_t KeyCode, int16_t Shift) {
        return m_events && m_events->KeepsKey(KeyCode, Shift);
    });

    // The view follows the store's selection and expansion, and the store
    // the view's current node and the nodes the user opens and closes.
    connect(model, &TreeStoreModel::NodeExpandedChanged, this,
            [this](const QModelIndex& index, bool expanded) { m_view->setExpanded(index, expanded); });
    // The comparison, and the Selected() test in the next handler, end the round trip: a selection
    // made in the store moves the view, whose currentChanged then finds the node already selected.
    connect(model, &TreeStoreModel::SelectedNodeChanged, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_view->currentIndex() != index)
            m_view->setCurrentIndex(index);
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        TreeNode node = m_model->NodeOf(current);
        if (node && !node.Selected())
            node.Store()->SetSelectedItem(node);
    });
    // The store is updated before the owner hears of it, so Expand finds the node already marked
    // open.
    connect(view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        TreeNode node = m_model->NodeOf(index);
        node.SetExpanded(true);
        if (m_events)
            m_events->Expand(node);
    });
    connect(view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        TreeNode node = m_model->NodeOf(index);
        node.SetExpanded(false);
        if (m_events)
            m_events->Collapse(node);
    });
}

TreeControl::~TreeControl() = default;

// The event filters and the key route stay installed; with m_events null they do nothing for the
// owner.
void TreeControl::Detach()
{
    m_events = nullptr;
    m_model->disconnect(this);
    m_view->disconnect(this);
    if (m_view->selectionModel())
        m_view->selectionModel()->disconnect(this);
}

bool TreeControl::eventFilter(QObject* watched, QEvent* event)
{
    // An event that m_relay is itself delivering must go through untouched, or the release sent on
    // in MouseEvent would be handled twice.
    if (m_relay.Passing(event) || !m_events)
        return false;
    if (watched == m_view->viewport())
        return MouseEvent(event);
    if (watched == m_view)
        return ViewEvent(event);
    return false;
}

bool TreeControl::ViewEvent(QEvent* event)
{
    // Without KeyDown a press goes its own way, but for a key the owner
    // keeps, which the view makes nothing of.
    if (event->type() == QEvent::KeyPress && !m_options.keyDown)
        return KeyRouting::Claims(m_view, static_cast<QKeyEvent*>(event));
    return ViewKeyOrFocusEvent(m_view, event, *m_events, m_relay);
}

bool TreeControl::MouseEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPointF at = e->position();
    QPoint p(int(std::lround(at.x())), int(std::lround(at.y())));
    // Viewport points gain the viewport's place within the view: with the viewport at (1, 20), a
    // pointer at (10.4, 5.5) rounds to (10, 6) and becomes (11, 26).
    if (!m_options.pointsInViewport)
        p = m_view->viewport()->mapTo(m_view, p);
    const float x = float(PixelsToTwipsX(p.x()));
    const float y = float(PixelsToTwipsY(p.y()));
    const int16_t shift = ShiftOf(e->modifiers());
    switch (type) {
    case QEvent::MouseButtonPress:
        m_events->MouseDown(ButtonsOf(e->button()), shift, x, y);
        return false;
    case QEvent::MouseMove:
        // A move reports all the buttons held, where press and release report the one that
        // changed.
        m_events->MouseMove(ButtonsOf(e->buttons()), shift, x, y);
        // With the left button held the owner may drag the pressed node.
        return m_options.leftMoveHeld && (e->buttons() & Qt::LeftButton) != 0;
    default: {
        const int16_t button = ButtonsOf(e->button());
        if (!m_options.releaseAfterView) {
            m_events->MouseUp(button, shift, x, y);
            return false;
        }
        // The view handles the release first, then the owner hears of it; returning true keeps Qt
        // from delivering it a second time.
        m_relay.Deliver(m_view->viewport(), event);
        if (m_events)
            m_events->MouseUp(button, shift, x, y);
        return true;
    }
    }
}
