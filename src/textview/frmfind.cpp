/*
 * Searches and replaces text in one pane of a document window through a modal dialog.
 * DocWindow::RFind points goFindTarget at the focused pane, loads the form, shows it and has its
 * lists stored on closing. Find Next and Replace share GeneralFindReplace, which takes one step
 * from the caret with FindText (downwards) or FindTextRev (upwards), while Replace all builds the
 * whole new text itself. mvLastPos, m_unselectedMatch and the pane's own selection carry the state
 * from one step to the next. Changed text reaches the window through CommitReplacement, together
 * with the content before the change.
 */
#include "textview/frmfind.h"

#include "core/errorreporter.h"
#include "core/sources.h"
#include "docwindow/docwindow.h"
#include "mainwindow/dialoglayout.h"
#include "mainwindow/startup.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "textview/caret.h"
#include "textview/textview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <memory>
#include <vector>

// Set by RFind before Form_Load. The QPointer turns null when the pane is destroyed, and Target()
// then throws instead of handing out a dangling reference.
QPointer<TextPane> goFindTarget;

namespace {

const QString kRegionReached = QStringLiteral("The specified region has been reached.");

// A letter A to Z or a to z, or a digit 0 to 9.
bool IsAsciiWordChar(QChar c)
{
    return IsChar(QString(c)) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// A letter or digit as the pane's whole-word search sees one.
bool IsPaneWordChar(QChar c) { return c.isLetterOrNumber(); }

// The box shows the text without choosing a list item for it, as an item
// added to an empty list would otherwise do.
void SetComboText(QComboBox* combo, const QString& text)
{
    // When the text already matches, the chosen index stays as it is.
    if (combo->currentText() == text)
        return;
    // Setting the index to -1 empties the edit field, so the text has to be put in after it.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// The 0-based start of the last occurrence of `find` in `text` that starts at
// or before maxStart; -1 when there is none.
int32_t LastOccurrence(const QString& text, const QString& find, int32_t maxStart, Qt::CaseSensitivity cs)
{
    // QString::lastIndexOf counts a negative start from the end of the text, so a maxStart of -1
    // would begin again at the last character. The backward loops rely on this check to stop once
    // they have passed position 0.
    if (find.isEmpty() || maxStart < 0)
        return -1;
    return int32_t(text.lastIndexOf(find, maxStart, cs));
}

// Raises the window's bControlChange while the dialog changes the pane, and
// clears it when the change is over.
class ControlChange {
public:
    explicit ControlChange(DocWindow* window) : m_window(window)
    {
        if (m_window)
            m_window->bControlChange = true;
    }
    // The QPointer is tested again here because the window may have gone since the constructor
    // ran.
    ~ControlChange()
    {
        if (m_window)
            m_window->bControlChange = false;
    }
    // A copy would clear the flag when it is destroyed, while the first object still needs it
    // raised.
    ControlChange(const ControlChange&) = delete;
    ControlChange& operator=(const ControlChange&) = delete;

private:
    QPointer<DocWindow> m_window;
};

TextPane& Target()
{
    // The handlers call this inside their try blocks, so a missing pane ends the action with a
    // reported error.
    if (!goFindTarget)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *goFindTarget;
}

}  // namespace

frmFind::frmFind(DocWindow* window, QWidget* parent) : QDialog(parent), m_window(window)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find & Replace ..."));
    SetFixedClientTwips(this, 6270, 2190);

    auto combo = [this](const char* name, double top) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        // The dialog files the texts in the lists itself.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setDuplicatesEnabled(true);
        PlaceTwips(c, 840, top, 3975, 315);
        c->installEventFilter(this);
        return c;
    };
    auto button = [this](const char* name, const QString& caption, double left, double top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // In a QDialog an auto-default button becomes the default when it gets the focus. With
        // that off, Enter in the boxes keeps pressing Find Next.
        b->setAutoDefault(false);
        PlaceTwips(b, left, top, 1215, 375);
        return b;
    };
    auto check = [this](const char* name, const QString& caption, double left, double width) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        PlaceTwips(c, left, 1680, width, 255);
        return c;
    };

    // Made in tab order.
    cmbFind = combo("cmbFind", 120);
    cmbReplace = combo("cmbReplace", 480);
    fraDirection = new QGroupBox(QStringLiteral("Direction"), this);
    fraDirection->setObjectName(QStringLiteral("fraDirection"));
    PlaceTwips(fraDirection, 120, 960, 3015, 615);
    auto option = [this](const char* name, const QString& caption, double left, double width) {
        // The options are children of the group box: their positions count from its corner, and as
        // auto-exclusive siblings only one of them is checked at a time.
        auto* o = new QRadioButton(caption, fraDirection);
        o->setObjectName(QLatin1String(name));
        PlaceTwips(o, left, 240, width, 255);
        return o;
    };
    optDA = option("optDA", QStringLiteral("All"), 120, 615);
    optDD = option("optDD", QStringLiteral("Down"), 960, 735);
    optDU = option("optDU", QStringLiteral("Up"), 2160, 615);
    optDA->setChecked(true);
    chkWW = check("chkWW", QStringLiteral("Whole Word Only"), 120, 1575);
    chkMC = check("chkMC", QStringLiteral("Match Case"), 1800, 1215);
    cmdFind = button("cmdFind", QStringLiteral("Find Next"), 4920, 120);
    cmdFind->setDefault(true);
    // The filter sees the button lose the focus, which ends the current run of searches
    // (cmdFind_LostFocus).
    cmdFind->installEventFilter(this);
    cmdReplace = button("cmdReplace", QStringLiteral("Replace"), 4920, 1200);
    cmdReplaceAll = button("cmdReplaceAll", QStringLiteral("Replace all"), 4920, 1680);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), 4920, 600);
    chkHL = check("chkHL", QStringLiteral("No Highlight"), 3240, 1455);
    Label1 = new QLabel(QStringLiteral("Find:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(Label1, 120, 120, 735, 255);
    Label2 = new QLabel(QStringLiteral("Replace:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    PlaceTwips(Label2, 120, 480, 855, 255);
    cmdDelete = button("cmdDelete", QStringLiteral("Clear List"), 3240, 1080);

    // Runs after the last control is made, since it measures and moves nearly all of them.
    FitToText();

    QWidget* order[] = {cmbFind, cmbReplace, optDA, optDD, optDU, chkWW, chkMC,
                        cmdFind, cmdReplace, cmdReplaceAll, cmdCancel, chkHL, cmdDelete};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFind::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFind::cmdReplaceAll_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFind::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
    // The clicked signal does not come from setChecked, so the preset above never runs
    // optDA_Click, which needs a target pane.
    connect(optDA, &QRadioButton::clicked, this, &frmFind::optDA_Click);
}

// Where the font needs more room than the design gave the captions, the
// captions widen, the controls after them move along, and the dialog grows
// to the right, taking its column of buttons with it.
void frmFind::FitToText()
{
    constexpr int kGap = 6;  // pixels between two controls of a row
    // Lays out one row from left to right and returns its right edge. A control keeps its design
    // position unless the one before it comes too near: with a right edge of 60, a control
    // designed at 64 moves to 66, one designed at 80 stays.
    const auto fitRow = [](std::initializer_list<QWidget*> row) {
        int right = 0;
        for (QWidget* c : row) {
            const int x = right > 0 ? std::max(c->x(), right + kGap) : c->x();
            c->setGeometry(x, c->y(), std::max(c->width(), c->sizeHint().width()), c->height());
            right = c->geometry().right();
        }
        return right;
    };
    // The label column comes first, because the right edge of the boxes is part of the width
    // measured below.
    FitLabelColumn({Label1, Label2}, {cmbFind, cmbReplace});
    // These positions are relative to the group box, so the result is compared with the width of
    // the box, not with a place in the dialog.
    const int options = fitRow({optDA, optDD, optDU});
    if (options + kGap > fraDirection->width())
        fraDirection->resize(options + kGap, fraDirection->height());
    if (cmdDelete->x() < fraDirection->geometry().right() + kGap)
        cmdDelete->move(fraDirection->geometry().right() + kGap, cmdDelete->y());
    const int checks = fitRow({chkWW, chkMC, chkHL});
    const int used = std::max({cmbFind->geometry().right(), cmdDelete->geometry().right(), checks});
    // The four buttons share one left edge, so the distance for cmdFind holds for the whole
    // column. With controls reaching to 340 and cmdFind at 328, the shift is 340 + 6 - 328 = 18
    // pixels, and the dialog widens by the same 18.
    const int shift = used + kGap - cmdFind->x();
    if (shift <= 0)
        return;
    for (QPushButton* b : {cmdFind, cmdCancel, cmdReplace, cmdReplaceAll})
        b->move(b->x() + shift, b->y());
    setFixedSize(width() + shift, height());
}

// All counts as downwards too; it differs from Down in that it sends the caret to the top on
// loading and on a click.
bool frmFind::Forward() const { return !optDU->isChecked(); }

// Gives the 1 or 0 that the search routines compare their flags with.
int16_t frmFind::Checked(const QCheckBox* box) const { return box->isChecked() ? 1 : 0; }

// ------------------------------------------------------------ life cycle

void frmFind::Form_Load()
{
    try {
        // The unique connection keeps a second Form_Load for the same pane from making
        // ShowTargetCaret run twice per caret move.
        if (goFindTarget)
            connect(goFindTarget.data(), &TextPane::SelChange, this, &frmFind::ShowTargetCaret,
                    Qt::UniqueConnection);
        // -1 means that no step has been taken yet, so the first one starts at the caret and not
        // behind a match.
        mvLastPos = -1;
        mbSearching = false;
        if (!msFind.isEmpty()) {
            cmbFind->addItem(msFind);
            SetComboText(cmbFind, msFind);
            // The history's first entry is taken while it is empty.
            if (!gsFindHistory.isEmpty() && gsFindHistory.first().isEmpty())
                gsFindHistory.first() = msFind;
            else
                gsFindHistory.append(msFind);
        }
        if (optDA->isChecked())
            Target().SetSelStart(0);
        // Each list shows the other history: after a search both hold both
        // texts, and the histories are stored from them on closing.
        FillComboOrList(cmbReplace, gsFindHistory, false);
        FillComboOrList(cmbFind, gsReplaceHistory, false);
        // Filling the list can overwrite the item that holds msFind, or add a first item that the
        // box would then show, so the search text is set once more.
        SetComboText(cmbFind, msFind);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@Form_Load"));
    }
}

void frmFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmFind::Form_Activate()
{
    try {
        cmbFind->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@Form_Activate"));
    }
}

void frmFind::Form_Unload()
{
    // Both done and RFind call this; the flag makes the second call do nothing, so the histories
    // are stored once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    try {
        // FillArrayFromCombo replaces a history as a whole, and only when the list has an item
        // that is not blank. The later calls therefore win: both histories end up with the items
        // of cmbReplace, and those of cmbFind remain only when cmbReplace has none to give.
        FillArrayFromCombo(gsFindHistory, cmbFind);
        FillArrayFromCombo(gsReplaceHistory, cmbFind);
        FillArrayFromCombo(gsReplaceHistory, cmbReplace);
        FillArrayFromCombo(gsFindHistory, cmbReplace);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@Form_Unload"));
    }
}

void frmFind::done(int result)
{
    // QDialog sends accept, reject, Escape and the close button of the window through done, so the
    // lists are stored whichever way the dialog ends. This has to happen while the boxes still
    // hold their items.
    Form_Unload();
    QDialog::done(result);
}

void frmFind::cmdCancel_Click()
{
    try {
        done(QDialog::Rejected);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmdCancel_Click"));
    }
}

// The lost focus of the boxes and of Find Next. A pop-up (the drop-down list)
// or another window taking over leaves the focus where it was.
bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Without this test, opening the drop-down would already file a half-typed text, and a
        // message box shown during a search would end the run by clearing mbSearching.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == cmbFind)
                cmbFind_LostFocus();
            else if (watched == cmbReplace)
                cmbReplace_LostFocus();
            else if (watched == cmdFind)
                cmdFind_LostFocus();
        }
    }
    // The event is only watched, so it goes on to the control, which needs it to drop its caret
    // and focus frame.
    return QDialog::eventFilter(watched, event);
}

