// Building a window's tree from text: the nodes each kind of document gives,
// the text written back from them, parse failures, the schema window's extras
// and a large document.

#include "support/windowhelper.h"

#include "support/testsupport.h"
#include "support/treeroads.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/textcodec.h"
#include "platform/treemodel.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QMdiSubWindow>
#include <QStringList>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <cstdio>

namespace {

// Every root line in the expected trees below starts with this path twice, because the root takes
// it both as key and as caption. OpenTestWindow gets it as the document's name, and tests that
// load by hand put it in gsCurrentFile.
const QString kPath = QStringLiteral("/d/a.xml");

// Joins the pieces with a line feed after each, the last one included. A node value that holds a
// CR LF is therefore split over two pieces, the first ending in \r: "r [\r" followed by "<!-- only
// this -->\r" stands for a single node whose value runs over both lines.
QString Lines(std::initializer_list<const char*> lines)
{
    QString out;
    for (const char* l : lines)
        out += QString::fromUtf8(l) + QLatin1Char('\n');
    return out;
}

// A schema window that records what the loader asks of it after a parse.
class SpySchemaWindow : public frmSXMLEdit {
public:
    // Both overrides append here, so comparing the whole list checks the order of the calls as
    // well as their arguments.
    QStringList calls;
    // Nothing is written to disk. The answer false does not keep the loader from validating
    // afterwards, as the expected call list "save 0", "validate ..." shows.
    bool SaveXMLFile(bool i_bIsSaveAs) override
    {
        calls << QStringLiteral("save %1").arg(i_bIsSaveAs);
        return false;
    }
    // The location and the namespaces go into a single entry, the namespaces joined by commas, so
    // one string comparison covers both arguments.
    bool ValidateSchema(const QString& location, const QStringList& namespaces) override
    {
        calls << QStringLiteral("validate ") + location + QLatin1Char(' ') + namespaces.join(QLatin1Char(','));
        return true;
    }
};

}  // namespace

