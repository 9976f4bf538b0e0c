#include "platform/textpane.h"

#include "platform/bigblocks.h"
#include "platform/error.h"
#include "platform/rtf.h"
#include "platform/textcodec.h"

#include <QApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using Sc = QsciScintillaBase;

// Notifications of an edit are held back while one of the pane's own functions
// runs, and raised in order when the outermost one returns.
class PaneEdit {
public:
    explicit PaneEdit(TextPane* pane) : m_pane(pane)
    {
        if (m_pane->m_editDepth++ == 0) {
            // The program writes a locked pane all the same.
            m_readOnly = m_pane->m_locked;
            if (m_readOnly)
                m_pane->Sci(Sc::SCI_SETREADONLY, 0);
        }
    }
    ~PaneEdit()
    {
        if (--m_pane->m_editDepth == 0) {
            if (m_readOnly)
                m_pane->Sci(Sc::SCI_SETREADONLY, 1);
            m_pane->Flush();
        }
    }
    PaneEdit(const PaneEdit&) = delete;
    PaneEdit& operator=(const PaneEdit&) = delete;

private:
    TextPane* m_pane;
    bool m_readOnly = false;
};

// The same for the edits that the user makes through an event (keys, mouse,
// drop, input method): raised when the event has been handled.
class PaneEvent {
public:
    explicit PaneEvent(TextPane* pane) : m_pane(pane) { ++m_pane->m_eventDepth; }
    ~PaneEvent()
    {
        if (--m_pane->m_eventDepth == 0 && m_pane->m_editDepth == 0)
            m_pane->Flush();
    }
    PaneEvent(const PaneEvent&) = delete;
    PaneEvent& operator=(const PaneEvent&) = delete;

private:
    TextPane* m_pane;
};

namespace {

constexpr int kIndex = Sc::SC_LINECHARACTERINDEX_UTF16;
constexpr QChar kReplacement(0xFFFD);

// The text as the pane holds it: every CR LF, lone CR and lone LF one CR LF,
// a surrogate half standing alone U+FFFD. A text that is so already comes back
// without a copy.
QString Normalised(const QString& text, bool* unchanged)
{
    if (unchanged)
        *unchanged = true;
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    // Most characters are neither a line break nor a surrogate: a quick pass
    // over them, then a careful one from the first that is.
    const auto* u = reinterpret_cast<const char16_t*>(s);
    qsizetype first = 0;
    while (first < n) {
        const char16_t c = u[first];
        if (c == u'\r') {
            if (first + 1 < n && u[first + 1] == u'\n') {
                first += 2;
                continue;
            }
            break;
        }
        if (c == u'\n' || (c & 0xF800) == 0xD800) {
            if ((c & 0xFC00) == 0xD800 && first + 1 < n && (u[first + 1] & 0xFC00) == 0xDC00) {
                first += 2;
                continue;
            }
            break;
        }
        ++first;
    }
    if (first == n)
        return text;
    qsizetype extra = 0;
    bool same = true;
    for (qsizetype i = first; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            else {
                ++extra;
                same = false;
            }
        } else if (c == QLatin1Char('\n')) {
            ++extra;
            same = false;
        } else if (c.isHighSurrogate()) {
            if (i + 1 < n && s[i + 1].isLowSurrogate())
                ++i;
            else
                same = false;
        } else if (c.isLowSurrogate()) {
            same = false;
        }
    }
    if (same)
        return text;
    if (unchanged)
        *unchanged = false;
    QString out;
    out.resize(n + extra);
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            *d++ = QLatin1Char('\r');
            *d++ = QLatin1Char('\n');
        } else if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            *d++ = c;
            *d++ = s[++i];
        } else if (c.isSurrogate()) {
            *d++ = kReplacement;
        } else {
            *d++ = c;
        }
    }
    out.truncate(qsizetype(d - out.constData()));
    return out;
}

// UTF-8 bytes of one character from its first byte, and its UTF-16 units.
// A byte that starts no character counts as one character of one unit, as
// Scintilla counts it.
inline int CharBytes(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if (b >= 0xF0 && b < 0xF8)
        return 4;
    if (b >= 0xE0)
        return b < 0xF0 ? 3 : 1;
    if (b >= 0xC2)
        return 2;
    return 1;
}

// UTF-16 units of the bytes [p, p + n).
int CountUnits(const char* p, long n)
{
    int units = 0;
    long i = 0;
    while (i < n) {
        const int b = CharBytes(static_cast<unsigned char>(p[i]));
        units += b == 4 ? 2 : 1;
        i += b;
    }
    return units;
}

// Bytes from p that hold `units` UTF-16 units (at most n bytes). A count that
// ends inside a surrogate pair takes the whole pair.
long BytesForUnits(const char* p, long n, int units)
{
    long i = 0;
    while (units > 0 && i < n) {
        const int b = CharBytes(static_cast<unsigned char>(p[i]));
        units -= b == 4 ? 2 : 1;
        i += b;
    }
    return std::min(i, n);
}

bool IsContinuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

// How long the two sequences run alike from their starts, and then from
// their ends (the two stretches never overlap).
template <class T, class N>
std::pair<N, N> CommonEnds(const T* a, N aLength, const T* b, N bLength)
{
    const N shorter = std::min(aLength, bLength);
    N head = 0;
    while (head < shorter && a[head] == b[head])
        ++head;
    N tail = 0;
    while (tail < shorter - head && a[aLength - 1 - tail] == b[bLength - 1 - tail])
        ++tail;
    return {head, tail};
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber(); }

// The styles a colour can take: all but Scintilla's predefined ones.
bool IsFreeStyleNumber(int style)
{
    return style > 0 && style <= Sc::STYLE_MAX && (style < Sc::STYLE_DEFAULT || style > Sc::STYLE_LASTPREDEFINED);
}

// Every change of a text, in any pane, takes the next number.
quint64 g_revisions = 0;
quint64 NextRevision() { return ++g_revisions; }

// A large text without colours goes into a document that keeps none (a
// colour asked for later brings one that does); every new document has room
// to grow, so that the keys that follow do not make it copy its text.
constexpr qsizetype kUncolouredFrom = qsizetype(1) << 20;
qsizetype RoomFor(qsizetype bytes) { return bytes + std::max<qsizetype>(bytes / 16, qsizetype(1) << 16) + 1; }

// A line longer than this many bytes costs the widget a walk over all of it
// whenever it is drawn, even when only the caret's few pixels change: the
// caret stays on, without blinking, while it stands on such a line.
constexpr long kBlinkingLineBytes = 1L << 16;

// A whole text replaced: the journal keeps what it held when that is small;
// a large one would be a copy of the whole text for every new text, and is
// told as lost instead (only the program replaces whole texts, with its
// steps made otherwise).
constexpr int kJournalWholeText = 1 << 20;


// A text from pieces of UTF-8 (a character may be parted between two), a
// byte-order mark at the start kept as the character it is.
QString Decoded(const std::vector<QByteArrayView>& pieces)
{
    qsizetype bytes = 0;
    for (const QByteArrayView& p : pieces)
        bytes += p.size();
    QString out(bytes, Qt::Uninitialized);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QChar* at = out.data();
    for (const QByteArrayView& p : pieces)
        at = decoder.appendToBuffer(at, p);
    out.truncate(at - out.constData());
    if (out.capacity() > out.size() + out.size() / 4)
        out.squeeze();
    return out;
}

QString Decoded(QByteArrayView bytes) { return Decoded(std::vector<QByteArrayView>{bytes}); }

// The byte where the character holding the unit at `offset` starts, in
// UTF-8 bytes (the end for an offset at or beyond it).
qsizetype BytePosOf(QByteArrayView bytes, int offset)
{
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (offset > 0 && i < n) {
        const int b = CharBytes(static_cast<unsigned char>(bytes[i]));
        const int units = b == 4 ? 2 : 1;
        if (units > offset)
            break;
        offset -= units;
        i += b;
    }
    return std::min(i, n);
}

// The characters [from, to) of UTF-8 bytes, as QString::mid gives them.
QString RangeOf(QByteArrayView bytes, int from, int to)
{
    if (to <= from)
        return QString();
    const qsizetype a = BytePosOf(bytes, from);
    qsizetype b = BytePosOf(bytes, to);
    if (b < bytes.size())
        b = std::min<qsizetype>(bytes.size(), b + CharBytes(static_cast<unsigned char>(bytes[b])));
    const QString s = Decoded(bytes.sliced(a, b - a));
    const int skip = from - int(CountUnits(bytes.data(), long(a)));
    return s.mid(skip, to - from);
}

// Whether a block of bytes at `s` is ASCII whose every line break is a CR LF
// pair within it: its UTF-16 units are its bytes, and nothing in it changes.
// Sixteen bytes at a time with SSE2, else eight in a 64-bit word.
#if defined(__SSE2__)
constexpr qsizetype kPlainBlock = 16;
inline bool PlainBlock(const char* s)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const int cr = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    const int lf = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return _mm_movemask_epi8(v) == 0 && lf == cr << 1 && !(cr & 0x8000);
}
#else
constexpr qsizetype kPlainBlock = 8;
// The high bit of each byte of the word that equals `c` (exact, with no
// false mark beside a real one).
inline uint64_t BytesEqual(uint64_t word, unsigned char c)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t v = word ^ (0x0101010101010101ULL * c);
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}
inline bool PlainBlock(const char* s)
{
    uint64_t word;
    std::memcpy(&word, s, 8);
    const uint64_t cr = BytesEqual(word, '\r');
    const uint64_t lf = BytesEqual(word, '\n');
    return (word & 0x8080808080808080ULL) == 0 && lf == cr << 8 && !(cr >> 63);
}
#endif

