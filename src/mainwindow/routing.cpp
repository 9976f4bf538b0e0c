// The Edit menu, the pop-up menu and the XML and Schema menus' commands on
// the active document window. The edit commands do not know which view the
// user works in: each reads the window's view code once and calls the member
// of that view that its row of the command table names
// (mainwindow/commandtable.cpp). Each main-menu item that has a twin in the
// pop-up menu runs its twin's handler.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "mainwindow/commandtable.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "textview/textview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTreeView>

namespace {

// A command that calls one member of the active window, whatever its view.
void RunDirect(void (*call)(DocWindow&), const QString& qualifiedName)
{
    try {
        if (DocWindow* w = ActiveWindow())
            call(*w);
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// A schema command: a window of the kind that lacks the member does nothing
// (the call asks for its kind), and any error ends it without a word. One that writes into the document or
// works from its tree waits for text that does not parse to be mended.
void RunQuietly(void (*call)(DocWindow&), bool readsTree = true)
{
    try {
        if (DocWindow* w = ActiveWindow()) {
            w->ParsePendingText();
            if (readsTree && w->RefuseTreeEdit())
                return;
            call(*w);
        }
    } catch (...) {
    }
}

// A main-menu item whose twin in the pop-up menu does the work.
void RunTwin(frmMDIMain& main, void (frmMDIMain::*twin)(), const QString& qualifiedName)
{
    try {
        (main.*twin)();
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// A schema window's annotation mode: on when it was off, off when it was on,
// the menu item's check mark showing the state chosen last.
void ToggleMode(QAction* item, bool frmSXMLEdit::*flag, void (frmSXMLEdit::*enable)(),
                void (frmSXMLEdit::*disable)(), const QString& qualifiedName)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        // An XML window has no annotation modes: the command fails there.
        frmSXMLEdit* schema = w->SchemaWindow();
        if (!schema) {
            ReportMissingMember(qualifiedName);
            return;
        }
        schema->ParsePendingText();
        if (schema->RefuseTreeEdit())
            return;
        const bool on = !(schema->*flag);
        (schema->*(on ? enable : disable))();
        // An unchecked item shows no check box.
        item->setCheckable(on);
        item->setChecked(on);
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// A copy or a cut changes what Paste takes (the clipboard and the program's
// record of the last copy), and no click or key of a view follows it to set
// the menus again: they show the state of the view in use now.
void MenusFollowTheCopy()
{
    if (DocWindow* w = ActiveWindow())
        w->ApplyMenuState();
}

}  // namespace

// Runs a routed command on the active window: its row's call for the view
// code. An error ends it and is reported under the handler's name. A command
// that changes the tree is turned away while the text holds an edit that
// does not parse. True when the view's member was called and returned.
bool frmMDIMain::RunRoute(Cmd id)
{
    const CommandRow& row = CommandRowOf(id);
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return false;
        const int16_t code = CommandViewCode(*w);
        const CommandRoute& route = row.route;
        // A tree command with the text in use does nothing; while the text
        // holds typing that does not parse, the user is told why, as from
        // the other views (the window brought back from another one leaves
        // its pane in use).
        if (code == PopupContext::kText && !route.Has(code) && row.changesTree && w->textView->HoldsUnparsedText()) {
            w->RefuseTreeEdit();
            return false;
        }
        if (!route.Has(code))
            return false;
        // A command on another view than the text acts on the tree as it
        // stands: text still being edited goes into it first.
        if (code != PopupContext::kText) {
            w->ParsePendingText();
            if (row.changesTree && w->RefuseTreeEdit())
                return false;
        }
        // The compact view's members are a schema window's: the command
        // fails on an XML window.
        if (route.Call(code, *w))
            return true;
        ReportMissingMember(row.HandlerName());
    } catch (...) {
        ReportCurrentError(row.HandlerName());
    }
    return false;
}

// The pop-up menu and its twins in the Edit and XML menus.
void frmMDIMain::mnuCopyP_Click()
{
    if (RunRoute(Cmd::mnuCopyP))
        MenusFollowTheCopy();
}
void frmMDIMain::mnuCutP_Click()
{
    if (RunRoute(Cmd::mnuCutP))
        MenusFollowTheCopy();
}
void frmMDIMain::mnuPasteP_Click() { RunRoute(Cmd::mnuPasteP); }
void frmMDIMain::mnuDeleteP_Click() { RunRoute(Cmd::mnuDeleteP); }
void frmMDIMain::mnuEditP_Click() { RunRoute(Cmd::mnuEditP); }
void frmMDIMain::mnuEditAttrP_Click() { RunRoute(Cmd::mnuEditAttrP); }
void frmMDIMain::mnuNewCNodeP_Click() { RunRoute(Cmd::mnuNewCNodeP); }
void frmMDIMain::mnuNewNodeP_Click() { RunRoute(Cmd::mnuNewNodeP); }
void frmMDIMain::mnuNewAttrP_Click() { RunRoute(Cmd::mnuNewAttrP); }
void frmMDIMain::mnuNewNodeTextP_Click() { RunRoute(Cmd::mnuNewNodeTextP); }
void frmMDIMain::mnuNewCommentP_Click() { RunRoute(Cmd::mnuNewCommentP); }

void frmMDIMain::mnuEditCopy_Click()
{
    RunTwin(*this, &frmMDIMain::mnuCopyP_Click, QStringLiteral("frmMDIMain@mnuEditCopy_Click"));
}
void frmMDIMain::mnuEditCut_Click()
{
    RunTwin(*this, &frmMDIMain::mnuCutP_Click, QStringLiteral("frmMDIMain@mnuEditCut_Click"));
}
void frmMDIMain::mnuEditPaste_Click()
{
    RunTwin(*this, &frmMDIMain::mnuPasteP_Click, QStringLiteral("frmMDIMain@mnuEditPaste_Click"));
}
void frmMDIMain::mnuDelete_Click()
{
    RunTwin(*this, &frmMDIMain::mnuDeleteP_Click, QStringLiteral("frmMDIMain@mnuDelete_Click"));
}
void frmMDIMain::mnuEditName_Click()
{
    RunTwin(*this, &frmMDIMain::mnuEditP_Click, QStringLiteral("frmMDIMain@mnuEditName_Click"));
}
void frmMDIMain::mnuEditValue_Click()
{
    RunTwin(*this, &frmMDIMain::mnuEditAttrP_Click, QStringLiteral("frmMDIMain@mnuEditValue_Click"));
}
void frmMDIMain::mnuNewCNode_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewCNodeP_Click, QStringLiteral("frmMDIMain@mnuNewCNode_Click"));
}
void frmMDIMain::mnuNewNode_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewNodeP_Click, QStringLiteral("frmMDIMain@mnuNewNode_Click"));
}
void frmMDIMain::mnuNewAttr_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewAttrP_Click, QStringLiteral("frmMDIMain@mnuNewAttr_Click"));
}
void frmMDIMain::mnuNewNodeText_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewNodeTextP_Click, QStringLiteral("frmMDIMain@mnuNewNodeText_Click"));
}
void frmMDIMain::mnuNewComment_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewCommentP_Click, QStringLiteral("frmMDIMain@mnuNewComment_Click"));
}

