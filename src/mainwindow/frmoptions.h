#pragma once
// The options dialog: the settings of section "AppInternal" that the user can
// change (the encoding of new documents, the tree's caption and tooltip
// lengths, the text panes' font and the four colours of the text view).
// Apply and OK store what changed and give the active document window's
// panes the new font and colours.

#include <QDialog>
#include <QString>
#include <cstdint>

class CommonDialog;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // The colour and font buttons use `commonDialog` (the main window's).
    explicit frmOptions(CommonDialog& commonDialog, QWidget* parent = nullptr);

    QTabBar* tbsOptions = nullptr;
    QFrame* picOptions[2] = {nullptr, nullptr};
    QGroupBox* fraSample1 = nullptr;
    QComboBox* cmbEnc = nullptr;
    QLineEdit* txtTTLen = nullptr;
    QLineEdit* txtTNTLen = nullptr;
    QLineEdit* txtUndoSteps = nullptr;  // hidden: the undo steps are not changed here
    QGroupBox* fraColors = nullptr;
    QLineEdit* txtComment = nullptr;    // colour samples 0 to 3
    QLineEdit* txtSlash = nullptr;
    QLineEdit* txtGL = nullptr;
    QLineEdit* txtEqual = nullptr;
    QPushButton* cmdColor[4] = {nullptr, nullptr, nullptr, nullptr};
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtFontName = nullptr;
    QPushButton* cmdFont = nullptr;
    QComboBox* cmbSize = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    void Form_Load();
    void tbsOptions_Click();
    void cmdColor_Click(int Index);
    void cmdFont_Click();
    // Stores the dialog's values; false, with a message and nothing stored,
    // when a number is out of range.
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Stores a colour that differs from the value in force, written with a
    // sign position (" 255").
    void SaveChangedSetting(int32_t& setting, int32_t newValue, const QString& key);
    // The text colour of sample 0 (comment) to 3 (equals); other indexes do nothing.
    void SetSampleColor(int index, int32_t colour);
    int32_t SampleColor(int index) const;

private:
    QLineEdit* Sample(int index) const;

    CommonDialog& m_dialog;
};
