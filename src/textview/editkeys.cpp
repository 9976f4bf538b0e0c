// The panes' key handling: Tab and Shift+Tab indent and outdent, the Control
// shortcuts of the text view go to the window's own commands, and every other
// Control combination stops at the pane, so that the editing component never
// applies a shortcut of its own.

#include "textview/editkeys.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "platform/inputcodes.h"
#include "platform/textpane.h"
#include "textview/rtfcolor.h"
#include "textview/textview.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

// The offset just after the last CR LF that ends at or before p; 0 when none does.
int32_t LineStartOf(const TextPane* pane, int32_t p)
{
    if (p < 2)
        return 0;
    const int at = pane->LastIndexOf(kCrLf, p - 2);
    return at < 0 ? 0 : int32_t(at) + 2;
}

// A selection's block: [from, end), and the line start of its first line.
struct Block {
    int32_t lineStart = 0;
    int32_t from = 0;
    int32_t end = 0;
};

Block BlockOf(const TextPane* pane)
{
    Block b;
    const int32_t s0 = pane->SelStart();
    const int32_t l0 = pane->SelLength();
    b.lineStart = LineStartOf(pane, s0);
    b.end = s0 + l0;
    if (l0 >= 2 && pane->TextRange(b.end - 2, b.end) == kCrLf)
        b.end -= 2;
    b.from = b.lineStart > 0 ? b.lineStart - 2 : 0;
    return b;
}

// Puts the new text of a block in its place, selects it from the line start
// and colours it again (the text put in takes one colour), as an entity put
// in is coloured.
void ReplaceBlock(TextPane* pane, const Block& b, const QString& newText)
{
    pane->SetSelStart(b.from);
    pane->SetSelLength(b.end - b.from);
    pane->SetSelText(newText);
    pane->SetSelStart(b.lineStart);
    pane->SetSelLength(int(newText.size()));
    SetSeltextColor(pane);
}

// The block's text with each `find` made `replace`; on the first line of the
// text `firstLine` adjusts its start. Put back as one edit.
template <typename F>
void ReworkBlock(TextPane* pane, const QString& find, const QString& replace, F&& firstLine)
{
    const Block b = BlockOf(pane);
    QString block = pane->TextRange(b.from, b.end);
    block.replace(find, replace);
    if (b.lineStart == 0)
        firstLine(block);
    ReplaceBlock(pane, b, block);
}

}  // namespace

void RTabKey(TextPane* pane)
{
    try {
        if (pane->SelLength() == 0)
            pane->SetSelText(kTab);
        else
            SetIncreasePrefix(pane, kCrLf, kCrLf + kTab);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@RTabKey"));
    }
}

void DecreaseIndent(TextPane* pane)
{
    try {
        if (pane->TextLength() == 0)
            return;
        if (pane->SelLength() == 0) {
            SetPrefixCurrentLine(pane, pane->SelStart(), kCrLf + kTab, kCrLf);
            return;
        }
        if ((kCrLf + pane->SelText()).contains(kCrLf + kTab))
            SetDecreasePrefix(pane, kCrLf + kTab, kCrLf);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@DecreaseIndent"));
    }
}

void SetIncreasePrefix(TextPane* pane, const QString& find, const QString& replace)
{
    try {
        ReworkBlock(pane, find, replace, [](QString& block) { block.prepend(kTab); });
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@SetIncreasePrefix"));
    }
}

void SetDecreasePrefix(TextPane* pane, const QString& find, const QString& replace)
{
    try {
        ReworkBlock(pane, find, replace, [](QString& block) {
            if (block.startsWith(kTab))
                block.remove(0, 1);
        });
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit.SetDecreasePrefix"));
    }
}

void SetPrefixCurrentLine(TextPane* pane, int32_t position, const QString& find, const QString& replace)
{
    try {
        int32_t lineStart = -1;
        int32_t lineEnd = -1;
        GetLineStartEndPos(pane, lineStart, lineEnd, position, kCrLf);
        if (lineStart < 0)
            return;
        QString line = pane->TextRange(lineStart, lineEnd);
        if (!line.startsWith(find))
            return;
        line.replace(0, find.size(), replace);
        pane->SetSelStart(lineStart);
        pane->SetSelLength(lineEnd - lineStart);
        pane->SetSelText(line);
        // The line coloured again, the caret left at its end.
        pane->SetSelStart(lineStart);
        pane->SetSelLength(int(line.size()));
        SetSeltextColor(pane);
        pane->SetSelStart(lineStart + int(line.size()));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.SetPrefixCurrentLine"));
    }
}

