// The View menu, the chart types, the Window menu's arrangements and the
// toolbars' commands on the active window.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/docform.h"
#include "core/globals.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "tableview/chart.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

const QString kSchemaText = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");

class ViewCommands : public ::testing::Test {
protected:
    frmMDIMain& main() { return holder.main(); }
    MainWindowHolder holder;
};

// The window's place in the document area.
QRect Place(DocWindow* w) { return w->SubWindow()->geometry(); }

}  // namespace

TEST_F(ViewCommands, ViewItemsSelectTheirTabs)
{
    DocWindow* schema = OpenTestWindow(true, QStringLiteral("v.xsd"), kSchemaText);
    DocWindow* xml = OpenTestWindow(false, QStringLiteral("v.xml"), QStringLiteral("<a><b/></a>"));
    gbDebug = true;
    using Handler = void (frmMDIMain::*)();
    const struct {
        DocWindow* window;
        Handler item;
        const char* tab;  // the tab after; the window started on "textview"
    } cases[] = {
        {xml, &frmMDIMain::mnuViewList_Click, "listview"},
        {xml, &frmMDIMain::mnuViewAtTableV_Click, "tableview"},
        {xml, &frmMDIMain::mnuViewText_Click, "textview"},
        {xml, &frmMDIMain::mnuViewSchema_Click, "schema"},
        {xml, &frmMDIMain::mnuViewCompact_Click, "textview"},  // no such tab: nothing, not even a report
        {schema, &frmMDIMain::mnuViewCompact_Click, "compactview"},
        {schema, &frmMDIMain::mnuViewList_Click, "listview"},
        {schema, &frmMDIMain::mnuViewSchema_Click, "textview"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        c.window->SubWindow()->mdiArea()->setActiveSubWindow(c.window->SubWindow());
        RunPending();
        c.window->SelectTab(QStringLiteral("textview"));
        (main().*c.item)();
        EXPECT_EQ(c.window->SelectedTabKey(), QString::fromLatin1(c.tab));
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST_F(ViewCommands, WithoutAWindow)
{
    gbDebug = true;
    // The View items call the window without looking: a reported error; the
    // compact and schema view items and the bars stay silent.
    main().mnuViewCompact_Click();
    main().mnuViewSchema_Click();
    main().mnuViewChart_Click(10);
    main().tbCommonEdit_ButtonClick(QStringLiteral("cut"));
    main().tbListEdit_ButtonClick(QStringLiteral("uponelevel"));
    main().tbTextEdit_ButtonClick(QStringLiteral("amp"));
    main().tbFileEdit_ButtonMenuClick(QStringLiteral("icons"));
    main().mnuXMLCloseTag_Click();
    main().mnuXMLValidate_Click();
    EXPECT_TRUE(Responder().prompts.isEmpty());
    main().mnuViewList_Click();
    main().mnuSortAZ_Click();
    const QStringList messages = Responder().MessageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Module name:frmMDIMain@mnuViewList_Click\r\nError number:91")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Module name:frmMDIMain@mnuSortAZ_Click\r\nError number:91")));
}

