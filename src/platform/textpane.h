#pragma once
// A text pane of the program: the document windows' two XML panes, the schema
// view and the compact view's fragment pane. It is a QsciScintilla (Scintilla's
// editing component: a gap buffer, lazy layout, styles; on a 50 MB text it
// was about 3.4 times faster than QPlainTextEdit, with 44 % of the memory)
// that speaks in the program's own coordinates:
//
// - Text. The document holds CR LF line ends, and every text the pane hands
//   out (Text, SelText) breaks lines with CR LF. Text handed in may break lines
//   with CR LF, a lone LF or a lone CR; each becomes one line break and comes
//   back as CR LF. Every other character stays as it is, except half of a
//   surrogate pair standing alone, which the document cannot hold and which
//   becomes U+FFFD.
// - Offsets. A position is a 0-based count of characters (UTF-16 units) in that
//   CR LF text, so a line break counts two. An offset that falls between the CR
//   and the LF of a break counts as the start of the next line, and one that
//   falls between the two halves of a surrogate pair as the place after the
//   pair. Offsets beyond the end are put at the end; negative offsets and
//   lengths raise error 380. Offsets go through Scintilla's UTF-16 line index:
//   O(log n) in the number of lines, and then the length of the line.
// - Events. SelChange and Change are the pane's notifications. For one edit,
//   whoever makes it (the user typing, pasting, dropping or committing an input
//   method's text, or the program through SetText / SetSelText / SetTextRTF),
//   the pane first raises SelChange, with the edit already made and the caret
//   where the edit left it, then Change, once. A move of the caret or of the
//   selection alone raises SelChange only, and only when the selection really
//   moved. A change of colour raises neither. The notifications are raised
//   synchronously, after the edit is complete, before the call that made it
//   returns. (Changes made through QsciScintilla's own functions directly are
//   reported too, from the event loop: use the functions below.)
// - An input method's composition is shown at the caret without entering the
//   text: it raises nothing. Starting one takes the selection away (an edit);
//   its commit is an edit as any other.
// - Scintilla's undo collection is off (the program keeps its own undo
//   steps); no pop-up menu of its own (the windows show theirs); no wrap, so a
//   line is a line of the text; one selection (no rectangular or multiple
//   selections).
// - The caret does not blink while it stands on a line of more than 64 KiB:
//   Scintilla walks over the whole of a line each time it draws any of it,
//   and a blink draws the caret's line twice a second.
// - Colours. Each character has a colour (red + 256 * green + 65536 * blue);
//   characters never coloured are black (0). Each colour in use is a Scintilla
//   style, all of them in the pane's font. Text inserted by an edit takes the
//   colour of the character before it, or the typing colour set at the caret.
// - GotFocus and LostFocus follow the keyboard focus within the program, in
//   pairs; a pop-up menu opening, or another program or window being
//   activated and left again, raises neither (the pane's window being
//   activated for the first time gives it the focus as any other arrival
//   does). The focus coming back from there to another widget of the pane's
//   window raises LostFocus then.
//
// - Held text. A pane may be told to hold a new text while it is not visible
//   (SetHoldTextWhileHidden), or too narrow to show a character: SetText then
//   keeps the text and raises its notifications as usual, and the widget
//   takes the text only when the pane is shown wide enough, receives input,
//   or is asked anything but its text, its length, its selection (a held text
//   has the caret at its start, nothing selected) and its colours (a held
//   text has none). ReplaceStretch changes a held text where it is kept.
//   Seen through the functions here nothing differs; a pane that stays out
//   of sight is spared the widget's cost of taking large texts.
// - A held pane that takes another pane's text (SetTextOf) keeps no copy of
//   it: it follows that pane while the edits made to the one are made to the
//   other as well (the text view copies each typing step into its second
//   pane), and only a pane that parts from the text it follows, or has to
//   show it, makes a copy of its own.
//
// SetText of a text that equals the shown one but for one stretch (a text
// regenerated after an edit) changes only that stretch in the document, after
// a linear comparison; seen from outside it is a whole new text as any other.
//
// One copy of the text: the widget's own (UTF-8; a large text without colours
// in a document that keeps no colours), or for a held text its UTF-8 bytes.
// Text() reads it afresh each time (a linear cost); TextRange, CharAt,
// IndexOf and the line functions read only what they need, and an edit costs
// what the widget's own insertion costs. Revision() tells texts apart without
// reading them: equal revisions are equal texts.

