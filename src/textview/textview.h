#pragma once
// The text view of a document window: the two panes rtxtXML and rtxtXML2 in
// the panel pctText, side by side with the split bar pctSplitText between
// them; the text regenerated from the tree and coloured, the caret brought to
// a node's text, the panes' edits parsed back into the tree, and the undo
// stack's state.
//
// The layout is kept in twips, as the program sets and reads it (PaneRect,
// SplitBarRect); the widgets are placed in pixels from there.

#include "core/treetext.h"
#include "platform/textpane.h"
#include "platform/units.h"
#include "textview/undo.h"

#include <QString>
#include <cstdint>
#include <vector>

class DocWindow;
class QObject;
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
    bool FirstFocusDone() const { return m_firstFocus; }

    // TreeChangeTextView / TreeChangeTextViewS: the text anew from the tree,
    // written into the focused pane as one whole-text step when it differs
    // from the text shown; only the part of the tree changed since the last
    // time is written again. Every time, the text is checked quietly.
    bool TreeChangeTextView();
    bool IsAddingNewNode() const;
    // The text anew from the tree, without a step, without comparing.
    void TreeToTextView();
    // Puts a text into the panes (coloured), without a step.
    void SetRichText(const QString& text);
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
    void rUndo();
    void rRedo();
    // A typing step from the pane's change (the pane's change handler).
    void RecordTextChangeForUndo(TextPane* pane);
    // The tree was just built from this text by a parse that succeeded: the
    // text is well-formed, so the first text written from the tree after it
    // needs only the part that differs checked.
    void TextParsed(const QString& text);
    // The text the tree was last written to, kept with what it needs to
    // write only the changed part next time; it follows the window's tree.
    TreeTextCache& TextCache() { return m_cache; }
    void rtxtXML_LostFocus();
    void rtxtXML2_LostFocus();
    // A key pressed in a pane (after the pane has handled it) and a mouse
    // button released over one make the text view the view in use and set
    // the menus for the pane's selection, as its focus does.
    void rtxtXML_KeyDown(int16_t KeyCode, int16_t Shift);
    void rtxtXML2_KeyDown(int16_t KeyCode, int16_t Shift);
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

    TextPane* FocusedPane() const;
    // The selected text of the pane that has or last had the focus.
    QString GetActiveSelText() const;

private:
    void ConnectPaneEvents(TextPane* pane);
    void PaneInUse(TextPane* pane, const char* procedure);
    void PaneGotFocus(TextPane* pane, bool second);
    void PaneChanged(TextPane* pane);
    // Puts the panes and the bar where their twips say.
    void PlaceControls();
    // pctText's width and height in twips.
    int32_t AreaWidth() const;
    int32_t AreaHeight() const;
    // The offset that turns a place in pctText into one in the window.
    TwipsRect AreaInWindow() const;
    void ParseBack(TextPane* pane);
    void PaneSelChanged(TextPane* pane);
    void ChangeText(const QString& newText, const PaneContent* before, const TreeTextCache::Stretch* stretch);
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
    QString m_parsedText;        // the text the tree was last built from, well-formed
    bool m_copyingStep = false;  // a typing step goes into the other pane
    bool m_firstFocus = false;
    QString m_textOnEntry;
};
