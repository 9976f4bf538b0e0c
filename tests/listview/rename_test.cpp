// Renaming in the list: a row's label edit checked and written into the tree
// and the text, or refused with the old label back; the new attribute row
// named by its label edit; the searches over the rows; Edit Value; the schema
// window's compositor combo.

#include "listtest.h"

#include "support/testsupport.h"

#include "mainwindow/frmmdimain.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"

#include <QAction>
#include <QFile>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const char* const kDoc = "<r xmlns:p=\"urn:p\"><a x=\"1\" y=\"&amp;\"><b/><![CDATA[z]]></a></r>";

const QString kNameRule = QStringLiteral("XML node name fomula");
const QString kBadAttribute = QStringLiteral("This is not a validate attribute name");
const QString kBadPlace = QStringLiteral("This is not a valid node name");
const QString kDuplicate = QStringLiteral("There already have a same name attribute!");

}  // namespace

TEST(ListRename, ARenameIsCheckedThenWrittenOrRefusedWithTheOldLabel)
{
    struct Case {
        const char* name;
        const char* row;
        const char* typed;
        QString message;     // the title of the box, or its text when it has none; "" none
        const char* label;   // the row's label afterwards
        const char* text;    // found in the text afterwards
        bool writes;         // one undo step
    };
    const Case cases[] = {
        {"the same name", "b", "b", {}, "b", "<b></b>", false},
        {"another letter case", "b", "B", {}, "B", "<B></B>", true},
        {"a declared prefix", "b", "p:b", {}, "p:b", "<p:b></p:b>", true},
        {"a digit first", "b", "1b", kNameRule, "b", "<b></b>", false},
        {"empty", "b", "", {}, "b", "<b></b>", false},
        {"an undeclared prefix", "b", "q:b", kBadPlace, "b", "<b></b>", false},
        {"blanks around a name", "b", " c  ", {}, "c", "<c></c>", true},
        {"an attribute", "x", "z", {}, "z", "<a  z=\"1\" y=\"&amp;\">", true},
        {"an attribute to another's name", "x", "y", kDuplicate, "x", "<a x=\"1\" y=\"&amp;\">", false},
        {"an attribute to a bad name", "x", "1x", kBadAttribute, "x", "<a x=\"1\" y=\"&amp;\">", false},
        {"an attribute to an undeclared prefix", "x", "q:x", kBadAttribute, "x", "<a x=\"1\" y=\"&amp;\">", false},
        {"an attribute emptied", "x", "", kBadAttribute, "x", "<a x=\"1\" y=\"&amp;\">", false},
        {"an attribute to blanks", "x", "  ", kBadAttribute, "x", "<a x=\"1\" y=\"&amp;\">", false},
    };
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window: " : "XML window: ") + c.name);
            DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                          QString::fromUtf8(kDoc));
            w->TreeChangeTextView();
            ShowInList(w, QStringLiteral("a"));
            const QString elementKey = Node(*w, QStringLiteral("a")).Key();
            const int steps = w->iUndoPointer;
            Responder().prompts.clear();

            ASSERT_TRUE(RenameRow(w, QString::fromLatin1(c.row), QString::fromUtf8(c.typed)));

            const QList<Prompt> boxes = Responder().Messages();
            ASSERT_EQ(boxes.size(), c.message.isEmpty() ? 0 : 1);
            if (!boxes.isEmpty()) {
                EXPECT_TRUE(boxes[0].title == c.message || boxes[0].text == c.message) << S(boxes[0].text);
            }
            const ListItem row = RowNamed(w, QString::fromUtf8(c.label));
            ASSERT_TRUE(row) << c.label;
            EXPECT_TRUE(w->rtxtXML->Text().contains(QString::fromUtf8(c.text))) << S(w->rtxtXML->Text());
            EXPECT_EQ(w->iUndoPointer, steps + (c.writes ? 1 : 0));
            // An attribute's key follows its name; an element's is its node's.
            if (row.SmallIcon() == NODE_ATTRIBUTE)
                EXPECT_EQ(S(row.Key()), S(elementKey + QLatin1Char('/') + row.Text()));
            else
                EXPECT_EQ(w->tvXML.Item(row.Key()).Text(), row.Text());
            // The tree keeps the list's node selected; the list keeps its rows.
            EXPECT_EQ(w->tvXML.SelectedItem().Key(), elementKey);
            EXPECT_EQ(w->listView->ItemCount(), 4);
            CloseQuietly(*w);
        }
    }
}

