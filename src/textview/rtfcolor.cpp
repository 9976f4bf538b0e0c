/*
 * Colours the XML text of a pane in two ways. A whole text is read as RTF, rewritten by
 * ColouredRTF as a string and put back in one go, while single characters are coloured by setting
 * the selection's colour. Both depend on the text-size level, which decides which characters get a
 * colour. The colour numbers written into the RTF are places in the table built by ColourTableOf,
 * so the tables, the replacements and the comment colour must agree level by level.
 * SetRTFColorString has to run before a whole text is coloured, as it fills the four shared colour
 * entries.
 */
#include "textview/rtfcolor.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "docwindow/docwindow.h"
#include "platform/textpane.h"

#include <QCursor>
#include <QStringList>
#include <utility>

QString gsGLColorRTF;
QString gsSlashColorRTF;
QString gsEqualColorRTF;
QString gsCommentColorRTF;

namespace {

// Ends in the backslash of whatever control word follows, so the header put in its place must end
// in one too: "\pard\f0" becomes "\pard\cf1\f0".
const QString kBodyMarker = QStringLiteral("\\viewkind4\\uc1\\pard\\");

// The hourglass over the active document window while it lives; its own
// pointer again afterwards, also when the colouring fails.
class Hourglass {
public:
    Hourglass() : m_window(ActiveWindow())
    {
        if (!m_window)
            return;
        // Remembers whether the window had a cursor of its own. If not, the destructor unsets the
        // cursor, so that the window goes back to inheriting its parent's instead of being pinned
        // to a copy of it.
        m_hadCursor = m_window->testAttribute(Qt::WA_SetCursor);
        m_cursor = m_window->cursor();
        m_window->setCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (!m_window)
            return;
        if (m_hadCursor)
            m_window->setCursor(m_cursor);
        else
            m_window->unsetCursor();
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    DocWindow* m_window;
    bool m_hadCursor = false;
    QCursor m_cursor;
};

using Replacement = std::pair<const char*, const char*>;

// The replacements of each level outside comments, in order: the markup
// characters in their colours, and "//" kept in the colour around it.
const std::vector<Replacement>& ReplacementsOf(int16_t level)
{
    // No inserted switch holds a character that a later single-character step looks for, so
    // nothing is wrapped twice: "</a>" becomes "\cf1 <\cf0 \cf3 /\cf0 a\cf1 >\cf0 ". The last
    // entry must spell out exactly what two wrapped slashes look like, because it turns them back
    // into a plain "//".
    static const std::vector<Replacement> full = {
        {"\"", "\\cf3 \"\\cf0 "},
        {"<", "\\cf1 <\\cf0 "},
        {">", "\\cf1 >\\cf0 "},
        {"=", "\\cf2 =\\cf0 "},
        {"/", "\\cf3 /\\cf0 "},
        {"\\cf3 /\\cf0 \\cf3 /\\cf0 ", "//"},
    };
    // With no entry for "=", the slash moves up to colour 2 here, and to colour 1 in the next
    // list.
    static const std::vector<Replacement> one = {
        {"<", "\\cf1 <\\cf0 "},
        {">", "\\cf1 >\\cf0 "},
        {"/", "\\cf2 /\\cf0 "},
        {"\\cf2 /\\cf0 \\cf2 /\\cf0 ", "//"},
    };
    static const std::vector<Replacement> two = {
        {"/", "\\cf1 /\\cf0 "},
        {"\\cf1 /\\cf0 \\cf1 /\\cf0 ", "//"},
    };
    return level == 1 ? one : level == 2 ? two : full;
}

// The colour switch of comments at each level.
QString CommentColourOf(int16_t level)
{
    // The comment colour is the last entry of each level's table, hence 4, 3 and 2 for levels 0, 1
    // and 2.
    return level == 1 ? QStringLiteral("\\cf3 ") : level == 2 ? QStringLiteral("\\cf2 ") : QStringLiteral("\\cf4 ");
}

QString ColourTableOf(int16_t level)
{
    QStringList entries;
    if (level == 1)
        entries = {gsGLColorRTF, gsSlashColorRTF, gsCommentColorRTF};
    else if (level == 2)
        entries = {gsSlashColorRTF, gsCommentColorRTF};
    else
        entries = {gsGLColorRTF, gsEqualColorRTF, gsSlashColorRTF, gsCommentColorRTF};
    // The semicolon straight after the keyword closes an empty entry 0, the default colour that
    // "\cf0" returns to; the entries added below therefore count from 1.
    QString table = QStringLiteral("{\\colortbl ;");
    for (const QString& e : entries)
        table += e + QLatin1Char(';');
    return table + QLatin1Char('}');
}

// The colour a single character takes at a level; false when it takes none
// of its own (the caller then looks at the comment grey).
bool CharColour(QChar c, int16_t level, int32_t& colour, bool& other)
{
    // A false result means the character keeps the colour it has, as "=" does at level 1; colour
    // may be set even then and must not be used. The flag other marks plain characters, which the
    // callers leave alone where they find the comment grey.
    other = false;
    if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
        colour = kAngleColour;
        return level == 0 || level == 1;
    }
    if (c == QLatin1Char('=')) {
        colour = kEqualColour;
        return level == 0;
    }
    if (c == QLatin1Char('/')) {
        colour = kSlashColour;
        return level >= 0 && level <= 2;
    }
    if (c == QLatin1Char('"')) {
        colour = kSlashColour;
        return level == 0;
    }
    other = true;
    colour = 0;
    return true;
}

}  // namespace

