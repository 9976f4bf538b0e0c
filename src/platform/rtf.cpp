/*
 * Turns text with coloured runs into an RTF document, and reads text and colours back out of RTF.
 * The writer walks the text once alongside the runs, switching colour by table index and escaping
 * what could read as markup. The reader is a one-pass parser: braces save and restore the
 * formatting state, a backslash leads to a control word or symbol, and everything that yields text
 * passes through one function, which appends or drops it according to that state. Font and size
 * are written but not read back, and line breaks come back as CR LF whichever form went in.
 */
#include "platform/rtf.h"

#include <QHash>
#include <cmath>

namespace {

// One character of a body or of a font name, so that it can never read as RTF.
void AppendEscaped(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
        out += QLatin1Char('\\');
        out += c;
    } else if (u == u'\t') {
        // The space ends the control word and is swallowed with it; without it, a following letter
        // would join the word.
        out += QLatin1String("\\tab ");
    } else if (u >= 0x20 && u < 0x7F) {
        out += c;
    } else {
        // Signed 16 bits, as RTF readers expect, and one fallback character.
        out += QLatin1String("\\u");
        out += QString::number(int(int16_t(u)));
        out += QLatin1Char('?');
    }
}

QString ColourEntry(int colour)
{
    // Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QStringLiteral("\\red%1\\green%2\\blue%3").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

}  // namespace

QString RtfWrite(const QString& text, const std::vector<ColourRun>& runs, const QString& fontName, double fontSize)
{
    // The colour table lists the colours in the order they are first used.
    QHash<int, int> index;
    // The lone ";" is the empty entry 0, the default colour, so real colours count from 1.
    QString table = QStringLiteral("{\\colortbl ;");
    for (const ColourRun& r : runs) {
        // Colour 0 means the default and gets no entry. Runs coloured 255, 32768, 255 yield two
        // entries, with indexes 1 and 2.
        if (r.colour != 0 && r.length > 0 && !index.contains(r.colour)) {
            index.insert(r.colour, int(index.size()) + 1);
            table += ColourEntry(r.colour) + QLatin1Char(';');
        }
    }
    table += QLatin1String("}\r\n");

    QString font;
    for (const QChar c : fontName)
        AppendEscaped(font, c);
    // "\fs" counts half points: 8.25 points become 16.5, rounded to 17.
    const int halfPoints = int(std::lround(fontSize * 2));

    QString out;
    out.reserve(text.size() + text.size() / 8 + 256);
    out += QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 ");
    out += font;
    out += QLatin1String(";}}\r\n");
    out += table;
    out += QStringLiteral("\\viewkind4\\uc1\\pard\\f0\\fs%1 ").arg(halfPoints);

    const qsizetype n = text.size();
    int current = 0;  // colour index in force
    // Only ever moves forward, so the runs must be sorted by start. With runs at 0 to 2 and 5 to
    // 6, position 3 already points at the second run but stays in the default colour until 5.
    std::size_t next = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The colour of this character.
        while (next < runs.size() && runs[next].start + runs[next].length <= i)
            ++next;
        int wanted = 0;
        if (next < runs.size() && runs[next].start <= i && runs[next].colour != 0)
            wanted = index.value(runs[next].colour);
        if (wanted != current) {
            out += QStringLiteral("\\cf%1 ").arg(wanted);
            current = wanted;
        }
        const QChar c = text.at(i);
        // CR LF makes one "\par" yet takes up two positions, so the index steps over both and the
        // runs stay aligned with the text.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\par\r\n");
        } else {
            AppendEscaped(out, c);
        }
    }
    out += QLatin1String("}\r\n");
    return out;
}

namespace {

// Windows-1252 for the bytes 0x80 to 0x9F of "\'hh"; the rest is Latin-1.
char16_t FromCp1252(int byte)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Bytes outside that range are their own code points, as 0xE9 is; 0x80 takes the first entry
    // of the table.
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
}

bool IsAsciiLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

