#pragma once
// The in-place editor of an item view (a tree's or a list's label edit),
// ended from outside the editor as the Enter key ends it: what it holds is
// handed to the view's delegate, which writes it as its own commit would,
// and the editor closes.

class QAbstractItemView;
class QWidget;

// The editor open in the view, nullptr when none is.
QWidget* OpenItemEditor(const QAbstractItemView* view);
// Commits and closes the view's open editor; false when none was open.
bool CommitItemEditor(QAbstractItemView* view);
