/*
 * Checks how tree node keys are made and how a node type is read back from them, then the helpers
 * that write and read attribute strings, split names, shorten captions and find nodes near a given
 * one. A key is the type number in angle brackets followed by a serial, and compound keys join
 * several with equals signs. The code under test works with globals for the serial, debug
 * reporting and caption length, which some tests set before they call it. Many cases pass lists or
 * variables already filled, to show when an output is left alone.
 */
#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/error.h"
#include "platform/imagelist.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeKeys, SerialIsSharedAndStartsAtOne)
{
    // The serial must stand at 0 here. One counter serves all types, and NewNodeKeySerial draws
    // from it too: it takes 3, so the text node's key gets 4.
    EXPECT_EQ(NewNodeKey(NODE_PROCESSING_INSTRUCTION), QStringLiteral("<7>1"));
    EXPECT_EQ(NewNodeKey(NODE_ELEMENT), QStringLiteral("<1>2"));
    EXPECT_EQ(NewNodeKeySerial(), 3);
    EXPECT_EQ(NewNodeKey(NODE_TEXT), QStringLiteral("<3>4"));

    // One below the largest signed 32-bit number: the next key still fits, and the one after must
    // throw instead of wrapping to a negative serial.
    lNodeKeySerial = 2147483646;
    EXPECT_EQ(NewNodeKey(NODE_COMMENT), QStringLiteral("<8>2147483647"));
    try {
        NewNodeKey(NODE_COMMENT);
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ErrNo::Overflow);
    }
    // The refused call leaves the serial at its limit, so no earlier serial is given out again.
    EXPECT_EQ(lNodeKeySerial, 2147483647);
}

TEST(NodeKeys, GetKeyTypeReadsTheLastKeyOfACompoundKey)
{
    // The part after the last equals sign decides: "<1>5=<3>9" gives 3. The number is read
    // leniently, so a missing closing bracket, a leading space or a fraction still gives a type
    // ("<2.5>1" gives 2), while text without a leading number gives 0.
    const std::pair<QString, int> cases[] = {
        {"", 0}, {"C:\\docs\\a.xml", 0}, {"new1.xml", 0}, {"http://host/a.xml", 0},
        {"<1>57", 1}, {"<3>58", 3}, {"<10>3", 10}, {"<1>5=<3>9", 3}, {"<1>7=<3>9", 3},
        {"x=<4>2", 4}, {"<8", 8}, {"=<3>9", 3}, {"< 12>1", 12}, {"<2.5>1", 2}, {"<abc>1", 0},
        {"a=b=<7>1", 7}, {"/a/<b", 0}, {"=a=<4>1", 4},
    };
    for (const auto& [key, type] : cases)
        EXPECT_EQ(int(GetKeyType(key)), type) << key.toStdString();

    // Out of the 16-bit range: the error is reported (debug) and gives 0.
    gbDebug = true;
    EXPECT_EQ(GetKeyType(QStringLiteral("<99999>1")), NODE_INVALID);
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("Module name:m_tvXML@GetKeyType\r\n")));

    // Tree nodes: the numbers of the key, or the string rules.
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("a.xml"), QStringLiteral("a.xml"));
    EXPECT_EQ(GetKeyType(root), NODE_INVALID);
    EXPECT_EQ(GetKeyType(t.AddKeyed(root, tvwChild, 8, 3, QString())), NODE_COMMENT);
    EXPECT_EQ(GetKeyType(t.Add(root, tvwChild, QStringLiteral("<1>2=<4>9"), QString())), NODE_CDATA_SECTION);

    // A root is 0 whatever its document's name holds; a compact tree's
    // top-level nodes carry node keys and keep their kinds.
    for (const char* name : {"/d/a<1>.xml", "x=<8>.xml", "http://h/?q=<3>1", "/d/x=<8>5", "a<1>5=<3>2", "<1>5="}) {
        // As a bare string "x=<4>2" gives 4 above, but a document name of that shape on a
        // top-level node must give 0.
        TreeStore doc;
        EXPECT_EQ(GetKeyType(doc.Add({}, tvwLast, QString::fromUtf8(name), QStringLiteral("r"))), NODE_INVALID) << name;
    }
    TreeStore compact;
    // Both parts are whole node keys, unlike "a<1>5=<3>2" or "<1>5=" above, so the last one counts
    // even at the top level.
    EXPECT_EQ(GetKeyType(compact.Add({}, tvwLast, QStringLiteral("<1>2=<4>9"), QString())), NODE_CDATA_SECTION);
    EXPECT_EQ(GetKeyType(compact.AddKeyed({}, tvwLast, 1, 7, QString())), NODE_ELEMENT);
}

