/*
 * Lays out a fixed-size login dialog in twips and carries what is typed out to its opener. The
 * constructor only makes and wires the widgets; Form_Load fills the user name and password from
 * the shared login globals, so it has to run separately once the dialog exists. OK copies the
 * boxes into the public members before closing, while Cancel closes without touching them.
 * Exceptions inside the button handlers and Form_Load end there, reported under the handler's
 * name.
 */
#include "mainwindow/frmvsslogin.h"

#include "mainwindow/dialoglayout.h"
#include "mainwindow/tools.h"

#include "core/errorreporter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmVSSLogin::frmVSSLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVSSLogin"));
    setWindowTitle(QStringLiteral("Visual SourceSafe Login"));
    SetFixedClientTwips(this, 4500, 1800);

    // The index counts from 1 in the object name but from 0 in the array: index 3 makes
    // "lblLabels(3)" and fills lblLabels[2]. Only 1 to 3 fit.
    auto label = [this](int index, const QString& caption, double left, double top, double width, double height) {
        QLabel* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
        PlaceTwips(l, left, top, width, height);
        lblLabels[index - 1] = l;
        return l;
    };
    auto box = [this](const char* name, double left, double top, double width, double height) {
        QLineEdit* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        PlaceTwips(e, left, top, width, height);
        return e;
    };
    auto button = [this](const char* name, const QString& caption, double left, double top) {
        QPushButton* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);  // the dialog has no default button
        PlaceTwips(b, left, top, 1215, 375);
        return b;
    };

    // Made in tab order.
    cmdOK = button("cmdOK", QStringLiteral("OK"), 240, 1320);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), 1560, 1320);
    cmHelp = button("cmHelp", QStringLiteral("Help"), 3150, 1320);
    txtUN = box("txtUN", 1110, 120, 3255, 300);
    txtPW = box("txtPW", 1110, 450, 3255, 300);
    txtPW->setEchoMode(QLineEdit::Password);
    txtPW->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    txtDb = box("txtDb", 1110, 900, 1935, 300);
    QLabel* user = label(1, QStringLiteral("Username:"), 120, 150, 765, 195);
    QLabel* password = label(2, QStringLiteral("&Password:"), 120, 495, 735, 195);
    QLabel* database = label(3, QStringLiteral("Data&base:"), 120, 960, 735, 195);
    // A buddy takes the focus when its label's mnemonic is pressed: Alt+P goes to txtPW and Alt+B
    // to txtDb. "Username:" has no ampersand and so no such key.
    user->setBuddy(txtUN);
    password->setBuddy(txtPW);
    database->setBuddy(txtDb);
    FitLabelColumn({user, password, database}, {txtUN, txtPW, txtDb});
    cmbBrowse = button("cmbBrowse", QStringLiteral("Browse..."), 3150, 900);

    // Each call places its second widget right after its first, so the pairs must form one
    // unbroken chain, from cmdOK to cmbBrowse.
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmHelp);
    setTabOrder(cmHelp, txtUN);
    setTabOrder(txtUN, txtPW);
    setTabOrder(txtPW, txtDb);
    setTabOrder(txtDb, cmbBrowse);

    connect(cmdOK, &QPushButton::clicked, this, &frmVSSLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVSSLogin::cmdCancel_Click);
    connect(cmHelp, &QPushButton::clicked, this, &frmVSSLogin::cmHelp_Click);
    connect(cmbBrowse, &QPushButton::clicked, this, &frmVSSLogin::cmbBrowse_Click);
}

void frmVSSLogin::Form_Load()
{
    try {
        CentreOnScreen(this);
        txtUN->setText(gsVSSUser);
        txtPW->setText(gsVSSPassword);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmVSSLogin@Form_Load"));
    }
}

void frmVSSLogin::cmdOK_Click()
{
    try {
        // The copies come before accept(), because the opener reads the members once the dialog
        // has closed. The text is taken as typed, neither trimmed nor checked for being empty.
        msUN = txtUN->text();
        msPw = txtPW->text();
        msDb = txtDb->text();
        accept();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmVSSLogin@cmdOK_Click"));
    }
}

void frmVSSLogin::cmdCancel_Click()
{
    try {
        // The members keep what an earlier OK gave them, or stay empty if there was none.
        reject();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmVSSLogin@cmdCancel_Click"));
    }
}

void frmVSSLogin::cmHelp_Click()
{
    try {
        // msUN and msPw are set only by OK, so while the dialog is open the
        // help starts without a login.
        RunSourceControl(SourceControlStart(QStringLiteral("ss"), {QStringLiteral("help")}, msUN, msPw));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmVSSLogin@cmHelp_Click"));
    }
}

void frmVSSLogin::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Esc, so the key is taken here and the dialog stays open. Other keys,
    // and Esc with a modifier, go on to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmbBrowse_Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
