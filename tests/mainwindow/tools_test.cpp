// The Tool menu's source-control commands and their login dialog, with a
// launcher that records what would be started.

#include "fakelauncher.h"
#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/frmvsslogin.h"
#include "mainwindow/tools.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Env = QMap<QString, QString>;

// A path whose file name has blanks, a quote and shell punctuation in it.
const QString kFolder = QStringLiteral("/home/ann/my docs");
const QString kName = QStringLiteral("it's \"odd\"; $(rm -rf x) & more.xml");

// One row of the command table: the menu item to trigger and the start it must produce. The
// arguments are compared as a whole list, so their order and letter case count.
struct DocumentCommand {
    const char* item;
    const char* program;
    QStringList arguments;  // "%doc" stands for the document argument
    // When true, "%doc" stands for the whole of gsCurrentFile; when false, only for the file name
    // after the last slash.
    bool wholePath;
};

// Replaced by substring, so no other argument in the table may contain this text.
const QString kDoc = QStringLiteral("%doc");

// Two rows stand out: mnuTSAFToSS alone passes the whole path, and mnuTSCPfSS alone starts ssexp
// instead of ss.
const DocumentCommand kCommands[] = {
    {"mnuTSGLV", "ss", {QStringLiteral("get"), kDoc, QStringLiteral("-w")}, false},
    {"mnuTSCheckOut", "ss", {QStringLiteral("checkout"), kDoc}, false},
    {"mnuTSCheckIn", "ss", {QStringLiteral("checkin"), kDoc}, false},
    {"mnuTSUCO", "ss", {QStringLiteral("Undocheckout"), kDoc}, false},
    {"mnuTSSHistory", "ss", {QStringLiteral("history"), kDoc}, false},
    {"mnuTSSDiff", "ss", {QStringLiteral("diff"), kDoc}, false},
    {"mnuTSSSProp", "ss", {QStringLiteral("Properties"), kDoc}, false},
    {"mnuTSAFToSS", "ss", {QStringLiteral("add"), kDoc, QStringLiteral("-w"), QStringLiteral("-k")}, true},
    {"mnuTSSFiles", "ss", {QStringLiteral("share"), kDoc}, false},
    {"mnuTSCPfSS", "ssexp", {QStringLiteral("create"), kDoc}, false},
    {"mnuTSRefreshFS", "ss", {QStringLiteral("status"), kDoc}, false},
};

// Answers the login dialog: types the user name and password and presses OK.
void LogInAs(const QString& user, const QString& password)
{
    // The answer has to be set up before the menu item that opens the dialog is triggered. The
    // lambda runs after this function has returned, so it holds copies of both strings, not
    // references.
    Responder().Form([user, password](QDialog& d) {
        // The cast is not checked at run time: the next dialog to open must be the login dialog.
        auto& login = static_cast<frmVSSLogin&>(d);
        login.txtUN->setText(user);
        login.txtPW->setText(password);
        login.cmdOK->click();
        return login.result();
    });
}

void Choose(frmMDIMain& w, const char* item) { w.MenuItem(QString::fromLatin1(item))->trigger(); }

// The source-control programs live in a folder the user names.
const QString kTools = QStringLiteral("/opt/source safe/bin");
// The folder has a blank in it and is joined without quotes, so the expected program is the plain
// path, such as "/opt/source safe/bin/ss".
QString Program(const char* name) { return kTools + QLatin1Char('/') + QLatin1String(name); }

class SourceControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name comes first because the setting below is stored under it.
        gsAppName = QStringLiteral("Quillnode");
        SaveSetting(gsAppName, kAppInternal, kSourceControlFolderKey, kTools);
    }
};

}  // namespace

