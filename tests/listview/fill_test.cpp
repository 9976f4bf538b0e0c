// The node list's rows: what each kind of node gives, in which order, with
// which captions, icons, keys and tags, in both window kinds.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"
#include "platform/units.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeView>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Strings are compared as std::string because googletest prints those readably when a check fails.
std::string S(const QString& text) { return text.toStdString(); }

// A key as the tree names it: "@" and its node's caption ("@root" for the
// root), with what follows a "/" kept.
QString Named(const TreeStore& tree, const QString& key)
{
    // An empty key stays empty instead of becoming "@?", so the Tag of a child row, which is
    // empty, matches the open end of the strings that Row() builds.
    if (key.isEmpty())
        return {};
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    // An attribute row's key is its element's key, a slash and the attribute's name, so just the
    // part before the slash is looked up in the tree. The slash and the rest are put back below:
    // the key of attribute x on element a reads "@a/x".
    const TreeNode node = tree.Find(slash < 0 ? key : key.left(slash));
    // A key the tree does not know gives "@?", which shows up as a plain mismatch in the row
    // comparison.
    const QString name = !node ? QStringLiteral("?") : IsTreeRoot(node) ? QStringLiteral("root") : node.Text();
    return QLatin1Char('@') + name + (slash < 0 ? QString() : key.mid(slash));
}

// The list's rows as "key | caption | value | text | icon | tag".
QStringList Rows(DocWindow& w, ListControl* list = nullptr)
{
    // With no list given, the rows are those of the window's own ListView1.
    if (!list)
        list = w.listView->ListView1;
    QStringList rows;
    for (int i = 1; i <= list->Count(); ++i) {
        const ListItem item = list->Item(i);
        // Both icon properties must agree, which is why the row string carries just one icon
        // number.
        EXPECT_EQ(item.Icon(), item.SmallIcon()) << i;
        // The four strings go in with one call. Each later arg() fills the lowest marker still
        // open, so the icon takes %5 and then the tag takes %6; swapping the two calls would swap
        // the columns.
        rows << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6")
                    .arg(Named(w.tvXML, item.Key()), item.Text(), item.SubItem(ListColumn::Value),
                         item.SubItem(ListColumn::Text))
                    .arg(int(item.SmallIcon()))
                    .arg(Named(w.tvXML, item.Tag()));
    }
    return rows;
}

// The expected string for a row that stands for a whole node, in the column order of Rows(). It
// ends after the last separator because such rows have an empty Tag.
QString Row(const char* key, const char* caption, const char* value, const char* text, int icon)
{
    return QStringLiteral("%1 | %2 | %3 | %4 | %5 | ").arg(key, caption, value, text).arg(icon);
}

// An attribute row of the element captioned `owner`.
QString Attr(const QString& owner, const QString& name, const QString& value = {})
{
    // Attribute rows differ from node rows in three ways: the key has a slash part, the text
    // column is empty and the Tag is the owner's key. Attr("a", "x", "1") gives "@a/x | x | 1 |  |
    // 2 | @a".
    return QStringLiteral("@%1/%2 | %2 | %3 |  | 2 | @%1").arg(owner, name, value);
}

// Builds one attribute row per name, in the order of `names` and not of `present`. A name without
// an entry in `present` gets an empty value. An entry in `present` whose name is not listed is
// dropped without notice, so one `present` list can serve several name lists and the caller adds
// the leftover rows itself.
QStringList Attrs(const QString& owner, const QString& names, const QStringList& present = {})
{
    QStringList rows;
    for (const QString& name : names.split(QLatin1Char(','))) {
        QString value;
        for (const QString& p : present)
            if (p.section(QLatin1Char('='), 0, 0) == name)
                value = p.section(QLatin1Char('='), 1);
        // `value` starts empty for each name, and section() from field 1 on keeps everything after
        // the first "=", so a value may itself contain that sign.
        rows << Attr(owner, name, value);
    }
    return rows;
}

