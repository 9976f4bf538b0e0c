// Deleting, moving and selecting the list's rows: what goes from the tree
// and the element's attributes, what moves where, the text written once per
// command, and a save that takes an open edit with it.

#include "listtest.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The rows' names in list order.
QStringList RowNames(DocWindow* w)
{
    QStringList names;
    const ListControl& list = *w->listView->ListView1;
    for (int i = 1; i <= list.Count(); ++i)
        names << list.Item(i).Text();
    return names;
}

// Every key of the subtree, depth first.
QStringList SubtreeKeys(const TreeNode& top)
{
    QStringList keys{top.Key()};
    for (TreeNode child = top.Child(); child; child = child.Next())
        keys += SubtreeKeys(child);
    return keys;
}

}  // namespace

TEST(ListDelete, TheSelectedRowsGoInOneStep)
{
    const char* const doc = "<r><a x=\"1\" y=\"2\"><b><d/></b>t<![CDATA[z]]><!--c--><?p q?></a></r>";
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        // The list writes an element's attributes with a blank before each pair.
        const QString expected = Written(schema, "<r><a y=\"2\"><!--c--><?p q?></a></r>")
                                     .replace(QStringLiteral("<a "), QStringLiteral("<a  "));
        const QString original = Written(schema, doc);
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      QString::fromUtf8(doc));
        w->TreeChangeTextView();
        ShowInList(w, QStringLiteral("a"));
        const int steps = w->iUndoPointer;
        // An element with its children, a text, a CDATA section and an
        // attribute; the others stay as they are.
        SelectRows(w, {QStringLiteral("b"), QStringLiteral("Node Text"), QStringLiteral("#cdata-section"),
                       QStringLiteral("x")});
        w->miPopupContext = 2;
        w->DeleteListViewItems();

        EXPECT_EQ(S(w->rtxtXML->Text()), S(expected));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_EQ(RowNames(w), (QStringList{QStringLiteral("#comment"), QStringLiteral("p"), QStringLiteral("y")}));
        EXPECT_FALSE(Node(*w, QStringLiteral("d")));
        EXPECT_EQ(S(Node(*w, QStringLiteral("a")).Tag()), " y=\"2\"");
        EXPECT_TRUE(Responder().prompts.isEmpty());

        // Undo brings the whole command back at once (the schema window's
        // undo parses the text and saves it, which a test window cannot).
        if (!schema) {
            w->rtxtXML->setFocus();
            w->rUndo();
            EXPECT_EQ(S(w->rtxtXML->Text()), S(original));
        }
        CloseQuietly(*w);
    }
}

TEST(ListDelete, TheLastAttributeOfAChildlessElement)
{
    MainWindowHolder holder;
    const QString expected = Written(false, "<r><e/><f/></r>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><e k=\"v\"/><f/></r>"));
    w->TreeChangeTextView();
    ShowInList(w, QStringLiteral("e"));
    SelectRows(w, {QStringLiteral("k")});
    w->DeleteListViewItems();
    EXPECT_EQ(w->tvXML.SelectedItem().Text(), QStringLiteral("e"));
    EXPECT_EQ(w->listView->ItemCount(), 0);
    EXPECT_EQ(Node(*w, QStringLiteral("e")).Tag(), QString());
    EXPECT_EQ(w->rtxtXML->Text(), expected);
}

TEST(ListDelete, AnOpenEditorLosesItsTextAndNoRow)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a x=\"one\" y=\"2\"/></r>"));
    NodeListView& lv = *w->listView;
    w->TreeChangeTextView();
    const QString before = w->rtxtXML->Text();
    ShowInList(w, QStringLiteral("a"));
    OpenCell(w, QStringLiteral("x"), 1);
    ASSERT_TRUE(lv.EditorOpen());

    // Delete empties the editor whatever is selected in it.
    QTextCursor cursor = lv.txtListView->textCursor();
    cursor.setPosition(1);
    lv.txtListView->setTextCursor(cursor);
    w->DeleteListViewItems();
    EXPECT_EQ(lv.txtListView->Text(), QString());
    EXPECT_EQ(lv.ItemCount(), 2);

    // The row's own delete takes only the editor's selected text.
    TypeOver(lv.txtListView, QStringLiteral("three"));
    cursor = lv.txtListView->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    lv.txtListView->setTextCursor(cursor);
    lv.DeleteListViewSelectedItem();
    EXPECT_EQ(lv.txtListView->Text(), QStringLiteral("tee"));
    EXPECT_EQ(lv.ItemCount(), 2);
    EXPECT_EQ(w->rtxtXML->Text(), before);
    lv.txtListView_LostFocus();
    CloseQuietly(*w);
}