// Each case is checked in three steps: the tree made from the text, the text written from that
// tree, and the tree made from the written text. The written text may differ from the source, as
// <r/> comes back as <r></r>, but it has to give the same tree, down to the keys.
TEST(TreeBuild, EachKindOfNodeAndTheTextWrittenBack)
{
    MainWindowHolder holder;
    struct Case {
        const char* text;
        // One line per node, indented by depth: key, caption, the closed and open picture in
        // brackets, then the tag. The key is the node type in angle brackets followed by a serial
        // number, so "<3>3 x [text/opentext] x" is a text node, third to be made, with caption and
        // tag both x.
        QString tree;
        const char* written;
    };
    const Case cases[] = {
        {"<a><b>x</b><!--c--></a>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ", " <1>1 a [element/openelement] ",
                "  <1>2 b [element/openelement] ", "   <3>3 x [text/opentext] x",
                "  <8>4 #comment [comment/opencomment] c"}),
         "<a>\r\n\t<b>x</b>\r\n<!--c-->\r\n</a>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <7>1 xml [processinginstruction/openprocessinginstruction] version=\"1.0\" encoding=\"UTF-8\"",
                " <1>2 r [element/openelement] "}),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r></r>"},
        // A document type keeps its declaration; entity references, CDATA
        // and processing instructions stay as written.
        {"<!DOCTYPE r PUBLIC \"-//x//y\" \"r.dtd\" [<!ENTITY e \"x\"><!ELEMENT r ANY>]><r>&e;<![CDATA[a<b]]><?pi data?></r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <10>1 r [documenttype/opendocumenttype] r PUBLIC \"-//x//y\" \"r.dtd\" [<!ENTITY e \"x\"><!ELEMENT r ANY>]",
                " <1>2 r [element/openelement] ",
                "  <5>3 e [entityreference/openentityreference] ",
                "  <4>4 #cdata-section [cdatasection/opencdatasection] a<b",
                "  <7>5 pi [processinginstruction/openprocessinginstruction] data"}),
         "<!DOCTYPE r PUBLIC \"-//x//y\" \"r.dtd\" [<!ENTITY e \"x\"><!ELEMENT r ANY>]>\r\n"
         "<r>&e;<![CDATA[a<b]]><?pi data?></r>"},
        // The internal subset as written: comments, parameter-entity
        // references and its line breaks (as the text's, CR LF) kept.
        {"<!DOCTYPE r [\n<!-- only this -->\n]><r/>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <10>1 r [documenttype/opendocumenttype] r [\r", "<!-- only this -->\r", "]",
                " <1>2 r [element/openelement] "}),
         "<!DOCTYPE r [\r\n<!-- only this -->\r\n]>\r\n<r></r>"},
        {"<!DOCTYPE r [<!ENTITY % pe \"<!ENTITY e 'x'>\"> %pe; <!-- %pe; -->]><r>&e;</r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <10>1 r [documenttype/opendocumenttype] r [<!ENTITY % pe \"<!ENTITY e 'x'>\"> %pe; <!-- %pe; -->]",
                " <1>2 r [element/openelement] ", "  <5>3 e [entityreference/openentityreference] "}),
         "<!DOCTYPE r [<!ENTITY % pe \"<!ENTITY e 'x'>\"> %pe; <!-- %pe; -->]>\r\n<r>&e;</r>"},
        {"<p:r xmlns:p=\"urn:p\" a=\"1 &amp; 2\"><p:c/></p:r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <1>1 p:r [element/openelement] xmlns:p=\"urn:p\" a=\"1 &amp; 2\"",
                "  <1>2 p:c [element/openelement] "}),
         "<p:r xmlns:p=\"urn:p\" a=\"1 &amp; 2\">\r\n\t<p:c></p:c>\r\n</p:r>"},
        // Line breaks inside values come back as the text has them (CR LF).
        {"<r>a\r\nb<!--c\nd--><![CDATA[e\r\nf]]></r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ", " <1>1 r [element/openelement] ",
                "  <3>2 a\r", "b [text/opentext] a\r", "b", "  <8>3 #comment [comment/opencomment] c\r", "d",
                "  <4>4 #cdata-section [cdatasection/opencdatasection] e\r", "f"}),
         "<r>a\r\nb<!--c\r\nd--><![CDATA[e\r\nf]]></r>"},
        // A referenced CR before a line break stays a reference and makes no
        // second break; the line feeds become the tree's CR LF.
        {"<r>x&#13;&#10;y&#10;z</r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ", " <1>1 r [element/openelement] ",
                "  <3>2 x&#13;\r", "y\r", "z [text/opentext] x&#13;\r", "y\r", "z"}),
         "<r>x&#13;\r\ny\r\nz</r>"},
        // Values keep what a parse of the written text would lose: tab, line
        // feed and carriage return in attribute values and a carriage return
        // in text as references; entity references as references; a
        // namespace name's "&" escaped once.
        {"<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"E\">]><r a=\"x&#9;y&#10;z&#13;w&#32;v\" b=\"1&e;&amp;&nbsp;\" "
         "xmlns:p=\"urn:a&amp;b\">a&#13;b&nbsp;</r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <10>1 r [documenttype/opendocumenttype] r SYSTEM \"r.dtd\" [<!ENTITY e \"E\">]",
                " <1>2 r [element/openelement] a=\"x&#9;y&#10;z&#13;w v\" b=\"1&e;&amp;&nbsp;\" xmlns:p=\"urn:a&amp;b\"",
                "  <3>3 a&#13;b [text/opentext] a&#13;b", "  <5>4 nbsp [entityreference/openentityreference] "}),
         "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"E\">]>\r\n"
         "<r a=\"x&#9;y&#10;z&#13;w v\" b=\"1&e;&amp;&nbsp;\" xmlns:p=\"urn:a&amp;b\">a&#13;b&nbsp;</r>"},
        // In mixed content the white space between the nodes is content: it
        // stays, also before the first character data, and nothing is added.
        {"<!DOCTYPE r [<!ENTITY a \"Snow\"><!ENTITY b \"Man\">]><r>&a; &b;<s>\n  <t/> x\n</s></r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ",
                " <10>1 r [documenttype/opendocumenttype] r [<!ENTITY a \"Snow\"><!ENTITY b \"Man\">]",
                " <1>2 r [element/openelement] ", "  <5>3 a [entityreference/openentityreference] ",
                "  <3>4   [text/opentext]  ", "  <5>5 b [entityreference/openentityreference] ",
                "  <1>6 s [element/openelement] ", "   <3>7 \r", "   [text/opentext] \r", "  ",
                "   <1>8 t [element/openelement] ", "   <3>9  x\r", " [text/opentext]  x\r", ""}),
         "<!DOCTYPE r [<!ENTITY a \"Snow\"><!ENTITY b \"Man\">]>\r\n<r>&a; &b;<s>\r\n  <t></t> x\r\n</s></r>"},
        {"<r>t1<b>u</b>t2 &amp; z</r>",
         Lines({"/d/a.xml /d/a.xml [xmlroot/openxmlroot] ", " <1>1 r [element/openelement] ",
                "  <3>2 t1 [text/opentext] t1", "  <1>3 b [element/openelement] ", "   <3>4 u [text/opentext] u",
                "  <3>5 t2 &amp; z [text/opentext] t2 &amp; z"}),
         "<r>t1<b>u</b>t2 &amp; z</r>"},
    };
    for (const Case& c : cases) {
        // The expected keys hold serial numbers that begin at 1. Without this reset the second
        // case would go on from where the first one stopped, at 5, and no longer match.
        lNodeKeySerial = 0;
        DocWindow* w = OpenTestWindow(false, kPath, QString::fromUtf8(c.text));
        EXPECT_EQ(DumpTree(w->tvXML), c.tree) << c.text;
        // Writing from the root gives the whole document, with a tab for each level of
        // indentation. Line breaks and tabs are added only where an element holds no character
        // data, so mixed content such as t1<b>u</b>t2 stays on its line.
        const QString written = GetTreeNodesXML(w->tvXML.Root(), QStringLiteral("\t"));
        EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.text;
        // The written text loads into the same tree again.
        lNodeKeySerial = 0;
        // This load goes into the same window and replaces the tree there. The indentation added
        // by the writer must not turn into text nodes: the first case still has its four nodes
        // below the root although its written form now has line breaks and a tab.
        XMLToTree(written, *w, 0);
        EXPECT_EQ(DumpTree(w->tvXML), c.tree) << c.text;
        w->SubWindow()->close();
        RunPending();
    }
    // Checked once after the loop, so it covers both loads of every case: none of them may raise a
    // message.
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// The loader's last argument picks the node to select, counted from zero in document order below
// the root. In <a><b>x</b><!--c--></a> that makes a number 0, b number 1, the text x number 2 and
// the comment number 3.
TEST(TreeBuild, LoaderSelectsAndExpandsTheNumberedNodeOnly)
{
    MainWindowHolder holder;
    // This window is built in place, so the steps a load relies on are done by hand: it is made
    // the active form, Form_Load runs, and the current file is set before the first load.
    frmXMLEdit w;
    SetActiveForm(&w);
    w.Form_Load();
    gsCurrentFile = kPath;
    const QString text = QStringLiteral("<a><b>x</b><!--c--></a>");
    // The loader returns the document element, not the node it selects in the tree. The two happen
    // to be the same one here, since number 0 is the element a.
    const XmlNode element = XMLToTree(text, w, 0);
    EXPECT_EQ(element.NodeName(), QStringLiteral("a"));
    TreeNode selected = w.tvXML.SelectedItem();
    EXPECT_EQ(selected.Text(), QStringLiteral("a"));
    EXPECT_TRUE(selected.Expanded());
    // Expanding stops at the selected node: b has a child of its own but stays closed.
    EXPECT_FALSE(selected.Child().Expanded());

    XMLToTree(text, w, 3);
    EXPECT_EQ(w.tvXML.SelectedItem().Text(), QStringLiteral("#comment"));
    // The element a was open after the first load. The second load rebuilds the tree, and a stays
    // closed even though the selected comment lies directly below it.
    EXPECT_FALSE(w.tvXML.Root().Child().Expanded());
    // Every load makes new keys.
    EXPECT_EQ(w.tvXML.Root().Child().Key(), QStringLiteral("<1>5"));
}