// Lone LF and CR as CR LF, in UTF-8 bytes (the same bytes when there is
// none), and the UTF-16 units of the result, counted in the same pass. A
// document's text is read here whole when it is opened: blocks of plain
// ASCII (PlainBlock) are taken at once, the rest a character at a time.
QByteArray WithCrLf(const QByteArray& bytes, qsizetype& units)
{
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype extra = 0;
    units = 0;
    for (qsizetype i = 0; i < n;) {
        if (i + kPlainBlock <= n && PlainBlock(s + i)) {
            units += kPlainBlock;
            i += kPlainBlock;
            continue;
        }
        // The block a character at a time (the last may reach past it).
        for (const qsizetype end = std::min(n, i + kPlainBlock); i < end;) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b >= 0x80) {
                const int k = CharBytes(b);
                units += k == 4 ? 2 : 1;
                i += k;
                continue;
            }
            ++units;
            if (b == '\r') {
                if (i + 1 < n && s[i + 1] == '\n') {
                    ++units;
                    ++i;
                } else {
                    ++extra;
                }
            } else if (b == '\n') {
                ++extra;
            }
            ++i;
        }
    }
    units += extra;
    if (extra == 0)
        return bytes;
    // The stretches between line breaks are copied whole, into the text
    // kept from now on (in huge pages when it is large).
    QByteArray out(n + extra, Qt::Uninitialized);
    AdviseHugePages(out.data(), std::size_t(out.size()));
    char* d = out.data();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        std::memcpy(d, s + from, std::size_t(i - from));
        d += i - from;
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        *d++ = '\r';
        *d++ = '\n';
        from = i + 1;
    }
    std::memcpy(d, s + from, std::size_t(n - from));
    return out;
}

// A 128-bit hash of bytes given in pieces (the same however they are cut):
// two lanes of 64-bit words, each step of the first one invertible, so that
// texts that differ in one word never meet in it.
class Hasher {
public:
    void Add(QByteArrayView bytes)
    {
        const char* p = bytes.data();
        qsizetype n = bytes.size();
        m_total += quint64(n);
        while (n > 0 && m_pending > 0 && m_pending < 8) {
            m_buffer[m_pending++] = *p++;
            --n;
            if (m_pending == 8) {
                Word(Load(m_buffer));
                m_pending = 0;
            }
        }
        while (n >= 8) {
            Word(Load(p));
            p += 8;
            n -= 8;
        }
        while (n > 0) {
            m_buffer[m_pending++] = *p++;
            --n;
        }
    }
    TextPane::Hash Result()
    {
        quint64 last = 0;
        std::memcpy(&last, m_buffer, std::size_t(m_pending));
        Word(last ^ (quint64(m_pending) << 56));
        Word(m_total);
        return TextPane::Hash{Mix(m_a), Mix(m_b ^ m_a)};
    }

private:
    static quint64 Load(const char* p)
    {
        quint64 w;
        std::memcpy(&w, p, 8);
        return w;
    }
    static quint64 Mix(quint64 x)
    {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        return x ^ (x >> 33);
    }
    void Word(quint64 w)
    {
        m_a = (m_a ^ w) * 0x9E3779B97F4A7C15ull;
        m_a ^= m_a >> 29;
        m_b = ((m_b + w) ^ (m_b >> 23)) * 0xC2B2AE3D27D4EB4Full;
        m_b = (m_b << 17) | (m_b >> 47);
    }
    quint64 m_a = 0x243F6A8885A308D3ull;
    quint64 m_b = 0x13198A2E03707344ull;
    quint64 m_total = 0;
    char m_buffer[8] = {};
    int m_pending = 0;
};

// Whether two texts given in pieces of bytes are the same bytes.
bool SameBytes(const std::vector<QByteArrayView>& a, const std::vector<QByteArrayView>& b)
{
    std::size_t i = 0, j = 0;
    qsizetype x = 0, y = 0;
    while (true) {
        while (i < a.size() && x == a[i].size()) {
            ++i;
            x = 0;
        }
        while (j < b.size() && y == b[j].size()) {
            ++j;
            y = 0;
        }
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        const qsizetype n = std::min(a[i].size() - x, b[j].size() - y);
        if (std::memcmp(a[i].data() + x, b[j].data() + y, std::size_t(n)) != 0)
            return false;
        x += n;
        y += n;
    }
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QsciScintilla(parent), m_revision(NextRevision())
{
    // The document QsciScintilla made stays while others are shown: it puts
    // it back when it goes.
    m_ownDocument = reinterpret_cast<void*>(SendScintillaPtrResult(Sc::SCI_GETDOCPOINTER));
    Sci(Sc::SCI_ADDREFDOCUMENT, 0, reinterpret_cast<long>(m_ownDocument));
    SetUpDocument();
    Sci(Sc::SCI_USEPOPUP, Sc::SC_POPUP_NEVER);
    setContextMenuPolicy(Qt::PreventContextMenu);
    Sci(Sc::SCI_SETWRAPMODE, Sc::SC_WRAP_NONE);
    Sci(Sc::SCI_SETMULTIPLESELECTION, 0);
    Sci(Sc::SCI_SETADDITIONALSELECTIONTYPING, 0);
    Sci(Sc::SCI_SETPASTECONVERTENDINGS, 1);
    Sci(Sc::SCI_SETMODEVENTMASK, Sc::SC_MOD_BEFOREINSERT | Sc::SC_MOD_BEFOREDELETE);
    // The layouts of the lines on the screen are kept while they do not
    // change: a long line is not measured again at every painting.
    Sci(Sc::SCI_SETLAYOUTCACHE, Sc::SC_CACHE_PAGE);
    // The horizontal scroll bar follows the widest line shown.
    Sci(Sc::SCI_SETSCROLLWIDTH, 1);
    Sci(Sc::SCI_SETSCROLLWIDTHTRACKING, 1);
    for (int margin = 0; margin < 5; ++margin)
        Sci(Sc::SCI_SETMARGINWIDTHN, margin, 0);
    Sci(Sc::SCI_SETMARGINLEFT, 0, 2);
    // No rectangular selection from the keyboard (Alt+Shift with a move).
    for (const int key : {Sc::SCK_DOWN, Sc::SCK_UP, Sc::SCK_LEFT, Sc::SCK_RIGHT, Sc::SCK_HOME, Sc::SCK_END,
                          Sc::SCK_PRIOR, Sc::SCK_NEXT})
        Sci(Sc::SCI_CLEARCMDKEY, key + ((Sc::SCMOD_SHIFT | Sc::SCMOD_ALT) << 16));

    m_caretPeriod = int(Sci(Sc::SCI_GETCARETPERIOD));

    // Black on white, whatever the desktop's colours.
    m_fontName = font().family();
    m_fontSize = font().pointSizeF();
    setColor(Qt::black);
    setPaper(Qt::white);
    Sci(Sc::SCI_STYLESETFORE, Sc::STYLE_DEFAULT, 0);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                OnModified(position, type, length);
            });
    // A move of the selection that no event or function of ours made (a
    // timer's scrolling while the mouse selects) is reported once drawn.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (m_editDepth == 0 && m_eventDepth == 0)
            Flush();
    });
    // The focus left for another window and came back to this one on another
    // widget (set while the window was away): the pane was left all the same.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_focusReported && now && now != this && now->window() == window()) {
            m_focusReported = false;
            emit LostFocus();
        }
    });
}

TextPane::~TextPane()
{
    // The widget's own destructor still moves the focus away: the pane is no
    // longer there to hear of it.
    disconnect(qApp, nullptr, this, nullptr);
    // A pane that follows this one keeps its text.
    if (m_follower)
        m_follower->Part();
    if (m_lead) {
        m_lead->m_follower = nullptr;
        m_lead->DropLog();
        m_lead = nullptr;
    }
    if (reinterpret_cast<void*>(SendScintillaPtrResult(Sc::SCI_GETDOCPOINTER)) != m_ownDocument)
        Sci(Sc::SCI_SETDOCPOINTER, 0, reinterpret_cast<long>(m_ownDocument));
    Sci(Sc::SCI_RELEASEDOCUMENT, 0, reinterpret_cast<long>(m_ownDocument));
}

long TextPane::Sci(unsigned int message, unsigned long wParam, long lParam) const
{
    return SendScintilla(message, wParam, lParam);
}

void TextPane::SetUpDocument()
{
    Sci(Sc::SCI_SETCODEPAGE, Sc::SC_CP_UTF8);
    // A stand-in of a byte that could not be read (platform/textcodec.h)
    // shows as that byte, "xE9", in a box as the widget shows a byte that is
    // not UTF-8; the clash of a file's form with its declaration as "ENC".
    // (The widget sets its own representations anew with each document.)
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray shown = "x" + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        SendScintilla(Sc::SCI_SETREPRESENTATION, UnreadByteText(uchar(byte)).toUtf8().constData(), shown.constData());
    }
    SendScintilla(Sc::SCI_SETREPRESENTATION, QString::fromUcs4(&kFormClash, 1).toUtf8().constData(), "ENC");
    Sci(Sc::SCI_SETEOLMODE, Sc::SC_EOL_CRLF);
    Sci(Sc::SCI_SETUNDOCOLLECTION, 0);
    Sci(Sc::SCI_EMPTYUNDOBUFFER);
    Sci(Sc::SCI_SETREADONLY, m_locked && m_editDepth == 0 ? 1 : 0);
}

template <class F>
void TextPane::ReadBytes(Pos a, Pos b, F&& f) const
{
    if (b <= a)
        return;
    const Pos gap = Sci(Sc::SCI_GETGAPPOSITION);
    auto piece = [&](Pos x, Pos y) {
        if (y > x)
            f(reinterpret_cast<const char*>(SendScintilla(Sc::SCI_GETRANGEPOINTER, static_cast<unsigned long>(x),
                                                          static_cast<long>(y - x))),
              qsizetype(y - x));
    };
    if (a < gap && b > gap) {
        piece(a, gap);
        piece(gap, b);
    } else {
        piece(a, b);
    }
}

void TextPane::Changed() const { m_revision = NextRevision(); }

