// The address bar, the status bar, the cool bar's bands and the image list.

#include "support/testsupport.h"

#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"
#include "platform/error.h"
#include "platform/statusbar.h"
#include "platform/units.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

// Checks how the main window places its fixed parts, from bare arithmetic up to real widgets. The
// address bar's split is tested first as a plain function in twips, then again in pixels on a
// shown window, so a failure tells the formula apart from its wiring. Tests that measure shown
// widgets load the form, show it and run the event loop before reading a size, because toolbars
// and panels get their real geometry then. Design sizes stay in twips and go through the
// conversion functions, which keeps the checks free of the screen's resolution.
TEST(AddressBar, ComboTakesWhatLabelAndToolbarLeave)
{
    struct Case {
        double pane, label;
        double comboLeft, comboWidth, navigateLeft;
    };
    // The combo gets pane minus label minus 1200 for the toolbar: 7995 - 735 - 1200 = 6060, and
    // the toolbar starts at 735 + 6060 = 6795. Once nothing is left over, the combo is 300 wide
    // whatever the pane, so the toolbar starts at 735 + 300 = 1035 and ends at 2235.
    const Case cases[] = {
        {7995, 735, 735, 6060, 6795},  // the band's width at start
        {1936, 735, 735, 1, 736},      // just wider than label and toolbar
        {1935, 735, 735, 300, 1035},   // exactly as wide: the fixed 300
        {1000, 735, 735, 300, 1035},   // narrower: the toolbar runs past the edge
        {0, 735, 735, 300, 1035},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        const AddressBarGeometry g = LayOutAddressBar(c.pane, c.label);
        EXPECT_EQ(g.labelLeft, 0);
        EXPECT_EQ(g.labelTop, 60);
        EXPECT_EQ(g.navigateTop, 0);
        EXPECT_EQ(g.navigateWidth, 1200);
        EXPECT_EQ(g.comboLeft, c.comboLeft);
        EXPECT_EQ(g.comboWidth, c.comboWidth);
        EXPECT_EQ(g.navigateLeft, c.navigateLeft);
    }
}

TEST(AddressBar, ResizingThePaneLaysOutItsControls)
{
    frmMDIMain w;
    w.MDIForm_Load();
    w.show();
    QApplication::processEvents();
    // Both are read before the pane is resized: the label's width is the offset everything else
    // starts from, and the height is the reference that later layouts must not change.
    const int label = w.lbAddress->width();
    const int comboHeight = w.cmbAddress->height();
    auto expectLayout = [&](int width) {
        SCOPED_TRACE(width);
        EXPECT_EQ(w.pctAddress->width(), width);
        EXPECT_EQ(w.lbAddress->pos(), QPoint(0, TwipsToPixelsY(60)));
        EXPECT_EQ(w.cmbAddress->x(), label);
        // Strictly less, as in the table above: a pane exactly as wide as label and toolbar leaves
        // the combo nothing and so gets the fixed width.
        const int expected = label + TwipsToPixelsX(1200) < width ? width - label - TwipsToPixelsX(1200)
                                                                  : TwipsToPixelsX(300);
        EXPECT_EQ(w.cmbAddress->width(), expected);
        EXPECT_EQ(w.cmbAddress->height(), comboHeight);  // heights are left alone
        EXPECT_EQ(w.tbNavigate->width(), TwipsToPixelsX(1200));
        EXPECT_EQ(w.tbNavigate->pos(), QPoint(label + expected, 0));
    };
    // The band sizes the pane as the window changes size.
    expectLayout(w.pctAddress->width());
    // The pane's new width is read back, not assumed to be 150 more, since the band decides how
    // much of the growth it passes on.
    w.resize(w.width() + 150, w.height());
    QApplication::processEvents();
    expectLayout(w.pctAddress->width());
    // Narrower than the label and the toolbar together.
    w.pctAddress->setMinimumWidth(0);
    // QWidget::resize stops at the minimum width, so 100 is reached because the minimum was
    // dropped first. A visible widget gets its resize event within the call, and no pass of the
    // event loop comes between in which the band could size the pane again.
    w.pctAddress->resize(100, w.pctAddress->height());
    expectLayout(100);

    EXPECT_EQ(w.lbAddress->text(), QStringLiteral("Location:"));
    EXPECT_TRUE(w.cmbAddress->isEditable());
    EXPECT_EQ(w.cmbAddress->insertPolicy(), QComboBox::NoInsert);
}

