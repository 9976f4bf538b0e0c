#include "platform/error.h"
#include "platform/imagelist.h"
#include "platform/treemodel.h"
#include "platform/treestore.h"
#include "support/testsupport.h"

#include <QIcon>
#include <algorithm>
#include <QPixmap>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

QStringList ChildTexts(TreeNode parent)
{
    QStringList out;
    for (TreeNode c = parent.Child(); c; c = c.Next())
        out << c.Text();
    return out;
}

TEST(TreeStore, AddPlacesNodesAndKeepsAllLinks)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("C:\\docs\\a.xml"), QStringLiteral("a.xml"),
                          QStringLiteral("xmlroot"), QStringLiteral("openxmlroot"));
    TreeNode b = t.Add(root, tvwChild, QStringLiteral("<1>2"), QStringLiteral("b"));
    TreeNode d = t.Add(root, tvwChild, QStringLiteral("<1>4"), QStringLiteral("d"));
    t.Add(d, tvwPrevious, QStringLiteral("<1>3"), QStringLiteral("c"));
    t.Add(b, tvwFirst, QStringLiteral("<7>1"), QStringLiteral("xml"));
    t.Add(d, tvwNext, QStringLiteral("<8>5"), QStringLiteral("#comment"));
    t.Add(b, tvwLast, QStringLiteral("<1>6"), QStringLiteral("f"));
    TreeNode g = t.Add(d, tvwChildFirst, QStringLiteral("<3>7"), QStringLiteral("g"));
    t.Add(g, tvwChildFirst, QStringLiteral("k=<3>8"), QStringLiteral("h"));

    EXPECT_EQ(ChildTexts(root), (QStringList{"xml", "b", "c", "d", "#comment", "f"}));
    EXPECT_EQ(t.Count(), 9);
    EXPECT_EQ(t.Root(), root);
    EXPECT_EQ(root.Children(), 6);
    EXPECT_EQ(root.Child().Text(), QStringLiteral("xml"));
    EXPECT_EQ(root.LastChild().Text(), QStringLiteral("f"));
    EXPECT_EQ(d.Previous().Text(), QStringLiteral("c"));
    EXPECT_EQ(d.Next().Text(), QStringLiteral("#comment"));
    EXPECT_EQ(d.FirstSibling().Text(), QStringLiteral("xml"));
    EXPECT_EQ(d.LastSibling().Text(), QStringLiteral("f"));
    EXPECT_EQ(g.Parent(), d);
    EXPECT_EQ(g.Child().Root(), root);
    EXPECT_TRUE(root.Parent().IsNull());
    EXPECT_TRUE(root.Next().IsNull());
    EXPECT_EQ(d.Row(), 3);
    EXPECT_EQ(t.ChildAt(root, 4).Text(), QStringLiteral("#comment"));
    EXPECT_TRUE(t.ChildAt(root, 6).IsNull());

    // Keys: numbers for "<type>serial", the string for anything else.
    EXPECT_EQ(root.Key(), QStringLiteral("C:\\docs\\a.xml"));
    EXPECT_EQ(d.Key(), QStringLiteral("<1>4"));
    EXPECT_EQ(d.KeyNodeType(), 1);
    EXPECT_EQ(d.KeySerial(), 4);
    EXPECT_FALSE(root.HasNodeKey());
    EXPECT_EQ(t.Item(QStringLiteral("k=<3>8")).Text(), QStringLiteral("h"));
    EXPECT_EQ(t.Item(QStringLiteral("<3>7")), g);
    EXPECT_EQ(t.Find(3, 7), g);
    EXPECT_EQ(root.Image(), QStringLiteral("xmlroot"));
    EXPECT_EQ(root.SelectedImage(), QStringLiteral("openxmlroot"));
    EXPECT_EQ(d.Image(), QString());

    // Keys that only look alike are different keys.
    TreeNode z = t.Add(root, tvwChild, QStringLiteral("<1>04"), QStringLiteral("z"));
    EXPECT_EQ(z.Key(), QStringLiteral("<1>04"));
    EXPECT_EQ(t.Item(QStringLiteral("<1>04")), z);
    EXPECT_EQ(t.Item(QStringLiteral("<1>4")), d);
}