// White space alone counts as an empty document, not as a failed parse. The tree gets its root,
// named after the file, and the loader returns a null node.
TEST(TreeBuild, BlankTextGivesTheRootAloneWithoutAParse)
{
    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        // An error left over from an earlier load is in place before the window opens. The check
        // for prompts at the end shows that a blank text does not report it.
        goParseError = std::make_shared<const XmlParseError>();
        DocWindow* w = OpenTestWindow(schema, QStringLiteral("new1.xml"), QStringLiteral("  "));
        EXPECT_EQ(w->tvXML.Count(), 1);
        EXPECT_EQ(w->tvXML.Root().Text(), QStringLiteral("new1.xml"));
        if (!schema) {
            EXPECT_TRUE(XMLToTree(QStringLiteral(" "), *w, 0).IsNull());
        }
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// What a failed load leaves behind depends on the window and its tree. An empty XML tree gets a
// starting skeleton, a filled tree is left alone, and a schema window keeps only its root. Both
// windows switch to the text tab, so that the user can mend the text.
TEST(TreeBuild, AFailedParseKeepsTheTreeAndPointsAtTheError)
{
    MainWindowHolder holder;
    // The element b is still open when </a> comes, so the parse fails in the second line. The
    // trailing comment makes sure there is text after the error.
    const QString bad = QStringLiteral("<a>\r\n<b></a>\r\n<!--tail-->");

    // A new XML window: the root with the declaration and the credit comment.
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), bad);
    // Opening the window parses the text once, so there is exactly one message. ASSERT is needed
    // here because the next line reads the first entry.
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not valid XML"));
    // The tree is emptied and loaded again with the serial at zero, which makes the keys of the
    // skeleton nodes predictable. An empty tree is also the condition for the skeleton to be put
    // in.
    lNodeKeySerial = 0;
    w->tvXML.Clear();
    XMLToTree(bad, *w, 0);
    // The skeleton nodes have the same picture for closed and open, unlike parsed ones, which have
    // a separate open picture.
    EXPECT_EQ(DumpTree(w->tvXML),
              Lines({"new1.xml new1.xml [xmlroot/openxmlroot] ",
                     " <7>1 xml [processinginstruction/processinginstruction] version=\"1.0\" encoding=\"UTF-8\"",
                     " <8>2 #comment [comment/comment] edited with Quillnode v2.0 by Tallowick "
                     "(https://quillnode.org)"}));
    EXPECT_EQ(w->tvXML.SelectedItem().Text(), QStringLiteral("#comment"));
    EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("textview"));
    EXPECT_EQ(w->miPopupContext, 4);
    // Both panes keep the text exactly as it was given, the faulty part included, and not
    // something written back from the skeleton tree.
    EXPECT_EQ(w->rtxtXML->Text(), bad);
    EXPECT_EQ(w->rtxtXML2->Text(), bad);
    // The error position counts characters from 1 and the pane's caret from 0, hence the
    // subtraction.
    EXPECT_EQ(w->rtxtXML->SelStart(), int(goParseError->filePos - 1));

    // A full tree stays as it was; a parse during undo is quiet.
    XMLToTree(QStringLiteral("<r><k/></r>"), *w, 0);
    const QString before = DumpTree(w->tvXML);
    // Earlier failures in this test have already left messages, so the quiet load is checked by
    // the count staying the same, not by it being zero.
    const int boxes = int(Responder().Messages().size());
    // With this flag up, a failed parse gives a beep and a status bar text in place of a message
    // box. The loader lowers the flag itself, so it has to be raised again for each load that
    // should be quiet.
    w->mbUndoRedo = true;
    XMLToTree(bad, *w, 0);
    EXPECT_FALSE(w->mbUndoRedo);
    EXPECT_EQ(DumpTree(w->tvXML), before);
    EXPECT_EQ(int(Responder().Messages().size()), boxes);
    // This is the only beep in the whole test up to here, which also shows that the failures
    // reported by a message box did not beep.
    EXPECT_EQ(Responder().beeps, 1);
    EXPECT_FALSE(StatusBar1().PanelText(1).isEmpty());

    // A schema window keeps the root alone.
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), bad);
    EXPECT_EQ(s->tvXML.Count(), 1);
    EXPECT_EQ(s->SelectedTabKey(), QStringLiteral("textview"));
}

