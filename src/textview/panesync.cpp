// The caret, the tree and the status bar kept in step: a click or an arrow
// key in a pane selects the node at the caret (without the refresh hub, so
// the list and table keep their content) and writes the path box; the caret's
// line and column go to status panel 2, in full on clicks and released keys
// and one step at a time while typing and moving; typed characters take
// their colour as they come; a right-button release shows the Edit menu.

#include "textview/textview.h"

#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "textview/caret.h"
#include "textview/editkeys.h"
#include "textview/rtfcolor.h"

#include <QMenu>
#include <QTreeView>
#include <cstdlib>

namespace {

// Errors met while a window is being closed, after which a click goes on.
constexpr int kControlDeleted = 35605;
constexpr int kDisconnected = int(0x80010108u);

bool Bracket(QChar c) { return c == QLatin1Char('<') || c == QLatin1Char('>'); }

}  // namespace

void TextView::SelectTreeNodeAtCaret()
{
    // Every step goes on after an error: what cannot be found leaves the
    // tree's selection as it was.
    TextPane* pane = FocusedPane();
    int32_t number = 0;
    TreeNode top;
    TreeNode node;
    try {
        number = NodeNumAt(pane, pane->SelStart());
    } catch (...) {
    }
    try {
        top = m_form.tvXML.Find(m_form.Tag);
    } catch (...) {
    }
    try {
        node = m_numbers.NodeByNumber(number, top);
    } catch (...) {
    }
    try {
        if (node && !node.Selected()) {
            node.SetSelected(true);
            m_form.tvXMLView->scrollTo(m_form.tvXMLModel->IndexOf(node));
        }
    } catch (...) {
    }
}

void TextView::SyncTreeAndPathFromCaret()
{
    SelectTreeNodeAtCaret();
    m_form.ShowNodePath();
}

void TextView::rtxtXML_Click() { PaneClick(rtxtXML, false); }
void TextView::rtxtXML2_Click() { PaneClick(rtxtXML2, true); }

void TextView::PaneClick(TextPane* pane, bool second)
{
    const QString name = m_form.ClassName() + (second ? QStringLiteral(".rtxtXML2_Click") : QStringLiteral(".rtxtXML_Click"));
    // The steps of a click; an error of a window being closed passes on to
    // the next step, any other ends the click.
    int32_t selStart = 0;
    int32_t selLength = 0;
    ReportAndStop step(name);
    step.PassOver(kControlDeleted);
    step.PassOver(kDisconnected);
    const auto remember = [&] {
        selStart = pane->SelStart();
        selLength = pane->SelLength();
    };
    if (second) {
        step([&] { m_form.SetbrtxtXML2Focus(true); });
        step(remember);
    } else if (!m_form.IsSchemaWindow()) {
        step([&] {
            if (m_form.mbDragging)
                m_form.mbDragging = false;
        });
    }
    bool textTab = false;
    step([&] { textTab = m_form.SelectedTabKey() == TabKey::kText; });
    if (step.Ended() || !textTab)
        return;
    if (!second) {
        step([&] {
            pane->SetFocus();
            m_form.brtxtXMLFocus = true;
        });
        step(remember);
    }
    step([&] { ShowCursorPosition(pane, m_form.mlCursorLine, m_form.mlCursorColumn); });
    step([&] {
        SelectTreeNodeAtCaret();
        m_form.ShowNodePath();
    });
    step([&] {
        if (pane->SelStart() != selStart || pane->SelLength() != selLength) {
            pane->SetSelStart(selStart);
            pane->SetSelLength(selLength);
        }
    });
    step([&] { m_form.miPopupContext = PopupContext::kText; });
}

void TextView::rtxtXML_KeyPress(int16_t KeyAscii) { PaneKeyPress(rtxtXML, KeyAscii); }
void TextView::rtxtXML2_KeyPress(int16_t KeyAscii) { PaneKeyPress(rtxtXML2, KeyAscii); }

void TextView::PaneKeyPress(TextPane* pane, int16_t KeyAscii)
{
    TextPane* other = pane == rtxtXML ? rtxtXML2 : rtxtXML;
    const int16_t level = m_form.miTextSizeLevel;
    if (pane->SelStart() > 0 && level < 3) {
        m_form.bControlChange = true;
        SetOneXMLCharColorByKeyAscii(pane, KeyAscii, level);
        m_form.bControlChange = false;
        // A pane that holds its text back has no colours to give the
        // character: it is left to take the text when it is shown.
        if (!other->HoldsText()) {
            other->SetSelStart(pane->SelStart());
            other->SetSelLength(pane->SelLength());
            m_form.bControlChange = true;
            SetOneXMLCharColorByKeyAscii(other, KeyAscii, level);
            m_form.bControlChange = false;
        }
    }
    if (KeyAscii == kKeyEnter) {
        ++m_form.mlCursorLine;
        m_form.mlCursorColumn = 1;
    } else {
        ++m_form.mlCursorColumn;
    }
    ShowLineColumn(m_form.mlCursorLine, m_form.mlCursorColumn);
}

