#pragma once
// The about box (Help > About) and the help command (Help > Contents).

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The help file, in the program's folder.
inline const QString kHelpFileName = QStringLiteral("qnhelp.chm");
// The help file last opened by Help > Contents.
extern QString gsHelpFile;

// Where the system information program is configured: settings of section
// "AppInternal". "SysInfoPath" names the program; failing that,
// "SysInfoFolder" names a folder that holds it as kSysInfoProgramFile.
inline const QString kSysInfoPathKey = QStringLiteral("SysInfoPath");
inline const QString kSysInfoFolderKey = QStringLiteral("SysInfoFolder");
inline const QString kSysInfoProgramFile = QStringLiteral("sysinfo");
inline const QString kSysInfoUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// The major, minor and revision numbers ("0.1.0"), and the about box's
// text for them ("Version 0.1.0"). The version is written in one place, the
// project() of CMakeLists.txt, which CMake writes into the generated
// appversion.h.
QString VersionNumber();
QString VersionText();

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The one shared instance, made on first use as a child of `parent`.
    static frmAbout& Shared(QWidget* parent);

    QLabel* picLogo = nullptr;
    QLabel* lblProductShadow = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* Label3 = nullptr;  // the maker's web address
    QLabel* lblWarning = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void Form_Load();
    void cmdOk_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // Reads a text value of the settings store (application, section, key).
    // False, with KeyVal empty, when the value is missing or empty or takes
    // more than 1,024 bytes with its terminating zero; the text is cut at its
    // first zero character.
    static bool GetKeyValue(const QString& KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);
};