// A top-level declaration gets the root picture unless a ref names it or it carries a
// substitutionGroup. Here item is named by ref="x:item" and sub substitutes for po, which leaves
// po and list. Being the head of a substitution group does not take the mark away from po.
TEST(TreeBuild, SchemaWindowMarksRootElementsAndTakesThePrefix)
{
    MainWindowHolder holder;
    const QString xs = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:x=\"urn:x\" targetNamespace=\"urn:x\">"
        "<xs:element name=\"po\"/><xs:element name=\"item\"/><xs:element name=\"sub\" substitutionGroup=\"x:po\"/>"
        "<xs:element name=\"list\"><xs:complexType><xs:sequence><xs:element ref=\"x:item\"/>"
        "<xs:element name=\"inner\"/></xs:sequence></xs:complexType></xs:element>"
        "<!--c-->t</xs:schema>");
    DocWindow* w = OpenTestWindow(true, QStringLiteral("/d/a.xsd"), xs);
    auto* s = static_cast<frmSXMLEdit*>(w);
    EXPECT_EQ(s->msPrefix, QStringLiteral("xs"));
    // Each entry pairs the name attribute with the picture. The comment and the text have no name,
    // so their entries start with the equals sign.
    QStringList marked;
    const TreeNode schema = w->tvXML.Root().Child();
    for (TreeNode c = schema.Child(); c; c = c.Next())
        marked << GetAttributeValue(c.Tag(), QStringLiteral("name")) + QLatin1Char('=') + c.Image();
    EXPECT_EQ(marked, QStringList({"po=xmlrootelement", "item=element", "sub=element", "list=xmlrootelement",
                                   "=comment", "=text"}));
    // A nested declaration never is one; a schema window's text caption is whole.
    EXPECT_EQ(schema.LastChild().Text(), QStringLiteral("t"));

    DocWindow* d = OpenTestWindow(true, QStringLiteral("/d/b.xsd"),
                                  QStringLiteral("<schema xmlns=\"http://www.w3.org/2001/XMLSchema\">"
                                                 "<element name=\"a\"/></schema>"));
    // The schema namespace is the default one here, so the prefix is empty, and the declaration
    // without a prefix must still be recognised and marked.
    EXPECT_EQ(static_cast<frmSXMLEdit*>(d)->msPrefix, QString());
    EXPECT_EQ(d->tvXML.Root().Child().Child().Image(), QStringLiteral("xmlrootelement"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// After a good parse the loader first saves and then validates, passing the current file as
// location and the schema's namespace. After a failed parse it does neither, so a broken text does
// not overwrite the file.
TEST(TreeBuild, SchemaWindowSavesThenCompilesAfterAGoodParseOnly)
{
    MainWindowHolder holder;
    // The window is made here and not by OpenTestWindow, because the loader has to call the
    // recording overrides.
    SpySchemaWindow w;
    SetActiveForm(&w);
    w.Form_Load();
    gsCurrentFile = QStringLiteral("/d/s.xsd");
    SXMLToTree(QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"), w, 0);
    EXPECT_EQ(w.calls, QStringList({"save 0", "validate /d/s.xsd http://www.w3.org/2001/XMLSchema"}));
    // Emptied so that the next check sees only what the failed parse asks for.
    w.calls.clear();
    SXMLToTree(QStringLiteral("<xs:schema"), w, 0);
    EXPECT_TRUE(w.calls.isEmpty());
}

// A root that already holds an element limits what can be added, and the two windows differ in
// how. The XML window refuses the whole list when its first node is an element, while the schema
// window adds nodes up to the first element and stops there.
TEST(TreeBuild, ChildrenAddedUnderARootThatHasItsElement)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, kPath, QStringLiteral("<r/>"));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("/d/s.xsd"), QStringLiteral("<r/>"));
    XmlDocument commentFirst, elementFirst;
    // The two fragments hold the same nodes in opposite order, since the order alone decides what
    // gets in.
    ASSERT_TRUE(commentFirst.LoadXml(QStringLiteral("<x><!--c--><e/></x>")));
    ASSERT_TRUE(elementFirst.LoadXml(QStringLiteral("<x><e/><!--c--></x>")));

    SetActiveForm(w);
    XMLChildNodesToTree(commentFirst.DocumentElement(), kPath, w->tvXML);
    // The element r was there, and both the comment and e were added, because the list began with
    // a comment.
    EXPECT_EQ(w->tvXML.Root().Children(), 3);
    XMLChildNodesToTree(elementFirst.DocumentElement(), kPath, w->tvXML);
    // This list begins with an element, so nothing of it goes in, not even the comment behind it.
    EXPECT_EQ(w->tvXML.Root().Children(), 3);

    SetActiveForm(s);
    SXMLChildNodesToTree(commentFirst.DocumentElement(), QStringLiteral("/d/s.xsd"), s->tvXML);
    // Only the comment joined r. The element after it ended the adding.
    EXPECT_EQ(s->tvXML.Root().Children(), 2);
    EXPECT_EQ(s->tvXML.Root().LastChild().Text(), QStringLiteral("#comment"));
    SXMLChildNodesToTree(elementFirst.DocumentElement(), QStringLiteral("/d/s.xsd"), s->tvXML);
    EXPECT_EQ(s->tvXML.Root().Children(), 2);
}

