#pragma once
// "Import Database Data": a query's result becomes a new XML document of data
// rows. Choosing a source lists its tables (views and system tables left
// out) and writes the default query for the first, "select * from " and the
// table's name quoted with the driver's identifier quote. The query may be
// edited and runs as typed. Preview shows the document, OK opens it as a new
// unnamed document (databasedialog.h); each runs the query anew.
//
// The document is the data-row form behind an XML declaration naming the
// chosen encoding: values as text (the driver's text form for numbers,
// dates and the like; hexadecimal for binary data), Null as empty.

#include "exchange/databasedialog.h"
#include "exchange/datarowdocument.h"

class OdbcResult;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

// The rows of a result as a data-row document, the result's column names as
// field names.
QString ResultDocument(OdbcResult& result, const DataRowFormat& format);

class frmImportDB : public DatabaseDialog {
    Q_OBJECT
public:
    explicit frmImportDB(QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QComboBox* cmbTable = nullptr;
    QPlainTextEdit* txtSQL = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbEnc = nullptr;

    void Form_Load();
    void Form_Activate() override;
    // Connects and lists the source's tables; the first writes the query.
    void LoadTableAndDefaultSQL();
    void cmbTable_Click();
    void cmbTable_Change();
    void txtSQL_Change();
    // The document, or "" when there is nothing to write (no source, no
    // query, a statement without columns, or a failure, which is told).
    QString GetResXML();

protected:
    QString Result() override { return GetResXML(); }
    // A new XML document.
    void OpenResult(const QString& text) override;
    void SourceChosen() override { LoadTableAndDefaultSQL(); }

private:
    // The identifier quote of the source whose tables are listed.
    QString m_quote;
};
