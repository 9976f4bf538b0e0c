// The tree control: the order in which the two trees' owners hear of the
// view's events, and the label edit asked of the owner.

#include "platform/treecontrol.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Two tests send real mouse, key and edit input to a shown tree and check what its owner hears,
// while a third calls the key rule directly. The fixture builds store, view, model and control.
// The recorder, attached through SetEvents, turns callbacks into strings in one list, so comparing
// that list checks both content and order. The recorder's store must be set before any input
// arrives, because its callbacks read the selection through it. Events are pumped after input so
// that posted work is finished before the checks.
void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A shown tree of a root and three children "a", "b", "c", the root open
// and selected, under a control with the given options.
struct ShownTree {
    // Members are destroyed in reverse order, so the store outlives the view that shows its nodes.
    TreeStore store;
    QTreeView view;
    TreeStoreModel* model;
    TreeControl* control;
    TreeNode root;
    explicit ShownTree(const TreeControl::Options& options)
    {
        root = store.Add({}, tvwLast, QStringLiteral("r"), QStringLiteral("root"));
        for (const char* name : {"a", "b", "c"})
            store.Add(root, tvwChild, QString::fromLatin1(name), QString::fromLatin1(name));
        model = new TreeStoreModel(store, &view);
        view.setHeaderHidden(true);
        view.setModel(model);
        control = new TreeControl(&view, model, options);
        // The children need an open root to have a rectangle to click. Selecting the root gives a
        // starting key, "r", that differs from the node clicked later.
        root.SetExpanded(true);
        store.SetSelectedItem(root);
        view.resize(300, 300);
        view.show();
        view.setFocus();
        Pump();
    }
    // Detaching in the destructor body happens while view, model and store all still exist.
    ~ShownTree() { control->Detach(); }
    // The point is in viewport coordinates, so clicks using it must be sent to the viewport.
    QPoint CentreOf(const QString& key) const { return view.visualRect(model->IndexOf(store.Item(key))).center(); }
};

// Records what reaches the owner, with the store's selected node then.
struct Recorder : TreeControlEvents {
    TreeStore* store = nullptr;
    QStringList heard;
    QPointF down;
    // Both handlers are optional: an empty one is skipped and the event is still recorded. Their
    // reference parameters let a test cancel the edit or change the text.
    std::function<void(int16_t&)> before;
    std::function<void(const HeldTreeNode&, QString&)> after;
    QString Selected() const { return store->SelectedItem() ? store->SelectedItem().Key() : QStringLiteral("-"); }
    void KeyDown(int16_t& KeyCode, int16_t) override { heard << QStringLiteral("down %1 %2").arg(KeyCode).arg(Selected()); }
    void KeyUp(int16_t& KeyCode, int16_t) override { heard << QStringLiteral("up %1 %2").arg(KeyCode).arg(Selected()); }
    void MouseDown(int16_t Button, int16_t, float x, float y) override
    {
        down = QPointF(x, y);
        heard << QStringLiteral("press %1 %2").arg(Button).arg(Selected());
    }
    void MouseUp(int16_t Button, int16_t, float, float) override { heard << QStringLiteral("release %1").arg(Button); }
    void BeforeLabelEdit(int16_t& Cancel) override
    {
        heard << QStringLiteral("before %1").arg(Selected());
        if (before)
            before(Cancel);
    }
    void AfterLabelEdit(const HeldTreeNode& edited, QString& NewString) override
    {
        heard << QStringLiteral("after %1 %2").arg(edited.Key(), NewString);
        if (after)
            after(edited, NewString);
    }
    void LabelEditClosed(TreeNode node, bool opened) override
    {
        // The flag is written as 1 or 0, so an edit of "b" that did open ends as "closed b 1".
        heard << QStringLiteral("closed %1 %2").arg(node ? node.Key() : QStringLiteral("-")).arg(opened);
    }
    bool KeepsKey(int16_t KeyCode, int16_t Shift) override { return TreeKeys(KeyCode, Shift); }
};

}  // namespace

