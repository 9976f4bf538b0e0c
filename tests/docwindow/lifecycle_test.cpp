// A document window's life: its state after loading, activation, focus and
// closing, with two windows of each kind; a schema opened from a file.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/xmlparse.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/units.h"
#include "platform/xmldom.h"
#include "textview/textview.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

bool Enabled(frmMDIMain& main, const char* name) { return EnabledFlag(main.MenuItem(QString::fromLatin1(name))); }

void Activate(frmMDIMain& main, DocWindow* w)
{
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
}

QStringList TabKeys(const DocWindow* w)
{
    QStringList keys;
    for (int i = 0; i < w->tbsXML->count(); ++i)
        keys << w->tbsXML->tabData(i).toString();
    return keys;
}

}  // namespace

TEST(WindowLife, StateAfterLoading)
{
    MainWindowHolder holder;
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>"));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<a/>"));
    EXPECT_EQ(TabKeys(x), QStringList({"listview", "textview", "tableview", "browserview", "schema"}));
    EXPECT_EQ(TabKeys(s), QStringList({"listview", "compactview", "textview", "tableview", "browserview"}));
    for (DocWindow* w : {x, s}) {
        EXPECT_EQ(w->miPopupContext, 1);
        EXPECT_EQ(w->iLeftPanelWidth, 3000);
        EXPECT_EQ(w->iLeftTextWidth, 1000000);
        EXPECT_FALSE(w->mbTreeChanged);
        EXPECT_EQ(w->msOpenText, w->rtxtXML->Text());
        EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("listview"));
        EXPECT_EQ(w->FrontView(), w->listView->ListView1);
        const QHeaderView* header = w->listView->ListView1->ReportView()->header();
        EXPECT_EQ(header->sectionSize(0), TwipsToPixelsX(2000));
        EXPECT_EQ(header->sectionSize(1), TwipsToPixelsX(6000));
        EXPECT_EQ(header->sectionSize(2), TwipsToPixelsX(4000));
        EXPECT_EQ(w->textView->UndoStack().size(), 1u);
        EXPECT_FALSE(w->textView->FirstFocusDone());
        // The list shows the root's content after the activation.
        EXPECT_EQ(w->listView->ListView1->Tag, w->tvXML.Root().Key());
        EXPECT_EQ(w->listView->ItemCount(), 1);
    }
}

TEST(WindowLife, ANewWindowFitsTheMainWindowsClientArea)
{
    MainWindowHolder holder;
    // A main window whose client area is smaller than a window's design size:
    // the window takes the area's size.
    holder.main().resize(700, 500);
    RunPending();
    DocWindow* w = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>"));
    const QRect area = holder.main().MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(w->SubWindow()->geometry())) << area.width() << "x" << area.height();
    EXPECT_TRUE(w->SubWindow()->contentsRect().contains(w->tbsXML->mapTo(w->SubWindow(), w->tbsXML->rect().bottomRight())));
    // A large client area leaves the design size.
    holder.main().resize(2000, 1400);
    RunPending();
    DocWindow* big = OpenTestWindow(false, QStringLiteral("new2.xml"), QStringLiteral("<a/>"));
    EXPECT_EQ(big->SubWindow()->size(), QSize(TwipsToPixelsX(12000), TwipsToPixelsY(7000)));
    // New windows cascade from the top left, each a title bar lower than the
    // one before, and start again at the top left before leaving the area.
    holder.main().resize(1100, 760);
    RunPending();
    const QRect wide = holder.main().MdiArea()->viewport()->rect();
    QPoint last = big->SubWindow()->pos();
    bool wrapped = false;
    for (int i = 3; i <= 40 && !wrapped; ++i) {
        DocWindow* next = OpenTestWindow(false, QStringLiteral("new%1.xml").arg(i), QStringLiteral("<a/>"));
        const QPoint at = next->SubWindow()->pos();
        EXPECT_TRUE(wide.contains(next->SubWindow()->geometry())) << i;
        wrapped = at == QPoint(0, 0);
        if (!wrapped) {
            EXPECT_GT(at.x(), last.x()) << i;
            EXPECT_EQ(at.x(), at.y()) << i;
        }
        last = at;
    }
    EXPECT_TRUE(wrapped);
}