void TextPane::LeaveHeldText()
{
    m_held = false;
    m_heldBytes = QByteArray();
    // The accounts are the held text's: the widget's document, which a new
    // text is set against, may hold another (the text before the one held).
    m_length = OffsetOf(Sci(Sc::SCI_GETLENGTH));
}

// ---- notifications

void TextPane::OnModified(int position, int type, int length)
{
    // Only the notices before a change come: after one, QScintilla would count
    // the document's characters up to it for its accessibility support, a
    // cost of the whole text for every key.
    if (!(type & (Sc::SC_MOD_BEFOREINSERT | Sc::SC_MOD_BEFOREDELETE)))
        return;
    // LoadText keeps its own accounts and reports as its caller says.
    if (m_settingText)
        return;
    // The change before this one is complete now.
    ResolveInsertion();
    if (type & Sc::SC_MOD_BEFOREINSERT) {
        // Inserted text takes the typing colour set where it goes, else the
        // colour of the character before it.
        int style = 0;
        if (m_typingStyle >= 0 && position == m_typingPos) {
            style = m_typingStyle;
            m_typingPos = Pos(position) + length;
            m_typingAnchor = m_typingCaret = m_typingPos;
        } else if (position > 0 && !m_stylesNone) {
            style = int(Sci(Sc::SCI_GETSTYLEAT, position - 1));
        }
        m_insertPending = true;
        m_insertPos = position;
        m_insertLength = length;
        m_insertStyle = style;
    } else {
        // Typing over the selection first takes it away.
        if (m_typingStyle >= 0 && position == m_typingPos)
            m_typingAnchor = m_typingCaret = m_typingPos;
        const int start = OffsetOf(position);
        const int units = OffsetOf(Pos(position) + length) - start;
        QString removed;
        ReadBytes(position, Pos(position) + length, [&](const char* p, qsizetype n) {
            removed += Decoded(QByteArrayView(p, n));
        });
        // The document still holds what goes.
        JournalEdit(start, removed, 0, [this](int from, int to) { return TextRange(from, to); });
        LogEdit(start, removed, 0, QString(""), false);
        m_length -= units;
        m_hintLineStart = -1;
    }
    m_hintLineStart = -1;
    m_pendingChange = true;
    if (m_editDepth == 0 && m_eventDepth == 0)
        FlushLater();
}

// Takes an insertion announced before it was made into the accounts, once
// it is made: the length, the inserted text's colour, the journal.
void TextPane::ResolveInsertion() const
{
    if (!m_insertPending)
        return;
    m_insertPending = false;
    m_hintLineStart = -1;
    const int at = OffsetOf(m_insertPos);
    const int units = OffsetOf(m_insertPos + m_insertLength) - at;
    m_length += units;
    // The document holds the insertion already: the text before it is the
    // text now without it.
    JournalEdit(at, QString(), units, [this, at, units](int from, int to) {
        if (to <= at)
            return TextRange(from, to);
        if (from >= at)
            return TextRange(from + units, to + units);
        return TextRange(from, at) + TextRange(at + units, to + units);
    });
    LogEdit(at, QString(), units, m_follower ? TextRange(at, at + units) : QString(), true);
    if (m_insertStyle != 0) {
        TextPane* self = const_cast<TextPane*>(this);
        self->EnsureStyled();
        Sci(Sc::SCI_STARTSTYLING, m_insertPos, 0);
        Sci(Sc::SCI_SETSTYLING, m_insertLength, m_insertStyle);
        m_styled = true;
    }
}

void TextPane::SetKeepEditJournal(bool keep)
{
    m_keepJournal = keep;
    m_journal = EditJournal{};
}

TextPane::EditJournal TextPane::TakeEditJournal()
{
    ResolveInsertion();
    EditJournal taken = std::move(m_journal);
    m_journal = EditJournal{};
    return taken;
}

namespace {

// An edit merged into a journal's one stretch: the characters of the text
// between the two stretches were there before the edits as they are before
// this one, so the text before the edits over the whole stretch is they with
// the journal's removed text in its place.
void MergeEdit(TextPane::EditJournal& j, int offset, const QString& removed, int inserted,
               const std::function<QString(int, int)>& before)
{
    if (j.lost)
        return;
    const int units = int(removed.size());
    if (!j.changed) {
        j.changed = true;
        j.offset = offset;
        j.removed = removed;
        j.inserted = inserted;
        return;
    }
    const int end = j.offset + j.inserted;
    const int from = std::min(j.offset, offset);
    const int to = std::max(end, offset + units);
    QString text;
    text.reserve((j.offset - from) + j.removed.size() + (to - end));
    if (j.offset > from)
        text.append(before(from, j.offset));
    text.append(j.removed);
    if (to > end)
        text.append(before(end, to));
    j.offset = from;
    j.removed = std::move(text);
    j.inserted = (to - from) - units + inserted;
}

}  // namespace

void TextPane::JournalEdit(int offset, const QString& removed, int inserted, const TextReader& before) const
{
    if (m_keepJournal)
        MergeEdit(m_journal, offset, removed, inserted, before);
}

void TextPane::LogEdit(int offset, const QString& removed, int inserted, const QString& insertedText,
                       bool made) const
{
    const quint64 was = m_revision;
    Changed();
    if (!m_follower)
        return;
    // The pane that follows this one finds the edit here when the same edit
    // is made to it. A log that grows beyond a few edits (the follower made
    // none of them) or a large one makes it take its own copy: the text it
    // follows with the logged edits undone, the one made here among them
    // once the text holds it.
    qsizetype size = removed.size() + inserted;
    for (const LoggedEdit& l : m_log)
        size += l.removed.size() + l.inserted;
    const bool tooMuch = m_log.size() >= 16 || size > (qsizetype(1) << 20);
    if (tooMuch && !made) {
        m_follower->Part();
        return;
    }
    LoggedEdit e;
    e.before = was;
    e.after = m_revision;
    e.offset = offset;
    e.removed = removed;
    e.inserted = inserted;
    e.insertedText = insertedText;
    m_log.push_back(std::move(e));
    if (tooMuch)
        m_follower->Part();
}

void TextPane::DropLog() const { m_log.clear(); }

// ---- following another pane

void TextPane::Follow(TextPane* lead)
{
    while (lead->m_lead)
        lead = lead->m_lead;
    if (lead == this)
        return;
    if (m_lead && m_lead != lead) {
        m_lead->m_follower = nullptr;
        m_lead->DropLog();
    }
    if (m_follower)
        m_follower->Part();
    if (lead->m_follower && lead->m_follower != this)
        lead->m_follower->Part();
    m_lead = lead;
    lead->m_follower = this;
    lead->DropLog();
    m_base = lead->Revision();
    m_revision = m_base;
    m_length = lead->TextLength();
    m_held = true;
    m_heldBytes = QByteArray();
}

bool TextPane::FollowsEdit(int offset, int length, const QString& text)
{
    std::vector<LoggedEdit>& log = m_lead->m_log;
    m_lead->ResolveInsertion();
    auto e = std::find_if(log.begin(), log.end(), [this](const LoggedEdit& l) { return l.before == m_base; });
    if (e == log.end() || e->offset != offset || e->removed.size() != length || e->inserted != text.size())
        return false;
    if (m_lead->m_revision == e->after) {
        if (m_lead->TextRange(offset, offset + e->inserted) != text)
            return false;
    } else if (e->insertedText.isNull()) {
        return false;
    } else if (e->insertedText != text) {
        return false;
    }
    if (m_keepJournal)
        MergeEdit(m_journal, offset, e->removed, int(text.size()),
                  [this](int from, int to) { return HeldRange(from, to); });
    m_base = e->after;
    m_revision = m_base;
    m_length = m_length - length + int(text.size());
    log.erase(log.begin(), e + 1);
    return true;
}

// The text followed at m_base: its text now with its logged edits undone.
QString TextPane::BaseRange(int from, int to) const
{
    if (m_lead->m_revision == m_base)
        return m_lead->TextRange(from, to);
    QString text = m_lead->Text();
    const std::vector<LoggedEdit>& log = m_lead->m_log;
    auto first = std::find_if(log.begin(), log.end(), [this](const LoggedEdit& l) { return l.before == m_base; });
    for (auto e = log.end(); e != first;) {
        --e;
        text.replace(e->offset, e->inserted, e->removed);
    }
    return text.mid(from, to - from);
}

QByteArray TextPane::BaseUtf8() const
{
    if (m_lead->m_revision == m_base)
        return m_lead->TextUtf8();
    return Utf8Exact(BaseRange(0, m_length));
}

// A pane that follows another takes a copy of its own.
void TextPane::Part() const
{
    if (!m_lead)
        return;
    m_lead->ResolveInsertion();
    if (!m_lead)
        return;
    QByteArray bytes = BaseUtf8();
    TextPane* lead = m_lead;
    m_lead = nullptr;
    lead->m_follower = nullptr;
    lead->DropLog();
    m_heldBytes = std::move(bytes);
}

// ---- held text

QString TextPane::HeldRange(int from, int to) const
{
    from = std::clamp(from, 0, m_length);
    to = std::clamp(to, from, m_length);
    if (m_lead)
        return BaseRange(from, to);
    return RangeOf(m_heldBytes, from, to);
}

QByteArray TextPane::HeldUtf8() const { return m_lead ? BaseUtf8() : m_heldBytes; }

void TextPane::ReplaceHeld(int offset, int length, const QString& text)
{
    const QString removed = HeldRange(offset, offset + length);
    JournalEdit(offset, removed, int(text.size()), [this](int from, int to) { return HeldRange(from, to); });
    const qsizetype a = BytePosOf(m_heldBytes, offset);
    const qsizetype b = BytePosOf(m_heldBytes, offset + length);
    m_heldBytes.replace(a, b - a, Utf8Exact(text));
    m_length = m_length - length + int(text.size());
    LogEdit(offset, removed, int(text.size()), text, true);
}