TEST(TreeStore, MissingAndDuplicateKeysRaiseTheControlsErrors)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("new1.xml"), QStringLiteral("new1.xml"));
    t.AddKeyed(root, tvwChild, 1, 5, QStringLiteral("a"));
    EXPECT_EQ(ErrorOf([&] { t.Item(QStringLiteral("<1>6")); }), ErrNo::ElementNotFound);
    EXPECT_EQ(ErrorOf([&] { t.Item(QStringLiteral("other.xml")); }), ErrNo::ElementNotFound);
    EXPECT_EQ(ErrorOf([&] { t.Remove(QStringLiteral("<1>6")); }), ErrNo::ElementNotFound);
    EXPECT_EQ(ErrorOf([&] { t.Add(root, tvwChild, QStringLiteral("<1>5"), QStringLiteral("b")); }),
              ErrNo::KeyNotUnique);
    EXPECT_EQ(ErrorOf([&] { t.Add({}, tvwLast, QStringLiteral("new1.xml"), QString()); }), ErrNo::KeyNotUnique);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_TRUE(t.Find(QStringLiteral("<1>6")).IsNull());
    // Nothing and removed nodes are "object not set".
    EXPECT_EQ(ErrorOf([&] { TreeNode().Text(); }), ErrNo::ObjectNotSet);
    TreeNode gone = t.AddKeyed(root, tvwChild, 1, 9, QStringLiteral("gone"));
    t.Remove(gone);
    EXPECT_EQ(ErrorOf([&] { gone.Parent(); }), ErrNo::ObjectNotSet);
    EXPECT_EQ(ErrorOf([&] { t.Add(gone, tvwNext, QStringLiteral("<1>10"), QString()); }), ErrNo::ObjectNotSet);
    EXPECT_EQ(ErrorOf([&] { t.Add(root, TreeRelationship(9), QStringLiteral("<1>10"), QString()); }),
              ErrNo::InvalidProcedureCall);
    EXPECT_EQ(t.Count(), 2);
    // Nodes without a key are allowed, any number of them.
    t.Add(root, tvwChild, QString(), QStringLiteral("x"));
    t.Add(root, tvwChild, QString(), QStringLiteral("y"));
    EXPECT_EQ(root.Children(), 3);
}

// Children removed from the last one up, one by one, beside the rows asked
// for in between: every row stays right.
TEST(TreeStore, RowsStayRightWhileChildrenGo)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    std::vector<TreeNode> kids;
    for (int i = 0; i < 40; ++i)
        kids.push_back(t.AddKeyed(root, tvwChild, 1, i + 1, QString::number(i)));
    EXPECT_EQ(kids[39].Row(), 39);
    // From the end down, with gaps and a run; each time the rows around the
    // removed one and the order of two children are asked.
    std::vector<int> gone = {37, 30, 29, 28, 20, 3, 0};
    std::vector<TreeNode> left = kids;
    for (const int i : gone) {
        const TreeNode n = kids[std::size_t(i)];
        const TreeNode after = n.Next();
        const int row = n.Row();
        EXPECT_EQ(t.ChildAt(root, row), n);
        t.Remove(n);
        left.erase(std::find(left.begin(), left.end(), n));
        if (after) {
            EXPECT_EQ(after.Row(), row);
            EXPECT_EQ(t.ChildAt(root, row), after);
        }
        EXPECT_TRUE(t.NotAfter(left.front(), left.back()));
        EXPECT_FALSE(t.NotAfter(left.back(), left.front()));
        for (std::size_t k = 0; k < left.size(); k += 5)
            EXPECT_EQ(t.ChildAt(root, int(k)), left[k]) << k;
    }
    for (std::size_t k = 0; k < left.size(); ++k)
        EXPECT_EQ(left[k].Row(), int(k));
    // One put in before another after removals: the rows follow it.
    t.Remove(left[10]);
    const TreeNode added = t.AddKeyed(left[5], tvwPrevious, 1, 100, QStringLiteral("new"));
    EXPECT_EQ(added.Row(), 5);
    EXPECT_EQ(left[5].Row(), 6);
    EXPECT_EQ(left[11].Row(), 11);
    EXPECT_EQ(t.ChildAt(root, 11), left[11]);
}

TEST(TreeStore, RemoveTakesTheSubtreeAndMovesTheSelection)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    TreeNode a = t.AddKeyed(root, tvwChild, 1, 1, QStringLiteral("a"));
    TreeNode b = t.AddKeyed(root, tvwChild, 1, 2, QStringLiteral("b"));
    TreeNode c = t.AddKeyed(root, tvwChild, 1, 3, QStringLiteral("c"));
    TreeNode a1 = t.AddKeyed(a, tvwChild, 3, 4, QStringLiteral("a1"));
    t.AddKeyed(a1, tvwChild, 3, 5, QStringLiteral("a11"));
    t.AddKeyed(a, tvwChild, 3, 6, QStringLiteral("a2"));

    a1.Child().SetSelected(true);
    EXPECT_EQ(t.SelectedItem().Text(), QStringLiteral("a11"));
    t.Remove(a);  // the selection was inside: it goes to a's next sibling
    EXPECT_EQ(t.SelectedItem(), b);
    EXPECT_EQ(t.Count(), 3);
    EXPECT_TRUE(t.Find(3, 5).IsNull());
    EXPECT_EQ(ChildTexts(root), (QStringList{"b", "c"}));
    EXPECT_EQ(b.Row(), 0);

    c.SetSelected(true);
    t.Remove(c);  // no next sibling: the previous one
    EXPECT_EQ(t.SelectedItem(), b);
    t.Remove(b);  // none left: the parent
    EXPECT_EQ(t.SelectedItem(), root);
    EXPECT_EQ(root.Children(), 0);
    EXPECT_TRUE(root.Child().IsNull());

    // Slots are reused; the keys of removed nodes are free again.
    TreeNode again = t.AddKeyed(root, tvwChild, 1, 1, QStringLiteral("a again"));
    EXPECT_EQ(t.Item(QStringLiteral("<1>1")), again);
    t.Remove(root);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(t.SelectedItem().IsNull());
    EXPECT_TRUE(t.Root().IsNull());
}

