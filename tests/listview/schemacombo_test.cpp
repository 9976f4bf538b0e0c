// The schema window's combos over the list: the value combo of attributes
// with fixed values, and the compositor combo over a row's name.

#include "listtest.h"

#include "support/testsupport.h"

#include "docwindow/frmxmledit.h"
#include "listview/listplacement.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

const char* const kSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"a\" type=\"xs:string\" maxOccurs=\"1\"/>"
    "<xs:complexType name=\"t\"><xs:choice><xs:element name=\"b\"/></xs:choice></xs:complexType>"
    "</xs:schema>";

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

}  // namespace

TEST(SchemaCombos, ASpecialAttributeIsChosenFromItsValues)
{
    MainWindowHolder holder;
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("t.xsd"), QString::fromLatin1(kSchema)));
    NodeListView& lv = *s->listView;
    ASSERT_EQ(s->msPrefix, QStringLiteral("xs"));
    s->TreeChangeTextView();
    ShowInList(s, QStringLiteral("xs:element"));
    ListTextBox& box = *lv.txtListView;
    ListComboBox& combo = *lv.cmbValue;

    // The type's list names the built-in types with the schema's prefix.
    OpenCell(s, QStringLiteral("type"), 1);
    ASSERT_FALSE(combo.isHidden());
    EXPECT_TRUE(box.isHidden());
    EXPECT_EQ(combo.Tag, QStringLiteral("1"));
    EXPECT_EQ(combo.Text(), QStringLiteral("xs:string"));
    EXPECT_TRUE(Items(combo).contains(QStringLiteral("xs:boolean")));
    EXPECT_FALSE(Items(combo).contains(QStringLiteral("boolean")));
    EXPECT_EQ(lv.moEditItem, RowNamed(s, QStringLiteral("type")));
    lv.cmbValue_LostFocus();
    // No change: nothing written, the combo closed and emptied.
    EXPECT_TRUE(combo.isHidden());
    EXPECT_EQ(combo.count(), 0);

    // maxOccurs chosen from its list: the row, the element and the text.
    const int steps = s->iUndoPointer;
    OpenCell(s, QStringLiteral("maxOccurs"), 1);
    ASSERT_FALSE(combo.isHidden());
    EXPECT_TRUE(Items(combo).contains(QStringLiteral("unbounded")));
    combo.setFocus();
    RunPending();
    ASSERT_TRUE(lv.EditorOpen());
    // Its own list opening takes nothing from it.
    combo.showPopup();
    RunPending();
    EXPECT_FALSE(combo.isHidden());
    combo.setCurrentIndex(Items(combo).indexOf(QStringLiteral("unbounded")));
    combo.hidePopup();
    RunPending();
    EXPECT_FALSE(combo.isHidden());
    s->tvXMLView->setFocus(Qt::MouseFocusReason);  // the focus leaves: the commit
    RunPending();
    EXPECT_TRUE(combo.isHidden());
    EXPECT_FALSE(lv.EditorOpen());
    EXPECT_EQ(lv.miFirstVisibleIndex, -1);
    EXPECT_EQ(RowNamed(s, QStringLiteral("maxOccurs")).SubItem(ListColumn::Value), QStringLiteral("unbounded"));
    EXPECT_TRUE(Node(*s, QStringLiteral("xs:element")).Tag().contains(QStringLiteral("maxOccurs=\"unbounded\"")));
    EXPECT_TRUE(s->rtxtXML->Text().contains(QStringLiteral("maxOccurs=\"unbounded\"")));
    EXPECT_EQ(s->iUndoPointer, steps + 1);

    // A typed value that closes its own quote is refused, the old one back.
    OpenCell(s, QStringLiteral("maxOccurs"), 1);
    combo.setEditText(QStringLiteral("a\"b"));
    lv.cmbValue_LostFocus();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not a validate attribute value"));
    EXPECT_EQ(RowNamed(s, QStringLiteral("maxOccurs")).SubItem(ListColumn::Value), QStringLiteral("unbounded"));
    EXPECT_EQ(s->iUndoPointer, steps + 1);

    // The value cell's edges are outside (the text box's are inside); the
    // text cell of an attribute opens neither.
    const ListItem type = RowNamed(s, QStringLiteral("type"));
    lv.ShowListViewTextBox(float(lv.ListView1->ColumnLeft(ListColumn::Value)), float(type.Top() + 10));
    EXPECT_TRUE(combo.isHidden());
    EXPECT_TRUE(box.isHidden());
    lv.ShowListViewTextBox(float(lv.ListView1->ColumnLeft(ListColumn::Text) + 10), float(type.Top() + 10));
    EXPECT_TRUE(combo.isHidden());
    EXPECT_TRUE(box.isHidden());
    // An attribute without a value list takes the text box.
    OpenCell(s, QStringLiteral("name"), 1);
    EXPECT_FALSE(box.isHidden());
    EXPECT_TRUE(combo.isHidden());
    lv.txtListView_LostFocus();
}

