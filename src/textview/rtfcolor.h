#pragma once
// The colour entries of the text panes' RTF colour tables, one for each
// colour setting, in the form "\red50\green200\blue50".

#include <QString>
#include <cstdint>

extern QString gsGLColorRTF;
extern QString gsSlashColorRTF;
extern QString gsEqualColorRTF;
extern QString gsCommentColorRTF;

// A colour value (red + 256 * green + 65536 * blue) as an RTF colour entry.
QString ColorToRTF(int32_t colour);
// Rebuilds the four colour entries from the colour settings, then gives the
// active document window's panes the font settings and recolours them.
void SetRTFColorString();
// Empties the colour entries (tests).
void ResetTextViewGlobals();
