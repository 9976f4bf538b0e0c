// The View menu (the view of the active document window and its chart's
// type), the sorts of the XML menu, close tag and validate, the Window menu's
// arrangements, and the common edit, file, list edit and text edit toolbars.
// Most buttons run a menu item's handler; the others call members of the
// active window by name. A failure ends the command and is reported under
// the handler's name, except where a line says it is ignored.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "mainwindow/arrange.h"
#include "mainwindow/commandtable.h"
#include "platform/error.h"
#include "tableview/chart.h"

#include <QApplication>
#include <QTreeView>

namespace {

// The active window for a command that calls it without looking first: none
// is error 91.
DocWindow& RequiredWindow()
{
    DocWindow* w = ActiveWindow();
    if (!w)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *w;
}

// A View item: the tab of that key selected in the active window.
void ShowView(const QString& key, const QString& qualifiedName, bool reported)
{
    try {
        RequiredWindow().SelectTab(key);
    } catch (...) {
        if (reported)
            ReportCurrentError(qualifiedName);
    }
}

// A Window item's arrangement of the document windows.
void Arrange(QMdiArea* area, int mode, const QString& qualifiedName)
{
    try {
        ArrangeSubWindows(area, mode);
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// The tree or the list takes the focus, and its focus handling runs, before
// a member is called.
void FocusAndSettle(QWidget* control)
{
    control->setFocus();
    QApplication::processEvents();
}

}  // namespace

// ------------------------------------------------------------ View menu

void frmMDIMain::mnuViewList_Click()
{
    ShowView(TabKey::kList, QStringLiteral("frmMDIMain@mnuViewList_Click"), true);
}
void frmMDIMain::mnuViewAtTableV_Click()
{
    ShowView(TabKey::kTable, QStringLiteral("frmMDIMain@mnuViewAtTableV_Click"), true);
}
void frmMDIMain::mnuViewText_Click()
{
    ShowView(TabKey::kText, QStringLiteral("frmMDIMain@mnuViewText_Click"), true);
}
void frmMDIMain::mnuViewWebBrowser_Click()
{
    ShowView(TabKey::kBrowser, QStringLiteral("frmMDIMain@mnuViewWebBrowser_Click"), true);
}
// A window of the other kind has no such tab: nothing happens.
void frmMDIMain::mnuViewCompact_Click() { ShowView(TabKey::kCompact, QString(), false); }
void frmMDIMain::mnuViewSchema_Click() { ShowView(TabKey::kSchema, QString(), false); }

// The chart of an XML window takes the item's chart type; a schema window has
// no chart, and every failure is ignored.
void frmMDIMain::mnuViewChart_Click(int index)
{
    try {
        frmXMLEdit* w = RequiredWindow().XmlWindow();
        if (!w)
            return;
        w->chtAna->setChartType(ChartTypeOfMenuItem(index));
    } catch (...) {
    }
}

// ------------------------------------------------------------ XML menu

void frmMDIMain::mnuSortAZ_Click()
{
    try {
        RequiredWindow().Ascending();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuSortAZ_Click"));
    }
}

void frmMDIMain::mnuSortZA_Click()
{
    try {
        RequiredWindow().Descending();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuSortZA_Click"));
    }
}

// Close tag and validate act only while the text view is shown.
void frmMDIMain::mnuXMLCloseTag_Click()
{
    try {
        DocWindow* w = ActiveWindow();
        if (w && w->SelectedTabKey() == TabKey::kText)
            w->CloseTag();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuXMLCloseTag_Click"));
    }
}

void frmMDIMain::mnuXMLValidate_Click()
{
    try {
        DocWindow* w = ActiveWindow();
        if (w && w->SelectedTabKey() == TabKey::kText)
            w->Validate();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuXMLValidate_Click"));
    }
}

// ------------------------------------------------------------ Window menu

void frmMDIMain::mnuWindowCascade_Click() { Arrange(m_mdiArea, 0, QStringLiteral("frmMDIMain@mnuWindowCascade_Click")); }
void frmMDIMain::mnuWindowTileHorizontal_Click()
{
    Arrange(m_mdiArea, 1, QStringLiteral("frmMDIMain@mnuWindowTileHorizontal_Click"));
}
void frmMDIMain::mnuWindowTileVertical_Click()
{
    Arrange(m_mdiArea, 2, QStringLiteral("frmMDIMain@mnuWindowTileVertical_Click"));
}
void frmMDIMain::mnuWindowArrangeIcons_Click()
{
    Arrange(m_mdiArea, 3, QStringLiteral("frmMDIMain@mnuWindowArrangeIcons_Click"));
}

// ------------------------------------------------------------ toolbars

namespace {

// The button of a toolbar (or the entry of a drop-down button) by its key;
// Cmd::None for a key none has.
Cmd ButtonOf(Cmd holder, const QString& key)
{
    return CommandByName(QLatin1String(CommandRowOf(holder).name) + QLatin1Char('_') + key);
}

}  // namespace

// The common bar's buttons run the commands of the menu items they stand for.
void frmMDIMain::tbCommonEdit_ButtonClick(const QString& key)
{
    try {
        if (!ActiveWindow())
            return;
        if (const Cmd button = ButtonOf(Cmd::tbCommonEdit, key); button != Cmd::None)
            (this->*CommandRowOf(CommandRowOf(button).twin).run)();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbCommonEdit_ButtonClick"));
    }
}

// With or without a document window, the file bar's buttons run the File
// commands they stand for; "listview" only opens its drop-down.
void frmMDIMain::tbFileEdit_ButtonClick(const QString& key)
{
    try {
        const Cmd button = ButtonOf(Cmd::tbFileEdit, key);
        if (button == Cmd::None)
            return;
        if (const Cmd item = CommandRowOf(button).twin; item != Cmd::None)
            (this->*CommandRowOf(item).run)();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbFileEdit_ButtonClick"));
    }
}

// The view-style drop-down acts on a list that shows.
void frmMDIMain::tbFileEdit_ButtonMenuClick(const QString& key)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w || w->SelectedTabKey() != TabKey::kList)
            return;
        switch (ButtonOf(Cmd::tbFileEdit_listview, key)) {
        case Cmd::tbFileEdit_listview_details: w->SetListViewStyle(3); break;
        case Cmd::tbFileEdit_listview_icons: w->SetListViewStyle(0); break;
        case Cmd::tbFileEdit_listview_list: w->SetListViewStyle(2); break;
        default: break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbFileEdit_ButtonMenuClick"));
    }
}

