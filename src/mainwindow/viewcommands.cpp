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
#include "platform/error.h"
#include "tableview/chart.h"

#include <QApplication>
#include <QTreeView>

namespace {

DocWindow* ActiveWindow() { return dynamic_cast<DocWindow*>(ActiveForm()); }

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

void frmMDIMain::tbCommonEdit_ButtonClick(const QString& key)
{
    try {
        if (!ActiveWindow())
            return;
        if (key == QStringLiteral("cut"))
            mnuCutP_Click();
        else if (key == QStringLiteral("copy"))
            mnuCopyP_Click();
        else if (key == QStringLiteral("paste"))
            mnuPasteP_Click();
        else if (key == QStringLiteral("delete"))
            mnuDeleteP_Click();
        else if (key == QStringLiteral("undo"))
            mnuEditUndo_Click();
        else if (key == QStringLiteral("redo"))
            mnuRedo_Click();
        else if (key == QStringLiteral("find"))
            mnuFindReplace_Click();
        else if (key == QStringLiteral("az"))
            mnuSortAZ_Click();
        else if (key == QStringLiteral("za"))
            mnuSortZA_Click();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbCommonEdit_ButtonClick"));
    }
}

// With or without a document window.
void frmMDIMain::tbFileEdit_ButtonClick(const QString& key)
{
    try {
        if (key == QStringLiteral("newfile"))
            mnuFileNew_Click();
        else if (key == QStringLiteral("openfile"))
            mnuFileOpen_Click();
        else if (key == QStringLiteral("savefile"))
            mnuFileSave_Click();
        else if (key == QStringLiteral("print"))
            mnuFilePrint_Click();
        // "listview" only opens its drop-down.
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
        if (key == QStringLiteral("details"))
            w->SetListViewStyle(3);
        else if (key == QStringLiteral("icons"))
            w->SetListViewStyle(0);
        else if (key == QStringLiteral("list"))
            w->SetListViewStyle(2);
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
            w->txtListView_LostFocus();
        // The buttons that add or move nodes wait for text that does not
        // parse to be mended.
        if (key != QStringLiteral("uponelevel") && key != QStringLiteral("popedit") && w->RefuseTreeEdit())
            return;
        const int16_t code = w->miPopupContext;
        if (key == QStringLiteral("uponelevel")) {
            w->GoBackToTreeUpLevel();
        } else if (key == QStringLiteral("newelement")) {
            if (onList ? code == PopupContext::kTree : code != PopupContext::kCompact) {
                FocusAndSettle(tree);
                w->AddNewTreeNode();
            } else if (onList) {
                FocusAndSettle(list);
                w->AddNewListViewNode();
            } else {
                SchemaWindowOf(*w).AddNewNodeAtCV();  // a sibling in the compact view
            }
        } else if (key == QStringLiteral("newattribute")) {
            if (onList) {
                FocusAndSettle(list);
                w->AddNewListViewAttribute();
            } else {
                // Only where the compact view's list has the command; an XML
                // window has no compact view, and the step fails.
                if (SchemaWindowOf(*w).miCVPopupContext == CompactPart::kList)
                    mnuNewAttrP_Click();
            }
        } else if (key == QStringLiteral("newcomment")) {
            if (onList) {
                FocusAndSettle(list);
                w->AddNewListViewCommentNode();
            } else {
                FocusAndSettle(tree);
                w->AddNewTreeCommentNode();
            }
        } else if (key == QStringLiteral("newtext")) {
            if (!onList || code == PopupContext::kTree) {
                FocusAndSettle(tree);
                w->AddNewTreeNodeText();
            } else {
                FocusAndSettle(list);
                w->AddNewListViewNodeText();
            }
        } else if (key == QStringLiteral("moveup")) {
            w->MoveUp();
        } else if (key == QStringLiteral("movedown")) {
            w->MoveDown();
        } else if (key == QStringLiteral("popedit")) {
            mnuEditPopupEditNode_Click();
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbListEdit_ButtonClick"));
    }
}

// Close tag whatever the tab (it acts on the text view only); validate on
// the text view; the entity buttons put their entity where the user edits.
void frmMDIMain::tbTextEdit_ButtonClick(const QString& key)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        if (key == QStringLiteral("closetag")) {
            w->CloseTag();
        } else if (key == QStringLiteral("validate")) {
            if (w->SelectedTabKey() == TabKey::kText)
                w->Validate();
        } else if (key == QStringLiteral("quote")) {
            w->InsertString(QStringLiteral("&quot;"));
        } else if (key == QStringLiteral("apostraphe")) {
            w->InsertString(QStringLiteral("&apos;"));
        } else if (key == QStringLiteral("lt")) {
            w->InsertString(QStringLiteral("&lt;"));
        } else if (key == QStringLiteral("gt")) {
            w->InsertString(QStringLiteral("&gt;"));
        } else if (key == QStringLiteral("amp")) {
            w->InsertString(QStringLiteral("&amp;"));
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbTextEdit_ButtonClick"));
    }
}
