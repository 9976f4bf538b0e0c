// The text view's two panes side by side: the layout from iLeftTextWidth, the
// drag of the split bar with its ghost, and the halving of "Split Editor".
// All lengths in twips.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "textview/textview.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A text area W by H twips (15 twips to the pixel here).
void SetArea(DocWindow* w, int32_t W, int32_t H = 1500)
{
    w->textView->pctText->resize(TwipsToPixelsX(W), TwipsToPixelsY(H));
    QApplication::processEvents();
}

// First pane, bar and second pane: left and width of each.
std::vector<int32_t> Layout(const DocWindow* w)
{
    const TextView& v = *w->textView;
    return {v.PaneRect(1).Left, v.PaneRect(1).Width, v.SplitBarRect().Left, v.SplitBarRect().Width,
            v.PaneRect(2).Left, v.PaneRect(2).Width};
}

// Drags the bar from a press 30 twips into it to where its left edge is at p.
void Drag(DocWindow* w, int32_t p)
{
    TextView& v = *w->textView;
    const float press = 30;
    v.pctSplitText_MouseDown(1, 0, press, 10);
    v.pctSplitText_MouseMove(1, 0, press + float(p - v.SplitBarRect().Left), 10);
    v.pctSplitText_MouseUp(1, 0, press + float(p - v.SplitBarRect().Left), 10);
}

class SplitPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = OpenTestWindow(false, QStringLiteral("split.xml"), QStringLiteral("<a/>"));
        w->SelectTab(QStringLiteral("textview"));
        SetArea(w, 3060);
    }
    MainWindowHolder holder;
    DocWindow* w = nullptr;
};

}  // namespace