TEST(ListDelete, TheShownNodeAndTheRowsThatStay)
{
    MainWindowHolder holder;
    const QString first = Written(false, "<!DOCTYPE r><r><a/><!--c--></r>");
    const QString second = Written(false, "<!DOCTYPE r><r><a/></r>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<!DOCTYPE r><!--top--><r><a/><!--c--></r>"));
    w->TreeChangeTextView();

    // The document type's row stays, and the status bar says why; the
    // comment beside it goes.
    ShowInList(w, QString());
    SelectRows(w, {QStringLiteral("r"), QStringLiteral("#comment")});
    RowNamed(w, QStringLiteral("r")).SetSelected(false);
    ListItem doctype;
    for (int i = 1; i <= w->listView->ItemCount(); ++i)
        if (w->listView->ListView1->Item(i).SmallIcon() == NODE_DOCUMENT_TYPE)
            doctype = w->listView->ListView1->Item(i);
    ASSERT_TRUE(doctype);
    doctype.SetSelected(true);
    w->DeleteListViewItems();
    EXPECT_TRUE(doctype.Exists());
    EXPECT_FALSE(RowNamed(w, QStringLiteral("#comment")));
    EXPECT_FALSE(StatusBar1().PanelText(1).isEmpty());
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(w->rtxtXML->Text(), first);

    // A comment shown on its own goes with its row; the list shows its parent.
    ShowInList(w, QStringLiteral("#comment"));
    SelectRows(w, {w->listView->ListView1->Item(1).Text()});
    w->DeleteListViewItems();
    EXPECT_EQ(w->tvXML.SelectedItem().Text(), QStringLiteral("r"));
    EXPECT_EQ(w->listView->ListView1->Tag, w->tvXML.SelectedItem().Key());
    EXPECT_EQ(RowNames(w), QStringList{QStringLiteral("a")});
    EXPECT_EQ(w->rtxtXML->Text(), second);
}

TEST(ListMove, RowsMoveAmongTheirSiblingsOrStay)
{
    const char* const doc = "<?xml version=\"1.0\"?><r><a x=\"1\" y=\"2\" z=\"3\"><b><d/></b>t<c/></a></r>";
    struct Case {
        const char* name;
        const char* shown;  // the node the list shows
        const char* row;
        bool up;
        const char* expected;  // nullptr: nothing changes
    };
    const Case cases[] = {
        {"an element down past a text", "a", "b", false,
         "<?xml version=\"1.0\"?><r><a x=\"1\" y=\"2\" z=\"3\">t<b><d/></b><c/></a></r>"},
        {"an element up past a text", "a", "c", true,
         "<?xml version=\"1.0\"?><r><a x=\"1\" y=\"2\" z=\"3\"><b><d/></b><c/>t</a></r>"},
        {"a text up", "a", "Node Text", true, "<?xml version=\"1.0\"?><r><a x=\"1\" y=\"2\" z=\"3\">t<b><d/></b><c/></a></r>"},
        {"the first child up", "a", "b", true, nullptr},
        {"the last child down", "a", "c", false, nullptr},
        {"an attribute up", "a", "y", true, "<?xml version=\"1.0\"?><r><a y=\"2\" x=\"1\" z=\"3\"><b><d/></b>t<c/></a></r>"},
        {"an attribute down", "a", "y", false, "<?xml version=\"1.0\"?><r><a x=\"1\" z=\"3\" y=\"2\"><b><d/></b>t<c/></a></r>"},
        {"the first attribute up past a child", "a", "x", true, nullptr},
        {"the last row down", "a", "z", false, nullptr},
        {"the element up past the declaration", "", "r", true, nullptr},
        {"the declaration down", "", "xml", false, nullptr},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list writes an element's attributes with a blank before each pair.
        const bool attribute = std::strlen(c.row) == 1 && std::strchr("xyz", c.row[0]);
        QString expected = c.expected ? Written(false, c.expected) : QString();
        if (attribute)
            expected.replace(QStringLiteral("<a "), QStringLiteral("<a  "));
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromUtf8(doc));
        w->TreeChangeTextView();
        const QString before = w->rtxtXML->Text();
        ShowInList(w, QString::fromLatin1(c.shown));
        const ListItem row = RowNamed(w, QString::fromLatin1(c.row));
        ASSERT_TRUE(row);
        const XmlNodeType kind = row.SmallIcon();
        const QStringList oldKeys = kind == NODE_ATTRIBUTE ? QStringList() : SubtreeKeys(w->tvXML.Item(row.Key()));
        SelectRows(w, {QString::fromLatin1(c.row)});
        const int steps = w->iUndoPointer;
        w->miPopupContext = 2;
        if (c.up)
            w->MoveUp();
        else
            w->MoveDown();

        EXPECT_EQ(w->miPopupContext, 2);
        EXPECT_EQ(S(w->rtxtXML->Text()), S(c.expected ? expected : before));
        EXPECT_EQ(w->iUndoPointer, steps + (c.expected ? 1 : 0));
        // The moved row is the list's only selected row, in the same list.
        const ListControl& list = *w->listView->ListView1;
        ASSERT_EQ(list.SelectedItems().size(), 1);
        const ListItem moved = list.SelectedItem();
        EXPECT_EQ(S(moved.Text()), c.row);
        EXPECT_EQ(list.Tag, w->tvXML.SelectedItem().Key());
        // A moved node and everything below it have new keys.
        if (c.expected && kind != NODE_ATTRIBUTE) {
            const QStringList newKeys = SubtreeKeys(w->tvXML.Item(moved.Key()));
            ASSERT_EQ(newKeys.size(), oldKeys.size());
            for (const QString& key : newKeys)
                EXPECT_FALSE(oldKeys.contains(key)) << S(key);
            for (const QString& key : oldKeys)
                EXPECT_FALSE(w->tvXML.Find(key)) << S(key);
        }
        EXPECT_TRUE(Responder().prompts.isEmpty());
        CloseQuietly(*w);
    }
}