TEST(WindowLife, ActivationWithTwoWindowsOfEachKind)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString localXml = TestDir() + QStringLiteral("/a.xml");
    const QString localXsd = TestDir() + QStringLiteral("/s.xsd");
    const QString schemaText = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                              "<xs:element name=\"e\"/></xs:schema>");
    DocWindow* x1 = OpenTestWindow(false, localXml, QStringLiteral("<a><b/></a>"));
    DocWindow* x2 = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<c><d/></c>"));
    DocWindow* s1 = OpenTestWindow(true, localXsd, schemaText);
    DocWindow* s2 = OpenTestWindow(true, QStringLiteral("https://example.org/s.xsd"), schemaText);
    EXPECT_EQ(ActiveForm(), s2);

    struct Step {
        DocWindow* window;
        QString name;
        QString address;
    };
    const Step steps[] = {{x1, localXml, localXml},
                          {s1, localXsd, localXsd},
                          {x2, QStringLiteral("new1.xml"), QString()},
                          {s2, QStringLiteral("https://example.org/s.xsd"), QStringLiteral("https://example.org/s.xsd")},
                          {x1, localXml, localXml}};
    for (const Step& step : steps) {
        DocWindow* w = step.window;
        // A node selected before does not survive the activation.
        w->tvXML.Root().Child().SetSelected(true);
        gsCurrentFile = QStringLiteral("elsewhere");
        main.cmbAddress->setEditText(QStringLiteral("typed"));
        Activate(main, w);
        EXPECT_EQ(ActiveForm(), w);
        EXPECT_EQ(gsCurrentFile, step.name);
        EXPECT_EQ(w->Tag, step.name);
        EXPECT_EQ(w->Caption(), step.name);
        EXPECT_EQ(w->SubWindow()->windowTitle(), step.name);
        EXPECT_EQ(w->tvXML.SelectedItem(), w->tvXML.Root());
        EXPECT_TRUE(w->tvXML.Root().Expanded());
        EXPECT_EQ(main.cmbAddress->currentText(), step.address);
        const bool xml = !w->IsSchemaWindow();
        EXPECT_TRUE(Enabled(main, "mnuFileSave"));
        EXPECT_EQ(Enabled(main, "mnuSchema"), !xml);
        EXPECT_EQ(Enabled(main, "mnuXSD"), !xml);
        EXPECT_EQ(Enabled(main, "mnuViewSchema"), xml);
        EXPECT_EQ(Enabled(main, "mnuViewCompact"), !xml);
        EXPECT_EQ(Enabled(main, "mnuTExpToText"), xml);
        EXPECT_FALSE(Enabled(main, "mnuTCDBSOnSchema"));
        EXPECT_FALSE(Enabled(main, "mnuTHtmlToXml2"));
        EXPECT_EQ(Enabled(main, "mnuGotoSchema"), xml);
    }

    // An XML window's activation empties the parse error, a schema window's
    // leaves it (the focus that comes with a real activation empties it).
    for (DocWindow* w : {x1, s1}) {
        goParseError = std::make_shared<const XmlParseError>();
        w->Form_Activate();
        EXPECT_EQ(goParseError == nullptr, !w->IsSchemaWindow());
    }

    // The document's name comes from the tree's root.
    x2->tvXML.Root().SetText(QStringLiteral("/d/renamed.xml"));
    Activate(main, x2);
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/d/renamed.xml"));
    EXPECT_EQ(x2->Caption(), QStringLiteral("/d/renamed.xml"));
    EXPECT_EQ(main.cmbAddress->currentText(), QStringLiteral("/d/renamed.xml"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(WindowLife, FocusAndClick)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("/d/a.xml"), QStringLiteral("<a/>"));
    auto* s = static_cast<frmSXMLEdit*>(OpenTestWindow(true, QStringLiteral("/d/s.xsd"), QStringLiteral("<a/>")));
    for (DocWindow* w : {static_cast<DocWindow*>(x), static_cast<DocWindow*>(s)}) {
        gsCurrentFile = QStringLiteral("elsewhere");
        goParseError = std::make_shared<const XmlParseError>();
        main.DisableAllMenuItem();
        w->Form_GotFocus();
        EXPECT_EQ(gsCurrentFile, w->tvXML.Root().Text());
        EXPECT_EQ(goParseError, nullptr);
        EXPECT_EQ(Enabled(main, "mnuSchema"), w->IsSchemaWindow());
        goParseError = std::make_shared<const XmlParseError>();
        w->Form_LostFocus();
        EXPECT_EQ(goParseError, nullptr);
    }
    main.DisableAllMenuItem();
    s->Form_Click();
    EXPECT_TRUE(Enabled(main, "mnuSchema"));
    EXPECT_TRUE(Enabled(main, "mnuViewCompact"));
    EXPECT_FALSE(Enabled(main, "mnuViewSchema"));

    // An empty tree leaves gsCurrentFile alone.
    x->tvXML.Clear();
    gsCurrentFile = QStringLiteral("kept");
    x->Form_GotFocus();
    EXPECT_EQ(gsCurrentFile, QStringLiteral("kept"));
}