// Shows the list of the nth node captioned `caption` ("" the root).
void Show(DocWindow& w, const QString& caption, int nth = 1)
{
    // Selecting the node in code is followed by an explicit ShowListView(), which fills the list
    // from the selection. `nth` tells equal captions apart: in kXml the second "#comment" is the
    // one holding k.
    w.tvXML.SetSelectedItem(Node(w, caption, nth));
    w.ShowListView();
}

// Holds one node of each kind that the XML cases select, and two comments, one at the top level
// and one inside an element. The value of y is an entity so that the cases can tell stored text
// from resolved text.
const char* const kXml = "<?xml version=\"1.0\"?>\n"
                         "<!--c-->\n"
                         "<!DOCTYPE doc>\n"
                         "<a x=\"1\" y=\"&amp;\"><b z=\"2\">t</b>s<!--k--><?p q?><![CDATA[d]]><e/></a>";

// The XSD constructs' allowed attributes as the list shows them.
const QString kElementNames = QStringLiteral(
    "name,id,ref,type,substitutionGroup,abstract,block,default,final,fixed,form,nillable,minOccurs,maxOccurs");
// These 17 names and the 14 Oracle names below extend the 14 of kElementNames; the size check in
// the annotation test adds up these counts.
const QString kSqlNames = QStringLiteral(
    "sql:relation,sql:field,sql:datatype,sql:is-constant,sql:mapped,sql:relationship,sql:limit-field,"
    "sql:limit-value,sql:key-fields,sql:prefix,sql:use-cdata,sql:encode,sql:overflow-field,sql:hide,sql:identity,"
    "sql:guid,sql:max-depth");
const QString kOracleNames = QStringLiteral(
    "xdb:SQLName,xdb:SQLType,xdb:SQLSchema,xdb:JavaType,xdb:defaultTable,xdb:defaultTableSchema,xdb:columnProps,"
    "xdb:tableProps,xdb:SQLInline,xdb:BeanClassName,xdb:maintainDOM,xdb:defaultACL,xdb:isFolder,"
    "xdb:userPrivileges");

// The element e carries one plain attribute, one with the sql prefix, one with the xdb prefix and
// a namespace declaration, so each annotation mode moves a different attribute from the leftover
// rows into the allowed ones. complexType and ComplexType differ only in the case of one letter,
// which decides whether the allowed names are listed.
const char* const kXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:sql=\"urn:schemas-microsoft-com:mapping-schema\">"
    "<xs:complexType name=\"t\" mixed=\"true\"><xs:sequence/></xs:complexType>"
    "<xs:ComplexType name=\"u\" mixed=\"true\"/>"
    "<xs:simpleType name=\"v\" xmlns:q=\"urn:q\" sql:relation=\"r\"><xs:restriction base=\"xs:string\"/>"
    "</xs:simpleType>"
    "<xs:enumeration value=\"w\"/>"
    "<xs:element name=\"e\" sql:relation=\"r\" xdb:SQLName=\"S\" xmlns:xdb=\"http://xmlns.oracle.com/xdb\"/>"
    "</xs:schema>";

}  // namespace