// How fast this goes is measured in bench/ (treestore_bench.cpp), away from a
// machine whose load the tests cannot know.
TEST(TreeStore, AMillionNodesAreBuiltFoundAndCleared)
{
    constexpr int kNodes = 1000000;
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("big.xml"), QStringLiteral("big.xml"));
    const QString name = QStringLiteral("row");
    const QString img = QStringLiteral("element"), open = QStringLiteral("openelement");
    // Elements of ten children each, the way a loader builds them.
    TreeNode parent;
    int serial = 0;
    while (serial < kNodes - 1) {
        if (serial % 10 == 0)
            parent = t.AddKeyed(root, tvwChild, 1, ++serial, name, img, open);
        else
            t.AddKeyed(parent, tvwChild, 3, ++serial, name, QStringLiteral("text"), QStringLiteral("opentext"));
    }
    EXPECT_EQ(t.Count(), kNodes);

    for (int s = 1; s < kNodes; s += 7) {
        TreeNode n = t.Find(s % 10 == 1 ? 1 : 3, s);
        ASSERT_FALSE(n.IsNull()) << s;
    }
    EXPECT_EQ(t.Item(QStringLiteral("<3>999999")).Parent().Key(), QStringLiteral("<1>999991"));
    EXPECT_TRUE(t.Find(1, 999999).IsNull());
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
}

TEST(TreeStore, ModelFollowsTheStoreInAView)
{
    TreeStore t;
    TreeStoreModel model(t);
    ImageList images;
    images.Add(QStringLiteral("element"));
    images.Add(QStringLiteral("text"));
    EXPECT_EQ(images.IndexOf(QStringLiteral("text")), 2);
    EXPECT_EQ(images.Key(1), QStringLiteral("element"));
    EXPECT_EQ(ErrorOf([&] { images.Key(3); }), ErrNo::ElementNotFound);
    EXPECT_EQ(ErrorOf([&] { images.Add(QStringLiteral("text")); }), ErrNo::KeyNotUnique);
    model.SetImageList(&images);

    QTreeView view;
    view.setModel(&model);
    int resets = 0;
    QList<int> inserts, removes;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) { inserts << first; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int) { removes << first; });

    t.BeginUpdate();
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    TreeNode a = t.AddKeyed(root, tvwChild, 1, 1, QStringLiteral("a"), QStringLiteral("element"));
    for (int i = 0; i < 100; ++i)
        t.AddKeyed(a, tvwChild, 3, 2 + i, QStringLiteral("t%1").arg(i), QStringLiteral("text"));
    t.EndUpdate();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(inserts.isEmpty());

    const QModelIndex ri = model.index(0, 0);
    EXPECT_EQ(model.data(ri).toString(), QStringLiteral("doc"));
    const QModelIndex ai = model.index(0, 0, ri);
    EXPECT_EQ(model.NodeOf(ai), a);
    EXPECT_EQ(model.rowCount(ai), 100);
    EXPECT_EQ(model.data(model.index(57, 0, ai)).toString(), QStringLiteral("t57"));
    EXPECT_EQ(model.parent(model.index(57, 0, ai)), ai);
    EXPECT_EQ(model.IndexOf(a), ai);
    view.expandAll();

    // Single changes arrive one by one at the right rows.
    TreeNode mid = t.AddKeyed(t.Item(QStringLiteral("<3>12")), tvwPrevious, 8, 500, QStringLiteral("#comment"));
    EXPECT_EQ(inserts, QList<int>{10});
    EXPECT_EQ(model.data(model.index(10, 0, ai)).toString(), QStringLiteral("#comment"));
    EXPECT_EQ(model.data(model.index(11, 0, ai)).toString(), QStringLiteral("t10"));
    t.Remove(mid);
    EXPECT_EQ(removes, QList<int>{10});
    EXPECT_EQ(model.rowCount(ai), 100);
    EXPECT_EQ(model.data(model.index(10, 0, ai)).toString(), QStringLiteral("t10"));

    // The selected node shows its selected image.
    QPixmap red(4, 4), blue(4, 4);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QIcon closed(red), open(blue);
    images.Add(QStringLiteral("cdata"), closed);
    images.Add(QStringLiteral("opencdata"), open);
    TreeNode c = t.AddKeyed(root, tvwChild, 4, 900, QStringLiteral("#cdata-section"), QStringLiteral("cdata"),
                            QStringLiteral("opencdata"));
    auto icon = [&] { return model.data(model.IndexOf(c), Qt::DecorationRole).value<QIcon>().cacheKey(); };
    EXPECT_EQ(icon(), closed.cacheKey());
    int decorations = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++decorations; });
    c.SetSelected(true);
    EXPECT_EQ(icon(), open.cacheKey());
    EXPECT_EQ(decorations, 1);
    a.SetSelected(true);
    EXPECT_EQ(icon(), closed.cacheKey());
    EXPECT_EQ(decorations, 3);

    t.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace

