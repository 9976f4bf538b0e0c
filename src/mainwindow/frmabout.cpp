/*
 * Builds the about box and answers two Help menu commands of the main window. The box is a single
 * shared dialog: its constructor lays out the labels and buttons, and mnuHelpAbout_Click fetches
 * it, runs Form_Load to centre it and fill in the version, then shows it modally. Its second
 * button reads the settings store through GetKeyValue to find a system information program and
 * starts it. The help command looks for its file in the program's folder and hands it to the
 * platform launcher. Handlers catch exceptions and report them under their own names.
 */
#include "mainwindow/frmabout.h"

#include "mainwindow/dialoglayout.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/imagelist.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/sources.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "platform/settingsstore.h"
#include "platform/text.h"

#include "appversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>

#include <algorithm>

QString gsHelpFile;

QString VersionNumber()
{
    return QStringLiteral("%1.%2.%3").arg(kAppVersionMajor).arg(kAppVersionMinor).arg(kAppVersionRevision);
}

QString VersionText() { return QStringLiteral("Version ") + VersionNumber(); }

namespace {

// The parent owns the label. Plain text format keeps Qt from reading markup into a caption, and
// the position and size are in twips.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, double left, double top, double width,
                  double height)
{
    QLabel* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    PlaceTwips(l, left, top, width, height);
    return l;
}