TEST(ListFill, EachKindOfNodeGivesItsRowsChildrenFirst)
{
    struct Case {
        const char* name;
        bool schema;
        const char* select;
        int nth;
        const char* tag;  // the list's Tag, named
        QStringList rows;
        QStringList messages;
    };
    const QString unsupported = QStringLiteral("This version can not support this xml node type");
    const QString cs = QStringLiteral("xs:complexType");
    const QString st = QStringLiteral("xs:simpleType");
    // The same node has another caption in its own list than in its parent's: "#comment" becomes
    // "comment", "#cdata-section" becomes "CDATA" and the instruction p becomes "xml version". For
    // an element among the children, the value column holds its attributes as written and the text
    // column its direct text: the row of a shows "s", not the "t" that belongs to b.
    const Case cases[] = {
        {"the root: its top-level nodes and no own rows", false, "", 1, "@root",
         {Row("@xml", "xml", "version=\"1.0\"", "", 7), Row("@#comment", "#comment", "c", "", 8),
          Row("@doc", "doc", "doc", "", 10), Row("@a", "a", "x=\"1\" y=\"&amp;\"", "s", 1)},
         {}},
        {"an element: its children in tree order, then its attributes, values as stored", false, "a", 1, "@a",
         {Row("@b", "b", "z=\"2\"", "t", 1), Row("@s", "Node Text", "s", "", 3), Row("@#comment", "#comment", "k", "", 8),
          Row("@p", "p", "q", "", 7), Row("@#cdata-section", "#cdata-section", "d", "", 4), Row("@e", "e", "", "", 1),
          Attr("a", "x", "1"), Attr("a", "y", "&amp;")},
         {}},
        {"an element with neither children nor attributes", false, "e", 1, "@e", {}, {}},
        {"a text", false, "s", 1, "@s", {Row("@s", "Node Text", "s", "", 3)}, {}},
        {"a comment", false, "#comment", 2, "@#comment", {Row("@#comment", "comment", "k", "", 8)}, {}},
        {"an instruction, whatever its target", false, "p", 1, "@p", {Row("@p", "xml version", "q", "", 7)}, {}},
        {"the declaration", false, "xml", 1, "@xml", {Row("@xml", "xml version", "version=\"1.0\"", "", 7)}, {}},
        {"a CDATA section", false, "#cdata-section", 1, "@#cdata-section",
         {Row("@#cdata-section", "CDATA", "d", "", 4)}, {}},
        {"a DOCTYPE: the message and no rows", false, "doc", 1, "@doc", {}, {unsupported}},
        {"schema: an XSD construct lists what it allows, in order, empty where not given", true, "xs:complexType",
         1, "@xs:complexType",
         QStringList{Row("@xs:sequence", "xs:sequence", "", "", 1)} +
             Attrs(cs, QStringLiteral("name,id,mixed,abstract,block,final"), {"name=t", "mixed=true"}),
         {}},
        {"schema: a construct's name in other letter case lists what it has", true, "xs:ComplexType", 1,
         "@xs:ComplexType",
         {Attr(QStringLiteral("xs:ComplexType"), QStringLiteral("name"), QStringLiteral("u")),
          Attr(QStringLiteral("xs:ComplexType"), QStringLiteral("mixed"), QStringLiteral("true"))},
         {}},
        {"schema: attributes the construct does not allow come after the allowed ones", true, "xs:simpleType", 1,
         "@xs:simpleType",
         QStringList{Row("@xs:restriction", "xs:restriction", "base=\"xs:string\"", "", 1)} +
             Attrs(st, QStringLiteral("name,id,final"), {"name=v"}) +
             QStringList{Attr(st, QStringLiteral("xmlns:q"), QStringLiteral("urn:q")),
                         Attr(st, QStringLiteral("sql:relation"), QStringLiteral("r"))},
         {}},
        {"schema: a name that is no construct lists what it has", true, "xs:enumeration", 1, "@xs:enumeration",
         {Attr(QStringLiteral("xs:enumeration"), QStringLiteral("value"), QStringLiteral("w"))}, {}},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window, so no selection or list content carries over from the case
        // before.
        DocWindow* w = OpenTestWindow(c.schema, c.schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      Crlf(c.schema ? kXsd : kXml));
        // Cleared after the window has opened, so the messages compared below come from filling
        // the list alone.
        Responder().prompts.clear();
        Show(*w, QString::fromLatin1(c.select), c.nth);
        EXPECT_EQ(S(Named(w->tvXML, w->listView->ListView1->Tag)), c.tag);
        const QStringList rows = Rows(*w);
        // Joining the rows with line breaks makes a failure show both lists whole, one row per
        // line.
        EXPECT_EQ(S(rows.join(QLatin1Char('\n'))), S(c.rows.join(QLatin1Char('\n'))));
        EXPECT_EQ(Responder().MessageTexts(), c.messages);
        // A first fill must not select a row by itself.
        EXPECT_TRUE(w->listView->ListView1->SelectedItems().isEmpty());
        CloseQuietly(*w);
    }
}