TEST(ListRename, RowsWhoseLabelIsNoNameOfTheTreeDoNotOpenTheLabelEdit)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<?xml version=\"1.0\"?><a x=\"1\"><![CDATA[z]]>t<!--c--><?p q?></a>"));
    ShowInList(w, QStringLiteral("a"));
    for (const char* row : {"#cdata-section", "Node Text", "#comment", "p"}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(RowNamed(w, QString::fromLatin1(row)));
        EXPECT_FALSE(RenameRow(w, QString::fromLatin1(row), QStringLiteral("n")));
    }
    // The rows of the document's top level: a rename would not reach the tree.
    ShowInList(w, QString());
    EXPECT_FALSE(RenameRow(w, QStringLiteral("a"), QStringLiteral("n")));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ListRename, ANewAttributeIsNamedByItsLabelEdit)
{
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      QString::fromUtf8(kDoc));
        w->TreeChangeTextView();
        ShowInList(w, QStringLiteral("a"));
        ListControl& list = *w->listView->ListView1;
        const QString owner = Node(*w, QStringLiteral("a")).Key();

        // Appended last, unnamed, selected, in label edit, keyed by the
        // window's counter.
        Responder().prompts.clear();
        w->AddNewListViewAttribute();
        ASSERT_EQ(list.Count(), 5);
        const ListItem added = list.Item(5);
        EXPECT_EQ(added.Key(), owner + QStringLiteral("/1"));
        EXPECT_EQ(added.Text(), QString());
        EXPECT_EQ(added.SmallIcon(), NODE_ATTRIBUTE);
        EXPECT_EQ(added.Tag(), owner);
        EXPECT_EQ(list.SelectedItems(), QList<ListItem>{added});
        ASSERT_TRUE(LabelEditor(w));
        // A second one while the first has no name: refused, a number used.
        w->AddNewListViewAttribute();
        EXPECT_EQ(Responder().MessageTexts(),
                  QStringList{QStringLiteral("Can not set same attribute name at XML attribute list!")});
        EXPECT_EQ(list.Count(), 5);

        // Named: the key follows; the XML window writes it with its empty
        // value, the schema window only once it has a value. Blanks typed
        // around the name are no part of it.
        ASSERT_TRUE(EndLabelEdit(w, QStringLiteral(" lang ")));
        EXPECT_EQ(added.Key(), owner + QStringLiteral("/lang"));
        EXPECT_EQ(added.Text(), QStringLiteral("lang"));
        EXPECT_EQ(S(w->tvXML.Item(owner).Tag()), schema ? " x=\"1\" y=\"&amp;\"" : " x=\"1\" y=\"&amp;\" lang=\"\"");

        // A new one given the name of another is removed after the message.
        Responder().prompts.clear();
        w->AddNewListViewAttribute();
        EXPECT_EQ(list.Item(6).Key(), owner + QStringLiteral("/3"));
        ASSERT_TRUE(EndLabelEdit(w, QStringLiteral(" x")));
        EXPECT_EQ(Responder().MessageTexts(), QStringList{kDuplicate});
        EXPECT_EQ(list.Count(), 5);
        EXPECT_EQ(S(w->tvXML.Item(owner).Tag()), schema ? " x=\"1\" y=\"&amp;\"" : " x=\"1\" y=\"&amp;\" lang=\"\"");

        // An edit left without a name (Esc) keeps the row unnamed; the tree
        // never has it, and a value given to another row leaves it out.
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        w->AddNewListViewAttribute();
        ASSERT_TRUE(EndLabelEdit(w, QString()));
        ASSERT_EQ(list.Count(), 6);
        EXPECT_EQ(list.Item(6).Text(), QString());
        EXPECT_EQ(list.Item(6).Key(), owner + QStringLiteral("/4"));
        EXPECT_EQ(w->rtxtXML->Text(), text);
        EXPECT_EQ(w->iUndoPointer, steps);
        OpenCell(w, QStringLiteral("x"), 1);
        TypeOver(w->listView->txtListView, QStringLiteral("2"));
        w->listView->txtListView_LostFocus();
        EXPECT_TRUE(w->rtxtXML->Text().contains(schema ? QStringLiteral("<a  x=\"2\" y=\"&amp;\">")
                                                       : QStringLiteral("<a  x=\"2\" y=\"&amp;\" lang=\"\">")))
            << S(w->rtxtXML->Text());
        CloseQuietly(*w);
    }
    // The counter is the window's own.
    DocWindow* other = OpenTestWindow(false, QStringLiteral("u.xml"), QStringLiteral("<a/>"));
    ShowInList(other, QStringLiteral("a"));
    other->AddNewListViewAttribute(true);
    EXPECT_EQ(other->listView->ListView1->Item(1).Key(), Node(*other, QStringLiteral("a")).Key() + QStringLiteral("/1"));
    EXPECT_FALSE(LabelEditor(other));
}

