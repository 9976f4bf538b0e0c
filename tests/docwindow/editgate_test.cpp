// Editors left open when a command comes: every in-place editor of a window
// is committed or closed before the command reads or writes the document, so
// that what the views show is what the file gets, as one undo step, and Undo
// and Redo give back the texts before and after each command. Driven as the
// user does: real clicks, keys and menu items through a shown main window,
// the editors left open as the user leaves them.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "docwindow/frmeditnodes.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "tableview/chart.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

QString SuiteCase(const char* path)
{
    return QStringLiteral(QN_XMLCONF_DEFAULT_DIR "/") + QString::fromLatin1(path);
}

// A copy of the file in the test's folder.
QString CopyToTest(const QString& from, const QString& name)
{
    const QString to = TestDir() + QLatin1Char('/') + name;
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to)) << S(from);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

// The file's text as the window holds it: CR LF line breaks, without the
// line break a save puts at the end.
QString FileText(const QString& path)
{
    QString text = QString::fromUtf8(ReadFile(path));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The list's first row whose name reads `name`.
ListItem ListRow(DocWindow* w, const QString& name)
{
    ListControl& list = *w->listView->ListView1;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == name)
            return list.Item(i);
    return {};
}

// A click on a cell of the list, as the user makes it.
void ClickListCell(DocWindow* w, const QString& name, int column)
{
    ListControl& list = *w->listView->ListView1;
    const ListItem row = ListRow(w, name);
    ASSERT_TRUE(row) << S(name);
    const QModelIndex index = list.IndexOf(row, column);
    list.ReportView()->scrollTo(index);
    list.ReportView()->setFocus(Qt::MouseFocusReason);
    SendClick(list.ReportView()->viewport(), list.ReportView()->visualRect(index).center());
    RunPending();
}

// Keys typed over the whole text of an open editor, the editor left open.
void TypeOverOpenEditor(QWidget* editor, const QString& text)
{
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    RunPending();
}

}  // namespace

// An edit typed into the list after a New Node Text or New Comment whose box
// was left open,
// with a Save, a tab change and another Save on the way: the file gets what
// the views show, and the edit is one undo step.
TEST(EditGate, AnAttributeListTypedInTheListAfterANewTextLeftOpenReachesTheFile)
{
    const QByteArray schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"doc\">"
                              "<xs:complexType><xs:sequence><xs:element name=\"A\" type=\"xs:string\"/>"
                              "</xs:sequence></xs:complexType></xs:element></xs:schema>";
    struct Case {
        bool schema;
        const char* name;
        QByteArray bytes;  // empty: the suite's case
        const char* shown;
        int nth;
        const char* row;
        const char* typed;
        const char* command;  // the new node whose value box is left open
    } cases[] = {
        {false, "p08.xml", {}, "doc", 2, "A", "q='1' b=\"2\"", "mnuNewNodeText"},
        {true, "p08.xsd", schema, "xs:element", 1, "xs:complexType", "mixed=\"true\"", "mnuNewComment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QString path;
        if (c.bytes.isEmpty()) {
            path = CopyToTest(SuiteCase("oasis/p08pass1.xml"), QString::fromLatin1(c.name));
        } else {
            path = TestDir() + QLatin1Char('/') + QString::fromLatin1(c.name);
            WriteFile(path, c.bytes);
        }
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.shown), c.nth));
        ClickListCell(w, QString::fromLatin1(c.row), 0);
        ChooseMenuItem(main, c.command);
        ASSERT_FALSE(w->listView->txtListView->isHidden()) << c.command << " opens its value box";
        ChooseMenuItem(main, "mnuFileSave");
        EXPECT_EQ(S(FileText(path)), S(w->rtxtXML->Text()));
        ClickTab(w, QStringLiteral("tableview"));
        ClickTab(w, QStringLiteral("listview"));
        ClickListCell(w, QString::fromLatin1(c.row), 1);
        ASSERT_FALSE(w->listView->txtListView->isHidden());
        const int steps = w->iUndoPointer;
        TypeOverOpenEditor(w->listView->txtListView, QString::fromLatin1(c.typed));
        ChooseMenuItem(main, "mnuFileSave");
        const QString text = w->rtxtXML->Text();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.typed))) << S(text);
        EXPECT_EQ(S(FileText(path)), S(text));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_FALSE(w->mbTreeChanged);
        CloseQuietly(*w);
    }
}

