// The view tabs: the handler of the tab strip tbsXML in both window kinds.
// It brings the chosen view to the front of the right panel, sets the view
// code, switches the main window's menus to the set for that view and
// refreshes the view for the tree's selected node.

#include "docwindow/docwindow.h"

#include "core/nodekeys.h"
#include "core/sources.h"
#include "docwindow/browserview.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "platform/error.h"
#include "platform/splitbar.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTreeView>

// ------------------------------------------------------------ shared steps

void DocWindow::BringToFront(QWidget* view)
{
    // Exactly the chosen view shows in the right panel. A view that goes
    // behind with the focus in it leaves the focus on the tab strip, as a
    // click on a tab would: Qt would otherwise hand it to the next control
    // in the window (the tree), whose focus handler sets the tree's menus
    // over the chosen view's.
    // An edit open in a view goes into the tree and the text as the view
    // changes (the gate).
    if (view != m_frontView)
        CommitOpenEditors();
    for (QWidget* other : m_viewByKey)
        if (other != view)
            KeepFocusFrom(other);
    for (QWidget* other : m_viewByKey)
        if (other != view)
            other->hide();
    view->show();
    view->raise();
    m_frontView = view;
}

void DocWindow::KeepFocusFrom(QWidget* going)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && (going == focused || going->isAncestorOf(focused)))
        tbsXML->setFocus();
}

void DocWindow::SetTextPanesEnabled(bool enabled)
{
    rtxtXML->setEnabled(enabled);
    rtxtXML2->setEnabled(enabled);
}

void DocWindow::LeaveRootForTable()
{
    // The table shows a group of siblings: the root stands for the document,
    // so its first child is shown instead (without the refresh hub).
    const TreeNode selected = tvXML.SelectedItem();
    if (IsTreeRoot(selected) && selected.Children() > 0)
        tvXML.SetSelectedItem(selected.Child());
}

void DocWindow::ShowListTab(frmMDIMain& main)
{
    miPopupContext = PopupContext::kList;
    main.EnableMenuListviewSelected();
    BringToFront(listView->ListView1);
    DoTree();  // the schema window's with i_bNeedChange set
    miPopupContext = PopupContext::kList;
    SetTextPanesEnabled(false);
}

void DocWindow::ShowTextTab(frmMDIMain& main)
{
    SetTextPanesEnabled(true);
    // A pane takes the focus only once it shows.
    BringToFront(textView->pctText);
    (brtxtXML2Focus() ? rtxtXML2 : rtxtXML)->setFocus();
    miPopupContext = PopupContext::kText;
    main.EnableMenuTextViewSelected();
    if (mbTreeChanged)
        TreeChangeTextView();
    NavToNodeRelatedText();
    miPopupContext = PopupContext::kText;
}

void DocWindow::ShowInBrowser()
{
    DisplayAtIE(rtxtXML->Text(), msTempFile, [this](const QString& path) { browserView->Navigate(path); });
}

// ------------------------------------------------------------ XML window

void frmXMLEdit::ShowSelectedView()
{
    try {
        StatusBar1().SetPanelText(2, QString());
        KeepFocusFrom(chtAna);
        KeepFocusFrom(pctLHSplit);
        chtAna->hide();
        pctLHSplit->hide();
        frmMDIMain& main = frmMDIMain::Current();
        const QString key = SelectedTabKey();
        if (key == TabKey::kList) {
            SetLeftPanelPosition();
            ShowListTab(main);
        } else if (key == TabKey::kText) {
            SetLeftPanelPosition();
            ShowTextTab(main);
        } else if (key == TabKey::kTable) {
            chtAna->show();
            SetLeftPanelPosition();
            miPopupContext = PopupContext::kTable;
            pctLHSplit->show();
            SetLeftPanelPosition();
            main.EnableMenuTableViewSelected();
            BringToFront(tableView->pctTableView);
            LeaveRootForTable();
            ShowTableView();
            miPopupContext = PopupContext::kTable;
            SetTextPanesEnabled(false);
        } else if (key == TabKey::kBrowser) {
            SetLeftPanelPosition();
            main.DisableTextEdit();
            miPopupContext = PopupContext::kBrowser;
            const TreeNode selected = tvXML.SelectedItem();
            if (!selected)
                return;
            if (!selected.Text().isEmpty() && mbTreeChanged) {
                // The browser shows the document with the tree's edits.
                SetTextPanesEnabled(true);
                miPopupContext = PopupContext::kText;
                TreeChangeTextView();
                miPopupContext = PopupContext::kBrowser;
            }
            BringToFront(IE);
            ShowInBrowser();
        } else if (key == TabKey::kSchema) {
            SetLeftPanelPosition();
            main.DisableTextEdit();
            miPopupContext = PopupContext::kSchema;
            BringToFront(schemaView->txtSchema);
        }
        main.SetToolBar();
    } catch (...) {
        ReportFailure("tbsXML_Click");
    }
}

// ------------------------------------------------------------ schema window

void frmSXMLEdit::ShowSelectedView()
{
    try {
        StatusBar1().SetPanelText(2, QString());
        frmMDIMain& main = frmMDIMain::Current();
        const QString key = SelectedTabKey();
        if (key == TabKey::kList) {
            ShowListTab(main);
        } else if (key == TabKey::kText) {
            ShowTextTab(main);
        } else if (key == TabKey::kTable) {
            miPopupContext = PopupContext::kTable;
            main.EnableMenuTableViewSelected();
            LeaveRootForTable();
            ShowTableView();
            BringToFront(tableView->pctTableView);
            miPopupContext = PopupContext::kTable;
            SetTextPanesEnabled(false);
        } else if (key == TabKey::kBrowser) {
            // The current text: tree edits not yet regenerated are not in it.
            main.DisableTextEdit();
            SetEnabledFlag(main.Action(Cmd::mnuGotoSchema), false);
            SetEnabledFlag(main.Action(Cmd::mnuGenSchema), false);
            miPopupContext = PopupContext::kBrowser;
            ShowInBrowser();
            BringToFront(IE);
        } else if (key == TabKey::kCompact) {
            miPopupContext = PopupContext::kCompact;
            ShowCompactView();
            BringToFront(compactView->pctCompactView);
            ShowNodePath(nullptr, false);
        }
        main.SetToolBar();
    } catch (...) {
        ReportFailure("tbsXML_Click");
    }
}
