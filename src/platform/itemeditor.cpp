#include "platform/itemeditor.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

// The index whose editor `editor` is, found where the editor stands.
QModelIndex EditedIndex(const QAbstractItemView* view, QWidget* editor)
{
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && view->indexWidget(current) == editor)
        return current;
    const QModelIndex under = view->indexAt(editor->geometry().center());
    return under.isValid() && view->indexWidget(under) == editor ? under : QModelIndex();
}

// Gives the focus to the view as its editor goes while the focus is in it,
// however it goes (its commit, its row taken away) and whether its window is
// active or a box shown modally has the activation meanwhile: the focus
// would otherwise go to the window's next control, or, the window not
// active, to its first control once it is active again.
class FocusBackToView : public QObject {
public:
    FocusBackToView(QWidget* editor, QAbstractItemView* view) : QObject(editor), m_view(view)
    {
        editor->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        // The editor hidden itself (not with its view), its window's focus in it.
        const auto* editor = static_cast<QWidget*>(watched);
        if (editor->isHidden() && editor->window()->focusWidget() == editor && m_view && m_view->isVisible())
            m_view->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QPointer<QAbstractItemView> m_view;
};

// The view's close of an editor, which the view keeps for its delegates.
struct ViewClose : QAbstractItemView {
    using QAbstractItemView::closeEditor;
};

}  // namespace

void ItemEditorDelegate::Serve(QAbstractItemView* view)
{
    m_view = view;
    view->setItemDelegate(this);
    // The view's own connection of the delegate's closes gives way to this
    // one, which hands the view only the editor it holds.
    QObject::disconnect(this, &QAbstractItemDelegate::closeEditor, view, nullptr);
    connect(this, &QAbstractItemDelegate::closeEditor, view,
            [this, view](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                if (!editor || editor != m_open)
                    return;
                void (QAbstractItemView::*close)(QWidget*, QAbstractItemDelegate::EndEditHint) =
                    &ViewClose::closeEditor;
                (view->*close)(editor, hint);
            });
}

void ItemEditorDelegate::Opened(QWidget* editor) const
{
    m_open = editor;
    new FocusBackToView(editor, m_view);
}

QString ItemEditorDelegate::TypedLabel(const QLineEdit& editor, bool name)
{
    return name ? editor.text().trimmed() : editor.text();
}

void ItemEditorDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor == m_open)
        m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

QWidget* OpenItemEditor(const QAbstractItemView* view)
{
    if (!view)
        return nullptr;
    const QModelIndex current = view->currentIndex();
    if (current.isValid())
        if (QWidget* editor = view->indexWidget(current); editor && editor->isVisible())
            return editor;
    for (QWidget* child : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && EditedIndex(view, child).isValid())
            return child;
    return nullptr;
}

bool CommitItemEditor(QAbstractItemView* view)
{
    QWidget* found = OpenItemEditor(view);
    if (!found)
        return false;
    const QModelIndex index = EditedIndex(view, found);
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
    if (!delegate)
        return false;
    // The commit may build the view's rows anew, which takes the editor away.
    const QPointer<QWidget> editor(found);
    emit delegate->commitData(editor);
    // The commit may have built the rows anew, which closed the editor.
    if (editor && OpenItemEditor(view) == editor)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}
