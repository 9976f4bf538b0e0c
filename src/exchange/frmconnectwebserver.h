#pragma once
// "Connect To Web Server": the first dialog of the publishing tool
// (publish.h). The server is typed or chosen (the local machine at first, the
// server confirmed last in this run when there is one); OK checks that it has
// "Default Web Site" and leads to the publishing dialog, hiding this one
// meanwhile. Publish and Cancel there close both; Previous brings this dialog
// back, no longer modal.

#include "exchange/exchangedialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;

class frmConnectWebServer : public ExchangeDialog {
    Q_OBJECT
public:
    explicit frmConnectWebServer(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QComboBox* cmbServer = nullptr;
    QPushButton* cmHelp = nullptr;

    void Form_Load();
    void OKButton_Click() override;
    void cmHelp_Click();
};
