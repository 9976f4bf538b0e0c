/*
 * Asks for a web server, checks it and leads on to the publishing dialog. The server's name
 * travels through the global gsWebServer: Form_Load fills the box from it, and OKButton_Click
 * writes the box's text back before the check. This dialog stays alive but hidden while the
 * publishing dialog runs, so that it can either come back or close with that dialog's result.
 */
#include "exchange/frmconnectwebserver.h"

#include "exchange/frmpublish.h"
#include "exchange/publish.h"
#include "platform/interaction.h"
#include "platform/units.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmConnectWebServer::frmConnectWebServer(QWidget* parent)
    : ExchangeDialog(QStringLiteral("frmConnectWebServer"), QStringLiteral("Connect To Web Server"), parent)
{
    resize(TwipsToPixelsX(5400), TwipsToPixelsY(2100));

    Frame1 = new QGroupBox(QStringLiteral("Destination Web Server:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmbServer = new QComboBox(Frame1);
    cmbServer->setObjectName(QStringLiteral("cmbServer"));
    cmbServer->setEditable(true);
    cmbServer->setInsertPolicy(QComboBox::NoInsert);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addWidget(cmbServer);

    AddOkCancel();
    cmHelp = NewButton(QStringLiteral("Help"), QStringLiteral("cmHelp"), this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(cmHelp);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);

    connect(cmHelp, &QPushButton::clicked, this, &frmConnectWebServer::cmHelp_Click);
}

void frmConnectWebServer::Form_Load()
{
    try {
        cmbServer->clear();
        // With no server remembered, or the local machine itself, the list stays empty and this
        // text stands alone in the box.
        cmbServer->setEditText(kLocalMachine);
        if (!gsWebServer.isEmpty() && gsWebServer != kLocalMachine) {
            cmbServer->addItem(gsWebServer);
            cmbServer->setCurrentIndex(0);
        }
    } catch (...) {
        ReportHere("Form_Load");
    }
}

void frmConnectWebServer::OKButton_Click()
{
    try {
        gsWebServer = cmbServer->currentText();
        if (!CanConnect(gsWebServer)) {
            cmbServer->setFocus();
            return;
        }
        hide();
        frmPublish publish(parentWidget());
        // The server is handed over before the publishing form loads and runs. The form is a local
        // of this block, so its mbPrevious and result() have to be read before the block ends.
        publish.msServer = gsWebServer;
        publish.Form_Load();
        ShowModalForm(publish);
        if (publish.mbPrevious) {
            // A fresh connection dialog in its place, not modal this time.
            Form_Load();
            setModal(false);
            show();
        } else {
            // The publishing dialog is gone: this one goes with it.
            done(publish.result());
        }
    } catch (...) {
        ReportHere("OKButton_Click");
    }
}

void frmConnectWebServer::cmHelp_Click() { ShowUIHelp(*this); }
