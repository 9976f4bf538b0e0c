#include "platform/error.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QStringList>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <iostream>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Records the pane's notifications with what the pane shows at that moment.
struct EventLog {
    explicit EventLog(TextPane& pane) : p(pane) { Connect(); }
    void Connect()
    {
        selConnection = QObject::connect(&p, &TextPane::SelChange, [this] {
            events << QStringLiteral("SelChange %1/%2 %3").arg(p.SelStart()).arg(p.SelLength()).arg(p.Text());
        });
        changeConnection = QObject::connect(&p, &TextPane::Change, [this] {
            events << QStringLiteral("Change %1").arg(p.Text());
        });
    }
    QStringList Take()
    {
        QStringList e = events;
        events.clear();
        return e;
    }
    TextPane& p;
    QStringList events;
    QMetaObject::Connection selConnection;
    QMetaObject::Connection changeConnection;
};

void Type(TextPane& pane, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&pane, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&pane, &release);
}

void ExpectError380(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ErrNo::InvalidPropertyValue);
    }
}

TEST(TextPane, LineBreaksComeBackAsCrLf)
{
    struct Case {
        QString in;
        QString out;
        int lines;
    };
    const Case cases[] = {
        {QString(), QString(), 1},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), 2},
        {QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), 2},
        {QStringLiteral("a\rb"), QStringLiteral("a\r\nb"), 2},
        {QStringLiteral("\r\n"), QStringLiteral("\r\n"), 2},
        {QStringLiteral("a\r\n\r\nb\n"), QStringLiteral("a\r\n\r\nb\r\n"), 4},
        {QStringLiteral("x\n\r\ny\r"), QStringLiteral("x\r\n\r\ny\r\n"), 4},
        // Characters Qt's plain-text export would alter stay as they are.
        {QString::fromUtf16(u"a\u00A0b\tc\u2028d"), QString::fromUtf16(u"a\u00A0b\tc\u2028d"), 1},
        // Characters of two, three and four bytes around the breaks.
        {QString::fromUtf16(u"\u00E9\n\U0001F600\r\u20AC\r\n"), QString::fromUtf16(u"\u00E9\r\n\U0001F600\r\n\u20AC\r\n"), 4},
    };
    TextPane pane;
    for (const Case& c : cases) {
        // The same text given as UTF-8, as an opened file's bytes are.
        TextPane fromBytes;
        fromBytes.SetTextUtf8(c.in.toUtf8());
        EXPECT_EQ(fromBytes.Text(), c.out) << c.in.toStdString();
        EXPECT_EQ(fromBytes.TextLength(), c.out.size()) << c.in.toStdString();
        pane.SetText(c.in);
        EXPECT_EQ(pane.Text(), c.out) << c.in.toStdString();
        EXPECT_EQ(pane.TextLength(), c.out.size()) << c.in.toStdString();
        EXPECT_EQ(pane.LineCount(), c.lines) << c.in.toStdString();
        EXPECT_EQ(pane.SelStart(), 0);
        EXPECT_EQ(pane.SelLength(), 0);
        // The widget holds the same: its whole selection reads the same text.
        pane.SetSelLength(pane.TextLength());
        EXPECT_EQ(pane.SelText(), c.out) << c.in.toStdString();
    }
}

// Long texts given as bytes (an opened document's): its stretches of plain
// ASCII are taken many bytes at once, the rest a character at a time; the
// text and its length are those of the same text given as a string, wherever
// its breaks and wider characters fall against those stretches.
// A byte that could not be read stands in the text as a character of its
// own, which the pane keeps as it is and shows as the byte ("xE9"), with
// every new text (each goes into a document of its own) and in a pane that
// held its text while hidden; the clash of a file's form as "ENC".
TEST(TextPane, AByteNotReadIsKeptAndShownAsTheByte)
{
    const QString text = QStringLiteral("<r>caf") + UnreadByteText(0xE9) + QStringLiteral("</r>");
    const auto shown = [](TextPane& pane, const QString& character) {
        char buffer[16] = {};
        pane.SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, character.toUtf8().constData(), buffer);
        return std::string(buffer);
    };
    TextPane pane;
    pane.resize(400, 200);
    pane.show();
    for (const QString& t : {text, text + QString(300000, QLatin1Char('x'))}) {
        EXPECT_TRUE(pane.SetText(t));
        EXPECT_TRUE(pane.Text() == t);
        EXPECT_EQ(pane.TextLength(), t.size());
        EXPECT_EQ(shown(pane, UnreadByteText(0xE9)), "xE9");
        EXPECT_EQ(shown(pane, UnreadByteText(0x00)), "x00");
        EXPECT_EQ(shown(pane, QString::fromUcs4(&kFormClash, 1)), "ENC");
    }
    TextPane held;
    held.SetHoldTextWhileHidden(true);
    held.SetText(text);
    held.resize(400, 200);
    held.show();
    EXPECT_EQ(held.CharAt(6), QChar(0xDBFF));
    EXPECT_EQ(shown(held, UnreadByteText(0xFF)), "xFF");
    EXPECT_TRUE(held.Text() == text);
}

TEST(TextPane, LongTextsGivenAsBytesKeepTheirBreaksAndLength)
{
    const QString pieces[] = {QStringLiteral("abcdefghijklm"), QStringLiteral("x"), QStringLiteral("\r\n"),
                              QStringLiteral("\n"), QStringLiteral("\r"), QString::fromUtf16(u"\u00E9"),
                              QString::fromUtf16(u"\u20AC"), QString::fromUtf16(u"\U0001F600"), QStringLiteral("\t")};
    QRandomGenerator random(58);
    for (int round = 0; round < 60; ++round) {
        // Mostly ASCII with CR LF breaks; in some rounds nothing else.
        const int kinds = round % 3 == 0 ? 3 : int(std::size(pieces));
        QString text;
        while (text.size() < 400) {
            const int k = random.bounded(2) ? 0 : int(random.bounded(kinds));
            text += pieces[k];
        }
        TextPane fromBytes;
        fromBytes.SetTextUtf8(text.toUtf8());
        TextPane fromText;
        fromText.SetText(text);
        EXPECT_EQ(fromBytes.Text(), fromText.Text()) << round;
        EXPECT_EQ(fromBytes.TextLength(), fromText.TextLength()) << round;
    }
}

