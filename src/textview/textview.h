#pragma once
// The text view of a document window: the two panes rtxtXML and rtxtXML2 in
// the panel pctText, side by side with the split bar pctSplitText between
// them; the text regenerated from the tree and coloured, the caret brought to
// a node's text, the panes' edits parsed back into the tree, and the undo
// stack's state.
//
// The layout is kept in twips, as the program sets and reads it (PaneRect,
// SplitBarRect); the widgets are placed in pixels from there.

#include "core/nodenumber.h"
#include "core/treetext.h"
#include "platform/textbaseline.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"
#include "platform/units.h"
#include "platform/xmldom.h"
#include "textview/undo.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DocWindow;
class ProcedureSteps;
class QEvent;
class QKeyEvent;
class QMimeData;
class QObject;
class QPoint;
class QWidget;

class TextView {
public:
    TextView(DocWindow& form, QWidget* parent);
    ~TextView();

    QWidget* pctText = nullptr;
    TextPane* rtxtXML = nullptr;
    TextPane* rtxtXML2 = nullptr;

    // The window's load: the undo stack holds one empty record (no step),
    // the snapshots are empty and the panes' first-focus flag is cleared.
    void ResetState();
    // The undo stack, mtUndoStack; the window's iUndoPointer counts the steps
    // that can be undone.
    const std::vector<UndoRecord>& UndoStack() const { return m_undo; }
    // Whether a step is stored at the pointer (one that Redo re-applies).
    bool CanRedo() const;
    // The first baseline of the text has been taken (mbParsedTextSet).
    bool FirstFocusDone() const { return mbParsedTextSet; }
    // The baseline: the text as it stood after the last parse (of a focus
    // loss, an undo or a redo), or when a pane first got the focus
    // (msParsedText); none once the tree has written the text anew.
    const TextBaseline& ParsedText() const { return msParsedText; }

    // DocWindow::TreeChangeTextView's work: the text anew from the tree,
    // written into the focused pane as one whole-text step when it differs
    // from the text shown; only the part of the tree changed since the last
    // time is written again. Every time, the text is checked quietly.
    // Nothing is written while IsAddingNewNode (mbTreeChanged stays set).
    bool TreeChangeTextView();
    // Whether the selected node has a child that waits for its name or
    // value: an element still without a name (its text "<></>" could not be
    // written), or a new text whose value the list's box is open for
    // (NodeListView::AwaitValue). Any other empty text holds nothing back:
    // held for good once its editor had closed, it would keep every later
    // edit of the tree from the text. A new element is itself selected while
    // its name is typed: it waits too, whatever refreshes the views
    // meanwhile (a key's release in the tree), so that its naming is the
    // one step of the command that made it.
    bool IsAddingNewNode() const;
    // The text anew from the tree, without a step, without comparing.
    void TreeToTextView();
    // Puts a text into the panes (coloured), without a step.
    void SetRichText(const QString& text);
    // The same for a document's text as read: its UTF-8 bytes go into the
    // pane as they are.
    void SetRichText(const DocumentText& text);
    // A document's text as read, put into the focused pane and let go: the
    // text to parse comes back as the pane's own bytes (the bytes read
    // themselves while the pane holds them out of sight), lent until the
    // pane next changes, so that the tree is built beside one copy of the
    // text. A decoded text comes back as it is.
    DocumentText TakeOpenedText(DocumentText&& text);
    // Puts the focused pane's caret on the selected node's opening, with the
    // "<" selected: where the node is on the screen already, the pane stays
    // as it is; otherwise the node's line comes in at the pane's top.
    void NavToNodeRelatedText();
    void SetTreeXMLColor();

