#include "platform/textpane.h"

#include "platform/error.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

// Notifications of an edit are held back while one of the pane's own functions
// runs, and raised in order when the outermost one returns.
class PaneEdit {
public:
    explicit PaneEdit(TextPane* pane) : m_pane(pane) { ++m_pane->m_editDepth; }
    ~PaneEdit()
    {
        if (--m_pane->m_editDepth == 0)
            m_pane->Flush();
    }
    PaneEdit(const PaneEdit&) = delete;
    PaneEdit& operator=(const PaneEdit&) = delete;

private:
    TextPane* m_pane;
};

// The same for the edits that the user makes through an event (keys, mouse,
// drop, input method): raised when the event has been handled.
class PaneEvent {
public:
    explicit PaneEvent(TextPane* pane) : m_pane(pane) { ++m_pane->m_eventDepth; }
    ~PaneEvent()
    {
        if (--m_pane->m_eventDepth == 0 && m_pane->m_editDepth == 0)
            m_pane->Flush();
    }
    PaneEvent(const PaneEvent&) = delete;
    PaneEvent& operator=(const PaneEvent&) = delete;

private:
    TextPane* m_pane;
};

namespace {

constexpr QChar kBlockSeparator(0x2029);

// The document's raw text with its block separators as CR LF.
QString WithCrLf(const QString& raw, int breaks)
{
    QString out;
    out.resize(raw.size() + breaks);
    QChar* d = out.data();
    for (const QChar c : raw) {
        if (c == kBlockSeparator) {
            *d++ = QLatin1Char('\r');
            *d++ = QLatin1Char('\n');
        } else {
            *d++ = c;
        }
    }
    out.truncate(int(d - out.constData()));
    return out;
}

bool IsBreakMark(QChar c)
{
    return c == QLatin1Char('\n') || c == kBlockSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// A text handed to SetText as Text() gives it back once the widget has it:
// every line break the widget makes of it (CR LF, a lone CR or LF, a
// paragraph separator, the two frame marks) as CR LF. Text with CR LF breaks
// only comes back as it is, without a copy.
QString WithCrLfBreaks(const QString& text)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    qsizetype extra = 0;
    bool same = true;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            else {
                ++extra;
                same = false;
            }
        } else if (IsBreakMark(c)) {
            ++extra;
            same = false;
        }
    }
    if (same)
        return text;
    QString out;
    out.resize(n + extra);
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r') || IsBreakMark(c)) {
            if (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            *d++ = QLatin1Char('\r');
            *d++ = QLatin1Char('\n');
        } else {
            *d++ = c;
        }
    }
    out.truncate(qsizetype(d - out.constData()));
    return out;
}

int ColourNumber(const QTextCharFormat& f)
{
    if (!f.hasProperty(QTextFormat::ForegroundBrush))
        return 0;
    const QColor c = f.foreground().color();
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent)
{
    document()->setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(document(), &QTextDocument::contentsChange, this, &TextPane::OnContentsChange);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextPane::OnSelectionMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextPane::OnSelectionMoved);
}

// ---- notifications

void TextPane::OnContentsChange(int position, int removed, int added)
{
    if (m_colouring || m_takingHeld)
        return;
    // An input method showing its composition, with nothing selected that it
    // would take away, reports its line as replaced by itself: no change of
    // the text.
    if (m_composing)
        return;
    if (m_textValid && !m_settingText)
        PatchText(position, removed, added);
    else
        m_textValid = false;
    if (!m_textValid)
        m_text.clear();
    m_pendingChange = true;
    if (m_editDepth == 0 && m_eventDepth == 0)
        Flush();
}

