// The about box, its system information button and Help > Contents.

#include "fakelauncher.h"
#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmabout.h"
#include "mainwindow/frmmdimain.h"
#include "platform/settingsstore.h"

#include "appversion.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {
// The settings in the system information test are written and cleared under this name, and the
// same string goes into gsAppName.
const QString kApp = QStringLiteral("Quillnode");
}

TEST(AboutBox, ShowsTheProductAndTheBuildsVersion)
{
    frmMDIMain w;
    // Handlers are registered before the menu action runs because the box is answered while
    // trigger() is still executing. This one serves the first showing and makes the label checks
    // from inside it.
    Responder().Form([](QDialog& d) {
        auto& about = static_cast<frmAbout&>(d);
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quillnode"));
        EXPECT_EQ(about.lblProductName->text(), QStringLiteral("Quillnode"));
        EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version %1.%2.%3")
                                                .arg(kAppVersionMajor)
                                                .arg(kAppVersionMinor)
                                                .arg(kAppVersionRevision));
        EXPECT_EQ(about.lblCompany->text(), QStringLiteral("Tallowick"));
        // The first letter of the kernel type is raised, so a 64-bit build on a kernel reporting
        // "linux" expects "For 64-bit Linux". WordSize is the width of the build, not of the
        // machine.
        EXPECT_EQ(about.lblPlatform->text(), QStringLiteral("For %1-bit ").arg(QSysInfo::WordSize) +
                                                 QSysInfo::kernelType().left(1).toUpper() +
                                                 QSysInfo::kernelType().mid(1));
        EXPECT_EQ(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
        EXPECT_TRUE(about.cmdOK->isDefault());
        // The click comes before result() is read, so the handler returns what the OK button left
        // in the dialog.
        about.cmdOK->click();
        return about.result();
    });
    Responder().Form([](QDialog& d) { return d.result(); });
    w.MenuItem(QStringLiteral("mnuHelpAbout"))->trigger();
    w.MenuItem(QStringLiteral("mnuHelpAbout"))->trigger();
    // One shared box, shown each time.
    ASSERT_EQ(Responder().prompts.size(), 2);
    EXPECT_EQ(Responder().prompts[0].text, QStringLiteral("frmAbout"));
    EXPECT_EQ(&frmAbout::Shared(&w), &frmAbout::Shared(nullptr));
}

TEST(AboutBox, SystemInformationProgram)
{
    gsAppName = kApp;
    const QString folder = TestDir() + QStringLiteral("/tools");
    QDir().mkpath(folder);
    const QString inFolder = folder + QLatin1Char('/') + kSysInfoProgramFile;
    // SysInfoPath wins over the folder: "a program" sets both and has the file in place, yet only
    // the path is started. The length limit lies between the last two cases: 1023 characters are
    // launched, 1024 count as no usable value.
    const struct {
        const char* name;
        QString path;    // SysInfoPath, "" for none
        QString folder;  // SysInfoFolder, "" for none
        bool fileInFolder;
        bool installed;
        // This records the attempt, not its success: "/opt/none" is expected here although the
        // launcher refuses it and the message follows.
        QString started;  // "" when nothing may start
        bool unavailable;
    } cases[] = {
        {"nothing configured", {}, {}, false, true, {}, true},
        {"only a folder, without the program", {}, folder, false, true, {}, true},
        {"only a folder, with the program", {}, folder, true, true, inFolder, false},
        {"a program", QStringLiteral("/opt/info/bin/info tool"), folder, true, true,
         QStringLiteral("/opt/info/bin/info tool"), false},
        {"a program that does not start", QStringLiteral("/opt/none"), {}, false, false, QStringLiteral("/opt/none"), true},
        {"a value too long to read", QString(1024, QLatin1Char('x')), {}, false, true, {}, true},
        {"a value just short enough", QString(1023, QLatin1Char('x')), {}, false, true, QString(1023, QLatin1Char('x')),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings outlive a case, so a path or folder saved by the previous one would otherwise
        // decide this one.
        for (const SettingPair& p : GetAllSettings(kApp, kAppInternal))
            DeleteSetting(kApp, kAppInternal, p.first);
        QFile::remove(inFolder);
        // An empty value is not saved, so the key is absent rather than present and blank.
        if (!c.path.isEmpty())
            SaveSetting(kApp, kAppInternal, kSysInfoPathKey, c.path);
        if (!c.folder.isEmpty())
            SaveSetting(kApp, kAppInternal, kSysInfoFolderKey, c.folder);
        if (c.fileInFolder)
            WriteFile(inFolder, "#!/bin/sh\n");
        Responder().prompts.clear();
        // A new launcher for each case keeps started limited to that case's single click.
        FakeLauncher launcher;
        launcher.installed = c.installed;
        frmAbout about;
        about.cmdSysInfo->click();
        // This must be an ASSERT, as front() below needs an entry.
        ASSERT_EQ(launcher.started.size(), c.started.isEmpty() ? 0 : 1);
        if (!c.started.isEmpty()) {
            EXPECT_EQ(launcher.started.front().program, c.started);
            // The path "/opt/info/bin/info tool" contains a space and must reach the launcher
            // whole, not split into a program and an argument.
            EXPECT_TRUE(launcher.started.front().arguments.isEmpty());
        }
        EXPECT_EQ(Responder().MessageTexts(),
                  c.unavailable ? QStringList{QStringLiteral("System Information Is Unavailable At This Time")}
                                : QStringList{});
        if (c.unavailable) {
            EXPECT_EQ(Responder().Messages().front().style, int(vbOKOnly));
        }
    }
}

TEST(HelpContents, OpensTheHelpFileOrSaysItIsMissing)
{
    FakeLauncher launcher;
    frmMDIMain w;
    // The program's folder given without its final separator gets one.
    gsAppPath = TestDir();
    const QString file = TestDir() + QStringLiteral("/qnhelp.chm");
    w.MenuItem(QStringLiteral("mnuHelpContents"))->trigger();
    EXPECT_EQ(gsAppPath, TestDir() + QLatin1Char('/'));
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("The help file \"") + file +
                                                      QStringLiteral("\" was not found.")});

    // Four bytes are enough, since the fake launcher only records the file it is asked to open.
    WriteFile(file, "ITSF");
    Responder().prompts.clear();
    w.MenuItem(QStringLiteral("mnuHelpContents"))->trigger();
    // gsAppPath already ends in a separator on this second call, so an exact match also shows that
    // no second one is added.
    EXPECT_EQ(launcher.opened, QStringList{file});
    EXPECT_EQ(gsHelpFile, file);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