TEST_F(SourceControl, EachDocumentCommandBeforeAndAfterALogin)
{
    FakeLauncher launcher;
    frmMDIMain w;
    gsCurrentFile = kFolder + QLatin1Char('/') + kName;

    // The pass without a login has to come first: a login stays in force for the commands after
    // it, so the reverse order would find one already stored.
    for (const bool loggedIn : {false, true}) {
        if (loggedIn) {
            // The password holds a blank and something that looks like an option, so a password
            // split at the blank would show up in the comparison of the environment.
            LogInAs(QStringLiteral("ann"), QStringLiteral("s3cret -x"));
            Choose(w, "mnuTSOpenPrj");
        }
        for (const DocumentCommand& c : kCommands) {
            SCOPED_TRACE(std::string(c.item) + (loggedIn ? " after the login" : " before a login"));
            // Emptied before each command so that the count below is of this command alone; after
            // the login this also drops the start made by mnuTSOpenPrj itself.
            launcher.started.clear();
            Choose(w, c.item);
            // An ASSERT, since front() on an empty list is undefined.
            ASSERT_EQ(launcher.started.size(), 1);
            const ProgramStart& s = launcher.started.front();
            EXPECT_EQ(s.program, Program(c.program));
            // A copy, because replaceInStrings changes the list in place and the table is shared
            // by both passes.
            QStringList expected = c.arguments;
            // For example, {"checkout", "%doc"} becomes "checkout" and the bare name, still two
            // arguments; quotes, blanks and "$(" in the name must arrive unescaped.
            expected.replaceInStrings(kDoc, c.wholePath ? gsCurrentFile : kName);
            EXPECT_EQ(s.arguments, expected);
            const Env login{{QStringLiteral("SSUSER"), QStringLiteral("ann")},
                            {QStringLiteral("SSPWD"), QStringLiteral("s3cret -x")}};
            // Before the login the map must be empty; entries with blank values would fail too.
            EXPECT_EQ(s.environment, loggedIn ? login : Env());
            // The password never reaches the command line.
            EXPECT_FALSE(s.arguments.join(QLatin1Char(' ')).contains(QStringLiteral("s3cret")));
        }
    }
    // The program is not installed: nothing was said about it.
    EXPECT_TRUE(Responder().Messages().isEmpty());
}

TEST_F(SourceControl, UnnamedDocumentPassesItsName)
{
    FakeLauncher launcher;
    frmMDIMain w;
    // With no slash in it, the whole string is the file name.
    gsCurrentFile = QStringLiteral("new1.xml");
    Choose(w, "mnuTSCheckOut");
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started.front().arguments, (QStringList{QStringLiteral("checkout"), QStringLiteral("new1.xml")}));
}

TEST_F(SourceControl, OpenProjectOffersTheLastLoginAndCancelClearsIt)
{
    FakeLauncher launcher;
    frmMDIMain w;
    LogInAs(QStringLiteral("ann"), QStringLiteral("pw"));
    Choose(w, "mnuTSOpenPrj");
    EXPECT_EQ(gsVSSUser, QStringLiteral("ann"));
    EXPECT_EQ(gsVSSPassword, QStringLiteral("pw"));

    // The second opening shows the stored login, the password hidden; Cancel
    // clears it, and the project command still runs, without a login.
    Responder().Form([](QDialog& d) {
        auto& login = static_cast<frmVSSLogin&>(d);
        EXPECT_EQ(login.windowTitle(), QStringLiteral("Visual SourceSafe Login"));
        EXPECT_EQ(login.txtUN->text(), QStringLiteral("ann"));
        EXPECT_EQ(login.txtPW->text(), QStringLiteral("pw"));
        EXPECT_EQ(login.txtPW->echoMode(), QLineEdit::Password);
        // One mask character for each of the two typed; text() above still returns the real
        // password.
        EXPECT_EQ(login.txtPW->displayText(), QStringLiteral("**"));
        login.cmdCancel->click();
        return login.result();
    });
    Choose(w, "mnuTSOpenPrj");
    EXPECT_EQ(gsVSSUser, QString());
    EXPECT_EQ(gsVSSPassword, QString());
    // The list is not cleared between the openings, so entry 0 belongs to the login and entry 1 to
    // the cancelled dialog.
    ASSERT_EQ(launcher.started.size(), 2);
    for (const ProgramStart& s : launcher.started) {
        EXPECT_EQ(s.program, Program("ss"));
        EXPECT_EQ(s.arguments, QStringList{QStringLiteral("project")});
    }
    EXPECT_EQ(launcher.started[0].environment,
              (Env{{QStringLiteral("SSUSER"), QStringLiteral("ann")}, {QStringLiteral("SSPWD"), QStringLiteral("pw")}}));
    EXPECT_EQ(launcher.started[1].environment, Env{});
}

