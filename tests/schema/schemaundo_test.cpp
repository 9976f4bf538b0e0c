// A schema window's commands around Undo and Redo, driven as the user does
// (clicks, keys and menu items in a shown main window): a New Node Text of
// the list left without a value, then Undo; Undo all and Redo all; the
// declaration shown once Undo has taken back a compact Delete; New Child Node
// from the compact view's list once Undo and Redo have filled it anew;
// Generate XML by Schema, which saves and reads the schema again, after a
// table edit.

#include "compacthelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/viewcodes.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// A copy of a schema of this machine in the test's folder, open in its window.
frmSXMLEdit* OpenSchemaCopy(const QString& system)
{
    EXPECT_TRUE(QFileInfo::exists(system)) << S(system) << " is not installed (scripts/setup.sh installs it)";
    const QString path = TestDir() + QLatin1Char('/') + QFileInfo(system).fileName();
    WriteFile(path, ReadFile(system));
    auto* w = static_cast<frmSXMLEdit*>(OpenFileWindow(path));
    if (w) {
        w->SubWindow()->resize(1400, 900);
        RunPending();
    }
    return w;
}

}  // namespace

// New Node Text in the list holds the text's write back while its box is
// open. A value refused ("]]>" ends no text) leaves the new text without
// one, and it goes again as the box closes, whether the box is moved on to
// the next row or left open until Edit > Undo commits it: the command wrote
// nothing, so that Undo takes back New Attribute, the command before it, and
// Redo gives it again. (The new node, empty, stayed in the schema window's
// tree unwritten: Undo wrote it, a layout with the pattern's and the
// restriction's end tags on one line, and took it back at once, so it
// seemed to undo nothing, and Redo offered that layout.)
TEST(SchemaUndo, ANewTextWhoseValueIsRefusedGoesAndUndoTakesBackTheCommandBefore)
{
    enum class Road { MovedToTheNextRow, LeftOpen };
    for (const Road road : {Road::MovedToTheNextRow, Road::LeftOpen}) {
        SCOPED_TRACE(road == Road::LeftOpen ? "box left open" : "box moved to the next row");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        frmSXMLEdit* w = OpenSchemaCopy(QStringLiteral("/usr/share/xml/xmltooling/soap-envelope.xsd"));
        ASSERT_TRUE(w);
        CompactView& cv = *w->SchemaCompactView();

        // Two steps in the compact view: a child and an attribute of Envelope.
        ClickTab(w, QStringLiteral("compactview"));
        ClickSample(w, Sample(w, QStringLiteral("Envelope")));
        RunPending();
        ChooseMenuItem(main, "mnuNewCNode");
        TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("b-1"));
        const QString child = w->rtxtXML->Text();
        ClickSample(w, Sample(w, QStringLiteral("Envelope")));
        RunPending();
        ChooseMenuItem(main, "mnuNewAttr");
        TypeAndEnter(OpenLabelEditor(cv.lvRes->ReportView()), QStringLiteral("a"));
        const QString attribute = w->rtxtXML->Text();
        ASSERT_EQ(w->iUndoPointer, 2);
        ASSERT_TRUE(child.contains(QStringLiteral("<xs:element name=\"b-1\">")));
        ASSERT_TRUE(attribute.contains(QStringLiteral("<xs:attribute name=\"a\">")));

        // The list of the restriction: New Node Text, "]]>" typed.
        ClickTreeNode(w, Node(*w, QStringLiteral("xs:restriction")));
        ClickTab(w, QStringLiteral("listview"));
        const int rows = w->listView->ListView1->Count();
        ChooseMenuItem(main, "mnuNewNodeText");
        ListTextBox* box = w->listView->txtListView;
        ASSERT_FALSE(box->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(w->listView->ListView1->Count(), rows + 1);
        QTest::keyClicks(box, QStringLiteral("]]>"));
        RunPending();
        ASSERT_TRUE(Responder().prompts.isEmpty());
        if (road == Road::MovedToTheNextRow) {
            Stroke(Qt::Key_Down);
            ASSERT_EQ(Responder().Messages().size(), 1);
            EXPECT_EQ(S(Responder().Messages().value(0).title), "This is not a validate node text");
            Responder().prompts.clear();
            EXPECT_EQ(w->listView->ListView1->Count(), rows);
            EXPECT_EQ(w->iUndoPointer, 2);
            EXPECT_EQ(S(w->rtxtXML->Text()), S(attribute));
            EXPECT_FALSE(w->mbTreeChanged);
        }
        ChooseMenuItem(main, "mnuEditUndo");
        if (road == Road::LeftOpen) {
            ASSERT_EQ(Responder().Messages().size(), 1);
            EXPECT_EQ(S(Responder().Messages().value(0).title), "This is not a validate node text");
            Responder().prompts.clear();
        }
        EXPECT_TRUE(box->isHidden());
        EXPECT_EQ(w->iUndoPointer, 1);
        EXPECT_EQ(S(w->rtxtXML->Text()), S(child));
        ChooseMenuItem(main, "mnuRedo");
        EXPECT_EQ(w->iUndoPointer, 2);
        EXPECT_EQ(S(w->rtxtXML->Text()), S(attribute));
        EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuRedo"))->isEnabled());
        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        CloseQuietly(*w);
    }
}