// Brings the kept Text() up to date with one change of the document, so that
// an edit costs its own size and one move of the text behind it, not a new
// copy of the whole text. Whatever does not add up drops the kept text.
void TextPane::PatchText(int position, int removed, int added)
{
    m_textValid = false;
    const QTextDocument* doc = document();
    const int end = doc->characterCount() - 1;
    // A change reported up to the document's closing mark (an input method
    // on the last line reports the whole line) has that mark on both sides.
    if (position + added == end + 1 && added > 0 && removed > 0) {
        --added;
        --removed;
    }
    if (position < 0 || added < 0 || removed < 0 || position + added > end)
        return;
    // The characters before the change, line breaks included, are as they were.
    const int at = OffsetFromPosition(position);
    QString inserted;
    if (added > 0) {
        QTextCursor c(const_cast<QTextDocument*>(doc));
        c.setPosition(position);
        c.setPosition(position + added, QTextCursor::KeepAnchor);
        const QString raw = c.selectedText();
        inserted = WithCrLf(raw, int(raw.count(kBlockSeparator)));
    }
    const qint64 oldLength = m_text.size();
    const qint64 gone = oldLength - TextLength() + inserted.size();
    if (gone < removed || gone > 2 * qint64(removed) || at + gone > oldLength)
        return;
    m_text.replace(at, int(gone), inserted);
    m_textValid = m_text.size() == TextLength();
}

void TextPane::OnSelectionMoved()
{
    if (m_takingHeld)
        return;
    m_pendingSel = true;
    if (m_editDepth == 0 && m_eventDepth == 0)
        Flush();
}

void TextPane::Flush()
{
    // A handler may change the pane again; its notifications are raised from
    // within, in their own order, and the loop ends when nothing is left.
    while (m_pendingChange || m_pendingSel) {
        const bool changed = m_pendingChange;
        m_pendingChange = false;
        m_pendingSel = false;
        // A held text has the caret at its start.
        const QTextCursor c = textCursor();
        const int anchor = m_held ? 0 : c.anchor();
        const int position = m_held ? 0 : c.position();
        const bool moved = anchor != m_lastAnchor || position != m_lastPosition;
        m_lastAnchor = anchor;
        m_lastPosition = position;
        if (changed || moved)
            emit SelChange();
        if (changed)
            emit Change();
    }
}

bool TextPane::event(QEvent* e)
{
    TakeHeldTextFor(e);
    PaneEvent guard(this);
    if (e->type() == QEvent::InputMethod) {
        const auto* im = static_cast<const QInputMethodEvent*>(e);
        const bool before = m_composing;
        m_composing = im->commitString().isEmpty() && im->replacementLength() == 0 && !textCursor().hasSelection();
        const bool handled = QPlainTextEdit::event(e);
        m_composing = before;
        return handled;
    }
    if (e->type() == QEvent::KeyPress) {
        // Shift+Enter breaks the line as Enter does: the widget's own answer,
        // a line separator character, shows as a new line but is none in the
        // text.
        const auto* key = static_cast<const QKeyEvent*>(e);
        if (key->matches(QKeySequence::InsertLineSeparator)) {
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier, key->text(),
                            key->isAutoRepeat(), ushort(key->count()));
            const bool handled = QPlainTextEdit::event(&plain);
            e->setAccepted(plain.isAccepted());
            return handled;
        }
    }
    return QPlainTextEdit::event(e);
}

bool TextPane::viewportEvent(QEvent* e)
{
    TakeHeldTextFor(e);
    PaneEvent guard(this);
    return QPlainTextEdit::viewportEvent(e);
}

void TextPane::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !m_focusReported) {
        m_focusReported = true;
        emit GotFocus();
    }
}

void TextPane::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    // A pop-up menu, or another program taking over the keyboard, leaves the
    // focus here as far as the program is concerned; the focus coming back
    // from there is no new arrival either.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason
        && m_focusReported) {
        m_focusReported = false;
        emit LostFocus();
    }
}

// ---- offsets

int TextPane::TextLength() const
{
    if (m_held)
        return int(m_text.size());
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int TextPane::ClampOffset(int offset) const
{
    if (offset < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    return qMin(offset, TextLength());
}

int TextPane::OffsetFromPosition(int position) const
{
    TakeHeldText();
    const QTextDocument* doc = document();
    position = qBound(0, position, doc->characterCount() - 1);
    const QTextBlock b = doc->findBlock(position);
    return position + (b.isValid() ? b.blockNumber() : doc->blockCount() - 1);
}

int TextPane::PositionFromOffset(int offset) const
{
    // The line holding the offset is the last one whose first offset (its
    // widget position plus one for every break before it) is not beyond it.
    TakeHeldText();
    const QTextDocument* doc = document();
    offset = qBound(0, offset, TextLength());
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= offset)
            lo = mid;
        else
            hi = mid - 1;
    }
    return qMin(offset - lo, doc->characterCount() - 1);
}

// ---- text