// New Attribute chosen from the menu, its label edit ended without a name as
// the user ends it (Enter on no name, Esc, a click elsewhere, a name the
// check refuses): the row stays in the list, unnamed with its provisional
// key, until the list is next filled; the element's attributes, the text and
// the undo steps never hold it, also when another row's value is written
// back; a second New Attribute meanwhile says so and adds nothing.
TEST(ListRename, AnUnnamedNewAttributeStaysUntilTheListIsFilledAgain)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a x=\"1\"><b/></a><c/></r>"));
    w->TreeChangeTextView();
    ClickTab(w, QStringLiteral("listview"));
    ListControl& list = *w->listView->ListView1;
    const QString owner = Node(*w, QStringLiteral("a")).Key();
    const QString tag = Node(*w, QStringLiteral("a")).Tag();
    const QString text = w->rtxtXML->Text();
    const int steps = w->iUndoPointer;
    const QString sameName = QStringLiteral("Can not set same attribute name at XML attribute list!");
    const auto rows = [&] {
        QStringList out;
        for (int i = 1; i <= list.Count(); ++i)
            out << list.Item(i).Text() + QLatin1Char('=') + list.Item(i).SubItem(ListColumn::Value);
        return S(out.join(QLatin1Char(' ')));
    };
    const struct {
        const char* name;
        std::function<void()> end;
        QStringList messages;
    } endings[] = {
        {"Enter on no name", [] { Stroke(Qt::Key_Return); }, {}},
        {"Esc", [] { Stroke(Qt::Key_Escape); }, {}},
        {"a click elsewhere", [&] { ClickTreeNode(w, Node(*w, QStringLiteral("a"))); }, {}},
        {"a name refused",
         [&] {
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1x"));
             Stroke(Qt::Key_Return);
         },
         {kBadAttribute}},
    };
    int counter = 0;
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        // The list filled anew for a: no row of an earlier case is left.
        ClickTreeNode(w, Node(*w, QStringLiteral("c")));
        ClickTreeNode(w, Node(*w, QStringLiteral("a")));
        ASSERT_EQ(rows(), "b= x=1");
        Responder().prompts.clear();
        ChooseMenuItem(main, "mnuNewAttr");
        ++counter;
        ASSERT_TRUE(LabelEditor(w));
        ASSERT_EQ(QApplication::focusWidget(), LabelEditor(w));
        e.end();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RunPending();
        EXPECT_FALSE(LabelEditor(w));
        QStringList titles;
        for (const Prompt& m : Responder().Messages())
            titles << m.title;
        EXPECT_EQ(titles, e.messages);
        ASSERT_EQ(rows(), "b= x=1 =");
        EXPECT_EQ(list.Item(3).Key(), owner + QLatin1Char('/') + QString::number(counter));
        EXPECT_EQ(list.Item(3).SmallIcon(), NODE_ATTRIBUTE);
        EXPECT_EQ(Node(*w, QStringLiteral("a")).Tag(), tag);
        EXPECT_EQ(w->rtxtXML->Text(), text);
        EXPECT_EQ(w->iUndoPointer, steps);

        // A second New Attribute: the message, and nothing added.
        Responder().prompts.clear();
        ChooseMenuItem(main, "mnuNewAttr");
        ++counter;
        EXPECT_EQ(Responder().MessageTexts(), QStringList{sameName});
        EXPECT_FALSE(LabelEditor(w));
        EXPECT_EQ(rows(), "b= x=1 =");
        EXPECT_EQ(w->iUndoPointer, steps);
    }

    // Another attribute's value written back from the rows leaves the
    // unnamed row out; the row stays until the list is filled again.
    ClickCell(w, QStringLiteral("x"), 1);
    ASSERT_EQ(QApplication::focusWidget(), w->listView->txtListView);
    Stroke(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    EXPECT_EQ(S(Node(*w, QStringLiteral("a")).Tag()), " x=\"12\"");
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<a  x=\"12\">"))) << S(w->rtxtXML->Text());
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_EQ(rows(), "b= x=12 =");
    ClickTreeNode(w, Node(*w, QStringLiteral("c")));
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    EXPECT_EQ(rows(), "b= x=12");
    CloseQuietly(*w);
}

