// Menu and toolbar states: the whole reset and the state with no document open.

#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"

#include <QAction>
#include <QToolBar>

void frmMDIMain::DisableAllMenuItem()
{
    try {
        for (QAction* a : m_menuControls)
            SetEnabledFlag(a, false);
        DisableAllToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.DisableAllMenuItem"));
    }
}

void frmMDIMain::EnableMenuNoForm()
{
    try {
        for (const char* name : {"mnuFile", "mnuNewschema", "mnuFileNew", "mnuFileOpen", "mnuFileExit", "mnuXSD",
                                 "mnuHelp", "mnuHelpContents", "mnuShowonlinehelp", "mnuHelpAbout", "mnuTool",
                                 "mnuTImpText", "mnuTImpDbData", "mnuSCds", "mnuSchema", "mnuToolOptions"})
            SetEnabledFlag(MenuItem(QString::fromLatin1(name)), true);
        for (int i = 1; i <= 4; ++i)
            SetEnabledFlag(mnuFileMRU(i), true);
        for (const char* name : {"mnuEdit", "mnuXML", "mnuWindow"})
            SetEnabledFlag(MenuItem(QString::fromLatin1(name)), true);
        EnableToolbarNoForm();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableMenuNoForm"));
    }
}

void frmMDIMain::EnableToolbarNoForm()
{
    try {
        SetEnabledFlag(ToolButton(tbFileEdit, QStringLiteral("newfile")), true);
        SetEnabledFlag(ToolButton(tbFileEdit, QStringLiteral("openfile")), true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableToolbarNoForm"));
    }
}

void frmMDIMain::DisableOneToolBar(QToolBar* toolbar)
{
    try {
        for (QAction* a : toolbar->actions())
            SetEnabledFlag(a, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableOneToolBar"));
    }
}

void frmMDIMain::DisableCommonEdit()
{
    try {
        DisableOneToolBar(tbCommonEdit);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableCommonEdit"));
    }
}

void frmMDIMain::DisableListEdit()
{
    try {
        DisableOneToolBar(tbListEdit);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableListEdit"));
    }
}

void frmMDIMain::DisableTextEdit()
{
    try {
        DisableOneToolBar(tbTextEdit);
        SetEnabledFlag(MenuItem(QStringLiteral("mnuXMLValidate")), false);
        SetEnabledFlag(MenuItem(QStringLiteral("mnuXMLCloseTag")), false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableTextEdit"));
    }
}

void frmMDIMain::DisableAllToolBar()
{
    try {
        DisableOneToolBar(tbFileEdit);
        DisableCommonEdit();
        DisableOneToolBar(tbNavigate);
        DisableTextEdit();
        DisableListEdit();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.DisableAllToolBar"));
    }
}

// ------------------------------------------------------------ document windows

namespace {

void SetFlags(frmMDIMain& main, std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names)
        SetEnabledFlag(main.MenuItem(QString::fromLatin1(name)), enabled);
}

}  // namespace

void frmMDIMain::EnableAllMenuItem()
{
    try {
        for (QAction* a : m_menuControls)
            SetEnabledFlag(a, true);
        if (auto* form = dynamic_cast<DocWindow*>(ActiveForm()))
            form->SetUndoRedoMenuToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableAllMenuItem"));
    }
}

void frmMDIMain::DisableSchemaMenu()
{
    try {
        SetFlags(*this, {"mnuSchema", "mnuXSD"}, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableSchemaMenu"));
    }
}

void frmMDIMain::SetXMLFormActivatedMenu()
{
    try {
        auto* form = dynamic_cast<DocWindow*>(ActiveForm());
        if (!form || form->ClassName() != QStringLiteral("frmXMLEdit"))
            return;
        SetFlags(*this, {"mnuTExpToText", "mnuTExpToDb", "mnuViewSchema"}, true);
        SetFlags(*this, {"mnuTCDBSOnSchema", "mnuViewCompact"}, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetXMLFormActivatedMenu"));
    }
}

void frmMDIMain::EnableSchemaMenu()
{
    try {
        SetFlags(*this, {"mnuSchema", "mnuXSD", "mnuViewCompact"}, true);
        SetFlags(*this,
                 {"mnuGotoSchema", "mnuGenSchema", "mnuApplySchema", "mnuTCDBSOnSchema", "mnuTExpToText",
                  "mnuTExpToDb", "mnuTHtmlToXml2", "mnuViewSchema"},
                 false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableSchemaMenu"));
    }
}

void frmMDIMain::SetToolBar()
{
    try {
        // The file buttons and "go" whenever a document window is active;
        // the editing buttons by the view in front come with the tree's
        // menu states.
        const bool haveForm = ActiveForm() != nullptr;
        for (QAction* a : tbFileEdit->actions())
            SetEnabledFlag(a, haveForm || a == ToolButton(tbFileEdit, QStringLiteral("newfile")) ||
                                  a == ToolButton(tbFileEdit, QStringLiteral("openfile")));
        SetEnabledFlag(ToolButton(tbNavigate, QStringLiteral("go")), haveForm);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetToolBar"));
    }
}