QString TextPane::Text() const
{
    if (!m_textValid) {
        m_text = WithCrLf(document()->toRawText(), document()->blockCount() - 1);
        m_textValid = true;
    }
    return m_text;
}

void TextPane::SetText(const QString& text)
{
    PaneEdit edit(this);
    if (m_holdWhileHidden && !isVisible()) {
        m_text = WithCrLfBreaks(text);
        m_textValid = true;
        m_held = true;
        m_pendingChange = true;
        return;
    }
    m_held = false;
    m_settingText = true;
    ReplacePlainText(text);
    m_settingText = false;
    // Reported even when the document saw no change (an empty text into an
    // empty pane): every setting of the text is reported.
    m_pendingChange = true;
    // Text() is known without reading the document back.
    m_text = WithCrLfBreaks(text);
    m_textValid = true;
}

// A held text goes into the widget before an event that shows it, brings
// input or asks about the content; the bookkeeping a hidden widget receives
// leaves it held.
void TextPane::TakeHeldTextFor(const QEvent* e)
{
    if (!m_held)
        return;
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        TakeHeldText();
        break;
    default:
        if (isVisible() || e->isInputEvent())
            TakeHeldText();
    }
}

namespace {

// The text as the document holds it: each line break one block separator.
QString WithBlockSeparators(const QString& text)
{
    QString out;
    out.resize(text.size());
    QChar* d = out.data();
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            *d++ = kBlockSeparator;
        } else {
            *d++ = IsBreakMark(c) ? kBlockSeparator : c;
        }
    }
    out.truncate(qsizetype(d - out.constData()));
    return out;
}

}  // namespace

// Whether every character of the document has the default colour (no colour
// was ever given since the document was last filled anew).
bool TextPane::AllDefaultColour() const
{
    const QList<QTextFormat> formats = document()->allFormats();
    return std::none_of(formats.cbegin(), formats.cend(), [](const QTextFormat& f) {
        return f.isCharFormat() && f.hasProperty(QTextFormat::ForegroundBrush);
    });
}