// A table header rename left open, then Save: the tree and the file get the
// new name together.
TEST(EditGate, AHeaderRenameLeftOpenIsSavedIntoTheFile)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/h.xml");
    WriteFile(path, "<r><a x=\"1\"/><a x=\"2\"/></r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    ClickTab(w, QStringLiteral("tableview"));
    FlexGridView* view = w->tableView->GridView(0);
    ASSERT_TRUE(view);
    const QModelIndex header = view->Grid().index(0, 2);

    const QPoint at = view->visualRect(header).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
    QLineEdit* editor = w->tableView->txtTViewHeader;
    ASSERT_FALSE(editor->isHidden()) << "a double click on the header opens its editor";
    const int steps = w->iUndoPointer;
    TypeOverOpenEditor(editor, QStringLiteral("y"));
    ChooseMenuItem(main, "mnuFileSave");
    EXPECT_TRUE(editor->isHidden());
    const QString text = w->rtxtXML->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("<a y=\"1\">"))) << S(text);
    EXPECT_EQ(S(FileText(path)), S(text));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    CloseQuietly(*w);
}

// Cells of two columns selected with the mouse show in the chart, one series
// a column named by its header; the header of one of them renamed with Edit
// > Rename and left open, then Save or Generate Schema: the gate commits the
// rename, and the header, the text and the chart's legend all give the new
// name.
TEST(EditGate, AHeaderRenameLeftOpenRenamesTheChartsSeries)
{
    struct Road {
        const char* item;
        std::function<void()> answers;
    };
    const Road roads[] = {
        {"mnuFileSave", [] {}},
        {"mnuGenSchema", [] { Responder().File(TestDir() + QStringLiteral("/iso.xsd")).Button(vbNo); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.item);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/iso.xml");
        WriteFile(path, "<iso_3166_entries>\r\n"
                        "\t<iso_3166_entry numeric_code=\"4\" official_name=\"1\"></iso_3166_entry>\r\n"
                        "\t<iso_3166_entry numeric_code=\"8\" official_name=\"2\"></iso_3166_entry>\r\n"
                        "</iso_3166_entries>");
        auto* w = dynamic_cast<frmXMLEdit*>(OpenFileWindow(path));
        ASSERT_TRUE(w);
        w->SubWindow()->resize(1000, 700);
        RunPending();
        ClickTreeNode(w, Node(*w, QStringLiteral("iso_3166_entry")));
        ClickTab(w, QStringLiteral("tableview"));
        FlexGridView* view = w->tableView->GridView(0);
        ASSERT_TRUE(view);
        const FlexGrid& grid = view->Grid();
        ASSERT_EQ(S(grid.TextMatrix(0, 3)), "official_name");
        // From the first row's official_name to the second row's numeric_code.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(grid.index(1, 3)).center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          view->visualRect(grid.index(2, 2)).center());
        RunPending();
        const QLabel* legend = w->chtAna->findChild<QLabel*>(QStringLiteral("chtAnaLegend"));
        ASSERT_TRUE(legend);
        ASSERT_EQ(w->chtAna->Data().series,
                  (QStringList{QStringLiteral("numeric_code"), QStringLiteral("official_name")}));
        ASSERT_TRUE(legend->text().contains(QStringLiteral("official_name")));

        ChooseMenuItem(main, "mnuEditName");
        QLineEdit* editor = w->tableView->txtTViewHeader;
        ASSERT_FALSE(editor->isHidden()) << "Rename opens the header's editor";
        ASSERT_EQ(S(editor->text()), "official_name");
        TypeOverOpenEditor(editor, QStringLiteral("offname"));
        road.answers();
        ChooseMenuItem(main, road.item);

        EXPECT_TRUE(editor->isHidden());
        EXPECT_EQ(S(w->tableView->hfgrdTableView(0).TextMatrix(0, 3)), "offname");
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral(" offname=\"2\""))) << S(w->rtxtXML->Text());
        if (QByteArray(road.item) == "mnuFileSave") {
            EXPECT_TRUE(ReadFile(path).contains(" offname=\"2\""));
        }
        EXPECT_EQ(w->chtAna->Data().series, (QStringList{QStringLiteral("numeric_code"), QStringLiteral("offname")}));
        EXPECT_TRUE(legend->text().contains(QStringLiteral("offname"))) << S(legend->text());
        EXPECT_FALSE(legend->text().contains(QStringLiteral("official_name"))) << S(legend->text());
        for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
            if (auto* open = qobject_cast<DocWindow*>(sub->widget()))
                CloseQuietly(*open);
    }
}

