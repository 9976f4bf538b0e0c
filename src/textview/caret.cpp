/*
 * Turns a caret offset or a point in a pane into the line and column shown in the status bar. A
 * click sets the caret first, then the position is computed from it and written to the panel.
 * Errors are reported here and not passed on by the functions that catch them.
 */
#include "textview/caret.h"

#include "core/errorreporter.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/units.h"
#include "textview/editkeys.h"

#include <QString>
#include <algorithm>
#include <cmath>

int32_t ColumnFromLineStart(TextPane* pane, int32_t at)
{
    int32_t k = 0;
    GetLineStartPos(pane, k, at, QStringLiteral("\r\n"));
    // k is the 1-based place of the CR, which equals the offset of the LF, or 0 on the first line.
    // In "ab", CR LF, "cd" with the caret at 5, k is 3 and the column 2.
    int32_t column = at - k + (k == 0 ? 1 : 0);
    // A character outside the basic plane is two units of the text and one
    // column on the screen.
    const int32_t first = k == 0 ? 0 : k + 1;
    const int32_t end = std::min<int32_t>(at, pane->TextLength());
    const QString line = pane->TextRange(first, end);
    // A pair counts only when both halves lie before the caret.
    for (int32_t i = 0; i + 1 < line.size(); ++i)
        if (line.at(i).isHighSurrogate() && line.at(i + 1).isLowSurrogate()) {
            --column;
            ++i;
        }
    return column;
}

void GetLineColumn(TextPane* pane, int32_t& line, int32_t& column)
{
    try {
        const int32_t at = pane->SelStart();
        line = pane->GetLineFromChar(at) + 1;
        column = ColumnFromLineStart(pane, at);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetLineColumn"));
    }
}

void ShowLineColumn(const int32_t& line, const int32_t& column)
{
    StatusBar1().SetPanelText(2, QStringLiteral("Ln ") + QString::number(line) + QStringLiteral(" , Col ") +
                                     QString::number(column));
}

void ShowCursorPosition(TextPane* pane, int32_t& line, int32_t& column)
{
    try {
        GetLineColumn(pane, line, column);
        // Runs even if GetLineColumn failed, showing whatever values the two then hold.
        ShowLineColumn(line, column);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@ShowCursorPosition"));
    }
}

int32_t rtGetCharFromPos(TextPane* pane, float x, float y)
{
    try {
        // Whole twips to whole pixels, the quotient cut off.
        const int32_t perX = int32_t(std::lround(TwipsPerPixelX()));
        const int32_t perY = int32_t(std::lround(TwipsPerPixelY()));
        // At 15 twips to the pixel, 44 twips give pixel 2.
        const int32_t px = int32_t(std::lround(x)) / (perX > 0 ? perX : 1);
        const int32_t py = int32_t(std::lround(y)) / (perY > 0 ? perY : 1);
        return pane->CharFromPos(px, py);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@rtGetCharFromPos"));
    }
    return 0;
}

void SetCaretFromPoint(TextPane* pane, float x, float y, int32_t& line, int32_t& column)
{
    pane->SetSelStart(rtGetCharFromPos(pane, x, y));
    ShowCursorPosition(pane, line, column);
}