TEST_F(SourceControl, RunSourceSafeStartsTheExplorerAloneEvenAfterALogin)
{
    FakeLauncher launcher;
    frmMDIMain w;
    // The login is put straight into the globals, so no dialog has to be answered.
    gsVSSUser = QStringLiteral("ann");
    gsVSSPassword = QStringLiteral("pw");
    gsCurrentFile = QStringLiteral("/x/a.xml");
    Choose(w, "mnuTSRunSS");
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started.front().program, Program("ssexp"));
    EXPECT_TRUE(launcher.started.front().arguments.isEmpty());
    EXPECT_TRUE(launcher.started.front().environment.isEmpty());
}

TEST_F(SourceControl, LoginDialogBrowseEscAndHelp)
{
    FakeLauncher launcher;
    gsVSSUser = QStringLiteral("ann");
    gsVSSPassword = QStringLiteral("pw");
    frmVSSLogin login;
    // Called by hand once the globals are set, so the fields start with that login; the test types
    // only the database later.
    login.Form_Load();
    login.show();
    int finished = 0;
    QObject::connect(&login, &QDialog::finished, [&finished] { ++finished; });

    login.cmbBrowse->click();
    // A plain QDialog is rejected by Escape, which would emit finished; this one has to stay open.
    // sendEvent delivers at once, so the count can be checked on the next line.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&login, &esc);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(login.isVisible());

    // Help starts the help with the dialog's own members, still empty.
    login.cmHelp->click();
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started.front().program, Program("ss"));
    EXPECT_EQ(launcher.started.front().arguments, QStringList{QStringLiteral("help")});
    EXPECT_TRUE(launcher.started.front().environment.isEmpty());
    EXPECT_EQ(finished, 0);

    login.txtDb->setText(QStringLiteral("/srv/vss"));
    // OK fills the members: msUN and msPw get the login that was never retyped here, msDb the text
    // just set.
    login.cmdOK->click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(login.msUN, QStringLiteral("ann"));
    EXPECT_EQ(login.msPw, QStringLiteral("pw"));
    EXPECT_EQ(login.msDb, QStringLiteral("/srv/vss"));
}

TEST_F(SourceControl, NothingStartsWhileNoFolderIsSet)
{
    FakeLauncher launcher;
    // Undoes what SetUp stored, before any command is chosen.
    DeleteSetting(gsAppName, kAppInternal, kSourceControlFolderKey);
    frmMDIMain w;
    gsCurrentFile = QStringLiteral("/x/a.xml");
    // A mix of the kinds of command: ss with the name, ss with the whole path, ssexp alone and
    // ssexp with a document.
    for (const char* item : {"mnuTSCheckOut", "mnuTSAFToSS", "mnuTSRunSS", "mnuTSCPfSS"})
        Choose(w, item);
    EXPECT_TRUE(launcher.started.isEmpty());
    // The missing folder must not raise a prompt either.
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Uses neither the fixture nor a FakeLauncher. The failure has to come back as false; an exception
// would fail the test.
TEST(ProgramLauncher, AMissingProgramIsReportedByTheResultAlone)
{
    ProgramStart start;
    start.program = QStringLiteral("quillnode-no-such-program-here");
    start.arguments = QStringList{QStringLiteral("a b")};
    start.environment.insert(QStringLiteral("SSPWD"), QStringLiteral("x"));
    EXPECT_FALSE(Launcher().StartProgram(start));
}