TEST(StatusBar, PanelOneTakesTheRestPanelTwoFitsItsText)
{
    frmMDIMain w;
    w.MDIForm_Load();
    w.show();
    QApplication::processEvents();
    QLabel* p1 = w.PanelLabel(1);
    QLabel* p2 = w.PanelLabel(2);
    EXPECT_EQ(p1->minimumWidth(), TwipsToPixelsX(1440));
    EXPECT_EQ(p2->minimumWidth(), TwipsToPixelsX(1500));
    EXPECT_TRUE(p1->text().isEmpty());
    EXPECT_TRUE(p2->text().isEmpty());
    EXPECT_EQ(p2->width(), TwipsToPixelsX(1500));
    EXPECT_GT(p1->width(), p2->width());  // the rest of the bar

    // Wider than the panel's 1500 twips (100 pixels at 96 dpi), so panel 2 has to grow while panel
    // 1 gives way, though not below its own minimum.
    const QString longText = QStringLiteral("Ln 123456 , Col 7890123 and a good deal more text besides");
    StatusBar1().SetPanelText(2, longText);
    QApplication::processEvents();
    EXPECT_EQ(p2->text(), longText);
    EXPECT_GE(p2->width(), p2->fontMetrics().horizontalAdvance(longText));
    EXPECT_GE(p1->width(), TwipsToPixelsX(1440));

    // Resting the mouse on a toolbar button leaves the panels as they are.
    StatusBar1().SetPanelText(1, QStringLiteral("Node not found"));
    for (QToolBar* tb : {w.tbFileEdit, w.tbCommonEdit, w.tbListEdit, w.tbTextEdit, w.tbNavigate}) {
        for (QAction* a : tb->actions()) {
            QWidget* button = tb->widgetForAction(a);
            if (a->isSeparator() || !button)
                continue;
            // The enter event is sent by hand, so the outcome does not hang on where the mouse is.
            // A status tip would show up as a temporary message, and QStatusBar hides its ordinary
            // widgets under one; hence both the message and the panel's visibility are checked.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(button, &enter);
            EXPECT_TRUE(w.StatusBarWidget()->currentMessage().isEmpty()) << a->objectName().toStdString();
            EXPECT_TRUE(p1->isVisible()) << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(p1->text(), QStringLiteral("Node not found"));
}

TEST(CoolBar, FiveBandsInTwoRows)
{
    frmMDIMain w;
    struct Band {
        const char* key;
        int minWidth, width;
        bool newRow;
    };
    // In twips, from the form as constructed, without loading it. Bands count from 1 and this
    // array from 0. The fifth band opens the second row, and its 7995 is the first pane width in
    // the address bar table.
    const Band bands[] = {{"fileedit", 2055, 2055, false},
                          {"commonedit", 3525, 3525, false},
                          {"listedit", 3195, 3195, false},
                          {"textedit", 2640, 2640, false},
                          {"navigate", 3000, 7995, true}};
    ASSERT_EQ(w.CoolBar1.Count(), 5);
    for (int i = 1; i <= 5; ++i) {
        const CoolBand& b = w.CoolBar1.Band(i);
        EXPECT_EQ(b.key, QString::fromLatin1(bands[i - 1].key));
        EXPECT_EQ(b.minWidth, bands[i - 1].minWidth);
        EXPECT_EQ(b.minHeight, 360);
        EXPECT_EQ(b.width, bands[i - 1].width);
        EXPECT_EQ(w.toolBarBreak(b.bar), bands[i - 1].newRow);
        EXPECT_EQ(w.toolBarArea(b.bar), Qt::TopToolBarArea);
        EXPECT_EQ(b.bar->allowedAreas(), Qt::TopToolBarArea);  // a band cannot be dragged out of the cool bar
    }
    EXPECT_THROW(w.CoolBar1.Band(6), AppError);

    // The nesting checked below is toolbar in pane, pane in the band's bar. Band 5 differs in that
    // its pane is the address bar, which holds the toolbar next to the label and the combo.
    w.Add_CoolBar();
    EXPECT_EQ(w.tbFileEdit->parentWidget(), w.picFileEdit);
    EXPECT_EQ(w.picFileEdit->parentWidget(), w.CoolBar1.Band(1).bar);
    EXPECT_EQ(w.pctAddress->parentWidget(), w.CoolBar1.Band(5).bar);
    EXPECT_EQ(w.tbNavigate->parentWidget(), w.pctAddress);
    EXPECT_GE(w.CoolBar1.Band(2).bar->minimumWidth(), TwipsToPixelsX(3525));
}

// With its two rows the cool bar is 1,140 twips high, and no band is lower
// than its 360 twips.
TEST(CoolBar, TwoRowsMakeItsHeight)
{
    frmMDIMain w;
    w.MDIForm_Load();
    w.show();
    QApplication::processEvents();
    const int top = w.CoolBar1.Band(1).bar->geometry().top();
    // QRect::bottom is top + height - 1, so one is added to get the edge itself.
    const int bottom = w.CoolBar1.Band(5).bar->geometry().bottom() + 1;
    EXPECT_EQ(bottom - top, TwipsToPixelsY(1140));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_GE(w.CoolBar1.Band(i).bar->height(), TwipsToPixelsY(360)) << i;
        // Bands 1 to 4 share the first row's top. The fifth starts half the total height lower:
        // 570 of 1140 twips, or 38 of 76 pixels at 96 dpi.
        EXPECT_EQ(w.CoolBar1.Band(i).bar->y(), i < 5 ? top : top + TwipsToPixelsY(570)) << i;
    }
}

TEST(ImageList, ThirtyFiveKeysEachWithAPicture)
{
    const ToolbarImageList list;
    const QStringList keys{"new",        "open",        "save",          "print",    "cut",      "copy",
                           "paste",      "delete",      "undo",          "redo",     "find",     "go",
                           "back",       "forward",     "uponelevel",    "element",  "attribute", "comment",
                           "text",       "moveup",      "movedown",      "moveuplevel", "movedownlevel",
                           "closetag",   "validate",    "listview",      "quote",    "apostraphe", "lt",
                           "gt",         "amp",         "az",            "za",       "comment2", "popedit"};
    EXPECT_EQ(list.Keys(), keys);
    QList<QImage> seen;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const QIcon icon = list.Icon(key);
        const QImage image = icon.pixmap(16, 16).toImage();
        // An assertion, since the loop below reads pixels up to (15, 15) and needs them to exist.
        ASSERT_EQ(image.size(), QSize(16, 16));
        // Something is drawn at 16 pixels, and no two pictures are the same.
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 8);
        // Comparing with all pictures seen so far catches one registered under two keys, such as
        // "comment" and "comment2".
        for (const QImage& other : seen)
            EXPECT_NE(image, other);
        seen << image;
    }
    EXPECT_THROW(list.Icon(QStringLiteral("nosuchkey")), AppError);
    EXPECT_FALSE(ApplicationIcon().isNull());
}
