/*
 * Checks how a document tree is turned into XML text, how its nodes are numbered in the tree and
 * in that text, and how a cache rewrites just the stretch an edit has changed. Trees are built by
 * hand through DocTree or straight on a TreeStore, and the output of GetTreeNodesXML serves as the
 * yardstick for what TreeTextCache returns. The cache learns of edits as the store's observer, so
 * it is attached before them; a cache that has kept nothing works from the shown text handed to
 * it. After a Text call the tests parse the result and report the verdict through SetTextForm,
 * which the next call builds on. Building a DocTree also sets the global gsCurrentFile, on which
 * the numbering depends.
 */
#include "core/globals.h"
#include "core/nodenumber.h"
#include "core/treetext.h"
#include "platform/treestore.h"
#include "support/roundtrip.h"
#include "platform/xmldom.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Builds small document trees by hand: a root keyed by the document path and
// nodes keyed "<type>serial".
class DocTree {
public:
    // The path goes into the global gsCurrentFile as well as into the root's key. The numbering
    // leaves the root out only while the two agree, so with several trees alive the one built last
    // is the one that counts correctly.
    explicit DocTree(const QString& path = QStringLiteral("/docs/a.xml"))
    {
        gsCurrentFile = path;
        root = store.Add(TreeNode(), tvwLast, path, path);
    }
    // The serial is raised before the key is made, so the first node gets 1 and no two nodes share
    // a key. What the tag means goes with the type: attributes for an element (1), the characters
    // for text, CDATA and comments (3, 4, 8), and what follows the name or keyword for an
    // instruction or document type (7, 10).
    TreeNode Add(TreeNode parent, int type, const QString& text, const QString& tag = QString())
    {
        TreeNode n = store.AddKeyed(parent, tvwChild, int16_t(type), ++serial, text);
        n.SetTag(tag);
        return n;
    }
    TreeNode El(TreeNode parent, const QString& name, const QString& attrs = QString()) { return Add(parent, 1, name, attrs); }
    TreeNode Txt(TreeNode parent, const QString& t) { return Add(parent, 3, QStringLiteral("#text"), t); }

    TreeStore store;
    TreeNode root;
    // Tests that call AddKeyed or SetKey themselves take ++serial too; otherwise two nodes could
    // end up with one key.
    int32_t serial = 0;
};

const QString T = QStringLiteral("\t");
// The CR LF stands between lines and not after the last, so Lines({"<a>", "</a>"}) has 3 + 2 + 4 =
// 9 characters. A test that expects a closing line break has to append it.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList l;
    for (const char* s : lines)
        l << QString::fromUtf8(s);
    return l.join(QStringLiteral("\r\n"));
}