// Focus that goes to a dialog or message box of the program and comes back
// is not the window losing and getting it: a pending parse error stays.
TEST(WindowLife, FocusVisitingADialogIsNoFocusChangeOfTheWindow)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    DocWindow* a = OpenTestWindow(false, QStringLiteral("/d/a.xml"), QStringLiteral("<a/>"));
    DocWindow* b = OpenTestWindow(false, QStringLiteral("/d/b.xml"), QStringLiteral("<b/>"));
    b->tvXMLView->setFocus();
    RunPending();
    ASSERT_TRUE(b->tvXMLView->hasFocus());
    goParseError = std::make_shared<const XmlParseError>();

    QDialog box(&main);
    auto* edit = new QLineEdit(&box);
    box.show();
    QApplication::setActiveWindow(&box);
    edit->setFocus();
    RunPending();
    ASSERT_TRUE(edit->hasFocus());
    box.hide();
    QApplication::setActiveWindow(&main);
    b->tvXMLView->setFocus();
    RunPending();
    ASSERT_TRUE(b->tvXMLView->hasFocus());
    EXPECT_NE(goParseError, nullptr);

    // Moving to another window or to the address box is.
    gsCurrentFile = QStringLiteral("elsewhere");
    a->tvXMLView->setFocus();
    RunPending();
    EXPECT_EQ(goParseError, nullptr);
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/d/a.xml"));
    goParseError = std::make_shared<const XmlParseError>();
    main.cmbAddress->setFocus();
    RunPending();
    EXPECT_EQ(goParseError, nullptr);
}

// A parse error of a document's text reported in status panel 1 (the quiet
// parse after an Undo of typed markup) goes with its document: closed
// (File > Close, not saved) or left for another window (the Window menu),
// the next window in front shows no error that it does not have.
TEST(WindowLife, AParseErrorInTheStatusBarGoesWithItsDocument)
{
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "left");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QApplication::setActiveWindow(&main);
        const QString pathB = TestDir() + QStringLiteral("/b.xml");
        const QString pathA = TestDir() + QStringLiteral("/a.xml");
        WriteFile(pathB, "<b/>");
        WriteFile(pathA, "<a><c/></a>");
        DocWindow* b = OpenFileWindow(pathB);
        DocWindow* a = OpenFileWindow(pathA);
        ASSERT_TRUE(a && b);
        ClickTab(a, QStringLiteral("textview"));
        a->rtxtXML->SetFocus();
        a->rtxtXML->SetSelStart(3);
        QTest::keyClicks(a->rtxtXML, QStringLiteral("<x"));
        ChooseMenuItem(main, "mnuEditUndo");
        ASSERT_TRUE(StatusBar1().PanelText(1).startsWith(QStringLiteral("ErrorCode:")))
            << StatusBar1().PanelText(1).toStdString();
        if (close) {
            Responder().Button(vbNo);
            ChooseMenuItem(main, "mnuFileClose");
        } else {
            emit main.mnuWindow->aboutToShow();
            QAction* choice = nullptr;
            for (QAction* action : main.mnuWindow->actions())
                if (action->text().contains(QStringLiteral("b.xml")))
                    choice = action;
            ASSERT_TRUE(choice);
            choice->trigger();
        }
        RunPending();
        EXPECT_EQ(ActiveForm(), static_cast<DocForm*>(b));
        EXPECT_EQ(StatusBar1().PanelText(1).toStdString(), "");
        EXPECT_EQ(goParseError, nullptr);
        EXPECT_EQ(Responder().Pending(), 0u);
        Responder().prompts.clear();
    }
}