// Undo with a New Node Text box open gives back the text before the last
// command that changed it, and Redo the text after it.
TEST(EditGate, UndoWithANewTextBoxOpenKeepsTheRedo)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTestWindow(false, QStringLiteral("u.xml"),
                                  QStringLiteral("<r><a x=\"1\" y=\"2\"/><a x=\"3\" y=\"4\"/></r>"));
    ClickTab(w, QStringLiteral("listview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    const QString before = w->rtxtXML->Text();
    ClickListCell(w, QStringLiteral("x"), 0);
    ChooseMenuItem(main, "mnuDelete");
    const QString deleted = w->rtxtXML->Text();
    ASSERT_FALSE(deleted.contains(QStringLiteral("x=\"1\""))) << S(deleted);
    ChooseMenuItem(main, "mnuNewNodeText");
    ASSERT_FALSE(w->listView->txtListView->isHidden());
    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
    ASSERT_TRUE(main.MenuItem(QStringLiteral("mnuRedo"))->isEnabled());
    ChooseMenuItem(main, "mnuRedo");
    EXPECT_EQ(S(w->rtxtXML->Text()), S(deleted));
    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
    CloseQuietly(*w);
}

// A document opened from an empty file starts with no undo step.
TEST(EditGate, AnEmptyFilesStartingTextIsNoUndoStep)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/empty.xml");
    WriteFile(path, QByteArray());
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("textview"));
    const QString start = w->rtxtXML->Text();
    EXPECT_EQ(w->iUndoPointer, 0);
    EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    w->rUndo();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(start));
    CloseQuietly(*w);
}

// Cut in the compact view with a new sample node's name still being typed:
// the command ends, and the sample tree stays a tree.
TEST(EditGate, CutInTheCompactViewWithANewNodesNameOpenEnds)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // The SOAP envelope schema as Debian's xmltooling-schemas installs it.
    const QString schema = QStringLiteral("/usr/share/xml/xmltooling/soap-envelope.xsd");
    ASSERT_TRUE(QFileInfo::exists(schema)) << "xmltooling-schemas is not installed (scripts/setup.sh installs it)";
    const QString path = CopyToTest(schema, QStringLiteral("soap.xsd"));
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("compactview"));
    CompactView* compact = w->SchemaCompactView();
    ASSERT_TRUE(compact);
    const TreeNode top = compact->tvRes.Root();
    ASSERT_TRUE(top && top.Child());
    ClickItem(compact->tvResView, compact->tvResModel->IndexOf(top.Child()));
    ChooseMenuItem(main, "mnuNewNode");
    ASSERT_TRUE(OpenLabelEditor(compact->tvResView)) << "the new node's name is asked for";
    ChooseMenuItem(main, "mnuEditCut");
    // Every node of the sample tree is reached once from the root.
    int reached = 0;
    std::function<void(TreeNode)> walk = [&](TreeNode n) {
        for (TreeNode c = n; c && reached <= compact->tvRes.Count(); c = c.Next()) {
            ++reached;
            walk(c.Child());
        }
    };
    walk(compact->tvRes.Root());
    EXPECT_EQ(reached, compact->tvRes.Count());
    CloseQuietly(*w);
}

// After Generate Schema has assigned the schema, a header rename of its
// namespace declaration left open, then Save: the file and the tree agree.
TEST(EditGate, AHeaderRenameOfTheSchemasDeclarationLeftOpenThenSave)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = CopyToTest(SuiteCase("xmltest/valid/ext-sa/003.xml"), QStringLiteral("003.xml"));
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTreeNode(w, Node(*w, QStringLiteral("doc"), 2));
    Responder().File(TestDir() + QStringLiteral("/003.xsd")).Button(vbYes);
    ChooseMenuItem(main, "mnuGenSchema");
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
    ClickTab(w, QStringLiteral("tableview"));
    FlexGridView* view = w->tableView->GridView(0);
    ASSERT_TRUE(view);
    ASSERT_EQ(S(view->Grid().TextMatrix(0, 2)), "xmlns:xsi");
    const QPoint at = view->visualRect(view->Grid().index(0, 2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
    QLineEdit* editor = w->tableView->txtTViewHeader;
    ASSERT_FALSE(editor->isHidden());
    TypeOverOpenEditor(editor, QStringLiteral("xml:lang"));
    Responder().prompts.clear();
    ChooseMenuItem(main, "mnuFileSave");
    // The rename takes away the declaration of the prefix that the schema's
    // location uses: it is refused, and the tree, the text and the file keep
    // the declaration.
    EXPECT_EQ(Responder().Messages().size(), 1);
    const QString text = w->rtxtXML->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("xmlns:xsi="))) << S(text);
    EXPECT_TRUE(DumpTree(w->tvXML).contains(QStringLiteral("xmlns:xsi=")));
    EXPECT_EQ(S(FileText(path)), S(text));
    CloseQuietly(*w);
}