class Reader {
public:
    explicit Reader(const QString& rtf) : s(rtf), n(rtf.size()) {}

    RtfContent Read()
    {
        while (i < n) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('{')) {
                ++i;
                OpenGroup();
            } else if (c == QLatin1Char('}')) {
                ++i;
                CloseGroup();
            } else if (c == QLatin1Char('\\')) {
                ++i;
                ControlOrSymbol(false);
            } else {
                ++i;
                // Raw line breaks only lay out the source. This also drops the LF of a CR LF after
                // a backslash, whose CR has already made the paragraph mark.
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    Char(c.unicode());
            }
        }
        // The result is moved out, so a Reader serves for one call.
        return std::move(out);
    }

private:
    enum class Dest { Text, Skip, ColourTable };
    // What a closing brace restores. Everything else, such as the colour table, outlives its
    // group.
    struct State {
        int cf = 0;
        int uc = 1;
        Dest dest = Dest::Text;
    };

    void OpenGroup()
    {
        // Saved before the destination changes, so the group inherits the outer state and its end
        // undoes whatever it set.
        stack.push_back(state);
        // A destination group names itself by its first control word.
        qsizetype j = i;
        while (j < n && (s.at(j) == QLatin1Char('\r') || s.at(j) == QLatin1Char('\n')))
            ++j;
        if (j + 1 < n && s.at(j) == QLatin1Char('\\')) {
            if (s.at(j + 1) == QLatin1Char('*')) {
                state.dest = Dest::Skip;
            } else {
                // Looks ahead without moving i: the main loop reads the word again, by then under
                // the new destination.
                qsizetype k = j + 1;
                while (k < n && IsAsciiLetter(s.at(k)))
                    ++k;
                static const QStringList skipped{
                    QStringLiteral("fonttbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
                    QStringLiteral("pict"), QStringLiteral("header"), QStringLiteral("footer"),
                    QStringLiteral("object"), QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
                    QStringLiteral("filetbl"), QStringLiteral("rsidtbl"), QStringLiteral("generator")};
                const QString word = s.mid(j + 1, k - j - 1);
                // A colour table nested in a skipped group must not clear the one in use.
                if (word == QLatin1String("colortbl") && state.dest == Dest::Text) {
                    state.dest = Dest::ColourTable;
                    table.clear();
                    red = green = blue = 0;
                    entryHasColour = false;
                } else if (skipped.contains(word)) {
                    state.dest = Dest::Skip;
                }
            }
        }
    }

    void CloseGroup()
    {
        // A surplus closing brace is ignored.
        if (stack.empty())
            return;
        state = stack.back();
        stack.pop_back();
    }

    // After a backslash. While skipping fallback characters (skipping), a
    // control word or symbol counts as one character and does nothing else.
    void ControlOrSymbol(bool skipping)
    {
        if (i >= n)
            return;
        const QChar c = s.at(i);
        if (!IsAsciiLetter(c)) {
            ++i;
            if (c == QLatin1Char('\'')) {
                const int byte = s.mid(i, 2).toInt(nullptr, 16);
                i = qMin(n, i + 2);
                if (!skipping)
                    Char(FromCp1252(byte));
            } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                if (!skipping)
                    Char(c.unicode());
            } else if (c == QLatin1Char('~')) {
                if (!skipping)
                    Char(0x00A0);
            } else if (c == QLatin1Char('_')) {
                if (!skipping)
                    Char(0x2011);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // "\" before a raw line break is a paragraph mark.
                if (!skipping)
                    Par();
            }
            return;
        }
        const qsizetype wordStart = i;
        while (i < n && IsAsciiLetter(s.at(i)))
            ++i;
        const QStringView word = QStringView(s).mid(wordStart, i - wordStart);
        bool hasNumber = false;
        int number = 0;
        const qsizetype numberStart = i;
        if (i < n && (s.at(i) == QLatin1Char('-') || IsAsciiDigit(s.at(i)))) {
            ++i;
            while (i < n && IsAsciiDigit(s.at(i)))
                ++i;
            bool ok = false;
            // A lone "-" or a number too large for int fails here, and the word then counts as
            // having none.
            number = QStringView(s).mid(numberStart, i - numberStart).toInt(&ok);
            hasNumber = ok;
        }
        // One space belongs to the control word; a second one is text.
        if (i < n && s.at(i) == QLatin1Char(' '))
            ++i;
        if (skipping)
            return;

        if (state.dest == Dest::ColourTable) {
            if (word == QLatin1String("red")) {
                red = number;
                entryHasColour = true;
            } else if (word == QLatin1String("green")) {
                green = number;
                entryHasColour = true;
            } else if (word == QLatin1String("blue")) {
                blue = number;
                entryHasColour = true;
            }
            return;
        }
        if (state.dest != Dest::Text)
            return;
        if (word == QLatin1String("par") || word == QLatin1String("line")) {
            Par();
        } else if (word == QLatin1String("tab")) {
            Char(u'\t');
        } else if (word == QLatin1String("cf")) {
            state.cf = hasNumber ? number : 0;
        } else if (word == QLatin1String("plain")) {
            state.cf = 0;
        } else if (word == QLatin1String("uc")) {
            state.uc = hasNumber ? qMax(0, number) : 1;
        } else if (word == QLatin1String("u") && hasNumber) {
            Char(char16_t(number < 0 ? number + 65536 : number));
            SkipFallback();
        }
    }

    // The uc characters that stand in for a "\u" character for readers that
    // do not know it.
    void SkipFallback()
    {
        // Each round drops one fallback character, and "\'80" counts as one. A brace ends the
        // skipping early and is left for Read, so that the groups stay balanced; a raw line break
        // is not counted.
        for (int k = 0; k < state.uc && i < n; ++k) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('{') || c == QLatin1Char('}'))
                return;
            ++i;
            if (c == QLatin1Char('\\'))
                ControlOrSymbol(true);
            else if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                --k;
        }
    }

    void Par()
    {
        // Goes through Char, so a break is dropped in skipped groups and takes the current colour
        // like other text.
        Char(u'\r');
        Char(u'\n');
    }

    void Char(char16_t c)
    {
        if (state.dest == Dest::ColourTable) {
            if (c == u';') {
                // "\red255\green128\blue0;" gives 255 + 256 * 128 = 33023, the layout ColourEntry
                // takes apart.
                table.push_back(entryHasColour ? red + 256 * green + 65536 * blue : 0);
                red = green = blue = 0;
                entryHasColour = false;
            }
            return;
        }
        // Text outside all braces is dropped, so input that is not RTF at all yields an empty
        // result.
        if (state.dest != Dest::Text || stack.empty())
            return;
        // An index beyond the table falls back to the default colour.
        const int colour = state.cf > 0 && state.cf < int(table.size()) ? table[std::size_t(state.cf)] : 0;
        const int at = int(out.text.size());
        out.text += QChar(c);
        if (colour == 0)
            return;
        if (!out.runs.empty()) {
            ColourRun& last = out.runs.back();
            // Uncoloured characters lengthen the text but no run, so the same colour after a gap
            // starts a new run. Runs thus come out sorted and without overlap, as RtfWrite needs
            // them.
            if (last.colour == colour && last.start + last.length == at) {
                ++last.length;
                return;
            }
        }
        out.runs.push_back(ColourRun{at, 1, colour});
    }

    const QString& s;
    const qsizetype n;
    qsizetype i = 0;
    State state;
    std::vector<State> stack;
    std::vector<int> table;  // entry 0 is the default colour
    int red = 0;
    int green = 0;
    int blue = 0;
    bool entryHasColour = false;
    RtfContent out;
};

}  // namespace

RtfContent RtfRead(const QString& rtf)
{
    // The Reader keeps only a reference to the string, which holds because it is gone before this
    // returns.
    return Reader(rtf).Read();
}
