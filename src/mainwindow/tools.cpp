// The Tool menu: the data-exchange tools, the options dialog, the hidden
// publishing entry and the source-control submenu. Each item makes its
// dialog anew and shows it through ShowModalForm (after its Form_Load, where
// it has one), so that tests answer it with a scripted form.

#include "mainwindow/tools.h"

#include "mainwindow/frmmdimain.h"

#include "mainwindow/commandtable.h"
#include "mainwindow/frmoptions.h"
#include "mainwindow/frmvsslogin.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/sources.h"
#include "exchange/frmconnectwebserver.h"
#include "exchange/frmcreatedbschema.h"
#include "exchange/frmexporttxt.h"
#include "exchange/frmimportdb.h"
#include "exchange/frmimporttxt.h"
#include "exchange/publish.h"
#include "platform/interaction.h"
#include "platform/settingsstore.h"

#include <QDir>

// The login is held for the whole run: mnuTSOpenPrj_Click fills it from its dialog and
// RunDocumentCommand passes it to each document command. Until then both strings are empty and no
// login goes along.
QString gsVSSUser;
QString gsVSSPassword;
QString gsPublishFolder;

void ResetToolMenuGlobals()
{
    gsVSSUser.clear();
    gsVSSPassword.clear();
    gsPublishFolder.clear();
    ResetPublishGlobals();
}

// Builds the start description without running anything. The program's path is formed from the
// folder in the settings; with no folder stored, start.program stays empty, which RunSourceControl
// takes as nothing to run. The login travels in the environment, not among the arguments.
ProgramStart SourceControlStart(const QString& program, const QStringList& arguments, const QString& user,
                                const QString& password)
{
    ProgramStart start;
    const QString folder = GetSetting(gsAppName, kAppInternal, kSourceControlFolderKey);
    if (!folder.isEmpty())
        start.program = QDir(folder).filePath(program);
    start.arguments = arguments;
    // The password variable is set whenever either part is given, so a user with an empty password
    // still passes an empty one. A password alone sets no user variable, and with both empty
    // neither variable is added.
    if (!user.isEmpty() || !password.isEmpty()) {
        if (!user.isEmpty())
            start.environment.insert(kSourceControlUserVariable, user);
        start.environment.insert(kSourceControlPasswordVariable, password);
    }
    return start;
}

void RunSourceControl(const ProgramStart& start)
{
    // An empty program means that no source-control folder is set, and the command then ends
    // quietly. The launcher's result is dropped, so only an exception reaches the calling
    // handler's report.
    if (!start.program.isEmpty())
        (void)Launcher().StartProgram(start);
}

namespace {

const QString kSS = QStringLiteral("ss");
const QString kSSExp = QStringLiteral("ssexp");

// A command on the document in hand: the command word, the document (its file
// name, or with `wholePath` its whole path) as one argument, then the options,
// with the stored login.
void RunDocumentCommand(Cmd command, const QString& program, const QString& word, bool wholePath,
                        const QStringList& options = {})
{
    try {
        const QString document = wholePath ? gsCurrentFile : GetFSFileName(gsCurrentFile);
        // The order is word, document, options: for C:/docs/a.xml, mnuTSGLV gives get, a.xml, -w.
        // The document is a list element of its own, so a blank in its name does not split it.
        RunSourceControl(SourceControlStart(program, QStringList{word, document} + options, gsVSSUser, gsVSSPassword));
    } catch (...) {
        // Several handlers share this function, so the name in the report comes from the command's
        // row; each handler must pass its own Cmd.
        ReportCurrentError(CommandRowOf(command).HandlerName());
    }
}

}  // namespace

// The form lives on the stack and is gone when the handler ends, so nothing may keep a pointer to
// it. Form_Load has to come before ShowModalForm. An exception from construction, loading or
// showing stops here and is reported under the handler's name.
void frmMDIMain::mnuToolOptions_Click()
{
    try {
        frmOptions form(dlgCommonDialog, this);
        form.Form_Load();
        ShowModalForm(form);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuToolOptions_Click"));
    }
}

void frmMDIMain::mnuTImpText_Click()
{
    try {
        frmImportTxt form(this);
        form.Form_Load();
        ShowModalForm(form);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuTImpText_Click"));
    }
}

void frmMDIMain::mnuTImpDbData_Click()
{
    try {
        frmImportDB form(this);
        form.Form_Load();
        ShowModalForm(form);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuTImpDbData_Click"));
    }
}