// A Redo whose text does not parse, with the focus moved on the way: the
// failure shows the text tab, and the window getting the focus back on the
// way must not clear the parse error being reported. Either the table's
// chart has the focus (it must not leave the window as the tab changes), or
// a click on the tab strip after a Cut in the table put the focus on the
// window's frame (that is no leaving of the window either). The
// program keeps the text as not well-formed: Save asks, and No leaves the
// file as it was.
TEST(EditGate, ARedoThatDoesNotParseWithTheFocusMovedIsKeptAsNotWellFormed)
{
    enum class Road { ChartFocused, CutInTheTable };
    for (const Road road : {Road::ChartFocused, Road::CutInTheTable}) {
        SCOPED_TRACE(road == Road::ChartFocused ? "the chart focused" : "a cut in the table");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/k.xml");
        const QByteArray bytes = road == Road::ChartFocused
                                     ? "<?xml version=\"1.0\"?>\r\n<!-- kept -->\r\n<r><a x=\"1\"/><a x=\"2\"/></r>"
                                     : "<?xml version=\"1.0\"?>\r\n<r>5</r>";
        WriteFile(path, bytes);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        const QString opened = w->rtxtXML->Text();
        if (road == Road::ChartFocused) {
            ClickTreeNode(w, Node(*w, QStringLiteral("r")));
        } else {
            ClickTab(w, QStringLiteral("tableview"));
            FlexGridView* view = w->tableView->GridView(0);
            ASSERT_TRUE(view && view->Grid().Rows() > 1);
            ClickItem(view, view->Grid().index(1, 1));
        }
        ChooseMenuItem(main, "mnuEditCut");
        const QString cut = w->rtxtXML->Text();
        ASSERT_FALSE(cut.contains(QStringLiteral("<r>"))) << S(cut);
        if (road == Road::CutInTheTable) {
            const int table = w->tbsXML->currentIndex();
            QTest::mouseClick(w->tbsXML, Qt::LeftButton, Qt::NoModifier, w->tbsXML->tabRect(table).center());
            RunPending();
        }
        ChooseMenuItem(main, "mnuEditUndo");
        ASSERT_EQ(S(w->rtxtXML->Text()), S(opened));

        if (road == Road::ChartFocused) {
            ClickTab(w, QStringLiteral("tableview"));
            FlexGridView* view = w->tableView->GridView(0);
            ASSERT_TRUE(view && view->Grid().Rows() > 1);
            ClickItem(view, view->Grid().index(1, 1));
            Stroke(Qt::Key_Tab);
            QWidget* chart = static_cast<frmXMLEdit*>(w)->chtAna;
            ASSERT_TRUE(chart->isAncestorOf(QApplication::focusWidget()))
                << "Tab takes the focus from the grid to the chart";
        }

        ChooseMenuItem(main, "mnuRedo");
        EXPECT_EQ(S(w->rtxtXML->Text()), S(cut));
        EXPECT_EQ(w->iUndoPointer, 1);
        EXPECT_TRUE(w->textView->HoldsUnparsedText());
        Responder().prompts.clear();
        Responder().Button(vbNo);
        ChooseMenuItem(main, "mnuFileSave");
        const QStringList said = Responder().MessageTexts();
        EXPECT_TRUE(said.filter(QStringLiteral("not well-formed")).size() == 1) << S(said.join(QLatin1Char('\n')));
        EXPECT_EQ(ReadFile(path).toStdString(), bytes.toStdString());
        EXPECT_EQ(w->iUndoPointer, 1);
        CloseQuietly(*w);
    }
}

// New Node (F7) and New Child Node (F8) pressed on the tree: the new element's
// name is asked for in the tree, and the key's release reaches the tree while
// it is. Nothing is written for the element until it has its name; then the
// command and the name are one undo step.
TEST(EditGate, ANewNodeKeyedInTheTreeIsOneStepWithItsName)
{
    const struct {
        Qt::Key key;
        const char* written;
    } cases[] = {
        {Qt::Key_F7, "<a></a>\r\n\t<q></q>"},
        {Qt::Key_F8, "<a>\r\n\t\t<q></q>\r\n\t</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == Qt::Key_F7 ? "F7" : "F8");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        DocWindow* w = OpenTestWindow(false, QStringLiteral("n.xml"), QStringLiteral("<r><a/></r>"));
        const QString before = w->rtxtXML->Text();
        ClickTreeNode(w, Node(*w, QStringLiteral("a")));
        QTest::keyClick(w->tvXMLView, c.key);
        RunPending();
        QLineEdit* editor = OpenLabelEditor(w->tvXMLView);
        ASSERT_TRUE(editor) << "the new element's name is asked for";
        EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
        EXPECT_EQ(w->iUndoPointer, 0);
        QTest::keyClicks(editor, QStringLiteral("q"));
        QTest::keyClick(editor, Qt::Key_Return);
        RunPending();
        const QString text = w->rtxtXML->Text();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.written))) << S(text);
        EXPECT_EQ(w->iUndoPointer, 1);
        ChooseMenuItem(main, "mnuEditUndo");
        EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
        CloseQuietly(*w);
    }
}