TEST(ListRename, OnlyAnElementTakesANewAttribute)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<?p q?><a>t<!--c--><![CDATA[d]]><b/><c k=\"1\"><?i j?></c><?i j?></a>"));
    for (const char* node : {"", "p", "#comment", "#cdata-section", "i"}) {
        SCOPED_TRACE(node);
        ShowInList(w, QString::fromLatin1(node));
        const int rows = w->listView->ItemCount();
        w->AddNewListViewAttribute(true, QStringLiteral("n"), QStringLiteral("v"));
        EXPECT_EQ(w->listView->ItemCount(), rows);
    }
    // From the XML menu: an element without attributes whose last child is
    // an instruction takes none; one with an attribute after it does.
    QAction* newAttribute = holder.main().MenuItem(QStringLiteral("mnuNewAttr"));
    ASSERT_TRUE(newAttribute);
    const struct {
        const char* shown;
        const char* clicked;  // the row clicked first
        bool takes;
    } cases[] = {{"a", "b", false}, {"c", "k", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ShowInList(w, QString::fromLatin1(c.shown));
        const int rows = w->listView->ItemCount();
        ClickCell(w, QString::fromLatin1(c.clicked), 0);
        ASSERT_EQ(w->miPopupContext, 2);
        ASSERT_TRUE(newAttribute->isEnabled());
        newAttribute->trigger();
        RunPending();
        EXPECT_EQ(w->listView->ItemCount(), rows + (c.takes ? 1 : 0));
        EXPECT_EQ(bool(LabelEditor(w)), c.takes);
        EndLabelEdit(w, QString());
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ListRename, TheSchemaWindowsAllowedAttributesAreTakenNames)
{
    MainWindowHolder holder;
    DocWindow* s = OpenTestWindow(true, QStringLiteral("t.xsd"),
                                  QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                 "<xs:element name=\"e\" type=\"xs:string\"/></xs:schema>"));
    ShowInList(s, QStringLiteral("xs:element"));
    ASSERT_TRUE(RowNamed(s, QStringLiteral("nillable")));
    // Renamed to an allowed attribute the element lacks: its empty row has
    // the name.
    ASSERT_TRUE(RenameRow(s, QStringLiteral("type"), QStringLiteral("nillable")));
    EXPECT_EQ(Responder().MessageTexts(), QStringList{kDuplicate});
    EXPECT_TRUE(RowNamed(s, QStringLiteral("type")));
    // So is a pasted attribute of that name.
    Responder().prompts.clear();
    const int rows = s->listView->ItemCount();
    s->AddNewListViewAttribute(true, QStringLiteral("nillable"), QStringLiteral("true"));
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{QStringLiteral("Can not set same attribute name at XML attribute list!")});
    EXPECT_EQ(s->listView->ItemCount(), rows);
}

TEST(ListRename, TheSearchesFindOnlyRowsOfTheirKindByExactNames)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<r><a Id=\"1\" id=\"2\"><b/>t<!--c--></a><d/></r>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    const QString a = Node(*w, QStringLiteral("a")).Key();
    const QString b = Node(*w, QStringLiteral("b")).Key();
    const QString t = RowNamed(w, QStringLiteral("Node Text")).Key();
    const QString c = Node(*w, QStringLiteral("#comment")).Key();
    EXPECT_EQ(lv.FindAttributeAtListView(QStringLiteral("id")).SubItem(ListColumn::Value), QStringLiteral("2"));
    EXPECT_FALSE(lv.FindAttributeAtListView(QStringLiteral("ID")));
    EXPECT_FALSE(lv.HaveSameNameAttributeAtListView(QStringLiteral("b")));  // an element's name
    EXPECT_EQ(lv.FindAnyAttributeItem(a).Text(), QStringLiteral("Id"));
    EXPECT_EQ(lv.FindListNodeElementItemByKey(b).Text(), QStringLiteral("b"));
    EXPECT_FALSE(lv.FindListNodeElementItemByKey(c));
    EXPECT_EQ(lv.FindListNodeCommentItemByKey(c).Key(), c);
    EXPECT_FALSE(lv.FindListNodeCommentItemByKey(t));
    EXPECT_EQ(lv.FindListNodeTextItemByKey(t).Key(), t);
    EXPECT_FALSE(lv.FindNodeTextItem());  // the last row is an attribute's
    ShowInList(w, QStringLiteral("t"));
    EXPECT_EQ(lv.FindNodeTextItem().Key(), t);
    EXPECT_EQ(lv.GetAnyNonAttibuteItemAtListView().Key(), t);
    ShowInList(w, QStringLiteral("a"));
    EXPECT_EQ(lv.GetAnyNonAttibuteItemAtListView().Key(), c);
    ShowInList(w, QStringLiteral("d"));
    EXPECT_FALSE(lv.GetAnyNonAttibuteItemAtListView());
}