#include "platform/rtf.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class QKeyEvent;

class TextPane : public QsciScintilla {
    Q_OBJECT
public:
    // Option flags of Find, to be added together.
    enum FindOption {
        FindWholeWord = 2,   // the match has no letter or digit either side
        FindMatchCase = 4,   // letter case counts
        FindNoHighlight = 8, // the match is not selected
    };

    explicit TextPane(QWidget* parent = nullptr);
    ~TextPane() override;

    // The whole text, line breaks as CR LF (read afresh: linear in the text).
    QString Text() const;
    // The characters [from, to) of Text() (clamped to the text), as
    // Text().mid(from, to - from) gives them, reading only those.
    QString TextRange(int from, int to) const;
    // The character at the offset; QChar() beyond the text.
    QChar CharAt(int offset) const;
    // Where `what` first occurs in Text() at or after `from`, or last occurs
    // starting at or before `from`, as QString::indexOf and lastIndexOf give
    // it; -1 when it does not. Reads the text around `from` outwards.
    int IndexOf(QStringView what, int from) const;
    int LastIndexOf(QStringView what, int from) const;
    // Whether the text is empty or blanks (U+0020) only.
    bool IsBlank() const;
    // The text as UTF-8 (CR LF line breaks).
    QByteArray TextUtf8() const;
    // The same bytes lent, not copied, where the pane can (the widget's own
    // buffer, made one piece): valid only until the pane next changes, for a
    // reader that scans them at once and keeps nothing of them.
    QByteArray LentUtf8() const;
    // Replaces the whole text; the caret goes to offset 0 with nothing
    // selected and the text takes the pane's default colour. Raises SelChange
    // then Change, also when the text is the same as before. True when the
    // pane keeps the text exactly as given (no line break or surrogate half
    // had to change).
    bool SetText(const QString& text);
    // SetText of a text given as UTF-8 (valid UTF-8, any line breaks).
    void SetTextUtf8(const QByteArray& bytes);
    // SetText(other->Text()) without reading or copying the text while this
    // pane holds its text (it then follows the other pane, see above); a
    // shown pane changes only where its text differs.
    void SetTextOf(TextPane* other);
    // Whether the two panes' texts are equal (at once when known so).
    bool SameTextAs(const TextPane* other) const;
    // Length of Text(), without building it.
    int TextLength() const;
    // The text's identity: a new number with every change of the text; two
    // panes (or two moments) with the same number have the same text.
    quint64 Revision() const;
    // A 128-bit hash of the text (its UTF-8), kept until the text changes;
    // HashOf gives the same for a text given as a string.
    struct Hash {
        quint64 a = 0;
        quint64 b = 0;
        bool operator==(const Hash&) const = default;
    };
    Hash TextHash() const;
    static Hash HashOf(const QString& text);
    // Whether SetText on the pane while it is not visible holds the text back
    // from the widget until it is needed (see above). Off by default.
    void SetHoldTextWhileHidden(bool hold) { m_holdWhileHidden = hold; }