// An attribute's row renamed in the list, the label edit left open, and the
// window closed: the gate commits the rename before the close question, and
// while the question is asked the path box names the row by the name it now
// has, whether the close came from File > Close or the window's close box.
// Cancel keeps the window open with the box as it was asked.
TEST(EditGate, TheCloseQuestionShowsThePathOfARenameLeftOpen)
{
    struct Road {
        const char* name;
        std::function<void(frmMDIMain&, DocWindow*)> close;
    };
    const Road roads[] = {
        {"File > Close", [](frmMDIMain& main, DocWindow*) { ChooseMenuItem(main, "mnuFileClose"); }},
        {"the close box",
         [](frmMDIMain&, DocWindow* w) {
             w->SubWindow()->close();
             RunPending();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/iso.xml");
        WriteFile(path, "<iso_3166_entries>\r\n\t<iso_3166_entry alpha_2_code=\"AF\" name=\"Afghanistan\" "
                        "official_name=\"Islamic Republic of Afghanistan\"></iso_3166_entry>\r\n"
                        "</iso_3166_entries>");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("iso_3166_entry")));
        ClickListCell(w, QStringLiteral("official_name"), 0);
        const QString entry = QStringLiteral("/iso_3166_entries[1]/iso_3166_entry[1]");
        ASSERT_EQ(S(w->txtXPath->text()), S(entry + QStringLiteral("/@official_name")));
        ChooseMenuItem(main, "mnuEditName");
        TypeOverOpenEditor(OpenLabelEditor(w->listView->ListView1->ReportView()), QStringLiteral("formal_name"));

        QString asked;
        Responder().prompts.clear();
        Responder().Button(vbCancel, [&] { asked = w->txtXPath->text(); });
        road.close(main, w);
        ASSERT_EQ(Responder().MessageTexts(),
                  QStringList{QStringLiteral("This XML file has been changed. Do you want to save it?")});
        EXPECT_TRUE(ListRow(w, QStringLiteral("formal_name")));
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral(" formal_name=\"Islamic")));
        EXPECT_EQ(S(asked), S(entry + QStringLiteral("/@formal_name")));
        EXPECT_EQ(S(w->txtXPath->text()), S(entry + QStringLiteral("/@formal_name")));
        w->mbTextChange = false;
        CloseQuietly(*w);
    }
}

namespace {

// A copy of the signature schema (Debian's xmltooling-schemas) in the compact
// view, its sample node `name` clicked.
DocWindow* OpenSignatureSampleAt(const QString& name, const QString& copy)
{
    const QString schema = QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd");
    EXPECT_TRUE(QFileInfo::exists(schema)) << "xmltooling-schemas is not installed (scripts/setup.sh installs it)";
    DocWindow* w = OpenFileWindow(CopyToTest(schema, copy));
    if (!w)
        return nullptr;
    ClickTab(w, QStringLiteral("compactview"));
    CompactView* compact = w->SchemaCompactView();
    const TreeNode node = compact ? Node(compact->tvRes, name) : TreeNode();
    EXPECT_TRUE(node) << S(name);
    if (node)
        ClickItem(compact->tvResView, compact->tvResModel->IndexOf(node));
    return w;
}

}  // namespace