    // Undo and redo.
    // The whole-text step: the focused pane takes `i_sNewText`, recoloured,
    // and the other pane its rich text; the step keeps the panes as they were
    // (the focused pane's text and colours, or those of `i_sOldTextRTF` when
    // one is given: passing none spares making the rich text of a large
    // text) and as they are now. `i_sOldText` is not read. The limit on steps
    // (giUndoSteps, below 1 taken as 1) holds after it.
    void ChangeText(const QString& i_sNewText, const QString& i_sOldText = QString(),
                    const QString& i_sOldTextRTF = QString());
    // The same with the content before given as text and colours.
    void ChangeText(const QString& i_sNewText, const PaneContent& before) { ChangeText(i_sNewText, &before, nullptr); }
    // The panes' text replaced by `replace` outside the steps (LoadDocument:
    // a save that mends its text loads the file as it reads), recorded as
    // one whole-text step from the text before to the text after, so that
    // Undo gives the text before back and Redo the text after, each parsed
    // as any step is. No step when the text stayed the same. `replace`
    // parses the text it puts in: the text held unparsed before is let go,
    // and a text written anew from the tree on the way (a schema window's
    // parse) is part of the one step.
    void ReplaceAsOneStep(const std::function<void()>& replace);
    void rUndo();
    void rRedo();
    // A typing step from the pane's change (the pane's change handler).
    void RecordTextChangeForUndo(TextPane* pane, const TextPane::EditJournal& journal);
    // The tree was just built from the pane's text by a parse (goParseError
    // tells whether it succeeded): a text that parsed is well-formed, so the
    // first text written from the tree after it needs only the part that
    // differs checked; one that failed is held (see below). `opened`: the
    // text is the document's as it came into the window, nothing typed.
    void TextParsed(const TextPane* pane, bool opened = false);
    // Text that does not parse, held in the panes: the tree was not built
    // from it (a failed parse of an edit, or a document that opened so).
    // While it is held, nothing writes the text anew from the tree, which
    // would throw it away: RefuseTreeEdit turns a tree command away, and a
    // regeneration that comes all the same leaves the panes as they are.
    bool HoldsUnparsedText() const { return m_unparsed.has_value(); }
    // A command about to change the tree: while unparsed text is held (an
    // edit still in the pane is parsed first, unless `parsePending` is
    // false), the user is told why, with the error's line and column, and
    // the result is true: do nothing.
    bool RefuseTreeEdit(bool parsePending = true);
    // The parse error of a text about to be saved, or none when it parses:
    // known without parsing for the text the tree was built from, the text
    // last written from the tree and checked, and the unparsed text held.
    std::optional<XmlParseError> ErrorOfText(const QString& text);
    // The same for the pane's text, `text` (read already).
    std::optional<XmlParseError> ErrorOfText(const TextPane* pane, const QString& text);
    // The text the tree was last written to, kept with what it needs to
    // write only the changed part next time; it follows the window's tree.
    TreeTextCache& TextCache() { return m_cache; }
    // The panes' focus. Getting it raises the pane's focus flag, sets the
    // menus for its selection and, the first time, takes the baseline.
    // Losing it lowers the flag and, unless the other pane has the focus,
    // parses the text back into the tree when it was marked as changed
    // (mbTextChange) and differs from the baseline, selecting the node at
    // the caret; both panes keep their selections unless the parse failed
    // (the caret is then on the error). An empty text leaves the tree with
    // its root alone and becomes the baseline. The save routine runs the
    // focus loss of the focused pane before it writes.
    void rtxtXML_GotFocus();
    void rtxtXML2_GotFocus();
    void rtxtXML_LostFocus();
    void rtxtXML2_LostFocus();
    // The save routine's step before it writes: the focus loss of the pane
    // in use, which parses its text even while the other pane's flag is up.
    void ParseBeforeSave();
    // A text edited in a pane that still has the focus and not yet parsed
    // (a command or a dialog acts on the tree without the pane losing the
    // focus) is parsed now, as the pane's focus loss would; the focus flags
    // stay. Runs before anything edits the tree.
    void ParsePendingText();
    // Whether a parse of the text back into the tree is under way.
    bool Parsing() const { return m_parsing; }
    // While the value lives, a pane's focus loss parses nothing (its text
    // stays as edited, to be parsed at its next focus loss): the window
    // closing on a text its save mends (DocWindow::Form_Unload).
    struct ParseHold {
        explicit ParseHold(TextView& view) : m_view(view), m_was(view.m_parseHeld) { view.m_parseHeld = true; }
        ~ParseHold() { m_view.m_parseHeld = m_was; }
        ParseHold(const ParseHold&) = delete;
        ParseHold& operator=(const ParseHold&) = delete;

    private:
        TextView& m_view;
        bool m_was;
    };