    // The whole content as rich text (RTF, see platform/rtf.h): the pane's
    // font, a colour table "{\colortbl ;...}" and CR LF, the body marker
    // "\viewkind4\uc1\pard\", then the text with its colour switches.
    QString TextRTF() const;
    // Replaces the whole content with a rich text's text and colours, in one
    // pass; what the rich text says beyond them is ignored. The caret goes to
    // offset 0; raises SelChange then Change as SetText does.
    void SetTextRTF(const QString& rtf);
    // The colours of the text as stretches (rtf.h), without the rich text:
    // empty when every character has the default colour.
    std::vector<ColourRun> ColourRuns() const;
    // SetTextRTF from a text and its colours (stretches as ColourRuns gives
    // them; they apply when the pane keeps the text as it is given).
    void SetTextColoured(const QString& text, const std::vector<ColourRun>& runs);
    // Whether the pane holds a text back from its widget (see above).
    bool HoldsText() const { return m_held; }

    // What the edits since the journal was last taken did to Text(), as one
    // stretch: the text now holds `inserted` characters at `offset` where it
    // held `removed`. A caller that keeps the journal knows the text before
    // the edits without keeping a copy of it, which the pane's next edit
    // would have to copy whole (the text being shared). Kept only while
    // SetKeepEditJournal is on; TakeEditJournal hands it over and starts
    // anew. `lost` tells that the pane could not follow an edit.
    struct EditJournal {
        bool changed = false;
        bool lost = false;
        int offset = 0;
        QString removed;
        int inserted = 0;
    };
    void SetKeepEditJournal(bool keep);
    EditJournal TakeEditJournal();
    // Replaces `length` characters at `offset` with `text`. A held text is
    // changed where it is kept and stays held, with the caret at its start;
    // otherwise the caret ends behind the new text with nothing selected,
    // scrolled into view unless `scrollToCaret` is false (the view then stays
    // as it is). Raises SelChange then Change.
    void ReplaceStretch(int offset, int length, const QString& text, bool scrollToCaret = true);

    // The selection: start (the caret when nothing is selected) and length.
    // A held text has the caret at its start: asking does not take it.
    int SelStart() const;
    int SelLength() const;
    // Puts the caret at the offset with nothing selected, and scrolls it into
    // view.
    void SetSelStart(int offset);
    // Selects that many characters from SelStart (up to the end of the text).
    void SetSelLength(int length);
    // Selects `length` characters from `offset` (within the text), the caret
    // at their end, leaving the view as it is: nothing is scrolled.
    void SelectStretch(int offset, int length);
    // The selected text; empty when nothing is selected.
    QString SelText() const;
    // Replaces the selection with the text (inserts it at the caret when
    // nothing is selected); the caret ends behind the inserted text with
    // nothing selected. Raises SelChange then Change when anything changed.
    void SetSelText(const QString& text);

    // Colour of the selection as red + 256 * green + 65536 * blue: of the
    // selected characters when they all have one colour, -1 when they have
    // several; with nothing selected, the colour that typing at the caret
    // takes (the typing colour set there, else the colour of the character
    // before the caret). Characters never coloured count as black (0).
    int SelColor() const;
    // Colours the selected characters, and makes it the colour that typing
    // over the selection or at the caret takes (until the selection moves
    // away). No notification is raised.
    void SetSelColor(int colour);

    // Searches [start, end) of Text() (end -1 or beyond the text: to the end)
    // for the text and returns the offset of the first match or -1. Unless
    // FindNoHighlight is given, the match is selected and scrolled into view.
    // An empty text or an empty range finds nothing. A place passed over as
    // not a whole word costs its own few bytes, however long its line. The
    // offset of the match returned is counted from the last one worked out
    // on its line and becomes the last in turn, so that a search that goes
    // on from a little behind it (the next character, the match's end)
    // counts only from there.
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

    // Where the pane is scrolled to: its first line shown and the blank
    // pixels scrolled off at the left. Setting it leaves the caret alone; a
    // pane that holds its text shows it from the start.
    struct View {
        int firstLine = 0;
        int xOffset = 0;
    };
    View ViewAt() const;
    void SetViewAt(const View& view);
    // Whether the 0-based line is on the screen now (never while the pane
    // holds its text or is hidden), and how many whole lines the pane shows.
    bool LineShown(int line) const;
    int LinesOnScreen() const;