// A sample node named in the compact view (DigestMethod renamed DM, or a new
// node after it named Fresh), the label edit left open, then a command: the
// name is committed and the command acts on the node named, as it does after
// the edit was ended with Enter and the node clicked: the same text, the
// same undo steps, no question about the root.
TEST(EditGate, ACommandAfterACompactLabelEditLeftOpenActsOnTheNodeNamed)
{
    const struct {
        const char* name;
        const char* item;  // the command that opens the label edit
        const char* typed;
    } edits[] = {
        {"a rename", "mnuEditName", "DM"},
        {"a new node", "mnuNewNode", "Fresh"},
    };
    const struct {
        const char* name;
        std::function<void(frmMDIMain&)> command;
        bool adds;  // a child of the node named, called Extra
    } commands[] = {
        {"Edit > Delete", [](frmMDIMain& main) { ChooseMenuItem(main, "mnuDelete"); }, false},
        {"Edit > Cut", [](frmMDIMain& main) { ChooseMenuItem(main, "mnuEditCut"); }, false},
        {"New Child Node (F8)", [](frmMDIMain&) { Stroke(Qt::Key_F8); }, true},
    };
    for (const auto& e : edits) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(e.name) + ", " + c.name);
            MainWindowHolder holder;
            frmMDIMain& main = holder.main();
            const QString named = QString::fromLatin1(e.typed);
            QString expected;
            int expectedSteps = 0;
            for (const bool leftOpen : {false, true}) {
                SCOPED_TRACE(leftOpen ? "the edit left open" : "the edit ended with Enter");
                DocWindow* w = OpenSignatureSampleAt(QStringLiteral("DigestMethod"),
                                                     leftOpen ? QStringLiteral("open.xsd") : QStringLiteral("enter.xsd"));
                ASSERT_TRUE(w);
                CompactView* compact = w->SchemaCompactView();
                const int steps = w->iUndoPointer;
                ChooseMenuItem(main, e.item);
                QLineEdit* editor = OpenLabelEditor(compact->tvResView);
                ASSERT_TRUE(editor) << "the sample node's name is edited";
                TypeOverOpenEditor(editor, named);
                if (!leftOpen) {
                    QTest::keyClick(editor, Qt::Key_Return);
                    RunPending();
                    const TreeNode node = Node(compact->tvRes, named);
                    ASSERT_TRUE(node);
                    ClickItem(compact->tvResView, compact->tvResModel->IndexOf(node));
                }
                Responder().prompts.clear();
                c.command(main);
                EXPECT_EQ(Responder().MessageTexts(), QStringList());
                if (c.adds) {
                    // The new child's name is asked for where it was added.
                    QLineEdit* name = OpenLabelEditor(compact->tvResView);
                    ASSERT_TRUE(name) << "the new child's name is asked for";
                    const TreeNode added = compact->tvRes.SelectedItem();
                    ASSERT_TRUE(added && added.Parent());
                    EXPECT_EQ(S(added.Parent().Text()), S(named));
                    QTest::keyClicks(name, QStringLiteral("Extra"));
                    QTest::keyClick(name, Qt::Key_Return);
                    RunPending();
                }
                const QString text = w->rtxtXML->Text();
                EXPECT_TRUE(text.contains(QStringLiteral("<element name=\"Signature\" type=\"ds:SignatureType\">")))
                    << "the sample root's declaration stays";
                // Deleted, the declaration named goes (a renamed one with
                // its reference); a child is declared below it.
                EXPECT_EQ(text.contains(named + QLatin1Char('"')), c.adds);
                EXPECT_EQ(text.contains(QStringLiteral("<element name=\"Extra\">")), c.adds);
                if (!leftOpen) {
                    expected = text;
                    expectedSteps = w->iUndoPointer - steps;
                    EXPECT_EQ(expectedSteps, 2);
                } else {
                    EXPECT_TRUE(text == expected) << "the text differs from the command's after Enter";
                    EXPECT_EQ(w->iUndoPointer - steps, expectedSteps);
                }
                CloseQuietly(*w);
            }
        }
    }
}

// A value typed into the list's box, the box left open, then Popup Edit Node
// (Ctrl+Insert or the menu item): the value is committed and the node editor
// opens on the row edited, which stays the list's selected row.
TEST(EditGate, PopupEditNodeAfterAListValueLeftOpenEditsTheRowEdited)
{
    const QString codes = QStringLiteral("/usr/share/xml/iso-codes/iso_3166-1.xml");
    ASSERT_TRUE(QFileInfo::exists(codes)) << "iso-codes is not installed (scripts/setup.sh installs it)";
    const struct {
        const char* name;
        std::function<void(frmMDIMain&)> command;
    } roads[] = {
        {"Ctrl+Insert", [](frmMDIMain&) { Stroke(Qt::Key_Insert, Qt::ControlModifier); }},
        {"Edit > Popup Edit Node", [](frmMDIMain& main) { ChooseMenuItem(main, "mnuEditPopupEditNode"); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        DocWindow* w = OpenFileWindow(CopyToTest(codes, QStringLiteral("iso_3166-1.xml")));
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("iso_3166_entry"), 3));
        ClickListCell(w, QStringLiteral("name"), 1);
        TypeOverOpenEditor(w->listView->txtListView, QStringLiteral("Angola B"));
        QString edited;
        Responder().Form([&](QDialog& d) {
            edited = static_cast<frmEditNodes&>(d).msNodeName;
            return 0;
        });
        road.command(main);
        EXPECT_EQ(S(edited), "name");
        const ListItem row = w->listView->ListView1->SelectedItem();
        EXPECT_EQ(S(row ? row.Text() : QString()), "name");
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("name=\"Angola B\"")));
        CloseQuietly(*w);
    }
}

