#pragma once
// The members of a document window that the document core calls. Both
// document window kinds derive from DocForm; the core reaches the window in
// hand through ActiveForm() (nothing when no document window is open).
//
// The members only a schema window has are reached through SchemaMembers,
// which a window of another kind answers with nothing: the caller asks and
// goes its own way.

#include "platform/treestore.h"

#include <QString>
#include <QStringList>

class TextPane;

// The members only a schema window has.
class SchemaForm {
public:
    virtual ~SchemaForm() = default;
    // Compiles the saved schema file; compile errors are shown by the window.
    virtual bool ValidateSchema(const QString& location, const QStringList& namespaces) = 0;
    // True while a save runs that its caller follows with a compile of its
    // own (Validate): the parse the save makes of an edited text then leaves
    // the compile to that caller, so one text is compiled, and reported, once.
    virtual bool CompileFollowsSave() const = 0;
    // The prefix that the schema's element names carry.
    virtual void SetmsPrefix(const QString& prefix) = 0;
    virtual QString GetmsPrefix() const = 0;
};

class DocForm {
public:
    virtual ~DocForm() = default;

    // The key of the selected tab of the view tab strip tbsXML (TabKey,
    // core/viewcodes.h).
    virtual QString SelectedTabKey() const = 0;
    // True while the second text pane rtxtXML2 has the focus.
    virtual bool brtxtXML2Focus() const = 0;
    // Puts the caret of text pane 1 (rtxtXML) or 2 (rtxtXML2) at the 0-based
    // offset `selStart` and selects `selLength` characters from there.
    virtual void SetTextPaneSelection(int pane, long selStart, long selLength) = 0;

    // The window's identity: its document's path, URL or unnamed-document
    // name. A window's tree is built under this name, so that it stays the
    // window's own whatever other windows do meanwhile.
    QString Tag;
    // The document tree: the working copy of the document.
    TreeStore tvXML;
    // The two text panes (owned by the window's text view; none in a window
    // without one).
    TextPane* rtxtXML = nullptr;
    TextPane* rtxtXML2 = nullptr;
    // Loading is finished (false while a constructor or a reload fills the window).
    bool bLoaded = false;
    // An undo or redo replay is running: parses report their errors quietly.
    bool mbUndoRedo = false;
    // The program itself is changing the panes' text; their change handlers
    // ignore it.
    bool bControlChange = false;
    // Saves that ended unwritten because the user said so (a No, a cancelled
    // name dialog, a refused replacement) or the write failed and said why.
    // A save that runs inside another (the parse of a schema's text saves the
    // document) is the user's answer for both: the outer one asks nothing
    // again.
    int miSavesDeclined = 0;

    // Makes the tab with this key the selected tab of tbsXML (which runs the
    // tab strip's click handler).
    virtual void SelectTab(const QString& key) = 0;
    // Writes the text anew from the tree (both document window kinds).
    virtual bool TreeChangeTextView() = 0;
    // Colours the focused pane's text and copies it into the other pane.
    virtual void SetTreeXMLColor() = 0;
    // True when an element stands among the children of the tree's root.
    virtual bool HaveElementNodeAtXMLRootLevel() = 0;
    // Saves the document (Save As when asked); false when nothing was saved.
    virtual bool SaveXMLFile(bool i_bIsSaveAs) = 0;
    // The schema window's own members; nullptr in a window of another kind.
    virtual SchemaForm* SchemaMembers() { return nullptr; }
};

// The main window's active document window, or nullptr.
DocForm* ActiveForm();
void SetActiveForm(DocForm* form);
