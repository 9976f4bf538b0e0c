// The find and replace dialog: whole words, the searches forward and
// backward with their options, the region of Find Next, Replace and Replace
// All, the two histories, its opening from the window, and whole words on a
// document written on one line.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "mainwindow/startup.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "textview/frmfind.h"
#include "textview/textview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(S(actual), S(expected))

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The options of a search: direction 'A' all, 'D' down, 'U' up, and the
// check boxes.
struct Options {
    char direction = 'A';
    bool wholeWord = false;
    bool matchCase = false;
    bool noHighlight = false;
};

class FindReplace : public ::testing::Test {
protected:
    // A window on the text tab whose panes hold `text`, and a dialog loaded
    // on its first pane, as RFind makes it.
    void Open(const QString& text)
    {
        if (w) {
            w->mbTextChange = false;
            CloseQuietly(*w);
        }
        w = OpenTestWindow(false, QStringLiteral("find.xml"), QStringLiteral("<r/>"));
        w->SelectTab(QStringLiteral("textview"));
        w->bControlChange = true;
        w->rtxtXML->SetText(text);
        w->rtxtXML2->SetText(text);
        w->bControlChange = false;
        w->SetbrtxtXML2Focus(false);
        w->brtxtXMLFocus = true;
        w->mbTextChange = false;
        pane = w->rtxtXML;
        Load();
    }
    void Load()
    {
        f = std::make_unique<frmFind>(w);
        f->msFind = pane->SelText();
        goFindTarget = pane;
        f->Form_Load();
    }
    void Set(const QString& find, const QString& replace, const Options& o = {})
    {
        f->cmbFind->setEditText(find);
        f->cmbReplace->setEditText(replace);
        (o.direction == 'U' ? f->optDU : o.direction == 'D' ? f->optDD : f->optDA)->setChecked(true);
        f->chkWW->setChecked(o.wholeWord);
        f->chkMC->setChecked(o.matchCase);
        f->chkHL->setChecked(o.noHighlight);
    }
    void TearDown() override
    {
        f.reset();
        if (w)
            w->mbTextChange = false;
    }

    MainWindowHolder holder;
    DocWindow* w = nullptr;
    TextPane* pane = nullptr;
    std::unique_ptr<frmFind> f;
};

}  // namespace

TEST(FindWholeWord, NeitherNeighbourIsAnAsciiLetterOrDigit)
{
    const struct {
        const char* text;
        int pos, len;
        bool whole;
    } cases[] = {
        {"a b", 1, 1, true},     {"a b", 3, 1, true},    {"ab", 1, 1, false},  {"xa", 2, 1, false},
        {"1a", 2, 1, false},     {"a9", 1, 1, false},    {"_a-", 2, 1, true},  {"éaü", 2, 1, true},
        {"foo", 1, 3, true},     {"(foo)", 2, 3, true},  {"Zfoo", 2, 3, false}, {"\r\nfoo\r\n", 3, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmFind::IsWholeWord(QString::fromUtf8(c.text), c.pos, c.len), c.whole) << c.text << " " << c.pos;
}

TEST_F(FindReplace, FindNextForwardAndBackwardWithEachOption)
{
    // foo at 1, Foo at 5, foo in "food" at 9, in "xfoo" at 15, FOO at 19;
    // nothing stands at 0, where a search that finds nothing leaves the caret.
    const QString text = QStringLiteral(" foo Foo food xfoo FOO");
    const struct {
        const char* name;
        const char* find;
        Options options;
        std::vector<int> starts;  // selection start after each click; -1: nothing found
    } cases[] = {
        {"all", "foo", {}, {1, 5, 9, 15, 19, -1, 1}},
        {"match case", "foo", {'A', false, true}, {1, 9, 15, -1, 1}},
        {"whole word", "foo", {'A', true}, {1, 5, 19, -1, 1}},
        {"whole word, match case", "foo", {'A', true, true}, {1, -1, 1}},
        {"no highlight goes on behind each match", "foo", {'A', false, false, true}, {1, 5, 9, 15, 19, -1}},
        {"not there", "bar", {}, {-1, -1}},
        {"up from the top starts at the end", "foo", {'U'}, {19, 15, 9, 5, 1, -1, 19}},
        {"up, match case", "foo", {'U', false, true}, {15, 9, 1, -1, 15}},
        {"up, whole word", "foo", {'U', true}, {19, 5, 1, -1, 19}},
        {"up, whole word, match case", "FOO", {'U', true, true}, {19, -1, 19}},
        {"up, one character", "o", {'U', false, true}, {17, 16, 11, 10, 7, 6, 3, 2, -1, 17}},
        {"up, a whole word that is nowhere", "oo", {'U', true}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(text);
        Set(QString::fromUtf8(c.find), QString(), c.options);
        std::vector<int> starts;
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            f->cmdFind_Click();
            const bool none = pane->SelStart() == 0 && pane->SelLength() == 0;
            starts.push_back(none ? -1 : pane->SelStart());
            const int length = c.options.noHighlight || none ? 0 : int(f->cmbFind->currentText().size());
            EXPECT_EQ(pane->SelLength(), length) << i;
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_TEXT(pane->Text(), text);
    }
    EXPECT_TRUE(Responder().MessageTexts().isEmpty());
}

TEST_F(FindReplace, FindNextSaysWhenItIsBackWhereItBegan)
{
    Open(QStringLiteral("x a x a x"));
    Set(QStringLiteral("a"), QString());
    std::vector<int> starts;
    for (int i = 0; i < 6; ++i) {
        f->cmdFind_Click();
        starts.push_back(pane->SelStart());
        if (i == 3) {
            EXPECT_TRUE(Responder().MessageTexts().isEmpty());
        }
    }
    // Found, found, none (the caret at the top), found again where the run
    // began: then the message instead of a search, then on from there.
    EXPECT_EQ(starts, (std::vector<int>{2, 6, 0, 2, 2, 6}));
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("The specified region has been reached.")});
    // The focus leaving Find Next starts a new run.
    f->cmdFind_LostFocus();
    EXPECT_FALSE(f->mbSearching);
}