TEST(NodeKeys, GenerateAttributeStringEscapesValuesInTheOrderWritten)
{
    // Values come out in double quotes whichever quotes the source used. The parser turns
    // "&amp;lt;" into the text "&lt;", so its ampersand must be escaped again or the value would
    // read back as "<". Namespace declarations keep their place among the attributes.
    const std::pair<QString, QString> cases[] = {
        {"<a x=\"1\" y='2 \"q\"'/>", "x=\"1\" y=\"2 &quot;q&quot;\""},
        {"<a/>", ""},
        {"<a v=\"&lt;\" w=\"&amp;lt;\"/>", "v=\"&lt;\" w=\"&amp;lt;\""},
        {"<p:a xmlns:p=\"urn:p\" p:b=\"x'y\" xmlns=\"urn:d\"/>", "xmlns:p=\"urn:p\" p:b=\"x&apos;y\" xmlns=\"urn:d\""},
    };
    for (const auto& [xml, expected] : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(xml));
        EXPECT_EQ(GenerateAttributeString(doc.DocumentElement()), expected) << xml.toStdString();
    }
    EXPECT_EQ(GenerateAttributeString(XmlNode()), QString());
}

TEST(NodeKeys, AttributeStringReadersTakeBothForms)
{
    struct Case {
        QString s, name, value;
    };
    // Values come back as written, with entities not decoded. A missing name, an unclosed quote
    // and an empty value all give "", so a caller cannot tell them apart by the result.
    const Case cases[] = {
        {"name=\"a\" type=\"b\"", "type", "b"},
        {"name=\"a\" type=\"b\"", "nam", ""},
        {"name=\"a\" type=\"b\"", "ame", ""},  // a name is matched whole
        {"xsi:type=\"a\" type=\"b\"", "type", "b"},
        {"sku='A1' qty=\"2\"", "sku", "A1"},  // either quote
        {" a = 'x \"y\"' b=\"it's\"", "b", "it's"},
        {"", "name", ""},
        {"name=\"a", "name", ""},
        {" name=\"a\" type=\"b &amp; c\"", "type", "b &amp; c"},
        {"=\"a\"", "", ""},
        {"x=\"\"", "x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAttributeValue(c.s, c.name), c.value) << c.s.toStdString() << " / " << c.name.toStdString();

    // The count covers names and values together, so two pairs give 4.
    for (const QString& s : {QStringLiteral("a=\"1\" b=\"2\""), QStringLiteral(" a=\"1\" b=\"2\"")}) {
        QStringList names, values;
        EXPECT_EQ(GetAllAttributesNameAndValue(s, names, values), 4);
        EXPECT_EQ(names, (QStringList{"a", "b"}));
        EXPECT_EQ(values, (QStringList{"1", "2"}));
    }
    // With no pair found the lists keep their old content, so a caller that reuses lists must
    // check for the returned 0.
    for (const QString& s : {QString(), QStringLiteral("   "), QStringLiteral("abc")}) {
        QStringList names{"keep"}, values{"this"};
        EXPECT_EQ(GetAllAttributesNameAndValue(s, names, values), 0);
        EXPECT_EQ(names, QStringList{"keep"});
        EXPECT_EQ(values, QStringList{"this"});
    }
    // The lists are sized to the pairs found, what they held at those places kept.
    QStringList names{"n0", "n1", "n2"}, values{"v0", "v1", "v2"};
    EXPECT_EQ(GetAllAttributesNameAndValue(QStringLiteral("id=\"&quot;x&quot;\""), names, values), 2);
    EXPECT_EQ(names, QStringList{"id"});
    EXPECT_EQ(values, QStringList{"&quot;x&quot;"});

    // Twice the pairs, however many: 20,000 attributes are all read.
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral(" a%1=\"v%1\"").arg(i);
    names.clear();
    values.clear();
    // 40000 is beyond a signed 16-bit integer, so a count held in one would fail here.
    EXPECT_EQ(GetAllAttributesNameAndValue(many, names, values), 40000);
    ASSERT_EQ(names.size(), 20000);
    EXPECT_EQ(names.last(), QStringLiteral("a19999"));
    EXPECT_EQ(values.last(), QStringLiteral("v19999"));
}

TEST(NodeKeys, NamesAndCaptions)
{
    struct Case {
        QString name, local, prefix;
    };
    // The split is at the first colon. The prefix is written only when there is a colon: "element"
    // leaves "kept" in place, while ":x" sets it to empty.
    const Case cases[] = {
        {"xs:element", "element", "xs"},
        {"a:b:c", "b:c", "a"},
        {"element", "element", "kept"},
        {"   ", "", "kept"},
        {":x", "x", ""},
    };
    for (const Case& c : cases) {
        QString prefix = QStringLiteral("kept");
        EXPECT_EQ(GetPureName(c.name, prefix), c.local);
        EXPECT_EQ(prefix, c.prefix);
    }

    // The dots come on top of the n characters, and only when something is cut. A length of -1
    // turns cutting off, while 0 leaves the dots alone.
    const std::tuple<QString, int, QString> truncs[] = {
        {"abcdef", 3, "abc..."}, {"abcdef", 6, "abcdef"}, {"abcdef", 0, "..."}, {"abcdef", -1, "abcdef"}, {"", 0, ""},
    };
    for (const auto& [text, n, expected] : truncs)
        EXPECT_EQ(Truncate(text, n), expected) << n;

    TreeStore t;
    TreeNode n = t.Add({}, tvwLast, QStringLiteral("<3>1"), QString());
    n.SetTag(QStringLiteral("a rather long text node"));
    // "a rather" is exactly eight characters, so the cut falls before the space.
    giTreeNodeTextShowLength = 8;
    SetNodeTextFromTag(n);
    EXPECT_EQ(n.Text(), QStringLiteral("a rather..."));

    EXPECT_TRUE(HaveSameNameNode({"a", "B"}, QStringLiteral("B")));
    EXPECT_FALSE(HaveSameNameNode({"a", "B"}, QStringLiteral("b")));
    EXPECT_FALSE(HaveSameNameNode({}, QStringLiteral("b")));
}

TEST(NodeKeys, TreeAndParsedNodeTests)
{
    TreeStore t;
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("new1.xml"), QStringLiteral("new1.xml"));
    TreeNode comment = t.Add(root, tvwChild, NewNodeKey(NODE_COMMENT), QStringLiteral("#comment"));
    TreeNode element = t.Add(root, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("a"));
    TreeNode text = t.Add(element, tvwChild, NewNodeKey(NODE_TEXT), QStringLiteral("x"));
    // A node without a key that has a parent, to show that an empty key does not make a root.
    TreeNode keyless = t.Add(element, tvwChild, QString(), QStringLiteral("y"));

    EXPECT_TRUE(IsTreeRoot(root));
    EXPECT_FALSE(IsTreeRoot(comment));
    EXPECT_FALSE(IsTreeRoot(text));
    EXPECT_FALSE(IsTreeRoot(keyless));
    EXPECT_FALSE(IsTreeRoot(TreeNode()));

    TreeNode found;
    // The search covers the node's own level, the node itself included, and does not go down to
    // children.
    EXPECT_TRUE(HaveElementNode(comment, found));
    EXPECT_EQ(found, element);
    found = TreeNode();
    EXPECT_TRUE(HaveElementNode(element, found));
    EXPECT_EQ(found, element);
    // A marker: a search that fails must leave the output node as it was.
    found = comment;
    EXPECT_FALSE(HaveElementNode(text, found));
    EXPECT_EQ(found, comment);
    EXPECT_FALSE(HaveElementNode(TreeNode(), found));
    EXPECT_FALSE(HaveElementNode(root, found));  // the top level holds the root alone
    EXPECT_EQ(found, comment);

    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<xs:Schema xmlns:xs=\"urn:x\"><xs:element/></xs:Schema>")));
    // The parent is spelled with a capital S and its child still counts.
    EXPECT_TRUE(IsSchemaChild(doc.DocumentElement().FirstChild()));
    EXPECT_FALSE(IsSchemaChild(doc.DocumentElement()));
    EXPECT_FALSE(IsSchemaChild(XmlNode()));
}

TEST(NodeKeys, ImageListKeysAndPositions)
{
    ImageList xml, schema;
    FillNodeImageList(xml, false);
    FillNodeImageList(schema, true);
    EXPECT_EQ(xml.Count(), 19);
    EXPECT_EQ(schema.Count(), 21);
    // Positions run from 1 to Count, which leaves 0 free to mean that a key is not in the list.
    EXPECT_EQ(xml.Key(1), QStringLiteral("element"));
    EXPECT_EQ(xml.Key(6), QStringLiteral("entityreference"));
    EXPECT_EQ(xml.IndexOf(QStringLiteral("xmlroot")), 12);
    EXPECT_EQ(xml.Key(19), QStringLiteral("opencdatasection"));
    EXPECT_EQ(schema.IndexOf(QStringLiteral("openxmlrootelement")), 21);
    EXPECT_EQ(xml.IndexOf(QStringLiteral("xmlrootelement")), 0);
}

}  // namespace