TEST(WindowLife, ClosingPutsTheMenusInTheNoDocumentStateAndKeepsRecentFiles)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString local = TestDir() + QStringLiteral("/a.xml");
    const QString url = QStringLiteral("http://example.org/b.xml");
    DocWindow* unnamed = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<n/>"));
    DocWindow* fromUrl = OpenTestWindow(true, url, QStringLiteral("<u/>"));
    DocWindow* fromFile = OpenTestWindow(false, local, QStringLiteral("<a/>"));
    DocWindow* other = OpenTestWindow(true, QStringLiteral("new2.xsd"), QStringLiteral("<s/>"));

    Activate(main, fromFile);
    ASSERT_TRUE(fromFile->SubWindow()->close());
    // The next window's tree takes the focus at once and sets its menus; the
    // no-document state shows once the last window is closed (below).
    EXPECT_TRUE(Enabled(main, "mnuFileOpen"));
    EXPECT_EQ(main.cmbAddress->currentText(), local);
    EXPECT_EQ(GetSetting(gsAppName, gsRecentFilesSection, QStringLiteral("RecentFile1")), local);
    EXPECT_EQ(main.mnuFileMRU(1)->data().toString(), local);
    EXPECT_GE(main.cmbAddress->findText(local, Qt::MatchExactly), 0);
    RunPending();
    // Another window takes over and sets the menus again.
    EXPECT_NE(ActiveForm(), nullptr);
    EXPECT_NE(ActiveForm(), static_cast<DocForm*>(fromFile));
    EXPECT_TRUE(Enabled(main, "mnuFileSave"));

    Activate(main, fromUrl);
    ASSERT_TRUE(fromUrl->SubWindow()->close());
    EXPECT_EQ(GetSetting(gsAppName, gsRecentFilesSection, QStringLiteral("RecentFile1")), url);
    EXPECT_EQ(GetSetting(gsAppName, gsRecentFilesSection, QStringLiteral("RecentFile2")), local);
    RunPending();

    Activate(main, unnamed);
    ASSERT_TRUE(unnamed->SubWindow()->close());
    EXPECT_EQ(main.cmbAddress->currentText(), QStringLiteral("new1.xml"));
    EXPECT_EQ(GetSetting(gsAppName, gsRecentFilesSection, QStringLiteral("RecentFile1")), url);
    EXPECT_EQ(main.cmbAddress->findText(QStringLiteral("new1.xml"), Qt::MatchExactly), -1);
    const int listed = main.cmbAddress->count();
    RunPending();

    ASSERT_TRUE(other->SubWindow()->close());
    RunPending();
    EXPECT_EQ(ActiveForm(), nullptr);
    EXPECT_EQ(main.cmbAddress->count(), listed);
    EXPECT_FALSE(Enabled(main, "mnuFileSave"));
    // With no window to take undo and redo from, enabling all menus enables
    // them and reports the missing window under its own name.
    gbDebug = true;
    main.EnableAllMenuItem();
    gbDebug = false;
    EXPECT_TRUE(Enabled(main, "mnuFileSave"));
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().Messages()[0].text.startsWith(QStringLiteral("Module name:frmMDIMain.EnableAllMenuItem\r\n")));
    Responder().prompts.clear();
    main.DisableAllMenuItem();

    // A window opened after the last one closed is activated like any other.
    DocWindow* next = OpenTestWindow(false, QStringLiteral("new3.xml"), QStringLiteral("<z/>"));
    EXPECT_EQ(ActiveForm(), next);
    EXPECT_TRUE(Enabled(main, "mnuFileSave"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(WindowLife, SchemaFromAFileIsCompiledAsItIsAndNotWritten)
{
    MainWindowHolder holder;
    const QString part = TestDir() + QStringLiteral("/part.xsd");
    const QString good = TestDir() + QStringLiteral("/good.xsd");
    const QString bad = TestDir() + QStringLiteral("/bad.xsd");
    WriteFile(part, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                    "<xs:simpleType name=\"code\"><xs:restriction base=\"xs:string\"/></xs:simpleType></xs:schema>");
    const QByteArray goodBytes = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                                 "<xs:include schemaLocation=\"part.xsd\"/>\r\n"
                                 "<xs:element name=\"e\" type=\"code\"/>\r\n</xs:schema>";
    const QByteArray badBytes = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                                "<xs:element name=\"e\" type=\"nosuchtype\"/>\r\n</xs:schema>";
    WriteFile(good, goodBytes);
    WriteFile(bad, badBytes);

    // A schema whose include is a local file compiles without a word.
    OpenTestWindow(true, good, QString::fromUtf8(goodBytes));
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ReadFile(good), goodBytes);

    OpenTestWindow(true, bad, QString::fromUtf8(badBytes));
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("Schema error!"));
    EXPECT_TRUE(Responder().Messages()[0].text.contains(QStringLiteral("nosuchtype")));
    EXPECT_EQ(ReadFile(bad), badBytes);

    // An import from the network is never fetched.
    const QString remote = TestDir() + QStringLiteral("/remote.xsd");
    const QByteArray remoteBytes = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                   "<xs:import namespace=\"urn:r\" schemaLocation=\"http://127.0.0.1:9/r.xsd\"/>"
                                   "</xs:schema>";
    WriteFile(remote, remoteBytes);
    const int refused = XmlRefusedExternalLoads();
    QString error;
    CompileSchemaFile(remote, error);
    EXPECT_GT(XmlRefusedExternalLoads(), refused);
}

