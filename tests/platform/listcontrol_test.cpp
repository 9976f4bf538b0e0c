/*
 * Drives a list control through its own calls, a simulated click and key presses, and checks its
 * items, selection, views, geometry, label editing and drawing. Tests that need a laid-out view
 * build a ShownList, a visible control with known column widths, and call Pump so that pending
 * events are handled before positions are read. Expected failures go through ErrorOf, which turns
 * a raised error into a number to compare. Two units meet here: Qt's rectangles are in pixels,
 * while HitTest and the column calls work in twips.
 */
#include "platform/error.h"
#include "platform/imagelist.h"
#include "platform/listcontrol.h"
#include "platform/units.h"
#include "support/testsupport.h"
#include "support/windowhelper.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives 0 when f raises nothing, so a call that wrongly succeeds fails the comparison with its
// error number. Exceptions other than AppError pass through to the test framework.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

// Handling one event can post others, such as a layout followed by a repaint; the repeated rounds
// give those their turn as well.
void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A shown list with the three columns, 100, 200 and 150 pixels wide, and
// `rows` items keyed "k1", "k2", ... with texts "n1", "n2", ...
struct ShownList {
    ListControl list;
    explicit ShownList(int rows = 0)
    {
        list.SetColumnHeaders({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Text")});
        // Widths go in as twips: at 15 twips to the pixel, 100 pixels are 1500.
        list.SetColumnWidth(ListColumn::Name, PixelsToTwipsX(100));
        list.SetColumnWidth(ListColumn::Value, PixelsToTwipsX(200));
        list.SetColumnWidth(ListColumn::Text, PixelsToTwipsX(150));
        for (int i = 1; i <= rows; ++i) {
            ListItem item =
                list.Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("n%1").arg(i), NODE_ELEMENT, NODE_ELEMENT);
            item.SetSubItem(ListColumn::Value, QStringLiteral("v%1").arg(i));
        }
        // The 400 pixels are narrower than the 450 of the three columns together, which leaves the
        // report view at least 50 pixels to scroll sideways.
        list.resize(400, 300);
        list.show();
        Pump();
    }
    // The centre of a cell, in twips of the control.
    QPointF Centre(int index, int column) const
    {
        // visualRect counts from the viewport's corner, HitTest from the control's. Without the
        // mapping the point would be off by what lies above and left of the viewport, such as the
        // header in the report view.
        QAbstractItemView* view = list.CurrentView();
        const QRect r = view->visualRect(list.IndexOf(list.Item(index), column))
                            .translated(view->viewport()->mapTo(&list, QPoint(0, 0)));
        return {PixelsToTwipsX(r.center().x()), PixelsToTwipsY(r.center().y())};
    }
    ListItem Hit(const QPointF& p) const { return list.HitTest(float(p.x()), float(p.y())); }
};

// Hooks of a test: each event runs the function given for it, if any.
struct Hooks : ListControlEvents {
    std::function<void(int16_t&)> before;
    std::function<void(int16_t&, QString&)> after;
    // Both counters go up whether or not a function is set, so a test can tell that an event never
    // came.
    int befores = 0;
    int afters = 0;
    void BeforeLabelEdit(int16_t& Cancel) override
    {
        ++befores;
        if (before)
            before(Cancel);
    }
    // NewString is a reference: what the hook leaves in it is what the control gets back.
    void AfterLabelEdit(int16_t& Cancel, QString& NewString) override
    {
        ++afters;
        if (after)
            after(Cancel, NewString);
    }
};

// sendEvent delivers at once, so the widget has handled both events when this returns; only work
// it posted for later still needs a Pump.
void Press(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(ListControl, KeysAreUniqueItemsCountFromOneAndHandlesOutliveNoItem)
{
    ListControl list;
    // Position 0 appends; positions from 1 up insert at that place.
    ListItem a = list.Add(0, QStringLiteral("k1"), QStringLiteral("a"));
    ListItem b = list.Add(0, QStringLiteral("k2"), QStringLiteral("b"));
    ListItem x = list.Add(0, QString(), QStringLiteral("x"));
    list.Add(0, QString(), QStringLiteral("y"));  // items without a key may repeat
    EXPECT_EQ(ErrorOf([&] { list.Add(0, QStringLiteral("k1"), QStringLiteral("again")); }), ErrNo::KeyNotUnique);
    // The refused duplicate has left nothing behind: still the four items added before it.
    EXPECT_EQ(list.Count(), 4);
    for (int bad : {0, 5})
        EXPECT_EQ(ErrorOf([&] { list.Item(bad); }), ErrNo::IndexOutOfBounds) << bad;
    EXPECT_EQ(ErrorOf([&] { list.Add(6, QStringLiteral("k6"), QString()); }), ErrNo::IndexOutOfBounds);
    // Item raises for an unknown key, whereas Find answers with a null handle.
    EXPECT_EQ(ErrorOf([&] { list.Item(QStringLiteral("none")); }), ErrNo::ElementNotFound);
    EXPECT_TRUE(list.Find(QStringLiteral("none")).IsNull());
    // The two items added without a key count as holders of the empty key; after Clear this turns
    // false.
    EXPECT_TRUE(list.HasKey(QString()));

    // An item put in between moves the ones after it down.
    ListItem between = list.Add(2, QStringLiteral("k3"), QStringLiteral("between"));
    EXPECT_EQ(between.Index(), 2);
    EXPECT_EQ(b.Index(), 3);
    // The order is now a, between, b, x, y. Handles follow their items, so x is found at 4
    // although it was added third.
    EXPECT_EQ(list.Item(4), x);
    EXPECT_EQ(list.Item(QStringLiteral("k2")), b);

    // A key another item holds is refused; a new one replaces the old.
    EXPECT_EQ(ErrorOf([&] { a.SetKey(QStringLiteral("k2")); }), ErrNo::KeyNotUnique);
    // A refused SetKey leaves the old key in force.
    EXPECT_EQ(a.Key(), QStringLiteral("k1"));
    a.SetKey(QStringLiteral("k9"));
    EXPECT_EQ(list.Find(QStringLiteral("k9")), a);
    EXPECT_TRUE(list.Find(QStringLiteral("k1")).IsNull());
    list.Add(0, QStringLiteral("k1"), QStringLiteral("k1 free again"));

    list.Remove(QStringLiteral("k3"));
    // A handle whose item is gone raises on access; Exists is the question that can still be asked
    // of it.
    EXPECT_EQ(ErrorOf([&] { between.Text(); }), ErrNo::ElementNotFound);
    EXPECT_FALSE(between.Exists());
    EXPECT_EQ(b.Index(), 2);
    EXPECT_FALSE(list.HasKey(QStringLiteral("k3")));
    // A slot given to a new item is no longer the old handle's.
    ListItem reused = list.Add(0, QStringLiteral("k3"), QStringLiteral("new"));
    // The same key "k3" does not bring the old handle back to life: handles stand for one item,
    // not for whatever holds its key.
    EXPECT_NE(reused, between);
    EXPECT_EQ(ErrorOf([&] { between.Index(); }), ErrNo::ElementNotFound);

    // Keys of the tree's node form are kept as numbers; the same text
    // found either way, a near miss being another key.
    ListItem node = list.AddKeyed(0, 1, 57, QStringLiteral("node"));
    // AddKeyed took the numbers 1 and 57; the key reads back as the text made of them.
    EXPECT_EQ(node.Key(), QStringLiteral("<1>57"));
    EXPECT_EQ(list.Find(QStringLiteral("<1>57")), node);
    EXPECT_EQ(ErrorOf([&] { list.Add(0, QStringLiteral("<1>57"), QString()); }), ErrNo::KeyNotUnique);
    // Read as numbers, "<01>57" would be 1 and 57 again and collide with node. It must stay a key
    // of its own, as its text differs.
    ListItem near = list.Add(0, QStringLiteral("<01>57"), QStringLiteral("leading zero"));
    ListItem attribute = list.Add(0, QStringLiteral("<1>57/id"), QStringLiteral("id"));
    EXPECT_EQ(list.Find(QStringLiteral("<01>57")), near);
    EXPECT_EQ(list.Find(QStringLiteral("<1>57/id")), attribute);
    // From here keys change between the two forms: this one from plain text to the number form,
    // node's below the other way. Each time the old key must be freed and the new one found.
    attribute.SetKey(QStringLiteral("<1>58"));
    EXPECT_EQ(list.Find(QStringLiteral("<1>58")), attribute);
    EXPECT_FALSE(list.HasKey(QStringLiteral("<1>57/id")));
    EXPECT_EQ(ErrorOf([&] { near.SetKey(QStringLiteral("<1>58")); }), ErrNo::KeyNotUnique);
    node.SetKey(QStringLiteral("<1>57/lang"));
    EXPECT_FALSE(list.HasKey(QStringLiteral("<1>57")));
    EXPECT_EQ(list.Item(QStringLiteral("<1>57/lang")), node);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.HasKey(QString()));
    EXPECT_EQ(ErrorOf([&] { b.Key(); }), ErrNo::ElementNotFound);
    // A handle that never belonged to a list raises ObjectNotSet, unlike one whose item was
    // removed.
    EXPECT_EQ(ErrorOf([] { ListItem().Key(); }), ErrNo::ObjectNotSet);
}

TEST(ListControl, OneSelectionServesEveryViewAndTheSelectedItemIsTheCurrentOne)
{
    ShownList s(6);
    ListControl& list = s.list;
    // SetSelected adds to the selection, and so does SetSelectedItem on the next line: item 2
    // stays selected while 5 becomes the current one.
    list.Item(2).SetSelected(true);
    list.SetSelectedItem(list.Item(5));
    EXPECT_EQ(list.SelectedItem(), list.Item(5));
    EXPECT_EQ(list.SelectedItems(), (QList<ListItem>{list.Item(2), list.Item(5)}));
    // The current item deselected: the first selected one stands for the selection.
    list.Item(5).SetSelected(false);
    EXPECT_EQ(list.SelectedItem(), list.Item(2));
    // No current item: the selection stays as it is.
    list.SetSelectedItem({});
    EXPECT_EQ(list.SelectedItem(), list.Item(2));
    list.SetSelectedItem(list.Item(4));
    for (int16_t mode : {lvwIcon, lvwSmallIcon, lvwList, lvwReport}) {
        list.SetView(mode);
        // The views share one selection model, which is why a change of view keeps the selection
        // and the current item.
        EXPECT_EQ(list.CurrentView()->selectionModel(), list.Selection()) << mode;
        EXPECT_EQ(list.SelectedItem(), list.Item(4)) << mode;
        EXPECT_TRUE(list.CurrentView()->isVisible()) << mode;
    }
    // A click in the icon view, which shows the names only, selects the row.
    list.SetView(lvwList);
    // The view just switched to has to be laid out before visualRect gives the place to click.
    Pump();
    QWidget* viewport = list.IconView()->viewport();
    SendClick(viewport, list.IconView()->visualRect(list.IndexOf(list.Item(3))).center());
    // Items 2 and 4 were selected until now; a plain click replaces them.
    EXPECT_EQ(list.SelectedItems(), QList<ListItem>{list.Item(3)});
    EXPECT_TRUE(list.Selection()->isSelected(list.IndexOf(list.Item(3), 2)));
    list.SetView(lvwReport);
    list.ClearSelection();
    EXPECT_TRUE(list.SelectedItem().IsNull());
    EXPECT_TRUE(list.SelectedItems().isEmpty());
    list.SelectAll();
    EXPECT_EQ(list.SelectedItems().size(), 6);
}

TEST(ListControl, EachViewModeShowsTheRowsWhereItsHitTestFindsThem)
{
    ImageList images;
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QPixmap large(32, 32);
    large.fill(Qt::blue);
    images.Add(QStringLiteral("small"), QIcon(small));
    images.Add(QStringLiteral("large"), QIcon(large));
    // Starts empty because ShownList gives its rows the same number for both pictures, and this
    // test has to tell the two apart.
    ShownList s(0);
    ListControl& list = s.list;
    list.SetImageList(&images);
    // The icons' pictures stand at their kinds' numbers: "small" at 1, "large" at 2.
    for (int i = 1; i <= 5; ++i)
        list.Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("name %1").arg(i), NODE_ATTRIBUTE, NODE_ELEMENT);
    Pump();
    for (int16_t mode : {lvwIcon, lvwSmallIcon, lvwList, lvwReport}) {
        SCOPED_TRACE(mode);
        list.SetView(mode);
        Pump();
        EXPECT_EQ(list.View(), mode);
        EXPECT_EQ(list.CurrentView() == list.ReportView(), mode == lvwReport);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FALSE(list.CurrentView()->visualRect(list.IndexOf(list.Item(i))).isEmpty()) << i;
            // Goes full circle: the cell's centre in pixels becomes twips, and the hit test must
            // lead back to the same item.
            EXPECT_EQ(s.Hit(s.Centre(i, 0)), list.Item(i)) << i;
        }
        EXPECT_EQ(list.GetFirstVisible(), list.Item(1));
        // Large icons show the item's Icon, the other views its SmallIcon.
        const QIcon shown = list.Model()->data(list.IndexOf(list.Item(1)), Qt::DecorationRole).value<QIcon>();
        // The centre pixel tells the pictures apart. NODE_ATTRIBUTE is 2, the blue "large" one,
        // and NODE_ELEMENT is 1, the red "small" one.
        EXPECT_EQ(shown.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(mode == lvwIcon ? Qt::blue : Qt::red));
    }
    for (int16_t bad : {-1, 4})
        EXPECT_EQ(ErrorOf([&] { list.SetView(bad); }), ErrNo::InvalidPropertyValue) << bad;
    // The refused modes leave the last valid one, set at the end of the loop above.
    EXPECT_EQ(list.View(), lvwReport);
}