TEST(ListMove, TheSchemaWindowsAllowedAttributesKeepTheirRows)
{
    MainWindowHolder holder;
    DocWindow* s = OpenTestWindow(true, QStringLiteral("t.xsd"),
                                  QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                 "<xs:element name=\"e\" id=\"i\" type=\"xs:string\"/></xs:schema>"));
    s->TreeChangeTextView();
    ShowInList(s, QStringLiteral("xs:element"));
    const QStringList rows = RowNames(s);
    ASSERT_EQ(rows.indexOf(QStringLiteral("id")), rows.indexOf(QStringLiteral("name")) + 1);
    // The pairs change places; the rows keep the construct's order, the
    // moved one selected.
    SelectRows(s, {QStringLiteral("id")});
    s->miPopupContext = 2;
    s->MoveUp();
    EXPECT_EQ(S(Node(*s, QStringLiteral("xs:element")).Tag()), " id=\"i\" name=\"e\" type=\"xs:string\"");
    EXPECT_TRUE(s->rtxtXML->Text().contains(QStringLiteral("<xs:element  id=\"i\" name=\"e\"")))
        << S(s->rtxtXML->Text());
    EXPECT_EQ(RowNames(s), rows);
    EXPECT_EQ(S(s->listView->ListView1->SelectedItem().Text()), "id");
    // Past an allowed attribute the element lacks, the pairs are written in
    // the rows' order again.
    SelectRows(s, {QStringLiteral("ref")});
    s->MoveUp();
    EXPECT_EQ(S(Node(*s, QStringLiteral("xs:element")).Tag()), " name=\"e\" id=\"i\" type=\"xs:string\"");
    EXPECT_EQ(S(s->listView->ListView1->SelectedItem().Text()), "ref");
}

TEST(ListSelectAll, EveryRowOrNothing)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a x=\"1\"><b/>t</a><e/></r>"));
    ShowInList(w, QStringLiteral("a"));
    w->SelectAllAtListView();
    EXPECT_EQ(w->listView->ListView1->SelectedItems().size(), 3);
    ShowInList(w, QStringLiteral("e"));
    w->SelectAllAtListView();
    EXPECT_TRUE(w->listView->ListView1->SelectedItems().isEmpty());
}

TEST(ListSave, ASaveTakesTheOpenEditFirst)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/open-edit.xml");
    WriteFile(path, "<r><a x=\"1\"/></r>");
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_TRUE(w);
    ShowInList(w, QStringLiteral("a"));
    OpenCell(w, QStringLiteral("x"), 1);
    TypeOver(w->listView->txtListView, QStringLiteral("typed"));
    holder.main().mnuFileSave_Click();
    EXPECT_FALSE(w->listView->EditorOpen());
    EXPECT_TRUE(ReadFile(path).contains("<a  x=\"typed\">")) << ReadFile(path).toStdString();
    EXPECT_EQ(Node(*w, QStringLiteral("a")).Tag(), QStringLiteral(" x=\"typed\""));
}

