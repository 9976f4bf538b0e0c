/*
 * Asks which web to publish to and starts the publishing. msServer must be set before Form_Load,
 * which asks that server for its webs. The radio buttons decide which name box is enabled, which
 * one OK reads and whether PublishNewWeb or PublishToExistWeb runs. The name goes into gsWebName,
 * and while that is set the dialog opens with the existing web of that name selected.
 */
#include "exchange/frmpublish.h"

#include "core/encoding.h"
#include "core/globals.h"
#include "exchange/publish.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "platform/units.h"
#include "platform/urltext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmPublish::frmPublish(QWidget* parent)
    : ExchangeDialog(QStringLiteral("frmPublish"), QStringLiteral("Publishing"), parent)
{
    resize(TwipsToPixelsX(6600), TwipsToPixelsY(3000));

    auto* group = new QButtonGroup(this);
    optNew = new QRadioButton(QStringLiteral("Buid a New Web"), this);
    optNew->setObjectName(QStringLiteral("optNew"));
    Label1 = new QLabel(QStringLiteral("Web Name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNew = new QLineEdit(this);
    txtNew->setObjectName(QStringLiteral("txtNew"));
    Label1->setBuddy(txtNew);
    optExist = new QRadioButton(QStringLiteral("Append with a Existing Web"), this);
    optExist->setObjectName(QStringLiteral("optExist"));
    Label2 = new QLabel(QStringLiteral("Web Name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmbWebList = new QComboBox(this);
    cmbWebList->setObjectName(QStringLiteral("cmbWebList"));
    // Editable, so a web can be typed that the server did not list; a typed name is not added to
    // the list.
    cmbWebList->setEditable(true);
    cmbWebList->setInsertPolicy(QComboBox::NoInsert);
    cmbWebList->setEditText(QStringLiteral("<root web>"));
    Label2->setBuddy(cmbWebList);
    group->addButton(optNew);
    group->addButton(optExist);
    optNew->setChecked(true);

    cmdPre = NewButton(QStringLiteral("Previous"), QStringLiteral("cmdPre"), this);
    AddOkCancel(QStringLiteral("Publish"));

    auto* grid = new QGridLayout;
    grid->addWidget(optNew, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(txtNew, 1, 1);
    grid->addWidget(optExist, 2, 0, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(cmbWebList, 3, 1);
    grid->setColumnStretch(1, 1);
    QHBoxLayout* buttons = OkCancelRow();
    // Position 1 puts Previous directly after the first item of the button row.
    buttons->insertWidget(1, cmdPre);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(optNew, &QRadioButton::clicked, this, &frmPublish::optNew_Click);
    connect(optExist, &QRadioButton::clicked, this, &frmPublish::optExist_Click);
    connect(cmdPre, &QPushButton::clicked, this, &frmPublish::cmdPre_Click);
}

void frmPublish::Form_Load()
{
    try {
        ShowUIStatusHelp(*this);
        // The file may be a URL with a user name and password in it; they are taken out before it
        // is shown in the title.
        setWindowTitle(QStringLiteral("Publishing:") + RemoveUrlCredentials(gsCurrentFile) +
                       QStringLiteral("  To Web Server"));
        optNew->setChecked(true);
        // The handlers are connected to clicked, which setChecked does not emit, so the boxes are
        // enabled and disabled by a direct call here and below.
        optNew_Click();
        QStringList names;
        GetWebList(msServer, names);
        FillComboOrList(cmbWebList, names);
        // Set after the filling, so the text shown is this one whatever the list holds; a name
        // kept in gsWebName then replaces it.
        cmbWebList->setEditText(kDefaultWebSite);
        if (!gsWebName.isEmpty()) {
            optExist->setChecked(true);
            optExist_Click();
            cmbWebList->setEditText(gsWebName);
        }
    } catch (...) {
        ReportHere("Form_Load");
    }
}

void frmPublish::optNew_Click()
{
    txtNew->setEnabled(true);
    cmbWebList->setEnabled(false);
}

void frmPublish::optExist_Click()
{
    txtNew->setEnabled(false);
    cmbWebList->setEnabled(true);
}

void frmPublish::OKButton_Click()
{
    try {
        const bool isNew = optNew->isChecked();
        const QString web = isNew ? txtNew->text() : cmbWebList->currentText();
        // The web becomes a folder of the server: one name, not blank.
        if (Trim(web).isEmpty() || !IsWebFolderName(web)) {
            MsgBox(QStringLiteral("Please give a Web Name"), vbOKOnly);
            if (isNew)
                txtNew->setFocus();
            else
                cmbWebList->setFocus();
            return;
        }
        gsWebName = web;
        // The dialog leaves the screen first, so the questions and messages of the publishing do
        // not appear on top of it.
        hide();
        if (isNew)
            PublishNewWeb(msServer, gsWebName);
        else
            PublishToExistWeb(msServer, gsWebName);
        accept();
    } catch (...) {
        ReportHere("OKButton_Click");
    }
}

void frmPublish::cmdPre_Click()
{
    try {
        // Previous and Cancel both reject the dialog, and this flag is what tells them apart. It
        // is set first, so that it is in place when the caller gets control back.
        mbPrevious = true;
        reject();
    } catch (...) {
        ReportHere("cmdPre_Click");
    }
}