// A column's header renamed in the table, the rename left open, then Rename
// or Edit Value: the rename is committed, and the command acts on the cell
// the user was on, as it does after the rename was ended with Enter: Rename
// opens the header editor on the column again, Edit Value the editor of the
// first row's value in that column. Edit Value after a mere click on the
// header edits that value too.
TEST(EditGate, RenameOrEditValueAfterAHeaderRenameLeftOpenActOnItsColumn)
{
    const struct {
        const char* item;
        bool renamed;  // the header's rename to w left open, else a click on it
        bool header;
        const char* shows;
    } commands[] = {
        {"mnuEditName", true, true, "w"},
        {"mnuEditValue", true, false, "2"},
        {"mnuEditValue", false, false, "2"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(std::string(c.item) + (c.renamed ? " after the rename" : " after a click"));
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                      QStringLiteral("<r><a x=\"1\" y=\"2\"/><a x=\"3\" y=\"4\"/></r>"));
        ClickTreeNode(w, Node(*w, QStringLiteral("a")));
        ClickTab(w, QStringLiteral("tableview"));
        FlexGridView* view = w->tableView->GridView(0);
        ASSERT_TRUE(view);
        ASSERT_EQ(S(view->Grid().TextMatrix(0, 3)), "y");
        const QPoint at = view->visualRect(view->Grid().index(0, 3)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (c.renamed) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            RunPending();
            TypeOverOpenEditor(w->tableView->txtTViewHeader, QStringLiteral("w"));
        }
        ChooseMenuItem(main, c.item);
        const QString first = c.renamed ? QStringLiteral("<a x=\"1\" w=\"2\">") : QStringLiteral("<a x=\"1\" y=\"2\"");
        EXPECT_TRUE(w->rtxtXML->Text().contains(first));
        QLineEdit* open = c.header ? w->tableView->txtTViewHeader : w->tableView->txtTView;
        EXPECT_FALSE(open->isHidden()) << "the command's editor opens";
        if (!open->isHidden()) {
            EXPECT_EQ(S(open->text()), c.shows);
            EXPECT_EQ(w->tableView->miEditCol, 3);
        }
        CloseQuietly(*w);
    }
}

// The box a new node's command opened in the list, left empty or with a
// word typed in it, then Edit > Delete: the box has the focus, so the list is
// the view in use and Delete acts on the box, as the list's Delete does: the
// box is emptied and stays open, and nothing is deleted. Also when the
// command went through the tree (the tree in use when it was given), or
// when the tree opened a closed node on the command's way (New Comment after
// the text row of title, which the tree shows closed).
TEST(EditGate, DeleteWithANewNodesBoxLeftOpenActsOnTheBox)
{
    const struct {
        const char* name;
        const char* shown;    // clicked in the tree, then the list tab
        const char* clicked;  // the list's row clicked then, if any
        const char* opener;
        const char* typed;
        const char* holds;  // the text once the command has given the box
    } cases[] = {
        {"a new comment's box left empty", "title", "Node Text", "mnuNewComment", "", "<title>Markers<!----></title>"},
        {"a new comment's box with a word typed", "title", "Node Text", "mnuNewComment", "word",
         "<title>Markers<!----></title>"},
        {"a new text's box from the tree, left empty", "g", nullptr, "mnuNewNodeText", "", "<g id=\"a\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/drawing.svg");
        WriteFile(path, "<svg>\n\t<title>Markers</title>\n\t<g id=\"a\"/>\n</svg>\n");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ASSERT_FALSE(w->SubWindow()->isMaximized()) << "the window at its first size";
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.shown)));
        ClickTab(w, QStringLiteral("listview"));
        if (c.clicked)
            ClickListCell(w, QString::fromLatin1(c.clicked), 0);
        ChooseMenuItem(main, c.opener);
        ListTextBox* box = w->listView->txtListView;
        ASSERT_FALSE(box->isHidden()) << "the new node's box is open";
        if (*c.typed)
            TypeOverOpenEditor(box, QString::fromLatin1(c.typed));
        const QString text = w->rtxtXML->Text();
        ASSERT_TRUE(text.contains(QString::fromLatin1(c.holds))) << S(text);
        const int steps = w->iUndoPointer;
        const QString listed = w->listView->ListView1->Tag;
        ChooseMenuItem(main, "mnuDelete");
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(S(box->Text()), "");
        EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
        EXPECT_EQ(w->iUndoPointer, steps);
        EXPECT_EQ(S(w->listView->ListView1->Tag), S(listed));
        CloseQuietly(*w);
    }
}