TEST(TreeStore, ANewKeyIsFoundUnderItAloneAndMayNotBeTaken)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("/docs/a.xml"), QStringLiteral("/docs/a.xml"));
    TreeNode e = t.AddKeyed(root, tvwChild, 1, 5, QStringLiteral("e"));
    root.SetKey(QStringLiteral("/docs/b.xml"));
    EXPECT_EQ(root.Key(), QStringLiteral("/docs/b.xml"));
    EXPECT_EQ(t.Find(QStringLiteral("/docs/b.xml")), root);
    EXPECT_TRUE(t.Find(QStringLiteral("/docs/a.xml")).IsNull());
    // A string key and a node key trade places both ways.
    e.SetKey(QStringLiteral("x=<1>5"));
    EXPECT_TRUE(t.Find(1, 5).IsNull());
    EXPECT_EQ(t.Find(QStringLiteral("x=<1>5")), e);
    e.SetKey(QStringLiteral("<1>7"));
    EXPECT_EQ(t.Find(1, 7), e);
    EXPECT_TRUE(t.Find(QStringLiteral("x=<1>5")).IsNull());
    // Another node's key is refused and nothing changes.
    EXPECT_EQ(ErrorOf([&] { e.SetKey(QStringLiteral("/docs/b.xml")); }), ErrNo::KeyNotUnique);
    EXPECT_EQ(ErrorOf([&] { root.SetKey(QStringLiteral("<1>7")); }), ErrNo::KeyNotUnique);
    EXPECT_EQ(e.Key(), QStringLiteral("<1>7"));
    root.SetKey(root.Key());
    EXPECT_EQ(t.Find(QStringLiteral("/docs/b.xml")), root);
    // Removing the node frees its new key.
    t.Remove(e);
    EXPECT_TRUE(t.Find(1, 7).IsNull());
    t.AddKeyed(root, tvwChild, 1, 7, QStringLiteral("again"));
}

TEST(TreeStore, ACaptionMadeFromTheTagKeepsWhatItWasMadeFrom)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    struct Case {
        const char* tag;
        int length;
        const char* text;
    };
    // Cut in characters, whether the Tag is kept a byte or two a character.
    const Case cases[] = {{"abcdef", 3, "abc..."}, {"abcdef", 6, "abcdef"}, {"abcdef", 0, "..."},
                          {"abcdef", -1, "abcdef"}, {"", 4, ""}, {"éèàü", 2, "éè..."}, {"éèàü", 4, "éèàü"},
                          {"a€b€c", 3, "a€b..."}, {"a€b€c", 5, "a€b€c"}, {"€", 0, "..."}};
    int serial = 0;
    for (const Case& c : cases) {
        TreeNode n = t.AddKeyed(root, tvwChild, 3, ++serial, QStringLiteral("old caption"));
        n.SetTag(QString::fromUtf8(c.tag));
        n.SetTextFromTag(c.length);
        EXPECT_EQ(n.Text(), QString::fromUtf8(c.text)) << c.tag << ' ' << c.length;
        // A new Tag leaves the caption as it was; a new Text replaces it.
        n.SetTag(QStringLiteral("changed"));
        EXPECT_EQ(n.Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(n.Tag(), QStringLiteral("changed"));
        n.SetText(QStringLiteral("own"));
        EXPECT_EQ(n.Text(), QStringLiteral("own"));
    }
    // Captions no node shows any more are let go; the same caption again is
    // the same one.
    TreeNode a = root.Child();
    a.SetText(QStringLiteral("shared"));
    a.Next().SetText(QStringLiteral("shared"));
    t.Remove(a);
    EXPECT_EQ(root.Child().Text(), QStringLiteral("shared"));
}

TEST(TreeStore, KeysFoundWhereverTheyAreKeptAndTagsKeptThroughManyChanges)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    // Serials one after another, with a gap, below the first, far beyond the
    // last, and a serial taken again by another type.
    const std::pair<int16_t, int32_t> keys[] = {{1, 100}, {3, 101}, {8, 103}, {1, 150}, {7, 50},
                                                {1, 1000000}, {3, 100}, {1, 102}};
    for (const auto& [type, serial] : keys)
        t.AddKeyed(root, tvwChild, type, serial, QStringLiteral("n"));
    for (const auto& [type, serial] : keys) {
        ASSERT_FALSE(t.Find(type, serial).IsNull()) << type << ' ' << serial;
        EXPECT_EQ(t.Find(type, serial).KeySerial(), serial);
        EXPECT_EQ(ErrorOf([&] { t.AddKeyed(root, tvwChild, type, serial, QString()); }), ErrNo::KeyNotUnique);
    }
    EXPECT_TRUE(t.Find(8, 100).IsNull());
    EXPECT_TRUE(t.Find(1, 104).IsNull());
    for (const auto& [type, serial] : keys) {
        t.Remove(t.Find(type, serial));
        EXPECT_TRUE(t.Find(type, serial).IsNull());
    }
    EXPECT_EQ(t.Count(), 1);

    // Tags changed over and over: the store's blocks are made anew now and
    // then, and every node keeps its own.
    QList<TreeNode> nodes;
    for (int i = 0; i < 200; ++i)
        nodes << t.AddKeyed(root, tvwChild, 3, 2000 + i, QString());
    const QString big(300000, QLatin1Char('b'));
    for (int round = 0; round < 40; ++round)
        for (int i = 0; i < nodes.size(); ++i)
            nodes[i].SetTag(QStringLiteral("%1 %2 ").arg(round).arg(i) +
                            (i == 7 ? big : QString(5000, i % 3 ? QChar(u'x') : QChar(u'€'))));
    for (int i = 0; i < nodes.size(); ++i) {
        EXPECT_TRUE(nodes[i].Tag().startsWith(QStringLiteral("39 %1 ").arg(i))) << i;
        EXPECT_EQ(nodes[i].Tag().back(), i == 7 ? u'b' : i % 3 ? u'x' : u'€') << i;
        EXPECT_EQ(nodes[i].TagView(), nodes[i].Tag()) << i;
    }
    EXPECT_EQ(nodes[7].Tag().size(), QStringLiteral("39 7 ").size() + big.size());
    nodes[3].SetTag(QString());
    EXPECT_TRUE(nodes[3].Tag().isEmpty());
}

