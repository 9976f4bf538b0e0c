#pragma once
// What a piece of a document put under an element (a paste, a drop) must
// leave, watched from before it is given: the node as copied as the
// element's new last child, no namespace declaration added anywhere, one
// undo step that Undo takes back whole; or, refused, the text and the undo
// steps as they were and the one box that says why.

#include "platform/treestore.h"

#include <QString>

class DocWindow;
class frmMDIMain;

class PieceWatch {
public:
    // `w`: the window the piece goes into; `target`: the element it goes
    // under; `copied`: the Unindented text of the node it is a copy of (of
    // any window, taken before a Cut). The text and the undo steps are
    // taken now, and the responder's record starts anew.
    PieceWatch(DocWindow* w, TreeNode target, const QString& copied);
    // The node went in as copied, as one step; then Undo (chosen in the
    // Edit menu) gives back the text before.
    void ExpectTaken(frmMDIMain& main) const;
    // Nothing went in, and the one box shown is "This is not valid XML"
    // naming `reason`.
    void ExpectRefused(const QString& reason) const;

private:
    DocWindow* m_w;
    QString m_targetKey;
    int m_children = 0;
    QString m_copied;
    QString m_text;
    int m_steps = 0;
    qsizetype m_declarations = 0;
};

// A node's text as a copy carries it, its lines without their indents.
QString Unindented(TreeNode node);