// On the list tab the buttons work on the list (an open in-place edit is
// committed first); elsewhere on the tree, or on the compact view where it
// has the command. "moveuplevel", "movedownlevel" and any other key do
// nothing.
void frmMDIMain::tbListEdit_ButtonClick(const QString& key)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        QWidget* tree = w->tvXMLView;
        QWidget* list = w->listView->ListView1;
        const bool onList = w->SelectedTabKey() == TabKey::kList;
        if (onList && w->listView->EditorOpen())
            w->listView->CommitValueBox();
        const Cmd button = ButtonOf(Cmd::tbListEdit, key);
        // The buttons that add or move nodes wait for text that does not
        // parse to be mended.
        if (button != Cmd::tbListEdit_uponelevel && button != Cmd::tbListEdit_popedit && w->RefuseTreeEdit())
            return;
        const int16_t code = w->miPopupContext;
        // The compact view's commands are a schema window's: an XML window
        // has none, and the command fails.
        frmSXMLEdit* schema = w->SchemaWindow();
        switch (button) {
        case Cmd::tbListEdit_uponelevel:
            w->GoBackToTreeUpLevel();
            break;
        case Cmd::tbListEdit_newelement:
            if (onList ? code == PopupContext::kTree : code != PopupContext::kCompact) {
                FocusAndSettle(tree);
                w->AddNewTreeNode();
            } else if (onList) {
                FocusAndSettle(list);
                w->AddNewListViewNode();
            } else if (schema) {
                schema->AddNewNodeAtCV();  // a sibling in the compact view
            } else {
                ReportMissingMember(QStringLiteral("frmMDIMain@tbListEdit_ButtonClick"));
            }
            break;
        case Cmd::tbListEdit_newattribute:
            if (onList) {
                FocusAndSettle(list);
                w->AddNewListViewAttribute();
            } else if (!schema) {
                ReportMissingMember(QStringLiteral("frmMDIMain@tbListEdit_ButtonClick"));
            } else if (schema->miCVPopupContext == CompactPart::kList) {
                // Only where the compact view's list has the command.
                mnuNewAttrP_Click();
            }
            break;
        case Cmd::tbListEdit_newcomment:
            if (onList) {
                FocusAndSettle(list);
                w->AddNewListViewCommentNode();
            } else {
                FocusAndSettle(tree);
                w->AddNewTreeCommentNode();
            }
            break;
        case Cmd::tbListEdit_newtext:
            if (!onList || code == PopupContext::kTree) {
                FocusAndSettle(tree);
                w->AddNewTreeNodeText();
            } else {
                FocusAndSettle(list);
                w->AddNewListViewNodeText();
            }
            break;
        case Cmd::tbListEdit_moveup:
            w->MoveUp();
            break;
        case Cmd::tbListEdit_movedown:
            w->MoveDown();
            break;
        case Cmd::tbListEdit_popedit:
            mnuEditPopupEditNode_Click();
            break;
        default:
            break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbListEdit_ButtonClick"));
    }
}

// Close tag whatever the tab (it acts on the text view only); validate on
// the text view; the entity buttons put their entity where the user edits:
// each its tooltip's text.
void frmMDIMain::tbTextEdit_ButtonClick(const QString& key)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        switch (const Cmd button = ButtonOf(Cmd::tbTextEdit, key)) {
        case Cmd::tbTextEdit_closetag:
            w->CloseTag();
            break;
        case Cmd::tbTextEdit_validate:
            if (w->SelectedTabKey() == TabKey::kText)
                w->Validate();
            break;
        case Cmd::tbTextEdit_quote:
        case Cmd::tbTextEdit_apostraphe:
        case Cmd::tbTextEdit_lt:
        case Cmd::tbTextEdit_gt:
        case Cmd::tbTextEdit_amp:
            w->InsertString(QString::fromLatin1(CommandRowOf(button).caption));
            break;
        default:
            break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbTextEdit_ButtonClick"));
    }
}