// A few edits of a copy of Debian's xmldsig11-schema.xsd, in the compact
// view, the list and the tree, the last a New Node Text of the list left
// open without a value: Undo until nothing is left and Redo until nothing is
// left give back, byte for byte, the text as it stood after the last edit.
// The new text was to be the schema element's last child; empty, it goes as
// the first Undo commits its box. (It stayed in the tree unwritten, and the
// Undo wrote it and took it back: Redo all then ended with it written, the
// schema's end tag joined to the line before, its line break lost.)
TEST(SchemaUndo, UndoAllThenRedoAllGiveBackTheTextAfterTheLastEdit)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenSchemaCopy(QStringLiteral("/usr/share/xml/xmltooling/xmldsig11-schema.xsd"));
    ASSERT_TRUE(w);
    CompactView& cv = *w->SchemaCompactView();
    const QString opened = w->rtxtXML->Text();

    // The compact view: a new attribute of the sample's root.
    ClickTab(w, QStringLiteral("compactview"));
    Responder().prompts.clear();
    ClickSample(w, cv.tvRes.Root());
    RunPending();
    ChooseMenuItem(main, "mnuNewAttr");
    TypeAndEnter(OpenLabelEditor(cv.lvRes->ReportView()), QStringLiteral("z"));
    // The tree: the import deleted.
    ClickTreeNode(w, Node(*w, QStringLiteral("import")));
    ChooseMenuItem(main, "mnuDelete");
    // The list of the schema element: its version's value.
    ClickTreeNode(w, Node(*w, QStringLiteral("schema")));
    ClickTab(w, QStringLiteral("listview"));
    ListControl& list = *w->listView->ListView1;
    ListItem version;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == QStringLiteral("version"))
            version = list.Item(i);
    ASSERT_TRUE(version);
    const QModelIndex cell = list.IndexOf(version, 1);
    list.ReportView()->scrollTo(cell);
    list.ReportView()->setFocus(Qt::MouseFocusReason);
    SendClick(list.ReportView()->viewport(), list.ReportView()->visualRect(cell).center());
    RunPending();
    ListTextBox* box = w->listView->txtListView;
    ASSERT_FALSE(box->isHidden());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("0.2"));
    // The list shown again with the version's row still selected: New Node
    // Text puts the new text after the schema element's children.
    ClickTab(w, QStringLiteral("tableview"));
    ClickTab(w, QStringLiteral("listview"));
    ASSERT_TRUE(list.SelectedItem());
    ASSERT_EQ(S(list.SelectedItem().Text()), "version");
    const int steps = w->iUndoPointer;
    ASSERT_EQ(steps, 3);
    const QString last = w->rtxtXML->Text();
    ASSERT_TRUE(last.contains(QStringLiteral("version=\"0.2\"")));
    ASSERT_TRUE(last.endsWith(QStringLiteral("</complexType>\r\n</schema>"))) << S(last.right(40));
    ChooseMenuItem(main, "mnuNewNodeText");
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(S(w->rtxtXML->Text()), S(last));

    int undone = 0;
    while (main.MenuItem(QStringLiteral("mnuEditUndo"))->isEnabled() && undone < 10) {
        ChooseMenuItem(main, "mnuEditUndo");
        ++undone;
    }
    EXPECT_EQ(undone, steps);
    EXPECT_EQ(S(w->rtxtXML->Text()), S(opened));
    int redone = 0;
    while (main.MenuItem(QStringLiteral("mnuRedo"))->isEnabled() && redone < 10) {
        ChooseMenuItem(main, "mnuRedo");
        ++redone;
    }
    EXPECT_EQ(redone, steps);
    EXPECT_EQ(w->iUndoPointer, steps);
    const QString redoneText = w->rtxtXML->Text();
    EXPECT_TRUE(redoneText.endsWith(QStringLiteral("</complexType>\r\n</schema>"))) << S(redoneText.right(40));
    EXPECT_EQ(S(redoneText), S(last));
    Responder().prompts.clear();
    CloseQuietly(*w);
}