TEST(ListFill, AnElementShowsTheAnnotationAttributesOfItsOwnWindowsModes)
{
    // The annotation modes are read on the window whose list is filled,
    // not on the active one.
    MainWindowHolder holder;
    // The cast to frmSXMLEdit is valid only because the window is opened with `true` for schema;
    // the mode flags set below are reached through that type.
    auto* sql = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("sql.xsd"), QString::fromLatin1(kXsd)));
    auto* oracle =
        static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("oracle.xsd"), QString::fromLatin1(kXsd)));
    sql->mbEnabledMsSQL = true;
    oracle->mbEnabledOracle = true;
    // The window opened last is the active one. The test depends on this: the sql window's list is
    // filled while the other window, in another mode, is active.
    ASSERT_EQ(ActiveForm(), static_cast<DocForm*>(oracle));
    const QString owner = QStringLiteral("xs:element");
    const QStringList present{"name=e", "sql:relation=r", "xdb:SQLName=S"};
    const QString xmlnsXdb = Attr(owner, QStringLiteral("xmlns:xdb"), QStringLiteral("http://xmlns.oracle.com/xdb"));
    const QString comma = QStringLiteral(",");
    // Order of the expected rows: the element's own names, the names of the enabled mode, then
    // what is left in document order. With the SQL names listed, sql:relation takes its place
    // among them, and xdb:SQLName stays behind as a leftover.
    const QStringList sqlRows = Attrs(owner, kElementNames + comma + kSqlNames, present) +
                                QStringList{Attr(owner, QStringLiteral("xdb:SQLName"), QStringLiteral("S")), xmlnsXdb};
    const QStringList oracleRows =
        Attrs(owner, kElementNames + comma + kOracleNames, present) +
        QStringList{Attr(owner, QStringLiteral("sql:relation"), QStringLiteral("r")), xmlnsXdb};
    // With neither mode on, both prefixed attributes are still listed because the element has
    // them, but after the allowed names.
    const QStringList plainRows =
        Attrs(owner, kElementNames, present) +
        QStringList{Attr(owner, QStringLiteral("sql:relation"), QStringLiteral("r")),
                    Attr(owner, QStringLiteral("xdb:SQLName"), QStringLiteral("S")), xmlnsXdb};
    Show(*sql, owner);
    EXPECT_EQ(Rows(*sql), sqlRows);
    Show(*oracle, owner);
    EXPECT_EQ(Rows(*oracle), oracleRows);
    // The modes are changed while both windows are open, and the next Show() must pick the change
    // up. The active window now has both modes and the other none, so reading the flags from the
    // wrong window would give the sql window far too many rows.
    sql->mbEnabledMsSQL = false;
    oracle->mbEnabledMsSQL = true;
    Show(*oracle, owner);
    // 14 element names, 17 SQL names and 14 Oracle names make 45. Of the attributes present only
    // xmlns:xdb is in none of these lists, which adds one more row: 46.
    EXPECT_EQ(Rows(*oracle).size(), 14 + 17 + 14 + 1);
    Show(*sql, owner);
    EXPECT_EQ(Rows(*sql), plainRows);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ListFill, ANotationIsTheSchemaWindowsOnlyAndAnEntityReferenceNoOnes)
{
    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("n.xsd") : QStringLiteral("n.xml"),
                                      QStringLiteral("<!DOCTYPE r [<!ENTITY ent \"x\">]><r>&ent;</r>"));
        // The DOCTYPE is captioned r as well and comes first in the tree, so the element r is the
        // second match. The notation node is put into the tree by hand, with its tag as the value
        // the list should show.
        TreeNode notation =
            w->tvXML.Add(Node(*w, QStringLiteral("r"), 2), tvwChild, NewNodeKey(NODE_NOTATION), QStringLiteral("n"));
        notation.SetTag(QStringLiteral("N"));
        Responder().prompts.clear();
        w->tvXML.SetSelectedItem(notation);
        w->ShowListView();
        const QString unsupported = QStringLiteral("This version can not support this xml node type");
        // The same node gives one row in the schema window and none in the XML window, where the
        // message appears instead.
        EXPECT_EQ(Rows(*w), schema ? QStringList{Row("@n", "Notation", "N", "", 12)} : QStringList{});
        EXPECT_EQ(Responder().MessageTexts(), schema ? QStringList{} : QStringList{unsupported});
        // The entity reference stays a node of its own: no rows, the message.
        TreeNode reference = Node(*w, QStringLiteral("r"), 2).Child();
        // The notation was added after the parsed content, so the first child should still be the
        // entity reference. The check stops the test here, with a dump of the tree, if the node is
        // of another kind.
        ASSERT_EQ(GetKeyType(reference), NODE_ENTITY_REFERENCE) << S(DumpTree(w->tvXML));
        Responder().prompts.clear();
        w->tvXML.SetSelectedItem(reference);
        w->ShowListView();
        EXPECT_EQ(w->listView->ItemCount(), 0);
        EXPECT_EQ(Responder().MessageTexts(), QStringList{unsupported});
        CloseQuietly(*w);
    }
}