TEST(ListRename, EditValueOpensTheValueEditorInTheReportViewOnly)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromUtf8(kDoc));
    NodeListView& lv = *w->listView;
    w->TreeChangeTextView();
    ShowInList(w, QStringLiteral("a"));
    // An edit open on another row goes in first; the selected row's value
    // is then edited.
    OpenCell(w, QStringLiteral("x"), 1);
    lv.txtListView->setFocus();
    RunPending();
    TypeOver(lv.txtListView, QStringLiteral("5"));
    lv.ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("x")));
    w->EditListViewAttribute();
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<a  x=\"5\"")));
    ASSERT_FALSE(lv.txtListView->isHidden());
    EXPECT_EQ(lv.txtListView->Text(), QStringLiteral("5"));
    EXPECT_EQ(lv.txtListView->Tag, QStringLiteral("1"));
    EXPECT_EQ(lv.moEditItem, RowNamed(w, QStringLiteral("x")));
    lv.txtListView_LostFocus();

    for (const int16_t view : {lvwIcon, lvwSmallIcon, lvwList}) {
        lv.SetListViewStyle(view);
        lv.ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("y")));
        w->EditListViewAttribute();
        EXPECT_TRUE(lv.txtListView->isHidden()) << view;
    }
}

TEST(ListRename, ACompositorsRowOffersTheCompositorCombo)
{
    MainWindowHolder holder;
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(
        true, QStringLiteral("t.xsd"),
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:complexType name=\"t\">"
                       "<xs:choice/></xs:complexType></xs:schema>")));
    NodeListView& lv = *s->listView;
    ShowInList(s, QStringLiteral("xs:complexType"));
    const ListItem row = RowNamed(s, QStringLiteral("xs:choice"));
    EXPECT_FALSE(RenameRow(s, QStringLiteral("xs:choice"), QStringLiteral("n")));
    ListComboBox& combo = *lv.cmbLVSAC;
    ASSERT_FALSE(combo.isHidden());
    EXPECT_EQ(combo.Text(), QStringLiteral("xs:choice"));
    // The entries take the schema's prefix, once.
    const QStringList entries = {QStringLiteral("xs:sequence"), QStringLiteral("xs:all"), QStringLiteral("xs:choice")};
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemText(i), entries[i]);
    // Over the row's name.
    const ListRect label = lv.ListView1->ItemRect(row.Index() - 1, lvirLabel);
    EXPECT_NEAR(TwLeft(&combo), label.Left * TwipsPerPixelX(), TwipsPerPixelX());
    EXPECT_NEAR(TwTop(&combo), row.Top(), TwipsPerPixelY());
    EXPECT_NEAR(TwWidth(&combo), row.Width(), TwipsPerPixelX());
    combo.setCurrentIndex(0);
    lv.ListView1_Click();
    EXPECT_TRUE(Node(*s, QStringLiteral("xs:sequence")));
    EXPECT_TRUE(RowNamed(s, QStringLiteral("xs:sequence")));
    ASSERT_FALSE(RenameRow(s, QStringLiteral("xs:sequence"), QStringLiteral("n")));
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemText(i), entries[i]);
    lv.ListView1_Click();
}