TEST_F(FindReplace, ReplaceAll)
{
    const struct {
        const char* name;
        const char* text;
        int caret;  // -1: where the dialog's opening leaves it
        const char* find;
        const char* replace;
        Options options;
        const char* result;
    } cases[] = {
        {"a replacement that holds the text", "banana", -1, "a", "aa", {}, "baanaanaa"},
        {"the same backward", "banana", -1, "a", "aa", {'U'}, "baanaanaa"},
        {"backward, the text at the start", "abab", -1, "a", "ab", {'U'}, "abbabb"},
        {"nothing found", "banana", -1, "x", "y", {}, "banana"},
        {"an empty replacement", "a-b-c", -1, "-", "", {}, "abc"},
        {"match case", "Foo foo FOO", -1, "foo", "x", {'A', false, true}, "Foo x FOO"},
        {"letter case ignored", "Foo foo FOO", -1, "foo", "x", {}, "x x x"},
        {"whole word", "foo food xfoo foo", -1, "foo", "bar", {'A', true}, "bar food xfoo bar"},
        {"whole word backward", "foo food xfoo foo", -1, "foo", "bar", {'U', true}, "bar food xfoo bar"},
        {"whole word beside a replacement", "--", -1, "-", "x", {'A', true}, "x-"},
        {"whole word beside a replacement, backward", "--", -1, "-", "x", {'U', true}, "-x"},
        {"no highlight replaces nothing", "banana", -1, "a", "o", {'A', false, false, true}, "banana"},
        {"down from the caret", "a a a a", 3, "a", "b", {'D'}, "a a b b"},
        {"up from the caret", "a a a a", 3, "a", "b", {'U'}, "b b a a"},
        {"line breaks and other scripts", "é\r\né𝄞", -1, "é", "éé", {'U'}, "éé\r\néé𝄞"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(QString::fromUtf8(c.text));
        Set(QString::fromUtf8(c.find), QString::fromUtf8(c.replace), c.options);
        if (c.caret >= 0)
            pane->SetSelStart(c.caret);
        f->cmdReplaceAll_Click();
        const QString result = QString::fromUtf8(c.result);
        EXPECT_TEXT(w->rtxtXML->Text(), result);
        EXPECT_TEXT(w->rtxtXML2->Text(), result);
        EXPECT_EQ(w->mbTextChange, result != QString::fromUtf8(c.text));
        EXPECT_EQ(pane->SelStart(), 0);
        EXPECT_EQ(pane->SelLength(), 0);
        EXPECT_EQ(f->mvLastPos, c.options.direction == 'U' ? int(result.size()) : 0);
    }
}

TEST_F(FindReplace, ReplaceOneAtATime)
{
    Open(QStringLiteral("Foo foo foo"));
    Set(QStringLiteral("foo"), QStringLiteral("bar"));
    // Without a search before it, Replace finds the first and replaces it.
    f->cmdReplace_Click();
    EXPECT_TEXT(pane->Text(), QStringLiteral("bar foo foo"));
    EXPECT_EQ(pane->SelStart(), 0);
    EXPECT_EQ(pane->SelLength(), 3);
    // A found occurrence is replaced in place.
    f->cmdFind_Click();
    EXPECT_EQ(pane->SelStart(), 4);
    f->cmdReplace_Click();
    EXPECT_TEXT(pane->Text(), QStringLiteral("bar bar foo"));
    EXPECT_EQ(pane->SelStart(), 4);
    EXPECT_TEXT(w->rtxtXML2->Text(), pane->Text());
    EXPECT_TRUE(w->mbTextChange);

    // A selection that differs from the text in letter case is passed over
    // and the next occurrence replaced.
    Open(QStringLiteral("Foo foo"));
    Set(QStringLiteral("foo"), QStringLiteral("bar"));
    f->cmdFind_Click();
    EXPECT_TEXT(pane->SelText(), QStringLiteral("Foo"));
    f->cmdReplace_Click();
    EXPECT_TEXT(pane->Text(), QStringLiteral("Foo bar"));

    // A replacement equal to the selection goes on to the next occurrence.
    Open(QStringLiteral("foo foo"));
    Set(QStringLiteral("foo"), QStringLiteral("foo"));
    f->cmdFind_Click();
    f->cmdReplace_Click();
    EXPECT_EQ(pane->SelStart(), 4);
    EXPECT_EQ(pane->SelLength(), 3);
    // The occurrence was put in again as it stood: nothing changed, no step.
    EXPECT_TEXT(pane->Text(), QStringLiteral("foo foo"));
    EXPECT_EQ(w->iUndoPointer, 0);

    // Backward, each replacement is followed by the occurrence before it.
    Open(QStringLiteral("a.a.a"));
    Set(QStringLiteral("a"), QStringLiteral("ab"), {'U'});
    for (int i = 0; i < 3; ++i)
        f->cmdReplace_Click();
    EXPECT_TEXT(pane->Text(), QStringLiteral("ab.ab.ab"));
}

// Each Replace that changed the text, and each Replace All, is one step that
// Undo takes back in both panes and Redo does again.
TEST_F(FindReplace, ReplacementsAreStepsForUndo)
{
    Open(QStringLiteral("<r>foo foo foo</r>"));
    Set(QStringLiteral("foo"), QStringLiteral("bar"));
    f->cmdReplace_Click();
    f->cmdReplaceAll_Click();
    const QStringList texts{QStringLiteral("<r>foo foo foo</r>"), QStringLiteral("<r>bar foo foo</r>"),
                            QStringLiteral("<r>bar bar bar</r>")};
    ASSERT_EQ(w->iUndoPointer, 2);
    for (int i = 1; i >= 0; --i) {
        w->rUndo();
        EXPECT_TEXT(w->rtxtXML->Text(), texts[i]);
        EXPECT_TEXT(w->rtxtXML2->Text(), texts[i]);
    }
    for (int i = 1; i <= 2; ++i) {
        w->rRedo();
        EXPECT_TEXT(w->rtxtXML->Text(), texts[i]);
        EXPECT_TEXT(w->rtxtXML2->Text(), texts[i]);
    }
    EXPECT_FALSE(w->textView->CanRedo());
}

TEST_F(FindReplace, HistoriesLiveUntilTheProgramEnds)
{
    gsFindHistory = QStringList{QString()};
    gsReplaceHistory = QStringList{QString()};
    Open(QStringLiteral("one two one"));
    EXPECT_TEXT(f->cmbFind->currentText(), QString());
    f.reset();

    // The dialog opens with the pane's selection as the find text, and the
    // caret at the top.
    pane->SetSelStart(4);
    pane->SetSelLength(3);
    Load();
    EXPECT_TEXT(f->cmbFind->currentText(), QStringLiteral("two"));
    EXPECT_EQ(gsFindHistory, QStringList{QStringLiteral("two")});
    EXPECT_EQ(pane->SelStart(), 0);
    EXPECT_EQ(pane->SelLength(), 0);

    // A successful search files both texts in both lists, the empty
    // replacement too; closing keeps the items that are not blank.
    f->cmdFind_Click();
    EXPECT_EQ(pane->SelStart(), 4);
    EXPECT_TRUE(Items(f->cmbFind).contains(QStringLiteral("two")));
    EXPECT_TRUE(Items(f->cmbFind).contains(QString()));
    EXPECT_TRUE(Items(f->cmbReplace).contains(QStringLiteral("two")));
    f->cmbReplace->setEditText(QStringLiteral("2"));
    f->cmbReplace_LostFocus();
    f->cmdReplace_Click();
    EXPECT_TEXT(pane->Text(), QStringLiteral("one 2 one"));
    f->cmdCancel_Click();
    EXPECT_EQ(gsFindHistory, (QStringList{QStringLiteral("two"), QStringLiteral("2")}));
    EXPECT_EQ(gsReplaceHistory, gsFindHistory);

    // The next opening offers them; Clear List and closing leave one empty
    // entry each.
    pane->SetSelStart(0);
    Load();
    EXPECT_EQ(Items(f->cmbFind), (QStringList{QStringLiteral("two"), QStringLiteral("2")}));
    EXPECT_EQ(Items(f->cmbReplace), (QStringList{QStringLiteral("two"), QStringLiteral("2")}));
    EXPECT_TEXT(f->cmbReplace->currentText(), QString());
    f->cmdDelete_Click();
    EXPECT_EQ(f->cmbFind->count(), 0);
    EXPECT_EQ(f->cmbReplace->count(), 0);
    f->cmdCancel_Click();
    EXPECT_EQ(gsFindHistory, QStringList{QString()});
    EXPECT_EQ(gsReplaceHistory, QStringList{QString()});
}

TEST_F(FindReplace, OpensOnlyOnTheTextTab)
{
    Open(QStringLiteral("<a>x</a> <a>y</a>"));
    f.reset();
    pane->SetSelStart(0);
    pane->SetSelLength(3);

    // On the list tab nothing opens (an unexpected dialog would fail the test).
    w->SelectTab(QStringLiteral("listview"));
    w->RFind();
    EXPECT_EQ(Responder().prompts.size(), 0);

    w->SelectTab(QStringLiteral("textview"));
    w->SetbrtxtXML2Focus(false);
    pane->SetSelStart(0);
    pane->SetSelLength(3);
    Responder().Form([this](QDialog& d) {
        auto& form = static_cast<frmFind&>(d);
        EXPECT_EQ(goFindTarget.data(), pane);
        EXPECT_TEXT(form.cmbFind->currentText(), QStringLiteral("<a>"));
        EXPECT_TEXT(form.windowTitle(), QStringLiteral("Find & Replace ..."));
        form.cmbReplace->setEditText(QStringLiteral("<b>"));
        form.cmdReplaceAll_Click();
        form.cmdCancel_Click();
        return int(QDialog::Rejected);
    });
    holder.main().mnuFindReplace_Click();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_TEXT(w->rtxtXML->Text(), QStringLiteral("<b>x</a> <b>y</a>"));
    EXPECT_TEXT(w->rtxtXML2->Text(), w->rtxtXML->Text());
    EXPECT_EQ(gsFindHistory, (QStringList{QStringLiteral("<a>"), QStringLiteral("<b>")}));
}

TEST_F(FindReplace, AllStartsTheNextSearchAtTheTop)
{
    Open(QStringLiteral("ab ab ab"));
    Set(QStringLiteral("ab"), QStringLiteral("x"));
    f->cmdFind_Click();
    f->cmdFind_Click();
    EXPECT_EQ(pane->SelStart(), 3);
    f->optDA_Click();
    EXPECT_EQ(pane->SelStart(), 0);
    f->cmdReplaceAll_Click();
    EXPECT_TEXT(pane->Text(), QStringLiteral("x x x"));
}

// A minified document, every element on one long line: a search for whole
// words passes over each place of its text that is not one at a cost of its
// own, and takes about what it takes on the same document with each element
// on a line of its own. (A walk over the line for each place passed over
// made one click on this half megabyte take seconds.)
TEST_F(FindReplace, WholeWordsOnOneLongLineTakeWhatTheyTakeOnMany)
{
    // "alph" stands as a whole word first and last only: each of the 40,000
    // places between is part of a longer word.
    const QString record = QStringLiteral("<i>alpha beta alphabet</i>");
    const auto document = [&](const QString& br) {
        QString text = QStringLiteral("<r><e>alph</e>") + br;
        for (int i = 0; i < 20000; ++i)
            text += record + br;
        return text + QStringLiteral("<e>alph</e></r>");
    };
    const struct {
        const char* name;
        char direction;
        int caret;  // 0: the top; 1: behind the first whole word; 2: before the last
        bool replace, all;
        bool first, last;  // the whole word selected, or replaced
    } cases[] = {
        {"Find Next", 'A', 1, false, false, false, true},
        {"Find Next up", 'U', 2, false, false, true, false},
        {"Replace", 'A', 1, true, false, false, true},
        {"Replace All", 'A', 0, true, true, true, true},
        {"Replace All up", 'U', 0, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 ms[2] = {};
        for (const bool lines : {false, true}) {
            const QString text = document(lines ? QStringLiteral("\r\n") : QString());
            const int first = int(text.indexOf(QStringLiteral("alph")));
            const int last = int(text.lastIndexOf(QStringLiteral("alph")));
            Open(text);
            Set(QStringLiteral("alph"), QStringLiteral("ALPH"), {c.direction, true, true});
            pane->SetSelStart(c.caret == 0 ? 0 : c.caret == 1 ? first + 4 : last);
            QElapsedTimer timer;
            timer.start();
            if (c.all)
                f->cmdReplaceAll_Click();
            else if (c.replace)
                f->cmdReplace_Click();
            else
                f->cmdFind_Click();
            ms[lines] = timer.elapsed();
            QString expected = text;
            if (c.replace && c.last)
                expected.replace(last, 4, QStringLiteral("ALPH"));
            if (c.replace && c.first)
                expected.replace(first, 4, QStringLiteral("ALPH"));
            EXPECT_TRUE(pane->Text() == expected) << "lines: " << lines;
            const int selected = c.all ? 0 : c.last ? last : first;
            EXPECT_EQ(pane->SelStart(), selected) << "lines: " << lines;
            EXPECT_EQ(pane->SelLength(), c.all ? 0 : 4) << "lines: " << lines;
        }
        EXPECT_LT(ms[0], 1000 + 4 * ms[1]) << "one line " << ms[0] << " ms, a line each " << ms[1] << " ms";
    }
}

// Ctrl+Home in the text, Ctrl+F, a word typed and Find Next clicked: the
// match is selected in the pane, and status panel 2 shows its line and
// column as for any move of the caret, at each Find Next and after the
// dialog has closed.
TEST(FindStatus, FindNextShowsTheMatchsLineAndColumn)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/find.xml");
    WriteFile(path, "<r>\r\n\t<a>one</a>\r\n\t<a>two</a>\r\n\t<a>three</a>\r\n\t<b x=\"1\">two</b>\r\n</r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("textview"));
    TextPane* pane = w->rtxtXML;
    SendClick(pane->viewport(), QPoint(40, 40));
    RunPending();
    ASSERT_TRUE(pane->hasFocus());
    Stroke(Qt::Key_End, Qt::ControlModifier);
    Stroke(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(S(StatusBar1().PanelText(2)), "Ln 1 , Col 1");
    QStringList shown;
    Responder().Form([&](QDialog& d) {
        auto& f = static_cast<frmFind&>(d);
        f.show();
        QTest::keyClicks(f.cmbFind->lineEdit(), QStringLiteral("two"));
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(f.cmdFind, Qt::LeftButton);
            shown << StatusBar1().PanelText(2) + QStringLiteral(" at ") + QString::number(pane->SelStart());
        }
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return f.result();
    });
    Stroke(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ln 3 , Col 5 at 22"), QStringLiteral("Ln 5 , Col 11 at 56")}));
    EXPECT_EQ(S(pane->SelText()), "two");
    EXPECT_EQ(S(StatusBar1().PanelText(2)), "Ln 5 , Col 11");
    CloseQuietly(*w);
}
