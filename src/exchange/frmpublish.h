#pragma once
// "Publishing": the second dialog of the publishing tool (publish.h). A new
// web is named in the box, an existing one chosen or typed in the list; the
// name must not be blank and must be one folder's name ("Please give a Web
// Name" otherwise). Publish closes the dialog and publishes gsPublishFolder;
// Previous returns to the connection dialog.

#include "exchange/exchangedialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPublish : public ExchangeDialog {
    Q_OBJECT
public:
    explicit frmPublish(QWidget* parent = nullptr);

    // The server published to, set before the dialog is loaded.
    QString msServer;
    // Set when the dialog was left by Previous.
    bool mbPrevious = false;

    QRadioButton* optNew = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtNew = nullptr;
    QRadioButton* optExist = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbWebList = nullptr;
    QPushButton* cmdPre = nullptr;

    void Form_Load();
    void optNew_Click();
    void optExist_Click();
    void OKButton_Click() override;
    void cmdPre_Click();
};