// A change made outside the pane's own functions and events is reported from
// the event loop: Scintilla is still inside the change now, and a handler
// that changed the text again would be refused.
void TextPane::FlushLater()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_flushQueued = false;
        if (m_editDepth == 0 && m_eventDepth == 0)
            Flush();
    });
}

void TextPane::Flush()
{
    // A handler may change the pane again; its notifications are raised from
    // within, in their own order, and the loop ends when nothing is left.
    ResolveInsertion();
    while (true) {
        if (!m_held)
            KeepSelectionOnCharacters();
        // A held text has the caret at its start.
        const Pos anchor = m_held ? 0 : Sci(Sc::SCI_GETANCHOR);
        const Pos caret = m_held ? 0 : Sci(Sc::SCI_GETCURRENTPOS);
        const bool moved = anchor != m_lastAnchor || caret != m_lastCaret;
        if (!m_pendingChange && !moved) {
            KeepCaretBlinkCheap();
            return;
        }
        const bool changed = m_pendingChange;
        m_pendingChange = false;
        m_lastAnchor = anchor;
        m_lastCaret = caret;
        // The typing colour lasts while the selection stays where it was set,
        // and goes along with what is typed there.
        if (m_typingStyle >= 0 && (anchor != m_typingAnchor || caret != m_typingCaret))
            m_typingStyle = -1;
        emit SelChange();
        if (changed)
            emit Change();
    }
}

void TextPane::KeepCaretBlinkCheap()
{
    if (m_held)
        return;
    const Pos caret = Sci(Sc::SCI_GETCURRENTPOS);
    const bool still = Sci(Sc::SCI_LINELENGTH, Sci(Sc::SCI_LINEFROMPOSITION, caret)) > kBlinkingLineBytes;
    if (still == m_caretStill)
        return;
    m_caretStill = still;
    Sci(Sc::SCI_SETCARETPERIOD, still ? 0 : m_caretPeriod);
}

// Scintilla moves the caret byte by byte over a noncharacter such as U+FDD0:
// an end of the selection inside a character goes to the character's end when
// it moved forward, else to its start.
void TextPane::KeepSelectionOnCharacters()
{
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    auto whole = [&](Pos pos, Pos last) {
        if (pos <= 0 || pos >= length || !IsContinuation(char(Sci(Sc::SCI_GETCHARAT, pos))))
            return pos;
        Pos start = pos;
        while (start > 0 && pos - start < 4 && IsContinuation(char(Sci(Sc::SCI_GETCHARAT, start))))
            --start;
        if (pos < last)
            return start;
        return std::min(length, start + CharBytes(static_cast<unsigned char>(Sci(Sc::SCI_GETCHARAT, start))));
    };
    const Pos anchor = Sci(Sc::SCI_GETANCHOR);
    const Pos caret = Sci(Sc::SCI_GETCURRENTPOS);
    const Pos a = whole(anchor, m_lastAnchor);
    const Pos c = whole(caret, m_lastCaret);
    if (a != anchor || c != caret)
        Sci(Sc::SCI_SETSEL, a, c);
}

bool TextPane::event(QEvent* e)
{
    TakeHeldTextFor(e);
    PaneEvent guard(this);
    if (e->type() == QEvent::KeyPress && DeleteWholeCharacter(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        // Scintilla takes a key's text as one character (and throws on more
        // than one beyond ASCII): several characters of one key press (keys
        // compressed, a compose sequence) go in one at a time, as one edit.
        auto* k = static_cast<QKeyEvent*>(e);
        const QList<uint> chars = k->text().toUcs4();
        if (chars.size() > 1) {
            for (const uint c : chars) {
                const char32_t one = c;
                QKeyEvent part(QEvent::KeyPress, Qt::Key_unknown, k->modifiers(), QString::fromUcs4(&one, 1));
                QsciScintilla::event(&part);
            }
            e->accept();
            return true;
        }
    }
    return QsciScintilla::event(e);
}

// Backspace and Delete next to a character of several bytes take the whole
// character. (Scintilla takes a single byte of a noncharacter such as U+FDD0,
// which XML allows, and would leave broken bytes behind.)
bool TextPane::DeleteWholeCharacter(const QKeyEvent* e)
{
    const bool back = e->key() == Qt::Key_Backspace;
    if ((!back && e->key() != Qt::Key_Delete) || (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        || m_locked)
        return false;
    const Pos caret = Sci(Sc::SCI_GETCURRENTPOS);
    if (caret != Sci(Sc::SCI_GETANCHOR))
        return false;
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    Pos from = caret;
    Pos to = caret;
    if (back) {
        while (from > 0 && caret - from < 4 && IsContinuation(char(Sci(Sc::SCI_GETCHARAT, from - 1))))
            --from;
        if (from > 0)
            --from;
        if (caret - from < 2)
            return false;
    } else {
        if (caret >= length)
            return false;
        to = std::min(length, caret + CharBytes(static_cast<unsigned char>(Sci(Sc::SCI_GETCHARAT, caret))));
        if (to - caret < 2)
            return false;
    }
    Sci(Sc::SCI_SETTARGETRANGE, from, to);
    Sci(Sc::SCI_REPLACETARGET, 0, reinterpret_cast<long>(""));
    Sci(Sc::SCI_GOTOPOS, from);
    return true;
}

bool TextPane::viewportEvent(QEvent* e)
{
    TakeHeldTextFor(e);
    PaneEvent guard(this);
    return QsciScintilla::viewportEvent(e);
}

void TextPane::focusInEvent(QFocusEvent* e)
{
    QsciScintilla::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !m_focusReported) {
        m_focusReported = true;
        emit GotFocus();
    }
}

void TextPane::focusOutEvent(QFocusEvent* e)
{
    QsciScintilla::focusOutEvent(e);
    // A pop-up menu, or another program taking over the keyboard, leaves the
    // focus here as far as the program is concerned; the focus coming back
    // from there is no new arrival either.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) {
        EndComposition();
        if (m_focusReported) {
            m_focusReported = false;
            emit LostFocus();
        }
    }
}

// ---- mouse: one plain selection

namespace {

// The event without Ctrl and Alt, which would start a rectangular or an
// added selection.
QMouseEvent PlainMouseEvent(const QMouseEvent* e)
{
    return QMouseEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                       e->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier), e->pointingDevice());
}

}  // namespace

void TextPane::mousePressEvent(QMouseEvent* e)
{
    EndComposition();
    QMouseEvent plain = PlainMouseEvent(e);
    QsciScintilla::mousePressEvent(&plain);
    e->setAccepted(plain.isAccepted());
}

void TextPane::mouseMoveEvent(QMouseEvent* e)
{
    QMouseEvent plain = PlainMouseEvent(e);
    QsciScintilla::mouseMoveEvent(&plain);
    e->setAccepted(plain.isAccepted());
}

void TextPane::mouseDoubleClickEvent(QMouseEvent* e)
{
    QMouseEvent plain = PlainMouseEvent(e);
    QsciScintilla::mouseDoubleClickEvent(&plain);
    e->setAccepted(plain.isAccepted());
}

// ---- input methods

// The composition is drawn over the text at the caret and never enters the
// document: only a commit changes the text.
void TextPane::inputMethodEvent(QInputMethodEvent* e)
{
    if (m_locked) {
        e->ignore();
        return;
    }
    PaneEdit edit(this);
    TakeHeldText();
    const bool input = !e->commitString().isEmpty() || e->preeditString() != m_preedit || e->replacementLength() > 0;
    if (input) {
        // Taking input takes the selection away first, as Qt's editors do.
        const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
        const Pos t = Sci(Sc::SCI_GETSELECTIONEND);
        if (t > s) {
            Sci(Sc::SCI_SETTARGETRANGE, s, t);
            Sci(Sc::SCI_REPLACETARGET, 0, reinterpret_cast<long>(""));
            Sci(Sc::SCI_GOTOPOS, s);
        }
    }
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        // The stretch replaced is given in UTF-16 units from the caret.
        const int caret = OffsetOf(Sci(Sc::SCI_GETCURRENTPOS));
        const int from = std::clamp(caret + e->replacementStart(), 0, TextLength());
        const int to = std::clamp(from + e->replacementLength(), from, TextLength());
        const Pos a = PosOf(from);
        const Pos b = PosOf(to);
        const QByteArray bytes = Utf8Exact(Normalised(e->commitString(), nullptr));
        Sci(Sc::SCI_SETTARGETRANGE, a, b);
        Sci(Sc::SCI_REPLACETARGET, bytes.size(), reinterpret_cast<long>(bytes.constData()));
        Sci(Sc::SCI_GOTOPOS, a + bytes.size());
    }
    m_preedit = e->preeditString();
    viewport()->update();
    e->accept();
}

void TextPane::EndComposition()
{
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    viewport()->update();
}

void TextPane::paintEvent(QPaintEvent* e)
{
    QsciScintilla::paintEvent(e);
    if (m_preedit.isEmpty())
        return;
    const Pos caret = Sci(Sc::SCI_GETCURRENTPOS);
    const int x = int(Sci(Sc::SCI_POINTXFROMPOSITION, 0, caret));
    const int y = int(Sci(Sc::SCI_POINTYFROMPOSITION, 0, caret));
    const int line = int(Sci(Sc::SCI_LINEFROMPOSITION, caret));
    const int height = int(Sci(Sc::SCI_TEXTHEIGHT, line));
    QFont f(m_fontName);
    f.setPointSizeF(m_fontSize);
    f.setUnderline(true);
    QPainter p(viewport());
    p.setFont(f);
    const QRect box(x, y, p.fontMetrics().horizontalAdvance(m_preedit) + 2, height);
    p.fillRect(box, palette().base());
    p.setPen(palette().text().color());
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
}