void GetTextSizeLevel(int32_t length, int16_t& level)
{
    if (length > 81920 && length <= 163840)
        level = 1;
    else if (length > 163840 && length <= 409600)
        level = 2;
    else if (length > 409600)
        level = 3;
    else
        level = 0;
}

// The padding keeps the pairs in place: pure red, 255, gives "ff", then "0000ff", and so
// "\red255\green0\blue0". Unpadded, the "ff" would be read as blue. The value must fit in 24 bits.
QString ColorToRTF(int32_t colour)
{
    // The hexadecimal digits read BBGGRR once padded to six.
    const QString hex = QString::number(uint32_t(colour), 16).rightJustified(6, QLatin1Char('0'));
    const int blue = hex.mid(0, 2).toInt(nullptr, 16);
    const int green = hex.mid(2, 2).toInt(nullptr, 16);
    const int red = hex.mid(4, 2).toInt(nullptr, 16);
    return QStringLiteral("\\red%1\\green%2\\blue%3").arg(red).arg(green).arg(blue);
}

void SetRTFColorString()
{
    try {
        gsCommentColorRTF = ColorToRTF(glCommentColor);
        gsSlashColorRTF = ColorToRTF(glSlashColor);
        gsGLColorRTF = ColorToRTF(glGLColor);
        gsEqualColorRTF = ColorToRTF(glEqualColor);
        // The active document window takes the new font and colours; the
        // other windows keep theirs until they are recoloured or made anew.
        DocForm* form = ActiveForm();
        // Without an active window the entries have still been rebuilt, ready for the next text to
        // be coloured.
        if (!form)
            return;
        form->bControlChange = true;
        try {
            for (TextPane* pane : {form->rtxtXML, form->rtxtXML2}) {
                if (!pane)
                    continue;
                pane->SetFontName(gsTextName);
                pane->SetFontSize(gdTextSize);
            }
            form->SetTreeXMLColor();
        } catch (...) {
            // Lowers the flag before passing the error to the outer handler, which reports it;
            // otherwise the form would stay marked as changing.
            form->bControlChange = false;
            throw;
        }
        form->bControlChange = false;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit.SetRTFColorString"));
    }
}

void ResetTextViewGlobals()
{
    gsGLColorRTF.clear();
    gsSlashColorRTF.clear();
    gsEqualColorRTF.clear();
    gsCommentColorRTF.clear();
}

void RemoveColorTable(QString& rtf)
{
    const qsizetype start = rtf.indexOf(QLatin1String("{\\colortbl ;"));
    if (start < 0)
        return;
    const qsizetype end = rtf.indexOf(QLatin1String("}\r\n"), start);
    if (end < 0)
        return;
    // The 3 covers the closing brace and the CR LF.
    rtf.remove(start, end + 3 - start);
}

