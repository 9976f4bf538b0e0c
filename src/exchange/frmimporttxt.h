#pragma once
// "Import Text": a delimited text file becomes a new XML document of data
// rows. The user chooses the file, the delimiter, the text qualifier, whether
// the first record names the fields and whether values go into attributes;
// the preview shows the fields as they will be written, and OK writes them
// from the preview's own model and opens the text as a new unnamed document.
//
// A file with a byte-order mark is read in that Unicode form, one whose
// bytes are UTF-8 as UTF-8, any other in the encoding chosen in cmbEncoding:
// each use of the dialog starts at "1252", a choice of the user's lasts for
// the rest of that use, and no setting is read or written. Choosing another
// encoding reads the file again in it. A file holding bytes its encoding
// cannot read, or a character no XML document can hold, is refused with its
// line and column and nothing of it is read.

#include "exchange/delimitedmodel.h"
#include "exchange/exchangedialog.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class frmImportTxt : public ExchangeDialog {
    Q_OBJECT
public:
    explicit frmImportTxt(QWidget* parent = nullptr);

    // The whole text of the file read last; empty until a file was read.
    QString msFileText;

    QPushButton* cmdOpenFile = nullptr;
    // The encoding the file is read in: the program's list of encodings.
    QLabel* lblEncoding = nullptr;
    QComboBox* cmbEncoding = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optChoose[5] = {};  // Tab, Semicolon, Comma, Space, Other:
    QLineEdit* txtOther = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbQualifier = nullptr;
    QCheckBox* chkFirst = nullptr;
    QCheckBox* chkUseAttr = nullptr;
    QTableView* grdSample = nullptr;
    DelimitedTextModel* grdSampleModel = nullptr;
    // Says where a quoted field opens that is never closed; empty otherwise.
    QLabel* lblQuoteNote = nullptr;

    void Form_Load();
    void cmdOpenFile_Click();
    // Reads the file into msFileText and the preview, in the encoding its
    // bytes choose or else the user's, which cmbEncoding then shows; false,
    // with a message, when it cannot be read or is refused (msFileText and
    // the preview are then empty).
    bool ReadTextFile(const QString& path);
    // The user chose an encoding: the file is read in it, and so is a file
    // chosen later in this use.
    void cmbEncoding_Click();
    // Splits msFileText again into the preview.
    void LoadTextToThisForm();
    QString GetQualifier() const;
    QString GetDelimiter() const;
    QStringList GetFieldName() const;
    QString GetResXML(const QString& indent) const;
    void OKButton_Click() override;
    void chkFirst_Click();
    void optChoose_Click(int index);
    void txtOther_Change();

private:
    bool ReadFileIn(const QString& path, const QString& encoding);
    bool ReadFileInWork(const QString& path, const QString& encoding);
    void ShowEncoding(const QString& encoding);

    // The encoding the user chose in this use ("1252" until then): a file
    // whose bytes choose none is read in it.
    QString m_chosenEncoding;
    // The file read last, to be read again in another encoding.
    QString m_path;
};
