// Handlers of the menu items and toolbar buttons whose commands are built
// with their own parts of the program. Each is connected already; the bodies
// come with those commands. The Tool menu's commands are in tools.cpp, the
// Help menu's in frmabout.cpp; "XML Import Based on DB Schema", "Show Online
// Help" and the hidden Tool items without a command do nothing.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"

namespace {
DocWindow* ActiveWindow() { return dynamic_cast<DocWindow*>(ActiveForm()); }

}  // namespace

void frmMDIMain::mnuFileNew_Click()
{
    try {
        NewXMLFile(QString(), QString());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileNew_Click"));
    }
}

void frmMDIMain::mnuNewschema_Click()
{
    try {
        NewSXMLFile(QString(), QString());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuNewschema_Click"));
    }
}

void frmMDIMain::mnuFileSave_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->SaveXMLFile(false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileSave_Click"));
    }
}

void frmMDIMain::mnuFileSaveAs_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->SaveAs();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileSaveAs_Click"));
    }
}

void frmMDIMain::mnuFilePrint_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->PrintXMLFile();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFilePrint_Click"));
    }
}

void frmMDIMain::tbFileEdit_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("newfile"))
        mnuFileNew_Click();
    else if (key == QStringLiteral("openfile"))
        mnuFileOpen_Click();
    else if (key == QStringLiteral("savefile"))
        mnuFileSave_Click();
    else if (key == QStringLiteral("print"))
        mnuFilePrint_Click();
}

void frmMDIMain::mnuSplitEditor_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->SplitTextViewHalf();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuSplitEditor_Click"));
    }
}

void frmMDIMain::mnuSortAZ_Click() {}
void frmMDIMain::mnuSortZA_Click() {}
void frmMDIMain::mnuXMLValidate_Click() {}
void frmMDIMain::mnuXMLCloseTag_Click() {}
void frmMDIMain::mnuSXMLImpOnDBS_Click() {}

void frmMDIMain::mnuViewList_Click() {}
void frmMDIMain::mnuViewAtTableV_Click() {}
void frmMDIMain::mnuViewText_Click() {}
void frmMDIMain::mnuViewCompact_Click() {}
void frmMDIMain::mnuViewWebBrowser_Click() {}
void frmMDIMain::mnuViewSchema_Click() {}

void frmMDIMain::mnuTCDBSOnSchema_Click() {}
void frmMDIMain::mnuTExpToDb_Click() {}
void frmMDIMain::mnuTHtmlToXml2_Click() {}

void frmMDIMain::mnuWinSplit_Click()
{
    try {
        mnuSplitEditor_Click();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuWinSplit_Click"));
    }
}
void frmMDIMain::mnuWindowCascade_Click() {}
void frmMDIMain::mnuWindowTileHorizontal_Click() {}
void frmMDIMain::mnuWindowTileVertical_Click() {}
void frmMDIMain::mnuWindowArrangeIcons_Click() {}

void frmMDIMain::mnuShowonlinehelp_Click() {}

void frmMDIMain::mnuViewChart_Click(int) {}
void frmMDIMain::mnuXSDConstruct_Click(const QString&) {}

void frmMDIMain::tbFileEdit_ButtonMenuClick(const QString&) {}
void frmMDIMain::tbCommonEdit_ButtonClick(const QString&) {}
void frmMDIMain::tbListEdit_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("popedit"))
        mnuEditPopupEditNode_Click();
}
void frmMDIMain::tbTextEdit_ButtonClick(const QString&) {}