TEST(NodeNumbering, TreeSide)
{
    DocTree d;
    TreeNode pi = d.Add(d.root, 7, QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
    TreeNode comment = d.Add(d.root, 8, QStringLiteral("#comment"), QStringLiteral("c"));
    TreeNode a = d.El(d.root, QStringLiteral("a"));
    TreeNode b = d.El(a, QStringLiteral("b"));
    TreeNode t = d.Txt(b, QStringLiteral("x"));
    TreeNode c = d.El(a, QStringLiteral("c"));

    // A text node takes no number of its own. Four numbered nodes (pi, comment, a, b) come before
    // t and before c, so both answer 5. A null node answers 0.
    const struct {
        TreeNode node;
        int number;
    } numbers[] = {{pi, 1}, {comment, 2}, {a, 3}, {b, 4}, {t, 5}, {c, 5}, {TreeNode(), 0}};
    for (const auto& n : numbers)
        EXPECT_EQ(GetBeforeNodeNumber(n.node), n.number) << n.number;
    // The count takes in descendants at any depth but not text: the root gives 5 for pi, comment,
    // a, b and c, while b, whose one child is a text, gives 0.
    EXPECT_EQ(GetAllChildNodeNumber(a), 2);
    EXPECT_EQ(GetAllChildNodeNumber(b), 0);
    EXPECT_EQ(GetAllChildNodeNumber(d.root), 5);
    EXPECT_EQ(GetAllChildNodeNumber(TreeNode()), 0);

    // The way back is unambiguous: 5 leads to c and not to the text t. A number past the last
    // gives a null node, one below 1 the first node.
    EXPECT_EQ(GetNodeByNumber(5, d.root), c);
    EXPECT_EQ(GetNodeByNumber(4, d.root), b);
    EXPECT_TRUE(GetNodeByNumber(6, d.root).IsNull());
    EXPECT_EQ(GetNodeByNumber(0, d.root), pi);
    EXPECT_EQ(GetNodeByNumber(-3, d.root), pi);

    // A top node with another key than the document in hand counts itself.
    gsCurrentFile = QStringLiteral("/docs/other.xml");
    // The root's key no longer equals gsCurrentFile, so the root is counted as well and c moves
    // from 5 to 6.
    EXPECT_EQ(GetBeforeNodeNumber(c), 6);
}

TEST(NodeNumbering, TextSide)
{
    const QString text = QStringLiteral("<a><b></b><c/></a>");
    // Positions are 1-based, which leaves 0 free to mean that there is no such node. The openings
    // stand at 1, 4 and 11, and a fourth does not exist.
    const int positions[] = {1, 4, 11, 0};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(GetTextPositionByNodeNum(text, n), positions[n - 1]) << n;
    // Entry p is the count within the first p characters. At 7 the "<" of "</b>" has been taken in
    // but its slash has not, so it passes for an opening and gives 3; at 8 the slash is there and
    // the count falls back to 2.
    const int numbers[] = {0, 1, 1, 1, 2, 2, 2, 3, 2, 2, 2, 3, 3, 3, 3};  // positions 0..14
    for (int p = 0; p <= 14; ++p)
        EXPECT_EQ(GetNodeNumByTextPosition(text, p), numbers[p]) << p;
    EXPECT_EQ(GetNodeNumByTextPosition(text, 500), 3);  // the whole text: 5 "<" less 2 "</"
    EXPECT_EQ(GetNodeNumByTextPosition(QStringLiteral("   "), 2), 0);
    EXPECT_EQ(GetNodeNumByTextPosition(QStringLiteral("plain"), 3), 0);
    EXPECT_EQ(GetTextPositionByNodeNum(QStringLiteral("   "), 1), 0);
    // Number 0 finds nothing here, unlike GetNodeByNumber, which answers 0 with the first node.
    EXPECT_EQ(GetTextPositionByNodeNum(text, 0), 0);

    // Only openings count: "<" inside comments, instructions, CDATA and the
    // internal subset do not.
    const QString marked = QStringLiteral("<!DOCTYPE r [<!ENTITY q \"]>\">]><r><!--<a>--><?p <b>?><![CDATA[<c>]]><s/></r>");
    // The "]>" inside the quoted entity value must not end the subset. The declaration fills 31
    // characters and takes number 1, so <r> opens at 32 as number 2. The comment at 35, the
    // instruction at 45, the CDATA section at 54 and <s/> at 69 are numbers 3 to 6.
    EXPECT_EQ(GetTextPositionByNodeNum(marked, 2), 32);  // <r>
    EXPECT_EQ(GetTextPositionByNodeNum(marked, 3), 35);  // the comment
    EXPECT_EQ(GetTextPositionByNodeNum(marked, 6), 69);  // <s/>
    EXPECT_EQ(GetTextPositionByNodeNum(marked, 7), 0);
    // The comment's inner "<a>" begins at 39, so position 40 is already past that "<" and the
    // count still stays at 3.
    EXPECT_EQ(GetNodeNumByTextPosition(marked, 40), 3);  // inside the comment
    EXPECT_EQ(GetNodeNumByTextPosition(marked, 200), 6);
}

TEST(NodeNumbering, AgreesWithGeneratedText)
{
    DocTree d;
    d.Add(d.root, 7, QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
    // The quoted "]" and the "<c>" in a comment must neither end the subset nor count: the
    // declaration takes one number, whatever it holds.
    d.Add(d.root, 10, QStringLiteral("a"),
          QStringLiteral("a [<!ENTITY e \"<x>]\"> <!-- <c> --> <!ELEMENT a ANY>]"));
    TreeNode a = d.El(d.root, QStringLiteral("a"));
    d.Add(a, 4, QStringLiteral("#cdata-section"), QStringLiteral("if (y < x) <b>"));
    d.Add(a, 8, QStringLiteral("#comment"), QStringLiteral(" a <b> in a comment "));
    d.Add(a, 7, QStringLiteral("pi"), QStringLiteral("x < y"));
    TreeNode b = d.El(a, QStringLiteral("b"));
    d.Txt(b, QStringLiteral("x "));
    d.Add(b, 5, QStringLiteral("nbsp"));
    TreeNode c = d.El(b, QStringLiteral("c"));
    const QString text = GetTreeNodesXML(d.root, T);
    // Entity references take no number, as they bring no "<" into the text; a
    // "<" inside a comment, an instruction, CDATA or the internal subset opens nothing.
    for (TreeNode n : {a, b, c}) {
        // The numbers are 3, 7 and 8: instruction 1, document type 2, a 3, then CDATA 4, comment
        // 5, instruction 6 and b 7. The text and the reference in b take none, so c follows with
        // 8.
        const int number = GetBeforeNodeNumber(n);
        const int pos = GetTextPositionByNodeNum(text, number);
        // A position of 0 means the number was not found, and pos - 1 would then be no index into
        // the text.
        ASSERT_GT(pos, 0);
        // The position is 1-based and mid counts from 0, hence pos - 1; the extra character in the
        // length is the "<".
        EXPECT_EQ(text.mid(pos - 1, n.Text().size() + 1), QLatin1Char('<') + n.Text()) << n.Text().toStdString();
    }
}

TEST(TreeText, LayoutRules)
{
    struct Case {
        const char* name;
        std::function<void(DocTree&)> build;
        QString expected;
    };
    const Case cases[] = {
        {"worked example",
         [](DocTree& d) {
             // The comment gets a line of its own. b holds character data and stays on one line,
             // and the empty e is written as a start and an end tag, not as "<e/>".
             d.Add(d.root, 8, QStringLiteral("#comment"), QStringLiteral("c"));
             TreeNode a = d.El(d.root, QStringLiteral("a"));
             d.Txt(d.El(a, QStringLiteral("b")), QStringLiteral("t"));
             d.El(a, QStringLiteral("e"));
         },
         Lines({"<!--c-->", "<a>", "\t<b>t</b>", "\t<e></e>", "</a>"})},
        // Between the nodes of mixed content white space is content: nothing
        // is added there; an element inside it without character data of its
        // own is laid out as any other.
        {"mixed content",
         [](DocTree& d) {
             TreeNode a = d.El(d.root, QStringLiteral("a"), QStringLiteral("k=\"v\""));
             d.Txt(a, QStringLiteral("x"));
             // b stands in mixed content, so no break goes before its start tag. Its own content
             // is one element, so i is laid out at level 3 with two tabs and </b> at level 2 with
             // one.
             TreeNode b = d.El(a, QStringLiteral("b"));
             d.El(b, QStringLiteral("i"));
             d.El(a, QStringLiteral("c"));
         },
         Lines({"<a k=\"v\">x<b>", "\t\t<i></i>", "\t</b><c></c></a>"})},
        {"mixed content made by references and white space alone",
         [](DocTree& d) {
             TreeNode a = d.El(d.root, QStringLiteral("a"));
             // There is no visible plain text in a. References and a single blank are enough to
             // make its content mixed, so neither the comment nor e gets a line of its own.
             d.Add(a, 5, QStringLiteral("first"));
             d.Txt(a, QStringLiteral(" "));
             d.Add(a, 8, QStringLiteral("#comment"), QStringLiteral("c"));
             d.El(a, QStringLiteral("e"));
             d.Add(a, 5, QStringLiteral("last"));
         },
         QStringLiteral("<a>&first; <!--c--><e></e>&last;</a>")},
        {"comments and instructions start their line at any depth",
         [](DocTree& d) {
             TreeNode a = d.El(d.root, QStringLiteral("a"));
             TreeNode b = d.El(a, QStringLiteral("b"));
             d.Add(b, 8, QStringLiteral("#comment"), QStringLiteral(" deep "));
             // An instruction without data keeps the blank after its name, which gives "<?pi ?>".
             d.Add(b, 7, QStringLiteral("pi"));
         },
         Lines({"<a>", "\t<b>", "<!-- deep -->", "<?pi ?>", "\t</b>", "</a>"})},
        {"list-form attribute string",
         [](DocTree& d) { d.El(d.root, QStringLiteral("a"), QStringLiteral(" x=\"1\" y=\"2\"")); },
         QStringLiteral("<a  x=\"1\" y=\"2\"></a>")},
        {"trailing blanks of the attribute string go",
         [](DocTree& d) { d.El(d.root, QStringLiteral("a"), QStringLiteral("x=\"1\"   ")); },
         QStringLiteral("<a x=\"1\"></a>")},
        {"CDATA, entity reference and document type are kept",
         [](DocTree& d) {
             d.Add(d.root, 7, QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
             d.Add(d.root, 10, QStringLiteral("note"), QStringLiteral("note SYSTEM \"note.dtd\" [<!ENTITY w \"x\">]"));
             TreeNode a = d.El(d.root, QStringLiteral("note"));
             // A CDATA section counts as character data, so nothing is put between it and <b>. Its
             // content ends in "]", which together with the closing "]]>" gives "]]]>".
             d.Add(a, 4, QStringLiteral("#cdata-section"), QStringLiteral("<raw> & ]"));
             TreeNode b = d.El(a, QStringLiteral("b"));
             d.Txt(b, QStringLiteral("a "));
             d.Add(b, 5, QStringLiteral("w"));
             d.Txt(b, QStringLiteral(" b"));
         },
         Lines({"<?xml version=\"1.0\"?>", "<!DOCTYPE note SYSTEM \"note.dtd\" [<!ENTITY w \"x\">]>",
                "<note><![CDATA[<raw> & ]]]><b>a &w; b</b></note>"})},
        {"empty document", [](DocTree&) {}, QString()},
        // White space is content under xml:space="preserve": nothing added
        // there, until an xml:space="default".
        {"xml:space",
         [](DocTree& d) {
             TreeNode a = d.El(d.root, QStringLiteral("a"));
             // The levels are a 1, p 2, c 3, d and e 4. What p preserves holds for b and the
             // comment; the default on c ends it, so d and e get lines with three tabs and </c>
             // one with two. Then </p> follows directly, since p's own content is still preserved.
             TreeNode p = d.El(a, QStringLiteral("p"), QStringLiteral("id=\"1\" xml:space=\"preserve\""));
             d.Txt(p, QStringLiteral(" "));
             d.El(p, QStringLiteral("b"));
             d.Add(p, 8, QStringLiteral("#comment"), QStringLiteral("x"));
             TreeNode c = d.El(p, QStringLiteral("c"), QStringLiteral("xml:space=\"default\""));
             d.El(c, QStringLiteral("d"));
             d.El(c, QStringLiteral("e"));
             // The words stand inside the value of t and are not an attribute of that name. As a
             // child of a, outside p, f gets its own line and one tab.
             d.El(a, QStringLiteral("f"), QStringLiteral("t=\"xml:space=&quot;preserve&quot;\""));
         },
         Lines({"<a>", "\t<p id=\"1\" xml:space=\"preserve\"> <b></b><!--x--><c xml:space=\"default\">",
                "\t\t\t<d></d>", "\t\t\t<e></e>", "\t\t</c></p>", "\t<f t=\"xml:space=&quot;preserve&quot;\"></f>",
                "</a>"})},
    };
    // Each case gets a fresh tree, so serials start again at 1. EXPECT lets the remaining cases
    // run after one has failed, and the name tells which one it was.
    for (const Case& c : cases) {
        DocTree d;
        c.build(d);
        EXPECT_EQ(GetTreeNodesXML(d.root, T), c.expected) << c.name;
    }
}

// The text written from a tree parses back to what the tree was built from.
TEST(TreeText, ADocumentComesBackWithItsContent)
{
    // Each text holds content that is easily lost in writing: white space under preserve, under
    // default and under neither; tab, line feed and carriage return as character references, which
    // as plain characters a parser would normalise; neighbouring CDATA sections; an entity
    // reference in an attribute and in content; an escaped "&" in a namespace name.
    const char* texts[] = {
        "<r><p xml:space=\"preserve\"> <b/>\n<c> <i/> </c><d xml:space=\"default\"> <e/> </d></p> <q> <s/> </q></r>",
        "<r a=\"x&#9;y&#10;z&#13;w\">a&#13;&#10;b<![CDATA[c]]>\n<![CDATA[d]]></r>",
        "<!DOCTYPE r [<!ENTITY e \"E\">]><r a=\"&e;&amp;\" xmlns:p=\"urn:a&amp;b\"><p:x>&e;</p:x></r>",
    };
    for (const char* text : texts) {
        const RoundTrip r = RunRoundTrip(QString::fromUtf8(text));
        // ASSERT leaves the whole test, so a text that fails here keeps the ones after it from
        // running.
        ASSERT_TRUE(r.accepted) << text;
        ASSERT_TRUE(r.reparsed) << text << "\n" << r.regenerated.toStdString();
        EXPECT_EQ(r.difference, QString()) << text << "\n" << r.regenerated.toStdString();
    }
}

TEST(TreeText, FragmentsLevelsAndUnits)
{
    DocTree d;
    TreeNode a = d.El(d.root, QStringLiteral("a"));
    TreeNode b = d.El(a, QStringLiteral("b"));
    TreeNode i = d.El(b, QStringLiteral("i"));
    TreeNode c = d.El(a, QStringLiteral("c"));
    // The root and the document element both stand at level 1, and each step below adds one: b is
    // 2, i is 3. Indentation is one unit for each level above 1.
    EXPECT_EQ(GetNodeLevel(d.root), 1);
    EXPECT_EQ(GetNodeLevel(a), 1);
    EXPECT_EQ(GetNodeLevel(i), 3);
    EXPECT_EQ(GetNodeLevel(TreeNode()), 0);
    // A node with a following element sibling carries the line break; indent by level.
    EXPECT_EQ(GetTreeNodesXML(b, T), Lines({"\t<b>", "\t\t<i></i>", "\t</b>"}) + QStringLiteral("\r\n"));
    // At this point c is the last child of a and gets no line break. This has to come before p is
    // added below, which gives c a following sibling.
    EXPECT_EQ(GetTreeNodesXML(c, T), QStringLiteral("\t<c></c>"));
    EXPECT_EQ(GetTreeNodesXML(a, QStringLiteral(" ")), Lines({"<a>", " <b>", "  <i></i>", " </b>", " <c></c>", "</a>"}));
    // An empty unit takes away the indentation but not the line breaks.
    EXPECT_EQ(GetTreeNodesXML(a, QString()), Lines({"<a>", "<b>", "<i></i>", "</b>", "<c></c>", "</a>"}));
    EXPECT_EQ(GetTreeNodesXML(TreeNode(), T), QString());
    // A fragment under xml:space="preserve" gets nothing added either.
    TreeNode p = d.El(a, QStringLiteral("p"), QStringLiteral("xml:space=\"preserve\""));
    TreeNode q = d.El(p, QStringLiteral("q"));
    d.El(q, QStringLiteral("i"));
    d.El(p, QStringLiteral("s"));
    // q has an element child and a following sibling, which would otherwise bring breaks and
    // indentation. The attribute that forbids them sits on p, outside the fragment, so the writer
    // has to look at the ancestors too.
    EXPECT_EQ(GetTreeNodesXML(q, T), QStringLiteral("<q><i></i></q>"));
}

// A tree whose top node is an element (a schema's sample): the top and its
// children stand at level 1, without indent, as GetNodeLevel counts them.
TEST(TreeText, AnElementAtTheTopIndentsFromItsGrandchildren)
{
    TreeStore store;
    int32_t serial = 0;
    const auto el = [&](TreeNode parent, const char* name, const char* attrs = "") {
        TreeNode n = store.AddKeyed(parent, tvwChild, 1, ++serial, QString::fromUtf8(name));
        n.SetTag(QString::fromUtf8(attrs));
        return n;
    };
    // A null parent makes order itself the top node, with no document root above it.
    TreeNode order = el(TreeNode(), "order", "lang=\"en-US\"");
    TreeNode id = el(order, "id");
    store.AddKeyed(id, tvwChild, 3, ++serial, QStringLiteral("#text")).SetTag(QStringLiteral("2"));
    TreeNode item = el(order, "item");
    TreeNode name = el(item, "name");
    // The level is the number of steps below the top node: one for id, two for name. In a DocTree
    // the same count puts the document element at 1.
    EXPECT_EQ(GetNodeLevel(id), 1);
    EXPECT_EQ(GetNodeLevel(name), 2);
    const QString whole = Lines({"<order lang=\"en-US\">", "<id>2</id>", "<item>", "\t<name></name>", "</item>", "</order>"});
    EXPECT_EQ(GetTreeNodesXML(order, T), whole);
    EXPECT_EQ(GetTreeNodesXML(std::vector<TreeNode>{order}, T), whole);
    // A part of it keeps its levels.
    EXPECT_EQ(GetTreeNodesXML(item, T), Lines({"<item>", "\t<name></name>", "</item>"}));
    // The break between the two parts comes from id having a following sibling; item is the last
    // child, so the text ends without one.
    EXPECT_EQ(GetTreeNodesXML(std::vector<TreeNode>{id, item}, T),
              Lines({"<id>2</id>", "<item>", "\t<name></name>", "</item>"}));
}

TEST(TreeText, TheRootIsNoNodeWhateverItsNameHolds)
{
    // Each path contains something that looks like a node key such as "<1>". Were the root taken
    // for an element, comment, instruction or document type on that account, it would appear in
    // the text or push the number of a from 2 to 3.
    for (const char* path : {"/docs/a<1>.xml", "/docs/x=<8>.xml", "/docs/<7>b.xml", "http://h/a?x=<10>2"}) {
        DocTree d(QString::fromUtf8(path));
        d.Add(d.root, 8, QStringLiteral("#comment"), QStringLiteral("c"));
        TreeNode a = d.El(d.root, QStringLiteral("a"));
        d.Txt(a, QStringLiteral("t"));
        EXPECT_EQ(GetTreeNodesXML(d.root, T), Lines({"<!--c-->", "<a>t</a>"})) << path;
        EXPECT_EQ(GetNodeByNumber(2, d.root), a) << path;
        EXPECT_EQ(GetBeforeNodeNumber(a), 2) << path;
    }
}

// The text kept and written again in parts is, after every edit, the text
// the serialiser writes for the whole tree; where it wrote a part, the check
// of that part in its tags says what a parse of the whole text says; and the
// openings it finds are those the node numbers find.
TEST(TreeText, PartsWrittenAgainMakeTheWholeText)
{
    // Fixed seeds make a failing run repeatable, and the trace names the seed in the failure
    // message.
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Draws from 0 to n - 1, so n has to be at least 1; pick(2) is a coin toss.
        auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        DocTree d;
        TreeTextCache cache;
        // Attached before the nodes below are added, so that the cache is told of these changes as
        // well as of the later edits.
        d.store.SetObserver(&cache);
        d.Add(d.root, 7, QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
        // The prefix is declared on the document element only.
        TreeNode top = d.El(d.root, QStringLiteral("r"), QStringLiteral("xmlns:p=\"urn:p\""));
        // A part holding p:b that is cut out without the start tag of r would lack the declaration
        // of its prefix, so the text checked has to bring the enclosing tags along.
        const QString names[] = {QStringLiteral("a"), QStringLiteral("p:b"), QStringLiteral("c")};
        // The two xml:space values change the layout of a whole subtree through one start tag. The
        // last entry also ends in blanks, which the writer drops.
        const QString attributes[] = {QString(), QStringLiteral("k=\"v\""), QStringLiteral("xml:space=\"preserve\""),
                                      QStringLiteral("k=\"1\" xml:space=\"default\"  ")};
        const QString values[] = {QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("y &amp; z"),
                                  QStringLiteral("]]"), QStringLiteral("p;")};
        // What breaks the form now and then: markup in a text, a bare "&",
        // a name that is none, an attribute without quotes.
        const QString breakers[] = {QStringLiteral("<"), QStringLiteral("&am"), QStringLiteral("1x"),
                                    QStringLiteral("k=v")};
        std::vector<TreeNode> nodes{top};
        // The list still contains top, which the edits never remove or turn into another type, so
        // the draw below is never made from an empty list.
        auto element = [&] {
            std::vector<TreeNode> elements;
            for (const TreeNode& n : nodes)
                if (n.KeyNodeType() == 1)
                    elements.push_back(n);
            return elements[std::size_t(pick(int(elements.size())))];
        };
        auto addNode = [&] {
            const TreeNode parent = element();
            const int kinds[] = {1, 1, 3, 3, 4, 5, 7, 8};
            const int type = kinds[pick(8)];
            QString text = type == 1 ? names[pick(3)] : type == 5 ? QStringLiteral("amp")
                                                      : type == 7 ? QStringLiteral("pi")
                                                                  : QStringLiteral("#n");
            QString tag = type == 1 ? attributes[pick(4)] : values[pick(5)];
            // One node in six gets a breaker: an element in its name or its attributes, any other
            // node in its tag. The result need not be faulty, as "&am" followed by a text "p;"
            // reads as "&amp;".
            if (pick(6) == 0)
                (type == 1 && pick(2) ? text : tag) = breakers[pick(4)];
            TreeRelationship where = tvwChild;
            TreeNode relative = parent;
            // Half the time, a parent that has children gets the new node before or after a random
            // one of them, so that edits also fall between existing nodes.
            if (parent.Children() > 0 && pick(2)) {
                relative = d.store.ChildAt(parent, pick(parent.Children()));
                where = pick(2) ? tvwPrevious : tvwNext;
            }
            TreeNode n = d.store.AddKeyed(relative, where, int16_t(type), ++d.serial, text);
            n.SetTag(tag);
            nodes.push_back(n);
        };
        for (int i = 0; i < 30; ++i)
            addNode();
        QString shown = cache.Text(d.root, T, QString());
        ASSERT_EQ(shown, GetTreeNodesXML(d.root, T));
        // The verdict of a real parse is handed to the cache, which reports it as PreviousForm
        // after the next Text call.
        cache.SetTextForm(XmlDocument().LoadXml(shown) ? TreeTextCache::Form::WellFormed
                                                      : TreeTextCache::Form::Faulty);
        int parts = 0;
        int checked = 0;
        int freshParts = 0;
        for (int round = 0; round < 400; ++round) {
            // Gives 0, 1 or 2 edits; a round without any must return the text as it was.
            const int edits = pick(3);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = std::size_t(pick(int(nodes.size())));
                TreeNode n = nodes[at];
                switch (pick(6)) {
                case 0:
                    addNode();
                    break;
                case 1:  // a removal, with the subtree
                    if (n != top) {
                        d.store.Remove(n);
                        // Removing a node takes its subtree along, so the list may hold handles to
                        // descendants that are gone. This pass drops those whose id no longer
                        // leads back to them or that have no root, and the next keeps the nodes
                        // whose parents lead up to d.root. Without both, a later round could edit
                        // a removed node.
                        nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                                                   [&](const TreeNode& x) { return d.store.NodeById(x.Id()) != x || !x.Root(); }),
                                    nodes.end());
                        std::vector<TreeNode> alive;
                        for (const TreeNode& x : nodes) {
                            bool under = false;
                            for (TreeNode p = x; p; p = p.Parent())
                                under = under || p == d.root;
                            if (under)
                                alive.push_back(x);
                        }
                        nodes = alive;
                    }
                    break;
                case 2:
                    if (n.KeyNodeType() == 1 && n != top)
                        n.SetText(pick(15) ? names[pick(3)] : breakers[2]);
                    break;
                case 3:
                    // The tag of top stays as it is, or the prefix p would lose its declaration
                    // and nearly every text would turn faulty.
                    if (n != top)
                        n.SetTag(n.KeyNodeType() == 1 ? attributes[pick(4)] : pick(5) ? values[pick(5)] : breakers[pick(2)]);
                    break;
                case 4:  // a change of kind between text and a comment or CDATA
                    if (n.KeyNodeType() == 3 || n.KeyNodeType() == 4 || n.KeyNodeType() == 8) {
                        const int kinds[] = {3, 4, 8};
                        // The type is part of the key, so changing the key changes the kind, and a
                        // new serial keeps it unique. Turning a text into a comment can also take
                        // the parent out of mixed content and so change the layout around it.
                        n.SetKey(QStringLiteral("<%1>%2").arg(kinds[pick(3)]).arg(++d.serial));
                    }
                    break;
                default:
                    break;  // nothing: the text is what it was
                }
            }
            TreeTextCache::Stretch stretch;
            const QString text = cache.Text(d.root, T, shown, &stretch);
            ASSERT_EQ(text.toStdString(), GetTreeNodesXML(d.root, T).toStdString()) << "round " << round;
            // The stretch says which characters of the old text give way to which of the new. From
            // "abXcd" to "abYYcd", for instance, start 2, old length 1 and new length 2 give "ab"
            // + "YY" + "cd".
            ASSERT_EQ(shown.left(stretch.start) + text.mid(stretch.start, stretch.newLength) +
                          shown.mid(stretch.start + stretch.oldLength),
                      text)
                << "round " << round;
            // The parse of the whole text is the verdict that the smaller checks below have to
            // match.
            const bool wellFormed = XmlDocument().LoadXml(text);
            if (cache.WrotePart()) {
                ++parts;
                const QString part = cache.CheckText();
                // A part can speak for the whole only if the text before was well-formed, since a
                // fault elsewhere would not show in it. An empty check text leaves nothing to
                // parse.
                if (cache.PreviousForm() == TreeTextCache::Form::WellFormed && !part.isEmpty()) {
                    ++checked;
                    EXPECT_EQ(XmlDocument().LoadXml(part), wellFormed) << "round " << round << "\n"
                                                                       << part.toStdString() << "\n"
                                                                       << text.toStdString();
                }
            }
            // Written whole after a well-formed text (the one the tree was
            // built from): the part that differs, checked in its tags, says
            // the same as the whole text.
            if (cache.PreviousForm() == TreeTextCache::Form::WellFormed
                || (cache.TextForm() == TreeTextCache::Form::Unknown && XmlDocument().LoadXml(shown))) {
                // This cache has seen no edit and kept no text, so it has to find the difference
                // by comparing with shown. The last argument is true only where shown is known to
                // be well-formed.
                TreeTextCache fresh;
                EXPECT_EQ(fresh.Text(d.root, T, shown, nullptr, true), text);
                if (fresh.WrotePart()) {
                    ++freshParts;
                    EXPECT_EQ(XmlDocument().LoadXml(fresh.CheckText()), wellFormed)
                        << "round " << round << "\n" << fresh.CheckText().toStdString() << "\n" << text.toStdString();
                } else if (text == shown) {
                    // With the text unchanged there is no part to check, and the form of shown
                    // carries over.
                    EXPECT_EQ(fresh.TextForm(), TreeTextCache::Form::WellFormed);
                }
            }
            // Set after the comparisons above, which still read the form as the cache knew it, and
            // before the next Text call, which relies on it.
            cache.SetTextForm(wellFormed ? TreeTextCache::Form::WellFormed : TreeTextCache::Form::Faulty);
            // In a faulty text a stray "<" could count as an opening and shift the numbers, so
            // positions are compared in well-formed texts only.
            if (wellFormed) {
                for (const TreeNode& n : nodes) {
                    const int type = n.KeyNodeType();
                    // Texts and entity references bring no opening "<" and have no position to
                    // compare.
                    if (type == 3 || type == 5)
                        continue;
                    EXPECT_EQ(cache.OpeningPosition(n, text), GetTextPositionByNodeNum(text, GetBeforeNodeNumber(n)))
                        << "round " << round;
                }
            }
            shown = text;
        }
        // The edits write parts, and many of them are checked on their own.
        EXPECT_GT(parts, 100);
        EXPECT_GT(checked, 50);
        EXPECT_GT(freshParts, 25);
        // A text shown that is not the one kept is written again as a whole.
        TreeTextCache::Stretch stretch;
        // One added blank is enough for the shown text to differ from the kept one. The stretch
        // then covers the old text from end to end, as its length shows.
        const QString other = shown + QStringLiteral(" ");
        EXPECT_EQ(cache.Text(d.root, T, other, &stretch), shown);
        EXPECT_EQ(stretch.oldLength, other.size());
        EXPECT_FALSE(cache.WrotePart());
        // The cache is declared after the tree and so is destroyed before it; detaching it keeps
        // the store from holding on to an observer that is gone.
        d.store.SetObserver(nullptr);
    }
}