    // The caret and the tree (panesync.cpp). SelectTreeNodeAtCaret selects
    // the node in whose markup the focused pane's caret stands, without the
    // refresh hub, so the list and table keep their content;
    // SyncTreeAndPathFromCaret also writes its path into the path box.
    void SelectTreeNodeAtCaret();
    void SyncTreeAndPathFromCaret();
    // A click in a pane (left button released): on the text tab the caret's
    // line and column go to status panel 2 and its node is selected.
    void rtxtXML_Click();
    void rtxtXML2_Click();
    // A character typed in a pane, before the pane takes it: the typing
    // colour at the caret of both panes (below text-size level 3) and the
    // shown column (or, for Enter, line) one step on.
    void rtxtXML_KeyPress(int16_t KeyAscii);
    void rtxtXML2_KeyPress(int16_t KeyAscii);
    // A key released in a pane: the arrow keys move the shown line and column
    // by one step and select the caret's node when the caret crossed a "<" or
    // ">" or changed lines; any other key shows the caret's place computed in
    // full. With Shift held only mlSelStart follows the caret.
    void rtxtXML_KeyUp(int16_t KeyCode, int16_t Shift);
    void rtxtXML2_KeyUp(int16_t KeyCode, int16_t Shift);
    // The Undo and Redo items set from the stack, then the Edit menu shown at
    // the point (global pixels) as the text's pop-up menu.
    void UpdateUndoRedoMenus(const QPoint& at);
    // GetNodeNumByTextPosition for the panes' text, from a table kept until
    // the text changes.
    int32_t NodeNumAt(const QString& text, int32_t position) { return m_numbers.NodeNumAt(text, position); }
    // The same for a pane's text, read only when the tables are made again.
    int32_t NodeNumAt(const TextPane* pane, int32_t position)
    {
        return m_numbers.NodeNumAtUtf8(pane->TextLength(), [pane] { return pane->LentUtf8(); }, position);
    }
    // GetTextPositionByNodeNum for a pane's text, from the same table.
    int32_t TextPositionOf(const TextPane* pane, int32_t number)
    {
        return m_numbers.TextPositionOfUtf8(pane->TextLength(), [pane] { return pane->LentUtf8(); }, number);
    }
    // A key pressed in a pane, before the pane sees it (editkeys.cpp): the
    // text view becomes the view in use and the pane the pane in use; Tab and
    // Shift+Tab indent and outdent; with Control held, Insert (XML windows:
    // the node editor), A, C, F, V, X, Z and Y run the window's commands and,
    // in the first pane, Home and End put the caret at the start or end.
    // Tab and every Control combination are consumed: KeyCode becomes 1 in
    // the first pane, 0 in the second. Key codes and shift bits as
    // platform/inputcodes.h numbers them.
    void rtxtXML_KeyDown(int16_t& KeyCode, int16_t Shift);
    void rtxtXML2_KeyDown(int16_t& KeyCode, int16_t Shift);
    // The panes' own shortcuts (their key-down handlers): Tab and Shift+Tab,
    // and with Control, Insert, A, C, F, V, X, Z, Y, Home and End. The
    // menus' other shortcuts (New, Open, Save, Print) stay theirs; any other
    // Control combination does nothing in a pane.
    static bool PaneKeys(int16_t KeyCode, int16_t Shift);
    // After a key in a pane (when it reached the pane, once the pane handled
    // it) and a mouse button released over one: the text view is the view in
    // use and the menus follow the pane's selection, as its focus does.
    void PaneKeyDone(TextPane* pane);
    void rtxtXML_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void rtxtXML2_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // The main window's state for the pane's selection.
    void SetMenuState(const TextPane* pane);

    // Split panes. pctSplitText is the bar between the panes.
    QWidget* pctSplitText = nullptr;
    // Lays out the panes and the bar from the window's iLeftTextWidth.
    void SetTextViewPos();
    // Halves the text area between the panes, until the next layout.
    void SplitTextViewHalf();
    void pctText_Resize();
    // The bar's mouse events: button and shift bits, the point in twips in
    // the bar's own coordinates.
    void pctSplitText_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void pctSplitText_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void pctSplitText_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // Where the panes (1 or 2) and the bar stand, in twips within pctText.
    const TwipsRect& PaneRect(int pane) const { return pane == 2 ? m_pane2 : m_pane1; }
    const TwipsRect& SplitBarRect() const { return m_bar; }