TEST_F(SplitPanes, NewWindowIsUnsplit)
{
    // The first pane W - 200, the bar at W - 200, a 50 wide strip of the
    // second pane after it, 90 short of the right edge; all of the height.
    EXPECT_EQ(Layout(w), (std::vector<int32_t>{0, 2860, 2860, 60, 2920, 50}));
    for (const TwipsRect& r : {w->textView->PaneRect(1), w->textView->SplitBarRect(), w->textView->PaneRect(2)}) {
        EXPECT_EQ(r.Top, 0);
        EXPECT_EQ(r.Height, 1500);
    }
    // The widgets stand there in pixels.
    EXPECT_EQ(w->rtxtXML->geometry(), TwipsToPixels(w->textView->PaneRect(1)));
    EXPECT_EQ(w->textView->pctSplitText->geometry(), TwipsToPixels(w->textView->SplitBarRect()));
    EXPECT_EQ(w->rtxtXML2->geometry(), TwipsToPixels(w->textView->PaneRect(2)));
    EXPECT_TRUE(w->rtxtXML2->isVisible());
    EXPECT_EQ(w->textView->pctSplitText->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(SplitPanes, DropsOfTheBar)
{
    const struct {
        int32_t drop;           // the bar's left edge where it is dropped
        int32_t leftTextWidth;  // iLeftTextWidth after
        std::vector<int32_t> layout;
    } cases[] = {
        {1200, 1200, {0, 1200, 1200, 60, 1260, 1710}},   // split: the second pane W - p - 150
        {180, 180, {0, 180, 180, 60, 240, 2730}},        // the smallest first pane
        {179, 100000, {0, 2860, 2860, 60, 2920, 50}},    // too near the left edge
        {3000, 100000, {0, 2860, 2860, 60, 2920, 50}},   // within 60 of the right edge
        {-500, 100000, {0, 2860, 2860, 60, 2920, 50}},   // left of the area
        {2990, 2990, {0, 2860, 2860, 60, 2920, 50}},     // kept, but not shown split
    };
    for (const auto& c : cases) {
        w->iLeftTextWidth = 1000000;
        w->textView->SetTextViewPos();
        Drag(w, c.drop);
        EXPECT_EQ(w->iLeftTextWidth, c.leftTextWidth) << c.drop;
        EXPECT_EQ(Layout(w), c.layout) << c.drop;
        EXPECT_FALSE(w->mbSplitMoving);
        EXPECT_FALSE(w->pctMove->isVisible());
    }
    // The split kept at 2990 shows once the area is wider than 2990 + 200.
    SetArea(w, 3300);
    EXPECT_EQ(Layout(w), (std::vector<int32_t>{0, 2990, 2990, 60, 3050, 160}));
}

// A place in twips as a control takes it: on the nearest whole pixel.
int32_t OnPixels(int32_t twips) { return int32_t(PixelsToTwipsX(TwipsToPixelsX(twips))); }

// Where the ghost of a vertical bar stands, in the window's twips.
TwipsRect GhostRect(const DocWindow* w)
{
    const QWidget* g = w->pctMove;
    return TwipsRect{int32_t(TwLeft(g)), int32_t(TwTop(g)), int32_t(TwWidth(g)), int32_t(TwHeight(g))};
}

TEST_F(SplitPanes, GhostFollowsTheDrag)
{
    TextView& v = *w->textView;
    w->iLeftTextWidth = 1200;
    v.SetTextViewPos();
    const QPoint area = v.pctText->mapTo(w, QPoint(0, 0));
    const int32_t areaLeft = int32_t(PixelsToTwipsX(area.x()));
    const int32_t areaTop = int32_t(PixelsToTwipsY(area.y()));

    // A move or a release without a press does nothing.
    v.pctSplitText_MouseMove(0, 0, 300, 10);
    v.pctSplitText_MouseUp(1, 0, 300, 10);
    EXPECT_EQ(w->iLeftTextWidth, 1200);
    EXPECT_FALSE(w->pctMove->isVisible());

    // The press shows the ghost over the bar, in the window's twips.
    v.pctSplitText_MouseDown(1, 0, 30.4f, 99.6f);
    EXPECT_TRUE(w->mbSplitMoving);
    EXPECT_EQ(w->mlSplitStartX, 30);
    EXPECT_EQ(w->mlSplitStartY, 100);
    EXPECT_TRUE(w->pctMove->isVisible());
    EXPECT_EQ(GhostRect(w), (TwipsRect{areaLeft + 1200, areaTop, 60, 1500}));
    // It moves sideways with the pointer; past the area's left edge it rests there.
    v.pctSplitText_MouseMove(1, 0, 30 + 500, 10);
    EXPECT_EQ(GhostRect(w).Left, OnPixels(areaLeft + 1700));  // a control stands on whole pixels
    v.pctSplitText_MouseMove(1, 0, 30 - 1500, 10);
    EXPECT_EQ(GhostRect(w).Left, areaLeft);
    // Nothing else changes while dragging.
    EXPECT_EQ(w->iLeftTextWidth, 1200);
    v.pctSplitText_MouseUp(1, 0, 30 + 300, 10);
    EXPECT_EQ(w->iLeftTextWidth, 1500);
    EXPECT_FALSE(w->pctMove->isVisible());
    EXPECT_EQ(w->mlSplitStartX, 0);
}

TEST_F(SplitPanes, SplitEditorHalvesUntilTheNextResize)
{
    holder.main().mnuSplitEditor_Click();
    EXPECT_EQ(Layout(w), (std::vector<int32_t>{0, 1500, 1500, 60, 1560, 1410}));
    EXPECT_EQ(w->iLeftTextWidth, 1000000);
    EXPECT_EQ(w->rtxtXML->geometry(), TwipsToPixels(w->textView->PaneRect(1)));
    // The Window menu's "Split" does the same.
    SetArea(w, 3060, 1200);
    holder.main().mnuWinSplit_Click();
    EXPECT_EQ(Layout(w), (std::vector<int32_t>{0, 1500, 1500, 60, 1560, 1410}));
    // The next resize lays the area out from iLeftTextWidth again.
    SetArea(w, 3060, 1500);
    EXPECT_EQ(Layout(w), (std::vector<int32_t>{0, 2860, 2860, 60, 2920, 50}));
}

TEST_F(SplitPanes, NarrowArea)
{
    const struct {
        int32_t W;
        std::vector<int32_t> layout;
    } cases[] = {
        {195, {0, 0, 0, 60, 60, 45}},  // the second pane |W - 150|
        {45, {0, 0, 0, 60, 60, 0}},    // no room for it
    };
    for (const auto& c : cases) {
        SetArea(w, c.W);
        EXPECT_EQ(Layout(w), c.layout) << c.W;
    }
}

// The second pane's strip of the unsplit view shows no text: a large text
// (coloured in no pane, so copied as plain text) is held there as in a hidden
// pane, and taken once the view is split.
TEST_F(SplitPanes, StripHoldsItsTextUntilSplit)
{
    QString large = QStringLiteral("<r>\r\n");
    while (large.size() <= 409600)
        large += QStringLiteral("\t<a x=\"1\"/>\r\n");
    large += QStringLiteral("</r>");
    w->SetRichText(large);
    EXPECT_EQ(w->rtxtXML2->Text(), large);
    EXPECT_NE(w->rtxtXML2->text(), large);
    EXPECT_EQ(w->rtxtXML->text(), large);
    Drag(w, 1200);
    EXPECT_EQ(w->rtxtXML2->text(), large);
}
