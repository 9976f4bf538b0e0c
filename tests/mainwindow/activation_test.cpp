// The command line, and when the main window counts as activated.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/globals.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QFileDialog>
#include <QInputDialog>
#include <gtest/gtest.h>

TEST(CommandLine, QuoteRule)
{
    struct Case {
        const char* given;
        const char* document;
    };
    const Case cases[] = {
        {R"("C:\data\a b.xml")", R"(C:\data\a b.xml)"},
        {R"(/data/a.xml")", "/data/a.xml"},                              // a closing quote only
        {R"("/data/a.xml)", "/data/a.xml"},                              // an opening quote only
        {R"("/data/a b.xml" more)", R"(/data/a b.xml" more)"},           // only the leading quote goes
        {R"(")", ""},                                                     // one quote leaves nothing
        {R"("")", ""},
        {R"(""a"")", R"("a")"},                                           // at most one at each end
        {"  /data/a.xml  ", "  /data/a.xml  "},                          // blanks are kept
        {R"( "/data/a.xml" )", R"( "/data/a.xml" )"},
        {"/data/a.xml", "/data/a.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineDocument(QString::fromUtf8(c.given)), QString::fromUtf8(c.document)) << c.given;
}

TEST(CommandLine, ArgumentsJoinedAsTheShellHandsThemOver)
{
    EXPECT_EQ(JoinCommandLine({}), QString());
    EXPECT_EQ(JoinCommandLine({QStringLiteral("/data/a.xml")}), QStringLiteral("/data/a.xml"));
    EXPECT_EQ(JoinCommandLine({QStringLiteral("/data/a b.xml")}), QStringLiteral("\"/data/a b.xml\""));
    EXPECT_EQ(JoinCommandLine({QStringLiteral("a.xml"), QStringLiteral("b c")}), QStringLiteral("a.xml \"b c\""));
    // A path with a blank comes through the quote rule whole.
    EXPECT_EQ(CommandLineDocument(JoinCommandLine({QStringLiteral("/data/a b.xml")})),
              QStringLiteral("/data/a b.xml"));
}

// The command line's document is opened at start-up and never again: later
// activations neither bring its window to the front nor open it anew. A
// relative path is the working folder's file.
TEST(CommandLine, TheDocumentIsOpenedOnceAndARelativePathIsTheWorkingFoldersFile)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir(TestDir()).mkpath(QStringLiteral("work")));
    const QString file = TestDir() + QStringLiteral("/work/rel.xml");
    WriteFile(file, "<rel/>");
    ASSERT_TRUE(QDir::setCurrent(TestDir()));
    {
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        main.CommandLine = QStringLiteral("\"work/./rel.xml\"");
        main.MDIForm_Activate();
        RunPending();
        auto* w = dynamic_cast<DocWindow*>(ActiveForm());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Tag, file);
        EXPECT_EQ(gsCurrentFile, file);
        CloseQuietly(*w);
        main.MDIForm_Activate();
        RunPending();
        EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(Responder().prompts.isEmpty());
    }
    QDir::setCurrent(before);
    const struct {
        const char* given;
        const char* opened;
    } cases[] = {
        {"a.xml", "/work/a.xml"},
        {"sub/../a.xml", "/work/sub/../a.xml"},  // made canonical when opened
        {"/abs/a.xml", "/abs/a.xml"},
        {"http://host/a.xml", "http://host/a.xml"},
        {"ftp://host/a.xml", "ftp://host/a.xml"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineDocumentPath(QString::fromUtf8(c.given), QStringLiteral("/work")),
                  QString::fromUtf8(c.opened))
            << c.given;
}