TEST(ListControl, GeometryIsTheControlsOwnTwipsAndItsRectanglesArePixels)
{
    // Sixty rows do not fit into 300 pixels of height, so the view can scroll down.
    ShownList s(60);
    ListControl& list = s.list;
    QTreeView* report = list.ReportView();
    // A row is found whichever column is hit; not right of the last column,
    // nor in the header.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(s.Hit(s.Centre(3, column)), list.Item(3)) << column;
    const QPointF cell = s.Centre(3, 2);
    // The columns end 450 pixels from the viewport's left edge, so 455 is just past them; the
    // height is that of a real row, so only the column decides.
    EXPECT_TRUE(list.HitTest(float(PixelsToTwipsX(455)), float(cell.y())).IsNull());
    EXPECT_TRUE(list.HitTest(float(cell.x()), float(PixelsToTwipsY(2))).IsNull());

    // The row's rectangle spans the columns; the label lies right of the icon
    // within the first column; the item's own position is the first column's.
    const ListRect row = list.ItemRect(2, lvirSelectBounds);
    const QRect first = report->visualRect(list.IndexOf(list.Item(3))).translated(
        report->viewport()->mapTo(&list, QPoint(0, 0)));
    EXPECT_EQ(row.Left, first.left());
    EXPECT_EQ(row.Top, first.top());
    // Bottom and Right lie one past the last pixel, so plain subtraction gives the size, here 100
    // + 200 + 150 = 450 across.
    EXPECT_EQ(row.Bottom - row.Top, first.height());
    EXPECT_EQ(row.Right - row.Left, 450);
    EXPECT_EQ(list.ItemRect(2, lvirBounds), row);
    const ListRect icon = list.ItemRect(2, lvirIcon);
    const ListRect label = list.ItemRect(2, lvirLabel);
    EXPECT_GE(label.Left, icon.Right);
    EXPECT_LE(label.Right, first.left() + 100);
    EXPECT_GE(label.Top, row.Top);
    EXPECT_LE(label.Bottom, row.Bottom);
    EXPECT_DOUBLE_EQ(list.Item(3).Top(), PixelsToTwipsY(first.top()));
    EXPECT_DOUBLE_EQ(list.Item(3).Height(), PixelsToTwipsY(first.height()));
    EXPECT_DOUBLE_EQ(list.Item(3).Width(), PixelsToTwipsX(100));
    // With 60 items the last index is 59. On the next line the index is good and the part code 4
    // is what is refused.
    EXPECT_EQ(ErrorOf([&] { list.ItemRect(60, lvirLabel); }), ErrNo::IndexOutOfBounds);
    EXPECT_EQ(ErrorOf([&] { list.ItemRect(0, 4); }), ErrNo::InvalidPropertyValue);

    // Scrolled: the first visible item follows, rows above have negative
    // tops, and the columns' left edges move with the horizontal scroll.
    EXPECT_EQ(list.GetFirstVisible(), list.Item(1));
    report->scrollTo(list.IndexOf(list.Item(30)), QAbstractItemView::PositionAtTop);
    Pump();
    EXPECT_EQ(list.GetFirstVisible(), list.Item(30));
    EXPECT_LT(list.ItemRect(0, lvirLabel).Top, 0);
    // Taken before the sideways scroll, as the reference for the shift of 40 pixels, or 600 twips,
    // checked below.
    const double left = list.ColumnLeft(ListColumn::Value);
    EXPECT_DOUBLE_EQ(left, list.ColumnLeft(ListColumn::Name) + list.ColumnWidth(ListColumn::Name));
    report->horizontalScrollBar()->setValue(40);
    Pump();
    EXPECT_DOUBLE_EQ(list.ColumnLeft(ListColumn::Value), left - PixelsToTwipsX(40));
    EXPECT_DOUBLE_EQ(list.ColumnWidth(ListColumn::Value), PixelsToTwipsX(200));
}

