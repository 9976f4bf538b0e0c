// The document window's layout: the panels' widths for several client
// widths, what each panel holds, and the drags of the two bars with the
// ghost that follows the pointer. Figures are twips (15 to the pixel here).

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "listview/listview.h"
#include "platform/splitbar.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "platform/flexgridview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A press, moves and a release on a bar, at points in the bar's own twips.
void Press(QWidget* bar, double x, double y)
{
    const QPointF at(TwipsToPixelsX(x), TwipsToPixelsY(y));
    QMouseEvent e(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

void MoveTo(QWidget* bar, double x, double y)
{
    const QPointF at(TwipsToPixelsX(x), TwipsToPixelsY(y));
    QMouseEvent e(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

void Release(QWidget* bar, double x, double y)
{
    const QPointF at(TwipsToPixelsX(x), TwipsToPixelsY(y));
    QMouseEvent e(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

// The window's client area to a size in twips; its resize lays it out.
void ResizeClient(DocWindow* w, double width, double height)
{
    w->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

}  // namespace

TEST(Layout, PanelWidthsComeFromTheClientWidth)
{
    ASSERT_EQ(TwipsPerPixelX(), 15.0);
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>"));
    struct Case {
        double width;      // the client area
        int32_t wanted;    // iLeftPanelWidth before
        int32_t left;      // the left panel, and iLeftPanelWidth after
        double right;
    };
    const Case cases[] = {
        {12000, 3000, 3000, 8940},  // the right panel reaches the client's right edge
        {12000, 11850, 11850, 90},  // the widest left panel
        {12000, 20000, 11850, 90},  // wider than the window allows
        {1995, 3000, 1845, 90},     // a window narrower than the left panel
        {150, 3000, 0, 90},         // no room for a left panel
        {45, 3000, 0, 0},           // narrower than the bar
        {12000, -500, 0, 11940},    // a negative width becomes 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.wanted);
        w->iLeftPanelWidth = c.wanted;
        ResizeClient(w, c.width, 6000);
        w->SetVSplitPosition();
        EXPECT_EQ(w->iLeftPanelWidth, c.left);
        EXPECT_EQ(TwWidth(w->pctLeft), c.left);
        EXPECT_EQ(TwWidth(w->pctSplit), 60);
        EXPECT_EQ(TwLeft(w->pctSplit), c.left);
        EXPECT_EQ(TwLeft(w->pctRight), c.left + 60);
        EXPECT_EQ(TwWidth(w->pctRight), c.right);
        for (QWidget* panel : {w->pctLeft, static_cast<QWidget*>(w->pctSplit), w->pctRight})
            EXPECT_EQ(TwHeight(panel), 6000);
    }
}

TEST(Layout, PanelContentsFollowTheirPanel)
{
    MainWindowHolder holder;
    auto* x = static_cast<frmXMLEdit*>(OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>")));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<a/>"));
    for (DocWindow* w : {static_cast<DocWindow*>(x), s}) {
        SCOPED_TRACE(w->ClassName().toStdString());
        ResizeClient(w, 12000, 6000);
        const double h = TwHeight(w->txtXPath);
        EXPECT_GE(h, w->IsSchemaWindow() ? 345 : 350);
        const double V = 6000 - h;
        // The tree over the band of the path box (the schema window's box
        // belongs to the compact view; its band stays free).
        EXPECT_EQ(w->tvXMLView->geometry(), QRect(0, 0, TwipsToPixelsX(3000), TwipsToPixelsY(V)));
        if (!w->IsSchemaWindow()) {
            EXPECT_EQ(w->txtXPath->geometry(), QRect(0, TwipsToPixelsY(V), TwipsToPixelsX(3000), TwipsToPixelsY(h)));
        }
        // The views over the band of the tabs; the list and the browser
        // keep 75 twips free on the right.
        const double W = 12000 - 3060;
        EXPECT_EQ(TwTop(w->tbsXML), V);
        EXPECT_EQ(TwHeight(w->tbsXML), h);
        EXPECT_EQ(TwWidth(w->tbsXML), W);
        for (QWidget* view : {static_cast<QWidget*>(w->listView->ListView1), w->IE})
            EXPECT_EQ(view->geometry(), QRect(0, 0, TwipsToPixelsX(W - 75), TwipsToPixelsY(V)));
        for (QWidget* view : {w->textView->pctText, w->tableView->pctTableView})
            EXPECT_EQ(view->geometry(), QRect(0, 0, TwipsToPixelsX(W), TwipsToPixelsY(V)));
        EXPECT_EQ(TwWidth(w->tableView->pctTV), W - TwWidth(w->tableView->vsTableView) - 90);
        // The grids' panel is as tall as its grids (here the empty first one).
        QWidget* grid0 = w->tableView->GridView(0);
        EXPECT_NEAR(TwHeight(w->tableView->pctTV), TwTop(grid0) + TwHeight(grid0) + 150, 15);
        if (!w->IsSchemaWindow()) {
            EXPECT_EQ(TwWidth(w->XmlSchemaView()->txtSchema), W);
        }
    }
    // The compact view: its tree in the left third with the path box under
    // it, the list over four fifths of the rest and the fragment under it.
    CompactView& cv = *s->SchemaCompactView();
    const double CW = TwWidth(cv.pctCompactView);
    const double CH = TwHeight(cv.pctCompactView);
    EXPECT_EQ(TwWidth(cv.tvResView), TwipsToPixelsX(CW / 3) * 15.0);
    EXPECT_EQ(TwTop(s->txtXPath), TwHeight(cv.tvResView));
    EXPECT_EQ(TwWidth(s->txtXPath), TwWidth(cv.tvResView));
    EXPECT_EQ(TwLeft(cv.lvRes), TwWidth(cv.tvResView));
    EXPECT_EQ(TwHeight(cv.lvRes), TwipsToPixelsY(CH / 5 * 4) * 15.0);
    EXPECT_EQ(TwTop(cv.rtxtSeg), TwHeight(cv.lvRes));
    EXPECT_EQ(TwTop(cv.pctCvSh), TwTop(cv.rtxtSeg));
    EXPECT_EQ(TwLeft(cv.pctCvSv), TwWidth(cv.tvResView));
    EXPECT_FALSE(cv.pctCvSv->isHidden());

    // A right panel narrower than 75 twips leaves the list and the browser
    // as they were; one no taller than the band gives every view no height
    // while the tab strip keeps the panel.
    const QRect list = x->listView->ListView1->geometry();
    ResizeClient(x, 120, 300);
    EXPECT_EQ(TwWidth(x->pctRight), 60);
    EXPECT_EQ(x->listView->ListView1->geometry(), list);
    EXPECT_EQ(x->textView->pctText->width(), TwipsToPixelsX(60));
    EXPECT_EQ(x->textView->pctText->height(), 0);  // 1 twip
    EXPECT_EQ(x->tbsXML->geometry().bottom(), x->pctRight->height() - 1);
    EXPECT_EQ(x->tvXMLView->height(), 0);
}

TEST(Layout, TheBarBetweenThePanelsMovesWithItsGhost)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>"));
    ResizeClient(w, 12000, 6000);
    QWidget* bar = w->pctSplit;
    EXPECT_TRUE(w->pctMove->isHidden());

    // A press shows the ghost over the bar; it follows the pointer.
    Press(bar, 30, 900);
    EXPECT_TRUE(w->mbSplitMoving);
    EXPECT_EQ(w->mlSplitStartX, 30);
    EXPECT_EQ(w->mlSplitStartY, 900);
    EXPECT_FALSE(w->pctMove->isHidden());
    EXPECT_EQ(w->pctMove->geometry(), bar->geometry());
    MoveTo(bar, 1530, 900);
    EXPECT_EQ(TwLeft(w->pctMove), 4500);
    EXPECT_EQ(TwWidth(w->pctLeft), 3000);  // nothing moves before the release
    Release(bar, 1530, 900);
    EXPECT_EQ(w->iLeftPanelWidth, 4500);
    EXPECT_EQ(TwWidth(w->pctLeft), 4500);
    EXPECT_EQ(TwLeft(w->pctRight), 4560);
    EXPECT_FALSE(w->mbSplitMoving);
    EXPECT_EQ(w->mlSplitStartX, 0);
    EXPECT_TRUE(w->pctMove->isHidden());

    struct Case {
        double releaseX;  // from a press at 30
        int32_t left;
    };
    const Case cases[] = {
        {30, 4500},       // a click without a move changes nothing
        {-9000, 0},       // past the window's left edge
        {30000, 11850},   // past the right edge: the widest left panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseX);
        Press(bar, 30, 900);
        MoveTo(bar, c.releaseX, 900);
        Release(bar, c.releaseX, 900);
        EXPECT_EQ(w->iLeftPanelWidth, c.left);
        EXPECT_EQ(TwWidth(w->pctLeft), c.left);
        EXPECT_TRUE(w->pctMove->isHidden());
    }
}

TEST(Layout, TheChartBarMovesWithinTheLeftPanelOnly)
{
    MainWindowHolder holder;
    auto* w = static_cast<frmXMLEdit*>(OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a><b/></a>")));
    ResizeClient(w, 12000, 7500);
    // The bar starts where the left panel ended as the window was drawn.
    EXPECT_EQ(TwTop(w->pctLHSplit), 4500);
    EXPECT_TRUE(w->chtAna->isHidden());
    w->SelectTab(QStringLiteral("tableview"));
    ASSERT_FALSE(w->chtAna->isHidden());
    ASSERT_FALSE(w->pctLHSplit->isHidden());
    const double box = TwHeight(w->txtXPath);
    const auto expectSplitAt = [&](double top) {
        EXPECT_EQ(TwTop(w->pctLHSplit), top);
        EXPECT_EQ(TwHeight(w->tvXMLView), top);
        EXPECT_EQ(TwTop(w->chtAna), top + 45);
        EXPECT_EQ(TwHeight(w->chtAna), 7500 - top - 45 - box);
        EXPECT_EQ(TwTop(w->txtXPath), 7500 - box);  // the path box stays at the bottom
    };
    expectSplitAt(4500);

    QWidget* bar = w->pctLHSplit;
    Press(bar, 600, 15);
    EXPECT_FALSE(w->pctMoveH->isHidden());
    EXPECT_EQ(w->pctMoveH->geometry(), bar->geometry().translated(w->pctLeft->pos()));
    MoveTo(bar, 600, -1485);
    EXPECT_EQ(TwTop(w->pctMoveH), 3000);
    Release(bar, 600, -1485);
    expectSplitAt(3000);
    EXPECT_TRUE(w->pctMoveH->isHidden());

    // Released lower than the top of the path box: refused, the drag ends.
    Press(bar, 600, 15);
    Release(bar, 600, 15 + (7500 - box - 3000) + 15);
    expectSplitAt(3000);
    EXPECT_FALSE(w->mbSplitMoving);
    EXPECT_TRUE(w->pctMoveH->isHidden());
    // Released above the panel's top: the distance is taken below it.
    Press(bar, 600, 15);
    Release(bar, 600, 15 - 3000 - 600);
    expectSplitAt(600);

    // The window's height changes; the bar keeps its place, the path box the bottom.
    ResizeClient(w, 12000, 9000);
    EXPECT_EQ(TwTop(w->pctLHSplit), 600);
    EXPECT_EQ(TwTop(w->txtXPath), 9000 - box);
    // Another tab hides the chart and gives the tree the panel again.
    w->SelectTab(QStringLiteral("listview"));
    EXPECT_TRUE(w->chtAna->isHidden());
    EXPECT_TRUE(w->pctLHSplit->isHidden());
    EXPECT_EQ(TwHeight(w->tvXMLView), 9000 - box);
}