// Delete of a sample element in the compact view, a click on the sample
// element after it, then Undo: the text comes back whole, that sample
// element is selected again,
// and the declaration pane and the main tree show that element's declaration
// (not the declaration standing where its own stood before the Undo put the
// deleted one back).
TEST(SchemaUndo, UndoAfterACompactDeleteShowsTheDeclarationOfTheSampleSelected)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gbDebug = true;  // an internal error would show its box
    frmSXMLEdit* w = OpenCompact(Xsd(QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                                                    "<xs:element name=\"a\" type=\"xs:string\"/>"
                                                    "<xs:element name=\"b\" type=\"xs:int\"/>"
                                                    "</xs:sequence></xs:complexType></xs:element>")));
    CompactView& cv = *w->SchemaCompactView();
    const QString text = w->rtxtXML->Text();
    ClickSample(w, Sample(w, QStringLiteral("a")));
    RunPending();
    ChooseMenuItem(main, "mnuDelete");
    ASSERT_FALSE(Sample(w, QStringLiteral("a")));
    ClickSample(w, Sample(w, QStringLiteral("b")));
    RunPending();
    ASSERT_EQ(S(MainSelection(w)), "element:b");

    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("b")));
    EXPECT_EQ(S(MainSelection(w)), "element:b");
    EXPECT_TRUE(cv.rtxtSeg->Text().contains(QStringLiteral("name=\"b\""))) << S(cv.rtxtSeg->Text());
    EXPECT_EQ(cv.DeclarationShown(), Decl(*w, QStringLiteral("element"), QStringLiteral("b")).Key());
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
}

// New Child Node with the compact view's list in use asks for a child of the
// selected row's element. Undo and Redo fill the list anew with no row
// selected (the keys of its rows are new): the command then has no element
// to add below and adds nothing, and debug mode reports the missing row (and
// nothing with debug mode off); with an element row chosen again, the child
// goes below that row's element and its name is asked for.
TEST(SchemaUndo, NewChildNodeFromTheCompactListAfterUndoAndRedo)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gbDebug = true;  // an internal error would show its box
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ClickSample(w, Sample(w, QStringLiteral("order")));
    RunPending();
    ClickRow(w, QStringLiteral("code"));
    ChooseMenuItem(main, "mnuDelete");
    ASSERT_FALSE(Row(w, QStringLiteral("code"))) << S(Rows(w));
    ClickRow(w, QStringLiteral("id"));
    ASSERT_TRUE(cv.lvRes->SelectedItem());
    ChooseMenuItem(main, "mnuEditUndo");
    ChooseMenuItem(main, "mnuRedo");
    ASSERT_FALSE(cv.lvRes->SelectedItem()) << S(Rows(w));
    ASSERT_EQ(w->miCVPopupContext, CompactPart::kList);
    const QString text = w->rtxtXML->Text();
    const int nodes = cv.tvRes.Count();
    const int steps = w->iUndoPointer;

    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "Debug 1" : "Debug 0");
        gbDebug = debug;
        Responder().prompts.clear();
        ChooseMenuItem(main, "mnuNewCNode");
        const QStringList messages = Responder().MessageTexts();
        if (debug) {
            ASSERT_EQ(messages.size(), 1) << S(messages.join(QLatin1Char('|')));
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Module name:frmSXMLEdit@AddNewNodeAtCV\r\n"
                                                              "Error number:91\r\n")))
                << S(messages[0]);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << S(messages.join(QLatin1Char('|')));
        }
        EXPECT_EQ(cv.tvRes.Count(), nodes);
        EXPECT_EQ(OpenLabelEditor(cv.tvResView), nullptr);
        EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
        EXPECT_EQ(w->iUndoPointer, steps);
    }
    gbDebug = true;
    Responder().prompts.clear();

    ClickSample(w, Sample(w, QStringLiteral("order")));
    RunPending();
    ClickRow(w, QStringLiteral("id"));
    const TreeNode id = cv.tvRes.Find(cv.lvRes->SelectedItem().Key());
    ASSERT_TRUE(id);
    ChooseMenuItem(main, "mnuNewCNode");
    EXPECT_EQ(cv.tvRes.Count(), nodes + 1);
    const TreeNode added = cv.tvRes.SelectedItem();
    ASSERT_TRUE(added);
    EXPECT_EQ(added.Parent(), id);
    EXPECT_NE(OpenLabelEditor(cv.tvResView), nullptr);
    EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
}