int TextPane::ClampOffset(int offset) const
{
    if (offset < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    return std::min(offset, TextLength());
}

int TextPane::OffsetOf(Pos position) const
{
    ResolveInsertion();
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    position = std::clamp<Pos>(position, 0, length);
    const Pos line = Sci(Sc::SCI_LINEFROMPOSITION, position);
    const Pos lineStart = Sci(Sc::SCI_POSITIONFROMLINE, line);
    const int base = int(Sci(Sc::SCI_INDEXPOSITIONFROMLINE, line, kIndex));
    // Counted from the line's start, or from the last place worked out on
    // this line when that is before the position.
    Pos from = lineStart;
    int offset = base;
    if (m_hintLineStart == lineStart && m_hintPos <= position && m_hintPos > lineStart) {
        from = m_hintPos;
        offset = m_hintOffset;
    }
    if (position > from) {
        const auto* p = reinterpret_cast<const char*>(
            SendScintilla(Sc::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(position - from)));
        offset += CountUnits(p, position - from);
    }
    m_hintLineStart = lineStart;
    m_hintPos = position;
    m_hintOffset = offset;
    return offset;
}

TextPane::Pos TextPane::PosOf(int offset) const
{
    ResolveInsertion();
    offset = std::clamp(offset, 0, m_length);
    const Pos line = Sci(Sc::SCI_LINEFROMINDEXPOSITION, offset, kIndex);
    const Pos lineStart = Sci(Sc::SCI_POSITIONFROMLINE, line);
    const Pos lineEnd = Sci(Sc::SCI_GETLINEENDPOSITION, line);
    const int base = int(Sci(Sc::SCI_INDEXPOSITIONFROMLINE, line, kIndex));
    const Pos lines = Sci(Sc::SCI_GETLINECOUNT);
    // The line's content in units: up to its break, which is one unit a byte.
    int content;
    if (line + 1 < lines) {
        const Pos next = Sci(Sc::SCI_POSITIONFROMLINE, line + 1);
        content = int(Sci(Sc::SCI_INDEXPOSITIONFROMLINE, line + 1, kIndex)) - base - int(next - lineEnd);
        if (offset - base > content) {
            // Inside the break: at its CR is the end of the line, after it the
            // start of the next one.
            return offset - base == content ? lineEnd : next;
        }
    } else {
        content = m_length - base;
    }
    int units = offset - base;
    Pos from = lineStart;
    if (units == content)
        return lineEnd;
    if (m_hintLineStart == lineStart && m_hintPos > lineStart && m_hintOffset <= offset) {
        from = m_hintPos;
        units = offset - m_hintOffset;
    }
    const auto* p = reinterpret_cast<const char*>(
        SendScintilla(Sc::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(lineEnd - from)));
    const Pos position = from + BytesForUnits(p, lineEnd - from, units);
    return position;
}

int TextPane::PositionFromOffset(int offset) const
{
    TakeHeldText();
    return int(PosOf(offset));
}


// ---- text

int TextPane::TextLength() const
{
    ResolveInsertion();
    return m_length;
}

quint64 TextPane::Revision() const
{
    ResolveInsertion();
    return m_revision;
}

TextPane::Pos TextPane::PosFloor(int offset) const
{
    offset = std::clamp(offset, 0, m_length);
    if (offset == m_length)
        return Sci(Sc::SCI_GETLENGTH);
    const Pos line = Sci(Sc::SCI_LINEFROMINDEXPOSITION, offset, kIndex);
    const Pos lineStart = Sci(Sc::SCI_POSITIONFROMLINE, line);
    Pos p = lineStart;
    int units = offset - int(Sci(Sc::SCI_INDEXPOSITIONFROMLINE, line, kIndex));
    if (m_hintLineStart == lineStart && m_hintPos > lineStart && m_hintOffset <= offset) {
        units = offset - m_hintOffset;
        p = m_hintPos;
    }
    if (units == 0)
        return p;
    // The line's bytes from there (and its break), where they lie: a long
    // line is read in place, not a message a byte.
    const Pos end = line + 1 < Sci(Sc::SCI_GETLINECOUNT) ? Sci(Sc::SCI_POSITIONFROMLINE, line + 1)
                                                          : Sci(Sc::SCI_GETLENGTH);
    Pos skip = 0;  // bytes of a character begun in the piece before
    bool inPair = false;  // the offset falls inside a surrogate pair
    ReadBytes(p, end, [&](const char* d, qsizetype n) {
        qsizetype i = std::min<qsizetype>(skip, n);
        skip -= i;
        while (units > 0 && !inPair && i < n) {
            const int b = CharBytes(static_cast<unsigned char>(d[i]));
            const int u = b == 4 ? 2 : 1;
            if (u > units) {
                inPair = true;
                break;
            }
            units -= u;
            i += b;
            p += b;
        }
        if (i > n)
            skip = i - n;
    });
    if (p > end)
        return end;
    m_hintLineStart = lineStart;
    m_hintPos = p;
    m_hintOffset = offset - units;
    return p;
}

QString TextPane::Text() const
{
    ResolveInsertion();
    if (m_held)
        return m_lead ? BaseRange(0, m_length) : Decoded(m_heldBytes);
    std::vector<QByteArrayView> pieces;
    ReadBytes(0, Sci(Sc::SCI_GETLENGTH), [&](const char* p, qsizetype n) { pieces.emplace_back(p, n); });
    return Decoded(pieces);
}

QString TextPane::TextRange(int from, int to) const
{
    ResolveInsertion();
    from = std::clamp(from, 0, m_length);
    to = std::clamp(to, from, m_length);
    if (to == from)
        return QString();
    if (m_held)
        return HeldRange(from, to);
    const Pos a = PosFloor(from);
    Pos b = PosFloor(to);
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    if (b < length && OffsetOf(b) < to)
        b = std::min(length, b + CharBytes(static_cast<unsigned char>(Sci(Sc::SCI_GETCHARAT, b))));
    const int skip = from - OffsetOf(a);
    std::vector<QByteArrayView> pieces;
    ReadBytes(a, b, [&](const char* p, qsizetype n) { pieces.emplace_back(p, n); });
    return Decoded(pieces).mid(skip, to - from);
}

QChar TextPane::CharAt(int offset) const
{
    if (offset < 0 || offset >= TextLength())
        return QChar();
    const QString c = TextRange(offset, offset + 1);
    return c.isEmpty() ? QChar() : c.at(0);
}

QChar TextPane::UnitBefore(Pos position) const
{
    Pos start = position - 1;
    while (start > 0 && position - start < 4 && IsContinuation(char(Sci(Sc::SCI_GETCHARAT, start))))
        --start;
    std::vector<QByteArrayView> pieces;
    ReadBytes(start, position, [&](const char* p, qsizetype n) { pieces.emplace_back(p, n); });
    const QString c = Decoded(pieces);
    return c.isEmpty() ? QChar() : c.back();
}

QChar TextPane::UnitAt(Pos position) const
{
    const Pos end = std::min(Sci(Sc::SCI_GETLENGTH),
                             position + CharBytes(static_cast<unsigned char>(Sci(Sc::SCI_GETCHARAT, position))));
    std::vector<QByteArrayView> pieces;
    ReadBytes(position, end, [&](const char* p, qsizetype n) { pieces.emplace_back(p, n); });
    const QString c = Decoded(pieces);
    return c.isEmpty() ? QChar() : c.front();
}

int TextPane::IndexOf(QStringView what, int from) const
{
    const int length = TextLength();
    if (from < 0)
        from = std::max(0, from + length);
    if (what.isEmpty())
        return from <= length ? from : -1;
    // Windows of the text from `from` on, each overlapping the one before by
    // the length of what is looked for less one, growing as they go.
    int window = 4096;
    for (int at = from; at < length; at += window, window = std::min(window * 2, 1 << 22)) {
        const QString part = TextRange(at, int(std::min<qint64>(qint64(at) + window + what.size() - 1, length)));
        const qsizetype found = part.indexOf(what);
        if (found >= 0)
            return at + int(found);
    }
    return -1;
}

int TextPane::LastIndexOf(QStringView what, int from) const
{
    const int length = TextLength();
    if (from < 0)
        from += length;
    if (from > length - int(what.size()))
        from = length - int(what.size());
    if (from < 0)
        return -1;
    if (what.isEmpty())
        return from;
    // Windows back from `from`, growing as they go.
    int window = 4096;
    for (int end = from + int(what.size()); end > 0; window = std::min(window * 2, 1 << 22)) {
        const int start = std::max(0, end - window);
        const QString part = TextRange(start, end);
        const qsizetype found = part.lastIndexOf(what);
        if (found >= 0)
            return start + int(found);
        if (start == 0)
            break;
        end = start + int(what.size()) - 1;
    }
    return -1;
}

bool TextPane::IsBlank() const
{
    ResolveInsertion();
    if (m_length == 0)
        return true;
    if (m_held) {
        if (m_lead && m_lead->m_revision == m_base)
            return m_lead->IsBlank();
        const QByteArray bytes = HeldUtf8();
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
    }
    bool blank = true;
    ReadBytes(0, Sci(Sc::SCI_GETLENGTH), [&](const char* p, qsizetype n) {
        for (qsizetype i = 0; blank && i < n; ++i)
            blank = p[i] == ' ';
    });
    return blank;
}

void TextPane::Pieces(std::vector<QByteArrayView>& pieces, QByteArray& storage) const
{
    ResolveInsertion();
    if (!m_held) {
        ReadBytes(0, Sci(Sc::SCI_GETLENGTH), [&](const char* p, qsizetype n) { pieces.emplace_back(p, n); });
    } else if (!m_lead) {
        pieces.emplace_back(m_heldBytes);
    } else if (m_lead->m_revision == m_base) {
        m_lead->Pieces(pieces, storage);
    } else {
        storage = BaseUtf8();
        pieces.emplace_back(storage);
    }
}

QByteArray TextPane::TextUtf8() const
{
    ResolveInsertion();
    if (m_held)
        return HeldUtf8();
    QByteArray out;
    out.reserve(Sci(Sc::SCI_GETLENGTH));
    ReadBytes(0, Sci(Sc::SCI_GETLENGTH), [&](const char* p, qsizetype n) { out.append(p, n); });
    return out;
}

QByteArray TextPane::LentUtf8() const
{
    ResolveInsertion();
    if (m_held)
        return HeldUtf8();
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    if (length == 0)
        return QByteArray();
    const auto* p = reinterpret_cast<const char*>(SendScintillaPtrResult(Sc::SCI_GETCHARACTERPOINTER));
    return QByteArray::fromRawData(p, qsizetype(length));
}

TextPane::Hash TextPane::TextHash() const
{
    ResolveInsertion();
    if (m_hashRevision == m_revision && m_hashRevision != 0)
        return m_hash;
    Hasher h;
    QByteArray storage;
    std::vector<QByteArrayView> pieces;
    Pieces(pieces, storage);
    for (const QByteArrayView& p : pieces)
        h.Add(p);
    m_hash = h.Result();
    m_hashRevision = m_revision;
    return m_hash;
}

TextPane::Hash TextPane::HashOf(const QString& text)
{
    Hasher h;
    h.Add(Utf8Exact(text));
    return h.Result();
}

bool TextPane::SameTextAs(const TextPane* other) const
{
    if (other == this || Revision() == other->Revision())
        return true;
    if (TextLength() != other->TextLength())
        return false;
    QByteArray keepA, keepB;
    std::vector<QByteArrayView> a, b;
    Pieces(a, keepA);
    other->Pieces(b, keepB);
    return SameBytes(a, b);
}

bool TextPane::SetText(const QString& text)
{
    bool same = true;
    const QString t = Normalised(text, &same);
    TakeWholeText(Utf8Exact(t), int(t.size()));
    return same;
}

void TextPane::SetTextUtf8(const QByteArray& given)
{
    qsizetype units = 0;
    const QByteArray bytes = WithCrLf(given, units);
    TakeWholeText(bytes, int(units));
}

// The journal of a whole text replaced (held, or in a document that holds
// another text): all that the pane held went.
void TextPane::JournalWhole(int newLength) const
{
    if (!m_keepJournal)
        return;
    if (m_length > kJournalWholeText) {
        m_journal.lost = true;
        m_journal.removed.clear();
        return;
    }
    JournalEdit(0, Text(), newLength, [this](int from, int to) { return TextRange(from, to); });
}

void TextPane::TakeWholeText(const QByteArray& bytes, int length)
{
    PaneEdit edit(this);
    ResolveInsertion();
    m_typingStyle = -1;
    if (m_holdWhileHidden && !Showing()) {
        JournalWhole(length);
        if (m_lead) {
            m_lead->m_follower = nullptr;
            m_lead->DropLog();
            m_lead = nullptr;
        }
        if (m_follower)
            m_follower->Part();
        m_heldBytes = bytes;
        m_held = true;
        m_length = length;
        Changed();
        m_pendingChange = true;
        return;
    }
    if (m_held) {
        // The document still holds an older text than the one held.
        JournalWhole(length);
        if (m_lead) {
            m_lead->m_follower = nullptr;
            m_lead->DropLog();
            m_lead = nullptr;
        }
        LeaveHeldText();
        LoadText(bytes, length, false);
        Changed();
    } else {
        LoadText(bytes, length, true);
    }
    // Every setting of the text is reported, also of the same text.
    m_pendingChange = true;
}

void TextPane::SetTextOf(TextPane* other)
{
    if (other == this) {
        TakeWholeText(TextUtf8(), TextLength());
        return;
    }
    if (!m_holdWhileHidden || Showing()) {
        TakeWholeText(other->TextUtf8(), other->TextLength());
        return;
    }
    PaneEdit edit(this);
    ResolveInsertion();
    other->ResolveInsertion();
    m_typingStyle = -1;
    const bool same = SameTextAs(other);
    if (same)
        JournalEdit(0, QString(), 0, [this](int from, int to) { return TextRange(from, to); });
    else
        JournalWhole(other->TextLength());
    m_pendingChange = true;
    if (other->m_lead == this) {
        // The other pane follows this one: with the same text, nothing is
        // left to do; with another, it takes its own copy first.
        if (same && m_held)
            return;
        other->Part();
    }
    Follow(other);
}

// The new text is found against the document's bytes: a text that equals the
// one shown but for a stretch in the middle (a text regenerated after an edit)
// changes only that stretch.
void TextPane::LoadText(const QByteArray& bytes, int length, bool journal, bool styled)
{
    BeginLoad();
    const Pos oldLength = Sci(Sc::SCI_GETLENGTH);
    bool done = false;
    if (oldLength > 0) {
        const auto* now = reinterpret_cast<const char*>(SendScintillaPtrResult(Sc::SCI_GETCHARACTERPOINTER));
        const char* next = bytes.constData();
        const Pos newLength = bytes.size();
        auto [head, tail] = CommonEnds(now, oldLength, next, newLength);
        // The stretch replaced starts and ends between whole characters, and
        // not inside a line break (offsets there are the line's end).
        while (head > 0 && (IsContinuation(now[head]) || now[head - 1] == '\r'))
            --head;
        while (tail > 0 && (IsContinuation(now[oldLength - tail]) || now[oldLength - tail] == '\n'))
            --tail;
        if (2 * (head + tail) >= oldLength) {
            if (oldLength - tail > head || newLength - tail > head) {
                const int at = OffsetOf(head);
                const int removedUnits = OffsetOf(oldLength - tail) - at;
                const int inserted = length - (m_length - removedUnits);
                const bool small = removedUnits + inserted <= kJournalWholeText;
                // A pane that follows this one and a large stretch: it takes
                // its copy before the text changes.
                if (m_follower && !small)
                    m_follower->Part();
                QString removed;
                if (journal || m_follower) {
                    ReadBytes(head, oldLength - tail, [&](const char* p, qsizetype n) {
                        removed += Decoded(QByteArrayView(p, n));
                    });
                }
                if (journal)
                    JournalEdit(at, removed, inserted, [this](int from, int to) { return TextRange(from, to); });
                m_settingText = true;
                Sci(Sc::SCI_SETTARGETRANGE, head, oldLength - tail);
                Sci(Sc::SCI_REPLACETARGET, newLength - tail - head, reinterpret_cast<long>(next + head));
                m_length = length;
                m_hintLineStart = -1;
                LogEdit(at, removed, inserted, m_follower ? TextRange(at, at + inserted) : QString(), true);
            } else if (journal) {
                // The same text again: no edit, but a text set all the same.
                JournalEdit(0, QString(), 0, [this](int from, int to) { return TextRange(from, to); });
            }
            done = true;
        }
    }
    if (!done) {
        if (journal)
            JournalWhole(length);
        if (m_follower)
            m_follower->Part();
        m_settingText = true;
        FillDocument({QByteArrayView(bytes)}, styled);
        m_length = length;
        Changed();
    }
    EndLoad();
}

// A new document each time: a smaller text does not keep the room of a
// larger one before it, and a large text without colours takes none.
void TextPane::FillDocument(const std::vector<QByteArrayView>& pieces, bool styled, qsizetype coming)
{
    qsizetype bytes = coming;
    for (const QByteArrayView& p : pieces)
        bytes += p.size();
    const bool uncoloured = !styled && bytes >= kUncolouredFrom;
    const long options = uncoloured ? Sc::SC_DOCUMENTOPTION_STYLES_NONE : Sc::SC_DOCUMENTOPTION_DEFAULT;
    const long document =
        Sci(Sc::SCI_CREATEDOCUMENT, static_cast<unsigned long>(RoomFor(bytes)), options);
    Sci(Sc::SCI_SETDOCPOINTER, 0, document);
    Sci(Sc::SCI_RELEASEDOCUMENT, 0, document);
    SetUpDocument();
    // The UTF-16 line index is made once the text is in, in one pass,
    // rather than line by line as it goes in.
    for (const QByteArrayView& p : pieces)
        Sci(Sc::SCI_APPENDTEXT, static_cast<unsigned long>(p.size()), reinterpret_cast<long>(p.data()));
    if (coming == 0)
        Sci(Sc::SCI_ALLOCATELINECHARACTERINDEX, kIndex);
    m_stylesNone = uncoloured;
    m_styled = false;
}

void TextPane::EnsureStyled()
{
    if (!m_stylesNone)
        return;
    const Pos anchor = Sci(Sc::SCI_GETANCHOR);
    const Pos caret = Sci(Sc::SCI_GETCURRENTPOS);
    const View view = ViewAt();
    const long old = Sci(Sc::SCI_GETDOCPOINTER);
    Sci(Sc::SCI_ADDREFDOCUMENT, 0, old);
    std::vector<QByteArrayView> pieces;
    ReadBytes(0, Sci(Sc::SCI_GETLENGTH), [&](const char* p, qsizetype n) { pieces.emplace_back(p, n); });
    const bool setting = m_settingText;
    m_settingText = true;
    FillDocument(pieces, true);
    m_settingText = setting;
    Sci(Sc::SCI_RELEASEDOCUMENT, 0, old);
    Sci(Sc::SCI_SETSEL, anchor, caret);
    Sci(Sc::SCI_SETFIRSTVISIBLELINE, std::max(0, view.firstLine));
    Sci(Sc::SCI_SETXOFFSET, std::max(0, view.xOffset));
}

void TextPane::BeginLoad()
{
    EndComposition();
    ResolveInsertion();
    m_typingStyle = -1;
}

void TextPane::EndLoad()
{
    if (m_styled) {
        Sci(Sc::SCI_STARTSTYLING, 0, 0);
        Sci(Sc::SCI_SETSTYLING, Sci(Sc::SCI_GETLENGTH), 0);
        m_styled = false;
    }
    m_hintLineStart = -1;
    m_settingText = false;
    // The text shows from its start.
    Sci(Sc::SCI_GOTOPOS, 0);
    Sci(Sc::SCI_SETFIRSTVISIBLELINE, 0);
    Sci(Sc::SCI_SETXOFFSET, 0);
}

// Shown wide enough for a character: a pane narrower than that (the second
// pane's strip while the view is unsplit) holds its text as a hidden one.
bool TextPane::Showing() const
{
    if (!isVisible())
        return false;
    const int charWidth = int(SendScintilla(Sc::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sc::STYLE_DEFAULT), "0"));
    return viewport()->width() >= std::max(1, charWidth);
}