// Markup typed into the box of a new text in the list, the box left open,
// then Popup Edit Node (the menu item, or the box's "..." button): the text
// becomes the element it stands for, and the node editor opens on that
// element, the list's row in hand, as the tree selects it.
TEST(EditGate, PopupEditNodeAfterMarkupTypedAsANewTextEditsTheElementItBecame)
{
    const struct {
        const char* name;
        std::function<void(frmMDIMain&, DocWindow*)> command;
    } roads[] = {
        {"Edit > Popup Edit Node", [](frmMDIMain& main, DocWindow*) { ChooseMenuItem(main, "mnuEditPopupEditNode"); }},
        {"the box's button",
         [](frmMDIMain&, DocWindow* w) {
             QTest::mouseClick(w->listView->cmdPop, Qt::LeftButton);
             RunPending();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        DocWindow* w = OpenTestWindow(false, QStringLiteral("r.xml"), QStringLiteral("<r><a x=\"1\"/><c>t</c></r>"));
        ClickTreeNode(w, Node(*w, QStringLiteral("r")));
        ClickTab(w, QStringLiteral("listview"));
        const int steps = w->iUndoPointer;
        ChooseMenuItem(main, "mnuNewNodeText");
        ASSERT_FALSE(w->listView->txtListView->isHidden()) << "the new text's box is open";
        TypeOverOpenEditor(w->listView->txtListView, QStringLiteral("<b>t</b>"));
        QString edited;
        Responder().Form([&](QDialog& d) {
            edited = static_cast<frmEditNodes&>(d).msNodeName;
            return 0;
        });
        road.command(main, w);
        EXPECT_EQ(S(edited), "b");
        const ListItem row = w->listView->ListView1->SelectedItem();
        EXPECT_EQ(S(row ? row.Text() : QString()), "b");
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<b>t</b>"))) << S(w->rtxtXML->Text());
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        CloseQuietly(*w);
    }
}

// Edit > Delete, Cut and Copy with the compact view's value editor left open
// on a row (SignedInfo, Id="s1" typed over its attributes): the value is
// committed, and the command then acts on the row edited as it does after
// the edit was ended by a click elsewhere and the row clicked again: Delete
// and Cut delete the row's declaration, Cut and Copy copy the sample node
// the list shows (the signature's sample, the value typed in it). The same
// text, undo steps and clipboard; no editor left open over a deleted row.
TEST(EditGate, DeleteCutOrCopyWithTheCompactValueEditorOpenActOnTheRowEdited)
{
    const QString reference = QStringLiteral("ref=\"ds:SignedInfo\"");
    for (const char* command : {"mnuDelete", "mnuEditCut", "mnuEditCopy"}) {
        SCOPED_TRACE(command);
        const bool deletes = command != std::string("mnuEditCopy");
        const bool copies = command != std::string("mnuDelete");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QString expectedText;
        QString expectedClip;
        int expectedSteps = 0;
        for (const bool leftOpen : {false, true}) {
            SCOPED_TRACE(leftOpen ? "the editor left open" : "the edit ended first");
            DocWindow* w = OpenSignatureSampleAt(QStringLiteral("Signature"), QStringLiteral("sig.xsd"));
            ASSERT_TRUE(w);
            CompactView& cv = *w->SchemaCompactView();
            ListControl& list = *cv.lvRes;
            ListItem row;
            for (int i = 1; i <= list.Count(); ++i)
                if (list.Item(i).Text() == QStringLiteral("SignedInfo"))
                    row = list.Item(i);
            ASSERT_TRUE(row);
            ASSERT_TRUE(w->rtxtXML->Text().contains(reference));
            const int steps = w->iUndoPointer;
            ClickItem(list.ReportView(), list.IndexOf(row, 1));
            ASSERT_FALSE(cv.txtResLv->isHidden()) << "the value editor is open";
            TypeOverOpenEditor(cv.txtResLv, QStringLiteral("Id=\"s1\""));
            if (!leftOpen) {
                // Ended by a click on another row's name (Enter is a line
                // break in this box), then back to the row edited.
                for (int i = 1; i <= list.Count(); ++i)
                    if (list.Item(i).Text() != QStringLiteral("SignedInfo")) {
                        ClickItem(list.ReportView(), list.IndexOf(list.Item(i), 0));
                        break;
                    }
                ASSERT_TRUE(cv.txtResLv->isHidden()) << "the click ends the edit";
                for (int i = 1; i <= list.Count(); ++i)
                    if (list.Item(i).Text() == QStringLiteral("SignedInfo"))
                        ClickItem(list.ReportView(), list.IndexOf(list.Item(i), 0));
            }
            QGuiApplication::clipboard()->clear();
            Responder().prompts.clear();
            ChooseMenuItem(main, command);
            EXPECT_EQ(Responder().MessageTexts(), QStringList());
            EXPECT_TRUE(cv.txtResLv->isHidden()) << "the editor is closed";
            const QString text = w->rtxtXML->Text();
            EXPECT_EQ(text.contains(reference), !deletes) << "the row's declaration";
            const QString clip = QGuiApplication::clipboard()->text();
            if (copies) {
                EXPECT_TRUE(clip.startsWith(QStringLiteral("<Signature"))) << S(clip.left(200));
                EXPECT_TRUE(clip.contains(QStringLiteral("Id=\"s1\""))) << S(clip.left(400));
            } else {
                EXPECT_EQ(S(clip), "");
            }
            if (!leftOpen) {
                expectedText = text;
                expectedClip = clip;
                expectedSteps = w->iUndoPointer - steps;
            } else {
                EXPECT_TRUE(text == expectedText) << "the text differs from the command's after the edit ended";
                EXPECT_EQ(S(clip), S(expectedClip));
                EXPECT_EQ(w->iUndoPointer - steps, expectedSteps);
            }
            CloseQuietly(*w);
        }
    }
}