// Delete, as the user presses it (the menu item and the key), on rows that
// stand for no attribute of the element: a schema construct's empty row of an
// attribute it allows (fixed) and a new attribute row left unnamed. Nothing
// changes: no text written (the self-closing tag and its single blank stay),
// no undo step; the placeholder keeps its row, as every fill shows it.
TEST(ListDelete, ARowThatStandsForNoAttributeChangesNothing)
{
    const struct {
        const char* name;
        bool schema;
        const char* file;
        const char* text;
        const char* shown;  // the node the list shows
        const char* row;    // "" the new unnamed row
        bool byKey;
        bool rowStays;
    } cases[] = {
        {"a placeholder, the menu", true, "s.xsd",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n\t<xs:element name=\"root\"/>\r\n</xs:schema>",
         "xs:element", "fixed", false, true},
        {"a placeholder, the key", true, "s.xsd",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n\t<xs:element name=\"root\"/>\r\n</xs:schema>",
         "xs:element", "fixed", true, true},
        {"an unnamed new attribute", false, "d.xml", "<r>\r\n\t<a x=\"1\"/>\r\n</r>", "a", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QLatin1Char('/') + QString::fromLatin1(c.file);
        WriteFile(path, c.text);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.shown)));
        ListControl& list = *w->listView->ListView1;
        if (!*c.row) {
            // New Attribute, its name left empty with Esc.
            list.ReportView()->setFocus();
            ChooseMenuItem(main, "mnuNewAttr");
            Stroke(Qt::Key_Escape);
            ASSERT_TRUE(RowNamed(w, QString()));
        }
        const QString text = w->rtxtXML->Text();
        ASSERT_EQ(S(text), c.text);
        const int steps = w->iUndoPointer;
        const QStringList rows = RowNames(w);
        const ListItem row = RowNamed(w, QString::fromLatin1(c.row));
        ASSERT_TRUE(row);
        ClickItem(list.ReportView(), list.IndexOf(row, 0));
        RunPending();
        ASSERT_TRUE(row.Selected());
        if (c.byKey)
            Stroke(Qt::Key_Delete);
        else
            ChooseMenuItem(main, "mnuDelete");
        EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
        EXPECT_EQ(w->iUndoPointer, steps);
        if (c.rowStays) {
            EXPECT_EQ(RowNames(w), rows);
        }
        CloseQuietly(*w);
    }
}

// A schema construct's attribute that the element carries, deleted with the
// key: the text loses it in one step, and the list shows its empty row, as
// every fill of the construct's list does.
TEST(ListDelete, AnAttributeOfASchemaConstructDeletedShowsItsEmptyRowAgain)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSchemaOnItsDeclaration(QStringLiteral("carried.xsd"));
    ASSERT_TRUE(w);
    ListControl& list = *w->listView->ListView1;
    const QStringList rows = RowNames(w);
    ASSERT_TRUE(rows.contains(QStringLiteral("fixed")));
    const int steps = w->iUndoPointer;
    const ListItem row = RowNamed(w, QStringLiteral("fixed"));
    ClickItem(list.ReportView(), list.IndexOf(row, 0));
    RunPending();
    Stroke(Qt::Key_Delete);
    RunPending();
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("fixed")));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_EQ(RowNames(w), rows);
    const ListItem again = RowNamed(w, QStringLiteral("fixed"));
    ASSERT_TRUE(again);
    EXPECT_EQ(S(again.SubItem(ListColumn::Value)), "");
    CloseQuietly(*w);
}