TEST(ListFill, TextsAndValuesAreWholeAndAsStoredWhereTheTreeCutsTheCaption)
{
    MainWindowHolder holder;
    // The entities stand behind 300 letters, in the part the caption loses, so the test sees both
    // a cut text and entities that were resolved on the way.
    const QString text = QString(300, QLatin1Char('L')) + QStringLiteral("&lt;&amp;");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<a><b>%1</b></a>").arg(text));
    const TreeNode t = Node(*w, QStringLiteral("b")).Child();
    // A precondition: if the caption were not cut, the checks below would pass even for a list
    // that copies captions.
    ASSERT_TRUE(t.Text().endsWith(QStringLiteral("...")));
    w->tvXML.SetSelectedItem(t);
    w->ShowListView();
    ASSERT_EQ(w->listView->ItemCount(), 1);
    // ItemText() counts rows from 0, while Item() of the list control counts from 1.
    EXPECT_EQ(w->listView->ItemText(0, ListColumn::Value), text);
    Show(*w, QStringLiteral("a"));
    // Seen from a, the same text must be whole in the text column of b's row.
    EXPECT_EQ(w->listView->ItemText(0, ListColumn::Text), text);
}

TEST(ListFill, AnElementWithTwentyThousandAttributesListsThemAll)
{
    MainWindowHolder holder;
    QString doc = QStringLiteral("<r><a");
    // Both markers take the same number, giving a0="v0" up to a19999="v19999".
    for (int i = 0; i < 20000; ++i)
        doc += QStringLiteral(" a%1=\"v%1\"").arg(i);
    doc += QStringLiteral("/></r>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), doc);
    Show(*w, QStringLiteral("a"));
    ListControl& list = *w->listView->ListView1;
    ASSERT_EQ(list.Count(), 20000);
    // Checking the last row shows that the order is kept, which the count alone would not.
    EXPECT_EQ(S(Rows(*w).last()), S(Attr(QStringLiteral("a"), QStringLiteral("a19999"), QStringLiteral("v19999"))));
    // Written back from the rows, every attribute is there.
    EXPECT_EQ(w->GetAttrsFromListViewAllItems().count(QLatin1Char('=')), 20000);
}

TEST(ListFill, ARefillKeepsTheSelectedItemByKey)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), Crlf(kXml));
    ListControl& list = *w->listView->ListView1;
    TreeNode a = Node(*w, QStringLiteral("a"));
    // Here the list is filled by DoTree() from the selected tree node, not by ShowListView(). The
    // Tag check makes sure a's list is up before rows are picked from it.
    a.SetSelected(true);
    w->DoTree();
    ASSERT_EQ(list.Tag, a.Key());
    // One attribute row and one child row, since their keys are built differently.
    for (const char* kept : {"@a/y", "@b"}) {
        SCOPED_TRACE(kept);
        list.ClearSelection();
        for (int i = 1; i <= list.Count(); ++i)
            if (Named(w->tvXML, list.Item(i).Key()) == QLatin1String(kept))
                list.SetSelectedItem(list.Item(i));
        // The value edited in the tree: the refill shows it, the item selected.
        Node(*w, QStringLiteral("a")).SetTag(QStringLiteral("x=\"1\" y=\"2\""));
        // The tag was changed directly on the node, so the test sets the change flag itself before
        // DoTree() runs for the same selected node.
        w->mbTreeChanged = true;
        w->DoTree();
        ASSERT_TRUE(list.SelectedItem());
        EXPECT_EQ(S(Named(w->tvXML, list.SelectedItem().Key())), kept);
        EXPECT_EQ(list.SelectedItems().size(), 1);
        // Attributes come after the children, so the last row is y, and its value must be the new
        // one.
        EXPECT_EQ(list.Item(list.Count()).SubItem(ListColumn::Value), QStringLiteral("2"));
    }
    // Another node's list starts without a selection.
    Node(*w, QStringLiteral("b")).SetSelected(true);
    w->DoTree();
    EXPECT_EQ(list.Tag, Node(*w, QStringLiteral("b")).Key());
    // The kept selection belongs to a refill of the same node; moving on to b must not leave a row
    // selected.
    EXPECT_TRUE(list.SelectedItem().IsNull());
}