// Character data next to the part that changed goes into the part checked:
// an edit that makes a reference out of two texts, or "]]>" out of them, is
// found out by the check of the part alone.
TEST(TreeText, ThePartCheckedTakesTheCharacterDataBesideIt)
{
    // In the first case "&am" and "p;" read together as "&amp;", and the edit makes "&amx", a
    // reference without an end. In the second "]]" followed by ">" gives "]]>", which XML forbids
    // in character data. The edited text is harmless taken alone, so its neighbour has to be in
    // the part checked.
    const struct {
        const char* name;
        const char* first;
        const char* second;
        const char* edited;
    } cases[] = {
        {"a reference cut in two", "&am", "p;", "x"},
        {"a CDATA end made of two texts", "]]", "x", ">"},
    };
    for (const auto& c : cases) {
        // Runs each case with the cache that observed the edit and with a new one that gets
        // nothing but the shown text.
        for (const bool fresh : {false, true}) {
            DocTree d;
            TreeTextCache cache;
            d.store.SetObserver(&cache);
            TreeNode r = d.El(d.root, QStringLiteral("r"));
            TreeNode p = d.El(r, QStringLiteral("p"));
            d.El(p, QStringLiteral("a"));
            d.Txt(p, QString::fromUtf8(c.first));
            TreeNode second = d.Txt(p, QString::fromUtf8(c.second));
            d.El(p, QStringLiteral("b"));
            const QString shown = cache.Text(d.root, T, QString());
            ASSERT_TRUE(XmlDocument().LoadXml(shown)) << c.name;
            cache.SetTextForm(TreeTextCache::Form::WellFormed);
            second.SetTag(QString::fromUtf8(c.edited));
            TreeTextCache other;
            TreeTextCache& used = fresh ? other : cache;
            const QString text = used.Text(d.root, T, shown, nullptr, fresh);
            ASSERT_FALSE(XmlDocument().LoadXml(text)) << c.name;
            ASSERT_TRUE(used.WrotePart()) << c.name << fresh;
            EXPECT_FALSE(XmlDocument().LoadXml(used.CheckText())) << c.name << fresh << used.CheckText().toStdString();
            d.store.SetObserver(nullptr);
        }
    }
}