// The schema loader reads the prefix from the active window, not from the window whose tree it
// fills. With an XML window active that read fails, and the loader ends quietly, leaving the nodes
// it had added so far.
TEST(TreeBuild, SchemaLoaderEndsWhereTheActiveWindowLacksAMember)
{
    MainWindowHolder holder;
    DocWindow* s = OpenTestWindow(true, QStringLiteral("/d/s.xsd"), QString());
    frmXMLEdit x;  // has no msPrefix
    SetActiveForm(&x);
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<x><!--c--><e><f/></e><!--d--></x>")));
    SXMLChildNodesToTree(doc.DocumentElement(), QStringLiteral("/d/s.xsd"), s->tvXML);
    // The comment and the element stand; nothing after the failed step is added.
    const TreeNode root = s->tvXML.Root();
    // The source has three nodes below x. The comment and e are in, while the child f and the
    // comment d come after the failed step and are not.
    ASSERT_EQ(root.Children(), 2);
    EXPECT_EQ(root.LastChild().Text(), QStringLiteral("e"));
    EXPECT_EQ(root.LastChild().Children(), 0);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(TreeBuild, AllNodeTextAndElementRootTest)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<a>x<b>y</b>z<![CDATA[w]]></a>")));
    // Only the text nodes directly below the element count: the y inside b and the CDATA section w
    // are left out, which leaves x and z joined without a gap.
    EXPECT_EQ(GetXmlNodeAllNodeText(doc.DocumentElement()), QStringLiteral("xz"));
    EXPECT_EQ(GetXmlNodeAllNodeText(XmlNode()), QString());
    EXPECT_FALSE(IsElementRootNode(XmlNode()));

    // The ref has no prefix here, so it names po directly, and q is the only declaration that
    // nothing refers to.
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<s:schema xmlns:s=\"http://www.w3.org/2001/XMLSchema\">"
                                           "<s:element name=\"po\"/><s:element name=\"q\"/><s:element ref=\"po\"/>"
                                           "</s:schema>")));
    const QList<XmlNode> elements = doc.DocumentElement().ChildNodes();
    EXPECT_FALSE(IsElementRootNode(elements[0]));  // named by a ref
    EXPECT_TRUE(IsElementRootNode(elements[1]));
    EXPECT_FALSE(IsElementRootNode(elements[2]));  // no name

    // A ref names a declaration by its whole value as well as by its local
    // part, also where the name holds a colon.
    const QString colons = QStringLiteral("<s:schema xmlns:s=\"http://www.w3.org/2001/XMLSchema\">"
                                          "<s:element name=\"p:q\"/><s:element name=\"r:s\"/>"
                                          "<s:element name=\"t\"/><s:element ref=\"p:q\"/><s:element ref=\"u:t\"/>"
                                          "</s:schema>");
    ASSERT_TRUE(doc.LoadXml(colons));
    const QList<XmlNode> declared = doc.DocumentElement().ChildNodes();
    EXPECT_FALSE(IsElementRootNode(declared[0]));  // ref="p:q"
    EXPECT_TRUE(IsElementRootNode(declared[1]));   // ref="p:q" is not r:s, nor is its local part
    EXPECT_FALSE(IsElementRootNode(declared[2]));  // ref="u:t" by its local part
}

// Measures the load of a large document against a plain libxml2 parse of the same bytes. The times
// are only printed, as they depend on the machine; the test fails on a wrong node count or
// selection, not on slowness.
TEST(TreeBuild, TenMegabyteDocument)
{
    MainWindowHolder holder;
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<items>\r\n");
    int items = 0;
    // The size is counted in characters, which equals the UTF-8 bytes here because the text is
    // plain ASCII. The loop ends with the item that crosses the limit, so the document is slightly
    // larger than 10 MB.
    while (text.size() < 10 * 1024 * 1024) {
        const QString n = QString::number(items++);
        text += QStringLiteral("\t<item id=\"") + n + QStringLiteral("\" kind=\"k&amp;") + n +
                QStringLiteral("\">\r\n\t\t<name>Name ") + n + QStringLiteral("</name>\r\n\t\t<value>") + n +
                QStringLiteral("</value>\r\n\t\t<!--note ") + n + QStringLiteral("-->\r\n\t</item>\r\n");
    }
    text += QStringLiteral("</items>");
    const QByteArray bytes = text.toUtf8();

    QElapsedTimer timer;
    timer.start();
    // The yardstick is the parse alone, with network access turned off and no tree view involved.
    xmlDocPtr bare = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    const qint64 bareMs = timer.elapsed();
    ASSERT_NE(bare, nullptr);
    xmlFreeDoc(bare);

    // The window is created without a document, so that the timer restarted below measures this
    // one load and not the making of the window.
    DocWindow* w = CreateDocWindow(false);
    w->Tag = kPath;
    gsCurrentFile = kPath;
    timer.restart();
    XMLToTree(text, *w, 0);
    const qint64 loadMs = timer.elapsed();
    // A bare parse faster than one millisecond would measure as 0, so the ratio is printed as 0.0
    // then and the division is skipped.
    std::printf("10 MB document (%lld bytes, %d items): libxml2 bare parse %lld ms, loaded into a window %lld ms "
                "(%.1fx)\n",
                static_cast<long long>(bytes.size()), items, static_cast<long long>(bareMs),
                static_cast<long long>(loadMs), bareMs > 0 ? double(loadMs) / double(bareMs) : 0.0);
    // root, declaration, items, and per item: element, name + text, value + text, comment
    EXPECT_EQ(w->tvXML.Count(), 3 + items * 6);
    // Number 0 is the first node below the root, which is the XML declaration when there is one,
    // not the document element.
    EXPECT_EQ(w->tvXML.SelectedItem().Text(), QStringLiteral("xml"));
}

namespace {

// Documents of every kind of node, made from a seed: prolog and epilog
// nodes, a document type with entities, default attributes and namespace
// declarations, comments and parameter-entity references in its subset;
// elements with attributes and namespace declarations in any order, values
// with references of every sort; text with references, line breaks and
// carriage returns, white space alone inside and outside xml:space="preserve",
// CDATA sections side by side, comments, processing instructions, entity
// references, and schema declarations named, referred to and substituted.
class DocumentMaker {
public:
    // A given seed yields the same sequence of documents on every run, so a difference found once
    // can be found again.
    explicit DocumentMaker(quint32 seed) : m_random(seed) {}