// The platform the program was built for, as the about box names it.
QString PlatformText()
{
    // On a 64-bit Linux build, "linux" becomes "For 64-bit Linux". WordSize is the pointer size of
    // this build, so a 32-bit build says 32 even on a 64-bit system. The empty check guards the
    // access to the first character.
    QString system = QSysInfo::kernelType();
    if (!system.isEmpty())
        system[0] = system[0].toUpper();
    return QStringLiteral("For %1-bit %2").arg(QSysInfo::WordSize).arg(system);
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quillnode"));
    SetFixedClientTwips(this, 5400, 3840);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(frame, 120, 0, 5175, 2775);

    picLogo = new QLabel(frame);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(ApplicationIcon().pixmap(94, 88));
    // The logo is placed in pixels, to match its 94 by 88 pixmap, while its neighbours are placed
    // in twips.
    picLogo->setGeometry(12, 16, 94, 88);

    QFont display = font();
    display.setPointSizeF(24);
    display.setBold(true);
    // The shadow must be made before the name: later siblings are stacked above earlier ones. It
    // sits 22 twips right of the name and 17 below it.
    lblProductShadow = MakeLabel(frame, "lblProductShadow", QStringLiteral("Quillnode"), 1742, 257, 3300, 615);
    lblProductShadow->setFont(display);
    lblProductShadow->setStyleSheet(QStringLiteral("color: #b8b8b8;"));
    lblProductName = MakeLabel(frame, "lblProductName", QStringLiteral("Quillnode"), 1720, 240, 3300, 615);
    lblProductName->setFont(display);

    // This text stands until Form_Load replaces it with VersionText().
    lblVersion = MakeLabel(frame, "lblVersion", QStringLiteral("Version 2.1"), 1740, 900, 3300, 255);
    lblPlatform = MakeLabel(frame, "lblPlatform", PlatformText(), 1740, 1200, 3300, 255);
    lblCompany = MakeLabel(frame, "lblCompany", QStringLiteral("Tallowick"), 1740, 1620, 3300, 255);
    lblCopyright = MakeLabel(frame, "lblCopyright", QStringLiteral("Copyright \u00A9 Tallowick"),
                             1740, 1920, 3300, 255);
    Label3 = MakeLabel(frame, "Label3", WebAddress(), 1740, 2220, 3300, 255);

    lblWarning = MakeLabel(this, "lblWarning",
                           QStringLiteral("Warning: this program is protected by copyright law. Copying or "
                                          "distributing it, or any part of it, without the maker's permission "
                                          "is not allowed."),
                           120, 2880, 3840, 855);
    lblWarning->setWordWrap(true);
    QFont small = lblWarning->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblWarning->setFont(small);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    PlaceTwips(cmdOK, 4080, 2895, 1215, 375);
    cmdOK->setDefault(true);  // Enter; Esc closes the box as well
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Without this, the button would become the default while it has the focus, and Enter would
    // run it instead of OK.
    cmdSysInfo->setAutoDefault(false);
    PlaceTwips(cmdSysInfo, 4080, 3345, 1215, 375);
    // The two buttons share one width, wide enough for both captions, and
    // keep their right edge.
    const int width = std::max({cmdOK->width(), cmdOK->sizeHint().width(), cmdSysInfo->sizeHint().width()});
    // QRect::right() is the last pixel inside, hence the + 1. A button at x 272 and 81 wide has
    // right() 352; widened to 90 it moves to x 263 and still ends at 352.
    for (QPushButton* b : {cmdOK, cmdSysInfo})
        b->setGeometry(b->geometry().right() + 1 - width, b->y(), width, b->height());

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

frmAbout& frmAbout::Shared(QWidget* parent)
{
    // The pointer clears itself when the dialog is destroyed with its parent, so the next call
    // makes a new one. While the dialog lives, the parent argument is ignored.
    static QPointer<frmAbout> shared;
    if (!shared)
        shared = new frmAbout(parent);
    return *shared;
}

void frmAbout::Form_Load()
{
    try {
        CentreOnScreen(this);
        lblVersion->setText(VersionText());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmAbout.Form_Load"));
    }
}

void frmAbout::cmdOk_Click()
{
    try {
        // Accepting hides the dialog without deleting it, so Shared can return it again.
        accept();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmAbout@cmdOk_Click"));
    }
}

void frmAbout::cmdSysInfo_Click()
{
    try {
        StartSysInfo();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmAbout@cmdSysInfo_Click"));
    }
}

void frmAbout::StartSysInfo()
{
    bool started = false;
    try {
        QString path;
        // A full path is taken as it stands, and a wrong one shows up as a failed start. The
        // folder setting is read only when this one gives nothing, and its result must exist:
        // "/opt/tools" becomes "/opt/tools/sysinfo".
        bool found = GetKeyValue(gsAppName, kAppInternal, kSysInfoPathKey, path);
        if (!found && GetKeyValue(gsAppName, kAppInternal, kSysInfoFolderKey, path)) {
            path = path + QDir::separator() + kSysInfoProgramFile;
            found = FileExist(path);
        }
        if (found) {
            ProgramStart start;
            start.program = path;
            started = Launcher().StartProgram(start);
        }
    } catch (...) {
        // A failure here ends in the same message as a missing setting, not in an error report.
        started = false;
    }
    if (!started)
        MsgBox(kSysInfoUnavailable, vbOKOnly);
}

bool frmAbout::GetKeyValue(const QString& KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    constexpr int kBufferBytes = 1024;
    try {
        QString value = GetSetting(KeyRoot, KeyName, SubKeyRef);
        // The limit counts UTF-8 bytes, not characters, and is tested before the cut at a zero:
        // 1,023 bytes pass, 1,024 do not.
        if (value.toUtf8().size() + 1 > kBufferBytes) {
            KeyVal.clear();
            return false;
        }
        const int zero = value.indexOf(QChar(0));
        if (zero >= 0)
            value.truncate(zero);
        // A value that starts with a zero character is empty by now, so it counts as not found.
        KeyVal = value;
        return !value.isEmpty();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmAbout@GetKeyValue"));
    }
    KeyVal.clear();
    return false;
}

// ---------------------------------------------------------------- Help menu

void frmMDIMain::mnuHelpContents_Click()
{
    try {
        // The global path is completed in place and keeps its closing separator, so later calls
        // find it ready and add no second one.
        if (gsAppPath.isEmpty())
            gsAppPath = Trim(QCoreApplication::applicationDirPath());
        if (!gsAppPath.endsWith(QDir::separator()))
            gsAppPath += QDir::separator();
        const QString file = gsAppPath + kHelpFileName;
        if (!FileExist(file)) {
            MsgBox(QStringLiteral("The help file \"") + file + QStringLiteral("\" was not found."), vbExclamation);
            return;
        }
        // Set only once the file is known to exist; a failed search leaves the previous name.
        gsHelpFile = file;
        (void)Launcher().OpenDocument(file);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuHelpContents_Click"));
    }
}

void frmMDIMain::mnuHelpAbout_Click()
{
    try {
        frmAbout& about = frmAbout::Shared(this);
        about.Form_Load();
        ShowModalForm(about);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuHelpAbout_Click"));
    }
}
