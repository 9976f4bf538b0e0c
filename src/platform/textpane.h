#pragma once
// A text pane of the program: the document windows' two XML panes, the schema
// view and the compact view's fragment pane. It is a QPlainTextEdit that speaks
// in the program's own coordinates:
//
// - Text. Line breaks are CR LF in every text the pane hands out (Text,
//   SelText). Text handed in may break lines with CR LF, a lone LF or a lone CR;
//   each becomes one line break and comes back as CR LF.
// - Offsets. A position is a 0-based count of characters (UTF-16 units) in that
//   CR LF text, so a line break counts two. An offset that falls between the CR
//   and the LF of a break counts as the start of the next line. Offsets beyond
//   the end are put at the end; negative offsets and lengths raise error 380.
// - Events. SelChange and Change are the pane's notifications. For one edit,
//   whoever makes it (the user typing, pasting or dropping, or the program
//   through SetText / SetSelText), the pane first raises SelChange, with the
//   edit already made and the caret where the edit left it, then Change. A move
//   of the caret or of the selection alone raises SelChange only, and only
//   when the selection really moved. A change of colour raises neither. The
//   notifications are raised synchronously, after the edit is complete, before
//   the call that made it returns. (Changes made by calling QPlainTextEdit's
//   own editing functions directly are reported too, but in no fixed order:
//   use the functions below.)
// - Qt's own undo and redo are off; the program keeps its own undo steps.
// - No word wrap, so a line is a line of the text; no context menu of its own
//   (the windows show theirs).
// - GotFocus and LostFocus follow the keyboard focus within the program, in
//   pairs; a pop-up menu opening, or another program being activated and left
//   again, raises neither (the pane's window being activated for the first
//   time gives it the focus as any other arrival does).
// - A paragraph separator (U+2029) in a text set into the pane becomes a line
//   break; every other character stays as it is.
//
// - Held text. A pane may be told to hold a new text while it is not visible
//   (SetHoldTextWhileHidden): SetText then keeps the text and raises its
//   notifications as usual, and the widget takes the text only when the pane
//   is shown, receives input, or is asked anything but Text() and
//   TextLength(). Seen through the functions here nothing differs; a pane
//   that stays hidden is spared the widget's cost of taking large texts.
//
// SetText of a text that equals the shown one but for one stretch (a text
// regenerated after an edit) changes only that stretch in the widget, after a
// linear comparison; seen from outside it is a whole new text as any other.
//
// Lengths and offsets are O(log n) in the number of lines. Text() is kept:
// built once after SetText and brought up to date by each edit at the cost of
// the edit, so reading it after every keystroke stays cheap.

#include <QPlainTextEdit>
#include <QString>

class TextPane : public QPlainTextEdit {
    Q_OBJECT
public:
    // Option flags of Find, to be added together.
    enum FindOption {
        FindWholeWord = 2,   // the match has no letter or digit either side
        FindMatchCase = 4,   // letter case counts
        FindNoHighlight = 8, // the match is not selected
    };

    explicit TextPane(QWidget* parent = nullptr);

    // The whole text, line breaks as CR LF.
    QString Text() const;
    // Replaces the whole text; the caret goes to offset 0 with nothing
    // selected and the text takes the pane's default colour. Raises SelChange
    // then Change, also when the text is the same as before.
    void SetText(const QString& text);
    // Length of Text(), without building it.
    int TextLength() const;
    // Whether SetText on the pane while it is not visible holds the text back
    // from the widget until it is needed (see above). Off by default.
    void SetHoldTextWhileHidden(bool hold) { m_holdWhileHidden = hold; }
    bool HoldTextWhileHidden() const { return m_holdWhileHidden; }

    // The selection: start (the caret when nothing is selected) and length.
    int SelStart() const;
    int SelLength() const;
    // Puts the caret at the offset with nothing selected, and scrolls it into
    // view.
    void SetSelStart(int offset);
    // Selects that many characters from SelStart (up to the end of the text).
    void SetSelLength(int length);
    // The selected text; empty when nothing is selected.
    QString SelText() const;
    // Replaces the selection with the text (inserts it at the caret when
    // nothing is selected); the caret ends behind the inserted text with
    // nothing selected. Raises SelChange then Change when anything changed.
    void SetSelText(const QString& text);

    // Colour of the selection as red + 256 * green + 65536 * blue: of the
    // selected characters when they all have one colour, -1 when they have
    // several; with nothing selected, the colour that typing at the caret
    // takes. Characters never coloured count as black (0).
    int SelColor() const;
    // Colours the selected characters, or with nothing selected sets the
    // colour that typing at the caret takes. No Change is raised.
    void SetSelColor(int colour);

    // Searches [start, end) of Text() (end -1 or beyond the text: to the end)
    // for the text and returns the offset of the first match or -1. Unless
    // FindNoHighlight is given, the match is selected and scrolled into view.
    // An empty text or an empty range finds nothing.
    int Find(const QString& text, int start = 0, int end = -1, int options = 0);

    // 0-based line of an offset (offsets past the end: the last line).
    int GetLineFromChar(int offset) const;
    // First offset of a 0-based line; -1 when the text has no such line.
    int LineStart(int line) const;
    // Number of lines (an empty text has one).
    int LineCount() const;
    // Offset of the character nearest to a point in the pane's viewport
    // coordinates (pixels).
    int CharFromPos(int x, int y) const;

    // Font name and size in points.
    QString FontName() const;
    void SetFontName(const QString& name);
    double FontSize() const;
    void SetFontSize(double points);

    // Locked: the user cannot change the text but can still move the caret
    // and select; the program still can.
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);

    // Visible as the pane's own flag (independent of its window being shown).
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    void SetFocus();
    bool HasFocus() const { return hasFocus(); }

    // A free text the program keeps with the pane (the windows keep the key of
    // the tree node the caret was put on).
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // Offset of a widget position and back (for code that works with Qt's own
    // cursors on this pane).
    int OffsetFromPosition(int position) const;
    int PositionFromOffset(int offset) const;

signals:
    void SelChange();
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class PaneEdit;
    friend class PaneEvent;
    void OnContentsChange(int position, int removed, int added);
    void OnSelectionMoved();
    void PatchText(int position, int removed, int added);
    void Flush();
    int ClampOffset(int offset) const;
    void SelectPositions(int anchor, int position);
    // Puts a held text into the widget, raising no notification (they were
    // raised when it was set).
    void TakeHeldText() const;
    void TakeHeldTextFor(const QEvent* e);
    // Replaces the widget's text, the caret at its start.
    void ReplacePlainText(const QString& text);
    bool AllDefaultColour() const;

    int m_editDepth = 0;          // > 0 inside one of the functions above
    int m_eventDepth = 0;         // > 0 while Qt delivers an event to the pane
    bool m_pendingChange = false; // the text changed, not yet reported
    bool m_pendingSel = false;    // the selection may have moved, not yet reported
    bool m_colouring = false;     // a colour change, not a change of the text
    bool m_settingText = false;   // SetText under way: Text() is built anew
    int m_lastAnchor = 0;         // selection last reported, widget positions
    int m_lastPosition = 0;
    bool m_locked = false;
    bool m_focusReported = false; // GotFocus raised, LostFocus not yet
    QString m_tag;
    mutable QString m_text;       // Text(), while valid
    mutable bool m_textValid = false;
    bool m_holdWhileHidden = false;
    mutable bool m_held = false;  // m_text is the text; the widget still shows an older one
    bool m_takingHeld = false;    // TakeHeldText under way
    bool m_composing = false;     // an input method's composition under way that changes no text
};