    QString Make()
    {
        // One maker produces many documents, so the flag left by the previous one must be cleared.
        // Otherwise a document without a document type could get references to entities it does
        // not declare.
        m_entities = false;
        QString doc;
        if (Chance(70))
            doc += Pick({"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                         "<?xml version='1.0' standalone='no'?>\n"});
        Misc(doc);
        if (Chance(60)) {
            doc += QStringLiteral("<!DOCTYPE r");
            if (Chance(40))
                doc += QStringLiteral(" SYSTEM \"r.dtd\"");
            // The entity e becomes E&#38;e when it is declared and E&e when it is used. The entity
            // f exists only through the expansion of %pe;. Because the subset contains a
            // parameter-entity reference, a reference to an undeclared entity does not by itself
            // make the document ill-formed.
            doc += QStringLiteral(" [\n<!ENTITY e \"E&#38;#38;e\"><!ENTITY t \"<i>x</i>\">\n<!-- in the subset -->"
                                  "<?pi in subset?><!ATTLIST d xmlns:q CDATA #FIXED \"urn:q\" k CDATA \"dflt\">"
                                  "<!ENTITY % pe \"<!ENTITY f 'F'>\"> %pe;\n]>");
            m_entities = true;
        }
        Misc(doc);
        Element(doc, 0, Chance(20));
        Misc(doc);
        return doc;
    }

private:
    // The draw gives 0 to 99, so Chance(70) holds for 0 to 69, which is 70 times in 100.
    bool Chance(int percent) { return int(m_random.bounded(100)) < percent; }
    // Every option is equally likely. The list must not be empty, because the drawn index is used
    // without a check.
    QString Pick(std::initializer_list<const char*> options)
    {
        const auto i = m_random.bounded(int(options.size()));
        return QString::fromUtf8(*(options.begin() + i));
    }
    void Misc(QString& doc)
    {
        // Adds none, one or two pieces. All of them are allowed outside the document element,
        // which is why this can run before the document type, after it and after the element.
        for (int n = int(m_random.bounded(3)); n > 0; --n)
            doc += Pick({"<!-- c -->", "<?p d?>", "\r\n", "<?q?>", " \t"});
    }
    QString Name()
    {
        return Pick({"a", "b", "p:c", "d", "xs:element", "element", "xs:schema", "q:d", "xs:complexType"});
    }
    QString Value()
    {
        // The values are written between double quotes as they stand, so quotes, ampersands and
        // angle brackets appear only as references.
        QString v = Pick({"1", "x y", "a&amp;b", "&lt;&gt;&quot;&apos;", "t&#9;u&#10;v&#13;w", "line\nbreak",
                          "", "po", "x:po", "&#x20;sp"});
        if (m_entities && Chance(25))
            v += Pick({"&e;", "&f;", "&undeclared;"});
        return v;
    }
    // Writes one element and, by calling itself, everything below it. The name is drawn first,
    // because it decides which namespace declarations the start tag needs.
    void Element(QString& doc, int depth, bool preserve)
    {
        const QString name = depth == 0 && Chance(30) ? QStringLiteral("xs:schema") : Name();
        doc += QLatin1Char('<') + name;
        QStringList attributes;
        // The document element declares p and xs whatever its name is, so both prefixes are bound
        // at every depth. A nested p: element declares p once more, sometimes with another
        // namespace, which tests the change of a binding.
        if (name.startsWith(QStringLiteral("p:")) || depth == 0)
            attributes << QStringLiteral("xmlns:p=\"urn:p%1\"").arg(m_random.bounded(2));
        if (name.startsWith(QStringLiteral("xs:")) || depth == 0)
            attributes << QStringLiteral("xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"");
        if (name.startsWith(QStringLiteral("q:")))
            attributes << QStringLiteral("xmlns:q=\"urn:q\"");
        if (Chance(30))
            attributes << QStringLiteral("xmlns=\"urn:default%1\"").arg(m_random.bounded(2));
        const QStringList names{"id", "name", "ref", "substitutionGroup", "p:at", "xml:lang", "k"};
        for (const QString& a : names)
            if (Chance(25)) {
                attributes << a + QStringLiteral("=\"") + Value() + QLatin1Char('"');
                // A declaration of p made above was the first to go into the list, so looking at
                // the first entry is enough to avoid a second one, which would be a duplicate
                // attribute. That works only before the list is shuffled.
                if (a.startsWith(QStringLiteral("p:")) && !attributes.first().startsWith(QStringLiteral("xmlns:p")))
                    attributes << QStringLiteral("xmlns:p=\"urn:p\"");
            }
        if (Chance(15))
            attributes << QStringLiteral("xml:space=\"") + Pick({"preserve", "default", "other"}) + QLatin1Char('"');
        // Declarations among the attributes in any order.
        for (int i = int(attributes.size()) - 1; i > 0; --i)
            attributes.swapItemsAt(i, int(m_random.bounded(i + 1)));
        for (const QString& a : attributes)
            doc += QLatin1Char(' ') + a;
        // An element at depth 6 is closed at once, which ends the recursion at seven levels.
        if (depth > 5 || Chance(15)) {
            doc += QStringLiteral("/>");
            return;
        }
        doc += QLatin1Char('>');
        // Up to five pieces follow, each with two chances in ten of being an element. That is
        // fewer than one child element on average, so the documents stay small.
        for (int n = int(m_random.bounded(6)); n > 0; --n) {
            switch (m_random.bounded(10)) {
            case 0:
            case 1: Element(doc, depth + 1, preserve); break;
            case 2: doc += Pick({"text", "a &amp; b &lt; c", "x&#13;&#10;y", "one\r\ntwo\rthree\n",
                                 "a long text that is longer than a caption shows", "&#x41;&#66;"}); break;
            case 3: doc += Pick({" ", "\r\n\t", "  \n  ", "&#32;", " &#13; "}); break;
            case 4: doc += Pick({"<!--comment-->", "<!---->", "<!-- a\r\nb -->"}); break;
            case 5: doc += Pick({"<?pi data?>", "<?pi?>", "<?pi  spaced  ?>"}); break;
            case 6: doc += Pick({"<![CDATA[c<d]]>", "<![CDATA[]]>", "<![CDATA[a]]><![CDATA[b]]>",
                                 "<![CDATA[x\r\ny]]>"}); break;
            case 7:
                // Without a document type this draw adds nothing, and the element simply gets one
                // piece fewer.
                if (m_entities)
                    doc += Pick({"&e;", "&t;", "&f;", "&undeclared;", "a&e;b"});
                break;
            default: doc += Pick({"&amp;", "&#60;", "tail"}); break;
            }
        }
        doc += QStringLiteral("</") + name + QLatin1Char('>');
    }

    // Every choice draws from this one generator, so adding, removing or reordering a draw changes
    // all documents that follow.
    QRandomGenerator m_random;
    bool m_entities = false;
};

// Sets the road for a test and puts the usual one back.
struct RoadForTest {
    explicit RoadForTest(DocumentRoad road) { SetDocumentRoad(road); }
    // Restores AsParsed whatever was set before, so these objects do not nest. As a destructor it
    // also runs when an ASSERT leaves the test early.
    ~RoadForTest() { SetDocumentRoad(DocumentRoad::AsParsed); }
};

}  // namespace

// Loads each text along both roads, in an XML and in a schema window, and collects the
// differences. The road that builds the tree while parsing is thereby held to the results of the
// one that goes through a document tree, for failed parses as well.
TEST(TreeBuild, EveryKindOfNodeGivesTheSameTreeAsParsedAndThroughADocumentTree)
{
    // Particular cases first, then made ones, whole and cut off at a random
    // place (so that the parse errors are compared too).
    QStringList texts{
        "<a><b>x</b><!--c--></a>",
        "<?xml version=\"1.0\" encoding=\"8859-1\"?><r/>",
        "\xEF\xBB\xBF<r/>",
        "<r xml:space=\"preserve\"> <i> </i><j xml:space=\"default\"> </j></r>",
        "<r xml:space=\"&#112;reserve\"> </r>",
        "<!DOCTYPE r [<!ENTITY e \"]]>\">]><r a=\"&e;\">&e;</r>",
        "<!DOCTYPE r SYSTEM \"r.dtd\"><r a=\"&u;\">&u;</r>",
        "<!DOCTYPE r [<!ATTLIST r xmlns:d CDATA #FIXED \"urn:d\" z CDATA \"1\">]><r a=\"1\" xmlns:b=\"urn:b\"><d:x/></r>",
        "<r xmlns:a=\"urn:a&amp;b\" a:x=\"1\" xmlns=\"urn:c\"><a:y/></r>",
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"po\"/><xs:element "
        "name=\"q\" substitutionGroup=\"po\"/><xs:element ref=\"x:po\"/><xs:element name=\"free\"/></xs:schema>",
        "<r>" + QString(5000, QLatin1Char('x')) + "</r>",
        "<r><a/></r><!--after--><?pi after?>",
        "<r>\xF0\x9F\x98\x80 &#x1F600;</r>",
        "<r>\xEF\xBB\xBFx<i>&#xFEFF;</i><j>a&#xFEFF;</j><k a=\"\xEF\xBB\xBF\"/></r>",
        "<r></r><r/>",
        "<r><a></r>",
        "<r>&undeclared;</r>",
        // White space in mixed content, before and after its first character data.
        "<p>\n  <b>x</b> and <i>y</i>\n</p>",
        "<!DOCTYPE r [<!ENTITY a \"A\">]><r><s>\n <t/>\n</s>\n<u> <v/> <![CDATA[c]]> </u> &a; </r>",
        "<p:r/>",
        "<r a=\"1\" a=\"2\"/>",
        "<!-- only a comment -->",
        QStringLiteral("<r>a") + UnreadByteText(0xE9) + QStringLiteral("</r>"),
    };
    DocumentMaker maker(2311);
    // The cuts have a generator of their own, so changing how texts are cut leaves the made
    // documents as they are.
    QRandomGenerator cut(17);
    for (int i = 0; i < 400; ++i) {
        const QString text = maker.Make();
        texts << text;
        if (i % 4 == 0)
            texts << text.left(int(cut.bounded(text.size())));
    }
    QStringList differ;
    // Most of them parse: the trees are compared, not only the errors.
    int accepted = 0;
    for (const QString& text : texts) {
        XmlDocument d;
        accepted += d.LoadXml(text) ? 1 : 0;
    }
    // There are 23 particular texts, 400 made ones and 100 cut ones, 523 in all, so more than 348
    // must parse. A change to the maker that breaks most documents fails here, where the
    // comparison alone would still pass on matching errors.
    EXPECT_GT(accepted, texts.size() * 2 / 3);
    for (const QString& text : texts)
        for (const bool schema : {false, true}) {
            const QString difference = RoadDifference(text, schema);
            // Differences are gathered instead of stopping at the first, so one run shows them
            // all, each with the first 200 characters of its text.
            if (!difference.isEmpty())
                differ << (schema ? QStringLiteral("schema window: ") : QString()) + text.left(200) +
                              QStringLiteral("\n") + difference;
        }
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " differ:\n" << differ.join(QStringLiteral("\n\n")).toStdString();
}

TEST(TreeBuild, ALoadAsParsedTellsTheViewOnceAndAFailedOneLeavesEverythingAsItWas)
{
    MainWindowHolder holder;
    DocWindow* s = OpenTestWindow(true, QStringLiteral("/d/s.xsd"),
                                  QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    auto* schema = static_cast<frmSXMLEdit*>(s);
    ASSERT_EQ(schema->msPrefix, QStringLiteral("xs"));
    // The rest of the test is about this road only, so it stops here if the window would take the
    // other one.
    ASSERT_EQ(DocumentRoadFor(*s, true), DocumentRoad::AsParsed);
    TreeStoreModel& model = *s->tvXMLModel;
    // Counting starts after the window was opened, so the first load is not included.
    int resets = 0, inserts = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });

    // A text that fails late, after much of it was read: the tree, the key
    // serial and the prefix stay; the view hears nothing.
    QString bad = QStringLiteral("<schema xmlns=\"http://www.w3.org/2001/XMLSchema\">");
    for (int i = 0; i < 2000; ++i)
        bad += QStringLiteral("<element name=\"e%1\"/>").arg(i);
    // The faulty end comes after 2000 good declarations, so nodes, keys and the empty prefix of
    // this text have all been worked out by the time the parse fails.
    bad += QStringLiteral("<unclosed></schema>");
    const QString before = DumpTree(s->tvXML);
    const int32_t serial = lNodeKeySerial;
    // Makes the failure a quiet one, without a message box.
    s->mbUndoRedo = true;
    SXMLToTree(bad, *s, 0);
    EXPECT_EQ(DumpTree(s->tvXML), before);
    EXPECT_EQ(lNodeKeySerial, serial);
    EXPECT_EQ(schema->msPrefix, QStringLiteral("xs"));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserts, 0);
    ASSERT_TRUE(goParseError);
    // The unclosed element and the end tag are 19 characters together, so this bound shows that
    // the parser really got to the end before it failed.
    EXPECT_GT(goParseError->filePos, bad.size() - 20);