TEST(ListControl, TheLabelEditAsksBeforeItOpensAndAfterItEnds)
{
    struct Case {
        const char* name;
        bool cancelBefore;
        bool cancelAfter;
        const char* rewrite;  // what the after hook makes of the text (nullptr: nothing)
        bool escape;
        bool removeInAfter;
        const char* text;  // item 2's text afterwards
        int befores;
        int afters;
    };
    // The last two numbers count the hook calls. An edit refused at the start or left with Esc
    // never reaches the after hook. When the hook removes item 2, the former item 3 moves up, so
    // "n3" is read there and the typed text lands nowhere.
    const Case cases[] = {
        {"accepted", false, false, nullptr, false, false, "typed", 1, 1},
        {"refused before it opens", true, false, nullptr, false, false, "n2", 1, 0},
        {"refused when it ends: the old text stays", false, true, nullptr, false, false, "n2", 1, 1},
        {"the hook's text is taken", false, false, "hooked", false, false, "hooked", 1, 1},
        {"Esc abandons it without the hook", false, false, nullptr, true, false, "n2", 1, 0},
        {"the hook removes the item", false, false, nullptr, false, true, "n3", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownList s(3);
        ListControl& list = s.list;
        Hooks hooks;
        hooks.before = [&](int16_t& cancel) {
            EXPECT_EQ(list.SelectedItem(), list.Item(2));
            cancel = c.cancelBefore ? 1 : 0;
        };
        hooks.after = [&](int16_t& cancel, QString& text) {
            // The typed text reaches the hook before the item takes it, which is what lets the
            // hook rewrite or refuse it.
            EXPECT_EQ(text, QStringLiteral("typed"));
            if (c.rewrite)
                text = QString::fromLatin1(c.rewrite);
            if (c.removeInAfter)
                list.Remove(2);
            cancel = c.cancelAfter ? 1 : 0;
        };
        list.SetEvents(&hooks);
        list.SetSelectedItem(list.Item(2));
        // The edit box is found below through the application's focus widget, so the list needs
        // the focus first.
        list.setFocus();
        list.StartLabelEdit();
        Pump();
        EXPECT_EQ(list.LabelEditing(), !c.cancelBefore);
        // A refused edit has no box to type into. Should an edit be open without a focused box,
        // the block is skipped and the check that editing has ended fails.
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()); box && list.LabelEditing()) {
            EXPECT_EQ(box->text(), QStringLiteral("n2"));
            box->setText(QStringLiteral("typed"));
            Press(box, c.escape ? Qt::Key_Escape : Qt::Key_Return);
            Pump();
        }
        EXPECT_FALSE(list.LabelEditing());
        EXPECT_EQ(list.Item(2).Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(hooks.befores, c.befores);
        EXPECT_EQ(hooks.afters, c.afters);
        // hooks is declared after s and so destroyed before it; detaching keeps the list from
        // holding a pointer to a dead object.
        list.SetEvents(nullptr);
    }
}

