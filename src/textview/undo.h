#pragma once
// The undo primitives of the text panes: one step of a window's undo stack,
// the snapshot of a pane's selection and the text before an edit that typing
// steps are worked out from, their comparison, and the edits that apply a
// step to a pane.
//
// A typing step holds only the characters that one edit removed and inserted.
// A whole-text step (a text regenerated from the tree, a replacement) holds
// what it needs to put either text back into the panes exactly, with its
// colours: the stretch in which the two texts differ, each side's characters
// there, and the colours of each side (none for a text without colours, as a
// large one is). Only when the two texts differ in most of their length does
// a side keep its whole text, and that text is shared with the pane that
// showed it and with the neighbouring steps, not copied.

#include "platform/rtf.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TextPane;

// One side of a whole-text step: a pane's text and its colours.
struct PaneContent {
    QString text;
    std::vector<ColourRun> runs;  // empty: every character in the default colour
};

// The two sides of a whole-text step. The texts agree on their first `head`
// and last `tail` characters; unless a side is kept whole, its `text` holds
// only the characters between, and the rest comes from the text the panes
// show when the step is applied (the other side).
struct WholeTextChange {
    qsizetype head = 0;
    qsizetype tail = 0;
    PaneContent before;
    PaneContent after;
    bool beforeWhole = true;
    bool afterWhole = true;
    qsizetype beforeLength = 0;
    qsizetype afterLength = 0;

    // Keeps the two sides, `head` and `tail` given when known (else -1: found
    // by comparing the texts).
    static std::shared_ptr<WholeTextChange> Make(PaneContent before, PaneContent after, qsizetype head = -1,
                                                 qsizetype tail = -1);
    // One side's content from the other side's text as the panes show it;
    // false when that text is not the other side (the panes were changed
    // outside the stack).
    bool Before(const QString& shownAfter, PaneContent& out) const;
    bool After(const QString& shownBefore, PaneContent& out) const;
    // Keeps a side whole: its text as the panes show it now.
    void KeepBeforeWhole(const PaneContent& shown);
    void KeepAfterWhole(const PaneContent& shown);
};

// One step of a window's undo stack.
struct UndoRecord {
    int32_t OldPos = 0;   // where the step removed OldText
    QString OldText;      // removed; empty when the step only inserted
    int32_t NewPos = 0;   // where it inserted NewText
    QString NewText;      // inserted; empty when the step only removed
    bool WholeText = false;
    // A whole-text step's panes before and after (in place of their rich text).
    std::shared_ptr<WholeTextChange> Whole;

    // A record that holds no step: a typing step with no text either way.
    bool IsEmpty() const { return !WholeText && OldText.isEmpty() && NewText.isEmpty(); }
};

// A snapshot of a pane: its text, caret (or selection start) and selected text.
struct TextStatus {
    QString Text;
    int32_t SelStart = 0;
    QString SelText;
};

// Removes as many characters at `position` as `text` has (the caret stays at
// `position`); nothing when `text` is empty. The characters are not compared.
void RDelete(TextPane* pane, int32_t position, const QString& text);
// Inserts `text` at `position`, leaves it selected and colours it
// (SetSeltextColor); nothing when `text` is empty. A pane that holds its text
// back from its widget takes the edit where it keeps the text: its caret stays
// at the start and nothing is selected or coloured there.
void RInsert(TextPane* pane, int32_t position, const QString& text);
// RDelete of `removed` and then RInsert of `inserted`, as a step's undo or
// redo makes them: the pane is left as those two leave it (the caret at
// `removeAt`, or the text inserted selected and coloured), but what goes is
// not selected first and nothing is scrolled (the undo and redo put the
// panes' selections and views back themselves): a long line changed is laid
// out once, when it is drawn.
void ApplyStepEdits(TextPane* pane, int32_t removeAt, const QString& removed, int32_t insertAt,
                    const QString& inserted);
// A text read in parts: a string, or a pane's text, read from the pane only
// where it is asked for (a whole large text is never copied for an edit).
class TextSource {
public:
    TextSource(const QString& text) : m_text(&text), m_size(text.size()) {}
    TextSource(const TextPane* pane);
    qsizetype size() const { return m_size; }
    // The characters from `from` up to `to` (within the text).
    QString Part(qsizetype from, qsizetype to) const;

private:
    const QString* m_text = nullptr;
    const TextPane* m_pane = nullptr;
    qsizetype m_size = 0;
};

// The text of a pane before an edit, told by the text after it and the one
// stretch in which they differ: the text after holds `inserted` characters at
// `offset` where the text before held `removed`. So the text before need not
// be kept whole beside the pane's.
class TextBefore {
public:
    TextBefore(const TextSource& after, qsizetype offset, const QString& removed, qsizetype inserted);
    // A whole text.
    explicit TextBefore(const QString& whole) : TextBefore(TextSource(whole), 0, whole, whole.size()) {}
    qsizetype size() const { return m_after.size() - m_inserted + m_removed.size(); }
    bool isEmpty() const { return size() == 0; }
    // The characters from `from` (0-based) up to `to`, within the text.
    QString Part(qsizetype from, qsizetype to) const;
    // Whether the step, done on this text, gives the text after.
    bool Gives(const UndoRecord& step) const;
    // The step that replaces the one stretch (empty when it holds nothing).
    UndoRecord Stretch() const;

private:
    TextSource m_after;
    qsizetype m_offset;
    const QString& m_removed;
    qsizetype m_inserted;
};

// Fills the four edit fields of `record` from two snapshots of a pane, the
// new one after an edit and the old one before it (by the rules of the
// comparison: text inserted, a selection replaced or deleted, characters
// deleted forwards or backwards, one selection replaced by another); leaves
// the record empty when no rule holds.
void RichTextChange(UndoRecord& record, const TextSource& newText, int32_t newSelStart, const QString& newSelText,
                    const TextBefore& oldText, int32_t oldSelStart, const QString& oldSelText);
void RichTextChange(UndoRecord& record, const QString& newText, int32_t newSelStart, const QString& newSelText,
                    const QString& oldText, int32_t oldSelStart, const QString& oldSelText);
// Drops the oldest step; the others move one place down in their order.
void ArrangeUndoStack(std::vector<UndoRecord>& stack);
