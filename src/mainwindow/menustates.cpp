// Menu and toolbar states: the whole reset and the state with no document open.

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
        if (tab == QStringLiteral("listview")) {
            SetEnabledFlag(up, !rootSelected);
            SetEnabledFlag(views, true);
        } else {
            SetEnabledFlag(views, false);
            SetEnabledFlag(up, !rootSelected);
        }
        const bool table = tab == QStringLiteral("tableview");
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("az")), table);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("za")), table);
        SetFlags(*this, {"mnuSortAZ", "mnuSortZA"}, table);
        const std::pair<const char*, const char*> copies[] = {
            {"moveup", "mnuMoveUP"},        {"movedown", "mnuMoveDown"},  {"newelement", "mnuNewNode"},
            {"newattribute", "mnuNewAttr"}, {"newtext", "mnuNewNodeText"}, {"newcomment", "mnuNewComment"}};
        for (const auto& [key, item] : copies)
            SetEnabledFlag(ToolButton(tbListEdit, QString::fromLatin1(key)),
                           EnabledFlag(MenuItem(QString::fromLatin1(item))));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@SetToolBar"));
    }
}

// ------------------------------------------------------------ tree selection

namespace {

DocWindow& ActiveDocWindow()
{
    auto* form = dynamic_cast<DocWindow*>(ActiveForm());
    if (!form)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *form;
}

// Paste of a tree node: on only while the window that made the last copy in
// the program holds a copied node.
bool NodeClipAvailable() { return goClipSource && goClipSource->moNodeClip.IsSet(); }

void SetNodePasteRule(frmMDIMain& main)
{
    SetFlags(main, {"mnuEditPaste", "mnuPasteP"}, NodeClipAvailable());
}

}  // namespace

// A schema document (".xsd") has no schema to go to, generate or apply.
static void SchemaDocumentRule(frmMDIMain& main, void (frmMDIMain::*setSchemaForm)())
{
    if (GetExtName(gsCurrentFile).toLower() == QStringLiteral("xsd"))
        (main.*setSchemaForm)();
}

void frmMDIMain::DisableMenuTreeRootSelected()
{
    try {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        SetFlags(*this,
                 {"mnuXSD", "mnuEditCut", "mnuEditCopy", "mnuCutP", "mnuCopyP", "mnuDelete", "mnuDeleteP",
                  "mnuEditValue", "mnuEditAttrP", "mnuFindReplace", "mnuSplitEditor", "mnuWinSplit", "mnuNewNode",
                  "mnuNewAttr", "mnuNewNodeText", "mnuNewNodeP", "mnuNewAttrP", "mnuNewNodeTextP"},
                 false);
        SetFlags(*this, {"mnuEditName", "mnuEditP", "mnuNewComment", "mnuNewCommentP"}, true);
        SetNodePasteRule(*this);
        const bool haveElement = ActiveDocWindow().HaveElementNodeAtXMLRootLevel();
        SetFlags(*this, {"mnuNewCNode", "mnuNewCNodeP"}, !haveElement);
        SetFlags(*this, {"mnuCopyAsHTML"}, false);
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), false);
        DisableTextEdit();
        SetToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableMenuTreeRootSelected"));
    }
}

void frmMDIMain::EnableMenuTreeNodeSelected()
{
    try {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        SetFlags(*this, {"mnuXSD", "mnuFindReplace", "mnuSplitEditor", "mnuWinSplit", "mnuCopyAsHTML"}, false);
        SetNodePasteRule(*this);
        DocWindow& form = ActiveDocWindow();
        const TreeNode node = form.tvXML.SelectedItem();
        if (!node)
            return;
        const int16_t t = GetKeyType(node);
        const bool underRoot = IsTreeRoot(node.Parent());
        if (t != 1) {
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode"}, false);
        } else {
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode"}, true);
            if (underRoot)
                SetFlags(*this, {"mnuNewNode", "mnuNewNodeP"}, false);
        }
        if (t == 8 || t == 7) {
            SetFlags(*this, {"mnuNewAttrP", "mnuNewNodeTextP", "mnuEditP", "mnuNewAttr", "mnuNewNodeText", "mnuEditName"},
                     false);
            SetFlags(*this, {"mnuEditAttrP", "mnuEditValue"}, true);
            if (underRoot && form.HaveElementNodeAtXMLRootLevel())
                SetFlags(*this, {"mnuNewNode", "mnuNewNodeP"}, false);
        }
        if (form.SelectedTabKey() != QStringLiteral("listview"))
            SetFlags(*this, {"mnuNewAttrP", "mnuNewAttr"}, false);
        SetFlags(*this, {"mnuSelectAll"}, false);
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), false);
        DisableTextEdit();
        SetToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.EnableMenuTreeNodeSelected"));
    }
}