// A held text goes into the widget before an event that shows it, brings
// input or asks about the content; the bookkeeping a hidden widget receives
// leaves it held.
void TextPane::TakeHeldTextFor(const QEvent* e)
{
    if (!m_held)
        return;
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        TakeHeldText();
        break;
    default:
        if (e->isInputEvent() || Showing())
            TakeHeldText();
    }
}

void TextPane::TakeHeldText() const
{
    if (!m_held)
        return;
    TextPane* self = const_cast<TextPane*>(this);
    self->BeginLoad();
    m_held = false;
    if (m_lead) {
        // The text followed goes into this pane's own document.
        QByteArray storage;
        std::vector<QByteArrayView> pieces;
        m_held = true;
        Pieces(pieces, storage);
        m_held = false;
        self->m_settingText = true;
        self->FillDocument(pieces, false);
        m_lead->m_follower = nullptr;
        m_lead->DropLog();
        m_lead = nullptr;
    } else if (m_heldBytes.size() >= kUncolouredFrom && m_heldBytes.isDetached()) {
        // A large text of the pane's own goes in from its end a piece at a
        // time, each piece let go once in: the widget's copy grows as the
        // held one shrinks.
        QByteArray bytes = std::move(m_heldBytes);
        m_heldBytes = QByteArray();
        self->m_settingText = true;
        self->FillDocument({}, false, bytes.size());
        constexpr qsizetype kPiece = qsizetype(1) << 20;
        while (!bytes.isEmpty()) {
            qsizetype from = std::max<qsizetype>(0, bytes.size() - kPiece);
            while (from > 0 && (IsContinuation(bytes[from]) || (bytes[from] == '\n' && bytes[from - 1] == '\r')))
                --from;
            Sci(Sc::SCI_SETTARGETRANGE, 0, 0);
            Sci(Sc::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size() - from),
                reinterpret_cast<long>(bytes.constData() + from));
            bytes.truncate(from);
            bytes.squeeze();
        }
        Sci(Sc::SCI_ALLOCATELINECHARACTERINDEX, kIndex);
    } else {
        // The document may hold an older text: only where they differ changes.
        const QByteArray bytes = std::move(m_heldBytes);
        m_heldBytes = QByteArray();
        // The same text: no new revision, nothing for a pane following this one.
        const quint64 revision = m_revision;
        const int length = m_length;
        TextPane* follower = m_follower;
        m_follower = nullptr;
        self->LoadText(bytes, length, false);
        m_follower = follower;
        m_revision = revision;
    }
    self->EndLoad();
    // Reported when it was set, with the caret at the start.
    self->m_lastAnchor = 0;
    self->m_lastCaret = 0;
}

