// Handlers of the menu items and toolbar buttons whose commands are built
// with their own parts of the program. Each is connected already; the bodies
// come with those commands.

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
    else if (key == QStringLiteral("savefile"))
        mnuFileSave_Click();
    else if (key == QStringLiteral("print"))
        mnuFilePrint_Click();
}

void frmMDIMain::tbNavigate_ButtonClick(const QString& key)
{
    try {
        if (key == QStringLiteral("go"))
            cmbAddress_Click();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbNavigate_ButtonClick"));
    }
}
void frmMDIMain::mnuFileOpen_Click() {}
void frmMDIMain::mnuFileClose_Click() {}
void frmMDIMain::mnuCloseAll_Click() {}
void frmMDIMain::mnuFileSaveAll_Click() {}
void frmMDIMain::mnuFilePageSetup_Click() {}

void frmMDIMain::mnuEditUndo_Click() {}
void frmMDIMain::mnuRedo_Click() {}
void frmMDIMain::mnuEditCut_Click() {}
void frmMDIMain::mnuEditCopy_Click() {}
void frmMDIMain::mnuEditPaste_Click() {}
void frmMDIMain::mnuDelete_Click() {}
void frmMDIMain::mnuEditName_Click() {}
void frmMDIMain::mnuEditValue_Click() {}
void frmMDIMain::mnuMoveUP_Click() {}
void frmMDIMain::mnuMoveDown_Click() {}
void frmMDIMain::mnuEditPopupEditNode_Click() {}
void frmMDIMain::mnuSelectAll_Click() {}
void frmMDIMain::mnuFindReplace_Click() {}
void frmMDIMain::mnuSplitEditor_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->SplitTextViewHalf();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuSplitEditor_Click"));
    }
}
void frmMDIMain::mnuCopyAsHTML_Click() {}

void frmMDIMain::mnuNewCNode_Click() {}
void frmMDIMain::mnuNewNode_Click() {}
void frmMDIMain::mnuNewAttr_Click() {}
void frmMDIMain::mnuNewNodeText_Click() {}
void frmMDIMain::mnuNewComment_Click() {}
void frmMDIMain::mnuSortAZ_Click() {}
void frmMDIMain::mnuSortZA_Click() {}
void frmMDIMain::mnuGotoSchema_Click() {}
void frmMDIMain::mnuApplySchema_Click() {}
void frmMDIMain::mnuXMLValidate_Click() {}
void frmMDIMain::mnuXMLCloseTag_Click() {}
void frmMDIMain::mnuGenSchema_Click() {}
void frmMDIMain::mnuSXMLImpOnDBS_Click() {}

void frmMDIMain::mnuNewCNodeP_Click() {}
void frmMDIMain::mnuNewNodeP_Click() {}
void frmMDIMain::mnuNewAttrP_Click() {}
void frmMDIMain::mnuNewNodeTextP_Click() {}
void frmMDIMain::mnuNewCommentP_Click() {}
void frmMDIMain::mnuCutP_Click() {}
void frmMDIMain::mnuCopyP_Click() {}
void frmMDIMain::mnuPasteP_Click() {}
void frmMDIMain::mnuDeleteP_Click() {}
void frmMDIMain::mnuEditP_Click() {}
void frmMDIMain::mnuEditAttrP_Click() {}

void frmMDIMain::mnuSGenXML_Click() {}
void frmMDIMain::mnuSEnaMsSQL_Click() {}
void frmMDIMain::mnuSEnaOra_Click() {}

void frmMDIMain::mnuViewList_Click() {}
void frmMDIMain::mnuViewAtTableV_Click() {}
void frmMDIMain::mnuViewText_Click() {}
void frmMDIMain::mnuViewCompact_Click() {}
void frmMDIMain::mnuViewWebBrowser_Click() {}
void frmMDIMain::mnuViewSchema_Click() {}

void frmMDIMain::mnuTImpText_Click() {}
void frmMDIMain::mnuTImpDbData_Click() {}
void frmMDIMain::mnuSCds_Click() {}
void frmMDIMain::mnuTCDBSOnSchema_Click() {}
void frmMDIMain::mnuTExpToText_Click() {}
void frmMDIMain::mnuTExpToDb_Click() {}
void frmMDIMain::mnuTHtmlToXml2_Click() {}
void frmMDIMain::mnuToolOptions_Click() {}
void frmMDIMain::mnuTPtoWS_Click() {}
void frmMDIMain::mnuTSOpenPrj_Click() {}
void frmMDIMain::mnuTSGLV_Click() {}
void frmMDIMain::mnuTSCheckOut_Click() {}
void frmMDIMain::mnuTSCheckIn_Click() {}
void frmMDIMain::mnuTSUCO_Click() {}
void frmMDIMain::mnuTSSHistory_Click() {}
void frmMDIMain::mnuTSSDiff_Click() {}
void frmMDIMain::mnuTSSSProp_Click() {}
void frmMDIMain::mnuTSAFToSS_Click() {}
void frmMDIMain::mnuTSSFiles_Click() {}
void frmMDIMain::mnuTSCPfSS_Click() {}
void frmMDIMain::mnuTSRunSS_Click() {}
void frmMDIMain::mnuTSRefreshFS_Click() {}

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

void frmMDIMain::mnuHelpContents_Click() {}
void frmMDIMain::mnuShowonlinehelp_Click() {}
void frmMDIMain::mnuHelpAbout_Click() {}

void frmMDIMain::mnuFileMRU_Click(int) {}
void frmMDIMain::mnuViewChart_Click(int) {}
void frmMDIMain::mnuXSDConstruct_Click(const QString&) {}

void frmMDIMain::tbFileEdit_ButtonMenuClick(const QString&) {}
void frmMDIMain::tbCommonEdit_ButtonClick(const QString&) {}
void frmMDIMain::tbListEdit_ButtonClick(const QString&) {}
void frmMDIMain::tbTextEdit_ButtonClick(const QString&) {}