TEST(TextPane, OffsetsCountALineBreakAsTwo)
{
    TextPane pane;
    pane.SetText(QStringLiteral("ab\ncd\nef"));   // a0 b1 CR2 LF3 c4 d5 CR6 LF7 e8 f9

    pane.SetSelStart(5);
    EXPECT_EQ(pane.SelStart(), 5);
    EXPECT_EQ(pane.SelLength(), 0);
    // The document holds the break as CR LF too.
    EXPECT_EQ(pane.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 5);

    // A selection across a line break.
    pane.SetSelStart(1);
    pane.SetSelLength(4);
    EXPECT_EQ(pane.SelText(), QStringLiteral("b\r\nc"));
    EXPECT_EQ(pane.SelLength(), 4);

    // Between CR and LF counts as the start of the next line.
    pane.SetSelStart(3);
    EXPECT_EQ(pane.SelStart(), 4);
    // Selecting the CR alone selects the whole break.
    pane.SetSelStart(2);
    pane.SetSelLength(1);
    EXPECT_EQ(pane.SelText(), kCrLf);
    EXPECT_EQ(pane.SelLength(), 2);

    // Beyond the end: the end; a length beyond the end: up to the end.
    pane.SetSelStart(100);
    EXPECT_EQ(pane.SelStart(), 10);
    pane.SetSelStart(8);
    pane.SetSelLength(50);
    EXPECT_EQ(pane.SelLength(), 2);
    EXPECT_EQ(pane.SelText(), QStringLiteral("ef"));
    // Setting the start collapses the selection.
    pane.SetSelStart(8);
    EXPECT_EQ(pane.SelLength(), 0);

    ExpectError380([&] { pane.SetSelStart(-1); });
    ExpectError380([&] { pane.SetSelLength(-1); });

    // Replacing a selection that spans a break; inserted breaks of any kind.
    pane.SetSelStart(1);
    pane.SetSelLength(4);
    pane.SetSelText(QStringLiteral("X\nY\rZ"));
    EXPECT_EQ(pane.Text(), QStringLiteral("aX\r\nY\r\nZd\r\nef"));
    EXPECT_EQ(pane.SelStart(), 8);   // behind the inserted text
    EXPECT_EQ(pane.SelLength(), 0);
    // Inserting at the caret, and deleting a selection.
    pane.SetSelText(QStringLiteral("-"));
    EXPECT_EQ(pane.Text(), QStringLiteral("aX\r\nY\r\nZ-d\r\nef"));
    pane.SetSelStart(2);
    pane.SetSelLength(3);
    pane.SetSelText(QString());
    EXPECT_EQ(pane.Text(), QStringLiteral("aX\r\nZ-d\r\nef"));
    EXPECT_EQ(pane.SelStart(), 2);

    // A selection that starts with U+FEFF holds it (it is no byte-order
    // mark there), as the range of the same offsets does.
    pane.SetText(QStringLiteral("<a>\uFEFFx</a>"));
    pane.SetSelStart(3);
    pane.SetSelLength(2);
    EXPECT_EQ(pane.SelText(), QStringLiteral("\uFEFFx"));
    EXPECT_EQ(pane.TextRange(3, 5), QStringLiteral("\uFEFFx"));
}

TEST(TextPane, TextStaysRightThroughEdits)
{
    // Every edit, by the program or by keys, against a model of the text.
    TextPane pane;
    QString model = QStringLiteral("<a>\r\n\t<b x=\"1\"/>\r\n</a>");
    pane.SetText(model);
    ASSERT_EQ(pane.Text(), model);
    struct Edit {
        int start;
        int length;
        const char* text;
    };
    const Edit edits[] = {
        {0, 0, "<?xml?>\n"}, {9, 3, "<r>"}, {14, 1, "  "}, {5, 9, ""}, {0, 0, "\r\n\r\n"},
        {4, 4, "z"}, {2, 0, "\r"}, {1, 6, "q\nq"},
    };
    for (const Edit& e : edits) {
        pane.SetSelStart(e.start);
        pane.SetSelLength(e.length);
        QString in = QString::fromLatin1(e.text);
        const int from = pane.SelStart();
        const int length = pane.SelLength();
        pane.SetSelText(in);
        in.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        model.replace(from, length, in.replace(QLatin1Char('\n'), kCrLf));
        ASSERT_EQ(pane.Text(), model) << e.text;
        ASSERT_EQ(pane.TextLength(), model.size());
    }
    // Keys: a new line, a character, and deleting line breaks both ways.
    pane.SetSelStart(3);
    Type(pane, Qt::Key_Return, QStringLiteral("\r"));
    model.insert(3, kCrLf);
    ASSERT_EQ(pane.Text(), model);
    Type(pane, Qt::Key_A, QStringLiteral("a"));
    model.insert(5, QLatin1Char('a'));
    ASSERT_EQ(pane.Text(), model);
    pane.SetSelStart(5);
    Type(pane, Qt::Key_Backspace, QString());
    Type(pane, Qt::Key_Backspace, QString());
    model.remove(3, 2);
    model.remove(2, 1);
    ASSERT_EQ(pane.Text(), model);
    const int cr = int(model.indexOf(QLatin1Char('\r')));
    pane.SetSelStart(cr);
    Type(pane, Qt::Key_Delete, QString());
    model.remove(cr, 2);
    ASSERT_EQ(pane.Text(), model);
    pane.selectAll();
    Type(pane, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(pane.Text(), QStringLiteral("b"));
    // Shift+Enter, on either Enter key, is a line break as Enter is.
    Type(pane, Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
    Type(pane, Qt::Key_Enter, QStringLiteral("\r"), Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(pane.Text(), QStringLiteral("b\r\n\r\n"));
    EXPECT_EQ(pane.LineCount(), 3);
}

TEST(TextPane, LinesAndPoints)
{
    TextPane pane;
    pane.SetText(QStringLiteral("ab\r\ncd\r\n"));   // line 0: 0..3, line 1: 4..7, line 2: 8
    const int lineOf[][2] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {6, 1}, {7, 2}, {8, 2}, {100, 2}};
    for (const auto& c : lineOf)
        EXPECT_EQ(pane.GetLineFromChar(c[0]), c[1]) << c[0];
    EXPECT_EQ(pane.LineStart(0), 0);
    EXPECT_EQ(pane.LineStart(1), 4);
    EXPECT_EQ(pane.LineStart(2), 8);
    EXPECT_EQ(pane.LineStart(3), -1);
    ExpectError380([&] { pane.GetLineFromChar(-1); });

    pane.SetText(QString::fromUtf16(u"first line\r\nsecond \u00E9\U0001F600ne\r\nthird"));
    pane.resize(400, 200);
    pane.show();
    QApplication::processEvents();
    // Where the component draws the character at an offset.
    auto point = [&](int offset) {
        const unsigned long p = pane.PositionFromOffset(offset);
        const long line = pane.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, p);
        return QPoint(int(pane.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(p))),
                      int(pane.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(p)))
                          + int(pane.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line)) / 2);
    };
    // Offsets behind a character outside ASCII and a surrogate pair too.
    for (int offset : {0, 3, 12, 19, 20, 22, 23, 26, 29}) {
        const QPoint at = point(offset);
        EXPECT_EQ(pane.CharFromPos(at.x() + 1, at.y()), offset);
    }
    // Far right of a line: its end, before the break.
    EXPECT_EQ(pane.CharFromPos(390, point(12).y()), 24);
}