void TextView::rtxtXML_KeyUp(int16_t KeyCode, int16_t Shift)
{
    PaneKeyUp(rtxtXML, KeyCode, Shift, m_form.ClassName() + QStringLiteral("@rtxtXML_KeyUp"));
}

void TextView::rtxtXML2_KeyUp(int16_t KeyCode, int16_t Shift)
{
    PaneKeyUp(rtxtXML2, KeyCode, Shift, m_form.ClassName() + QStringLiteral("@rtxtXML2_KeyUp"));
}

void TextView::PaneKeyUp(TextPane* pane, int16_t KeyCode, int16_t Shift, const QString& reportName)
{
    int32_t& line = m_form.mlCursorLine;
    int32_t& column = m_form.mlCursorColumn;
    try {
        const int32_t s0 = m_form.mlSelStart;
        m_form.miPopupContext = PopupContext::kText;
        const auto full = [&] { ShowCursorPosition(pane, line, column); };
        const auto show = [&] { ShowLineColumn(line, column); };
        if (!(Shift & kShiftBit)) {
            const int32_t at = pane->SelStart();
            switch (KeyCode) {
            case kKeyUp:
                // Up and Down take the full computation: the caret may have
                // moved several lines under a held key, and its column follows
                // the lines' lengths and tabs.
                if (line > 1) {
                    SyncTreeAndPathFromCaret();
                    full();
                }
                break;
            case kKeyDown:
                if (line < pane->GetLineFromChar(pane->TextLength()) + 1) {
                    SyncTreeAndPathFromCaret();
                    full();
                }
                break;
            case kKeyRight: {
                if (at == pane->TextLength())
                    return;
                const QChar passed = pane->CharAt(at - 1);
                if (Bracket(passed))
                    SyncTreeAndPathFromCaret();
                if (std::abs(at - s0) > 1) {
                    full();
                } else if (passed == QLatin1Char('\r')) {
                    ++line;
                    column = 1;
                    show();
                } else {
                    ++column;
                    show();
                }
                break;
            }
            case kKeyLeft: {
                if (at == 0 && column <= 1)
                    return;
                const QChar passed = pane->CharAt(at);
                if (Bracket(passed))
                    SyncTreeAndPathFromCaret();
                if (std::abs(at - s0) > 1) {
                    full();
                } else if (column <= 1) {
                    if (line > 1) {
                        --line;
                        show();
                    }
                } else if (passed == QLatin1Char('\r')) {
                    --line;
                    column = ColumnFromLineStart(pane, at);
                    show();
                } else {
                    --column;
                    show();
                }
                break;
            }
            default:
                full();
                break;
            }
        }
        m_form.mlSelStart = pane->SelStart();
        m_form.miPopupContext = PopupContext::kText;
    } catch (...) {
        ReportCurrentError(reportName);
    }
}

void TextView::rtxtXML_MouseUp(int16_t Button, int16_t, float x, float y)
{
    PaneMouseUp(rtxtXML, Button, x, y, "rtxtXML_MouseUp");
}

void TextView::rtxtXML2_MouseUp(int16_t Button, int16_t, float x, float y)
{
    PaneMouseUp(rtxtXML2, Button, x, y, "rtxtXML2_MouseUp");
}

void TextView::PaneMouseUp(TextPane* pane, int16_t Button, float x, float y, const char* procedure)
{
    try {
        m_form.miPopupContext = PopupContext::kText;
        SetMenuState(pane);
        if (Button == kRightButton)
            UpdateUndoRedoMenus(pane->viewport()->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y))));
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
    }
}

void TextView::UpdateUndoRedoMenus(const QPoint& at)
{
    frmMDIMain& main = frmMDIMain::Current();
    SetEnabledFlag(main.Action(Cmd::mnuEditUndo), m_form.iUndoPointer != 0);
    SetEnabledFlag(main.Action(Cmd::mnuRedo), CanRedo());
    main.mnuEdit->popup(at);
}

void TextView::SetCaretFromPoint(TextPane* pane, float x, float y)
{
    ::SetCaretFromPoint(pane, x, y, m_form.mlCursorLine, m_form.mlCursorColumn);
}
