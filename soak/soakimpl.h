#pragma once
// What the soak's driving (soakrunner.cpp) and its checks (soakchecks.cpp)
// share: the session's state.

#include "soakrunner.h"

#include "platform/interaction.h"
#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

class DocWindow;
class FlexGrid;
class ListControl;
class QWidget;
class frmMDIMain;

// Answers every question of the program by the step's answer and records
// each prompt; quiet while the checks fill views of their own.
class SoakResponder : public Responder {
public:
    Answer Respond(const Prompt& prompt, QDialog* form) override;
    bool yes = true;
    bool quiet = false;
    QList<Prompt> prompts;  // this step's
};

struct SoakRunner::Impl {
    SoakOptions options;
    std::unique_ptr<QTemporaryDir> folder;  // settings and the document's copy
    std::unique_ptr<frmMDIMain> main;
    SoakResponder responder;
    DocWindow* w = nullptr;
    QString path;  // the copy of the document the window shows
    std::mt19937_64 random;

    // The undo accounting. A command and the editor it opened count as one:
    // the steps since the last one that ended an edit.
    int spanSteps = 0;
    QStringList spanOps;
    // The texts before and after each step still on the stack, by the
    // pointer the step leads to.
    std::map<int, std::pair<QString, QString>> steps;
    // Before the step: the pointer, the first pane's text, the file.
    int pointerBefore = 0;
    QString textBefore;
    QByteArray fileBefore;
    bool editingBefore = false;  // an editor was open, or a new node unnamed, when the step began
    // The compact list's selected row when the step began (its name and
    // icon; NODE_INVALID: no row, or no compact view in front).
    QString compactRowBefore;
    XmlNodeType compactIconBefore = NODE_INVALID;
    // The compact list had the command, with no row selected and a sample
    // shown, when the step began.
    bool compactListWithoutRowBefore = false;
    int paneKeys = 0;         // keys the step typed into a text pane
    bool undoOrRedo = false;  // the step ran Undo or Redo

    // A node of the document put elsewhere in it by the step ("tree.paste":
    // an element copied or cut, then pasted under an element, by the Edit
    // menu's items or by the keys), as the judge needs it (CheckPiece):
    // where it went, what it was, and which of its prefixes are declared
    // neither in it nor where it lands. (The offscreen platform runs no
    // platform drag: the drags are the desktop tests'.)
    struct PieceMoved {
        bool made = false;       // the paste was given
        bool cut = false;        // the node was cut first: a step of its own
        int clickSteps = 0;      // steps of the clicks that chose the nodes: a
                                 // schema window writes a text edited in a pane
                                 // anew from the tree as a click parses it
        QString targetKey;
        int childrenBefore = 0;  // the target's children before the paste
        QStringList lines;       // the node and its subtree (SubtreeLines)
        QSet<QString> tokenized; // the document's tokenized attributes (TokenizedAttributes)
        QStringList undeclared;
    };
    PieceMoved piece;
    // Runs a "tree.paste" step; what it met.
    QString PutPiece(const SoakOp& op);
    // Notes the element the piece goes under.
    void NotePieceTarget(TreeNode target, const QSet<QString>& needed);

    // The checks' own views, filled as the shown ones are.
    std::unique_ptr<ListControl> freshList;
    std::vector<std::unique_ptr<FlexGrid>> freshGrids;