TEST(ListControl, TheDropHighlightIsDrawnAsSelectedAndGoesWithItsItem)
{
    ShownList s(3);
    ListControl& list = s.list;
    list.SetDropHighlight(list.Item(2));
    EXPECT_EQ(list.DropHighlight(), list.Item(2));
    // Column 1, not the name: the highlight covers the whole row.
    const QModelIndex value = list.IndexOf(list.Item(2), 1);
    EXPECT_EQ(list.Model()->data(value, Qt::BackgroundRole).value<QBrush>(),
              QGuiApplication::palette().brush(QPalette::Highlight));
    EXPECT_FALSE(list.Model()->data(list.IndexOf(list.Item(1)), Qt::BackgroundRole).isValid());
    list.SetDropHighlight({});
    EXPECT_TRUE(list.DropHighlight().IsNull());
    list.SetDropHighlight(list.Item(2));
    // Removing the item must drop the highlight with it, and so must Clear below; neither calls
    // SetDropHighlight.
    list.Remove(2);
    EXPECT_TRUE(list.DropHighlight().IsNull());
    list.SetDropHighlight(list.Item(1));
    list.Clear();
    EXPECT_TRUE(list.DropHighlight().IsNull());
}

TEST(ListControl, ACellDrawsTheFirstCharactersOfTheWholeTextItHolds)
{
    ShownList s(1);
    ListControl& list = s.list;
    // Eight characters with three kinds of break, then 1,048,576 times "x". The item returns all
    // of it, while the model hands at most 1024 characters to drawing, with CR LF, tab and LF each
    // shown as one blank.
    const QString big = QStringLiteral("a\r\nb\tc\nd") + QString(1 << 20, QLatin1Char('x'));
    list.Item(1).SetSubItem(ListColumn::Text, big);
    list.Item(1).SetSubItem(ListColumn::Value, QStringLiteral("&amp; stays"));
    EXPECT_EQ(list.Item(1).SubItem(ListColumn::Text), big);
    const QString shown = list.Model()->data(list.IndexOf(list.Item(1), 2), Qt::DisplayRole).toString();
    EXPECT_LE(shown.size(), 1024);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("a b c dxxx")));
    EXPECT_EQ(list.Model()->data(list.IndexOf(list.Item(1), 1), Qt::DisplayRole).toString(),
              QStringLiteral("&amp; stays"));
    // The columns are numbered 0 to 2, so 3 is the first value outside them.
    EXPECT_EQ(ErrorOf([&] { list.Item(1).SubItem(ListColumn(3)); }), ErrNo::InvalidPropertyValue);
}