    // A good one: one reset, the new tree, the new prefix.
    SXMLToTree(QStringLiteral("<schema xmlns=\"http://www.w3.org/2001/XMLSchema\"><element name=\"a\"/></schema>"), *s,
               0);
    // One reset in total, since the failed load caused none. The new rows reach the view through
    // that reset and not as single insertions.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserts, 0);
    EXPECT_EQ(schema->msPrefix, QString());
    EXPECT_EQ(s->tvXML.Root().Child().Child().Image(), QStringLiteral("xmlrootelement"));
    EXPECT_FALSE(goParseError);
}

// Building while parsing is used only when a failed parse can be undone and the new root ends up
// where the other road would put it. The cases here break one of these conditions at a time, or
// force the road by the setting.
TEST(TreeBuild, TheRoadThroughADocumentTreeWhereAsParsedCannotKeepEveryRule)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, kPath, QStringLiteral("<r/>"));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("/d/s.xsd"), QStringLiteral("<r/>"));
    EXPECT_EQ(DocumentRoadFor(*w, false), DocumentRoad::AsParsed);
    // A schema loading while an XML window is active: that window has no
    // prefix to put back after a failed parse.
    SetActiveForm(w);
    EXPECT_EQ(DocumentRoadFor(*s, true), DocumentRoad::ThroughDocumentTree);
    SetActiveForm(s);
    EXPECT_EQ(DocumentRoadFor(*s, true), DocumentRoad::AsParsed);
    // A second top-level node would stay after the new root.
    w->tvXML.Add(TreeNode(), tvwLast, QStringLiteral("second"), QStringLiteral("second"));
    EXPECT_EQ(DocumentRoadFor(*w, false), DocumentRoad::ThroughDocumentTree);
    SetActiveForm(w);
    XMLToTree(QStringLiteral("<a/>"), *w, 0);
    EXPECT_EQ(w->tvXML.ChildCount(TreeNode()), 2);
    // The load removed the old root and added the new one at the end, so the extra node has moved
    // to the front.
    EXPECT_EQ(w->tvXML.Root().Text(), QStringLiteral("second"));
    SetActiveForm(s);
    {
        // The inner block ends the forced road before the last check, which shows that the usual
        // choice is back.
        RoadForTest road(DocumentRoad::ThroughDocumentTree);
        EXPECT_EQ(DocumentRoadFor(*s, true), DocumentRoad::ThroughDocumentTree);
    }
    EXPECT_EQ(DocumentRoadFor(*s, true), DocumentRoad::AsParsed);
}