    // Close tag, entities and validation (closetag.cpp); the window's
    // members of the same names (DocWindow) call these.
    bool Validate(bool i_bIsSilent);
    void InsertString(const QString& i_sSrc);
    void CloseTag();
    QString GetCloseTag(TextPane* i_oText);
    // The other pane takes the content of `from` (its rich text; the plain
    // text at text-size level 3), as the program's own change.
    void CopyPaneContent(TextPane* from);

    TextPane* FocusedPane() const;
    // The selected text of the pane that has or last had the focus.
    QString GetActiveSelText() const;

    // The text clipboard (textclipboard.cpp), on the pane given: the system
    // clipboard carries plain text. Delete takes the selection, or the one
    // character after the caret; Copy puts a selection on the clipboard and
    // leaves the clipboard as it was when nothing is selected; Cut is Copy
    // and then Delete of a selection; Paste puts the clipboard's text in
    // place of the selection, and nothing happens while it holds none.
    void RichTextDelete(TextPane* pane);
    void RichTextCopy(TextPane* pane);
    void RichTextCut(TextPane* pane);
    void RichTextPaste(TextPane* pane);
    // The XML of the list items copied last in place of the pane's selection.
    void PasteListViewItemsToTextView(TextPane* i_oText);
    // The window's Paste: the pane used last takes the clipboard's text; the
    // first pane takes the copied list items when the clipboard holds no text.
    void Paste();
    void SelectAllAtTextView();

    // Drags over and drops on the panes. A drag of tree nodes or list items
    // started in this window (the window's mbDragging) moves the caret with
    // the mouse and drops the tree's selected node as XML text at the caret;
    // x and y are twips in the pane's coordinates, State 0 enter, 1 leave,
    // 2 over. Any other drag with text is the pane's own, and what it drops
    // is coloured.
    // A drag event on a pane's viewport: true when the text view took it,
    // false to leave it to the pane.
    bool PaneDragEvent(TextPane* pane, QEvent* event);
    void rtxtXML_DragOver(QObject* Source, float x, float y, int16_t State);
    void rtxtXML2_DragOver(QObject* Source, float x, float y, int16_t State);
    void rtxtXML_DragDrop(QObject* Source, float x, float y);
    void rtxtXML2_DragDrop(QObject* Source, float x, float y);
    // Puts the pane's caret on the character nearest to the point (twips in
    // the pane) and shows its line and column in the status bar.
    void SetCaretFromPoint(TextPane* pane, float x, float y);
    // Colours the text a pane has just taken from a drag, left selected.
    void ColourDroppedText(TextPane* pane);

private:
    void ConnectPaneEvents(TextPane* pane);
    void PaneInUse(TextPane* pane, const char* procedure);
    void PaneKeyDown(TextPane* pane, bool second, int16_t& KeyCode, int16_t Shift);
    void PaneGotFocus(TextPane* pane, bool second);
    void PaneChanged(TextPane* pane);
    // Puts the panes and the bar where their twips say.
    void PlaceControls();
    // pctText's width and height in twips.
    int32_t AreaWidth() const;
    int32_t AreaHeight() const;
    // The offset that turns a place in pctText into one in the window.
    TwipsRect AreaInWindow() const;
    // A focus loss: the pane's own flag lowered, then the parse unless the
    // other pane has the focus.
    void LeavePane(TextPane* pane, bool second);
    // Steps of a focus loss after the flags: the parse of a changed text
    // and the selections given back, run by the caller's `step` (which
    // says what an error does).
    void ParsePaneText(TextPane* pane, ProcedureSteps& step);
    // The steps of a focus-loss handler, reported as that pane's handler
    // does: the first pane's go on after an error, the second's stop.
    std::unique_ptr<ProcedureSteps> LeavingSteps(const TextPane* pane) const;
    void PaneKeyPress(TextPane* pane, int16_t KeyAscii);
    void PaneKeyUp(TextPane* pane, int16_t KeyCode, int16_t Shift, const QString& reportName);
    void PaneClick(TextPane* pane, bool second);
    void PaneMouseUp(TextPane* pane, int16_t Button, float x, float y, const char* procedure);
    // Routes the drag events of a pane's viewport (textclipboard.cpp).
    void ConnectPaneDrops(TextPane* pane);
    void DropNodeOnPane(TextPane* pane, TextPane* other, const QString& reportName);
    // The data of the drop being handled, while it is (a drag of list rows
    // puts in their XML, any other the tree's selected node's).
    const QMimeData* m_dropData = nullptr;
    QString ProcedureName(const char* procedure) const;
    void PaneSelChanged(TextPane* pane);
    void ChangeText(const QString& newText, const PaneContent* before, const TreeTextCache::Stretch* stretch);
    // A new whole-text step at the pointer, its content still to be given:
    // the steps to redo dropped, the oldest past the limit too.
    UndoRecord& NewWholeStep();
    // The quiet check of a text just written from the tree.
    void CheckRegenerated(const QString& text);
    // The panes' text replaced without a step: the steps next to the pointer
    // keep their side of the text whole, so that they stay right.
    void KeepStepsAtThePointer();
    // Sets both panes (rtxtXML first) to a side of a whole-text step.
    bool ApplyContent(const WholeTextChange& change, bool after);
    void ApplyTyping(const UndoRecord& step, bool redo);
    // The panes' selections and views, kept around a change of their text.
    struct PaneState {
        int selStart = 0;
        int selLength = 0;
        TextPane::View view;
        bool shown = false;
    };
    PaneState StateOf(TextPane* pane) const;
    void Restore(TextPane* pane, const PaneState& state, bool view);
    void UndoOrRedo(bool redo);