void GetLineStartEndPos(TextPane* pane, int32_t& lineStart, int32_t& lineEnd, int32_t position,
                        const QString& separator)
{
    try {
        const int32_t size = pane->TextLength();
        const int32_t p = std::clamp<int32_t>(position, 0, size);
        const int32_t n = int32_t(separator.size());
        lineStart = p >= n ? pane->LastIndexOf(separator, p - n) : -1;
        const int32_t end = pane->IndexOf(separator, p);
        lineEnd = end < 0 ? size : end;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetLineStartEndPos"));
    }
}

void GetLineStartPos(TextPane* pane, int32_t& lineStart, int32_t position, const QString& delimiter)
{
    try {
        if (position == 0) {
            lineStart = 0;
            return;
        }
        const int32_t size = pane->TextLength();
        if (position >= size)
            position = size - 1;
        // The last occurrence that ends within the first position + 1
        // characters, searched backward from there (the text around it read).
        const qsizetype from = qsizetype(position) + 1 - delimiter.size();
        lineStart = position < 0 || from < 0 || delimiter.isEmpty() ? 0 : pane->LastIndexOf(delimiter, int(from)) + 1;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mRichText@GetLineStartPos"));
    }
}

// ------------------------------------------------------------ key handlers

void TextView::rtxtXML_KeyDown(int16_t& KeyCode, int16_t Shift) { PaneKeyDown(rtxtXML, false, KeyCode, Shift); }
void TextView::rtxtXML2_KeyDown(int16_t& KeyCode, int16_t Shift) { PaneKeyDown(rtxtXML2, true, KeyCode, Shift); }

void TextView::PaneKeyDown(TextPane* pane, bool second, int16_t& KeyCode, int16_t Shift)
{
    const bool schema = m_form.IsSchemaWindow();
    try {
        m_form.miPopupContext = PopupContext::kText;
        m_form.SetbrtxtXML2Focus(second);
        m_form.brtxtXMLFocus = !second;
        if (KeyCode == kKeyTab) {
            if (Shift & kShiftBit)
                DecreaseIndent(pane);
            else
                RTabKey(pane);
            KeyCode = 0;
        }
        if (Shift & kCtrlBit) {
            // The pane's Ctrl keys run the Edit menu's commands for the text.
            const auto run = [](Cmd command) { RunCommand(command, PopupContext::kText); };
            switch (KeyCode) {
            case kKeyInsert:
                if (!schema)
                    run(Cmd::mnuEditPopupEditNode);
                break;
            case kKeyA: run(Cmd::mnuSelectAll); break;
            case kKeyC: run(Cmd::mnuEditCopy); break;
            case kKeyF: run(Cmd::mnuFindReplace); break;
            case kKeyV: run(Cmd::mnuEditPaste); break;
            case kKeyX: run(Cmd::mnuEditCut); break;
            case kKeyZ: run(Cmd::mnuEditUndo); break;
            case kKeyY: run(Cmd::mnuRedo); break;
            case kKeyHome:
                if (!second)
                    pane->SetSelStart(0);
                break;
            case kKeyEnd:
                if (!second)
                    pane->SetSelStart(pane->TextLength());
                break;
            default: break;
            }
            KeyCode = second ? 0 : 1;
        }
        m_form.miPopupContext = PopupContext::kText;
    } catch (...) {
        const QString name = !second && !schema ? QStringLiteral("frmXMLEdit.rtxtXML.KeyDown")
                                                : m_form.ClassName() + (second ? QStringLiteral("@rtxtXML2_KeyDown")
                                                                               : QStringLiteral("@rtxtXML_KeyDown"));
        ReportCurrentError(name);
    }
}

bool TextView::PaneKeys(int16_t KeyCode, int16_t Shift)
{
    if (KeyCode == kKeyTab)
        return true;
    if ((Shift & kCtrlBit) == 0)
        return false;
    switch (KeyCode) {
    case kKeyInsert:
    case kKeyA:
    case kKeyC:
    case kKeyF:
    case kKeyV:
    case kKeyX:
    case kKeyZ:
    case kKeyY:
    case kKeyHome:
    case kKeyEnd:
        return true;
    default:
        return false;
    }
}