TEST(TreeBuild, ARefNamesADeclarationByItsWholeValueOnBothRoads)
{
    MainWindowHolder holder;
    const QString colons = QStringLiteral("<s:schema xmlns:s=\"http://www.w3.org/2001/XMLSchema\">"
                                          "<s:element name=\"p:q\"/><s:element name=\"r:s\"/>"
                                          "<s:element name=\"t\"/><s:element ref=\"p:q\"/><s:element ref=\"u:t\"/>"
                                          "</s:schema>");
    for (const DocumentRoad road : {DocumentRoad::AsParsed, DocumentRoad::ThroughDocumentTree}) {
        // Has to be set before the window opens, because opening it runs the load that chooses the
        // road.
        RoadForTest forTest(road);
        DocWindow* w = OpenTestWindow(true, QStringLiteral("/d/c.xsd"), colons);
        QStringList images;
        for (TreeNode c = w->tvXML.Root().Child().Child(); c; c = c.Next())
            images << c.Image();
        // The declaration p:q is named by the whole ref and t by the local part of u:t, which
        // leaves r:s as the only root. The last two entries are the refs themselves, which have no
        // name and so cannot be roots.
        EXPECT_EQ(images, QStringList({"element", "xmlrootelement", "element", "element", "element"}));
        CloseQuietly(*w);
    }
}