TEST(SchemaCombos, TheValueComboFollowsTheListsScrolling)
{
    MainWindowHolder holder;
    // An element's attributes run past the list's height.
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("t.xsd"), QString::fromLatin1(kSchema)));
    NodeListView& lv = *s->listView;
    s->SubWindow()->resize(700, 260);
    RunPending();
    ShowInList(s, QStringLiteral("xs:element"));
    ListControl& list = *lv.ListView1;
    OpenCell(s, QStringLiteral("type"), 1);
    ASSERT_FALSE(lv.cmbValue->isHidden());
    lv.cmbValue_GotFocus();
    const double left = EditorLeft(*lv.cmbValue);
    const double top = TwTop(lv.cmbValue);
    const double row = std::lround(list.Item(1).Height());
    QScrollBar* bar = list.ReportView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3) << "the list must scroll";
    const int typeRow = RowNamed(s, QStringLiteral("type")).Index();
    bar->setValue(1);
    lv.tmList_Timer();
    EXPECT_NEAR(TwTop(lv.cmbValue), top - row, 1);
    bar->setValue(typeRow);
    lv.tmList_Timer();
    EXPECT_EQ(EditorLeft(*lv.cmbValue), kParkedLeft);
    bar->setValue(0);
    lv.tmList_Timer();
    EXPECT_EQ(EditorLeft(*lv.cmbValue), left);
    EXPECT_NEAR(TwTop(lv.cmbValue), top, 1);
    lv.cmbValue_LostFocus();
}

TEST(SchemaCombos, TheCompositorComboRenamesTheRowAndTheNode)
{
    MainWindowHolder holder;
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("t.xsd"), QString::fromLatin1(kSchema)));
    NodeListView& lv = *s->listView;
    s->TreeChangeTextView();
    const struct {
        const char* name;
        bool compositor;
    } names[] = {{"xs:choice", true}, {"all", true}, {"x:sequence", true}, {"xs:element", false},
                 {"sequenceX", false}, {"", false}};
    for (const auto& n : names)
        EXPECT_EQ(s->IsSpecialNodeByName(QString::fromLatin1(n.name)), n.compositor) << n.name;

    ShowInList(s, QStringLiteral("xs:complexType"));
    ListComboBox& combo = *lv.cmbLVSAC;
    combo.clear();
    combo.addItems({QStringLiteral("xs:sequence"), QStringLiteral("xs:all"), QStringLiteral("xs:choice")});
    const auto offer = [&](const QString& row, const QString& name) {
        lv.ListView1->SetSelectedItem(RowNamed(s, row));
        combo.SetText(name);
        combo.show();
    };
    offer(QStringLiteral("xs:choice"), QStringLiteral("xs:sequence"));
    lv.ListView1_Click();  // a click in the list commits it
    EXPECT_TRUE(combo.isHidden());
    EXPECT_TRUE(RowNamed(s, QStringLiteral("xs:sequence")));
    EXPECT_TRUE(Node(*s, QStringLiteral("xs:sequence")));
    EXPECT_TRUE(s->rtxtXML->Text().contains(QStringLiteral("<xs:sequence>")));
    EXPECT_FALSE(s->rtxtXML->Text().contains(QStringLiteral("xs:choice")));

    // A row that is no compositor keeps its name; a hidden combo does nothing.
    const QString text = s->rtxtXML->Text();
    ShowInList(s, QStringLiteral("xs:sequence"));
    offer(QStringLiteral("xs:element"), QStringLiteral("xs:all"));
    lv.cmbLVSAC_LostFocus();
    EXPECT_TRUE(combo.isHidden());
    EXPECT_TRUE(RowNamed(s, QStringLiteral("xs:element")));
    combo.hide();
    lv.cmbLVSAC_LostFocus();
    EXPECT_EQ(s->rtxtXML->Text(), text);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