TEST(TreeControl, EachTreeHearsOfPressesReleasesAndKeysInItsOwnOrder)
{
    TreeControl::Options sample;
    sample.pointsInViewport = false;
    sample.keyDown = false;
    sample.leftMoveHeld = false;
    sample.releaseAfterView = true;
    struct Case {
        const char* name;
        TreeControl::Options options;
        const char* releaseBeforeClick;  // "release 1" heard before the view's click, or after it
        bool keyDown;
    };
    const Case cases[] = {
        {"the document tree", TreeControl::Options(), "release 1|click", true},
        {"the sample tree", sample, "click|release 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownTree t(c.options);
        Recorder r;
        r.store = &t.store;
        t.control->SetEvents(&r);
        // The view's own signal writes to the same list, which makes "click" a marker for whether
        // the release was heard before or after it.
        QObject::connect(&t.view, &QTreeView::clicked, &t.view, [&] { r.heard << QStringLiteral("click"); });
        const QPoint at = t.CentreOf(QStringLiteral("b"));
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, at);
        // Fewer than three entries ends the whole test here, before the list is indexed.
        Pump();
        // The press reaches the owner before the view selects the node.
        ASSERT_GE(r.heard.size(), 3);
        EXPECT_EQ(r.heard[0], QStringLiteral("press 1 r"));
        EXPECT_EQ(r.heard.mid(1, 2).join(QLatin1Char('|')), QString::fromLatin1(c.releaseBeforeClick));
        EXPECT_EQ(t.store.SelectedItem().Key(), QStringLiteral("b"));
        // The point: the viewport's, or the view's (past its frame).
        const QPoint expected = c.options.pointsInViewport ? at : t.view.viewport()->mapTo(&t.view, at);
        EXPECT_EQ(r.down, QPointF(PixelsToTwipsX(expected.x()), PixelsToTwipsY(expected.y())));

        // Down: the view moves the selection, then KeyDown (where there is
        // one); the release reaches KeyUp before the view.
        r.heard.clear();
        // The click left "b" selected, so Down moves to "c"; seeing "c" in the key strings proves
        // that the selection moved first.
        QTest::keyClick(&t.view, Qt::Key_Down);
        Pump();
        QStringList keys;
        if (c.keyDown)
            keys << QStringLiteral("down 40 c");
        keys << QStringLiteral("up 40 c");
        EXPECT_EQ(r.heard, keys);
        // Collapse and expand reach the store.
        t.view.collapse(t.model->IndexOf(t.root));
        EXPECT_FALSE(t.root.Expanded());
        t.view.expand(t.model->IndexOf(t.root));
        EXPECT_TRUE(t.root.Expanded());
    }
}

TEST(TreeControl, TheLabelEditAsksTheOwnerWhichWritesWhatItTakes)
{
    struct Case {
        const char* name;
        bool cancelBefore;
        bool escape;
        QStringList heard;
        const char* text;  // "b"'s caption afterwards
    };
    // Return gives all three events and the new caption. A cancelled edit never asks about text
    // and closes with 0. Esc closes with 1 because the flag tells that the editor opened, not that
    // its text was taken.
    const Case cases[] = {
        {"taken", false, false,
         {QStringLiteral("before b"), QStringLiteral("after b typed"), QStringLiteral("closed b 1")}, "typed"},
        {"kept closed", true, false, {QStringLiteral("before b"), QStringLiteral("closed b 0")}, "b"},
        {"Esc: nothing asked", false, true, {QStringLiteral("before b"), QStringLiteral("closed b 1")}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces matter: with parentheses this line would declare a function instead of an
        // object.
        ShownTree t{TreeControl::Options()};
        t.view.setEditTriggers(QAbstractItemView::EditKeyPressed);
        Recorder r;
        r.store = &t.store;
        r.before = [&](int16_t& cancel) { cancel = c.cancelBefore ? 1 : 0; };
        // The handler itself stores the text in the node; when it isn't called, as after Esc, the
        // caption stays "b".
        r.after = [&](const HeldTreeNode& edited, QString& text) { edited.Node().SetText(text); };
        t.control->SetEvents(&r);
        const QModelIndex b = t.model->IndexOf(t.store.Item(QStringLiteral("b")));
        // Selecting "b" first makes the recorder log "before b" rather than the root's key.
        t.view.setCurrentIndex(b);
        t.view.edit(b);
        Pump();
        // A cancelled edit leaves no visible box, so typing is skipped and the case goes straight
        // to the checks.
        if (auto* box = t.view.findChild<QLineEdit*>(); box && box->isVisible()) {
            box->setText(QStringLiteral("typed"));
            QTest::keyClick(box, c.escape ? Qt::Key_Escape : Qt::Key_Return);
            Pump();
        }
        // Keys typed to end the edit may be recorded too; they are dropped so that only label edit
        // events are compared.
        QStringList heard;
        for (const QString& h : r.heard)
            if (!h.startsWith(QLatin1String("up ")) && !h.startsWith(QLatin1String("down ")))
                heard << h;
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(t.store.Item(QStringLiteral("b")).Text(), QString::fromLatin1(c.text));
    }
}

TEST(TreeControl, TheTreesKeepCtrlWithCXVAndDelete)
{
    // The codes are C, X, V and Delete, and 2 is the Ctrl bit of the shift state.
    for (const int16_t key : {67, 88, 86, 46})
        EXPECT_TRUE(TreeKeys(key, 2)) << key;
    // Shift held as well gives 3, which must still count as Ctrl. The remaining checks show that
    // neither a listed key without Ctrl nor Ctrl with another letter, here A, is kept.
    EXPECT_TRUE(TreeKeys(67, 2 | 1));
    EXPECT_FALSE(TreeKeys(67, 0));
    EXPECT_FALSE(TreeKeys(65, 2));
    EXPECT_FALSE(TreeKeys(46, 0));
}
