// What the views show after the tree was built anew from the text. Undo and
// Redo give every node a new key: the selection is found again by its place,
// whatever its names hold, and the view in front shows the rebuilt tree. A
// cut that empties the document is one step.

#include "listview/listtest.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The list's rows, one a line: the name, "=" and the value, "|" and the text.
std::string ListRows(DocWindow* w)
{
    const ListControl& list = *w->listView->ListView1;
    QString out;
    for (int i = 1; i <= list.Count(); ++i) {
        const ListItem row = list.Item(i);
        out += row.Text() + QLatin1Char('=') + row.SubItem(1) + QLatin1Char('|') + row.SubItem(2) + QLatin1Char('\n');
    }
    return S(out);
}

// The boxes of internal errors (shown while debugging) the program showed.
QStringList ErrorBoxes()
{
    QStringList out;
    for (const QString& text : Responder().MessageTexts())
        if (text.contains(QStringLiteral("Error number:")) || text.startsWith(QStringLiteral("System error")))
            out << text;
    return out;
}

QString SelectedCaption(DocWindow* w)
{
    const TreeNode selected = w->tvXML.SelectedItem();
    return selected ? selected.Text() : QStringLiteral("(none)");
}

// A window of the kind whose document is a saved file (a schema window
// saves at every parse), named after it.
DocWindow* OpenSaved(bool schema, const QString& text)
{
    const QString path = TestDir() + (schema ? QStringLiteral("/doc.xsd") : QStringLiteral("/doc.xml"));
    WriteFile(path, text.toUtf8());
    DocWindow* w = OpenTestWindow(schema, path, text);
    w->SubWindow()->resize(1000, 700);
    RunPending();
    return w;
}

class ViewsFollow : public ::testing::Test {
protected:
    void SetUp() override { gbDebug = true; }
    MainWindowHolder holder;
};

}  // namespace

// A value changed in the list, then Undo and Redo from the Edit menu: the
// list shows the node selected before, by names the path box cannot look up
// (a name outside ASCII, a prefixed name in a schema window), with the
// values of the rebuilt tree; the next command in the list works on it.
TEST_F(ViewsFollow, UndoAndRedoShowTheRebuiltTreeWithTheSelectionFoundByItsPlace)
{
    struct Case {
        bool schema;
        const char* doc;
        const char* node;   // selected in the tree
        const char* row;    // its list row whose value is typed at
        const char* typed;
        const char* before; // the list's rows before and after
        const char* after;
    };
    const Case cases[] = {
        {false, "<週報><項目 x=\"1\" 名=\"値\"/><b/></週報>", "項目", "x", "2", "x=1|\n名=値|\n", "x=12|\n名=値|\n"},
        {true,
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"><xs:complexType>"
         "<xs:attribute name=\"k\"/></xs:complexType></xs:element></xs:schema>",
         "xs:attribute", "name", "k",
         "name=k|\nid=|\nref=|\ntype=|\ndefault=|\nfixed=|\nform=|\nuse=|\n",
         "name=kk|\nid=|\nref=|\ntype=|\ndefault=|\nfixed=|\nform=|\nuse=|\n"},
    };
    frmMDIMain& main = holder.main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema ? "schema window" : "XML window");
        DocWindow* w = OpenSaved(c.schema, QString::fromUtf8(c.doc));
        const QString opened = w->rtxtXML->Text();
        const QString node = QString::fromUtf8(c.node);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, node));
        ASSERT_EQ(ListRows(w), c.before);
        ClickCell(w, QString::fromUtf8(c.row), 1);
        TypeAtEndAndTab(w, QString::fromUtf8(c.typed));
        ASSERT_EQ(ListRows(w), c.after);
        const QString edited = w->rtxtXML->Text();
        ASSERT_NE(edited, opened);

        ChooseMenuItem(main, "mnuEditUndo");
        EXPECT_EQ(w->rtxtXML->Text(), opened);
        EXPECT_EQ(SelectedCaption(w), node);
        EXPECT_EQ(w->listView->ListView1->Tag, w->tvXML.SelectedItem().Key());
        EXPECT_EQ(ListRows(w), c.before);
        EXPECT_FALSE(StatusBar1().PanelText(1).startsWith(QStringLiteral("Can not find")));

        ChooseMenuItem(main, "mnuRedo");
        EXPECT_EQ(w->rtxtXML->Text(), edited);
        EXPECT_EQ(SelectedCaption(w), node);
        EXPECT_EQ(ListRows(w), c.after);

        if (!c.schema) {
            // New Comment in the list shown after the redo: the comment and
            // what is typed into it are a step each, which Undo takes back
            // one after the other.
            const int steps = w->iUndoPointer;
            ClickCell(w, QStringLiteral("x"), 0);
            ChooseMenuItem(main, "mnuNewComment");
            TypeAtEndAndTab(w, QStringLiteral("note"));
            EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<!--note-->"))) << S(w->rtxtXML->Text());
            EXPECT_EQ(w->iUndoPointer, steps + 2);
            ChooseMenuItem(main, "mnuEditUndo");
            EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<!---->"))) << S(w->rtxtXML->Text());
            ChooseMenuItem(main, "mnuEditUndo");
            EXPECT_EQ(w->rtxtXML->Text(), edited);
            EXPECT_EQ(ListRows(w), c.after);
        }
        EXPECT_EQ(ErrorBoxes(), QStringList());
        CloseQuietly(*w);
    }
}

// Cut of the document element leaves the document empty in one step, in
// either kind; Undo gives the text back as it was and the list shows it.
TEST_F(ViewsFollow, ACutThatEmptiesTheDocumentIsOneStep)
{
    frmMDIMain& main = holder.main();
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        const QString doc = schema ? QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                    "<xs:element name=\"a\"/></xs:schema>")
                                   : QStringLiteral("<r><a/></r>");
        DocWindow* w = OpenSaved(schema, doc);
        const QString opened = w->rtxtXML->Text();
        const QString element = schema ? QStringLiteral("xs:schema") : QStringLiteral("r");
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, element));
        const int steps = w->iUndoPointer;
        ChooseMenuItem(main, "mnuEditCut");
        EXPECT_EQ(w->rtxtXML->Text(), QString());
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_EQ(ListRows(w), "");

        ChooseMenuItem(main, "mnuEditUndo");
        EXPECT_EQ(w->rtxtXML->Text(), opened);
        EXPECT_EQ(w->iUndoPointer, steps);
        EXPECT_TRUE(RowNamed(w, element)) << ListRows(w);
        EXPECT_EQ(ErrorBoxes(), QStringList());
        CloseQuietly(*w);
    }
}