void frmFind::cmbFind_LostFocus()
{
    try {
        ProcessList(cmbFind, cmbFind->currentText());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmbFind_LostFocus"));
    }
}

void frmFind::cmbReplace_LostFocus()
{
    try {
        ProcessList(cmbReplace, cmbReplace->currentText());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmbReplace_LostFocus"));
    }
}

void frmFind::cmdFind_LostFocus()
{
    try {
        // The next Find Next takes the caret position of that moment as the start of a new region.
        mbSearching = false;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmdFind_LostFocus"));
    }
}

void frmFind::optDA_Click()
{
    try {
        // The next search starts at the top, not behind the last match.
        Target().SetSelStart(0);
        mvLastPos = -1;
        m_unselectedMatch = 0;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@optDA_Click"));
    }
}

// ------------------------------------------------------------ lists

void frmFind::ProcessList(QComboBox* combo, const QString& text)
{
    try {
        // The comparison is exact, so "Cat" and "cat" are two entries. An empty text can become an
        // item as well; FillArrayFromCombo leaves it out when the history is stored.
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i) == text)
                return;
        }
        // The first item added to an empty list becomes the current one and changes the shown
        // text, so that text is kept and put back.
        const QString shown = combo->currentText();
        combo->addItem(text);
        SetComboText(combo, shown);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind.ProcessList"));
    }
}