// At start-up the command line's document opens once the main window is up
// and painted: a long open would leave the window unpainted until its
// progress showed.
TEST(CommandLine, TheDocumentOpensOnceTheMainWindowIsPainted)
{
    const QString a = TestDir() + QStringLiteral("/first.xml");
    WriteFile(a, "<a/>");
    struct Order : QObject {
        bool painted = false;
        bool opened = false;
        bool paintedFirst = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && qobject_cast<frmMDIMain*>(o))
                painted = true;
            if (e->type() == QEvent::Show && qobject_cast<QMdiSubWindow*>(o) && !opened) {
                opened = true;
                paintedFirst = painted;
            }
            return false;
        }
    } order;
    qApp->installEventFilter(&order);
    frmMDIMain w;
    w.MDIForm_Load();
    w.CommandLine = a;
    w.show();
    for (int i = 0; i < 20 && !order.opened; ++i)
        RunPending();
    qApp->removeEventFilter(&order);
    ASSERT_TRUE(order.opened);
    EXPECT_TRUE(order.paintedFirst);
    EXPECT_EQ(dynamic_cast<DocWindow*>(ActiveForm())->Tag, a);
    CloseQuietly(*dynamic_cast<DocWindow*>(ActiveForm()));
}

TEST(CommandLine, NoCommandLineOpensNothing)
{
    frmMDIMain w;
    gsCurrentFile = QStringLiteral("/kept.xml");
    w.MDIForm_Activate();
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/kept.xml"));
}

TEST(Activation, OnlyComingBackFromOneOfTheProgramsForms)
{
    using K = WindowKind;
    struct Case {
        const char* what;
        std::vector<K> focus;  // the windows that take the focus, in turn
        std::vector<bool> activations;
    };
    const Case cases[] = {
        {"first focus is no activation (start-up makes its own)", {K::Main}, {false}},
        {"a modal form closes", {K::Main, K::Form, K::Main}, {false, false, true}},
        {"a message box closes", {K::Main, K::StandardDialog, K::Main}, {false, false, false}},
        {"a pop-up menu comes and goes", {K::Main, K::Transient, K::Main}, {false, false, false}},
        {"a form's own message box, then the form closes",
         {K::Main, K::Form, K::StandardDialog, K::Form, K::Main},
         {false, false, false, false, true}},
        {"a message box over the main window after a form", {K::Form, K::Main, K::StandardDialog, K::Main},
         {false, true, false, false}},
        {"two forms in turn", {K::Main, K::Form, K::Main, K::Form, K::Main}, {false, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActivationTracker t;
        std::vector<bool> got;
        for (K k : c.focus)
            got.push_back(t.FocusMovedTo(k));
        EXPECT_EQ(got, c.activations);
    }
}

TEST(Activation, WindowKinds)
{
    QWidget main;
    QDialog form;
    QMessageBox box;
    QInputDialog input;
    QFileDialog files;
    QMenu popup;
    EXPECT_EQ(ClassifyWindow(&main, &main), WindowKind::Main);
    EXPECT_EQ(ClassifyWindow(&form, &main), WindowKind::Form);
    EXPECT_EQ(ClassifyWindow(&box, &main), WindowKind::StandardDialog);
    EXPECT_EQ(ClassifyWindow(&input, &main), WindowKind::StandardDialog);
    EXPECT_EQ(ClassifyWindow(&files, &main), WindowKind::StandardDialog);
    EXPECT_EQ(ClassifyWindow(&popup, &main), WindowKind::Transient);
}

// On the real window system: focus moving to a form and back activates the
// main window, which no longer brings the command line's document back: the
// window in front stays, and a closed one stays closed.
TEST(Activation, MainWindowFollowsTheFocus)
{
    const QString a = TestDir() + QStringLiteral("/a.xml");
    const QString b = TestDir() + QStringLiteral("/b.xml");
    WriteFile(a, "<a/>");
    WriteFile(b, "<b/>");
    frmMDIMain w;
    w.MDIForm_Load();
    w.CommandLine = a;
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    // The first showing opens it.
    RunPending();
    ASSERT_EQ(w.MdiArea()->subWindowList().size(), 1);
    DocWindow* first = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Tag, a);
    DocWindow* other = nullptr;
    OpenFile(b, other);
    RunPending();
    ASSERT_NE(other, nullptr);

    auto focusOn = [](QWidget* window) {
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        RunPending();
    };
    QDialog form;
    focusOn(&form);
    form.hide();
    focusOn(&w);
    EXPECT_EQ(ActiveForm(), other);
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 2);

    CloseQuietly(*first);
    focusOn(&form);
    form.hide();
    focusOn(&w);
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(ActiveForm(), other);
    CloseQuietly(*other);
}