// Puts a new text into the widget, the caret at its start, in the default
// colour. A regenerated text mostly equals the one shown but for a stretch
// in the middle: then only that stretch is replaced, and Qt does not take
// the whole text in again. Otherwise the document is filled anew (the
// widget's own setPlainText would go over the whole document a second time
// for the typing format; the default format is what the document gives).
void TextPane::ReplacePlainText(const QString& text)
{
    setCurrentCharFormat(QTextCharFormat());
    QTextDocument* doc = document();
    bool done = false;
    if (doc->characterCount() > 1 && AllDefaultColour()) {
        const QString now = doc->toRawText();
        const QString next = WithBlockSeparators(text);
        const qsizetype shorter = qMin(now.size(), next.size());
        qsizetype head = 0;
        while (head < shorter && now[head] == next[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && now[now.size() - 1 - tail] == next[next.size() - 1 - tail])
            ++tail;
        // The stretch replaced starts and ends between whole characters.
        if (head > 0 && now[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && now[now.size() - tail].isLowSurrogate())
            --tail;
        // Worth it only when most of the old text stays.
        if (2 * (head + tail) >= now.size()) {
            QTextCursor c(doc);
            c.setPosition(int(head));
            c.setPosition(int(now.size() - tail), QTextCursor::KeepAnchor);
            const QString middle = next.mid(head, next.size() - tail - head);
            if (c.hasSelection() || !middle.isEmpty())
                c.insertText(middle, QTextCharFormat());
            done = true;
        }
    }
    if (!done)
        doc->setPlainText(text);
    setTextCursor(QTextCursor(doc));
    ensureCursorVisible();
    doc->setModified(false);
}

void TextPane::TakeHeldText() const
{
    if (!m_held)
        return;
    TextPane* self = const_cast<TextPane*>(this);
    self->m_takingHeld = true;
    self->ReplacePlainText(m_text);
    self->m_takingHeld = false;
    m_held = false;
    self->m_lastAnchor = 0;
    self->m_lastPosition = 0;
}

// ---- selection

int TextPane::SelStart() const
{
    TakeHeldText();
    return OffsetFromPosition(textCursor().selectionStart());
}

int TextPane::SelLength() const
{
    TakeHeldText();
    const QTextCursor c = textCursor();
    return OffsetFromPosition(c.selectionEnd()) - OffsetFromPosition(c.selectionStart());
}

void TextPane::SelectPositions(int anchor, int position)
{
    QTextCursor c = textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void TextPane::SetSelStart(int offset)
{
    PaneEdit edit(this);
    const int p = PositionFromOffset(ClampOffset(offset));
    SelectPositions(p, p);
}

void TextPane::SetSelLength(int length)
{
    if (length < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    PaneEdit edit(this);
    const int start = SelStart();
    const int end = int(qMin<qint64>(qint64(start) + length, TextLength()));
    SelectPositions(PositionFromOffset(start), PositionFromOffset(end));
}

QString TextPane::SelText() const
{
    TakeHeldText();
    const QString raw = textCursor().selectedText();
    return WithCrLf(raw, int(raw.count(kBlockSeparator)));
}

void TextPane::SetSelText(const QString& text)
{
    PaneEdit edit(this);
    TakeHeldText();
    QTextCursor c = textCursor();
    if (!c.hasSelection() && text.isEmpty())
        return;
    c.insertText(text);
    setTextCursor(c);
    ensureCursorVisible();
}

int TextPane::SelColor() const
{
    TakeHeldText();
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return ColourNumber(currentCharFormat());
    const int s = c.selectionStart();
    const int e = c.selectionEnd();
    int colour = -2;
    for (QTextBlock b = document()->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= s)
                continue;
            if (f.position() >= e)
                break;
            const int n = ColourNumber(f.charFormat());
            if (colour == -2)
                colour = n;
            else if (colour != n)
                return -1;
        }
    }
    // A selection of line breaks alone takes the colour of its first break.
    return colour == -2 ? ColourNumber(document()->findBlock(s).charFormat()) : colour;
}

void TextPane::SetSelColor(int colour)
{
    PaneEdit edit(this);
    TakeHeldText();
    QTextCharFormat f;
    f.setForeground(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    m_colouring = true;
    mergeCurrentCharFormat(f);
    m_colouring = false;
}

// ---- find

int TextPane::Find(const QString& text, int start, int end, int options)
{
    if (start < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    const QString all = Text();
    if (end < 0 || end > all.size())
        end = int(all.size());
    if (text.isEmpty() || start >= end)
        return -1;
    const Qt::CaseSensitivity cs = (options & FindMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringView range = QStringView(all).first(end);
    const int n = int(text.size());
    int from = start;
    int found = -1;
    while (from <= end - n) {
        const int p = int(range.indexOf(text, from, cs));
        if (p < 0)
            break;
        const bool whole = !(options & FindWholeWord)
            || ((p == 0 || !IsWordChar(all.at(p - 1))) && (p + n >= all.size() || !IsWordChar(all.at(p + n))));
        if (whole) {
            found = p;
            break;
        }
        from = p + 1;
    }
    if (found >= 0 && !(options & FindNoHighlight)) {
        PaneEdit edit(this);
        SelectPositions(PositionFromOffset(found), PositionFromOffset(found + n));
    }
    return found;
}

// ---- lines and points

int TextPane::GetLineFromChar(int offset) const
{
    if (offset < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    TakeHeldText();
    const QTextBlock b = document()->findBlock(PositionFromOffset(offset));
    return b.isValid() ? b.blockNumber() : document()->blockCount() - 1;
}

int TextPane::LineStart(int line) const
{
    if (line < 0)
        return -1;
    TakeHeldText();
    const QTextBlock b = document()->findBlockByNumber(line);
    return b.isValid() ? b.position() + line : -1;
}

int TextPane::LineCount() const
{
    TakeHeldText();
    return document()->blockCount();
}

int TextPane::CharFromPos(int x, int y) const
{
    TakeHeldText();
    return OffsetFromPosition(cursorForPosition(QPoint(x, y)).position());
}

// ---- font, lock, focus

QString TextPane::FontName() const
{
    return font().family();
}

void TextPane::SetFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

double TextPane::FontSize() const
{
    return font().pointSizeF();
}

void TextPane::SetFontSize(double points)
{
    if (points <= 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void TextPane::SetLocked(bool locked)
{
    m_locked = locked;
    setReadOnly(locked);
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TextPane::SetFocus()
{
    TakeHeldText();
    setFocus(Qt::OtherFocusReason);
}
