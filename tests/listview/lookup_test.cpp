// The list's lookups and the schema window's XSD tables.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "listview/listrows.h"
#include "listview/listview.h"
#include "listview/xsdattributes.h"
#include "platform/listcontrol.h"

#include <gtest/gtest.h>

namespace {

// Checks how the list's rows are traced back to tree nodes, how attribute text is split, and which
// attributes and values the schema window offers. Expectations sit mostly in tables that a loop
// runs through one window, so a failing row is named by a trace or a streamed label. The lookup
// tests select a tree node, fill the list from it and then ask for a key, so selection must come
// before filling. The table tests hand in an output variable, often filled beforehand to tell
// "left alone" from "emptied".
std::string S(const QString& text) { return text.toStdString(); }

// One small document holding the node kinds the lookup cases select: an element with attributes, a
// text, a comment, a CDATA section and the empty element e. The cases find nodes by caption, so a
// second node with one of those captions would make a case ambiguous.
const char* const kXml = "<?xml version=\"1.0\"?>\n"
                         "<a x=\"1\" y=\"2\"><b z=\"3\">t</b>s<!--k--><![CDATA[d]]><e/></a>";

}  // namespace

// Two routes to the same answer are compared: with listOnly false the tree's selection gives the
// key, with true the list's last item does.
TEST(ListLookup, TheKeyOfTheNodeShownComesFromTheTreeOrFromTheListsLastItem)
{
    struct Case {
        const char* name;
        const char* select;  // "" the root
        bool listOnly;
        // nullptr and "" differ here: nullptr expects an empty key, while "" expects the root's
        // real key.
        const char* shown;   // the node whose key comes back, by caption ("" the root; nullptr: none)
    };
    // The last item decides when listOnly is true. With a selected, its attributes close the list
    // and lead back to a itself; with the root selected, the last item is an element, so its
    // parent, the root, is the answer. The CDATA case has to stay last, because the debug check
    // after the loop relies on its list still being shown.
    const Case cases[] = {
        {"the tree's selection", "a", false, "a"},
        {"an attribute last: its element", "a", true, "a"},
        {"an element last: its parent", "", true, ""},
        {"a text: its own key", "s", true, "s"},
        {"a comment that is the tree's selection", "#comment", true, "#comment"},
        {"an empty list: the list's Tag", "e", true, "e"},
        {"a CDATA section last: nothing", "#cdata-section", true, nullptr},
    };
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), Crlf(kXml));
    NodeListView& lv = *w->listView;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection goes first, since ShowListView fills the list from the node selected in the
        // tree.
        w->tvXML.SetSelectedItem(Node(*w, QString::fromLatin1(c.select)));
        w->ShowListView();
        const QString expected = c.shown ? Node(*w, QString::fromLatin1(c.shown)).Key() : QString();
        EXPECT_EQ(S(lv.GetCurrentListViewKey(c.listOnly)), S(expected));
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
    // Told in debug mode only.
    gbDebug = true;
    // The list still shows the CDATA section from the loop's final case, so the same lookup gives
    // the same empty key, this time with a message.
    EXPECT_EQ(lv.GetCurrentListViewKey(true), QString());
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{"frmXMLEdit.GetCurrentListViewKey. This version not support this type of xml node!"});
    // The flag is global and would stay on for later tests in the process. The checks above are
    // EXPECT, not ASSERT, so a mismatch there still reaches this reset.
    gbDebug = false;
    // An empty list without a Tag: the tree's root.
    lv.ListView1->Clear();
    // The Tag would otherwise answer for an empty list, as in the e case, and the fallback to the
    // root would not be reached.
    lv.ListView1->Tag.clear();
    EXPECT_EQ(lv.GetCurrentListViewKey(true), w->tvXML.Root().Key());
}