    // Font name and size in points, of every style of the pane.
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& name);
    double FontSize() const { return m_fontSize; }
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
    // The focus is here as the program counts it: GotFocus was raised and
    // LostFocus not yet (a dialog open over the window leaves it here).
    bool InFocus() const { return m_focusReported; }

    // A free text the program keeps with the pane (the windows keep the key of
    // the tree node the caret was put on).
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // The Scintilla position (a byte of the document's UTF-8) of an offset,
    // for code that sends Scintilla's own messages to this pane.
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
    void inputMethodEvent(QInputMethodEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend class PaneEdit;
    friend class PaneEvent;
    using Pos = long;  // a Scintilla position
    // Reads the text before an edit: its characters [from, to).
    using TextReader = std::function<QString(int, int)>;

    long Sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void OnModified(int position, int type, int length);
    void ResolveInsertion() const;
    // An edit of the text: at `offset` of the text as it is before the edit,
    // `removed` goes and `inserted` characters come. JournalEdit adds it to
    // the journal (`before` reads the text before the edit); LogEdit gives
    // the text its new revision and logs the edit for the pane following
    // this one (`made`: the text holds it already).
    void JournalEdit(int offset, const QString& removed, int inserted, const TextReader& before) const;
    void LogEdit(int offset, const QString& removed, int inserted, const QString& insertedText, bool made) const;
    void Flush();
    void FlushLater();
    int ClampOffset(int offset) const;
    // Offset of a position, position of an offset (in range).
    int OffsetOf(Pos position) const;
    Pos PosOf(int offset) const;
    // The position of the byte where the character holding the unit at
    // `offset` starts (a CR or LF on its own).
    Pos PosFloor(int offset) const;
    // The UTF-16 unit just before a position (the last of the character that
    // ends there) and the one at it (the first of the character that starts
    // there), as CharAt gives them at the offsets there, read from that one
    // character's bytes: no offset is worked out.
    QChar UnitBefore(Pos position) const;
    QChar UnitAt(Pos position) const;
    // The document's bytes [a, b), in one or two pieces (the widget's gap is
    // not moved), each handed to `f(data, length)`.
    template <class F>
    void ReadBytes(Pos a, Pos b, F&& f) const;
    // Puts text into the document in place of what it holds, the caret at
    // its start, every character in the default colour, raising nothing;
    // with `journal`, the journal takes what changed (the document holds the
    // pane's text).
    void LoadText(const QByteArray& bytes, int length, bool journal, bool styled = false);
    // A whole new text of `length` characters, as SetText takes it.
    void TakeWholeText(const QByteArray& bytes, int length);
    void JournalWhole(int newLength) const;
    // The text's bytes in pieces (`storage` keeps any made for it).
    void Pieces(std::vector<QByteArrayView>& pieces, QByteArray& storage) const;
    // A new document for a whole text: with room to grow, and without room
    // for colours when it is large and `styled` is false.
    // `coming`: bytes the caller puts in itself (then the UTF-16 line index
    // is the caller's to make, once they are in).
    void FillDocument(const std::vector<QByteArrayView>& pieces, bool styled, qsizetype coming = 0);
    // Settings that live with the document, for each new one.
    void SetUpDocument();
    // A document that keeps no colours is exchanged for one that does.
    void EnsureStyled();
    void BeginLoad();
    void EndLoad();
    bool Showing() const;
    void TakeHeldText() const;
    // The pane stops holding its text and counts the widget's document as
    // its text, until the text set next goes into it.
    void LeaveHeldText();
    void TakeHeldTextFor(const QEvent* e);
    // A new identity for a changed text.
    void Changed() const;

    // Held text: the bytes, or the pane followed.
    QString HeldRange(int from, int to) const;
    QByteArray HeldUtf8() const;
    void ReplaceHeld(int offset, int length, const QString& text);
    // Following another pane (see above): the text of the pane followed at
    // its revision m_base, which this pane equals. An edit of this pane that
    // is the next edit of the pane followed keeps it following; any other,
    // and a pane followed that cannot keep its log, make this pane take a
    // copy (Part).
    void Follow(TextPane* lead);
    void Part() const;
    bool FollowsEdit(int offset, int length, const QString& text);
    // The text followed as it was at m_base, [from, to).
    QString BaseRange(int from, int to) const;
    QByteArray BaseUtf8() const;
    // The pane followed keeps its edits since the follower's revision.
    struct LoggedEdit {
        quint64 before = 0;
        quint64 after = 0;
        int offset = 0;
        QString removed;
        int inserted = 0;
        QString insertedText;
    };
    void DropLog() const;

    // The style that shows a colour, made on first use.
    int StyleOf(int colour);
    int ColourOfStyle(int style) const;
    void ApplyFontToStyle(int style);
    void SelectPositions(Pos anchor, Pos caret);
    // The composition an input method shows at the caret.
    void EndComposition();
    bool DeleteWholeCharacter(const QKeyEvent* e);
    void KeepSelectionOnCharacters();
    // The caret blinks unless its line is one that the widget walks over
    // whole at every drawing (see kBlinkingLineBytes).
    void KeepCaretBlinkCheap();

    int m_editDepth = 0;          // > 0 inside one of the functions above
    int m_eventDepth = 0;         // > 0 while Qt delivers an event to the pane
    bool m_pendingChange = false; // the text changed, not yet reported
    bool m_flushQueued = false;   // a report waits for the event loop
    bool m_settingText = false;   // LoadText under way: its changes are its own
    Pos m_lastAnchor = 0;         // selection last reported
    Pos m_lastCaret = 0;
    bool m_locked = false;
    bool m_focusReported = false; // GotFocus raised, LostFocus not yet
    QString m_tag;
    mutable int m_length = 0;     // Text().size(), always
    mutable quint64 m_revision = 0;
    mutable quint64 m_hashRevision = 0;
    mutable Hash m_hash;
    // The documents: the one QsciScintilla made (kept while another shows),
    // and whether the one shown keeps colours.
    void* m_ownDocument = nullptr;
    bool m_stylesNone = false;
    bool m_holdWhileHidden = false;
    mutable bool m_held = false;  // the text is held, not in the widget
    mutable QByteArray m_heldBytes;  // a held text of its own
    mutable TextPane* m_lead = nullptr;      // a held text: the pane followed
    mutable quint64 m_base = 0;              // and its revision this text equals
    mutable TextPane* m_follower = nullptr;  // the pane that follows this one
    mutable std::vector<LoggedEdit> m_log;   // this pane's edits since the follower's revision
    // An insertion announced, not yet in the accounts.
    mutable bool m_insertPending = false;
    mutable Pos m_insertPos = 0;
    mutable Pos m_insertLength = 0;
    mutable int m_insertStyle = 0;
    bool m_keepJournal = false;
    mutable EditJournal m_journal;
    // The last offset worked out on a line, so that the next one nearby on a
    // long line is counted from there.
    mutable Pos m_hintLineStart = -1;
    mutable Pos m_hintPos = 0;
    mutable int m_hintOffset = 0;
    // Colours and styles.
    QString m_fontName;
    double m_fontSize = 0;
    QHash<int, int> m_styleOfColour;
    int m_colourOfStyle[256] = {};
    std::vector<int> m_stylesInUse;  // besides style 0
    mutable bool m_styled = false; // some character may have a colour but black
    // The typing colour's style, set with the selection at m_typingAnchor and
    // m_typingCaret, for text inserted at m_typingPos.
    int m_typingStyle = -1;
    Pos m_typingPos = 0;
    Pos m_typingAnchor = 0;
    Pos m_typingCaret = 0;
    QString m_preedit;            // an input method's composition
    int m_caretPeriod = 0;        // the widget's blink, in ms
    bool m_caretStill = false;    // the blink is off for a long line
};