// Without i_bClear the history overwrites the items from index 0 on and adds what goes beyond
// them: three entries over a list of five replace items 0 to 2 and leave 3 and 4. An empty history
// changes nothing and returns false, even with i_bClear.
bool frmFind::FillComboOrList(QComboBox* iCombo, const QStringList& iList, bool i_bClear)
{
    if (iList.isEmpty())
        return false;
    const QString shown = iCombo->currentText();
    if (i_bClear)
        iCombo->clear();
    for (int i = 0; i < iList.size(); ++i) {
        try {
            if (i < iCombo->count())
                iCombo->setItemText(i, iList.at(i));
            else
                iCombo->addItem(iList.at(i));
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmFind.FillComboOrList Error"));
        }
    }
    SetComboText(iCombo, i_bClear ? QString() : shown);
    return true;
}

bool frmFind::FillArrayFromCombo(QStringList& iList, QComboBox* iCombo)
{
    try {
        QStringList taken;
        for (int i = 0; i < iCombo->count(); ++i) {
            const QString item = iCombo->itemText(i);
            // Trim serves only to spot blank items; the others are stored with their spaces, which
            // matter in a search.
            if (!Trim(item).isEmpty())
                taken.append(item);
        }
        // A list without usable items leaves the old history in place instead of emptying it.
        if (!taken.isEmpty())
            iList = taken;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind.FillArrayFromCombo Error"));
    }
    return true;
}