// A namespace declaration that an element below still uses, renamed in the
// list as the user does it (Rename on its row, or its element's attribute
// list typed over in the value editor): the check's message names the
// element below, and nothing is written (the row's label and value, the
// text and the undo steps as they were).
TEST(ListRename, ADeclarationTheElementsBelowStillUseIsNotRenamedAway)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString doc = QStringLiteral("<r xmlns:p=\"urn:p\"><a><p:b/></a></r>");
    const struct {
        const char* road;
        bool label;            // the row's label edit; else the value editor
    } roads[] = {{"label edit", true}, {"value editor", false}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), doc);
        ClickTab(w, QStringLiteral("listview"));
        w->TreeChangeTextView();
        const QString before = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        if (road.label) {
            ClickTreeNode(w, Node(*w, QStringLiteral("r")));
            ClickCell(w, QStringLiteral("xmlns:p"), 0);
            ChooseMenuItem(main, "mnuEditName");
            QLineEdit* editor = LabelEditor(w);
            ASSERT_TRUE(editor);
            QTest::keyClicks(editor, QStringLiteral("xmlns:s"));
            QTest::keyClick(editor, Qt::Key_Return);
            RunPending();
            EXPECT_TRUE(RowNamed(w, QStringLiteral("xmlns:p")));
            EXPECT_FALSE(RowNamed(w, QStringLiteral("xmlns:s")));
        } else {
            ClickTreeNode(w, w->tvXML.Root());
            ClickCell(w, QStringLiteral("r"), 1);
            ListTextBox* editor = w->listView->txtListView;
            ASSERT_FALSE(editor->isHidden());
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QStringLiteral("xmlns:s=\"urn:p\""));
            QTest::keyClick(editor, Qt::Key_Tab);
            RunPending();
            EXPECT_EQ(S(RowNamed(w, QStringLiteral("r")).SubItem(ListColumn::Value)), "xmlns:p=\"urn:p\"");
        }
        const QList<Prompt> boxes = Responder().Messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(S(boxes[0].title),
                  road.label ? "This is not a validate attribute name" : "This is not valid attributes");
        EXPECT_EQ(S(boxes[0].text), "Namespace prefix p on b is not defined");
        EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);
    }
}

// A schema construct's attribute renamed to a name the construct does not
// offer: the element carries the new name with the value, and the list shows
// the old name's empty row again, as every fill of the construct's list does.
TEST(ListRename, AnAttributeOfASchemaConstructRenamedLeavesItsEmptyRow)
{
    MainWindowHolder holder;
    DocWindow* s = OpenTestWindow(true, QStringLiteral("t.xsd"),
                                  QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                 "<xs:element name=\"e\" fixed=\"x\"/></xs:schema>"));
    ShowInList(s, QStringLiteral("xs:element"));
    const int rows = s->listView->ItemCount();
    ASSERT_TRUE(RenameRow(s, QStringLiteral("fixed"), QStringLiteral("other")));
    RunPending();
    EXPECT_TRUE(s->rtxtXML->Text().contains(QStringLiteral("other=\"x\""))) << S(s->rtxtXML->Text());
    const ListItem old = RowNamed(s, QStringLiteral("fixed"));
    ASSERT_TRUE(old);
    EXPECT_EQ(S(old.SubItem(ListColumn::Value)), "");
    EXPECT_EQ(S(RowNamed(s, QStringLiteral("other")).SubItem(ListColumn::Value)), "x");
    EXPECT_EQ(s->listView->ItemCount(), rows + 1);
}

// A schema construct's empty row (an attribute the construct allows and the
// element does not carry) renamed: the renamed row keeps its place, the
// list's alone until it has a value, and the old name's empty row shows again
// after it, as every fill of the construct's list has it; the new name is
// written once its value is typed.
TEST(ListRename, AnEmptyRowOfASchemaConstructRenamedShowsItsNameAgain)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSchemaOnItsDeclaration(QStringLiteral("empty-row.xsd"));
    ASSERT_TRUE(w);
    const int rows = w->listView->ItemCount();
    const int at = RowNamed(w, QStringLiteral("id")).Index();
    ASSERT_GT(at, 0);
    ClickCell(w, QStringLiteral("id"), 0);
    w->EditListViewItemName();
    QLineEdit* editor = LabelEditor(w);
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("other"));
    const int steps = w->iUndoPointer;
    QTest::keyClick(editor, Qt::Key_Return);
    RunPending();
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("other"))) << S(w->rtxtXML->Text());
    EXPECT_LE(w->iUndoPointer, steps + 1);
    EXPECT_EQ(w->listView->ItemCount(), rows + 1);
    EXPECT_EQ(RowNamed(w, QStringLiteral("other")).Index(), at);
    const ListItem again = RowNamed(w, QStringLiteral("id"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Index(), at + 1);
    EXPECT_EQ(S(again.SubItem(ListColumn::Value)), "");
    // The value typed into the renamed row is the element's attribute.
    ClickCell(w, QStringLiteral("other"), 1);
    TypeAtEndAndTab(w, QStringLiteral("v"));
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("other=\"v\""))) << S(w->rtxtXML->Text());
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral(" id=")));
    EXPECT_EQ(S(RowNamed(w, QStringLiteral("id")).SubItem(ListColumn::Value)), "");
    CloseQuietly(*w);
}