void frmMDIMain::EnableMenuSTreeRootSelected()
{
    try {
        EnableAllMenuItem();
        SetFlags(*this,
                 {"mnuEditCut", "mnuEditCopy", "mnuCutP", "mnuCopyP", "mnuDelete", "mnuDeleteP", "mnuEditValue",
                  "mnuEditAttrP", "mnuFindReplace", "mnuSplitEditor", "mnuWinSplit", "mnuNewCNode", "mnuNewNode",
                  "mnuNewAttr", "mnuNewNodeText", "mnuNewComment", "mnuNewCNodeP", "mnuNewNodeP", "mnuNewAttrP",
                  "mnuNewNodeTextP", "mnuNewCommentP", "mnuCopyAsHTML"},
                 false);
        SetFlags(*this, {"mnuEditName", "mnuEditP"}, true);
        SetNodePasteRule(*this);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), false);
        DisableTextEdit();
        // Every Schema Design item hidden, "(none)" off.
        for (QAction* a : m_menuControls)
            if (a->objectName().startsWith(QStringLiteral("mnuNewS")))
                a->setVisible(false);
        SetFlags(*this, {"mnuNewSNone"}, false);
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        if (!ActiveDocWindow().HaveElementNodeAtXMLRootLevel())
            MenuItem(QStringLiteral("mnuNewSSchema"))->setVisible(true);
        MenuItem(QStringLiteral("mnuXSD"))->setVisible(true);
        SetToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableMenuSTreeRootSelected"));
    }
}

void frmMDIMain::EnableMenuSTreeNodeSelected()
{
    try {
        EnableAllMenuItem();
        SetFlags(*this,
                 {"mnuEditName", "mnuEditP", "mnuFindReplace", "mnuSplitEditor", "mnuWinSplit", "mnuNewCNode",
                  "mnuNewNode", "mnuNewAttr", "mnuNewNodeText", "mnuNewCNodeP", "mnuNewNodeP", "mnuNewAttrP",
                  "mnuNewNodeTextP", "mnuCopyAsHTML", "mnuGotoSchema", "mnuGenSchema"},
                 false);
        SetNodePasteRule(*this);
        // The Schema Design items that fit the selected construct come with
        // the schema editing commands; until then their visibility stays.
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), false);
        DisableTextEdit();
        SetToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.EnableMenuSTreeNodeSelected"));
    }
}

// ------------------------------------------------------------ views

namespace {

// Paste of text: on while the system clipboard holds text.
void SetTextPasteRule(frmMDIMain& main)
{
    SetEnabledFlag(main.MenuItem(QStringLiteral("mnuEditPaste")), !QGuiApplication::clipboard()->text().isEmpty());
}

// Paste of list items: on while the list clipboard holds items. No command
// copies list items yet, so it holds none.
void SetListPasteRule(frmMDIMain& main) { SetEnabledFlag(main.MenuItem(QStringLiteral("mnuEditPaste")), false); }

}  // namespace

void frmMDIMain::EnableMenuTextViewSelected()
{
    try {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        SetFlags(*this, {"mnuEditCut", "mnuEditCopy"}, true);
        SetTextPasteRule(*this);
        SetFlags(*this,
                 {"mnuEditName", "mnuEditValue", "mnuNewCNode", "mnuNewNode", "mnuNewAttr", "mnuNewNodeText",
                  "mnuNewComment", "mnuCopyAsHTML"},
                 false);
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), true);
        SetToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableMenuTextViewSelected"));
    }
}

void frmMDIMain::EnableMenuTableViewSelected()
{
    try {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        SetFlags(*this, {"mnuEditCut", "mnuEditCopy", "mnuDelete", "mnuCopyAsHTML"}, true);
        SetTextPasteRule(*this);
        SetFlags(*this,
                 {"mnuFindReplace", "mnuSplitEditor", "mnuWinSplit", "mnuNewCNode", "mnuNewNode", "mnuNewAttr",
                  "mnuNewNodeText", "mnuNewComment"},
                 false);
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), false);
        DisableTextEdit();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableMenuTableViewSelected"));
    }
}

void frmMDIMain::EnableMenuListviewSelected()
{
    try {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        SetFlags(*this,
                 {"mnuEditCut", "mnuEditCopy", "mnuEditName", "mnuEditValue", "mnuNewNode", "mnuNewAttr",
                  "mnuNewNodeText", "mnuNewComment"},
                 true);
        SetListPasteRule(*this);
        SetFlags(*this, {"mnuFindReplace", "mnuSplitEditor", "mnuWinSplit", "mnuCopyAsHTML"}, false);
        DocWindow& form = ActiveDocWindow();
        const TreeNode node = form.tvXML.SelectedItem();
        if (!node)
            return;
        // The kind of the list's selected item; none when nothing is selected.
        int icon = -1;
        for (int row = 0; row < form.listView->ItemCount(); ++row) {
            if (form.listView->ItemSelected(row)) {
                icon = form.listView->ItemSmallIcon(row);
                break;
            }
        }
        SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode", "mnuNewNode", "mnuNewNodeP"}, icon == 1);
        const auto valueOnly = [this] {
            SetFlags(*this, {"mnuNewAttrP", "mnuNewNodeTextP", "mnuEditP", "mnuNewAttr", "mnuNewNodeText", "mnuEditName"},
                     false);
            SetFlags(*this, {"mnuEditAttrP", "mnuEditValue"}, true);
        };
        if (icon == 8 || icon == 3 || icon == 7) {
            valueOnly();
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode", "mnuNewNode", "mnuNewNodeP"}, false);
        }
        if (IsTreeRoot(node)) {
            SetFlags(*this, {"mnuNewNode", "mnuNewNodeP"}, !form.HaveElementNodeAtXMLRootLevel());
            valueOnly();
        }
        SchemaDocumentRule(*this, &frmMDIMain::SetSchemaFormActivatedMenu);
        SetEnabledFlag(ToolButton(tbCommonEdit, QStringLiteral("find")), false);
        DisableTextEdit();
        SetToolBar();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableMenuListviewSelected"));
    }
}
