#include "platform/keyrouting.h"

#include "platform/inputcodes.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// An in-place editor's table: its editing keys.
bool EditingKey(int16_t KeyCode, int16_t Shift)
{
    if ((Shift & kCtrlBit) == 0)
        return false;
    switch (KeyCode) {
    case kKeyA:
    case kKeyC:
    case kKeyV:
    case kKeyX:
    case kKeyY:
    case kKeyZ:
        return true;
    default:
        return false;
    }
}

// The editing of an editing key, in the editor's own text.
template <class Box>
void Edit(Box* box, int16_t KeyCode)
{
    switch (KeyCode) {
    case kKeyA: box->selectAll(); break;
    case kKeyC: box->copy(); break;
    case kKeyX: box->cut(); break;
    case kKeyV: box->paste(); break;
    case kKeyZ: box->undo(); break;
    case kKeyY: box->redo(); break;
    default: break;
    }
}

void EditInPlace(QWidget* editor, int16_t KeyCode, const KeyRouting::ClipboardCommand& clipboard)
{
    if (clipboard && (KeyCode == kKeyC || KeyCode == kKeyX || KeyCode == kKeyV)) {
        clipboard(KeyCode);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (QLineEdit* line = combo->lineEdit())
            Edit(line, KeyCode);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        Edit(line, KeyCode);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(editor)) {
        Edit(box, KeyCode);
    }
}

// The keys that went down in a routed control and are not let go yet: the
// control and whether Ctrl was held.
struct PressedKey {
    QPointer<QWidget> control;
    bool ctrl = false;
};

QHash<int, PressedKey>& PressedKeys()
{
    static QHash<int, PressedKey> keys;
    return keys;
}

// A key of a control inside this one (an editor over a view) that Qt hands
// on to it: it is the inner control's.
bool FromInside(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != control && control->isAncestorOf(focus);
}

// Whether a key with Ctrl, or a Tab, is of the table.
bool OfTable(const KeyRouting::KeyTable& table, const QKeyEvent* e)
{
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    const int16_t code = KeyCodeOf(e);
    return (ctrl || tab) && code != 0 && table(code, ShiftOf(e->modifiers()));
}

bool Claimed(const QWidget* control, const KeyRouting::KeyTable& table, const QKeyEvent* e)
{
    return !FromInside(control) && OfTable(table, e);
}

// The rule on one event of the control; true when it took the event.
bool RouteEvent(QWidget* control, const KeyRouting::KeyTable& table, bool editor,
                const KeyRouting::ClipboardCommand& clipboard, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (Claimed(control, table, e)) {
            e->accept();
            return true;
        }
        // The menus' key: the control claims none for itself.
        if ((e->modifiers() & Qt::ControlModifier) && !FromInside(control)) {
            e->ignore();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (FromInside(control))
            return false;
        // Every press aimed here is noted, so that its release is known for
        // this control's, and a release of a press made elsewhere is not
        // taken for one.
        if (!e->isAutoRepeat())
            PressedKeys().insert(e->key(), {control, (e->modifiers() & Qt::ControlModifier) != 0});
        if (!editor || !OfTable(table, e))
            return false;
        // Accepted first: a command may close the editor meanwhile.
        e->accept();
        EditInPlace(control, KeyCodeOf(e), clipboard);
        return true;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->isAutoRepeat())
            return false;
        bool elsewhere = FromInside(control);
        const auto down = PressedKeys().constFind(e->key());
        if (down == PressedKeys().constEnd()) {
            // No routed control took its press: it went down in a control
            // that does not route its keys, or the menus' shortcut took it.
            elsewhere = true;
        } else if (!elsewhere) {
            elsewhere = down->control != control;
            if (!elsewhere && down->ctrl)
                e->setModifiers(e->modifiers() | Qt::ControlModifier);
            PressedKeys().erase(down);
        }
        // A key of this table that went down in another control (an editor
        // inside this one, the control the focus left, one that routes no
        // keys) does nothing here.
        if (elsewhere && OfTable(table, e)) {
            e->accept();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

class KeyRouter : public QObject {
public:
    KeyRouter(QWidget* control, KeyRouting::KeyTable table, bool editor, KeyRouting::ClipboardCommand clipboard)
        : QObject(control), m_control(control), m_table(std::move(table)), m_editor(editor),
          m_clipboard(std::move(clipboard))
    {
    }

    bool Claims(const QKeyEvent* e) const { return Claimed(m_control, m_table, e); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_control && RouteEvent(m_control, m_table, m_editor, m_clipboard, event);
    }

private:
    QWidget* m_control;
    KeyRouting::KeyTable m_table;
    bool m_editor;
    KeyRouting::ClipboardCommand m_clipboard;
};

const KeyRouter* RouterOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    for (const QObject* child : control->children())
        if (const auto* router = dynamic_cast<const KeyRouter*>(child))
            return router;
    return nullptr;
}

void Install(QWidget* control, KeyRouting::KeyTable table, bool editor, KeyRouting::ClipboardCommand clipboard = {})
{
    if (!control || RouterOf(control))
        return;
    // Installed after the control's own filters, it sees each key first.
    control->installEventFilter(new KeyRouter(control, std::move(table), editor, std::move(clipboard)));
}

}  // namespace

namespace KeyRouting {

void Route(QWidget* control, KeyTable table) { Install(control, std::move(table), false); }

void RouteEditor(QWidget* editor, ClipboardCommand clipboard)
{
    Install(editor, EditingKey, true, std::move(clipboard));
}

bool EditorEvent(QWidget* editor, QEvent* event, const ClipboardCommand& clipboard)
{
    return RouteEvent(editor, EditingKey, true, clipboard, event);
}

bool Claims(const QWidget* control, const QKeyEvent* event)
{
    const KeyRouter* router = RouterOf(control);
    return router && router->Claims(event);
}

}  // namespace KeyRouting