// New Attribute (F9) on an element of a real document, its name typed and
// Tab pressed: the name goes into the text, and Tab opens the value editor
// on the new row, as a Tab in the list does; what is typed next is the
// value (a value with a blank too), which a click in the list commits and
// Save writes. The name and the value are one undo step each.
TEST(ListRename, TabAfterANewAttributesNameOpensItsValue)
{
    for (const char* value : {"val1", "Aruba NL"}) {
        SCOPED_TRACE(value);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QApplication::setActiveWindow(&main);
        const QString path = TestDir() + QStringLiteral("/iso_3166-1.xml");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/xml/iso-codes/iso_3166-1.xml"), path))
            << "the iso-codes package's iso_3166-1.xml is needed";
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        const TreeNode entry = Node(*w, QStringLiteral("iso_3166_entry"), 2);
        ASSERT_TRUE(entry);
        ClickTreeNode(w, entry);
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();

        Stroke(Qt::Key_F9);
        ASSERT_TRUE(LabelEditor(w)) << "New Attribute opens the name's editor";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zz_attr"));
        Stroke(Qt::Key_Tab);
        EXPECT_FALSE(LabelEditor(w)) << "Tab ends the name's edit";
        ASSERT_FALSE(w->listView->txtListView->isHidden()) << "Tab opens the value editor";
        EXPECT_EQ(QApplication::focusWidget(), w->listView->txtListView);
        EXPECT_EQ(S(w->listView->ListView1->SelectedItem().Text()), "zz_attr");
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(value));
        ClickCell(w, QStringLiteral("zz_attr"), 0);

        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().prompts.value(0).text);
        const ListItem row = RowNamed(w, QStringLiteral("zz_attr"));
        ASSERT_TRUE(row);
        EXPECT_EQ(S(row.SubItem(ListColumn::Value)), value);
        EXPECT_FALSE(RowNamed(w, QString::fromLatin1(value)));
        EXPECT_EQ(w->iUndoPointer, steps + 2);
        const QString written = QStringLiteral("zz_attr=\"") + QString::fromLatin1(value) + QLatin1Char('"');
        EXPECT_TRUE(w->rtxtXML->Text().contains(written));
        ChooseMenuItem(main, "mnuFileSave");
        const QString file = QString::fromUtf8(ReadFile(path));
        EXPECT_EQ(file.count(written), 1);
        EXPECT_EQ(file.count(QStringLiteral("zz_attr")), 1);
        CloseQuietly(*w);
    }
}

