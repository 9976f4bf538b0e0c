// The compact view: the bars' drops and their margins, the list of the
// selected sample node, navigation from the sample to the declarations and
// back, the tree's keys, tooltip and collapse, and the read-only fragment.

#include "compacthelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/splitbar.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "schema/compactview.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// Presses a bar, moves the pointer and lets go where the bar's edge is to
// go (`to`, twips in the pane); `ghost` receives where the ghost stood
// before the release, in the window's twips.
void DropBar(CompactView& cv, SplitBar* bar, double to, double& ghost, DocWindow* w)
{
    const bool vertical = bar == cv.pctCvSv;
    const double from = vertical ? TwLeft(bar) : TwTop(bar);
    const QPoint press(1, 1);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_FALSE((vertical ? w->pctMove : w->pctMoveH)->isHidden());
    const int d = vertical ? TwipsToPixelsX(to - from) : TwipsToPixelsY(to - from);
    const QPoint release = press + (vertical ? QPoint(d, 0) : QPoint(0, d));
    QTest::mouseMove(bar, release);
    ghost = vertical ? TwLeft(w->pctMove) : TwTop(w->pctMoveH);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, release);
}

void ResizeClient(DocWindow* w, double width, double height)
{
    w->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// A move of the pointer over the sample tree, no button held.
void HoverSample(DocWindow* w, TreeNode node)
{
    QTreeView* view = w->SchemaCompactView()->tvResView;
    const QPoint at = view->visualRect(w->SchemaCompactView()->tvResModel->IndexOf(node)).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

}  // namespace

TEST(CompactView, TheBarsDropWithinTheirMarginsAndAResizeLaysThePaneOutAnew)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    const double W = TwWidth(cv.pctCompactView);
    const double H = TwHeight(cv.pctCompactView);
    // The pane's place in the window, where the ghosts are put.
    const double paneLeft = TwLeft(cv.pctCompactView) + TwLeft(w->pctRight);
    const double paneTop = TwTop(cv.pctCompactView) + TwTop(w->pctRight);
    struct Case {
        const char* name;
        double to;
        double width;  // the tree's width (or the list's height) after the drop
    };
    const Case vertical[] = {
        {"inside", 3000, 3000},
        {"at the left margin", 150, 150},
        {"inside the left margin", 60, 150},
        {"past the pane's left edge", -900, 150},
        {"at the right margin", W - 150, W - 150},
        {"inside the right margin", W - 60, W - 150},
        {"past the pane's right edge", W + 900, W - 150},
    };
    for (const Case& c : vertical) {
        SCOPED_TRACE(std::string("vertical: ") + c.name);
        double ghost = 0;
        DropBar(cv, cv.pctCvSv, c.to, ghost, w);
        EXPECT_EQ(ghost, paneLeft + c.to);
        EXPECT_TRUE(w->pctMove->isHidden());
        EXPECT_FALSE(w->mbSplitMoving);
        EXPECT_EQ(cv.mlCvSVSplitPos, c.width);
        EXPECT_EQ(TwWidth(cv.tvResView), c.width);
        EXPECT_EQ(TwLeft(cv.pctCvSv), c.width);
        EXPECT_EQ(TwWidth(w->txtXPath), c.width);
        EXPECT_EQ(TwLeft(cv.lvRes), c.width);
        // The list ends 75 twips before the pane's edge, the fragment 150.
        EXPECT_EQ(TwWidth(cv.lvRes), W - c.width - 75);
        EXPECT_EQ(TwLeft(cv.rtxtSeg), c.width);
        EXPECT_EQ(TwWidth(cv.rtxtSeg), W - c.width - 150);
        EXPECT_EQ(TwLeft(cv.pctCvSh), c.width);
        EXPECT_EQ(TwWidth(cv.pctCvSh), TwWidth(cv.rtxtSeg));
    }
    const Case horizontal[] = {
        {"inside", 2010, 2010},
        {"at the top margin", 150, 150},
        {"inside the top margin", 45, 150},
        {"past the pane's top", -600, 150},
        {"at the bottom margin", H - 150, H - 150},
        {"past the pane's bottom", H + 600, H - 150},
    };
    for (const Case& c : horizontal) {
        SCOPED_TRACE(std::string("horizontal: ") + c.name);
        double ghost = 0;
        DropBar(cv, cv.pctCvSh, c.to, ghost, w);
        EXPECT_EQ(ghost, paneTop + c.to);
        EXPECT_TRUE(w->pctMoveH->isHidden());
        EXPECT_EQ(cv.mlCvSHSplitPos, c.width);
        EXPECT_EQ(TwHeight(cv.lvRes), c.width);
        EXPECT_EQ(TwTop(cv.rtxtSeg), c.width);
        EXPECT_EQ(TwHeight(cv.rtxtSeg), H - c.width);
        EXPECT_EQ(TwTop(cv.pctCvSh), c.width);
    }

    // A resize of the window gives the pane its default proportions again.
    ResizeClient(w, 13500, 7500);
    const double CW = TwWidth(cv.pctCompactView);
    const double CH = TwHeight(cv.pctCompactView);
    EXPECT_EQ(TwWidth(cv.tvResView), TwipsToPixelsX(CW / 3) * 15.0);
    EXPECT_EQ(TwHeight(cv.lvRes), TwipsToPixelsY(CH / 5 * 4) * 15.0);

    // In a pane narrower than the margin the tree is |W - 150| wide.
    ResizeClient(w, 3060 + 105, 7500);
    ASSERT_EQ(TwWidth(cv.pctCompactView), 105);
    double ghost = 0;
    DropBar(cv, cv.pctCvSv, 30, ghost, w);
    EXPECT_EQ(TwWidth(cv.tvResView), 45);
    EXPECT_EQ(TwWidth(cv.lvRes), 15);  // |105 - 45 - 75|
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactView, TheListShowsChildrenThenTheNodesOwnRowsAndKeepsItsRowByKey)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ListControl& list = *cv.lvRes;
    // The sample root: its children, then its attributes (the location
    // attributes that name the schema among them).
    const QString location = TestDir() + QStringLiteral("/order.xsd");
    EXPECT_EQ(S(Rows(w)), S(QStringLiteral("E id|2\n"
                                           "E item=code=\"Abc\" lang=\"en-US\" \n"
                                           "E item=code=\"Abc\" lang=\"en-US\" \n"
                                           "E status|open\n"
                                           "A code=Abc\n"
                                           "A xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance\n"
                                           "A xsi:noNamespaceSchemaLocation=") +
                            location + QLatin1Char('\n')));

    // A sample text: one "Node Text" row.
    ClickSample(w, Sample(w, QStringLiteral("#text"), 4));  // status's
    EXPECT_EQ(S(Rows(w)), "T Node Text=open\n");
    EXPECT_EQ(list.Tag, Sample(w, QStringLiteral("#text"), 4).Key());

    // Every fill gives the columns their widths again, also after the user's.
    list.SetColumnWidth(ListColumn::Name, 4500);
    list.SetColumnWidth(ListColumn::Text, 600);
    ClickSample(w, Sample(w, QStringLiteral("order")));
    EXPECT_EQ(list.ColumnWidth(ListColumn::Name), 1500);
    EXPECT_EQ(list.ColumnWidth(ListColumn::Value), TwipsToPixelsX(4000) * 15.0);  // in whole pixels
    EXPECT_EQ(list.ColumnWidth(ListColumn::Text), 3000);

    // A row selected before a fill is selected again when a row has its key.
    ClickRow(w, QStringLiteral("status"));
    ClickSample(w, Sample(w, QStringLiteral("order")));
    EXPECT_TRUE(Row(w, QStringLiteral("status")).Selected());
    ClickRow(w, QStringLiteral("code"));
    ClickSample(w, Sample(w, QStringLiteral("item")));  // its "code" row has another key
    EXPECT_EQ(S(Rows(w)), "E line|Abc\nA code=Abc\nA lang=en-US\n");
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactView, ASampleSelectionSelectsItsDeclarationAndShowsItsText)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    const struct {
        const char* sample;
        int nth;
        const char* declaration;  // the main tree's selection afterwards
        const char* path;
    } cases[] = {
        {"item", 1, "element:item", "/order[1]/item[1]"},
        // A later occurrence goes by the declaration's key in its own.
        {"item", 2, "element:item", "/order[1]/item[2]"},
        {"line", 2, "element:line", "/order[1]/item[2]/line[1]"},
        // A text made from a facet: the facet.
        {"#text", 4, "enumeration:open", "/order[1]/status[1]/text()[1]"},
        // A text of a built-in type stands for no declaration: the main
        // tree stays where it was.
        {"#text", 1, "enumeration:open", "/order[1]/id[1]/text()[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " " + std::to_string(c.nth));
        ClickSample(w, Sample(w, QString::fromLatin1(c.sample), c.nth));
        EXPECT_EQ(S(MainSelection(w)), c.declaration);
        EXPECT_EQ(S(w->txtXPath->text()), c.path);
        EXPECT_EQ(w->miPopupContext, 7);
        EXPECT_EQ(w->miCVPopupContext, 1);
    }
    // The fragment shows the declaration's text, one blank a level, coloured.
    ClickSample(w, Sample(w, QStringLiteral("status")));
    const QString fragment = cv.rtxtSeg->Text();
    EXPECT_TRUE(fragment.contains(QStringLiteral("<xs:element name=\"status\">\r\n     <xs:simpleType>")))
        << S(fragment);
    EXPECT_TRUE(fragment.endsWith(QStringLiteral("    </xs:element>"))) << S(fragment);
    EXPECT_GT(cv.rtxtSeg->ColourRuns().size(), 1u);
    // The arrow keys follow as the clicks do.
    ClickSample(w, Sample(w, QStringLiteral("item")));
    Key(cv.tvResView, Qt::Key_Down);
    EXPECT_EQ(S(MainSelection(w)), "element:line");
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("line")));
    EXPECT_EQ(S(cv.lvRes->Tag), S(Sample(w, QStringLiteral("line")).Key()));

    // The list: an element row's own declaration, an attribute row's first
    // declaration of its name in the schema, whichever element declares it.
    ClickSample(w, Sample(w, QStringLiteral("order")));
    ClickRow(w, QStringLiteral("status"));
    EXPECT_EQ(S(MainSelection(w)), "element:status");
    EXPECT_EQ(w->miCVPopupContext, 2);
    EXPECT_EQ(S(w->txtXPath->text()), "/order[1]/status[1]");
    ClickSample(w, Sample(w, QStringLiteral("item")));
    ClickRow(w, QStringLiteral("code"));
    EXPECT_EQ(w->tvXML.SelectedItem(), Decl(*w, QStringLiteral("attribute"), QStringLiteral("code")));
    EXPECT_EQ(w->tvXML.SelectedItem().Parent().Parent(), Decl(*w, QStringLiteral("element"), QStringLiteral("order")));
    EXPECT_EQ(S(w->txtXPath->text()), "/order[1]/item[1]/@code");
    // Keys in the list: an element row keeps the main tree on the
    // declaration of the node the list shows.
    Key(cv.lvRes->ReportView(), Qt::Key_Up);
    EXPECT_TRUE(Row(w, QStringLiteral("line")).Selected());
    EXPECT_EQ(S(MainSelection(w)), "element:item");

    // A double click on an element row shows that child; on an attribute
    // row it changes nothing.
    DoubleClickRow(w, QStringLiteral("line"));
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("line")));
    // (the double click's last release selects the row now under the pointer)
    EXPECT_EQ(S(Rows(w)), "T Node Text=Abc*\n");
    ClickSample(w, Sample(w, QStringLiteral("item")));
    DoubleClickRow(w, QStringLiteral("lang"));
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("item")));
    EXPECT_EQ(w->miPopupContext, 7);
    EXPECT_EQ(w->miCVPopupContext, 2);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactView, ADeclarationSelectedInTheMainTreeSelectsItsSample)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    const struct {
        const char* construct;
        const char* value;
        const char* attr;
        const char* below;   // the declaration is found below this global element ("" anywhere)
        const char* sample;  // the sample node selected afterwards ("" the one before)
        int nth;
        const char* row;     // the list's selected row ("" none)
    } cases[] = {
        {"element", "status", "name", "", "status", 1, ""},
        // Used twice: the first occurrence.
        {"element", "item", "name", "", "item", 1, ""},
        // A reference: the referenced element's sample.
        {"element", "item", "ref", "", "item", 1, ""},
        // An attribute that several elements declare (here item's): the
        // first sample element carrying it, in pre-order, and its row.
        {"attribute", "code", "name", "item", "order", 1, "code"},
        {"attribute", "lang", "ref", "", "item", 1, "lang"},
        // A global element no sample reaches: nothing changes.
        {"element", "unused", "name", "", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.construct) + " " + c.attr + "=" + c.value);
        ClickSample(w, Sample(w, QStringLiteral("line"), 2));
        const TreeNode start = *c.below ? Decl(*w, QStringLiteral("element"), QString::fromLatin1(c.below)) : TreeNode();
        const TreeNode declaration = Lookup(*w).GetAnyNodeByNNameAttrNameAttrValue(
            start, QString::fromLatin1(c.value), QString::fromLatin1(c.construct), QString::fromLatin1(c.attr));
        ASSERT_TRUE(declaration);
        ClickNode(w, declaration);
        const TreeNode expected = *c.sample ? Sample(w, QString::fromLatin1(c.sample), c.nth)
                                            : Sample(w, QStringLiteral("line"), 2);
        EXPECT_EQ(cv.tvRes.SelectedItem(), expected);
        EXPECT_EQ(S(cv.lvRes->Tag), S(expected.Key()));
        const ListItem row = cv.lvRes->SelectedItem();
        EXPECT_EQ(S(row ? row.Text() : QString()), c.row);
        // The main tree keeps the declaration clicked.
        EXPECT_EQ(w->tvXML.SelectedItem(), declaration);
    }
    // The main tree's root: the first declaration in document order that
    // has a sample counterpart (here the global attribute lang).
    ClickNode(w, w->tvXML.Root());
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("item")));
    EXPECT_TRUE(Row(w, QStringLiteral("lang")).Selected());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactView, TheTreesTooltipCollapseAndTheFragmentPane)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    QTreeView* tree = cv.tvResView;
    ClickSample(w, Sample(w, QStringLiteral("item")));

    // The tooltip: the node's Tag, cut after 110 characters.
    const struct {
        int length;
        int shown;  // characters of the Tag shown, "..." after them when cut
        bool cut;
    } tips[] = {{110, 110, false}, {111, 110, true}, {0, 0, false}};
    for (const auto& t : tips) {
        SCOPED_TRACE(t.length);
        TreeNode status = Sample(w, QStringLiteral("status"));
        const QString tag = QString(t.length, QLatin1Char('a'));
        status.SetTag(tag);
        HoverSample(w, status);
        EXPECT_EQ(S(tree->toolTip()), S(tag.left(t.shown) + (t.cut ? QStringLiteral("...") : QString())));
    }
    EXPECT_EQ(S(w->txtXPath->text()), "/order[1]/item[1]");  // the path box follows the selection

    // The root stays open while it is selected; otherwise it folds.
    const QModelIndex root = cv.tvResModel->IndexOf(cv.tvRes.Root());
    ClickSample(w, cv.tvRes.Root());
    Key(tree, Qt::Key_Left);
    EXPECT_TRUE(tree->isExpanded(root));
    EXPECT_TRUE(cv.tvRes.Root().Expanded());
    ClickSample(w, Sample(w, QStringLiteral("id")));
    tree->collapse(root);
    EXPECT_FALSE(tree->isExpanded(root));
    EXPECT_FALSE(cv.tvRes.Root().Expanded());

    // The fragment: typing, pasting and deleting change nothing; a click
    // shows the caret's line and column.
    tree->expandAll();
    ClickSample(w, Sample(w, QStringLiteral("status")));
    TextPane* fragment = cv.rtxtSeg;
    const QString shown = fragment->Text();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    fragment->setFocus();
    fragment->SetSelStart(3);
    QTest::keyClicks(fragment, QStringLiteral("typed"));
    Key(fragment, Qt::Key_V, Qt::ControlModifier);
    Key(fragment, Qt::Key_Delete);
    Key(fragment, Qt::Key_Backspace);
    EXPECT_EQ(S(fragment->Text()), S(shown));
    StatusBar1().SetPanelText(2, QString());
    QTest::mouseClick(fragment->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_TRUE(StatusBar1().PanelText(2).startsWith(QStringLiteral("Ln 1 , Col "))) << S(StatusBar1().PanelText(2));
    Key(fragment, Qt::Key_Down);
    EXPECT_TRUE(StatusBar1().PanelText(2).startsWith(QStringLiteral("Ln 2 , Col "))) << S(StatusBar1().PanelText(2));
    EXPECT_EQ(w->mlCursorLine, 2);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Undo and Redo with the compact view in front build the sample anew from
// the main tree rebuilt from the text: the view shows it, with the sample
// node that was selected selected again by its place, and no internal
// error's box.
TEST(CompactView, UndoAndRedoShowTheSampleOfTheRebuiltTree)
{
    MainWindowHolder holder;
    gbDebug = true;  // an internal error would show its box
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ClickSample(w, Sample(w, QStringLiteral("item")));
    ClickRow(w, QStringLiteral("line"));
    ChooseMenuItem(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(cv.lvRes->ReportView()), QStringLiteral("entry"));
    const std::string renamed = "E entry|Abc\nA code=Abc\nA lang=en-US\n";
    ASSERT_EQ(S(Rows(w)), renamed);
    const QString text = w->rtxtXML->Text();

    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("entry")));
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("item")));
    EXPECT_EQ(S(Rows(w).remove(QLatin1Char('*'))), "E line|Abc\nA code=Abc\nA lang=en-US\n");
    EXPECT_FALSE(Sample(w, QStringLiteral("entry")));

    ChooseMenuItem(main, "mnuRedo");
    EXPECT_EQ(w->rtxtXML->Text(), text);
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("item")));
    EXPECT_EQ(S(Rows(w).remove(QLatin1Char('*'))), renamed);
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('\n')));
}