TEST(TextPane, FindWithOptions)
{
    TextPane pane;
    // H0 ... o4, blank 5, h6 ... o10, CR11, LF12, w13 ... d17, blank 18, h19 ... d28
    pane.SetText(QStringLiteral("Hello hello\r\nworld helloworld"));
    struct Case {
        const char* text;
        int start;
        int end;
        int options;
        int found;
    };
    const Case cases[] = {
        {"hello", 0, -1, 0, 0},
        {"hello", 0, -1, TextPane::FindMatchCase, 6},
        {"HELLO", 0, -1, TextPane::FindMatchCase, -1},
        {"hello", 1, -1, 0, 6},
        {"hello", 7, -1, 0, 19},
        {"hello", 7, -1, TextPane::FindWholeWord, -1},
        {"world", 0, -1, TextPane::FindWholeWord, 13},
        {"world", 14, -1, TextPane::FindWholeWord, -1},
        {"hello", 7, 23, 0, -1},       // the match must end within the range
        {"hello", 7, 24, 0, 19},
        {"o\r\nw", 0, -1, 0, 10},      // across a line break
        {"hello", 100, -1, 0, -1},
        {"", 0, -1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane.Find(QString::fromLatin1(c.text), c.start, c.end, c.options), c.found)
            << c.text << " from " << c.start;

    // A match is selected; with no highlight the selection stays.
    EXPECT_EQ(pane.Find(QStringLiteral("world"), 0), 13);
    EXPECT_EQ(pane.SelStart(), 13);
    EXPECT_EQ(pane.SelText(), QStringLiteral("world"));
    pane.SetSelStart(2);
    EXPECT_EQ(pane.Find(QStringLiteral("hello"), 3, -1, TextPane::FindNoHighlight), 6);
    EXPECT_EQ(pane.SelStart(), 2);
    EXPECT_EQ(pane.SelLength(), 0);
}

// Whole words beside characters of several bytes, line breaks and the ends
// of the text: the neighbour is the UTF-16 unit next to the match, so a
// letter outside the basic plane, seen as half of a surrogate pair, is none.
TEST(TextPane, WholeWordNeighboursOfEveryWidth)
{
    TextPane pane;
    const struct {
        const char* text;
        int found;
    } cases[] = {
        {"ab", 0},          {"-ab_", 1},        {"\u00e9ab", -1},     {"ab\u00e9", -1},
        {"\u4e2dab", -1},  {"ab\u4e2d", -1},  {"\u0663ab", -1},     {"\u00b2ab", -1},
        {"x\r\nab\r\ny", 3}, {"\U0001d400ab", 2}, {"ab\U0001d400", 0}, {"\u4e2dab\u4e2d ab", 5},
        {"aab ab", 4},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        pane.SetText(text);
        EXPECT_EQ(pane.Find(QStringLiteral("ab"), 0, -1, TextPane::FindWholeWord), c.found) << text.toStdString();
    }
}

TEST(TextPane, EditsReportSelectionFirstThenChange)
{
    TextPane pane;
    EventLog log(pane);

    // Setting the text, the same text again, and an empty text.
    pane.SetText(QStringLiteral("ab\ncd"));
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 0/0 ab\r\ncd"), QStringLiteral("Change ab\r\ncd")}));
    pane.SetText(QStringLiteral("ab\ncd"));
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 0/0 ab\r\ncd"), QStringLiteral("Change ab\r\ncd")}));

    // Caret and selection moves report the selection only, and only when it moves.
    pane.SetSelStart(4);
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 4/0 ab\r\ncd")}));
    pane.SetSelStart(4);
    EXPECT_TRUE(log.Take().isEmpty());
    pane.SetSelLength(1);
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 4/1 ab\r\ncd")}));

    // Replacing the selection: the selection is reported with the edit made.
    pane.SetSelText(QStringLiteral("XY"));
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 6/0 ab\r\nXYd"), QStringLiteral("Change ab\r\nXYd")}));
    // Nothing selected, nothing inserted: nothing happens.
    pane.SetSelText(QString());
    EXPECT_TRUE(log.Take().isEmpty());

    // Colouring is not a change of the text.
    pane.SetSelStart(0);
    log.Take();
    pane.SetSelLength(2);
    log.Take();
    pane.SetSelColor(255);
    EXPECT_TRUE(log.Take().isEmpty());

    // Typing: the same order, also when the caret does not move (Delete).
    pane.SetSelStart(2);
    log.Take();
    Type(pane, Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 3/0 abz\r\nXYd"), QStringLiteral("Change abz\r\nXYd")}));
    Type(pane, Qt::Key_Delete, QString());
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 3/0 abzXYd"), QStringLiteral("Change abzXYd")}));
    Type(pane, Qt::Key_Backspace, QString());
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 2/0 abXYd"), QStringLiteral("Change abXYd")}));
    Type(pane, Qt::Key_Left, QString());
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 1/0 abXYd")}));

    // A drop of text from elsewhere, its line break made CR LF: one edit,
    // the dropped text selected.
    pane.resize(300, 100);
    pane.show();
    QApplication::processEvents();
    log.Take();
    QMimeData dropped;
    dropped.setText(QStringLiteral("1\n2"));
    const QPoint at(int(pane.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 2L)) + 1,
                    int(pane.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 2L)) + 3);
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &drop);
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 2/4 ab1\r\n2XYd"), QStringLiteral("Change ab1\r\n2XYd")}));
}

TEST(TextPane, HandlersSeeEachEditBeforeTheCallReturns)
{
    // A change handler that ignores the program's own changes only while a
    // flag is raised around the call sees every change inside that window.
    TextPane pane;
    bool programChange = false;
    int recorded = 0;
    int ignored = 0;
    QObject::connect(&pane, &TextPane::Change, [&] { programChange ? ++ignored : ++recorded; });
    programChange = true;
    pane.SetText(QStringLiteral("abc"));
    pane.SetSelStart(1);
    pane.SetSelLength(1);
    pane.SetSelText(QStringLiteral("x"));
    programChange = false;
    EXPECT_EQ(ignored, 2);
    EXPECT_EQ(recorded, 0);

    // The same inside the handling of an event of the pane itself (here the
    // focus arriving): the notifications still come before the call returns.
    QObject::connect(&pane, &TextPane::GotFocus, [&] {
        programChange = true;
        pane.SetText(QStringLiteral("from focus"));
        programChange = false;
    });
    pane.show();
    pane.activateWindow();
    pane.SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(pane.HasFocus());
    EXPECT_EQ(pane.Text(), QStringLiteral("from focus"));
    EXPECT_EQ(ignored, 3);
    EXPECT_EQ(recorded, 0);

    // A change handler that edits the pane again while a key is handled: its
    // own edit is reported from within, then the key's handling goes on.
    pane.SetText(QStringLiteral("axc"));
    QStringList order;
    bool again = false;
    QObject::connect(&pane, &TextPane::Change, [&] {
        order << pane.Text();
        if (!again && pane.Text() == QStringLiteral("axqc")) {
            again = true;
            pane.SetSelStart(0);
            pane.SetSelText(QStringLiteral(">"));
        }
    });
    pane.SetSelStart(2);
    Type(pane, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("axqc"), QStringLiteral(">axqc")}));
    EXPECT_EQ(pane.SelStart(), 1);
}