// A new attribute named as the user does it (New Attribute, the name typed,
// Enter, then its value typed into its cell and Tab), on a schema's element
// declaration opened in either kind of window. A prefix nothing declares is
// refused with the parser's word, as the element's own names are: the row
// stays unnamed, its value writes nothing, and the text, the undo steps and
// the saved file stay as they were. A declared prefix is taken, and the
// attribute is written with its value.
TEST(ListRename, ANewAttributesPrefixMustBeDeclaredInBothKinds)
{
    const QByteArray doc = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                           "\t<xs:element name=\"Envelope\" xmlns:p=\"urn:p\"></xs:element>\r\n</xs:schema>";
    const struct {
        const char* name;
        const char* refusal;  // the message ("" when the name is taken)
    } cases[] = {{"z:q", "Namespace prefix z for q on element is not defined"}, {"p:q", ""}};
    for (const bool schema : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window, " : "XML window, ") + c.name);
            MainWindowHolder holder;
            frmMDIMain& main = holder.main();
            const QString path = TestDir() + (schema ? QStringLiteral("/env.xsd") : QStringLiteral("/env.xml"));
            WriteFile(path, doc);
            DocWindow* w = OpenFileWindow(path);
            ASSERT_TRUE(w);
            ASSERT_EQ(w->IsSchemaWindow(), schema);
            // The declaration selected, then the list's tab, which offers New
            // Attribute in both kinds.
            ClickTab(w, QStringLiteral("textview"));
            ClickTreeNode(w, Node(*w, QStringLiteral("xs:element")));
            ClickTab(w, QStringLiteral("listview"));
            const QString before = w->rtxtXML->Text();
            const int steps = w->iUndoPointer;
            Responder().prompts.clear();
            ChooseMenuItem(main, "mnuNewAttr");
            QLineEdit* editor = LabelEditor(w);
            ASSERT_TRUE(editor);
            QTest::keyClicks(editor, QString::fromLatin1(c.name));
            QTest::keyClick(editor, Qt::Key_Return);
            RunPending();
            const QList<Prompt> boxes = Responder().Messages();
            const ListControl& list = *w->listView->ListView1;
            const QString named = list.Item(list.Count()).Text();
            ClickCell(w, named, 1);
            TypeAtEndAndTab(w, QStringLiteral("1"));
            ChooseMenuItem(main, "mnuFileSave");
            const QString file = QString::fromUtf8(ReadFile(path));
            if (*c.refusal) {
                ASSERT_EQ(boxes.size(), 1);
                EXPECT_EQ(boxes[0].title, kBadAttribute);
                EXPECT_EQ(S(boxes[0].text), c.refusal);
                EXPECT_EQ(S(named), "");
                EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
                EXPECT_EQ(w->iUndoPointer, steps);
                EXPECT_EQ(S(file), S(QString::fromUtf8(doc)));
            } else {
                EXPECT_TRUE(boxes.isEmpty()) << S(boxes.value(0).text);
                EXPECT_EQ(S(named), c.name);
                EXPECT_TRUE(Responder().Messages().isEmpty());
                EXPECT_EQ(file.count(QStringLiteral("p:q=\"1\"")), 1) << S(file);
            }
            CloseQuietly(*w);
        }
    }
}

// A rename in the list ended with Enter as on a keyboard (pressed in the
// label edit, let go over the list once the edit has closed): the release is
// the list's, which names the row in the path box and gives the tree the
// focus, the list showing the same node. When the rename showed a box, the
// box came between the press and the release: the list keeps the focus and
// the path box what it showed, and the next Enter is the list's again.
TEST(ListRename, TheEnterThatEndsARenameGivesTheTreeTheFocusUnlessABoxCameBetween)
{
    struct Case {
        const char* name;
        const char* row;      // the row clicked before the command
        const char* command;  // Rename, or New Attribute
        const char* typed;
        bool box;
        const char* path;  // the path box afterwards
    };
    const Case cases[] = {
        {"an element renamed", "b", "mnuEditName", "bb", false, "/r[1]/a[1]/bb[1]"},
        {"an attribute renamed", "x", "mnuEditName", "z", false, "/r[1]/a[1]/@z"},
        {"the same name", "b", "mnuEditName", "b", false, "/r[1]/a[1]/b[1]"},
        {"a new attribute named", "b", "mnuNewAttr", "lang", false, "/r[1]/a[1]/@lang"},
        {"a name the rule refuses", "b", "mnuEditName", "1b", true, "/r[1]/a[1]/b[1]"},
        {"an attribute to another's name", "x", "mnuEditName", "y", true, "/r[1]/a[1]/@x"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a x=\"1\" y=\"2\"><b/></a></r>"));
        w->TreeChangeTextView();
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("a")));
        ListControl& list = *w->listView->ListView1;
        ClickItem(list.ReportView(), list.IndexOf(RowNamed(w, QString::fromLatin1(c.row))));
        ChooseMenuItem(main, c.command);
        ASSERT_EQ(QApplication::focusWidget(), LabelEditor(w));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        Responder().prompts.clear();
        Stroke(Qt::Key_Return);

        EXPECT_EQ(Responder().Messages().size(), c.box ? 1 : 0);
        EXPECT_FALSE(LabelEditor(w));
        EXPECT_EQ(QApplication::focusWidget(), c.box ? static_cast<QWidget*>(list.ReportView()) : w->tvXMLView);
        EXPECT_EQ(S(w->txtXPath->text()), c.path);
        EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("a")));
        EXPECT_EQ(S(list.Tag), S(Node(*w, QStringLiteral("a")).Key()));
        // The next Enter pressed in the list is its own again.
        if (c.box) {
            Stroke(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), w->tvXMLView);
        }
        CloseQuietly(*w);
    }
}
