// The view tabs of both window kinds: the view in front, the view code, the
// main window's menus for the view, the text panes, the chart, the table's
// rule for the root and the browser's document.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "docwindow/browserview.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/splitbar.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QTreeView>
#include <gtest/gtest.h>
#include <optional>

namespace {

bool Enabled(frmMDIMain& main, const char* name) { return EnabledFlag(main.MenuItem(QString::fromLatin1(name))); }
bool FindButton(frmMDIMain& main) { return EnabledFlag(main.ToolButton(main.tbCommonEdit, QStringLiteral("find"))); }

// The browser view says it cannot start, so these tests start no engine.
class NoWebEngine {
public:
    NoWebEngine() { OverrideWebEngineStartProblem(QStringLiteral("no engine in this test")); }
    ~NoWebEngine() { OverrideWebEngineStartProblem(std::nullopt); }
};

}  // namespace

TEST(ViewTabs, EachTabShowsItsViewSetsItsCodeAndTheMenusForIt)
{
    NoWebEngine noEngine;
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* x = static_cast<frmXMLEdit*>(OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a><b/></a>")));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<a><b/></a>"));
    struct Case {
        const char* key;
        int16_t code;
        std::optional<bool> panes;  // nothing: left as they were
        // Markers of the menu set: Cut, Copy As HTML, the find button, Validate.
        bool cut, html, find, validate;
    };
    const Case cases[] = {
        {"textview", 4, true, true, false, true, true},
        {"listview", 2, false, true, false, false, false},
        {"tableview", 3, false, true, true, false, false},
        {"browserview", 6, std::nullopt, true, true, true, false},
        {"schema", 5, std::nullopt, true, true, true, false},
        {"compactview", 7, std::nullopt, true, true, true, true},
    };
    for (DocWindow* w : {static_cast<DocWindow*>(x), s}) {
        main.MdiArea()->setActiveSubWindow(w->SubWindow());
        RunPending();
        for (const Case& c : cases) {
            const QString key = QString::fromLatin1(c.key);
            if (!w->ViewOf(key))
                continue;  // the other kind's tab
            SCOPED_TRACE(w->ClassName().toStdString() + " " + c.key);
            main.cmbAddress->setFocus();  // no pane holds the focus when it goes off
            main.EnableAllMenuItem();
            StatusBar1().SetPanelText(2, QStringLiteral("3 , 4"));
            const bool panesBefore = c.panes ? !*c.panes : true;
            w->rtxtXML->setEnabled(panesBefore);
            w->rtxtXML2->setEnabled(panesBefore);
            w->SelectTab(key);
            EXPECT_EQ(w->SelectedTabKey(), key);
            EXPECT_EQ(w->FrontView(), w->ViewOf(key));
            for (const QString& other : {QStringLiteral("listview"), QStringLiteral("textview"),
                                         QStringLiteral("tableview"), QStringLiteral("browserview")})
                EXPECT_EQ(w->ViewOf(other)->isHidden(), other != key);
            EXPECT_EQ(w->miPopupContext, c.code);
            if (key == QStringLiteral("textview")) {
                EXPECT_TRUE(w->rtxtXML->hasFocus());  // the pane that had it last
            }
            EXPECT_EQ(w->rtxtXML->isEnabled(), c.panes.value_or(panesBefore));
            EXPECT_EQ(w->rtxtXML2->isEnabled(), c.panes.value_or(panesBefore));
            // The text tab puts the caret on the selected node and shows where.
            if (key == QStringLiteral("textview"))
                EXPECT_TRUE(StatusBar1().PanelText(2).startsWith(QStringLiteral("Ln "))) << StatusBar1().PanelText(2).toStdString();
            else
                EXPECT_EQ(StatusBar1().PanelText(2), QString());
            EXPECT_EQ(Enabled(main, "mnuEditCut"), c.cut);
            EXPECT_EQ(Enabled(main, "mnuCopyAsHTML"), c.html);
            EXPECT_EQ(FindButton(main), c.find);
            EXPECT_EQ(Enabled(main, "mnuXMLValidate"), c.validate);
            if (w == x) {
                // The chart and its bar show with the table only.
                EXPECT_EQ(x->chtAna->isHidden(), key != QStringLiteral("tableview"));
                EXPECT_EQ(x->pctLHSplit->isHidden(), key != QStringLiteral("tableview"));
            }
            // The schema window's browser has no schema to go to or make.
            if (key == QStringLiteral("browserview")) {
                EXPECT_EQ(Enabled(main, "mnuGotoSchema"), w == x);
                EXPECT_EQ(Enabled(main, "mnuGenSchema"), w == x);
            }
        }
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ViewTabs, TheTableShowsTheRootsFirstChildsLevelInsteadOfTheRoot)
{
    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema);
        DocWindow* full = OpenTestWindow(schema, schema ? QStringLiteral("a.xsd") : QStringLiteral("a.xml"),
                                         QStringLiteral("<!--c--><a/>"));
        ASSERT_EQ(full->tvXML.SelectedItem(), full->tvXML.Root());
        full->SelectTab(QStringLiteral("tableview"));
        // The first child is a comment: the level's first element stands for it.
        const TreeNode element = full->tvXML.Root().Child().Next();
        EXPECT_EQ(full->tvXML.SelectedItem(), element);
        EXPECT_EQ(full->tvXMLView->currentIndex(), full->tvXMLModel->IndexOf(element));
        DocWindow* empty = OpenTestWindow(schema, schema ? QStringLiteral("b.xsd") : QStringLiteral("b.xml"), QString());
        ASSERT_EQ(empty->tvXML.Count(), 1);
        empty->SelectTab(QStringLiteral("tableview"));
        EXPECT_EQ(empty->tvXML.SelectedItem(), empty->tvXML.Root());
    }
}