// An attribute that the sample's declarations give twice (a restriction
// declares again an attribute of its base) is one pair of the sample and one
// row of the list, with no internal error.
TEST(CompactView, AnAttributeGivenTwiceIsOneRow)
{
    MainWindowHolder holder;
    gbDebug = true;  // an internal error would show its box
    frmSXMLEdit* w = OpenCompact(Xsd(QStringLiteral(
        "<xs:complexType name=\"T\"><xs:attribute name=\"a\" type=\"xs:string\"/></xs:complexType>"
        "<xs:complexType name=\"D\"><xs:complexContent><xs:restriction base=\"T\">"
        "<xs:attribute name=\"a\" type=\"xs:string\" fixed=\"x\"/></xs:restriction></xs:complexContent>"
        "</xs:complexType><xs:element name=\"r\" type=\"D\"/>")));
    ClickSample(w, w->SchemaCompactView()->tvRes.Root());
    EXPECT_EQ(S(w->SchemaCompactView()->tvRes.Root().Tag()).find("a=\"Abc\" "), 0u);
    EXPECT_EQ(w->SchemaCompactView()->tvRes.Root().Tag().count(QStringLiteral("a=")), 1);
    EXPECT_EQ((QLatin1Char('\n') + Rows(w)).count(QStringLiteral("\nA a=")), 1) << S(Rows(w));
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('\n')));
}

