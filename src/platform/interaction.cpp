/*
 * Shows the program's modal boxes and forms, or hands each request to the installed responder
 * instead. Message boxes, input boxes and forms follow the same path: they pause long work, count
 * the box as shown, then ask the responder or run the Qt dialog. The responder, the dialog parent
 * and the box counter are state shared by the whole program, held without locking.
 */
#include "platform/interaction.h"

#include "platform/longwork.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

namespace {
// Not owned: whoever installs a responder keeps it alive until it is replaced or set back to null.
Responder* g_responder = nullptr;
// Becomes null by itself when the window is destroyed, so later boxes open without a parent.
QPointer<QWidget> g_dialogParent;
unsigned long long g_boxTurns = 0;

QMessageBox::Icon IconOf(int style)
{
    // The icon is a value within these bits, not a flag: vbExclamation is 48, which is 16 and 32
    // together, so testing single bits would take it for vbCritical.
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

QList<ButtonSpec> ButtonsOf(int style)
{
    // The low three bits hold the button set; the unassigned values 6 and 7 fall back to a lone
    // OK. The order of each list matters, since the default button is picked by its index.
    switch (style & 0x7) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}
}  // namespace

void SetResponder(Responder* responder) { g_responder = responder; }
Responder* CurrentResponder() { return g_responder; }

BoxShown::BoxShown() { ++g_boxTurns; }
BoxShown::~BoxShown() { ++g_boxTurns; }
unsigned long long BoxTurns() { return g_boxTurns; }

void SetDialogParent(QWidget* parent) { g_dialogParent = parent; }
QWidget* DialogParent() { return g_dialogParent.data(); }

QString DefaultBoxTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quillnode") : name;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const QString caption = title.isEmpty() ? DefaultBoxTitle() : title;
    // Both guards stand before the responder branch, so an answered prompt pauses work and counts
    // its two turns just as a real box does. They end in reverse order on every return.
    const WorkPause pause;
    const BoxShown shown;
    if (g_responder) {
        Prompt p;
        p.kind = Prompt::Kind::Message;
        p.text = prompt;
        p.title = caption;
        p.style = style;
        return g_responder->Respond(p, nullptr).button;
    }
    QMessageBox box(IconOf(style), caption, prompt, QMessageBox::NoButton, DialogParent());
    // Keeps Qt from reading a prompt that contains tags as rich text.
    box.setTextFormat(Qt::PlainText);
    const QList<ButtonSpec> buttons = ButtonsOf(style);
    for (const ButtonSpec& b : buttons)
        box.addButton(b.button);
    // vbYesNo + vbDefaultButton2 is 260: its low bits give Yes and No, and bit 256 gives index 1,
    // so No is the default. An index past the last button sets no default.
    const int defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);
    box.exec();
    const auto chosen = box.standardButton(box.clickedButton());
    for (const ButtonSpec& b : buttons)
        if (b.button == chosen)
            return b.result;
    // Closed with Escape or the close box: Cancel when there is one, else the only button.
    for (const ButtonSpec& b : buttons)
        if (b.result == vbCancel)
            return vbCancel;
    // A box of several buttons without Cancel, such as vbYesNo, yields vbCancel here, a result
    // that none of its buttons carries.
    return buttons.size() == 1 ? buttons.front().result : vbCancel;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString caption = title.isEmpty() ? DefaultBoxTitle() : title;
    const WorkPause pause;
    const BoxShown shown;
    if (g_responder) {
        Prompt p;
        p.kind = Prompt::Kind::Input;
        p.text = prompt;
        p.title = caption;
        p.defaultText = defaultText;
        const Answer a = g_responder->Respond(p, nullptr);
        return a.cancelled ? QString() : a.text;
    }
    bool ok = false;
    const QString text =
        QInputDialog::getText(DialogParent(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    // An empty result may mean Cancel or an accepted empty field; callers cannot tell them apart
    // by isEmpty().
    return ok ? text : QString();
}

void Beep()
{
    if (g_responder) {
        g_responder->Beep();
        return;
    }
    QApplication::beep();
}

// With a responder the form is never executed here: its function works on the form directly, and
// without one the result is whatever the form already holds.
int ShowModalForm(QDialog& form)
{
    const WorkPause pause;
    const BoxShown shown;
    if (g_responder) {
        Prompt p;
        p.kind = Prompt::Kind::Form;
        p.text = form.objectName();
        p.title = form.windowTitle();
        const Answer a = g_responder->Respond(p, &form);
        if (a.form)
            return a.form(form);
        return form.result();
    }
    return form.exec();
}

QString ToolTipMarkup(const QString& plainText)
{
    // Escapes the markup characters, so "<b>" is shown as typed, and keeps the text's own spacing
    // and line breaks without wrapping.
    return Qt::convertFromPlainText(plainText, Qt::WhiteSpaceNoWrap);
}