// Once a window is being destroyed, events that still reach its tree run
// none of the tree's handlers: they would work on a window that is gone.
TEST(WindowLife, EventsToTheTreeOfAWindowBeingDestroyedRunNoHandler)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTestWindow(false, QStringLiteral("/d/a.xml"), QStringLiteral("<a><b/></a>"));
    QPointer<QTreeView> view = w->tvXMLView;
    bool sent = false;
    // The left panel goes after the window's own destructor has run.
    QObject::connect(w->pctLeft, &QObject::destroyed, [&] {
        if (!view)
            return;
        main.DisableAllMenuItem();
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(view, &in);
        sent = true;
    });
    gbDebug = true;
    delete w->SubWindow();
    RunPending();
    EXPECT_TRUE(sent);
    EXPECT_FALSE(Enabled(main, "mnuEditCopy"));
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('\n')).toStdString();
}

// A new window is the active form before it takes the focus: opening a
// document reports nothing, also in debug mode.
TEST(WindowLife, OpeningReportsNoErrorInDebugMode)
{
    MainWindowHolder holder;
    gbDebug = true;
    for (bool schema : {false, true}) {
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("/d/s.xsd") : QStringLiteral("/d/a.xml"),
                                      QStringLiteral("<a/>"));
        EXPECT_EQ(ActiveForm(), static_cast<DocForm*>(w));
    }
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('\n')).toStdString();
}

// A schema window without a baseline (its save dialog was cancelled while it
// was built) takes its text as the baseline at its next activation and then
// closes without a question; an XML window's activation takes none.
TEST(WindowLife, ASchemaWindowWithoutABaselineTakesItsTextAtTheNextActivation)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* x = OpenTestWindow(false, QStringLiteral("new1.xml"), QStringLiteral("<a/>"));
    DocWindow* s = OpenTestWindow(true, QStringLiteral("new1.xsd"),
                                  QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    for (DocWindow* w : {x, s}) {
        Activate(main, w == x ? s : x);
        w->msOpenText.clear();
        Activate(main, w);
        EXPECT_EQ(w->msOpenText, w->IsSchemaWindow() ? w->rtxtXML->Text() : QString());
    }
    EXPECT_TRUE(s->SubWindow()->close());
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('\n')).toStdString();
}

namespace {

// A window whose browser tab has shown the document in a temporary file.
class BrowsedWindow : public frmXMLEdit {
public:
    void SetTempFile(const QString& path) { msTempFile = path; }
};

}  // namespace

TEST(WindowLife, ClosingDeletesTheBrowsersTemporaryFileOnly)
{
    MainWindowHolder holder;
    const QString temp = TestDir() + QStringLiteral("/shown.xml");
    const QString other = TestDir() + QStringLiteral("/other.xml");
    WriteFile(temp, "<a/>");
    WriteFile(other, "<a/>");
    for (const bool browsed : {false, true}) {
        BrowsedWindow w;
        w.Form_Load();
        if (browsed)
            w.SetTempFile(temp);
        int16_t cancel = 0;
        w.Form_Unload(cancel);
        EXPECT_EQ(cancel, 0);
        EXPECT_EQ(QFile::exists(temp), !browsed);
        EXPECT_TRUE(QFile::exists(other));
    }
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('\n')).toStdString();
}