std::vector<ColourRun> TextPane::ColourRuns() const
{
    // A held text is all in the default colour.
    if (m_held)
        return {};
    ResolveInsertion();
    std::vector<ColourRun> runs;
    if (!m_styled)
        return runs;
    // The styles of the characters' first bytes, a chunk at a time.
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    const auto* p = reinterpret_cast<const char*>(SendScintillaPtrResult(Sc::SCI_GETCHARACTERPOINTER));
    constexpr Pos kChunk = 1 << 16;
    std::vector<char> cells(2 * kChunk + 2);
    int offset = 0;
    Pos pos = 0;
    while (pos < length) {
        const Pos end = std::min(length, pos + kChunk);
        SendScintilla(Sc::SCI_GETSTYLEDTEXT, long(pos), long(end), cells.data());
        Pos i = pos;
        while (i < end) {
            const int bytes = CharBytes(static_cast<unsigned char>(p[i]));
            const int units = bytes == 4 ? 2 : 1;
            const int colour = ColourOfStyle(static_cast<unsigned char>(cells[std::size_t(2 * (i - pos) + 1)]));
            if (colour != 0) {
                if (!runs.empty() && runs.back().colour == colour && runs.back().start + runs.back().length == offset)
                    runs.back().length += units;
                else
                    runs.push_back(ColourRun{offset, units, colour});
            }
            offset += units;
            i += bytes;
        }
        pos = i;
    }
    return runs;
}

QString TextPane::TextRTF() const
{
    const std::vector<ColourRun> runs = ColourRuns();
    return RtfWrite(Text(), runs, m_fontName, m_fontSize);
}

void TextPane::SetTextRTF(const QString& rtf)
{
    const RtfContent content = RtfRead(rtf);
    SetTextColoured(content.text, content.runs);
}

void TextPane::SetTextColoured(const QString& given, const std::vector<ColourRun>& runs)
{
    if (runs.empty()) {
        SetText(given);
        return;
    }
    PaneEdit edit(this);
    ResolveInsertion();
    const QString text = Normalised(given, nullptr);
    m_typingStyle = -1;
    // A coloured text goes into the widget at once.
    const bool wasHeld = m_held;
    if (wasHeld) {
        JournalWhole(int(text.size()));
        if (m_lead) {
            m_lead->m_follower = nullptr;
            m_lead->DropLog();
            m_lead = nullptr;
        }
        LeaveHeldText();
    }
    // The bytes and the style of each, stretch by stretch. A line break made
    // of the rich text's CR LF stays two characters; the stretches of a text
    // the pane had to change go by its own length.
    QByteArray bytes;
    QByteArray styles;
    bool coloured = false;
    const int n = int(text.size());
    if (text.size() == given.size() && !runs.empty()) {
        bytes.reserve(text.size() + text.size() / 4);
        styles.reserve(bytes.capacity());
        auto append = [&](int from, int to, int style) {
            if (to <= from)
                return;
            // Whole characters only: a stretch never ends inside a surrogate pair.
            const QByteArray part = QStringView(text).mid(from, to - from).toUtf8();
            bytes += part;
            styles += QByteArray(part.size(), char(style));
        };
        int at = 0;
        auto boundary = [&](int offset) {
            offset = std::min(offset, n);
            if (offset > 0 && offset < n && text.at(offset - 1).isHighSurrogate() && text.at(offset).isLowSurrogate())
                ++offset;
            return std::max(offset, at);
        };
        for (const ColourRun& r : runs) {
            const int start = boundary(r.start);
            append(at, start, 0);
            at = start;
            const int end = boundary(r.start + r.length);
            const int style = StyleOf(r.colour);
            append(at, end, style);
            coloured = coloured || (style != 0 && end > at);
            at = end;
        }
        append(at, n, 0);
    } else {
        bytes = Utf8Exact(text);
    }
    LoadText(bytes, n, !wasHeld, coloured);
    // The text seen from outside is new even where the widget had it already.
    if (wasHeld)
        Changed();
    if (coloured) {
        EnsureStyled();
        Sci(Sc::SCI_STARTSTYLING, 0, 0);
        SendScintilla(Sc::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()),
                      const_cast<char*>(styles.constData()));
        m_styled = true;
    }
    m_pendingChange = true;
}