// The builders take the list and the tree as arguments beside the window. A hand-made pair is
// passed in, and the window's own row count is compared at the end to show that it was not
// touched.
TEST(ListLookup, TheBuildersFillAnyListFromAnyTree)
{
    // As the compact view fills its own list from its own tree.
    MainWindowHolder holder;
    DocWindow* s = OpenTestWindow(true, QStringLiteral("t.xsd"),
                                  QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    NodeListView& lv = *s->listView;
    const int mainRows = lv.ItemCount();
    TreeStore tree;
    const TreeNode root = tree.Add({}, tvwLast, QStringLiteral("sample"), QStringLiteral("sample"));
    TreeNode item = tree.Add(root, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("item"));
    // An element's Tag carries its attribute text, which the Value column is expected to show; the
    // text child added next supplies the Text column.
    item.SetTag(QStringLiteral("k=\"v\""));
    tree.Add(item, tvwChild, NewNodeKey(NODE_TEXT), QStringLiteral("text")).SetTag(QStringLiteral("text"));
    tree.SetSelectedItem(root);
    ListControl list;
    list.SetColumnHeaders({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Text")});
    listrows::AddAllSubNodesToListView(*s, list, tree);
    // Adds no row yet, because the selected root was given no attributes; the count of 1 below
    // depends on that.
    listrows::AddAllPropertiesToListView(*s, list, tree);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1).Key(), item.Key());
    EXPECT_EQ(list.Item(1).SubItem(ListColumn::Value), QStringLiteral("k=\"v\""));
    EXPECT_EQ(list.Item(1).SubItem(ListColumn::Text), QStringLiteral("text"));
    // The last row is an element, so the answer is its parent's key, here the root's "sample".
    EXPECT_EQ(listrows::GetCurrentListViewKey(*s, list, tree, true), QStringLiteral("sample"));
    EXPECT_TRUE(listrows::HaveItemByKey(*s, list, item.Key()));
    EXPECT_FALSE(listrows::HaveItemByKey(*s, list, QString()));  // the schema window's: never the empty key
    tree.SetSelectedItem(item);
    // The list is not cleared in between, so the attribute of the newly selected item lands in row
    // 2, below the element row.
    listrows::AddAllPropertiesToListView(*s, list, tree);
    EXPECT_EQ(list.Item(2).Key(), item.Key() + QStringLiteral("/k"));
    // An attribute row is tied to its element twice: its key is the element's key plus "/k", and
    // its Tag is the element's key alone.
    EXPECT_EQ(list.Item(2).Tag(), item.Key());
    // The element row in the same list contributes nothing, and the pair comes with a leading
    // space.
    EXPECT_EQ(listrows::GetAttrsFromListViewAllItems(*s, list), QStringLiteral(" k=\"v\""));
    // The window's own list stayed as it was.
    EXPECT_EQ(lv.ItemCount(), mainRows);
}

// The name is the return value and the value comes back through the second argument; a malformed
// pair gives an empty name.
TEST(ListLookup, AnAttributePairSplitsIntoItsNameAndValue)
{
    struct Case {
        const char* pair;
        const char* name;
        const char* value;  // the value argument afterwards ("keep": untouched)
    };
    // An empty value is still a valid pair: a="" returns "a" and sets the value to "", whereas a=b
    // returns "" and leaves "keep" in place.
    const Case cases[] = {
        {"a=\"b\"", "a", "b"},           {" a=\"b c\"", " a", "b c"},  // the name untrimmed
        {"a=\"\"", "a", ""},             {"a=b", "", "keep"},          // no quotes
        {"=\"b\"", "", "keep"},          {"a=\"b", "", "keep"},       // no closing quote
        {"   ", "", "keep"},
    };
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<a/>"));
    for (const Case& c : cases) {
        // Set afresh for each case, so a value left by the previous pair cannot pass for an
        // untouched one.
        QString value = QStringLiteral("keep");
        EXPECT_EQ(S(w->listView->GetAttributeNameAndValue(QString::fromLatin1(c.pair), value)), c.name) << c.pair;
        EXPECT_EQ(S(value), c.value) << c.pair;
    }
}

TEST(XsdTables, EachConstructAllowsItsAttributesInOrder)
{
    // Order counts, since the joined string is compared as a whole. The names carry no prefix and
    // match by case; "element" is checked separately because its list depends on the window's
    // modes.
    const std::pair<const char*, const char*> table[] = {
        {"attribute", "name,id,ref,type,default,fixed,form,use"},
        {"complexType", "name,id,mixed,abstract,block,final"},
        {"simpleType", "name,id,final"},
        {"sequence", "id,minOccurs,maxOccurs"},
        {"all", "id,minOccurs,maxOccurs"},
        {"choice", "id,minOccurs,maxOccurs"},
        {"restriction", "id,base"},
        {"extension", "id,base"},
        {"list", "id,itemType"},
        {"union", "id,memberTypes"},
        {"include", "id,schemaLocation"},
        {"redefine", "id,schemaLocation"},
        {"import", "id,namespace,schemaLocation"},
        {"schema", "id,targetNamespace,version,attributeFormDefault,blockDefault,elementFormDefault,finalDefault,"
                   "xmlns,xmlns:xsd,xml:lang"},
        {"simpleContent", "id"},
        {"complexContent", "id,mixed"},
        {"attributeGroup", "name,id,ref"},
        {"keyref", "name,id,refer"},
        {"unique", "name,id"},
        {"key", "name,id"},
        {"selector", "id,xpath"},
        {"field", "id,xpath"},
        {"anyAttribute", "id,namespace,processContents"},
        {"group", "name,ref,minOccurs,maxOccurs"},
        {"any", "id,namespace,processContents,minOccurs,maxOccurs"},
        {"annotation", "id"},
        {"appinfo", "source"},
        {"documentation", "source,xml:lang"},
        {"notation", "name,id,public,system"},
        // Exact names only.
        {"Element", ""},
        {"xs:sequence", ""},
        {"enumeration", ""},
        {"", ""},
    };
    MainWindowHolder holder;
    // The static_cast makes no check at run time; it relies on the true argument having opened a
    // schema window.
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("t.xsd"), QStringLiteral("<s/>")));
    for (const auto& [name, list] : table) {
        QString got;
        GetSystemAttributes(QString::fromLatin1(name), got, s);
        EXPECT_EQ(S(got), list) << name;
    }
    const QString element = QStringLiteral(
        "name,id,ref,type,substitutionGroup,abstract,block,default,final,fixed,form,nillable,minOccurs,maxOccurs");
    // This string and the next begin with a comma so that they can be appended directly to the
    // element's own names.
    const QString sql = QStringLiteral(
        ",sql:relation,sql:field,sql:datatype,sql:is-constant,sql:mapped,sql:relationship,sql:limit-field,"
        "sql:limit-value,sql:key-fields,sql:prefix,sql:use-cdata,sql:encode,sql:overflow-field,sql:hide,"
        "sql:identity,sql:guid,sql:max-depth");
    const QString oracle = QStringLiteral(
        ",xdb:SQLName,xdb:SQLType,xdb:SQLSchema,xdb:JavaType,xdb:defaultTable,xdb:defaultTableSchema,"
        "xdb:columnProps,xdb:tableProps,xdb:SQLInline,xdb:BeanClassName,xdb:maintainDOM,xdb:defaultACL,"
        "xdb:isFolder,xdb:userPrivileges");
    // The two low bits of modes are the two switches, giving the four combinations: 0 neither, 1
    // the sql names, 2 the xdb names, 3 both, with sql ahead of xdb.
    for (int modes = 0; modes < 4; ++modes) {
        s->mbEnabledMsSQL = (modes & 1) != 0;
        s->mbEnabledOracle = (modes & 2) != 0;
        QString got;
        GetSystemAttributes(QStringLiteral("element"), got, s);
        EXPECT_EQ(S(got), S(element + (modes & 1 ? sql : QString()) + (modes & 2 ? oracle : QString()))) << modes;
        // Counts the names independently of the strings above, as commas plus one: 14 with neither
        // mode, 31 with sql, 28 with xdb, 45 with both.
        EXPECT_EQ(got.count(QLatin1Char(',')) + 1, 14 + (modes & 1 ? 17 : 0) + (modes & 2 ? 14 : 0)) << modes;
    }
    // No schema window to read the modes on: the list keeps what it held.
    DocWindow* x = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<a/>"));
    QString kept = QStringLiteral("kept");
    GetSystemAttributes(QStringLiteral("element"), kept, x);
    EXPECT_EQ(kept, QStringLiteral("kept"));
    // The attribute list needs no modes, so it is given for a plain XML window too, and it
    // replaces "kept" instead of being added to it.
    GetSystemAttributes(QStringLiteral("attribute"), kept, x);
    EXPECT_EQ(kept, QStringLiteral("name,id,ref,type,default,fixed,form,use"));
}