TEST(TreeStore, TagsComeBackExactlyAndAreSearchedAlikeInEitherForm)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    // Odd lengths put the next Tag's characters at an odd byte unless the
    // store aligns them; the long ones take a longer length field.
    const QString tags[] = {QString(),
                            QStringLiteral("id=\"bk0\" lang=\"en\""),
                            QStringLiteral("name=\"café\" é"),
                            QString(QChar(0xFF)),
                            QStringLiteral("price=\"5€\""),
                            QStringLiteral("x") + QChar(0xD834) + QChar(0xDD1E),
                            QString(40000, u'é') + QStringLiteral("end"),
                            QString(40000, u'a') + QStringLiteral("€"),
                            // Blocks of their own: one byte a character, and
                            // two for a character beyond Latin-1 found last.
                            QString(300000, u'é'),
                            QString(300000, u'a') + QStringLiteral("€")};
    const int count = int(std::size(tags));
    QList<TreeNode> nodes;
    for (int i = 0; i < count; ++i)
        nodes << t.AddKeyed(root, tvwChild, 3, 100 + i, QString());
    // Every node takes every Tag in turn: one-byte ones replaced by two-byte
    // ones and back, and each still has its own.
    for (int round = 0; round < count; ++round) {
        for (int i = 0; i < count; ++i)
            nodes[i].SetTag(tags[(i + round) % count]);
        for (int i = 0; i < count; ++i) {
            const QString& tag = tags[(i + round) % count];
            const TreeTagView view = nodes[i].TagView();
            EXPECT_EQ(nodes[i].Tag(), tag) << round << ' ' << i;
            EXPECT_EQ(nodes[i].Tag().isNull(), tag.isEmpty());
            EXPECT_TRUE(view == tag) << round << ' ' << i;
            EXPECT_EQ(view.isLatin1(), std::all_of(tag.begin(), tag.end(), [](QChar c) { return c.unicode() < 0x100; }));
            if (!view.isLatin1()) {
                EXPECT_EQ(quintptr(view.utf16().utf16()) % alignof(char16_t), 0u);
            }
        }
    }

    // The searches give what QString's give, over both forms.
    const QString needles[] = {QString(), QStringLiteral("name="), QStringLiteral("\" é"), QStringLiteral("é"),
                               QStringLiteral("€"), QStringLiteral("e\""), QStringLiteral("caf"),
                               QStringLiteral("café\" é!"), QString(QChar(0xFF)), QStringLiteral("\"5€\""),
                               QStringLiteral("lang=\"en\""), QStringLiteral("\"en\"x"), QStringLiteral("éend"),
                               QString(QChar(0xD834)) + QChar(0xDD1E), QStringLiteral("x")};
    for (int i = 0; i < count; ++i) {
        const QString tag = nodes[i].Tag();
        for (const QString& needle : needles) {
            EXPECT_EQ(nodes[i].TagView().contains(needle), tag.contains(needle)) << i << ' ' << needle.left(20).toStdString();
            EXPECT_EQ(nodes[i].TagView().startsWith(needle), tag.startsWith(needle)) << i << ' ' << needle.left(20).toStdString();
        }
        EXPECT_EQ(nodes[i].TagView().left(3).toString(), tag.left(3));
    }
}