TEST(TextPane, FocusNotifications)
{
    TextPane pane;
    QStringList seen;
    QObject::connect(&pane, &TextPane::GotFocus, [&] { seen << QStringLiteral("got"); });
    QObject::connect(&pane, &TextPane::LostFocus, [&] { seen << QStringLiteral("lost"); });
    const struct {
        QEvent::Type type;
        Qt::FocusReason reason;
        const char* expected;
    } steps[] = {
        {QEvent::FocusIn, Qt::MouseFocusReason, "got"},
        {QEvent::FocusOut, Qt::TabFocusReason, "lost"},
        {QEvent::FocusIn, Qt::ActiveWindowFocusReason, "got"},   // its window shown
        {QEvent::FocusOut, Qt::ActiveWindowFocusReason, nullptr}, // another program
        {QEvent::FocusIn, Qt::ActiveWindowFocusReason, nullptr},  // and back
        {QEvent::FocusOut, Qt::PopupFocusReason, nullptr},
        {QEvent::FocusIn, Qt::PopupFocusReason, nullptr},
        {QEvent::FocusIn, Qt::OtherFocusReason, nullptr},         // still has it
        {QEvent::FocusOut, Qt::OtherFocusReason, "lost"},
        {QEvent::FocusOut, Qt::OtherFocusReason, nullptr},
    };
    int i = 0;
    for (const auto& c : steps) {
        seen.clear();
        QFocusEvent e(c.type, c.reason);
        QApplication::sendEvent(&pane, &e);
        EXPECT_EQ(seen, c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList()) << "step " << i;
        ++i;
    }
}

