#pragma once
// Modal interaction: message boxes, input boxes, the common dialog and modal
// forms all pass through here. The program shows Qt dialogs; tests install a
// responder that answers in order and records every prompt. A prompt asked
// while long work runs puts its progress dialog away until it is answered
// (WorkPause, longwork.h).

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Message box styles: one button set, plus one icon, plus a default button.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user chose.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// One request for the user's answer, as a responder sees it.
struct Prompt {
    enum class Kind { Message, Input, OpenFile, SaveFile, Color, Font, Printer, Form };
    Kind kind = Kind::Message;
    QString text;         // message or input prompt; the form's object name
    QString title;        // caption of the box or dialog
    int style = 0;        // message box style
    QString defaultText;  // input box default, file dialog's file name
    QString filter;       // file dialog filter as the caller set it
    int filterIndex = 0;
    int flags = 0;
};

// A responder's answer. `button` answers a message box; `text` an input box
// (or a file dialog: the chosen path); `cancelled` an input, file, colour,
// font or printer dialog; `value` a colour or a font size; `form` is run on a
// modal form in place of the user and its result is the form's result.
struct Answer {
    int button = vbOK;
    QString text;
    bool cancelled = false;
    double value = 0;
    int filterIndex = 0;
    std::function<int(QDialog&)> form;
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual Answer Respond(const Prompt& prompt, QDialog* form) = 0;
    virtual void Beep() {}
};

// nullptr puts the real dialogs back.
void SetResponder(Responder* responder);
Responder* CurrentResponder();

// The title that boxes carry when the caller gives none (the application's).
QString DefaultBoxTitle();

// A modal message box; returns the MsgBoxResult of the chosen button.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A modal input box; returns the typed text, or the empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// The platform's warning sound.
void Beep();
// A tooltip's text as the markup that shows it literally: the toolkit would
// otherwise read a text such as "&lt;" as rich text and show "<".
QString ToolTipMarkup(const QString& plainText);
// Shows a form modally and returns its result (QDialog::Accepted or Rejected).
int ShowModalForm(QDialog& form);
// The widget that parents the program's dialogs (the main window, when set).
void SetDialogParent(QWidget* parent);
QWidget* DialogParent();

// A box shown modally (a message box, an input box, a modal form, a dialog of
// the common dialog; also one a responder answers) has the activation while
// one of these lives: every box of the program is shown inside one.
class BoxShown {
public:
    BoxShown();
    ~BoxShown();
    BoxShown(const BoxShown&) = delete;
    BoxShown& operator=(const BoxShown&) = delete;
};
// How often a box took the activation or gave it back so far: two for every
// box. A key whose press and release see different counts had a box come
// between them: it ended an edit whose commit showed a box (a responder
// answers it at once, before the release), or it answered a box (on a
// desktop it goes down in the box and is let go, once the box has closed,
// over the window under it).
unsigned long long BoxTurns();