void frmMDIMain::mnuSCds_Click()
{
    try {
        frmCreateDBSchema form(this);
        form.Form_Load();
        ShowModalForm(form);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuSCds_Click"));
    }
}

void frmMDIMain::mnuTExpToText_Click()
{
    try {
        frmExportTxt form(this);
        ShowModalForm(form);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuTExpToText_Click"));
    }
}

void frmMDIMain::mnuTPtoWS_Click()
{
    // The item is hidden; its errors are ignored without a report.
    try {
        // The active document is saved before the dialog is made; without an active form this step
        // is skipped and the dialog still opens.
        if (DocForm* form = ActiveForm())
            form->SaveXMLFile(false);
        // Read after the save, so the folder is that of whatever gsCurrentFile names by then.
        gsPublishFolder = GetFSFolderName(gsCurrentFile);
        // The dialog outlives this call when Previous brought it back
        // modeless; it goes when it is closed.
        auto* form = new frmConnectWebServer(this);
        // Covers a form that is still open when this handler returns: finishing it schedules its
        // deletion. If it finished earlier, the visibility check below asks for deletion too,
        // which is harmless because Qt deletes an object only once however often deleteLater is
        // called.
        connect(form, &QDialog::finished, form, &QObject::deleteLater);
        form->Form_Load();
        ShowModalForm(*form);
        if (!form->isVisible())
            form->deleteLater();
    } catch (...) {
    }
}

void frmMDIMain::mnuTSOpenPrj_Click()
{
    try {
        {
            // The inner block destroys the login dialog before the program is started, so both
            // values are copied into the globals while it still exists. Later document commands
            // reuse them without asking again.
            frmVSSLogin login(this);
            login.Form_Load();
            ShowModalForm(login);
            gsVSSUser = login.msUN;
            gsVSSPassword = login.msPw;
        }
        RunSourceControl(SourceControlStart(kSS, {QStringLiteral("project")}, gsVSSUser, gsVSSPassword));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuTSOpenPrj_Click"));
    }
}

void frmMDIMain::mnuTSRunSS_Click()
{
    try {
        // The empty user and password keep both login variables out of the environment, even when
        // a login is already stored.
        RunSourceControl(SourceControlStart(kSSExp, {}, QString(), QString()));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuTSRunSS_Click"));
    }
}

void frmMDIMain::mnuTSGLV_Click()
{
    RunDocumentCommand(Cmd::mnuTSGLV, kSS, QStringLiteral("get"), false, {QStringLiteral("-w")});
}
void frmMDIMain::mnuTSCheckOut_Click()
{
    RunDocumentCommand(Cmd::mnuTSCheckOut, kSS, QStringLiteral("checkout"), false);
}
void frmMDIMain::mnuTSCheckIn_Click()
{
    RunDocumentCommand(Cmd::mnuTSCheckIn, kSS, QStringLiteral("checkin"), false);
}
void frmMDIMain::mnuTSUCO_Click() { RunDocumentCommand(Cmd::mnuTSUCO, kSS, QStringLiteral("Undocheckout"), false); }
void frmMDIMain::mnuTSSHistory_Click()
{
    RunDocumentCommand(Cmd::mnuTSSHistory, kSS, QStringLiteral("history"), false);
}
void frmMDIMain::mnuTSSDiff_Click() { RunDocumentCommand(Cmd::mnuTSSDiff, kSS, QStringLiteral("diff"), false); }
void frmMDIMain::mnuTSSSProp_Click()
{
    RunDocumentCommand(Cmd::mnuTSSSProp, kSS, QStringLiteral("Properties"), false);
}
void frmMDIMain::mnuTSAFToSS_Click()
{
    // The one document command that passes the whole path; the others pass just the file name.
    RunDocumentCommand(Cmd::mnuTSAFToSS, kSS, QStringLiteral("add"), true,
                       {QStringLiteral("-w"), QStringLiteral("-k")});
}
void frmMDIMain::mnuTSSFiles_Click()
{
    RunDocumentCommand(Cmd::mnuTSSFiles, kSS, QStringLiteral("share"), false);
}
void frmMDIMain::mnuTSCPfSS_Click()
{
    // Runs kSSExp, where the other document commands run kSS; the stored login is passed in the
    // same way.
    RunDocumentCommand(Cmd::mnuTSCPfSS, kSSExp, QStringLiteral("create"), false);
}
void frmMDIMain::mnuTSRefreshFS_Click()
{
    RunDocumentCommand(Cmd::mnuTSRefreshFS, kSS, QStringLiteral("status"), false);
}
