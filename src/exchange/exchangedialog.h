#pragma once
// What every dialog of data exchange and publishing shares: its name and
// caption, the OK and Cancel buttons, the way its handlers report an error,
// and the few controls several of them build alike.
//
// The dialog's class name is its object name and the first half of every
// error report its handlers make ("frmImportDB@cmdPre_Click"). OK is the
// dialog's default button and each dialog answers it in its own
// OKButton_Click; Cancel closes the dialog without a result. Every other
// button is one Enter does not press. A control is made where it stands in
// the dialog's tab order, which follows the order the controls are made in.

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QPushButton;
class TextPane;

// Empty, or blanks only: a box or a source the user left without content.
bool BlanksOnly(const QString& text);

// A push button that Enter does not press.
QPushButton* NewButton(const QString& caption, const QString& name, QWidget* parent);
// The pane "txtSample" a preview is shown in: locked, scrolled and copied,
// never edited.
TextPane* NewPreviewPane(QWidget* parent);

class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    virtual void OKButton_Click() = 0;
    void CancelButton_Click();

protected:
    ExchangeDialog(const QString& className, const QString& caption, QWidget* parent);
    // Makes OK (the default button, captioned `okCaption`) and Cancel, each
    // wired to its handler.
    void AddOkCancel(const QString& okCaption = QStringLiteral("OK"));
    // A row with OK and Cancel at its right end.
    QHBoxLayout* OkCancelRow() const;
    // Reports the error being handled under this dialog's `procedure` (call
    // only inside a catch block), by the name HereName gives.
    void ReportHere(const char* procedure) const;
    QString HereName(const char* procedure) const;

private:
    const QString m_className;
};