// The Edit menu's own routed commands.
void frmMDIMain::mnuMoveUP_Click() { RunRoute(Cmd::mnuMoveUP); }
void frmMDIMain::mnuMoveDown_Click() { RunRoute(Cmd::mnuMoveDown); }
void frmMDIMain::mnuSelectAll_Click() { RunRoute(Cmd::mnuSelectAll); }

// Commands on the active window whatever its view.
void frmMDIMain::mnuEditUndo_Click()
{
    RunDirect([](DocWindow& w) { w.rUndo(); }, QStringLiteral("frmMDIMain@mnuEditUndo_Click"));
}
void frmMDIMain::mnuRedo_Click()
{
    RunDirect([](DocWindow& w) { w.rRedo(); }, QStringLiteral("frmMDIMain@mnuRedo_Click"));
}
void frmMDIMain::mnuFindReplace_Click()
{
    RunDirect([](DocWindow& w) { w.RFind(); }, QStringLiteral("frmMDIMain@mnuFindReplace_Click"));
}

void frmMDIMain::mnuGotoSchema_Click()
{
    RunQuietly(
        [](DocWindow& w) {
            if (frmXMLEdit* x = w.XmlWindow())
                x->ShowSchema();
        },
        false);
}
void frmMDIMain::mnuApplySchema_Click()
{
    RunQuietly([](DocWindow& w) {
        if (frmXMLEdit* x = w.XmlWindow())
            x->ApplySchema();
    });
}
void frmMDIMain::mnuGenSchema_Click()
{
    RunQuietly([](DocWindow& w) {
        if (frmXMLEdit* x = w.XmlWindow())
            x->GenerateSchema();
    });
}
void frmMDIMain::mnuSGenXML_Click()
{
    RunQuietly([](DocWindow& w) {
        if (frmSXMLEdit* s = w.SchemaWindow())
            s->GenXMLBySchema();
    });
}

void frmMDIMain::mnuEditPopupEditNode_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->PopupEditNode(w->miPopupContext);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuEditPopupEditNode_Click"));
    }
}

void frmMDIMain::mnuCopyAsHTML_Click()
{
    // A failed step is reported and the next one runs all the same: a table
    // that gives no HTML leaves the clipboard empty.
    ReportAndGoOn step(QStringLiteral("frmMDIMain.mnuCopyAsHTML_Click"));
    DocWindow* w = nullptr;
    bool table = false;
    step([&] {
        w = ActiveWindow();
        table = w && w->SelectedTabKey() == TabKey::kTable;
    });
    if (!table)
        return;
    QString html;
    step([&] { html = w->CopyTableAsHTML(); });
    step([&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(html);
    });
}

void frmMDIMain::mnuSEnaMsSQL_Click()
{
    ToggleMode(Action(Cmd::mnuSEnaMsSQL), &frmSXMLEdit::mbEnabledMsSQL, &frmSXMLEdit::EnableMSSQL,
               &frmSXMLEdit::DisableMSSQL, CommandRowOf(Cmd::mnuSEnaMsSQL).HandlerName());
}

void frmMDIMain::mnuSEnaOra_Click()
{
    ToggleMode(Action(Cmd::mnuSEnaOra), &frmSXMLEdit::mbEnabledOracle, &frmSXMLEdit::EnableOracle,
               &frmSXMLEdit::DisableOracle, CommandRowOf(Cmd::mnuSEnaOra).HandlerName());
}
