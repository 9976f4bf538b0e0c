// Handlers of the menu items and toolbar buttons whose commands are built
// with their own parts of the program. Each is connected already; the bodies
// come with those commands. The Tool menu's commands are in tools.cpp, the
// Help menu's in frmabout.cpp, the View and Window menus' and the toolbars'
// in viewcommands.cpp; "XML Import Based on DB Schema", "Show Online Help"
// and the hidden Tool items without a command do nothing.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "schema/compactview.h"
#include "platform/error.h"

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

void frmMDIMain::mnuSplitEditor_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->SplitTextViewHalf();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuSplitEditor_Click"));
    }
}

void frmMDIMain::mnuSXMLImpOnDBS_Click() {}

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

void frmMDIMain::mnuShowonlinehelp_Click() {}

void frmMDIMain::NewSchemaStuff(const QString& i_sName)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        // The insertion members are a schema window's: an XML window fails.
        frmSXMLEdit* schema = w->SchemaWindow();
        if (!schema) {
            ReportMissingMember(QStringLiteral("frmMDIMain@NewSchemaStuff"));
            return;
        }
        const int16_t code = schema->miPopupContext;
        if (code != PopupContext::kTree && code != PopupContext::kList)
            return;
        if (schema->RefuseTreeEdit())
            return;
        // The status bar says when the schema no longer compiles.
        const CompactView::DeclarationCommand command(*schema->compactView);
        const NodeListView& list = *schema->listView;
        if (code == PopupContext::kList && list.ItemCount() >= 1 && list.ItemSmallIcon(0) == NODE_ELEMENT) {
            schema->AddNewListViewElementByXSDName(i_sName);
        } else if (!schema->AddNewTreeElementByXSDName(i_sName).isEmpty()) {
            // The insertion leaves the text as it was; written now, it is one
            // step for Undo and the next save holds the new construct.
            schema->TreeChangeTextView();
        }
        // The menus follow the new selection: the Schema Design menu offers
        // what the new construct may hold.
        schema->DoMenu();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@NewSchemaStuff"));
    }
}

