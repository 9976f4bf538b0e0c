// The command line, and when the main window counts as activated.

#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"

#include <QApplication>
#include <QDialog>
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

TEST(CommandLine, EachActivationTakesTheDocumentAgain)
{
    frmMDIMain w;
    // The documents do not exist: each opening tells so and asks to start a
    // new one (the empty path is no name at all and is only asked about).
    Responder().Button(vbOK).Button(vbNo).Button(vbOK).Button(vbNo).Button(vbNo);
    w.CommandLine = QStringLiteral("\"/data/a b.xml\"");
    w.MDIForm_Activate();
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/data/a b.xml"));
    gsCurrentFile = QStringLiteral("/elsewhere.xml");
    w.MDIForm_Activate();
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/data/a b.xml"));

    // One double quote: still handed on, as an empty path.
    w.CommandLine = QStringLiteral("\"");
    w.MDIForm_Activate();
    EXPECT_EQ(gsCurrentFile, QString());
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
// main window; focus coming back from a message box does not.
TEST(Activation, MainWindowFollowsTheFocus)
{
    frmMDIMain w;
    // The missing document, at each activation: told, then not created.
    Responder().Button(vbOK).Button(vbNo).Button(vbOK).Button(vbNo);
    w.CommandLine = QStringLiteral("/data/a.xml");
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    // The first showing activates once.
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/data/a.xml"));
    gsCurrentFile.clear();

    auto focusOn = [](QWidget* window) {
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    };
    QMessageBox box;
    focusOn(&box);
    focusOn(&w);
    EXPECT_TRUE(gsCurrentFile.isEmpty());

    QDialog form;
    focusOn(&form);
    focusOn(&w);
    EXPECT_EQ(gsCurrentFile, QStringLiteral("/data/a.xml"));
}