// The table serves twice: first for the values themselves, then as the source of names that
// IsSpecialAttribute must accept.
TEST(XsdTables, SomeAttributesTakeTheirValuesFromAList)
{
    const std::pair<const char*, const char*> table[] = {
        {"mixed", "false,true"},
        {"abstract", "false,true"},
        {"nillable", "false,true"},
        {"xdb:SQLInline", "false,true"},
        {"xdb:maintainDOM", "false,true"},
        {"xdb:isFolder", "false,true"},
        {"sql:is-constant", "false,true"},
        {"sql:mapped", "false,true"},
        {"sql:use-cdata", "false,true"},
        {"sql:hide", "false,true"},
        {"block", "#all,extension,restriction,substitution"},
        {"final", "#all,extension,restriction"},
        {"maxOccurs", "1,2,3,unbounded"},
        {"form", "qualified,unqualified"},
        {"type", "string,boolean,byte,date,dateTime,time,short,integer,long,decimal,double,float,anyURI,"
                 "base64Binary,duration,ENTITIES,ENTITY,gDay,gMonth,gMonthDay,gYear,gYearMonth,hexBinary,ID,IDREF,"
                 "IDREFS,int,language,Name,NCName,negativeInteger,NMTOKEN,NMTOKENS,nonNegativeInteger,"
                 "nonPositiveInteger,normalizedString,NOTATION,positiveInteger,QName,token,unsignedByte,unsignedInt,"
                 "unsignedLong,unsignedShort"},
        {"sql:datatype", "bigint,binary,bit,char,datetime,decimal,float,image,int,money,nchar,ntext,nvarchar,numeric,"
                         "real,smalldatetime,smallint,smallmoney,sql_variant,sysname,text,timestamp,tinyint,varbinary,"
                         "varchar,uniqueidentifier"},
        {"sql:encode", "default,url"},
        {"sql:identity", "ignore,useValue"},
        {"sql:guid", "generate,useValue"},
        {"xdb:SQLType", "BFILE,BLOB,CHAR,CLOB,DATE,DECIMAL,FLOAT,INTEGER,INTERVAL DAY TO SECOND,INTERVAL YEAR TO "
                        "MONTH,NCHAR,NCLOB,NUMBER,NVARCHAR,NVARCHAR2,RAW,REF,TIMESTAMP,VARCHAR,VARCHAR2,XMLTYPE"},
        {"xdb:JavaType", "BigDecimal,boolean,byte,byteArray,CharStream,double,Enum,float,int,long,QName,Reference,"
                         "short,Stream,String,TimeStamp,XMLType"},
        // No list: no element, not one empty one.
        {"substitutionGroup", ""},
        {"model", ""},
        {"name", ""},
        {"MaxOccurs", ""},
    };
    for (const auto& [name, values] : table) {
        // The old entry shows that the call replaces the list's content, even when the attribute
        // has no values.
        QStringList got{QStringLiteral("old")};
        GetSpecialListByAttribute(got, QString::fromLatin1(name));
        EXPECT_EQ(S(got.join(QLatin1Char(','))), values) << name;
        // Joining gives "" both for an empty list and for a list of one empty string; this check
        // tells them apart.
        EXPECT_EQ(got.isEmpty(), *values == 0) << name;
    }
    // Sizes are checked against plain numbers, which would catch an entry dropped from both the
    // code and the long strings in the table.
    const auto count = [](const char* name) {
        QStringList got;
        GetSpecialListByAttribute(got, QString::fromLatin1(name));
        return got.size();
    };
    EXPECT_EQ(count("type"), 44);
    EXPECT_EQ(count("sql:datatype"), 26);
    EXPECT_EQ(count("xdb:SQLType"), 21);
    EXPECT_EQ(count("xdb:JavaType"), 17);

    // The attributes chosen from a list: those of the table and two more.
    QStringList special;
    for (const auto& [name, values] : table)
        if (*values)
            special << QString::fromLatin1(name);
    // These two count as chosen from a list although the lookup above gives them no fixed values.
    special << QStringLiteral("substitutionGroup") << QStringLiteral("model");
    // 21 table rows have values, plus the two just added; a row lost from the table would
    // otherwise quietly shrink the loop below.
    ASSERT_EQ(special.size(), 23);
    MainWindowHolder holder;
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("t.xsd"), QStringLiteral("<s/>")));
    ListControl& list = *s->listView->ListView1;
    EXPECT_FALSE(s->IsSpecialAttribute());  // nothing selected
    // Leaves one selected row with the given caption and icon, then asks the window about it.
    // Clearing first lets the key "k" be reused on every call.
    const auto selected = [&](const QString& caption, XmlNodeType icon) {
        list.Clear();
        list.SetSelectedItem(list.Add(0, QStringLiteral("k"), caption, icon, icon));
        return s->IsSpecialAttribute();
    };
    for (const QString& name : special)
        EXPECT_TRUE(selected(name, NODE_ATTRIBUTE)) << S(name);
    // The match is exact: a different case or a prefix makes the name an ordinary one.
    for (const QString& name : {QStringLiteral("name"), QStringLiteral("Type"), QStringLiteral("xs:type")})
        EXPECT_FALSE(selected(name, NODE_ATTRIBUTE)) << S(name);
    // The caption alone is not enough; "type" on a row with another node kind's icon is refused.
    for (XmlNodeType icon : {NODE_ELEMENT, NODE_TEXT, NODE_COMMENT})
        EXPECT_FALSE(selected(QStringLiteral("type"), icon)) << int(icon);
}
