#include "listview/listeditors.h"

#include "core/nodekeys.h"
#include "platform/inputcodes.h"
#include "platform/keyrouting.h"
#include "platform/text.h"
#include "platform/xmldom.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The box's text as it holds it: paragraphs and line breaks as "\n".
QString RawShown(const QPlainTextEdit& box)
{
    QString text = box.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

// A text for the box: the document's CR LF breaks as the box's single ones.
QString ForBox(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    return QString(text).replace(kCrLf, QStringLiteral("\n"));
}

}  // namespace

QString ColumnTag(ListColumn column) { return QString::number(int(column)); }

ListColumn TagColumn(const QString& tag) { return ListColumn(int(Val(tag))); }

QString CellTextToWrite(const QString& typed, ListColumn column, XmlNodeType rowKind)
{
    if (column != ListColumn::Value)
        return typed;
    if (rowKind == NODE_ATTRIBUTE)
        return AttributeValueWithReferences(typed);
    if (rowKind == NODE_ELEMENT)
        return AttributeStringWithReferences(typed);
    return typed;
}

int16_t EditorKeyCode(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        return kKeyCtrl;
    return KeyCodeOf(event);
}

bool FocusMovedInWindow(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

namespace {

// The focus left the editor for another control of its window (not for a
// pop-up, such as the combo's own list, a dialog or another program).
bool LeftWithinWindow(const QWidget& editor, const QFocusEvent& event)
{
    const QWidget* now = QApplication::focusWidget();
    return FocusMovedInWindow(event.reason()) && (!now || now->window() == editor.window());
}

}  // namespace

// ------------------------------------------------------------ the text box

ListTextBox::ListTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    // As tall as a row of the list: the text starts at the top edge.
    document()->setDocumentMargin(1);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

QString ListTextBox::Text() const
{
    const QString shown = RawShown(*this);
    if (shown == m_shown)
        return m_given;
    return QString(shown).replace(QLatin1Char('\n'), kCrLf);
}

void ListTextBox::SetText(const QString& text)
{
    setPlainText(ForBox(text));
    m_given = text;
    m_shown = RawShown(*this);
}

int ListTextBox::SelStart() const { return textCursor().position(); }

void ListTextBox::SetSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, ShownLength()));
    setTextCursor(cursor);
}

int ListTextBox::ShownLength() const { return std::max(0, document()->characterCount() - 1); }

void ListTextBox::SetSelText(const QString& text) { textCursor().insertText(ForBox(text)); }

bool ListTextBox::event(QEvent* event)
{
    // The box's editing keys (keyrouting.h) are done before anything else;
    // they are another key for the Ctrl key let go below.
    if (KeyRouting::EditorEvent(this, event, ClipboardKey)) {
        if (event->type() == QEvent::KeyPress)
            m_ctrlAlone = false;
        return true;
    }
    // The Ctrl key pressed alone counts when it is let go with no other key
    // pressed meanwhile, so that Ctrl+A, Ctrl+C, Ctrl+V and the like stay
    // the box's own: the key handler sees Ctrl (kKeyCtrl, with Ctrl held) on its
    // release, never on its press, and moves the edit from the value to the
    // text then.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && m_ctrlAlone) {
            m_ctrlAlone = false;
            if (KeyDown)
                KeyDown(kKeyCtrl, int16_t(ShiftOf(key->modifiers()) | kCtrlBit));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int16_t code = EditorKeyCode(key);
        if (code == kKeyCtrl) {
            m_ctrlAlone = !key->isAutoRepeat() || m_ctrlAlone;
            return QPlainTextEdit::event(event);
        }
        m_ctrlAlone = false;
        const int16_t shift = ShiftOf(key->modifiers());
        const bool used = KeyDown && KeyDown(code, shift);
        // Tab never reaches the box: it neither puts a tab in nor moves on.
        if (used || code == kKeyTab) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void ListTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (GotFocus && FocusMovedInWindow(event->reason()))
        GotFocus();
}

void ListTextBox::focusOutEvent(QFocusEvent* event)
{
    m_ctrlAlone = false;
    QPlainTextEdit::focusOutEvent(event);
    if (LostFocus && LeftWithinWindow(*this, *event))
        LostFocus();
}

// ------------------------------------------------------------ the combo box

ListComboBox::ListComboBox(bool editable, QWidget* parent) : QComboBox(parent)
{
    setEditable(editable);
    // Enter keeps the list as it is: a typed value is the combo's text only.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    KeyRouting::RouteEditor(this);
}

void ListComboBox::SetText(const QString& text) { setCurrentText(text); }

void ListComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (GotFocus && FocusMovedInWindow(event->reason()))
        GotFocus();
}

void ListComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (LostFocus && LeftWithinWindow(*this, *event))
        LostFocus();
}