namespace {

// A click on the name of the main list's selected row, as the user makes it
// to rename the row: the label edit opens at once (the platform waits the
// double-click interval first, here none).
QWidget* ClickSelectedRowName(DocWindow* w, const QString& name)
{
    ListControl& list = *w->listView->ListView1;
    ListItem row;
    for (int i = 1; i <= list.Count() && !row; ++i)
        if (list.Item(i).Text() == name)
            row = list.Item(i);
    EXPECT_TRUE(row) << S(name);
    if (!row)
        return nullptr;
    const QModelIndex index = list.IndexOf(row, 0);
    list.ReportView()->scrollTo(index);
    const QPoint at = list.ReportView()->visualRect(index).center();
    QTest::mouseClick(list.ReportView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    QTest::mouseClick(list.ReportView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
    QApplication::setDoubleClickInterval(interval);
    return OpenLabelEditor(list.ReportView());
}

}  // namespace

// The root element declaration's "name" renamed to "xml:lang" in the main
// list, then the compact tab chosen: a declaration without a name is no root
// element (a load of the text would not mark it), so the sample is built from
// the next one, or the schema without another is saved and read again and
// says "This schema does not have root element."; never the internal "System
// error!" box (debug mode on).
TEST(CompactView, ARootDeclarationThatLostItsNameIsNoSampleRoot)
{
    const struct {
        const char* name;
        QString schema;
        const char* sampleRoot;  // "" for none
        const char* message;     // "" for none
    } cases[] = {
        {"another root element", QString::fromLatin1(kOrderSchema), "unused", ""},
        {"no other", Xsd(QStringLiteral("<xs:element name=\"order\" type=\"xs:string\"/>")), "",
         "This schema does not have root element."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        gbDebug = true;
        frmSXMLEdit* w = OpenCompact(c.schema);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Decl(*w, QStringLiteral("element"), QStringLiteral("order")));
        QWidget* editor = ClickSelectedRowName(w, QStringLiteral("name"));
        ASSERT_TRUE(editor);
        TypeAndEnter(editor, QStringLiteral("xml:lang"));
        ASSERT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("xml:lang=\"order\""))) << S(w->rtxtXML->Text());
        Responder().prompts.clear();
        ClickTab(w, QStringLiteral("compactview"));
        CompactView& cv = *w->SchemaCompactView();
        EXPECT_EQ(S(cv.tvRes.Count() > 0 ? cv.tvRes.Root().Text() : QString()), c.sampleRoot);
        // The save of a schema without a root element also says that it does
        // not compile; the last word is the root element's.
        const QStringList said = Responder().MessageTexts();
        for (const QString& text : said)
            EXPECT_FALSE(text.contains(QStringLiteral("System error!")) || text.contains(QStringLiteral("Error number:")))
                << S(text);
        EXPECT_EQ(S(said.isEmpty() ? QString() : said.last()), c.message);
        CloseQuietly(*w);
    }
}