TEST_F(ViewCommands, ChartTypeOfEachItem)
{
    auto* xml = static_cast<frmXMLEdit*>(OpenTestWindow(false, QStringLiteral("c.xml"), QStringLiteral("<a/>")));
    const struct {
        int item;
        int16_t type;
        ChartKind kind;
        bool threeD;
    } cases[] = {
        {0, 0, ChartKind::Bar, true},           {1, 1, ChartKind::Bar, false},
        {2, 2, ChartKind::Line, true},          {3, 3, ChartKind::Line, false},
        {4, 4, ChartKind::Area, true},          {5, 5, ChartKind::Area, false},
        {6, 6, ChartKind::Step, true},          {7, 7, ChartKind::Step, false},
        {8, 8, ChartKind::Combination, true},   {9, 9, ChartKind::Combination, false},
        {10, 14, ChartKind::Pie, false},        {11, 16, ChartKind::XY, false},
    };
    EXPECT_EQ(xml->chtAna->chartType(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(main().mnuViewChart(c.item)->text(),
                  QStringList({"3DBar", "2DBar", "3DLine", "2DLine", "3DArea", "2DArea", "3DStep", "2DStep",
                               "3D Combination", "2D Combination", "2DPie", "2DXY"})[c.item]);
        main().mnuViewChart(c.item)->trigger();
        EXPECT_EQ(xml->chtAna->chartType(), c.type);
        EXPECT_EQ(xml->chtAna->Kind(), c.kind);
        EXPECT_EQ(IsThreeDimensionalChartType(c.type), c.threeD);
    }
    // Numbers between are no chart types; the chart keeps its own.
    for (int16_t none : {int16_t(-1), int16_t(10), int16_t(13), int16_t(15), int16_t(17)}) {
        EXPECT_FALSE(IsChartType(none)) << none;
        EXPECT_THROW(xml->chtAna->setChartType(none), AppError);
    }
    EXPECT_EQ(xml->chtAna->chartType(), 16);
    // A schema window has no chart: nothing, even in debug mode.
    OpenTestWindow(true, QStringLiteral("c.xsd"), kSchemaText);
    Responder().prompts.clear();
    gbDebug = true;
    main().mnuViewChart_Click(10);
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(xml->chtAna->chartType(), 16);
}

TEST_F(ViewCommands, WindowArrangements)
{
    DocWindow* a = OpenTestWindow(false, QStringLiteral("a.xml"), QStringLiteral("<a/>"));
    DocWindow* b = OpenTestWindow(false, QStringLiteral("b.xml"), QStringLiteral("<b/>"));
    DocWindow* c = OpenTestWindow(false, QStringLiteral("c.xml"), QStringLiteral("<c/>"));  // in front
    const QSize area = main().MdiArea()->viewport()->size();
    const int W = area.width();
    const int H = area.height();

    // Tiles from the front window: side by side, then one above the other,
    // the last reaching the area's edge.
    main().mnuWindowTileVertical_Click();
    EXPECT_EQ(Place(c), QRect(0, 0, W / 3, H));
    EXPECT_EQ(Place(b), QRect(W / 3, 0, W / 3, H));
    EXPECT_EQ(Place(a), QRect(2 * (W / 3), 0, W - 2 * (W / 3), H));
    // The front window stays the active one.
    RunPending();
    EXPECT_EQ(main().MdiArea()->activeSubWindow(), c->SubWindow());
    EXPECT_EQ(ActiveForm(), c);
    EXPECT_EQ(gsCurrentFile, QStringLiteral("c.xml"));
    main().mnuWindowTileHorizontal_Click();
    EXPECT_EQ(Place(c), QRect(0, 0, W, H / 3));
    EXPECT_EQ(Place(b), QRect(0, H / 3, W, H / 3));
    EXPECT_EQ(Place(a), QRect(0, 2 * (H / 3), W, H - 2 * (H / 3)));

    // Cascade from the back window: one title bar further each, one size.
    main().mnuWindowCascade_Click();
    const int title = a->mapTo(a->SubWindow(), QPoint(0, 0)).y();
    ASSERT_GT(title, 0);
    const int stagger = H / (3 * title);
    const QSize size(W - stagger * title, H - stagger * title);
    EXPECT_EQ(Place(a), QRect(QPoint(0, 0), size));
    EXPECT_EQ(Place(b), QRect(QPoint(title, title), size));
    EXPECT_EQ(Place(c), QRect(QPoint(2 * title, 2 * title), size));

    // Four windows tile two by two.
    DocWindow* d = OpenTestWindow(false, QStringLiteral("d.xml"), QStringLiteral("<d/>"));
    main().mnuWindowTileVertical_Click();
    EXPECT_EQ(Place(d), QRect(0, 0, W / 2, H / 2));
    EXPECT_EQ(Place(c), QRect(0, H / 2, W / 2, H - H / 2));
    EXPECT_EQ(Place(b), QRect(W / 2, 0, W - W / 2, H / 2));
    EXPECT_EQ(Place(a), QRect(W / 2, H / 2, W - W / 2, H - H / 2));

    // Minimised windows go in a row along the bottom; the tiles leave it free.
    a->SubWindow()->showMinimized();
    b->SubWindow()->showMinimized();
    RunPending();
    a->SubWindow()->move(300, 10);
    b->SubWindow()->move(10, 300);
    main().mnuWindowArrangeIcons_Click();
    const QSize icon = a->SubWindow()->size();
    EXPECT_EQ(Place(a).topLeft(), QPoint(0, H - icon.height()));
    EXPECT_EQ(Place(b).topLeft(), QPoint(icon.width(), H - b->SubWindow()->height()));
    main().mnuWindowTileHorizontal_Click();
    EXPECT_EQ(Place(d), QRect(0, 0, W, (H - icon.height()) / 2));
    EXPECT_EQ(Place(c), QRect(0, (H - icon.height()) / 2, W, H - icon.height() - (H - icon.height()) / 2));
    EXPECT_TRUE(a->SubWindow()->isMinimized());
}

TEST_F(ViewCommands, Toolbars)
{
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<a><b><c/></b></a>"));
    // The view styles act on a list that shows.
    w->SelectTab(QStringLiteral("textview"));
    main().tbFileEdit_ButtonMenuClick(QStringLiteral("icons"));
    EXPECT_EQ(w->listView->ListViewStyle(), 3);
    w->SelectTab(QStringLiteral("listview"));
    const struct {
        const char* key;
        int16_t style;
    } styles[] = {{"icons", 0}, {"list", 2}, {"details", 3}, {"other", 3}};
    for (const auto& s : styles) {
        main().tbFileEdit_ButtonMenuClick(QString::fromLatin1(s.key));
        EXPECT_EQ(w->listView->ListViewStyle(), s.style) << s.key;
        EXPECT_EQ(w->listView->ListView1->ReportView()->isHidden(), s.style != 3) << s.key;
    }

    // Up one level: the parent of the selected node, never beyond the root.
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("c")));
    main().tbListEdit_ButtonClick(QStringLiteral("uponelevel"));
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("b")));
    w->tvXML.SetSelectedItem(w->tvXML.Root());
    main().tbListEdit_ButtonClick(QStringLiteral("uponelevel"));
    EXPECT_EQ(w->tvXML.SelectedItem(), w->tvXML.Root());

    // Off the list tab, a new element goes into the tree.
    w->SelectTab(QStringLiteral("textview"));
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("c")));
    const int nodes = w->tvXML.Count();
    main().tbListEdit_ButtonClick(QStringLiteral("newelement"));
    EXPECT_EQ(w->tvXML.Count(), nodes + 1);
    for (const char* none : {"moveuplevel", "movedownlevel", "other"})
        main().tbListEdit_ButtonClick(QString::fromLatin1(none));
    EXPECT_EQ(w->tvXML.Count(), nodes + 1);
    EXPECT_TRUE(Responder().prompts.isEmpty());
    // The compact view's new attribute: an XML window has none, a reported failure.
    gbDebug = true;
    main().tbListEdit_ButtonClick(QStringLiteral("newattribute"));
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(
        QStringLiteral("Module name:frmMDIMain@tbListEdit_ButtonClick\r\nError number:438")));
    // The new element, left without a name, is "Unnamed": closing asks about it.
    Responder().Button(vbNo);
}