QString ColouredRTF(const QString& rtf, int16_t level)
{
    if (level == 3)
        return rtf;
    QString in = rtf;
    const QString header = ColourTableOf(level) + QLatin1String("\r\n") + kBodyMarker + QLatin1String("cf1\\");
    // The old table must go before the new one is put in. The new one also starts with "{\colortbl
    // ;" and ends in a brace and CR LF, so in a text that had no table the cut would take out the
    // new one.
    RemoveColorTable(in);
    in.replace(kBodyMarker, header);
    // A comment is grey from its "<!--" through its "-->", whatever it
    // holds: the markup characters take their colours only between comments.
    const QString comment = CommentColourOf(level);
    QString out;
    out.reserve(in.size() + in.size() / 2);
    qsizetype at = 0;
    while (true) {
        const qsizetype open = in.indexOf(QLatin1String("<!--"), at);
        // A length of -1 takes everything to the end, for the stretch after the last comment.
        QString part = in.mid(at, open < 0 ? -1 : open - at);
        for (const Replacement& r : ReplacementsOf(level))
            part.replace(QLatin1String(r.first), QLatin1String(r.second));
        out += part;
        if (open < 0)
            break;
        out += comment;
        // Searching starts behind the four characters of the opening, so the dashes of "<!-->" do
        // not count as its end.
        const qsizetype close = in.indexOf(QLatin1String("-->"), open + 4);
        // An unclosed comment runs to the end of the text, copied without any replacements.
        if (close < 0) {
            out += QStringView(in).mid(open);
            break;
        }
        out += QStringView(in).mid(open, close - open);
        // Switches the colour on again, since the comment's own RTF may carry other colour
        // switches. At level 0 "<!--b-->" becomes "\cf4 <!--b\cf4 -->\cf0 ".
        out += comment;
        out += QLatin1String("-->\\cf0 ");
        at = close + 3;
    }
    return out;
}

void setRichTextXMLColor(TextPane* pane, int16_t level)
{
    try {
        if (level == 3)
            return;
        // Lives inside the try block, so the pointer is already restored when an error is
        // reported.
        Hourglass hourglass;
        pane->SetTextRTF(ColouredRTF(pane->TextRTF(), level));
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@setRichTextXMLColor"));
    }
}

void SetSeltextColor(TextPane* pane)
{
    try {
        if (pane->SelLength() == 0)
            return;
        const auto* window = ActiveWindow();
        if (!window)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        const int16_t level = window->miTextSizeLevel;
        if (level >= 3)
            return;
        const int32_t start = pane->SelStart();
        const int32_t length = pane->SelLength();
        // Each character is selected and coloured by itself, so a longer selection is left
        // uncoloured.
        if (length <= 512) {
            Hourglass hourglass;
            // Selection starts are 0-based and positions 1-based: a start of 10 and a length of 3
            // colour positions 11 to 13.
            for (int32_t i = 1; i <= length; ++i)
                SetOneXMLCharColor(pane, start + i, level);
        }
        // Colouring moves the selection from character to character, so the one saved before the
        // loop is put back.
        pane->SetSelStart(start);
        pane->SetSelLength(length);
    } catch (...) {
        ReportCurrentError(QStringLiteral("SetSeltextColor"));
    }
}

void SetOneXMLCharColor(TextPane* pane, int32_t position, int16_t level)
{
    try {
        if (level >= 3)
            return;
        // Also ensures that there is a character to take from the end of the range read below.
        if (position < 1 || position > pane->TextLength())
            return;
        // The LF of a line break and the second half of a surrogate pair go
        // with the unit before them, which the pane selects as one: a place
        // of their own there is the next character's.
        const QString around = pane->TextRange(position - 2, position);
        const QChar c = around.back();
        // The first character has nothing before it, so before stays null.
        const QChar before = around.size() > 1 ? around.front() : QChar();
        if (position > 1 && ((c == QLatin1Char('\n') && before == QLatin1Char('\r')) ||
                             (c.isLowSurrogate() && before.isHighSurrogate())))
            return;
        int32_t colour = 0;
        bool other = false;
        if (!CharColour(c, level, colour, other))
            return;
        if (other && pane->SelColor() == kCommentGrey)
            return;
        // Leaves the character selected; a caller that needs the old selection has to restore it,
        // as SetSeltextColor does.
        SetRangeColor(pane, position - 1, 1, colour);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@SetOneXMLCharColor"));
    }
}

// Only sets the colour at the caret and moves no selection. It has no check for level 3, where a
// plain character would still set colour 0, so callers must keep that level out, as PaneKeyPress
// does.
void SetOneXMLCharColorByKeyAscii(TextPane* pane, int16_t keyAscii, int16_t level)
{
    try {
        int32_t colour = 0;
        bool other = false;
        if (!CharColour(QChar(char16_t(keyAscii)), level, colour, other))
            return;
        if (other && pane->SelColor() == kCommentGrey)
            return;
        pane->SetSelColor(colour);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit.SetOneXMLCharColorByKeyAscii"));
    }
}

void SetRangeColor(TextPane* pane, int32_t start, int32_t length, int32_t colour)
{
    // Each step has its own handler, so a failure here is not reported and does not reach the
    // handler in SetOneXMLCharColor.
    try {
        pane->SetSelStart(start);
    } catch (...) {
    }
    try {
        pane->SetSelLength(length);
    } catch (...) {
    }
    try {
        pane->SetSelColor(colour);
    } catch (...) {
    }
}