TEST(ListFill, ADoubleClickOpensOnlyTheSelectedChildElementAndGoBackReturns)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), Crlf(kXml));
    ListControl& list = *w->listView->ListView1;
    QTreeView* report = list.ReportView();
    TreeNode a = Node(*w, QStringLiteral("a"));
    // A double click as the user makes it, on the row with that caption
    // (nullptr: below the rows).
    QPoint lastPoint;  // in the list's own pixels
    const auto doubleClick = [&](const char* caption) {
        // The default point lies 4 pixels above the viewport's lower edge, below the last row. The
        // loop replaces it with the middle of the row's column 1 when a caption is given.
        QPoint at(30, report->viewport()->height() - 4);
        for (int i = 1; caption && i <= list.Count(); ++i)
            if (list.Item(i).Text() == QLatin1String(caption))
                at = report->visualRect(list.IndexOf(list.Item(i), 1)).center();
        const QPointF global = report->viewport()->mapToGlobal(QPointF(at));
        // A double click reaches a widget as press, release, double click and a second release. A
        // release reports no button as still held, hence NoButton in its state.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(at), global, Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(report->viewport(), &e);
        }
        // Runs what the click has queued before the caller looks at the tree and the list.
        RunPending();
        // The list records positions relative to itself, so the point is mapped from the viewport
        // to the list.
        lastPoint = report->viewport()->mapTo(&list, at);
    };
    // The cast is needed because a braced list in a range-based for must have a single element
    // type, and a bare nullptr has its own.
    for (const char* other : {"x", "Node Text", "#comment", "p", "#cdata-section", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(other ? other : "below the rows");
        // Selecting a again for each round keeps a wrongly opened node from affecting the next
        // one.
        a.SetSelected(true);
        w->DoTree();
        doubleClick(other);
        EXPECT_EQ(w->tvXML.SelectedItem(), a);
        EXPECT_EQ(list.Tag, a.Key());
        EXPECT_EQ(w->miPopupContext, 2);
    }
    doubleClick("b");
    const TreeNode b = Node(*w, QStringLiteral("b"));
    EXPECT_EQ(w->tvXML.SelectedItem(), b);
    EXPECT_EQ(list.Tag, b.Key());
    EXPECT_EQ(Rows(*w), (QStringList{Row("@t", "Node Text", "t", "", 3), Attr(QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("2"))}));
    // The releases are recorded in whole twips of the list.
    EXPECT_EQ(w->listView->mlListMouseX, std::lround(PixelsToTwipsX(lastPoint.x())));
    EXPECT_EQ(w->listView->mlListMouseY, std::lround(PixelsToTwipsY(lastPoint.y())));
    w->GoBackToTreeUpLevel();
    EXPECT_EQ(w->tvXML.SelectedItem(), a);
    EXPECT_EQ(list.Tag, a.Key());
    // The root has no level above it, so going up from there must leave the selection where it is.
    w->tvXML.SetSelectedItem(w->tvXML.Root());
    w->GoBackToTreeUpLevel();
    EXPECT_EQ(w->tvXML.SelectedItem(), w->tvXML.Root());
}