TEST(ViewTabs, TheBrowserShowsTheDocumentFileAndSaysWhenItsEngineCannotStart)
{
    NoWebEngine noEngine;
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a><b/></a>"));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<a><b/></a>"));
    for (DocWindow* w : {x, s}) {
        SCOPED_TRACE(w->ClassName().toStdString());
        main.MdiArea()->setActiveSubWindow(w->SubWindow());
        RunPending();
        // An edit in the tree that the text has not received yet.
        w->tvXML.Root().Child().Child().SetText(QStringLiteral("renamed"));
        w->mbTreeChanged = true;
        w->SelectTab(QStringLiteral("browserview"));
        EXPECT_EQ(w->FrontView(), w->IE);
        ASSERT_FALSE(w->browserView->AllowedFile().isEmpty());
        const QString shown = QString::fromUtf8(ReadFile(w->browserView->AllowedFile()));
        // The XML window shows its edits; the schema window the text as it is.
        EXPECT_EQ(shown.contains(QStringLiteral("<renamed")), !w->IsSchemaWindow());
        EXPECT_EQ(w->mbTreeChanged, w->IsSchemaWindow());
        // The view says why it shows nothing; nothing else is touched.
        EXPECT_EQ(w->browserView->Engine(), nullptr);
        EXPECT_FALSE(w->browserView->Notice->isHidden());
        EXPECT_EQ(w->browserView->Notice->text(), QStringLiteral("no engine in this test"));
        w->SelectTab(QStringLiteral("listview"));
        EXPECT_EQ(w->FrontView(), w->listView->ListView1);
    }

    // In an XML window without a selected node the browser tab sets its code
    // and the text commands off, and leaves the view in front.
    x->tvXML.SetSelectedItem(TreeNode());
    main.MdiArea()->setActiveSubWindow(x->SubWindow());
    main.EnableAllMenuItem();
    x->SelectTab(QStringLiteral("browserview"));
    EXPECT_EQ(x->miPopupContext, 6);
    EXPECT_FALSE(Enabled(main, "mnuXMLValidate"));
    EXPECT_EQ(x->FrontView(), x->listView->ListView1);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Status panel 2 shows the caret's place of the window in front: its own on
// its text tab, nothing on another tab, never the window's before it.
TEST(ViewTabs, TheCaretPlaceShownIsTheActiveWindowsOwn)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* first = OpenTestWindow(false, QStringLiteral("first.xml"), QStringLiteral("<a>\r\n\t<b></b>\r\n\t<c></c>\r\n</a>"));
    DocWindow* second = OpenTestWindow(false, QStringLiteral("second.xml"), QStringLiteral("<p></p>"));
    const auto activate = [&main](DocWindow* w) {
        main.MdiArea()->setActiveSubWindow(w->SubWindow());
        RunPending();
    };
    activate(first);
    first->SelectTab(QStringLiteral("textview"));
    first->rtxtXML->SetSelStart(int(first->rtxtXML->Text().indexOf(QStringLiteral("<c>"))) + 1);
    first->textView->rtxtXML_Click();
    ASSERT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 3 , Col 3"));
    activate(second);
    second->SelectTab(QStringLiteral("listview"));
    activate(first);
    activate(second);
    EXPECT_EQ(StatusBar1().PanelText(2), QString());
    second->SelectTab(QStringLiteral("textview"));
    second->rtxtXML->SetSelStart(0);
    second->textView->rtxtXML_Click();
    ASSERT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 1 , Col 1"));
    activate(first);
    EXPECT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 3 , Col 3"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
