// Menu and toolbar states: the whole reset, the state with no document open,
// the states of a document window's kind and the toolbar procedures. The
// states for the view in use and its selection are in selectionstates.cpp.
//
// No state is stored: every event that may change what the menus offer (a
// window's activation and ApplyMenuState, DoMenu, a tab chosen, the focus,
// clicks and keys of the tree, the list, the panes and the compact view)
// calls the procedure for the new situation, which starts from the whole
// reset.

#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "docwindow/docwindow.h"
#include "docwindow/treeclipboard.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/text.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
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
        // "go" opens what the address box holds, with or without a document:
        // it follows the box's text, as the box's change does, since a window
        // that closes may leave its own path standing in the box unchanged.
        cmbAddress_Change();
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
        EnableAllToolBar();
        auto* form = dynamic_cast<DocWindow*>(ActiveForm());
        if (!form)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        form->SetUndoRedoMenuToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.EnableAllMenuItem"));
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
        // The Tool and View items whatever the window's kind; the schema
        // menus off in an XML window only.
        SetFlags(*this, {"mnuTCDBSOnSchema", "mnuTHtmlToXml2"}, false);
        SetFlags(*this, {"mnuTExpToText", "mnuTExpToDb"}, true);
        auto* form = dynamic_cast<DocWindow*>(ActiveForm());
        if (!form)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (form->ClassName() == QStringLiteral("frmXMLEdit"))
            DisableSchemaMenu();
        SetFlags(*this, {"mnuViewCompact"}, false);
        SetFlags(*this, {"mnuViewSchema"}, true);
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

void frmMDIMain::EnableAllToolBar()
{
    try {
        for (QToolBar* tb : {tbFileEdit, tbCommonEdit, tbNavigate, tbTextEdit, tbListEdit})
            for (QAction* a : tb->actions())
                SetEnabledFlag(a, true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.EnableAllToolBar"));
    }
}

void frmMDIMain::SetSchemaFormActivatedMenu()
{
    try {
        SetFlags(*this, {"mnuGotoSchema", "mnuGenSchema", "mnuApplySchema"}, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetSchemaFormActivatedMenu"));
    }
}

void frmMDIMain::SetToolBar()
{
    try {
        SetEnabledFlag(ToolButton(tbNavigate, QStringLiteral("go")), !Trim(cmbAddress->currentText()).isEmpty());
        auto* form = dynamic_cast<DocWindow*>(ActiveForm());
        if (!form)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        const QString tab = form->SelectedTabKey();
        const bool rootSelected = IsTreeRoot(form->tvXML.SelectedItem());
        QAction* up = ToolButton(tbListEdit, QStringLiteral("uponelevel"));
        QAction* views = ToolButton(tbFileEdit, QStringLiteral("listview"));
        if (tab == TabKey::kList) {
            SetEnabledFlag(up, !rootSelected);
            SetEnabledFlag(views, true);
        } else {
            SetEnabledFlag(views, false);
            SetEnabledFlag(up, !rootSelected);
        }
        const bool table = tab == TabKey::kTable;
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("az")), table);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("za")), table);
        SetFlags(*this, {"mnuSortAZ", "mnuSortZA"}, table);
        CopyMenuStatesToButtons();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetToolBar"));
    }
}

void frmMDIMain::CopyMenuStatesToButtons()
{
    try {
        // The list bar's new-node and move buttons first, as the menus have
        // them; then the other buttons with a menu twin. Cut, Copy, Paste and
        // Delete are among them: left on by the whole reset, they would cut
        // or delete the tree's root, which the menus refuse.
        struct Twin {
            QToolBar* toolbar;
            const char* key;
            const char* item;
        };
        const Twin twins[] = {
            {tbListEdit, "moveup", "mnuMoveUP"},          {tbListEdit, "movedown", "mnuMoveDown"},
            {tbListEdit, "newelement", "mnuNewNode"},     {tbListEdit, "newattribute", "mnuNewAttr"},
            {tbListEdit, "newtext", "mnuNewNodeText"},    {tbListEdit, "newcomment", "mnuNewComment"},
            {tbListEdit, "popedit", "mnuEditPopupEditNode"},
            {tbFileEdit, "newfile", "mnuFileNew"},        {tbFileEdit, "openfile", "mnuFileOpen"},
            {tbFileEdit, "savefile", "mnuFileSave"},      {tbFileEdit, "print", "mnuFilePrint"},
            {tbCommonEdit, "cut", "mnuEditCut"},          {tbCommonEdit, "copy", "mnuEditCopy"},
            {tbCommonEdit, "paste", "mnuEditPaste"},      {tbCommonEdit, "delete", "mnuDelete"},
            {tbCommonEdit, "undo", "mnuEditUndo"},        {tbCommonEdit, "redo", "mnuRedo"},
            {tbCommonEdit, "find", "mnuFindReplace"},     {tbCommonEdit, "az", "mnuSortAZ"},
            {tbCommonEdit, "za", "mnuSortZA"},            {tbTextEdit, "closetag", "mnuXMLCloseTag"},
            {tbTextEdit, "validate", "mnuXMLValidate"}};
        for (const Twin& t : twins)
            SetEnabledFlag(ToolButton(t.toolbar, QString::fromLatin1(t.key)),
                           EnabledFlag(MenuItem(QString::fromLatin1(t.item))));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@CopyMenuStatesToButtons"));
    }
}

void frmMDIMain::EnableEntitiesToolbar()
{
    try {
        // Close Tag and Validate keep their state.
        for (const char* key : {"quote", "apostraphe", "lt", "gt", "amp"})
            SetEnabledFlag(ToolButton(tbTextEdit, QString::fromLatin1(key)), true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableEntitiesToolbar"));
    }
}

void frmMDIMain::EnableAllPopupItem()
{
    try {
        // Rename and the first separator keep what the last state gave them.
        MenuItem(QStringLiteral("mnuNewCNodeP"))->setVisible(true);
        SetFlags(*this,
                 {"mnuNewCNodeP", "mnuNewNodeP", "mnuNewNodeTextP", "mnuNewAttrP", "mnuNewCommentP", "mnuCutP",
                  "mnuCopyP", "mnuPasteP", "mnuDeleteP"},
                 true);
        MenuItem(QStringLiteral("mnus3P"))->setVisible(true);
        MenuItem(QStringLiteral("mnuEditAttrP"))->setVisible(true);
        SetFlags(*this, {"mnuEditAttrP"}, true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableAllPopupItem"));
    }
}
