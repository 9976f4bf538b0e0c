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
#include "mainwindow/commandtable.h"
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

namespace {

void SetFlags(frmMDIMain& main, std::initializer_list<Cmd> ids, bool enabled)
{
    for (const Cmd id : ids)
        SetEnabledFlag(main.Action(id), enabled);
}

}  // namespace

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
        SetFlags(*this,
                 {Cmd::mnuFile, Cmd::mnuNewschema, Cmd::mnuFileNew, Cmd::mnuFileOpen, Cmd::mnuFileExit, Cmd::mnuXSD,
                  Cmd::mnuHelp, Cmd::mnuHelpContents, Cmd::mnuShowonlinehelp, Cmd::mnuHelpAbout, Cmd::mnuTool,
                  Cmd::mnuTImpText, Cmd::mnuTImpDbData, Cmd::mnuSCds, Cmd::mnuSchema, Cmd::mnuToolOptions},
                 true);
        for (int i = 1; i <= 4; ++i)
            SetEnabledFlag(mnuFileMRU(i), true);
        SetFlags(*this, {Cmd::mnuEdit, Cmd::mnuXML, Cmd::mnuWindow}, true);
        EnableToolbarNoForm();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableMenuNoForm"));
    }
}

void frmMDIMain::EnableToolbarNoForm()
{
    try {
        SetFlags(*this, {Cmd::tbFileEdit_newfile, Cmd::tbFileEdit_openfile}, true);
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
        SetFlags(*this, {Cmd::mnuXMLValidate, Cmd::mnuXMLCloseTag}, false);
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

void frmMDIMain::EnableAllMenuItem()
{
    try {
        for (QAction* a : m_menuControls)
            SetEnabledFlag(a, true);
        EnableAllToolBar();
        auto* form = ActiveWindow();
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
        SetFlags(*this, {Cmd::mnuSchema, Cmd::mnuXSD}, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableSchemaMenu"));
    }
}

void frmMDIMain::SetXMLFormActivatedMenu()
{
    try {
        // The Tool and View items whatever the window's kind; the schema
        // menus off in an XML window only.
        SetFlags(*this, {Cmd::mnuTCDBSOnSchema, Cmd::mnuTHtmlToXml2}, false);
        SetFlags(*this, {Cmd::mnuTExpToText, Cmd::mnuTExpToDb}, true);
        auto* form = ActiveWindow();
        if (!form)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (!form->IsSchemaWindow())
            DisableSchemaMenu();
        SetFlags(*this, {Cmd::mnuViewCompact}, false);
        SetFlags(*this, {Cmd::mnuViewSchema}, true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetXMLFormActivatedMenu"));
    }
}

void frmMDIMain::EnableSchemaMenu()
{
    try {
        SetFlags(*this, {Cmd::mnuSchema, Cmd::mnuXSD, Cmd::mnuViewCompact}, true);
        SetFlags(*this,
                 {Cmd::mnuGotoSchema, Cmd::mnuGenSchema, Cmd::mnuApplySchema, Cmd::mnuTCDBSOnSchema, Cmd::mnuTExpToText,
                  Cmd::mnuTExpToDb, Cmd::mnuTHtmlToXml2, Cmd::mnuViewSchema},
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
        SetFlags(*this, {Cmd::mnuGotoSchema, Cmd::mnuGenSchema, Cmd::mnuApplySchema}, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetSchemaFormActivatedMenu"));
    }
}

void frmMDIMain::SetToolBar()
{
    try {
        SetEnabledFlag(Action(Cmd::tbNavigate_go), !Trim(cmbAddress->currentText()).isEmpty());
        auto* form = ActiveWindow();
        if (!form)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        const QString tab = form->SelectedTabKey();
        const bool rootSelected = IsTreeRoot(form->tvXML.SelectedItem());
        QAction* up = Action(Cmd::tbListEdit_uponelevel);
        QAction* views = Action(Cmd::tbFileEdit_listview);
        if (tab == TabKey::kList) {
            SetEnabledFlag(up, !rootSelected);
            SetEnabledFlag(views, true);
        } else {
            SetEnabledFlag(views, false);
            SetEnabledFlag(up, !rootSelected);
        }
        const bool table = tab == TabKey::kTable;
        SetFlags(*this, {Cmd::tbCommonEdit_az, Cmd::tbCommonEdit_za}, table);
        SetFlags(*this, {Cmd::mnuSortAZ, Cmd::mnuSortZA}, table);
        CopyMenuStatesToButtons();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetToolBar"));
    }
}

void frmMDIMain::CopyMenuStatesToButtons()
{
    try {
        // Every button that stands for a menu item (its twin in the command
        // table). Cut, Copy, Paste and Delete are among them: left on by the
        // whole reset, they would cut or delete the tree's root, which the
        // menus refuse.
        for (const CommandRow& row : CommandRows())
            if (row.kind == CommandKind::Button && row.twin != Cmd::None)
                SetEnabledFlag(Action(row.id), EnabledFlag(Action(row.twin)));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@CopyMenuStatesToButtons"));
    }
}

void frmMDIMain::EnableEntitiesToolbar()
{
    try {
        // Close Tag and Validate keep their state.
        SetFlags(*this,
                 {Cmd::tbTextEdit_quote, Cmd::tbTextEdit_apostraphe, Cmd::tbTextEdit_lt, Cmd::tbTextEdit_gt,
                  Cmd::tbTextEdit_amp},
                 true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableEntitiesToolbar"));
    }
}

void frmMDIMain::EnableAllPopupItem()
{
    try {
        // Rename and the first separator keep what the last state gave them.
        Action(Cmd::mnuNewCNodeP)->setVisible(true);
        SetFlags(*this,
                 {Cmd::mnuNewCNodeP, Cmd::mnuNewNodeP, Cmd::mnuNewNodeTextP, Cmd::mnuNewAttrP, Cmd::mnuNewCommentP,
                  Cmd::mnuCutP, Cmd::mnuCopyP, Cmd::mnuPasteP, Cmd::mnuDeleteP},
                 true);
        Action(Cmd::mnus3P)->setVisible(true);
        Action(Cmd::mnuEditAttrP)->setVisible(true);
        SetFlags(*this, {Cmd::mnuEditAttrP}, true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableAllPopupItem"));
    }
}
