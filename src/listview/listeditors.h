#pragma once
// The in-place editors that lie over a list's cells: a multi-line text box
// with a vertical bar and a combo box. Each carries a Tag (the column it
// edits, ColumnTag) and tells its owner of its focus and keys.
//
// Focus counts only when it moves inside the program's window: a pop-up menu
// or a dialog that opens over the editor, or another program, takes nothing
// from it (the editor gets it back as it was), so the owner hears neither a
// loss nor a gain from them.

#include "platform/listcontrol.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>

class ListTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ListTextBox(QWidget* parent = nullptr);

    QString Tag;

    // The text with the document's line breaks (CR LF). A text the user did
    // not change comes back exactly as it was put in.
    QString Text() const;
    void SetText(const QString& text);
    // The caret as a position in the text as shown (a line break counts one),
    // and the length of that text.
    int SelStart() const;
    void SetSelStart(int position);
    int ShownLength() const;
    // Replaces the selection with the text.
    void SetSelText(const QString& text);

    // The owner's handlers. KeyDown sees every key before the box does, Tab
    // included (the box never takes a Tab); it returns true when it used the
    // key, which then does nothing more. The Ctrl key itself (17) is told
    // when it is let go without another key pressed meanwhile.
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<bool(int16_t KeyCode, int16_t Shift)> KeyDown;
    // Ctrl+C, Ctrl+X and Ctrl+V (67, 88, 86), when the owner takes them for
    // its view's clipboard commands (keyrouting.h, rule 3); without it the
    // box copies, cuts and pastes in its own text.
    std::function<void(int16_t KeyCode)> ClipboardKey;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_ctrlAlone = false;  // Ctrl is down and no other key came since
    QString m_given;  // the text as SetText was given it
    QString m_shown;  // and as the box shows it
};

class ListComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ListComboBox(bool editable, QWidget* parent = nullptr);

    QString Tag;
    QString Text() const { return currentText(); }
    void SetText(const QString& text);

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// An open editor over a list's row carries its column (ListColumn: the
// value cell or the text cell) in its Tag as text, "1" or "2"; ColumnTag
// writes it, TagColumn reads it back (the name column for an empty Tag).
QString ColumnTag(ListColumn column);
ListColumn TagColumn(const QString& tag);

// The text an editor over a list cell writes into a row of the kind (the
// node type): in an attribute's value (the value cell of an attribute row)
// and in the values of an element's attribute list (the value cell of an
// element row), a tab or line break typed or pasted goes as its character
// reference; any other cell takes the text as typed.
QString CellTextToWrite(const QString& typed, ListColumn column, XmlNodeType rowKind);

// The program's key number of a key press, as the editors' owners read it:
// inputcodes.h's numbers, with kKeyCtrl for the Ctrl key itself.
int16_t EditorKeyCode(const class QKeyEvent* event);
// Whether a focus change of this reason is a move inside the window.
bool FocusMovedInWindow(Qt::FocusReason reason);