// Generate XML by Schema after a table edit of Debian's xmltooling.xsd: the
// sample node "message" clicked in the compact view, its declaration's type
// cell typed over in the table (two blanks, which do not compile, or "int",
// which does), the tree clicked (one step, the text written anew without the
// file's last line break), then Schema > Generate XML by Schema. The save
// and the reading again that the command begins with leave the schema's text
// as it was, whether the compile then fails or not: no line break gained
// without an undo step, and Undo all then Redo all give back the text after
// the edit. (The text read back took the line break that the save ends the
// file with, with no step, and Redo all lost it again.)
TEST(SchemaUndo, GenerateXmlAfterATableEditLeavesTheSchemasTextAsItWas)
{
    const struct {
        const char* name;
        const char* type;   // typed over the type cell
        const char* error;  // in the compile's message ("" none)
    } cases[] = {
        {"a type that does not compile", "  ", "'  ' is not a valid value of the atomic type 'xs:QName'"},
        {"a type that compiles", "int", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        frmSXMLEdit* w = OpenSchemaCopy(QStringLiteral("/usr/share/xml/xmltooling/xmltooling.xsd"));
        ASSERT_TRUE(w);
        const QString opened = w->rtxtXML->Text();
        ClickTab(w, QStringLiteral("compactview"));
        ClickSample(w, Sample(w, QStringLiteral("message")));
        RunPending();
        ClickTab(w, QStringLiteral("tableview"));
        TableView& table = *w->tableView;
        FlexGridView* view = table.GridView(0);
        ASSERT_TRUE(view);
        int column = -1;
        for (int i = 2; i < view->Grid().Cols() - 1; ++i)
            if (view->Grid().TextMatrix(0, i) == QStringLiteral("type"))
                column = i;
        ASSERT_GE(column, 2);
        const QPoint cell = view->visualRect(view->Grid().index(1, column)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        RunPending();
        ASSERT_TRUE(table.txtTView->isVisible());
        QTest::keyClick(table.txtTView, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(table.txtTView, QString::fromLatin1(c.type));
        ClickTreeNode(w, Node(*w, QStringLiteral("schema")));
        const QString edited = w->rtxtXML->Text();
        ASSERT_EQ(w->iUndoPointer, 1);
        ASSERT_TRUE(edited.contains(QStringLiteral("type=\"") + QString::fromLatin1(c.type) + QLatin1Char('"')));
        ASSERT_TRUE(edited.endsWith(QStringLiteral("</schema>"))) << S(edited.right(20));

        Responder().prompts.clear();
        ChooseMenuItem(main, "mnuSGenXML");
        const QList<Prompt> messages = Responder().Messages();
        if (*c.error) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(S(messages[0].title), "Schema error!");
            EXPECT_TRUE(messages[0].text.contains(QString::fromLatin1(c.error))) << S(messages[0].text);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << S(messages.value(0).text);
        }
        EXPECT_EQ(S(w->rtxtXML->Text()), S(edited));
        EXPECT_EQ(w->iUndoPointer, 1);

        main.MdiArea()->setActiveSubWindow(w->SubWindow());
        RunPending();
        ASSERT_EQ(ActiveWindow(), w);
        ChooseMenuItem(main, "mnuEditUndo");
        EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
        EXPECT_EQ(S(w->rtxtXML->Text()), S(opened));
        ChooseMenuItem(main, "mnuRedo");
        EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuRedo"))->isEnabled());
        EXPECT_EQ(w->iUndoPointer, 1);
        EXPECT_EQ(S(w->rtxtXML->Text()), S(edited));
        Responder().prompts.clear();
        CloseQuietly(*w);
    }
}