TEST(TreeStore, ImagesOfNodesStayTheirOwnAndPairsNoNodeShowsAreGivenAgain)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"), QStringLiteral("element"),
                          QStringLiteral("openelement"));
    TreeNode same = t.Add(root, tvwChild, QStringLiteral("same"), QString(), QStringLiteral("element"),
                          QStringLiteral("openelement"));
    // Another image for one node leaves the others that had the same pair.
    same.SetImage(QStringLiteral("text"));
    EXPECT_EQ(same.Image(), QStringLiteral("text"));
    EXPECT_EQ(same.SelectedImage(), QStringLiteral("openelement"));
    EXPECT_EQ(root.Image(), QStringLiteral("element"));
    same.SetSelectedImage(QString());
    EXPECT_EQ(same.SelectedImage(), QString());
    EXPECT_EQ(root.SelectedImage(), QStringLiteral("openelement"));

    // Pairs in use up to the limit (the root's, the node's and these), then one too many.
    QList<TreeNode> nodes;
    for (int i = 0; i < 253; ++i)
        nodes << t.Add(root, tvwChild, QStringLiteral("n%1").arg(i), QString(), QStringLiteral("i%1").arg(i),
                       QStringLiteral("s%1").arg(i));
    const auto addOneMore = [&] {
        return t.Add(root, tvwChild, QStringLiteral("more"), QString(), QStringLiteral("new"),
                     QStringLiteral("opennew"));
    };
    EXPECT_EQ(ErrorOf([&] { addOneMore(); }), ErrNo::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { nodes[0].SetImage(QStringLiteral("other")); }), ErrNo::InvalidPropertyValue);
    EXPECT_EQ(nodes[0].Image(), QStringLiteral("i0"));
    // Once no node shows a pair, a new one takes its place.
    t.Remove(nodes[100]);
    const TreeNode more = addOneMore();
    EXPECT_EQ(more.Image(), QStringLiteral("new"));
    EXPECT_EQ(more.SelectedImage(), QStringLiteral("opennew"));
    for (int i = 0; i < 253; ++i)
        if (i != 100) {
            EXPECT_EQ(nodes[i].Image() + nodes[i].SelectedImage(), QStringLiteral("i%1s%1").arg(i)) << i;
        }
    // After a Clear no pair is in use: as many new ones as ever.
    t.Clear();
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(t.Add({}, tvwLast, QString(), QString(), QStringLiteral("c%1").arg(i)).Image(),
                  QStringLiteral("c%1").arg(i));
}

TEST(TreeStore, KeysOfABuildInOrderStayFoundAsNodesComeAndGo)
{
    // Nodes made one after another with serials one after another (as a
    // loader makes them), then the run broken in each way.
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("doc"), QStringLiteral("doc"));
    QList<TreeNode> nodes;
    for (int i = 0; i < 10; ++i)
        nodes << t.AppendKeyed(root, int16_t(1 + i % 3), 500 + i, t.Caption(QStringLiteral("n")), 0, 0);
    const auto found = [&](int i) { return t.Find(int16_t(1 + i % 3), 500 + i); };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(found(i), nodes[i]) << i;
    EXPECT_TRUE(t.Find(2, 500).IsNull());
    EXPECT_TRUE(t.Find(1, 510).IsNull());

    t.Remove(nodes[9]);                                   // the last of the run
    EXPECT_TRUE(found(9).IsNull());
    nodes[9] = t.AppendKeyed(root, 1, 509, 0, 0, 0);      // back, as another type
    EXPECT_EQ(t.Find(1, 509), nodes[9]);
    t.Remove(nodes[4]);                                   // one inside it
    EXPECT_TRUE(found(4).IsNull());
    const TreeNode other = t.AppendKeyed(root, 2, 502, 0, 0, 0);  // a serial taken, by another type
    EXPECT_EQ(t.Find(2, 502), other);
    EXPECT_EQ(ErrorOf([&] { t.AppendKeyed(root, int16_t(1 + 3 % 3), 503, 0, 0, 0); }), ErrNo::KeyNotUnique);
    for (int i = 0; i < 9; ++i)
        if (i != 4) {
            EXPECT_EQ(found(i), nodes[i]) << i;
        }
    t.Clear();
    EXPECT_TRUE(t.Find(1, 500).IsNull());
    const TreeNode again = t.AddKeyed({}, tvwLast, 1, 500, QStringLiteral("n"));
    EXPECT_EQ(t.Find(1, 500), again);
}