    DocWindow& m_form;
    std::vector<QObject*> m_eventFilters;  // go before the panes, which may outlive this
    TwipsRect m_pane1;
    TwipsRect m_pane2;
    TwipsRect m_bar;
    std::vector<UndoRecord> m_undo;
    TextStatus mtPrevStatus;
    TextStatus mtCurStatus;
    TreeTextCache m_cache;
    std::optional<TextBaseline> m_parsedText;  // the text the tree was last built from, well-formed
    bool m_copyingStep = false;  // a typing step goes into the other pane
    bool mbParsedTextSet = false;
    TextBaseline msParsedText;
    bool m_parsing = false;      // a parse of a focus loss runs
    bool m_parseHeld = false;    // see ParseHold
    bool m_oneStep = false;      // a ReplaceAsOneStep runs: ChangeText makes no step of its own
    struct UnparsedText {
        TextBaseline text;
        XmlParseError error;
    };
    // The revision of the panes' text when it was the text the tree was
    // last written to (m_cache's): then that text stands for the pane's,
    // which is not read.
    quint64 m_keptRevision = 0;
    const QChar* m_keptData = nullptr;  // the text kept then (told apart from a later one)
    void NoteKeptText(const TextPane* pane);
    bool KeptTextShown(const TextPane* pane) const;
    bool ShowsKeptText(const TextPane* pane) const;
    // The pane's text: the text kept when the pane shows it.
    QString ShownText(const TextPane* pane) const;
    std::optional<UnparsedText> m_unparsed;  // see HoldsUnparsedText
    // The text as the document came into the window (TextParsed `opened`).
    // The unparsed text held is told apart by it: the document's own text,
    // which did not parse as it was opened, or one the user made by editing.
    TextBaseline m_openedText;
    bool HoldsOpenedText() const { return m_unparsed && m_openedText == m_unparsed->text; }
    // A regeneration met while unparsed text is held: the panes keep it and
    // the user learns that the tree's change did not reach the text.
    void RefuseRegeneration();
    NodeNumberIndex m_numbers;   // the caret's node number, kept per text
    // The hold behind OneRegeneration (docwindow.h), its only user: while
    // held (the holds nest), a regeneration asked for is only noted; Release
    // gives true when the last hold ends and one was asked for meanwhile.
    friend class OneRegeneration;
    void HoldRegeneration() { ++m_regenerationHeld; }
    bool ReleaseRegeneration();
    int m_regenerationHeld = 0;
    bool m_regenerationAsked = false;
};
