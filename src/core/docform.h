#pragma once
// The members of a document window that the document core calls. Both
// document window kinds derive from DocForm; the core reaches the window in
// hand through ActiveForm() (nothing when no document window is open).

#include <QString>

class DocForm {
public:
    virtual ~DocForm() = default;

    // The key of the selected tab of the view tab strip tbsXML
    // ("listview", "textview", "tableview", "browserview", ...).
    virtual QString SelectedTabKey() const = 0;
    // True while the second text pane rtxtXML2 has the focus.
    virtual bool brtxtXML2Focus() const = 0;
    // Puts the caret of text pane 1 (rtxtXML) or 2 (rtxtXML2) at the 0-based
    // offset `selStart` and selects `selLength` characters from there.
    virtual void SetTextPaneSelection(int pane, long selStart, long selLength) = 0;
};

// The main window's active document window, or nullptr.
DocForm* ActiveForm();
void SetActiveForm(DocForm* form);
