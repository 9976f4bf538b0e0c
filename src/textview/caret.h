#pragma once
// The caret's place in a pane as the user is shown it: its line and column
// (1-based; a tab is one column, a line break the two characters CR LF), the
// status bar's panel 2 "Ln 3 , Col 7", and the character under a point.
// These serve any pane, the compact view's fragment pane included.

#include <cstdint>

class TextPane;

// The full computation for the pane's caret: the line from the pane's line
// index, the column from the last line break before the caret.
void GetLineColumn(TextPane* pane, int32_t& line, int32_t& column);
// The column of an offset, from the last line break before it: one for each
// character between, as the user counts them, plus 1.
int32_t ColumnFromLineStart(TextPane* pane, int32_t at);
// GetLineColumn into `line` and `column`, then panel 2 written from them.
void ShowCursorPosition(TextPane* pane, int32_t& line, int32_t& column);
// Panel 2 written from the two values as they stand.
void ShowLineColumn(const int32_t& line, const int32_t& column);
// The offset of the character nearest to a point given in twips within the
// pane; 0 when it cannot be had.
int32_t rtGetCharFromPos(TextPane* pane, float x, float y);
// The caret put on the character under the point, and shown.
void SetCaretFromPoint(TextPane* pane, float x, float y, int32_t& line, int32_t& column);
