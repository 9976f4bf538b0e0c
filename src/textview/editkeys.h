#pragma once
// The editing keys of the text panes, as routines that take the pane: Tab and
// Shift+Tab indent and outdent the lines a selection touches by one tab
// character, and the line queries they and the close-tag command use.
//
// Positions are 0-based offsets into the pane's text, where a line break is
// the two characters CR LF. Every change goes through the pane's selected
// text, so the pane reports it as an edit, like typing.
//
// The block of a selection from s0 of length l0: from the line break before
// the line that holds s0 (from 0 on the first line) to s0 + l0, less the
// final CR LF when the selected text ends with one, so that the line after a
// selection of whole lines is left alone.

#include <QString>
#include <cstdint>

class TextPane;

// The Tab key: a tab at the caret when nothing is selected, otherwise
// SetIncreasePrefix(pane, CR LF, CR LF + tab).
void RTabKey(TextPane* pane);
// Shift+Tab: nothing in an empty pane; with nothing selected the caret's line
// loses its leading tab (SetPrefixCurrentLine); otherwise, when the selected
// text begins with a tab or holds a line break followed by one,
// SetDecreasePrefix(pane, CR LF + tab, CR LF).
void DecreaseIndent(TextPane* pane);
// Every line of the selection's block gains a tab at its start: each `find`
// in the block becomes `replace`, and on the first line of the text a tab goes
// in front. The new block is then selected from the line start of the
// selection, as many characters as it holds.
void SetIncreasePrefix(TextPane* pane, const QString& find, const QString& replace);
// The reverse: each `find` in the block becomes `replace`, and on the first
// line of the text a leading tab goes; selected as SetIncreasePrefix does.
void SetDecreasePrefix(TextPane* pane, const QString& find, const QString& replace);
// The line that holds `position`, other than the first line, loses the first
// `find` (the line break before it and a tab) for `replace` when its text from
// that line break begins with `find`; the caret ends at the end of the line.
void SetPrefixCurrentLine(TextPane* pane, int32_t position, const QString& find, const QString& replace);
// lineStart: the offset of the `separator` before the line that holds
// `position` (-1 on the first line); lineEnd: the offset of that line's own
// separator, or the length of the text on the last line.
void GetLineStartEndPos(TextPane* pane, int32_t& lineStart, int32_t& lineEnd, int32_t position,
                        const QString& separator);
// lineStart: the 1-based position where the last `delimiter` lying wholly
// within the first position + 1 characters of the text begins; 0 when there is
// none or `position` is 0. A position at or beyond the end counts as the last
// character.
void GetLineStartPos(TextPane* pane, int32_t& lineStart, int32_t position, const QString& delimiter);