TEST(TextPane, ComponentUndoIsOff)
{
    TextPane pane;
    pane.SetText(QStringLiteral("a"));
    pane.SetSelStart(1);
    Type(pane, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(pane.Text(), QStringLiteral("ab"));
    EXPECT_FALSE(pane.isUndoAvailable());
    Type(pane, Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(pane.Text(), QStringLiteral("ab"));
    pane.undo();
    EXPECT_EQ(pane.Text(), QStringLiteral("ab"));
}

TEST(TextPane, SelectionColour)
{
    TextPane pane;
    EventLog log(pane);
    pane.SetText(QStringLiteral("a<b>\r\nc"));
    pane.SetSelStart(1);
    pane.SetSelLength(1);
    EXPECT_EQ(pane.SelColor(), 0);   // never coloured: black
    pane.SetSelColor(0xFF0000);      // blue
    EXPECT_EQ(pane.SelColor(), 0xFF0000);
    pane.SetSelStart(0);
    pane.SetSelLength(2);
    EXPECT_EQ(pane.SelColor(), -1);  // two colours
    pane.SetSelStart(1);
    pane.SetSelLength(1);
    EXPECT_EQ(pane.SelColor(), 0xFF0000);
    EXPECT_EQ(pane.Text(), QStringLiteral("a<b>\r\nc"));

    // With nothing selected: the colour that typing at the caret takes.
    pane.SetSelStart(2);
    EXPECT_EQ(pane.SelColor(), 0xFF0000);   // the character before the caret
    pane.SetSelStart(4);
    EXPECT_EQ(pane.SelColor(), 0);
    pane.SetSelColor(50 + 256 * 200 + 65536 * 50);
    EXPECT_EQ(pane.SelColor(), 50 + 256 * 200 + 65536 * 50);
    Type(pane, Qt::Key_Slash, QStringLiteral("/"));
    pane.SetSelStart(4);
    pane.SetSelLength(1);
    EXPECT_EQ(pane.SelText(), QStringLiteral("/"));
    EXPECT_EQ(pane.SelColor(), 50 + 256 * 200 + 65536 * 50);

    // A new text starts uncoloured.
    pane.SetText(QStringLiteral("xy"));
    pane.SetSelStart(0);
    pane.SetSelLength(2);
    EXPECT_EQ(pane.SelColor(), 0);
}

TEST(TextPane, LockedVisibleAndFont)
{
    TextPane pane;
    pane.SetText(QStringLiteral("abc"));
    pane.SetLocked(true);
    EXPECT_TRUE(pane.Locked());
    pane.SetSelStart(1);
    Type(pane, Qt::Key_X, QStringLiteral("x"));
    Type(pane, Qt::Key_Right, QString(), Qt::ShiftModifier);
    EXPECT_EQ(pane.Text(), QStringLiteral("abc"));
    EXPECT_EQ(pane.SelText(), QStringLiteral("b"));   // the caret still moves and selects
    pane.SetSelText(QStringLiteral("B"));            // the program still writes
    EXPECT_EQ(pane.Text(), QStringLiteral("aBc"));
    pane.SetLocked(false);
    Type(pane, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(pane.Text(), QStringLiteral("aBxc"));

    // Visible is the pane's own flag, also before its window is shown.
    QWidget window;
    auto* child = new TextPane(&window);
    EXPECT_TRUE(child->Visible());
    child->SetVisible(false);
    EXPECT_FALSE(child->Visible());
    child->SetVisible(true);
    EXPECT_TRUE(child->Visible());
    EXPECT_FALSE(child->isVisible());

    pane.SetFontName(QStringLiteral("Courier New"));
    pane.SetFontSize(9.75);
    EXPECT_EQ(pane.FontName(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(pane.FontSize(), 9.75);
}

// What a pane makes of a text: set, then read back from the widget itself.
QString WithBreaksAsSet(const QString& text)
{
    TextPane pane;
    pane.SetText(text);
    pane.SetSelLength(pane.TextLength());
    return pane.SelText();
}

// A pane that holds its text while hidden answers as one that took it at once:
// the text, its length and lines, the caret, the notifications, and the text
// once shown.
TEST(TextPane, HeldTextWhileHiddenIsNoDifferent)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("a\r\nb"),
        QStringLiteral("x\n\r\ny\r"),
        QStringLiteral("\r\r\n\n\r"),
        QString::fromUtf16(u"a\u2029b\uFDD0c\uFDD1d\u2028e\u00A0f\tg"),
    };
    // Separators and non-characters are characters as any other.
    EXPECT_EQ(WithBreaksAsSet(texts[4]), texts[4]);
    TextPane direct;
    QWidget window;
    auto* held = new TextPane(&window);
    held->SetHoldTextWhileHidden(true);
    EventLog directLog(direct);
    QStringList heldEvents;
    QObject::connect(held, &TextPane::SelChange, [&] { heldEvents << QStringLiteral("SelChange"); });
    QObject::connect(held, &TextPane::Change, [&] { heldEvents << QStringLiteral("Change"); });
    direct.SetText(QStringLiteral("old\r\ntext"));
    held->SetText(QStringLiteral("old\r\ntext"));
    held->SetSelStart(5);   // takes the text; the caret moves off the start
    heldEvents.clear();
    for (const QString& t : texts) {
        direct.SetText(t);
        held->SetText(t);
        const QString what = t.toHtmlEscaped();
        EXPECT_EQ(heldEvents, (QStringList{QStringLiteral("SelChange"), QStringLiteral("Change")})) << what.toStdString();
        heldEvents.clear();
        EXPECT_EQ(held->Text(), direct.Text()) << what.toStdString();
        EXPECT_EQ(held->TextLength(), direct.TextLength()) << what.toStdString();
        EXPECT_EQ(held->LineCount(), direct.LineCount()) << what.toStdString();
        EXPECT_EQ(held->SelStart(), 0);
        EXPECT_EQ(held->Text(), direct.Text()) << what.toStdString();
        EXPECT_TRUE(heldEvents.isEmpty());   // taking the text raises nothing
        held->SetSelLength(held->TextLength());
        EXPECT_EQ(held->SelText(), held->Text()) << what.toStdString();
        heldEvents.clear();
    }

    // Held until shown; shown, the widget has it and edits go on from there.
    held->SetText(QStringLiteral("one\ntwo"));
    EXPECT_NE(held->text(), QStringLiteral("one\r\ntwo"));
    window.show();
    EXPECT_EQ(held->text(), QStringLiteral("one\r\ntwo"));
    held->SetSelStart(3);
    held->SetSelText(QStringLiteral("!"));
    EXPECT_EQ(held->Text(), QStringLiteral("one!\r\ntwo"));
    // Visible, a new text goes straight in.
    held->SetText(QStringLiteral("three"));
    EXPECT_EQ(held->text(), QStringLiteral("three"));
}

// A coloured text set into a hidden pane that held another one meanwhile is
// the pane's text in every account, also where the widget still had it from
// before the text held (an undo that gives a hidden pane back the text a cut
// had emptied): its length, and a new revision, so that a baseline of the
// text held does not match it.
TEST(TextPane, AColouredTextAfterAHeldOneIsThePanesInEveryAccount)
{
    const QString text = QStringLiteral("<r><a/></r>");
    for (const QString& held : {QString(), QStringLiteral("<r/>"), QStringLiteral("<r><b/></r>")}) {
        SCOPED_TRACE("held " + held.toStdString());
        QWidget window;
        auto* pane = new TextPane(&window);
        pane->SetHoldTextWhileHidden(true);
        pane->SetText(text);
        pane->SetSelStart(1);  // the widget takes it
        pane->SetText(held);
        const quint64 heldRevision = pane->Revision();
        pane->SetTextColoured(text, {ColourRun{0, 1, 255}});
        EXPECT_EQ(pane->Text(), text);
        EXPECT_EQ(pane->TextLength(), text.size());
        EXPECT_NE(pane->Revision(), heldRevision);
        EXPECT_EQ(pane->text(), text);
    }
}

// A new text that differs from the old one in a stretch only comes out as
// when it is set into an empty pane: text, lines, caret, notifications and
// the default colour, whatever the old text had.
TEST(TextPane, NewTextLikeTheOldComesOutAsAnyNewText)
{
    QString base;
    for (int i = 0; i < 50; ++i)
        base += QStringLiteral("<item n=\"%1\">text %1</item>\r\n").arg(i);
    const QString changes[] = {
        QString(base).replace(QStringLiteral("text 7<"), QStringLiteral("edited<")),
        QString(base).replace(QStringLiteral("<item n=\"0\">"), QStringLiteral("<item n=\"00\">")),
        base + QStringLiteral("tail"),
        base.left(base.size() - 2),
        QString(base).replace(QStringLiteral("text 20</item>\r\n"), QStringLiteral("a\nb\rc\r\n")),
        QString(base).remove(100, 300),
        QString(base).insert(base.indexOf(QLatin1Char('\n'), 200) , QStringLiteral("\r\n\r\n")),
        QString(base).insert(base.indexOf(QLatin1Char('\n'), 200) + 1, QStringLiteral("\n")),
        base,
        QStringLiteral("something else"),
        QString(base).insert(300, QString::fromUtf16(u"\U0001F600")),
    };
    const QString withEmoji = QString(base).insert(300, QString::fromUtf16(u"\U0001F601"));
    for (const bool coloured : {false, true}) {
        for (const QString& next : changes) {
            TextPane pane;
            pane.SetText(next.contains(QChar(0xD83D)) ? withEmoji : base);
            if (coloured) {
                pane.SetSelStart(0);
                pane.SetSelLength(pane.TextLength());
                pane.SetSelColor(255);
            }
            pane.SetSelStart(120);
            EventLog log(pane);
            pane.SetText(next);
            TextPane fresh;
            fresh.SetText(next);
            const std::string what = next.left(40).toStdString();
            EXPECT_EQ(pane.Text(), fresh.Text()) << what;
            EXPECT_EQ(pane.text(), fresh.text()) << what;
            EXPECT_EQ(pane.LineCount(), fresh.LineCount()) << what;
            EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange 0/0 ") + fresh.Text(),
                                               QStringLiteral("Change ") + fresh.Text()}))
                << what;
            pane.SetSelStart(0);
            pane.SetSelLength(pane.TextLength());
            EXPECT_EQ(pane.SelColor(), 0) << what;
            pane.SetSelStart(0);
            EXPECT_EQ(pane.SelColor(), 0) << what;   // the colour typing takes
        }
    }
}

// A new text shows from its start, wherever the old one was scrolled to.
TEST(TextPane, NewTextShowsFromTheTop)
{
    TextPane pane;
    pane.resize(200, 100);
    pane.show();
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1 with some words that run past the right edge of the pane\r\n").arg(i);
    pane.SetText(text);
    pane.SetSelStart(pane.TextLength() - 10);
    QApplication::processEvents();
    ASSERT_GT(pane.verticalScrollBar()->value(), 0);
    ASSERT_GT(pane.horizontalScrollBar()->value(), 0);
    pane.SetText(text);
    QApplication::processEvents();
    EXPECT_EQ(pane.verticalScrollBar()->value(), 0);
    EXPECT_EQ(pane.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(pane.SelStart(), 0);
}

// Scintilla walks over all of a line whenever it draws any of it: the caret
// stands still (no blink, so an idle pane draws nothing) while it is on a
// line of more than 64 KiB, and blinks again elsewhere.
TEST(TextPane, TheCaretStandsStillOnALongLine)
{
    TextPane pane;
    pane.resize(300, 100);
    pane.show();
    const QString longLine(70000, QLatin1Char('x'));
    pane.SetText(QStringLiteral("short\r\n") + longLine + QStringLiteral("\r\nshort"));
    auto period = [&] { return pane.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD); };
    const long blink = period();
    ASSERT_GT(blink, 0);
    pane.SetSelStart(10);
    EXPECT_EQ(period(), 0);
    pane.SetSelStart(pane.TextLength());
    EXPECT_EQ(period(), blink);
    // A line grown long by an edit at the caret, and a mouse click onto one.
    pane.SetSelStart(2);
    pane.SetSelText(longLine);
    EXPECT_EQ(period(), 0);
    pane.SetSelStart(pane.TextLength());
    EXPECT_EQ(period(), blink);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 3), QPointF(5, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 3), QPointF(5, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &release);
    EXPECT_EQ(pane.GetLineFromChar(pane.SelStart()), 0);
    EXPECT_EQ(period(), 0);
}