// A namespace declaration deleted in the list while a name still uses its
// prefix (the element's own attribute, or an element below it), by each road
// the user has (Edit > Delete, the Delete key, Ctrl+X): refused with the
// parser's word, as a rename that leaves a prefix undeclared is, and nothing
// is written (no text, no step, the row stays). The declaration goes when
// nothing uses it any more: with the attribute that used it, or the
// default namespace's.
TEST(ListDelete, ADeclarationStillInUseStays)
{
    const char* const schemaRoot = "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xsi:noNamespaceSchemaLocation=\"x.xsd\"><a/></r>";
    const char* const usedBelow = "<r xmlns:p=\"urn:p\"><a><p:b/></a></r>";
    const struct {
        const char* name;
        const char* doc;
        QStringList rows;     // the rows of r deleted
        const char* road;     // a menu item, "Delete" or "Ctrl+X"
        const char* refusal;  // the message ("" when the rows go)
        const char* after;    // the document written afterwards, when the rows go
    } cases[] = {
        {"the element's own attribute, Edit > Delete", schemaRoot, {QStringLiteral("xmlns:xsi")}, "mnuDelete",
         "Namespace prefix xsi for noNamespaceSchemaLocation on r is not defined", ""},
        {"the element's own attribute, the Delete key", schemaRoot, {QStringLiteral("xmlns:xsi")}, "Delete",
         "Namespace prefix xsi for noNamespaceSchemaLocation on r is not defined", ""},
        {"the element's own attribute, Ctrl+X", schemaRoot, {QStringLiteral("xmlns:xsi")}, "Ctrl+X",
         "Namespace prefix xsi for noNamespaceSchemaLocation on r is not defined", ""},
        {"an element below, the Delete key", usedBelow, {QStringLiteral("xmlns:p")}, "Delete",
         "Namespace prefix p on b is not defined", ""},
        {"with the attribute that used it", schemaRoot,
         {QStringLiteral("xmlns:xsi"), QStringLiteral("xsi:noNamespaceSchemaLocation")}, "Delete", "", "<r><a/></r>"},
        {"the default namespace", "<r xmlns=\"urn:d\"><a/></r>", {QStringLiteral("xmlns")}, "mnuDelete", "",
         "<r><a/></r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/ns.xml");
        WriteFile(path, c.doc);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("r")));
        ListControl& list = *w->listView->ListView1;
        for (const QString& name : c.rows) {
            const ListItem row = RowNamed(w, name);
            ASSERT_TRUE(row) << S(name);
            if (name == c.rows.first())
                ClickItem(list.ReportView(), list.IndexOf(row, 0));
            else
                QTest::mouseClick(list.ReportView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list.ReportView()->visualRect(list.IndexOf(row, 0)).center());
            RunPending();
        }
        ASSERT_EQ(list.SelectedItems().size(), c.rows.size());
        const QString before = w->rtxtXML->Text();
        const QStringList rows = RowNames(w);
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        TakeRoad(main, c.road);
        const QList<Prompt> messages = Responder().Messages();
        if (*c.refusal) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(S(messages[0].title), "This is not valid attributes");
            EXPECT_EQ(S(messages[0].text), c.refusal);
            EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
            EXPECT_EQ(w->iUndoPointer, steps);
            EXPECT_EQ(RowNames(w), rows);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << S(messages.value(0).text);
            EXPECT_EQ(S(w->rtxtXML->Text()), S(Written(false, QString::fromUtf8(c.after))));
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true));
        CloseQuietly(*w);
    }
}

// The 31st of an element's 40 attributes deleted in the list, by the Delete
// key, Edit > Delete or Ctrl+X: its row goes and the list stays where the
// user was, its other rows as they were: the rows shown from the same first
// row on, and Down moves on from the deleted row's place rather than from
// the top.
TEST(ListDelete, TheListKeepsItsPlaceAfterItsOwnDeletion)
{
    const struct {
        const char* name;
        std::function<void(frmMDIMain&)> command;
    } roads[] = {
        {"the Delete key", [](frmMDIMain&) { Stroke(Qt::Key_Delete); }},
        {"Edit > Delete", [](frmMDIMain& main) { ChooseMenuItem(main, "mnuDelete"); }},
        {"Ctrl+X", [](frmMDIMain&) { Stroke(Qt::Key_X, Qt::ControlModifier); }},
    };
    QByteArray doc = "<r><e";
    for (int i = 1; i <= 40; ++i)
        doc += QStringLiteral(" a%1=\"%2\"").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
    doc += "/></r>";
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/forty.xml");
        WriteFile(path, doc);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("e")));
        ListControl& list = *w->listView->ListView1;
        ASSERT_EQ(list.Count(), 40);
        ClickCell(w, QStringLiteral("a31"), 0);
        ASSERT_EQ(S(list.SelectedItem().Text()), "a31");
        const QString top = list.GetFirstVisible().Key();
        ASSERT_NE(S(top), S(list.Item(1).Key())) << "the list is scrolled";
        const int steps = w->iUndoPointer;
        road.command(main);
        EXPECT_EQ(list.Count(), 39);
        EXPECT_FALSE(RowNamed(w, QStringLiteral("a31")));
        EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("a31=")));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_EQ(S(list.GetFirstVisible().Key()), S(top));
        Stroke(Qt::Key_Down);
        const ListItem below = list.SelectedItem();
        EXPECT_EQ(S(below ? below.Text() : QString()), "a32");
        CloseQuietly(*w);
    }
}
