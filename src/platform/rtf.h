#pragma once
// The rich text (RTF) that the text panes give and take: a text with the
// colours of its characters. Pure string functions.
//
// RtfWrite gives a header with the font table, the colour table
// "{\colortbl ;" ... "}" and CR LF, the body marker "\viewkind4\uc1\pard\" and
// the font switches, then the body: every line break as "\par" and CR LF,
// "\", "{" and "}" escaped, a tab as "\tab", every other character outside
// printable ASCII as "\uN?" (one per UTF-16 unit), and the colour switches
// "\cfN " where the colour changes; "}" and CR LF end it. So no character of
// the text can ever read as a control word.
//
// RtfRead takes such a text back into its text and colours: the colour
// table, "\cfN", "\par" (and "\line") as CR LF, "\tab", "\uN" with its
// fallback characters skipped ("\ucN"), "\'hh", "\plain", the escapes "\\",
// "\{", "\}" and "\~"; groups keep their colour to themselves; the font table
// and other destinations are skipped; raw CR and LF are ignored, and whatever
// else it does not know is ignored too. A colour switch to an entry the table
// does not hold, and "\cf0", give the default colour.

#include <QString>
#include <vector>

// A stretch of characters (UTF-16 offsets) in one colour,
// red + 256 * green + 65536 * blue. Black (0) is the default colour.
struct ColourRun {
    int start = 0;
    int length = 0;
    int colour = 0;
    bool operator==(const ColourRun&) const = default;
};

struct RtfContent {
    QString text;
    // The stretches not in the default colour, in order, not overlapping;
    // neighbouring stretches differ in colour.
    std::vector<ColourRun> runs;
};

// runs: as RtfContent's (stretches of colour 0 are allowed and mean black).
QString RtfWrite(const QString& text, const std::vector<ColourRun>& runs, const QString& fontName,
                 double fontSize);
RtfContent RtfRead(const QString& rtf);