// Many nodes added in every place, given new keys and removed with their
// subtrees, in a fixed random order, checked after each step against a
// plain list of each parent's children: the links both ways, the counts and
// rows (the last child, the previous sibling of the first and the count are
// not kept in a field of their own) and each key with its serial (a build's serials follow from its slots; others, on
// slots taken again or keys set later, are kept aside).
TEST(TreeStore, LinksAndKeysStayRightThroughRandomAddsRekeysAndRemoves)
{
    TreeStore t;
    QHash<uint32_t, QList<TreeNode>> children;  // by the parent's id, 0: the top level
    QHash<uint32_t, std::pair<int16_t, int32_t>> keys;
    QList<TreeNode> live;
    int32_t nextSerial = 1;
    uint32_t seed = 12345;
    const auto random = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const auto parentId = [](TreeNode n) { return n.Parent().IsNull() ? 0u : n.Parent().Id(); };
    const auto check = [&](bool rows) {
        ASSERT_EQ(t.Count(), live.size());
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            const QList<TreeNode>& list = it.value();
            const TreeNode parent = t.NodeById(it.key());
            ASSERT_EQ(t.ChildCount(parent), list.size());
            if (!parent.IsNull()) {
                ASSERT_EQ(parent.Children(), list.size());
            }
            // Rows asked for now and then, from either end (numbering them
            // makes them all known until the next change).
            for (qsizetype i = 0; rows && i < list.size(); ++i) {
                const qsizetype j = it.key() % 2 ? i : list.size() - 1 - i;
                ASSERT_EQ(t.ChildAt(parent, int(j)), list[j]) << j;
                ASSERT_EQ(list[j].Row(), j);
            }
            TreeNode c = parent.IsNull() ? t.Root() : parent.Child();
            for (int i = 0; i < list.size(); ++i, c = c.Next())
                ASSERT_EQ(c, list[i]) << "forward " << i;
            ASSERT_TRUE(c.IsNull());
            c = list.isEmpty() ? TreeNode() : list.front().LastSibling();
            if (!parent.IsNull()) {
                ASSERT_EQ(parent.LastChild(), c);
            }
            for (qsizetype i = list.size() - 1; i >= 0; --i, c = c.Previous())
                ASSERT_EQ(c, list[i]) << "back " << i;
            ASSERT_TRUE(c.IsNull());
        }
        for (const TreeNode& n : live) {
            const auto [type, serial] = keys.value(n.Id());
            ASSERT_EQ(n.KeySerial(), serial);
            ASSERT_EQ(n.Key(), QStringLiteral("<%1>%2").arg(type).arg(serial));
            ASSERT_EQ(t.Find(type, serial), n);
        }
    };
    const auto forget = [&](TreeNode top, const auto& self) -> void {
        for (const TreeNode& c : children.take(top.Id()))
            self(c, self);
        keys.remove(top.Id());
        live.removeOne(top);
    };
    for (int step = 0; step < 3000; ++step) {
        const uint32_t what = random(10);
        if (live.isEmpty() || what < 5) {
            const TreeNode rel = live.isEmpty() ? TreeNode() : live[random(uint32_t(live.size()))];
            const auto how = rel.IsNull() ? tvwLast : TreeRelationship(random(6));
            // Mostly the next serial, as a loader goes; now and then another.
            const int32_t serial = random(4) ? nextSerial++ : 100000 + int32_t(random(100000));
            if (t.Find(1, serial))
                continue;
            const TreeNode n = t.AddKeyed(rel, how, 1, serial, QStringLiteral("n"));
            QList<TreeNode>& list = children[parentId(n)];
            const qsizetype at = how == tvwChild || how == tvwLast   ? list.size()
                                 : how == tvwFirst || how == tvwChildFirst ? 0
                                 : how == tvwNext                  ? list.indexOf(rel) + 1
                                                                   : list.indexOf(rel);
            list.insert(at, n);
            keys.insert(n.Id(), {1, serial});
            live << n;
        } else if (what < 7) {
            TreeNode n = live[random(uint32_t(live.size()))];
            const int32_t serial = 200000 + int32_t(random(100000));
            if (t.Find(2, serial))
                continue;
            n.SetKey(QStringLiteral("<2>%1").arg(serial));
            keys.insert(n.Id(), {2, serial});
        } else {
            const TreeNode n = live[random(uint32_t(live.size()))];
            children[parentId(n)].removeOne(n);
            forget(n, forget);
            t.Remove(n);
        }
        ASSERT_NO_FATAL_FAILURE(check(step % 3 == 0)) << "step " << step;
    }
    // The same in a store the contents went to.
    TreeStore other;
    other.SwapContents(t);
    for (TreeNode& n : live)
        n = other.NodeById(n.Id());
    for (const TreeNode& n : live)
        ASSERT_EQ(other.Find(keys.value(n.Id()).first, keys.value(n.Id()).second), n);
}

TEST(TreeStore, SwappedContentsTakeTheirKeysCaptionsAndSelectionAlong)
{
    TreeStore a, b;
    TreeNode ra = a.Add({}, tvwLast, QStringLiteral("a.xml"), QStringLiteral("a.xml"), QStringLiteral("xmlroot"));
    a.AddKeyed(ra, tvwChild, 1, 1, QStringLiteral("x"), QStringLiteral("element")).SetTag(QStringLiteral("k=\"1\""));
    ra.SetSelected(true);
    TreeNode rb = b.Add({}, tvwLast, QStringLiteral("b.xml"), QStringLiteral("b.xml"));
    b.AddKeyed(rb, tvwChild, 3, 7, QStringLiteral("y"));
    a.SwapContents(b);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Root().Key(), QStringLiteral("b.xml"));
    EXPECT_EQ(a.Item(QStringLiteral("<3>7")).Text(), QStringLiteral("y"));
    EXPECT_TRUE(a.SelectedItem().IsNull());
    EXPECT_EQ(b.Item(QStringLiteral("<1>1")).Tag(), QStringLiteral("k=\"1\""));
    EXPECT_EQ(b.Item(QStringLiteral("<1>1")).Image(), QStringLiteral("element"));
    EXPECT_EQ(b.SelectedItem().Text(), QStringLiteral("a.xml"));
    EXPECT_TRUE(a.Find(1, 1).IsNull());
}