void frmFind::cmdDelete_Click()
{
    try {
        // One empty entry stands for a cleared history; the next Form_Load with a search text
        // overwrites that entry in gsFindHistory instead of appending.
        gsFindHistory = QStringList{QString()};
        gsReplaceHistory = QStringList{QString()};
        // The lists go; what is typed in the boxes stays.
        for (QComboBox* combo : {cmbFind, cmbReplace}) {
            const QString shown = combo->currentText();
            combo->clear();
            SetComboText(combo, shown);
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmdDelete_Click"));
    }
}

// Spreads the texts of a successful step over both lists. ProcessList passes over a text that is
// already listed, so the repeated calls add nothing twice.
void frmFind::FileTexts(QComboBox* combo, bool isReplace)
{
    const QString comboText = combo->currentText();
    if (isReplace) {
        ProcessList(combo, comboText);
        ProcessList(cmbFind, comboText);
        ProcessList(cmbFind, cmbFind->currentText());
        ProcessList(cmbReplace, cmbFind->currentText());
    } else {
        ProcessList(combo, comboText);
        ProcessList(cmbFind, cmbFind->currentText());
        ProcessList(cmbReplace, comboText);
        ProcessList(cmbFind, cmbReplace->currentText());
    }
}

void frmFind::ShowTargetCaret()
{
    if (m_window && goFindTarget)
        ShowCursorPosition(goFindTarget.data(), m_window->mlCursorLine, m_window->mlCursorColumn);
}

// ------------------------------------------------------------ searching

bool frmFind::IsWholeWord(const QString& i_sStr, int32_t i_iPos, int32_t i_iLen)
{
    try {
        const QChar before = i_iPos > 1 && i_iPos - 2 < i_sStr.size() ? i_sStr.at(i_iPos - 2) : QChar(0);
        const qsizetype afterAt = qsizetype(i_iPos) - 1 + i_iLen;
        const bool afterIsWord = afterAt >= 0 && afterAt < i_sStr.size() && IsAsciiWordChar(i_sStr.at(afterAt));
        return !IsAsciiWordChar(before) && !afterIsWord;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@IsWholeWord"));
    }
    return false;
}

// Marks the occurrence at 0-based p and replaces it when asked. Without highlight only the caret
// moves, and nothing is replaced even when isReplace is set.
void frmFind::TakeOccurrence(int32_t p, int32_t length, bool highlight, bool isReplace, const QString& replaceText)
{
    TextPane& target = Target();
    target.SetSelStart(p);
    if (!highlight) {
        target.SetSelLength(0);
        return;
    }
    target.SetSelLength(length);
    if (isReplace) {
        target.SetSelText(replaceText);
        // After SetSelText the caret stands behind the new text, so its distance from p is the
        // length to select. With the replacement selected, the next step can go on behind it.
        const int32_t inserted = target.SelStart() - p;
        target.SetSelStart(p);
        target.SetSelLength(inserted);
    }
}

int32_t frmFind::FindText(const QString& i_sFindText, int16_t i_iWholeWord, int16_t i_iMatchCase,
                          int16_t i_iHighLight, bool i_bIsReplace, const QString& i_sReplaceText)
{
    int32_t p = -1;
    try {
        TextPane& target = Target();
        int options = 0;
        if (i_iWholeWord == 1)
            options += TextPane::FindWholeWord;
        if (i_iMatchCase == 1)
            options += TextPane::FindMatchCase;
        if (i_iHighLight == 1)
            options += TextPane::FindNoHighlight;
        // Searches from the caret to the end of the text (-1) and returns a 0-based position,
        // unlike FindTextRev.
        p = target.Find(i_sFindText, target.SelStart(), -1, options);
        if (p != -1)
            TakeOccurrence(p, int32_t(i_sFindText.size()), i_iHighLight != 1, i_bIsReplace, i_sReplaceText);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind.FindText"));
    }
    return p;
}

int32_t frmFind::FindTextRev(const QString& i_sFindText, int16_t i_iWholeWord, int16_t i_iMatchCase,
                             int16_t i_iHighLight, bool i_bIsReplace, const QString& i_sReplaceText)
{
    try {
        TextPane& target = Target();
        const QString text = target.Text();
        const Qt::CaseSensitivity cs = i_iMatchCase == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const int32_t length = int32_t(i_sFindText.size());
        // An occurrence counts when it lies wholly before the caret; one that
        // is not a whole word is passed over for the next one before it.
        int32_t maxStart = target.SelStart() - length;
        int32_t at = -1;
        while (true) {
            at = LastOccurrence(text, i_sFindText, maxStart, cs);
            if (at < 0 || i_iWholeWord != 1 || IsWholeWord(text, at + 1, length))
                break;
            // After a rejected match at 0 this becomes -1, on which LastOccurrence reports none
            // and the loop ends.
            maxStart = at - 1;
        }
        if (at < 0)
            return -1;
        TakeOccurrence(at, length, i_iHighLight != 1, i_bIsReplace, i_sReplaceText);
        // The result is 1-based, so a match at the very start gives 1; -1 means none.
        return at + 1;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind.FindTextRev"));
    }
    return -1;
}

int32_t frmFind::GeneralFindReplace(QComboBox* combo, bool isReplace, const QString& replaceText)
{
    int32_t result = 0;
    try {
        TextPane& target = Target();
        const QString findText = cmbFind->currentText();
        PaneContent before;
        std::unique_ptr<ControlChange> control;
        if (isReplace) {
            // Text and colours are taken before the first change, since they are the state
            // CommitReplacement hands over as the one before.
            before = PaneContent{target.Text(), target.ColourRuns()};
            control = std::make_unique<ControlChange>(m_window);
        }
        const int16_t ww = Checked(chkWW);
        const int16_t mc = Checked(chkMC);
        const int16_t hl = Checked(chkHL);
        if (Forward()) {
            // At the end, the search wraps to the top.
            if (target.SelStart() == target.TextLength())
                target.SetSelStart(0);
            const int32_t p = target.SelStart();
            bool replacedInPlace = false;
            if (mvLastPos != -1) {
                const QString selected = target.SelText();
                // A selected match, for example from Find Next, is replaced where it stands, and
                // this step does no search. The test for an equal replacement keeps "a" replaced
                // by "a" from standing still: the selection is still the search text, so the step
                // must move on.
                if (isReplace && !findText.isEmpty() && replaceText != selected && selected == findText) {
                    target.SetSelText(replaceText);
                    const int32_t inserted = target.SelStart() - p;
                    target.SetSelStart(p);
                    target.SetSelLength(inserted);
                    replacedInPlace = true;
                } else {
                    // The search goes on behind the last match.
                    const int32_t length = target.SelLength();
                    // Without highlight nothing is selected, so the length of the match comes from
                    // m_unselectedMatch. A match of 2 characters at 4 lets the search go on at 6;
                    // from 4 it would find the same one again.
                    target.SetSelStart(mvLastPos + (length > 0 ? length : m_unselectedMatch));
                }
            }
            if (!replacedInPlace) {
                m_unselectedMatch = 0;
                const int32_t r = FindText(findText, ww, mc, hl, isReplace, replaceText);
                if (r == -1) {
                    // A failed search puts the caret at the top, with mvLastPos at 0 to match, so
                    // the next click searches the text from its beginning. cmdFind_Click
                    // recognises the wrap by this jump back.
                    target.SetSelStart(0);
                    mvLastPos = 0;
                    result = -1;
                } else {
                    mvLastPos = r;
                    if (hl == 1)
                        m_unselectedMatch = int32_t(findText.size());
                    FileTexts(combo, isReplace);
                    result = r;
                }
            }
        } else {
            // At the top, the search wraps to the end. It goes on before the
            // caret, which stands at the start of the last match.
            if (target.SelStart() == 0)
                target.SetSelStart(target.TextLength());
            const int32_t r = FindTextRev(findText, ww, mc, hl, isReplace, replaceText);
            if (r == -1) {
                target.SetSelStart(0);
                mvLastPos = target.TextLength();
                result = -1;
            } else {
                mvLastPos = r;
                FileTexts(combo, isReplace);
                result = r;
            }
        }
        if (isReplace) {
            // The flag comes down before the change is handed to the window. When an exception
            // skips this line, the unique_ptr lowers it on leaving the block.
            control.reset();
            // A pass that replaced nothing makes no step.
            if (target.Text() != before.text)
                CommitReplacement(target.Text(), before);
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@GeneralFindReplace"));
    }
    return result;
}

void frmFind::CommitReplacement(const QString& newText, const PaneContent& before)
{
    // Checked first, so that without a window neither the flag nor the text is touched.
    if (!m_window)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    m_window->bControlChange = false;
    m_window->ChangeText(newText, before);
    // The tree takes the new text when the pane is left.
    m_window->mbTextChange = true;
}

// ------------------------------------------------------------ the buttons

void frmFind::cmdFind_Click()
{
    try {
        TextPane& target = Target();
        // A new run remembers where it began; the following clicks compare the caret with that
        // place.
        if (!mbSearching)
            mvStartPos = target.SelStart();
        const int32_t c = target.SelStart();
        bool reached = false;
        if (Forward()) {
            // Downwards, a caret before the start means the search has wrapped, and being at or
            // behind the start after that means the round is complete. From 10 with matches at 4,
            // 12 and 20, the carets at the clicks are 10, 12, 20, 0 and 4, then 12 again, which
            // brings the message. Upwards the comparisons are reversed.
            if (c < mvStartPos)
                mbWrapped = true;
            reached = mbWrapped && c >= mvStartPos;
        } else {
            if (c > mvStartPos)
                mbWrapped = true;
            reached = mbWrapped && c <= mvStartPos;
        }
        if (reached) {
            MsgBox(kRegionReached, vbOKOnly);
            // The run stays open with a start of 0, so the next click searches on and takes its
            // own match as the new start.
            mvStartPos = 0;
            mbWrapped = false;
            return;
        }
        GeneralFindReplace(cmbFind, false, QString());
        // No caret lies before 0, so a run from the top could never notice its wrap. The first
        // match becomes the start instead.
        if (mvStartPos == 0)
            mvStartPos = target.SelStart();
        mbSearching = true;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmdFind_Click"));
    }
}

void frmFind::cmdReplace_Click()
{
    try {
        GeneralFindReplace(cmbReplace, true, cmbReplace->currentText());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind@cmdReplace_Click"));
    }
}

// Every occurrence from the caret onwards, replaced in one pass over the text
// as the passes of Replace would replace them one after the other, and put in
// as one step, which Undo takes back whole.
void frmFind::cmdReplaceAll_Click()
{
    try {
        const QString findText = cmbFind->currentText();
        const QString replaceText = cmbReplace->currentText();
        if (Forward())
            ReplaceAllForward(findText, replaceText);
        else
            ReplaceAllBackward(findText, replaceText);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmFind.cmdReplaceAll_Click"));
    }
}

void frmFind::ReplaceAllForward(const QString& findText, const QString& replaceText)
{
    TextPane& target = Target();
    const QString text = target.Text();
    const int32_t n = int32_t(text.size());
    const int32_t length = int32_t(findText.size());
    const bool wholeWord = chkWW->isChecked();
    const bool highlight = !chkHL->isChecked();
    // Whole words are left out of the options because the loop tests them against the text as
    // replaced so far, which the pane does not hold. Searching without highlight leaves the pane's
    // selection alone.
    const int options = (chkMC->isChecked() ? TextPane::FindMatchCase : 0) | TextPane::FindNoHighlight;

    QString out;
    int32_t copied = 0;  // the text before this is in `out`, replaced
    bool found = false;
    // All positions here refer to the unchanged text; a caret at the end starts again from the
    // top, as in GeneralFindReplace.
    int32_t from = target.SelStart() == n ? 0 : target.SelStart();
    if (mvLastPos != -1) {
        // The first pass replaces a selection that is the search text, or
        // else goes on behind the last match.
        const QString selected = target.SelText();
        if (!findText.isEmpty() && replaceText != selected && selected == findText) {
            // The text before the selection goes over as it is, and copied moves behind the
            // selection so that the old characters are not copied again.
            out = text.left(from) + replaceText;
            copied = from + int32_t(selected.size());
            from = copied;
        } else {
            const int32_t selLength = target.SelLength();
            from = std::min(n, mvLastPos + (selLength > 0 ? selLength : m_unselectedMatch));
        }
    }
    while (from < n) {
        // The pane's search of the text as it stood before this run: what
        // lies behind the last replacement is unchanged.
        const int32_t p = target.Find(findText, from, -1, options);
        if (p < 0)
            break;
        if (wholeWord) {
            // The character before is the text as replaced so far.
            const bool wordBefore = p > copied ? IsPaneWordChar(text.at(p - 1)) : !out.isEmpty() && IsPaneWordChar(out.back());
            const bool wordAfter = p + length < n && IsPaneWordChar(text.at(p + length));
            if (wordBefore || wordAfter) {
                // Only the search moves on; copied stays, so the passed-over text is taken along
                // with the next piece.
                from = p + 1;
                continue;
            }
        }
        found = true;
        if (highlight) {
            out += QStringView(text).mid(copied, p - copied);
            out += replaceText;
            copied = p + length;
        }
        // The search resumes behind the match in the old text and never looks at inserted text, so
        // replacing "a" by "aa" comes to an end.
        from = p + length;
    }
    // In "cat, cat" with "dog" for "cat", the matches at 0 and 5 leave copied at 8 and nothing to
    // add. Without any replacement this copies the whole text, and the comparison below finds no
    // change.
    out += QStringView(text).mid(copied);
    if (found)
        FileTexts(cmbReplace, true);
    // The pane still holds its old content here, so its colour runs belong to the old text.
    if (out != text)
        CommitReplacement(out, PaneContent{text, target.ColourRuns()});
    // As the pass that finds nothing more leaves it.
    target.SetSelStart(0);
    mvLastPos = 0;
    m_unselectedMatch = 0;
}

void frmFind::ReplaceAllBackward(const QString& findText, const QString& replaceText)
{
    TextPane& target = Target();
    const QString text = target.Text();
    const int32_t n = int32_t(text.size());
    const int32_t length = int32_t(findText.size());
    const bool wholeWord = chkWW->isChecked();
    const bool highlight = !chkHL->isChecked();
    const Qt::CaseSensitivity cs = chkMC->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;

    // Built from the end: the replaced text from `kept` onwards, in pieces
    // that go in back to front, and its first character (0 while it is
    // empty).
    std::vector<QStringView> pieces;
    int32_t kept = n;
    QChar keptFirst(0);
    const int32_t caret = target.SelStart() == 0 ? n : target.SelStart();
    // The character at a position of the old text, or the first one of the replaced part when the
    // position has reached `kept`.
    const auto firstCharFrom = [&](int32_t at) -> QChar { return at < kept ? text.at(at) : keptFirst; };
    bool found = false;
    int32_t maxStart = caret - length;
    while (true) {
        const int32_t at = LastOccurrence(text, findText, maxStart, cs);
        if (at < 0)
            break;
        if (wholeWord) {
            const QChar before = at > 0 ? text.at(at - 1) : QChar(0);
            const QChar after = at + length < n ? firstCharFrom(at + length) : QChar(0);
            // The same ASCII rule as in IsWholeWord, so Replace all upwards accepts the words that
            // single steps upwards accept.
            if (IsAsciiWordChar(before) || IsAsciiWordChar(after)) {
                maxStart = at - 1;
                continue;
            }
        }
        found = true;
        if (highlight) {
            // First the unchanged text between this match and `kept`, then the replacement. The
            // first piece also carries along whatever lies behind the caret.
            pieces.push_back(QStringView(text).mid(at + length, kept - at - length));
            pieces.push_back(QStringView(replaceText));
            // With an empty replacement the part now begins with the text behind the match. If the
            // match touches `kept` there is no such text, and keptFirst still holds the right
            // character.
            if (!replaceText.isEmpty())
                keptFirst = replaceText.front();
            else if (at + length < kept)
                keptFirst = text.at(at + length);
            kept = at;
        }
        // The next occurrence lies wholly before this one.
        maxStart = at - length;
    }
    QString out;
    // Without a replacement `kept` is still n and `out` stays empty; the same test below keeps
    // that empty string from being taken for the new text.
    if (kept < n) {
        qsizetype size = kept;
        for (const QStringView& piece : pieces)
            size += piece.size();
        out.reserve(size);
        out += QStringView(text).left(kept);
        // The pieces were gathered from the end, so they are joined in reverse. "cat cat" with
        // "dog" gives "", "dog", " ", "dog", which read backwards make "dog dog".
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            out += *it;
    }
    if (found)
        FileTexts(cmbReplace, true);
    if (kept < n && out != text)
        CommitReplacement(out, PaneContent{text, target.ColourRuns()});
    // The same state as after a failed step upwards: from the top, the next one wraps to the end.
    target.SetSelStart(0);
    mvLastPos = target.TextLength();
}

// ------------------------------------------------------------ the window's member

void DocWindow::RFind()
{
    try {
        // The dialog works on a text pane, so it opens only while the text tab is selected.
        if (SelectedTabKey() != TabKey::kText)
            return;
        frmFind form(this, DialogParent());
        TextPane* pane = textView->FocusedPane();
        // The selection is read before Form_Load, which may move the caret to the top, and both
        // msFind and goFindTarget must be set by then because Form_Load uses them.
        form.msFind = pane->SelText();
        goFindTarget = pane;
        form.Form_Load();
        ShowModalForm(form);
        // Does nothing when done has already stored the lists; otherwise they are stored here,
        // before the form is destroyed.
        form.Form_Unload();
    } catch (...) {
        ReportFailure("RFind");
    }
}
