#pragma once
// Syntax colouring of the text panes. A whole text is recoloured through its
// rich text (RTF): the colour table of the text-size level goes in, and every
// markup character is wrapped in colour switches by plain replacements over
// the RTF string. Single characters are coloured through the pane's selection
// colour. The larger the text, the fewer characters are coloured, and at
// level 3 (more than 409600 characters) nothing is.

#include <QString>
#include <cstdint>

class TextPane;

// The colour entries of the panes' colour tables, one for each colour
// setting, in the form "\red50\green200\blue50". Empty until
// SetRTFColorString first runs.
extern QString gsGLColorRTF;
extern QString gsSlashColorRTF;
extern QString gsEqualColorRTF;
extern QString gsCommentColorRTF;

// The fixed colours of single characters (red + 256 * green + 65536 * blue).
constexpr int32_t kAngleColour = 255 * 65536;                // "<" and ">"
constexpr int32_t kEqualColour = 255 + 50 * 256 + 50 * 65536; // "="
constexpr int32_t kSlashColour = 50 + 200 * 256 + 50 * 65536; // "/" and the double quote
constexpr int32_t kCommentGrey = 180 + 180 * 256 + 180 * 65536;

// The text-size level of a text length: 0 up to 81920 characters, 1 up to
// 163840, 2 up to 409600, 3 beyond.
void GetTextSizeLevel(int32_t length, int16_t& level);
// A colour value (red + 256 * green + 65536 * blue) as an RTF colour entry.
QString ColorToRTF(int32_t colour);
// Rebuilds the four colour entries from the colour settings, then gives the
// active document window's panes the font settings and recolours them.
void SetRTFColorString();
// Empties the colour entries (tests).
void ResetTextViewGlobals();

// Cuts the colour table out of an RTF text: from the first "{\colortbl ;"
// through the first "}" and CR LF after it; without both, nothing.
void RemoveColorTable(QString& rtf);
// The RTF text of a pane recoloured for a level: its own colour table cut
// out, the level's table and colour 1 put in at the body marker, and the
// level's replacements made (setRichTextXMLColor without the pane). Level 3
// gives the text unchanged.
QString ColouredRTF(const QString& rtf, int16_t level);
// Recolours the whole text of a pane for the level, showing the hourglass
// over the active document window meanwhile; level 3 returns at once.
void setRichTextXMLColor(TextPane* pane, int16_t level);

// Colours the selected characters one by one (at most 512 of them) at the
// active document window's level; the selection is the same afterwards.
void SetSeltextColor(TextPane* pane);
// Colours the character at the 1-based position for the level.
void SetOneXMLCharColor(TextPane* pane, int32_t position, int16_t level);
// Sets the colour that the character of the key code takes when typed at the
// pane's caret.
void SetOneXMLCharColorByKeyAscii(TextPane* pane, int16_t keyAscii, int16_t level);
// Selects length characters from the 0-based start and gives them the colour;
// a step that fails is skipped.
void SetRangeColor(TextPane* pane, int32_t start, int32_t length, int32_t colour);