// A build reserved for many nodes, as a loader makes it (each node with its
// Tag in one step, a text's caption made from it), takes its records and
// Tags from arenas in huge pages: they stay right through every Tag
// replaced until the blocks are made anew, a swap and a clear. The room
// given back in the middle of the build (ReleaseUnused) is taken anew by the
// nodes that come after.
TEST(TreeStore, ABigBuildStaysRightThroughNewTagsASwapAndAClear)
{
    constexpr int kNodes = 200000;
    TreeStore t;
    t.Reserve(kNodes);
    const TreeNode root = t.Add({}, tvwLast, QStringLiteral("big.xml"), QStringLiteral("big.xml"));
    const TreeStore::CaptionId name = t.Caption(QStringLiteral("row"));
    const int image = t.ImageKeyIndex(QStringLiteral("element"));
    const auto tagOf = [](int i, int round) {
        const QString tag = QStringLiteral("n=\"%1\" r=\"%2\"").arg(i).arg(round);
        return i % 7 == 0 ? tag + QStringLiteral(" €") : i % 5 == 0 ? tag + QStringLiteral(" é") : tag;
    };
    for (int i = 0; i < kNodes; ++i) {
        if (i == kNodes - 1000)
            t.ReleaseUnused();
        const QString tag = tagOf(i, 0);
        if (i % 3 == 0)
            t.AppendKeyed(root, 3, i + 1, name, image, image, QStringView(tag), 12);
        else if (i % 7 != 0)
            t.AppendKeyed(root, 1, i + 1, name, image, image, QLatin1StringView(tag.toLatin1()));
        else
            t.AppendKeyed(root, 1, i + 1, name, image, image, QStringView(tag));
    }
    const auto check = [&](const TreeStore& store, int round) {
        ASSERT_EQ(store.Count(), kNodes + 1);
        // Every 997th, and the nodes on either side of the room given back.
        for (int i = 0; i < kNodes; i = i < kNodes - 1003 ? i + 997 : i + 1) {
            const TreeNode n = store.Find(i % 3 == 0 ? 3 : 1, i + 1);
            ASSERT_FALSE(n.IsNull()) << i;
            EXPECT_EQ(n.Tag(), tagOf(i, round)) << i;
            // A caption made from the Tag stays the one it was made from.
            const QString first = tagOf(i, 0);
            const QString cut = first.size() > 12 ? first.left(12) + QStringLiteral("...") : first;
            EXPECT_EQ(n.Text(), i % 3 == 0 ? cut : QStringLiteral("row")) << i;
        }
    };
    t.ReleaseUnused();
    check(t, 0);
    // Every Tag replaced twice: the blocks are made anew along the way.
    for (int round = 1; round <= 2; ++round)
        for (int i = 0; i < kNodes; ++i)
            t.Find(i % 3 == 0 ? 3 : 1, i + 1).SetTag(tagOf(i, round));
    check(t, 2);
    TreeStore other;
    other.SwapContents(t);
    EXPECT_EQ(t.Count(), 0);
    check(other, 2);
    other.Clear();
    EXPECT_EQ(other.Count(), 0);
    const TreeNode again = other.Add({}, tvwLast, QStringLiteral("small.xml"), QStringLiteral("small.xml"));
    other.AddKeyed(again, tvwChild, 1, 1, QStringLiteral("x")).SetTag(QStringLiteral("a=\"1\""));
    EXPECT_EQ(other.Item(QStringLiteral("<1>1")).Tag(), QStringLiteral("a=\"1\""));
}

TEST(TreeStoreModel, WithTheViewsExpansionInTheStoreHiddenChangesReachTheFollowerOnly)
{
    struct Follower : TreeStoreObserver {
        int changed = 0;
        void AboutToInsert(TreeNode, int) override {}
        void Inserted() override {}
        void AboutToRemove(TreeNode, int) override {}
        void Removed() override {}
        void AboutToReset() override {}
        void Reset() override {}
        void Changed(TreeNode) override { ++changed; }
        void ExpandedChanged(TreeNode) override {}
        void SelectionChanged(TreeNode) override {}
    };
    for (bool follows : {false, true}) {
        SCOPED_TRACE(follows);
        TreeStore t;
        TreeStoreModel model(t);
        Follower follower;
        model.SetFollower(&follower);
        model.SetExpansionFollowsStore(follows);
        TreeNode root = t.Add({}, tvwLast, QStringLiteral("a.xml"), QStringLiteral("a.xml"));
        TreeNode e = t.AddKeyed(root, tvwChild, 1, 1, QStringLiteral("e"));
        TreeNode text = t.AddKeyed(e, tvwChild, 3, 2, QStringLiteral("t"));
        root.SetExpanded(true);
        int shown = 0;
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++shown; });
        text.SetText(QStringLiteral("t2"));  // its parent collapsed
        e.SetTag(QStringLiteral("x=\"1\""));  // its parent open
        EXPECT_EQ(follower.changed, 2);
        EXPECT_EQ(shown, follows ? 1 : 2);
        e.SetExpanded(true);
        text.SetText(QStringLiteral("t3"));
        EXPECT_EQ(shown, follows ? 2 : 3);
        EXPECT_EQ(model.data(model.IndexOf(text)).toString(), QStringLiteral("t3"));
    }
}
