#pragma once
// "Export Text": the active XML window's elements as delimited text, from its
// table grids (frmXMLEdit::GetTreeNodeResText). The dialog only gathers the
// options: the delimiter, whether the first row names the fields, attribute
// or element mode, how many levels, and whether to start at the selected
// node. Preview shows the text; OK asks for a file (".txt" added to a name
// without an extension; an existing file replaced only when the user says
// so) and writes the text and one more line end. Each opening starts from
// the state below; nothing is remembered between uses.
//
// Building the text shows the window's table tab and ends with the start
// node selected. Without an XML window in front there is nothing to export:
// the user is told and nothing is written.

#include "exchange/exchangedialog.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TextPane;
class frmXMLEdit;

class frmExportTxt : public ExchangeDialog {
    Q_OBJECT
public:
    explicit frmExportTxt(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optChoose[5] = {};  // Tab, Semicolon (;), Comma (,), Space, Other:
    QLineEdit* txtOther = nullptr;
    QCheckBox* chkFirst = nullptr;
    QCheckBox* chkUseAttr = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optLimitLs = nullptr;
    QLineEdit* txtLs = nullptr;  // in the gap of optLimitLs's caption
    QCheckBox* chkOnlySelected = nullptr;
    QPushButton* cmdPreview = nullptr;
    TextPane* txtSample = nullptr;

    QString GetDelimiter() const;
    // The export text of the active XML window with the options chosen;
    // "" when the level box gives 0 levels or there is no XML window.
    QString GetResXML();
    void cmdPreview_Click();
    void OKButton_Click() override;
    void optChoose_Click(int index);
    void txtLs_GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The active XML window; nullptr, after telling the user, when there is none.
    frmXMLEdit* ExportWindow() const;
    void PlaceLevelBox();
};