    // Opening and closing the session's window: a copy of the document,
    // named so that it opens in a window of the kind asked ("xml",
    // "schema"; "" the kind its name gives).
    QString Open(const QString& document, const QString& as);
    void Close();
    // One step; what it met, for the log.
    QString Execute(const SoakOp& op);
    // A command begins with the window's gate, which commits an editor left
    // open (and a commit may join the step on top): run here first, so that
    // the steps' texts are known as they stand when the command begins (the
    // menu item's own gate, by its name; "" the whole gate, as Undo and Redo
    // run it).
    void CommitBeforeCommand(const QString& command = QString());
    // What the editor open before a command's gate edits, and whether the
    // gate leaves each view where the command acts on that (soakrunner.cpp):
    // the same view code, and the view's selection on the item edited (a
    // tree node or sample node by its key or by the name it now has, a list
    // row likewise, a grid's cell by its place), and in the compact view the
    // main tree on the declaration of the sample node where it was before.
    struct EditedItem {
        enum class View { None, Tree, List, Sample, SampleList, Table } view = View::None;
        int16_t code = 0;         // the window's view code
        int16_t part = 0;         // the compact view's part in use
        QString key;              // the node's or the row's key
        QString name;             // its name before
        QString typed;            // the name typed into a label edit
        QString parentName;       // a sample node's parent's name
        QString sampleKey;        // the sample node the compact list shows
        bool declarationShown = false;  // the main tree on the sample node's declaration
        int grid = -1, row = -1, col = -1;
    };
    EditedItem NoteEditedItem() const;
    // "" when the gate left the views on the item, else what it left.
    QString GateLeftItem(const EditedItem& edited) const;
    QString gateFinding;  // the last gate's, for the step
    // Undo about to be chosen (and Redo after it): the gate run first, as
    // the window runs it. "" when there is a step to undo and no refresh is
    // pending (with `nothingToWrite`, none with anything to write), else why
    // the step goes no further.
    QString BeginUndo(bool nothingToWrite);
    // The next step, chosen at random for the state the window is in.
    SoakOp Generate();

    // The state the checks need before a step, and the checks after it.
    void Before();
    std::optional<SoakFinding> Check(const SoakOp& op, int index, const QString& met);

    // The visible in-place editor of any view (nothing when none is open).
    QWidget* OpenEditor() const;
    // No editor open, no new node waiting for its name, no parse under way.
    bool Quiet() const;

    // The checks (soakchecks.cpp).
    std::optional<SoakFinding> CheckPrompts();
    std::optional<SoakFinding> CheckUndo(const SoakOp& op);
    std::optional<SoakFinding> CheckSave();
    std::optional<SoakFinding> CheckParse();
    std::optional<SoakFinding> CheckTree();
    std::optional<SoakFinding> CheckList();
    std::optional<SoakFinding> CheckGrids();
    std::optional<SoakFinding> CheckCompact();
    // A piece put elsewhere went under its target as it was copied (no
    // declaration added, nothing else changed there), or was refused, with
    // a word of why, only where a prefix of it is declared nowhere there.
    std::optional<SoakFinding> CheckPiece();
    // The tree holds what the first pane's text says (as the tree check
    // compares them), and the text is laid out as the tree writes it.
    bool TreeWritesShownText();
    // The path box names the selection (the tree's; the compact view's in a
    // schema window), with or without the step of the list's selected row.
    std::optional<SoakFinding> CheckPathBox();
};

// Lets queued work run: posted events, deferred deletes.
void SoakPump();
// Where two texts first differ, for a finding: the place and the text
// around it on each side.
QString TextDifference(const QString& a, const QString& b, const QString& nameA, const QString& nameB);
// From CatchCriticalMessages on, the critical messages written (qCritical)
// are kept, for the checks to take after each step.
void CatchCriticalMessages();
QStringList TakeCriticalMessages();
// libxml2's own verdict on a text (UTF-8, the declared encoding ignored):
// "" when it is well-formed (namespaces included), else the first error.
QString Libxml2Error(const QByteArray& utf8, bool ignoreDeclaredEncoding);
// The attributes that the text's internal subset declares of a tokenized
// type, each as "element attribute": a parser reads their values without
// blanks around them and with one where a run of them stood.
QSet<QString> TokenizedAttributes(const QString& text);
// A node and its subtree, one line a node, as the tree check writes a tree
// (depth from the node); CDATA sections, which a copy writes as nothing, are
// left out. The values of the attributes in `tokenized` are read as a
// parser reads them.
QStringList SubtreeLines(TreeNode top, const QSet<QString>* tokenized = nullptr);
// The prefixes that the names of a node and its subtree use and the subtree
// does not declare where they stand ("xml" needs none).
QSet<QString> PrefixesNeeded(TreeNode top);
// The prefixes declared at an element: by it and its ancestors.
QSet<QString> PrefixesInScope(TreeNode node);
// The file's text as the program reads it.
QString ReadDocumentFile(const QString& path, QByteArray* bytes = nullptr);