// Attributes changed on elements spread over the document, and no other
// change: only their start tags are written again, in their places, and the
// check holds the elements down to each of them.
TEST(TreeText, StartTagsAloneAreWrittenAgainInTheirPlaces)
{
    DocTree d;
    TreeTextCache cache;
    d.store.SetObserver(&cache);
    d.Add(d.root, 7, QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
    TreeNode r = d.El(d.root, QStringLiteral("r"), QStringLiteral("xmlns:p=\"urn:p\""));
    std::vector<TreeNode> items;
    // For group k, items[2k] is the p:e with a child c and items[2k + 1] the empty f. The text "t"
    // and the element c serve as markers further down: finding them in a check text shows that
    // more than start tags went into it.
    for (int i = 0; i < 6; ++i) {
        TreeNode g = d.El(r, QStringLiteral("p:g"), QStringLiteral("n=\"%1\"").arg(i));
        d.Txt(g, QStringLiteral("t"));
        items.push_back(d.El(g, QStringLiteral("p:e"), QStringLiteral("ref=\"x\"")));  // after a text: no indent
        d.El(items.back(), QStringLiteral("c"));
        items.push_back(d.El(g, QStringLiteral("f")));
    }
    QString shown = cache.Text(d.root, T, QString());
    cache.SetTextForm(TreeTextCache::Form::WellFormed);

    // The edits run in this order on one tree, so each builds on what the earlier ones left.
    const struct {
        const char* what;
        std::function<void()> edit;
        bool inPlace;
    } cases[] = {
        {"references spread over the text, an element and one inside it",
         [&] {
             for (std::size_t i = 0; i < items.size(); i += 2)
                 items[i].SetTag(QStringLiteral("ref=\"longer name\""));
             // This is the second p:g, which encloses items[2] changed just above, so a start tag
             // and one nested below it are replaced in the same call.
             r.Child().Next().SetTag(QStringLiteral("n=\"0\" more=\"&amp;\""));
             items[1].SetTag(QStringLiteral("a=\"1\""));
         },
         true},
        {"attributes taken away, one set as it was, and the top element's", [&] {
             items[1].SetTag(QString());
             // This element never had attributes, so the call leaves its start tag as it was.
             items[3].SetTag(QString());
             r.SetTag(QStringLiteral("xmlns:p=\"urn:p\" v=\"2\""));
         },
         true},
        {"an attribute string that does not parse", [&] { items[4].SetTag(QStringLiteral("k=v")); }, true},
        {"mended again", [&] { items[4].SetTag(QStringLiteral("k=\"v\"")); }, true},
        {"a name changed with them", [&] {
             items[2].SetTag(QStringLiteral("ref=\"y\""));
             // A new name changes the end tag too, so writing the start tag alone would not do. In
             // the next case the start tag decides whether the line breaks around c may stand, so
             // the content has to be written again as well.
             items[5].SetText(QStringLiteral("h"));
         },
         false},
        {"white space made content", [&] { items[0].SetTag(QStringLiteral("xml:space=\"preserve\"")); }, false},
        {"a new node beside them", [&] {
             items[3].SetTag(QStringLiteral("z=\"1\""));
             d.El(r, QStringLiteral("last"));
             items[1].SetTag(QStringLiteral("z=\"2\""));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        TreeTextCache::Stretch stretch;
        const QString text = cache.Text(d.root, T, shown, &stretch);
        ASSERT_EQ(text.toStdString(), GetTreeNodesXML(d.root, T).toStdString());
        EXPECT_EQ(shown.left(stretch.start) + text.mid(stretch.start, stretch.newLength) +
                      shown.mid(stretch.start + stretch.oldLength),
                  text);
        // Even the edits that go beyond start tags are written as a part, not as the whole text.
        EXPECT_FALSE(cache.WroteWhole());
        const bool wellFormed = XmlDocument().LoadXml(text);
        ASSERT_TRUE(cache.WrotePart());
        const QString check = cache.CheckText();
        // This holds for the mended case too, although the text before it was faulty: its one
        // fault lay in the very tag that is written again.
        EXPECT_EQ(XmlDocument().LoadXml(check), wellFormed) << check.toStdString();
        // In place, the check holds start tags and no text or other element.
        EXPECT_EQ(!check.contains(QLatin1String(">t<")) && !check.contains(QLatin1String("<c>")), c.inPlace)
            << check.toStdString();
        cache.SetTextForm(wellFormed ? TreeTextCache::Form::WellFormed : TreeTextCache::Form::Faulty);
        // Tags that grow or shrink move the openings behind them, so kept positions have to move
        // along. The comparison works for the faulty "k=v" text as well, because that adds no "<".
        for (TreeNode n : items)
            EXPECT_EQ(cache.OpeningPosition(n, text), GetTextPositionByNodeNum(text, GetBeforeNodeNumber(n)));
        shown = text;
    }
    d.store.SetObserver(nullptr);
}

// Whole nodes taken out of element content, and attributes put in another
// order, keep a well-formed text so: the cache says so without a check. Any
// other change leaves the form to the check.
TEST(TreeText, RemovalsAndReorderedAttributesNeedNoCheck)
{
    using Form = TreeTextCache::Form;
    DocTree d;
    TreeTextCache cache;
    d.store.SetObserver(&cache);
    TreeNode r = d.El(d.root, QStringLiteral("r"), QStringLiteral("xmlns:p=\"urn:p\""));
    std::vector<TreeNode> items;
    for (int i = 0; i < 8; ++i)
        items.push_back(d.El(r, QStringLiteral("p:e"), QStringLiteral("a=\"%1\" b='x' p:c=\"2\"").arg(i)));
    // Mixed content: a text that runs into the next one once the element
    // between them goes.
    TreeNode m = d.El(r, QStringLiteral("m"));
    // Apart, "a]]" and ">b" are allowed; once x between them goes, they run together as "a]]>b".
    d.Txt(m, QStringLiteral("a]]"));
    TreeNode between = d.El(m, QStringLiteral("x"));
    d.Txt(m, QStringLiteral(">b"));
    QString shown = cache.Text(d.root, T, QString());
    cache.SetTextForm(Form::WellFormed);

    // Each row starts from the form the row before left behind. In the row with a pair twice there
    // are still three attributes, each of which was there before, so comparing them has to count
    // duplicates: two attributes named a are not well-formed.
    const struct {
        const char* what;
        std::function<void()> edit;
        Form form;  // as the cache knows it, before any check
    } cases[] = {
        {"children spread over the element", [&] {
             d.store.Remove(items[6]);
             d.store.Remove(items[3]);
             d.store.Remove(items[1]);
         },
         Form::WellFormed},
        {"the same attributes in another order", [&] { items[0].SetTag(QStringLiteral(" p:c=\"2\" b='x' a=\"0\"")); },
         Form::WellFormed},
        {"an attribute's value changed", [&] { items[0].SetTag(QStringLiteral(" p:c=\"3\" b='x' a=\"0\"")); },
         Form::Unknown},
        {"a pair twice in place of two", [&] { items[2].SetTag(QStringLiteral(" a=\"2\" a=\"2\" p:c=\"2\"")); },
         Form::Unknown},
        {"mended", [&] { items[2].SetTag(QStringLiteral(" a=\"2\" b='x' p:c=\"2\"")); }, Form::Unknown},
        {"a removal with a change", [&] {
             // The removal alone would keep the form, but the new name of items[5] has to be
             // checked.
             d.store.Remove(items[4]);
             items[5].SetText(QStringLiteral("p:f"));
         },
         Form::Unknown},
        {"a node out of mixed content", [&] { d.store.Remove(between); }, Form::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        const QString text = cache.Text(d.root, T, shown);
        ASSERT_EQ(text.toStdString(), GetTreeNodesXML(d.root, T).toStdString());
        // Read before SetTextForm below, which overwrites what the cache worked out for itself.
        EXPECT_EQ(cache.TextForm(), c.form);
        const bool wellFormed = XmlDocument().LoadXml(text);
        if (c.form == Form::WellFormed) {
            EXPECT_TRUE(wellFormed);
        }
        cache.SetTextForm(wellFormed ? Form::WellFormed : Form::Faulty);
        shown = text;
    }
    // Rests on the last row of the table, which leaves "a]]>b" in m.
    EXPECT_FALSE(XmlDocument().LoadXml(shown));  // "]]>" in character data

    // After a faulty text, a removal proves nothing.
    d.store.Remove(items[7]);
    // Taking out items[7] is harmless in itself, but the "]]>" in m is still there, so the form
    // cannot be taken as well-formed.
    cache.Text(d.root, T, shown);
    EXPECT_EQ(cache.TextForm(), Form::Unknown);
    d.store.SetObserver(nullptr);
}

TEST(TreeText, LargeTreeIsLinear)
{
    DocTree d;
    TreeNode top = d.El(d.root, QStringLiteral("rows"));
    // Each row stays on one line because it holds character data. With the two lines of <rows>
    // that makes 200002 lines and 200001 breaks. rows is number 1 and row r is number r + 2, so
    // the last one, r = 199999, has 200001.
    for (int r = 0; r < 200000; ++r)
        d.Txt(d.El(top, QStringLiteral("row"), QStringLiteral("n=\"%1\"").arg(r)), QStringLiteral("value"));
    const QString text = GetTreeNodesXML(d.root, T);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 200001);
    EXPECT_EQ(GetNodeByNumber(200001, d.root).Tag(), QStringLiteral("n=\"199999\""));
    EXPECT_EQ(GetBeforeNodeNumber(top.LastChild()), 200001);
}

}  // namespace

namespace {

// A tree far deeper than any parser hands over (pasting a deep fragment into
// its own innermost element again and again makes one) is written whole.
TEST(TreeText, AVeryDeepTreeIsWrittenWhole)
{
    // At such depths a writer that called itself once per level could run out of call stack.
    for (const int depth : {5000, 100000}) {
        DocTree d;
        TreeNode n = d.root;
        for (int i = 0; i < depth; ++i)
            n = d.El(n, QStringLiteral("e"));
        d.Txt(n, QStringLiteral("x"));
        // The empty unit keeps the text in proportion to the depth. With one tab per level, 100000
        // nested elements would need about 10,000,000,000 tabs, since nearly every level has a
        // start and an end line.
        const QString text = GetTreeNodesXML(d.root, QString());
        EXPECT_EQ(text.count(QLatin1String("<e>")), depth) << depth;
        EXPECT_EQ(text.count(QLatin1String("</e>")), depth) << depth;
        // The innermost element shows that the writing reached the bottom; its text keeps it on
        // one line.
        EXPECT_TRUE(text.contains(QLatin1String("<e>x</e>"))) << depth;
    }
}

}  // namespace