// Setting the view a pane already has draws nothing (Scintilla would redraw
// the whole pane for any horizontal offset set); another view is drawn.
TEST(TextPane, SettingTheViewItHasDrawsNothing)
{
    TextPane pane;
    pane.resize(200, 100);
    pane.show();
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("line %1 with words that run past the right edge of the pane\r\n").arg(i);
    pane.SetText(text);
    pane.SetSelStart(pane.LineStart(20) + 50);
    QApplication::processEvents();
    const TextPane::View view = pane.ViewAt();
    ASSERT_GT(view.xOffset, 0);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    pane.viewport()->installEventFilter(&counter);
    pane.SetViewAt(view);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    pane.SetViewAt(TextPane::View{view.firstLine, view.xOffset + 20});
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(pane.ViewAt().xOffset, view.xOffset + 20);
}

TEST(TextPane, TenMegabytesInReasonableTime)
{
    const QString line = QStringLiteral("<item id=\"42\" name=\"a &amp; b\">some text of the item</item>\r\n");
    QString text;
    const int lines = 10 * 1024 * 1024 / int(line.size()) + 1;
    text.reserve(lines * line.size());
    for (int i = 0; i < lines; ++i)
        text += line;

    // Shown, as a window shows it: the layout must not go over the whole text.
    TextPane pane;
    pane.resize(600, 400);
    pane.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    pane.SetText(text);
    QApplication::processEvents();
    const qint64 setMs = timer.restart();
    EXPECT_EQ(pane.Text(), text);
    const qint64 readMs = timer.restart();

    // Offsets near the end, a thousand times over. An offset lies on the line
    // after every LF at or before it (between CR and LF is the next line).
    const int L = int(line.size());
    const int last = int(text.size()) - L + 5;
    for (int i = 0; i < 1000; ++i) {
        const int o = last - i;
        pane.SetSelStart(o);
        ASSERT_EQ(pane.SelStart(), text.at(o) == QLatin1Char('\n') ? o + 1 : o);
        ASSERT_EQ(pane.GetLineFromChar(o), (o + 1) / L);
    }
    pane.SetSelStart(last);
    pane.SetSelLength(3);
    EXPECT_EQ(pane.SelText(), line.mid(5, 3));
    const qint64 offsetMs = timer.restart();
    EXPECT_EQ(pane.Find(QStringLiteral("no such text"), 0), -1);
    const qint64 findMs = timer.restart();
    // Typing near the end, and reading the whole text after every key.
    for (int i = 0; i < 20; ++i) {
        Type(pane, Qt::Key_X, QStringLiteral("x"));
        ASSERT_EQ(pane.Text().size(), text.size() - 3 + i + 1);
    }
    const qint64 typeMs = timer.restart();

    std::cout << "10 MB text (" << lines << " lines): set " << setMs << " ms, read " << readMs
              << " ms, 1000 offset round trips " << offsetMs << " ms, find " << findMs << " ms, 20 keys with the text read after each " << typeMs
              << " ms\n";
    // Generous bounds: anything quadratic in the text would take hours.
    EXPECT_LT(setMs + readMs + offsetMs + findMs + typeMs, 30000);
}

}  // namespace

namespace {

// The text a pane gives back for a text handed in: every CR LF, lone CR and
// lone LF one CR LF, a surrogate half standing alone U+FFFD.
QString Normalised(const QString& in)
{
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('\r') && i + 1 < in.size() && in.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += kCrLf;
        } else if (c.isHighSurrogate() && i + 1 < in.size() && in.at(i + 1).isLowSurrogate()) {
            out += c;
            out += in.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(0xFFFD);
        } else {
            out += c;
        }
    }
    return out;
}

// What the widget itself holds.
// The widget's own text, once the pane has given it a text it holds (a
// question only the widget answers, such as the number of lines, makes it).
QString Shown(const TextPane& pane)
{
    pane.LineCount();
    return pane.text();
}

}  // namespace

// A new text that differs from the shown one at a line break or inside a
// surrogate pair: the pane, shown or holding it while hidden, ends with
// exactly the new text, in Text() and in the widget.
TEST(TextPane, NewTextDifferingAtABreakOrAPair)
{
    const QString pad = QStringLiteral("<pad>\r\n").repeated(8);
    const struct {
        const char16_t* from;
        const char16_t* to;
    } cases[] = {
        {u"ab\r\ncd", u"ab\rX\ncd"},
        {u"ab\r\ncd", u"ab\r\r\ncd"},
        {u"ab\r\ncd", u"ab\n\ncd"},
        {u"ab\r\ncd", u"ab\rcd"},
        {u"ab\r\ncd", u"abcd"},
        {u"ab\r\ncd", u"ab\r"},
        {u"ab\ncd", u"ab\r\ncd"},
        {u"abc\r", u"abc\r\n"},
        {u"abc", u"abc\r"},
        {u"\r\nabc", u"\nabc"},
        {u"\r\nabc", u"abc"},
        {u"ab\r\n\r\ncd", u"ab\r\n\ncd"},
        {u"ab\r\n\r\ncd", u"ab\r\ncd"},
        {u"ab\u2029cd", u"ab\u2028cd"},
        {u"x\U0001F600y", u"x\U0001F601y"},
        {u"x\U0001F600y", u"x\U0001F600\U0001F600y"},
        {u"x\U0001F600y", u"x\U0001F400y"},
        {u"x\U0001F600\r\ny", u"x\U0001F600\ny\r\n"},
        {u"x\xD83Dy", u"x\U0001F600y"},
        {u"x\U0001F600y", u"x\xD83Dy"},
        {u"x\U0001F600y", u"x\xDE00y"},
    };
    for (const bool hidden : {false, true}) {
        for (const auto& c : cases) {
            for (const bool padded : {false, true}) {
                const QString from = padded ? pad + QString::fromUtf16(c.from) + pad : QString::fromUtf16(c.from);
                const QString to = padded ? pad + QString::fromUtf16(c.to) + pad : QString::fromUtf16(c.to);
                const std::string what = to.toHtmlEscaped().toStdString() + (hidden ? " hidden" : " shown");
                QWidget window;
                auto* pane = new TextPane(&window);
                pane->SetHoldTextWhileHidden(true);
                window.show();
                pane->SetText(from);
                ASSERT_EQ(Shown(*pane), Normalised(from)) << what;
                if (hidden)
                    window.hide();
                pane->SetText(to);
                EXPECT_EQ(pane->Text(), Normalised(to)) << what;
                EXPECT_EQ(pane->TextLength(), Normalised(to).size()) << what;
                window.show();
                EXPECT_EQ(Shown(*pane), Normalised(to)) << what;
                EXPECT_EQ(pane->Text(), Normalised(to)) << what;
                EXPECT_EQ(pane->LineCount(), Normalised(to).count(kCrLf) + 1) << what;
                // Editing on from there keeps the kept text and the widget together.
                pane->SetSelStart(pane->TextLength());
                pane->SetSelText(QStringLiteral("!"));
                EXPECT_EQ(pane->Text(), Normalised(to) + QLatin1Char('!')) << what;
                EXPECT_EQ(Shown(*pane), pane->Text()) << what;
            }
        }
    }
}