void TextPane::ReplaceStretch(int offset, int length, const QString& given, bool scrollToCaret)
{
    if (offset < 0 || length < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    PaneEdit edit(this);
    ResolveInsertion();
    const QString text = Normalised(given, nullptr);
    if (m_held) {
        offset = std::min(offset, m_length);
        length = std::min(length, m_length - offset);
        if (length == 0 && text.isEmpty())
            return;
        // The edit that the pane followed made: it goes on following.
        if (!(m_lead && FollowsEdit(offset, length, text))) {
            Part();
            ReplaceHeld(offset, length, text);
        }
        m_pendingChange = true;
        return;
    }
    const int from = ClampOffset(offset);
    const int to = int(std::min<qint64>(qint64(from) + length, TextLength()));
    if (to == from && text.isEmpty())
        return;
    EndComposition();
    const Pos a = PosOf(from);
    const Pos b = PosOf(to);
    const QByteArray bytes = Utf8Exact(text);
    Sci(Sc::SCI_SETTARGETRANGE, a, b);
    Sci(Sc::SCI_REPLACETARGET, bytes.size(), reinterpret_cast<long>(bytes.constData()));
    Sci(scrollToCaret ? Sc::SCI_GOTOPOS : Sc::SCI_SETEMPTYSELECTION, a + bytes.size());
}

// ---- selection

void TextPane::SelectStretch(int offset, int length)
{
    if (offset < 0 || length < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    PaneEdit edit(this);
    TakeHeldText();
    const int from = ClampOffset(offset);
    const int to = int(std::min<qint64>(qint64(from) + length, TextLength()));
    const Pos a = PosOf(from);
    const Pos b = PosOf(to);
    // Neither message scrolls; the anchor first, so that the caret's message
    // makes the selection.
    Sci(Sc::SCI_SETEMPTYSELECTION, a);
    if (b != a)
        Sci(Sc::SCI_SETCURRENTPOS, b);
}

int TextPane::SelStart() const
{
    if (m_held)
        return 0;
    return OffsetOf(Sci(Sc::SCI_GETSELECTIONSTART));
}

int TextPane::SelLength() const
{
    if (m_held)
        return 0;
    const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
    const Pos e = Sci(Sc::SCI_GETSELECTIONEND);
    if (e <= s)
        return 0;
    const int start = OffsetOf(s);
    return OffsetOf(e) - start;
}

void TextPane::SelectPositions(Pos anchor, Pos caret)
{
    Sci(Sc::SCI_SETSEL, anchor, caret);
}

void TextPane::SetSelStart(int offset)
{
    PaneEdit edit(this);
    TakeHeldText();
    Sci(Sc::SCI_GOTOPOS, PosOf(ClampOffset(offset)));
}

void TextPane::SetSelLength(int length)
{
    if (length < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    PaneEdit edit(this);
    TakeHeldText();
    const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
    const int start = OffsetOf(s);
    const int end = int(std::min<qint64>(qint64(start) + length, TextLength()));
    SelectPositions(s, PosOf(end));
}

QString TextPane::SelText() const
{
    if (m_held)
        return QString();
    const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
    const Pos e = Sci(Sc::SCI_GETSELECTIONEND);
    if (e <= s)
        return QString();
    const auto* p = reinterpret_cast<const char*>(
        SendScintilla(Sc::SCI_GETRANGEPOINTER, static_cast<unsigned long>(s), static_cast<long>(e - s)));
    return Decoded(QByteArrayView(p, e - s));
}

void TextPane::SetSelText(const QString& text)
{
    PaneEdit edit(this);
    TakeHeldText();
    const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
    const Pos e = Sci(Sc::SCI_GETSELECTIONEND);
    if (e <= s && text.isEmpty())
        return;
    EndComposition();
    const QByteArray bytes = Utf8Exact(Normalised(text, nullptr));
    Sci(Sc::SCI_SETTARGETRANGE, s, e);
    Sci(Sc::SCI_REPLACETARGET, bytes.size(), reinterpret_cast<long>(bytes.constData()));
    Sci(Sc::SCI_GOTOPOS, s + bytes.size());
}

// ---- colour

int TextPane::ColourOfStyle(int style) const
{
    return style >= 0 && style <= Sc::STYLE_MAX ? m_colourOfStyle[style] : 0;
}

void TextPane::ApplyFontToStyle(int style)
{
    const QByteArray name = m_fontName.toUtf8();
    SendScintilla(Sc::SCI_STYLESETFONT, static_cast<uintptr_t>(style), name.constData());
    Sci(Sc::SCI_STYLESETSIZEFRACTIONAL, style, std::lround(m_fontSize * double(Sc::SC_FONT_SIZE_MULTIPLIER)));
}

int TextPane::StyleOf(int colour)
{
    colour &= 0xFFFFFF;
    if (colour == 0)
        return 0;
    const auto found = m_styleOfColour.constFind(colour);
    if (found != m_styleOfColour.constEnd())
        return *found;
    int style = -1;
    for (int s = 1; s <= Sc::STYLE_MAX && style < 0; ++s) {
        if (IsFreeStyleNumber(s) && std::find(m_stylesInUse.begin(), m_stylesInUse.end(), s) == m_stylesInUse.end())
            style = s;
    }
    if (style < 0) {
        // Every style holds a colour: the nearest one shows this colour too.
        int best = 0;
        long bestDistance = -1;
        for (const int s : m_stylesInUse) {
            const int c = m_colourOfStyle[s];
            const long d = std::labs((c & 0xFF) - (colour & 0xFF)) + std::labs(((c >> 8) & 0xFF) - ((colour >> 8) & 0xFF))
                + std::labs(((c >> 16) & 0xFF) - ((colour >> 16) & 0xFF));
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = s;
            }
        }
        return best;
    }
    m_stylesInUse.push_back(style);
    m_styleOfColour.insert(colour, style);
    m_colourOfStyle[style] = colour;
    Sci(Sc::SCI_STYLESETFORE, style, colour);
    Sci(Sc::SCI_STYLESETBACK, style, Sci(Sc::SCI_STYLEGETBACK, 0));
    ApplyFontToStyle(style);
    return style;
}

int TextPane::SelColor() const
{
    TakeHeldText();
    ResolveInsertion();
    const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
    const Pos e = Sci(Sc::SCI_GETSELECTIONEND);
    if (e <= s) {
        if (m_typingStyle >= 0 && s == m_typingAnchor && s == m_typingCaret)
            return ColourOfStyle(m_typingStyle);
        return s > 0 && !m_stylesNone ? ColourOfStyle(int(Sci(Sc::SCI_GETSTYLEAT, s - 1))) : 0;
    }
    if (!m_styled)
        return 0;
    constexpr Pos kChunk = 1 << 16;
    std::vector<char> cells(2 * kChunk + 2);
    int colour = -2;
    for (Pos pos = s; pos < e; pos += kChunk) {
        const Pos end = std::min(e, pos + kChunk);
        SendScintilla(Sc::SCI_GETSTYLEDTEXT, long(pos), long(end), cells.data());
        for (Pos i = 0; i < end - pos; ++i) {
            const int c = ColourOfStyle(static_cast<unsigned char>(cells[std::size_t(2 * i + 1)]));
            if (colour == -2)
                colour = c;
            else if (colour != c)
                return -1;
        }
    }
    return colour;
}

void TextPane::SetSelColor(int colour)
{
    PaneEdit edit(this);
    TakeHeldText();
    const int style = StyleOf(colour);
    const Pos s = Sci(Sc::SCI_GETSELECTIONSTART);
    const Pos e = Sci(Sc::SCI_GETSELECTIONEND);
    // What is typed next over the selection or at the caret takes the colour.
    m_typingStyle = style;
    m_typingPos = s;
    m_typingAnchor = Sci(Sc::SCI_GETANCHOR);
    m_typingCaret = Sci(Sc::SCI_GETCURRENTPOS);
    if (e <= s || (style == 0 && !m_styled))
        return;
    EnsureStyled();
    Sci(Sc::SCI_STARTSTYLING, s, 0);
    Sci(Sc::SCI_SETSTYLING, e - s, style);
    if (style != 0)
        m_styled = true;
}

// ---- find

int TextPane::Find(const QString& text, int start, int end, int options)
{
    if (start < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    if (end < 0 || end > TextLength())
        end = TextLength();
    if (text.isEmpty() || start >= end)
        return -1;
    TakeHeldText();
    const QByteArray needle = Utf8Exact(text);
    const Pos to = PosOf(end);
    Pos from = PosOf(start);
    const Pos length = Sci(Sc::SCI_GETLENGTH);
    Sci(Sc::SCI_SETSEARCHFLAGS, (options & FindMatchCase) ? Sc::SCFIND_MATCHCASE : 0);
    while (from < to) {
        Sci(Sc::SCI_SETTARGETRANGE, from, to);
        const Pos found = SendScintilla(Sc::SCI_SEARCHINTARGET, static_cast<uintptr_t>(needle.size()), needle.constData());
        if (found < 0)
            return -1;
        const Pos foundEnd = Sci(Sc::SCI_GETTARGETEND);
        // The characters either side are read where they lie: their offsets
        // would cost a walk over the line for each place passed over. Only
        // the match taken has its offset worked out, the last on its line.
        const bool whole = !(options & FindWholeWord) ||
                           ((found == 0 || !IsWordChar(UnitBefore(found))) &&
                            (foundEnd >= length || !IsWordChar(UnitAt(foundEnd))));
        if (whole) {
            const int at = OffsetOf(found);
            if (!(options & FindNoHighlight)) {
                PaneEdit edit(this);
                SelectPositions(found, foundEnd);
            }
            return at;
        }
        from = Sci(Sc::SCI_POSITIONAFTER, found);
    }
    return -1;
}

// ---- lines and points

int TextPane::GetLineFromChar(int offset) const
{
    if (offset < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    TakeHeldText();
    return int(Sci(Sc::SCI_LINEFROMPOSITION, PosOf(ClampOffset(offset))));
}

int TextPane::LineStart(int line) const
{
    if (line < 0)
        return -1;
    TakeHeldText();
    if (line >= Sci(Sc::SCI_GETLINECOUNT))
        return -1;
    return int(Sci(Sc::SCI_INDEXPOSITIONFROMLINE, line, kIndex));
}

int TextPane::LineCount() const
{
    TakeHeldText();
    return int(Sci(Sc::SCI_GETLINECOUNT));
}

int TextPane::CharFromPos(int x, int y) const
{
    TakeHeldText();
    return OffsetOf(Sci(Sc::SCI_CHARPOSITIONFROMPOINT, x, y));
}

// ---- the view

TextPane::View TextPane::ViewAt() const
{
    return View{int(Sci(Sc::SCI_GETFIRSTVISIBLELINE)), int(Sci(Sc::SCI_GETXOFFSET))};
}

void TextPane::SetViewAt(const View& view)
{
    if (m_held)
        return;
    // Scintilla redraws the whole pane for any horizontal offset set, the
    // same one too.
    const View now = ViewAt();
    if (now.firstLine != std::max(0, view.firstLine))
        Sci(Sc::SCI_SETFIRSTVISIBLELINE, std::max(0, view.firstLine));
    if (now.xOffset != std::max(0, view.xOffset))
        Sci(Sc::SCI_SETXOFFSET, std::max(0, view.xOffset));
}

bool TextPane::LineShown(int line) const
{
    if (m_held || !isVisible())
        return false;
    const long first = Sci(Sc::SCI_GETFIRSTVISIBLELINE);
    return line >= first && line < first + std::max(1, LinesOnScreen());
}

int TextPane::LinesOnScreen() const { return int(Sci(Sc::SCI_LINESONSCREEN)); }

// ---- font, lock, focus

void TextPane::SetFontName(const QString& name)
{
    m_fontName = name;
    ApplyFontToStyle(Sc::STYLE_DEFAULT);
    ApplyFontToStyle(0);
    for (const int s : m_stylesInUse)
        ApplyFontToStyle(s);
}

void TextPane::SetFontSize(double points)
{
    if (!(points > 0))
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_fontSize = points;
    ApplyFontToStyle(Sc::STYLE_DEFAULT);
    ApplyFontToStyle(0);
    for (const int s : m_stylesInUse)
        ApplyFontToStyle(s);
}

void TextPane::SetLocked(bool locked)
{
    m_locked = locked;
    Sci(Sc::SCI_SETREADONLY, locked ? 1 : 0);
}

void TextPane::SetFocus()
{
    TakeHeldText();
    setFocus(Qt::OtherFocusReason);
}
