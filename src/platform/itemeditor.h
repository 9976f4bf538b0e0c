#pragma once
// The in-place editor of an item view (a tree's or a list's label edit):
// the delegate that opens it, and its end from outside the editor as the
// Enter key ends it (what it holds is handed to the view's delegate, which
// writes it as its own commit would, and the editor closes).

#include <QAbstractItemView>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;
class QWidget;

// The delegate of a view's label edit whose commit may build the view's rows
// anew. Such a commit takes the editor away from the view (it is released
// with its row, destroyEditor), and the close that follows every commit
// (Enter, Tab, the focus leaving, CommitItemEditor) then has no editor of the
// view's to close: a close reaches the view only for the editor this
// delegate has open in it.
class ItemEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Becomes the view's delegate, the view's closes going through it.
    void Serve(QAbstractItemView* view);
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    // An editor the subclass's createEditor made, open in the view from now
    // on. Its end gives the focus back to the view when the focus is in it
    // as it goes, also while a box shown modally has the activation (the
    // window's focus then goes to the view as the window is active again).
    void Opened(QWidget* editor) const;
    // What the label edit hands its owner. A label edited in place is a
    // name (a node's, an attribute's), and whitespace typed or pasted around
    // a name is no part of it: the owner checks, writes and shows the name
    // alone. A label that is no name (`name` false: the document's, a path
    // or an address) is handed on as typed.
    static QString TypedLabel(const QLineEdit& editor, bool name = true);

private:
    QPointer<QAbstractItemView> m_view;  // the view served
    mutable QPointer<QWidget> m_open;  // the editor open in the view
};

// The editor open in the view, nullptr when none is.
QWidget* OpenItemEditor(const QAbstractItemView* view);
// Commits and closes the view's open editor; false when none was open.
bool CommitItemEditor(QAbstractItemView* view);