// Random edits, by the program and by keys, on a pane that is now shown, now
// hidden holding its new texts, checked after every step against a plain
// model of the text and the selection: Text(), TextLength(), the selection,
// the notifications, and what the widget itself shows. Seeded: every run
// makes the same edits.
TEST(TextPane, RandomEditsKeepTextWidgetAndModelTogether)
{
    std::mt19937 rng(20261214);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const QString pieces[] = {
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("<x>"), QStringLiteral("\t"), QStringLiteral(" "),
        QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n"), QString(QChar(0x2029)),
        QString(QChar(0x2028)), QString(QChar(0xFDD0)), QString::fromUtf16(u"\u00E9"),
        QString::fromUtf16(u"\U0001F600"),
    };
    auto randomText = [&](int maxPieces) {
        QString t;
        for (int i = pick(maxPieces + 1); i > 0; --i)
            t += pieces[pick(int(std::size(pieces)))];
        return t;
    };

    QWidget window;
    auto* pane = new TextPane(&window);
    pane->SetHoldTextWhileHidden(true);
    // The journal of the edits, taken now and then, gives back the text as
    // it was when it was last taken.
    pane->SetKeepEditJournal(true);
    QStringList events;
    QObject::connect(pane, &TextPane::SelChange, [&] { events << QStringLiteral("SelChange"); });
    QObject::connect(pane, &TextPane::Change, [&] { events << QStringLiteral("Change"); });
    window.show();

    QString model;
    QString journalled = model;
    int selStart = 0;
    int selLength = 0;
    const QStringList edited{QStringLiteral("SelChange"), QStringLiteral("Change")};
    const int steps = 4000;
    for (int step = 0; step < steps; ++step) {
        QStringList expected = edited;
        QString what;
        const int kind = pick(10);
        if (kind == 0) {
            // A text of its own.
            const QString t = randomText(30);
            what = QStringLiteral("SetText new ") + t.toHtmlEscaped();
            pane->SetText(t);
            model = Normalised(t);
            selStart = selLength = 0;
        } else if (kind <= 2) {
            // The text as it is but for one stretch, whose ends may fall
            // inside a line break or a surrogate pair.
            const int a = pick(int(model.size()) + 1);
            const int b = a + pick(int(model.size()) - a + 1);
            const QString t = model.left(a) + randomText(3) + model.mid(b);
            what = QStringLiteral("SetText near %1..%2 ").arg(a).arg(b) + t.toHtmlEscaped();
            pane->SetText(t);
            model = Normalised(t);
            selStart = selLength = 0;
        } else if (kind <= 4) {
            // A new selection.
            const int start = pick(int(model.size()) + 3);
            const int length = pick(6);
            what = QStringLiteral("select %1+%2").arg(start).arg(length);
            const int oldStart = selStart;
            const int oldLength = selLength;
            pane->SetSelStart(start);
            pane->SetSelLength(length);
            // Between CR and LF, or between the halves of a pair, is the
            // place after them.
            auto whole = [&](int at) {
                at = qMin(at, int(model.size()));
                if (at > 0 && at < model.size()
                    && (model.at(at - 1) == QLatin1Char('\r')
                        || (model.at(at - 1).isHighSurrogate() && model.at(at).isLowSurrogate())))
                    ++at;
                return at;
            };
            selStart = whole(start);
            const int end = whole(selStart + length);
            selLength = end - selStart;
            // One report for each call that moved the selection.
            expected.clear();
            if (selStart != oldStart || oldLength != 0)
                expected << QStringLiteral("SelChange");
            if (selLength != 0)
                expected << QStringLiteral("SelChange");
        } else if (kind <= 6) {
            const QString t = randomText(3);
            what = QStringLiteral("SetSelText ") + t.toHtmlEscaped();
            pane->SetSelText(t);
            if (selLength == 0 && t.isEmpty())
                expected.clear();
            const QString in = Normalised(t);
            model.replace(selStart, selLength, in);
            selStart += int(in.size());
            selLength = 0;
        } else if (kind <= 8) {
            // A key, on a hidden pane too (it takes its text first).
            const int key = pick(9);
            if (key == 0) {
                const QString c = pick(2) ? QStringLiteral("k") : QString::fromUtf16(u"\u00E9");
                what = QStringLiteral("type ") + c;
                Type(*pane, Qt::Key_K, c);
                model.replace(selStart, selLength, c);
                selStart += 1;
            } else if (key == 1) {
                // With Shift too: a line break all the same.
                const bool shift = pick(2);
                what = shift ? QStringLiteral("Shift+Return") : QStringLiteral("Return");
                Type(*pane, Qt::Key_Return, QStringLiteral("\r"), shift ? Qt::ShiftModifier : Qt::NoModifier);
                model.replace(selStart, selLength, kCrLf);
                selStart += 2;
            } else if (key == 4) {
                // Pasted text, its line breaks of any kind.
                const QString t = randomText(3) + QStringLiteral("p") + randomText(3);
                what = QStringLiteral("paste ") + t.toHtmlEscaped();
                QApplication::clipboard()->setText(t);
                Type(*pane, Qt::Key_V, QString(), Qt::ControlModifier);
                model.replace(selStart, selLength, Normalised(t));
                selStart += int(Normalised(t).size());
                selLength = 0;
            } else if (key == 5) {
                // An input method's commit, replacing the character before
                // the caret when that is a plain one.
                const QString t = pick(2) ? QStringLiteral("im") : QString::fromUtf16(u"😁é");
                const bool replace = selLength == 0 && selStart > 0 && model.at(selStart - 1).unicode() < 0x80
                    && model.at(selStart - 1) != QLatin1Char('\n');
                what = QStringLiteral("input method ") + t + (replace ? QStringLiteral(" replacing") : QString());
                QInputMethodEvent e;
                e.setCommitString(t, replace ? -1 : 0, replace ? 1 : 0);
                QApplication::sendEvent(pane, &e);
                if (replace) {
                    --selStart;
                    selLength = 1;
                }
                model.replace(selStart, selLength, t);
                selStart += int(t.size());
                selLength = 0;
            } else if (key == 6) {
                // An input method's composition, given up: it only takes the
                // selection away.
                what = QStringLiteral("compose");
                QInputMethodEvent e(QStringLiteral("co"), {});
                QApplication::sendEvent(pane, &e);
                QInputMethodEvent end;
                QApplication::sendEvent(pane, &end);
                if (selLength > 0)
                    model.remove(selStart, selLength);
                else
                    expected.clear();
            } else if (key == 7 || key == 8) {
                // Left and Right: a selection collapses to its side; a line
                // break, a surrogate pair and a character of several bytes
                // (U+FDD0 among them) are crossed as one.
                const bool left = key == 7;
                what = left ? QStringLiteral("Left") : QStringLiteral("Right");
                Type(*pane, left ? Qt::Key_Left : Qt::Key_Right, QString());
                const int before = selStart;
                if (selLength > 0) {
                    if (!left)
                        selStart += selLength;
                } else if (left && selStart > 0) {
                    const QChar c = model.at(selStart - 1);
                    selStart -= c == QLatin1Char('\n') || c.isLowSurrogate() ? 2 : 1;
                } else if (!left && selStart < model.size()) {
                    const QChar c = model.at(selStart);
                    selStart += c == QLatin1Char('\r') || c.isHighSurrogate() ? 2 : 1;
                }
                expected.clear();
                if (selStart != before || selLength > 0)
                    expected << QStringLiteral("SelChange");
            } else if (key == 2) {
                // A line break and a surrogate pair go as one.
                what = QStringLiteral("Backspace");
                Type(*pane, Qt::Key_Backspace, QString());
                if (selLength > 0) {
                    model.remove(selStart, selLength);
                } else if (selStart > 0) {
                    const QChar before = model.at(selStart - 1);
                    const int n = before == QLatin1Char('\n') || before.isLowSurrogate() ? 2 : 1;
                    selStart -= n;
                    model.remove(selStart, n);
                } else {
                    expected.clear();
                }
            } else {
                what = QStringLiteral("Delete");
                Type(*pane, Qt::Key_Delete, QString());
                if (selLength > 0) {
                    model.remove(selStart, selLength);
                } else if (selStart < model.size()) {
                    const QChar at = model.at(selStart);
                    const int n = at == QLatin1Char('\r') || at.isHighSurrogate() ? 2 : 1;
                    model.remove(selStart, n);
                } else {
                    expected.clear();
                }
            }
            selLength = 0;
        } else if (pick(4) == 0) {
            // Colour is no change of the text.
            what = QStringLiteral("colour");
            pane->SetSelColor(pick(2) ? 255 : 0);
            expected.clear();
        } else {
            // Shown or hidden; that alone changes nothing seen from outside.
            what = QStringLiteral("show/hide");
            window.setVisible(!window.isVisible());
            expected.clear();
        }
        const std::string where = "step " + std::to_string(step) + ": " + what.toStdString();
        ASSERT_EQ(events.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString()) << where;
        events.clear();
        // The text first, as a hidden pane answers it without its widget.
        ASSERT_EQ(pane->Text(), model) << where;
        ASSERT_EQ(pane->TextLength(), model.size()) << where;
        ASSERT_EQ(pane->SelStart(), selStart) << where;
        ASSERT_EQ(pane->SelLength(), selLength) << where;
        ASSERT_EQ(Shown(*pane), model) << where;
        ASSERT_EQ(pane->SelText(), model.mid(selStart, selLength)) << where;
        ASSERT_TRUE(events.isEmpty()) << where;
        if (pick(3) == 0) {
            const TextPane::EditJournal j = pane->TakeEditJournal();
            ASSERT_FALSE(j.lost) << where;
            const QString before =
                j.changed ? model.left(j.offset) + j.removed + model.mid(j.offset + j.inserted) : model;
            ASSERT_EQ(before, journalled) << where;
            journalled = model;
        }
    }
}

