#pragma once
// The tree control: a tree view over a TreeStore's model (treemodel.h) whose
// events reach its owner in the system's terms, as the list control's do
// (listcontrol.h): key numbers and bit sets as inputcodes.h gives them,
// points in twips. The document window's tree and the compact view's sample
// tree are both of this kind.
//
// The control keeps the view and the store in step (the store's selection
// and expansion shown by the view, the view's current node and the nodes the
// user opens and closes taken by the store), shows the view's tooltip as
// plain text, opens the label edit of a caption through its owner's rules
// and routes the owner's key table by platform/keyrouting.h's rule.

#include "platform/inputcodes.h"
#include "platform/treestore.h"
#include "platform/viewevents.h"

#include <QObject>
#include <QString>
#include <cstdint>

class QEvent;
class QTreeView;
class TreeStoreModel;

// What the control tells its owner (viewevents.h). Key releases and mouse
// presses and moves reach the handlers before the view handles them; when
// and where the others arrive the control's options say
// (TreeControl::Options).
class TreeControlEvents : public ViewControlEvents {
public:
    // The user closed or opened a node (the store has taken it).
    virtual void Collapse(TreeNode /*Node*/) {}
    virtual void Expand(TreeNode /*Node*/) {}
    // A label edit of the node, selected first, is about to open; non-zero
    // Cancel keeps it closed.
    virtual void BeforeLabelEdit(int16_t& /*Cancel*/) {}
    // The label edit ended with Enter or the focus leaving (Esc abandons it
    // without this call); NewString is the typed text, without the
    // whitespace around it (ItemEditorDelegate::TypedLabel) but for the top
    // node's when the options say so (Options::topAsTyped). `edited` finds the
    // node by its key while its edit is open (nothing once it closed, as a
    // rebuild of the tree closes it). The owner writes what it takes of the
    // text into the tree.
    virtual void AfterLabelEdit(const HeldTreeNode& /*edited*/, QString& /*NewString*/) {}
    // The label edit of the node closed however it ended, after
    // AfterLabelEdit when that was asked, or was kept closed by
    // BeforeLabelEdit (`opened` false). The node is found again by its key,
    // nothing when the tree has it no more.
    virtual void LabelEditClosed(TreeNode /*node*/, bool /*opened*/) {}
};

// The keys both trees act on themselves, at their release: Ctrl with C, X,
// V or Delete (which the menus' shortcuts do not run).
bool TreeKeys(int16_t KeyCode, int16_t Shift);

class TreeControl : public QObject {
public:
    // Where the two trees differ.
    struct Options {
        // Points of mouse events in the view's viewport (else in the view).
        bool pointsInViewport = true;
        // A key press reaches KeyDown after the view moved its selection
        // (else it goes its own way, but for a key the table keeps).
        bool keyDown = true;
        // A move with the left button held is the owner's alone (the view
        // moves no selection along under the pointer).
        bool leftMoveHeld = true;
        // A release reaches MouseUp after the view handled it (its
        // selection, its click); else before.
        bool releaseAfterView = false;
        // The top node's caption is the document's name, a path or an
        // address and no node's name: its label edit hands it on as typed
        // (else trimmed, as every other caption).
        bool topAsTyped = true;
    };

    // Takes the view (whose model is `model`) over: its filter, its item
    // delegate, mouse tracking and its signals; the control is the view's
    // child.
    TreeControl(QTreeView* view, TreeStoreModel* model, const Options& options);
    ~TreeControl() override;

    void SetEvents(TreeControlEvents* events) { m_events = events; }
    // No event reaches the owner any more, and the view and the store no
    // longer follow each other: for an owner that goes before the view, or
    // whose store goes before it.
    void Detach();
    TreeControlEvents* Events() const { return m_events; }
    QTreeView* View() const { return m_view; }
    TreeStoreModel* Model() const { return m_model; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Delegate;
    bool ViewEvent(QEvent* event);
    bool MouseEvent(QEvent* event);

    QTreeView* m_view;
    TreeStoreModel* m_model;
    Options m_options;
    TreeControlEvents* m_events = nullptr;
    EventRelay m_relay;
};