// An input method showing its composition changes no text: no notification.
// Its commit is an edit as any other, on any line.
TEST(TextPane, InputMethodCompositionIsNoChange)
{
    TextPane pane;
    pane.show();
    EventLog log(pane);
    for (const int at : {1, 5}) {
        pane.SetText(QStringLiteral("ab\r\ncd"));
        pane.SetSelStart(at);
        log.Take();
        for (const char* preedit : {"p", "pr", ""}) {
            QInputMethodEvent compose(QString::fromLatin1(preedit), {});
            QApplication::sendEvent(&pane, &compose);
            EXPECT_TRUE(log.Take().isEmpty()) << at << " " << preedit;
            EXPECT_EQ(pane.Text(), QStringLiteral("ab\r\ncd"));
        }
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("X"));
        QApplication::sendEvent(&pane, &commit);
        QString text = QStringLiteral("ab\r\ncd");
        text.insert(at, QLatin1Char('X'));
        EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange %1/0 %2").arg(at + 1).arg(text),
                                           QStringLiteral("Change ") + text}));
        // Nor does the next one after a commit, with no one reading the text
        // in between.
        int changes = 0;
        const auto counter = QObject::connect(&pane, &TextPane::Change, [&] { ++changes; });
        QObject::disconnect(log.selConnection);
        QObject::disconnect(log.changeConnection);
        pane.SetSelStart(at);
        commit.setCommitString(QStringLiteral("Y"));
        QApplication::sendEvent(&pane, &commit);
        EXPECT_EQ(changes, 1) << at;
        QInputMethodEvent again(QStringLiteral("q"), {});
        QApplication::sendEvent(&pane, &again);
        EXPECT_EQ(changes, 1) << at;
        text.insert(at, QLatin1Char('Y'));
        EXPECT_EQ(pane.Text(), text);
        QObject::disconnect(counter);
        log.Connect();
    }
}

// A key press that carries several characters (keys typed faster than they
// are read, a compose sequence) puts them all in at the caret as one edit,
// characters beyond ASCII as well.
TEST(TextPane, AKeyWithSeveralCharacters)
{
    TextPane pane;
    pane.show();
    EventLog log(pane);
    for (const QString& typed : {QStringLiteral("\u00e9\u00e9"), QStringLiteral("x\u00e9y"), QStringLiteral("\u00e0\u20ac")}) {
        pane.SetText(QStringLiteral("ab\r\ncd"));
        pane.SetSelStart(4);
        log.Take();
        Type(pane, Qt::Key_unknown, typed);
        const QString text = QStringLiteral("ab\r\n") + typed + QStringLiteral("cd");
        EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("SelChange %1/0 %2").arg(4 + typed.size()).arg(text),
                                           QStringLiteral("Change ") + text}))
            << typed.toStdString();
    }
}
