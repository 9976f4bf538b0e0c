// The one main of every test executable: offscreen, or on a desktop of its
// own for the desktop tests (built with QN_DESKTOP_SESSION, desktopsession.h).

#include "support/testsupport.h"

#include "support/desktopsession.h"
#include "support/freshstate.h"

#include "core/docform.h"
#include "core/globals.h"
#include "mainwindow/startup.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/treeclipboard.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "textview/rtfcolor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Both live from OnTestStart to OnTestEnd. Responder() and TestDir() dereference them unchecked,
// so they may be called only while a test runs.
std::unique_ptr<ScriptedResponder> g_responder;
std::unique_ptr<QTemporaryDir> g_testDir;

QString KindName(Prompt::Kind k)
{
    switch (k) {
    case Prompt::Kind::Message: return QStringLiteral("message box");
    case Prompt::Kind::Input: return QStringLiteral("input box");
    case Prompt::Kind::OpenFile: return QStringLiteral("open dialog");
    case Prompt::Kind::SaveFile: return QStringLiteral("save dialog");
    case Prompt::Kind::Color: return QStringLiteral("colour dialog");
    case Prompt::Kind::Font: return QStringLiteral("font dialog");
    case Prompt::Kind::Printer: return QStringLiteral("printer dialog");
    case Prompt::Kind::Form: return QStringLiteral("form");
    }
    return {};
}

// Puts the program back to its state at start for each test.
class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // The order counts: the folder is made first, the settings folder and the responder are
        // set next, and the reset runs last, with the new test's surroundings already in place.
        g_testDir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(g_testDir->path() + QStringLiteral("/settings"));
        SetSettingsFolder(g_testDir->path() + QStringLiteral("/settings"));
        g_responder = std::make_unique<ScriptedResponder>();
        SetResponder(g_responder.get());
        ResetProgramState();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Close whatever windows the test left before its folder goes.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Runs while the responder is still installed, so a question raised by a closing window is
        // recorded and reported below instead of meeting no responder.
        QApplication::processEvents();
        if (g_responder) {
            for (const QString& p : g_responder->problems)
                ADD_FAILURE() << p.toStdString();
            if (g_responder->Pending() > 0)
                ADD_FAILURE() << g_responder->Pending() << " scripted answer(s) were never asked for";
        }
        // The program is given a bare pointer, so it is taken back before the responder is
        // destroyed. The settings folder is likewise unset before the directory is removed.
        SetResponder(nullptr);
        g_responder.reset();
        SetSettingsFolder(QString());
        g_testDir.reset();
    }
};

}  // namespace

ScriptedResponder& ScriptedResponder::Button(int button)
{
    Answer a;
    a.button = button;
    m_script.push_back({Scripted::Kind::Button, a});
    return *this;
}

ScriptedResponder& ScriptedResponder::Button(int button, std::function<void()> whileAsked)
{
    // Queues the plain answer first, then hangs the callback on the entry just added at the back.
    Button(button);
    m_script.back().whileAsked = std::move(whileAsked);
    return *this;
}

ScriptedResponder& ScriptedResponder::Text(const QString& text)
{
    Answer a;
    a.text = text;
    m_script.push_back({Scripted::Kind::Text, a});
    return *this;
}

ScriptedResponder& ScriptedResponder::File(const QString& path, int filterIndex)
{
    Answer a;
    a.text = path;
    a.filterIndex = filterIndex;
    m_script.push_back({Scripted::Kind::File, a});
    return *this;
}

ScriptedResponder& ScriptedResponder::Colour(int colour)
{
    Answer a;
    a.value = colour;
    m_script.push_back({Scripted::Kind::Colour, a});
    return *this;
}

ScriptedResponder& ScriptedResponder::Cancel()
{
    Answer a;
    // Set along with `button`, so a caller sees the cancel whether it reads the flag or the
    // button.
    a.cancelled = true;
    a.button = vbCancel;
    m_script.push_back({Scripted::Kind::Cancel, a});
    return *this;
}

ScriptedResponder& ScriptedResponder::Form(std::function<int(QDialog&)> action)
{
    Answer a;
    a.form = std::move(action);
    m_script.push_back({Scripted::Kind::Form, a});
    return *this;
}

// Answers from the front of the script when that entry suits the prompt. Otherwise an OK-only box
// gets a default Answer, and any other prompt is noted as a problem and cancelled, so the test
// runs on and fails in OnTestEnd.
Answer ScriptedResponder::Respond(const Prompt& prompt, QDialog*)
{
    prompts.append(prompt);
    // The low three bits of the style hold the button set, the higher ones icons and the like:
    // style 64 gives 0, which is vbOKOnly, while 68 gives 4, which is not.
    const bool okOnly = prompt.kind == Prompt::Kind::Message && (prompt.style & 0x7) == vbOKOnly;
    // Cancel suits any kind of prompt. Font and printer dialogs have no answer kind of their own
    // and take a Text.
    auto fits = [&](Scripted::Kind k) {
        switch (prompt.kind) {
        case Prompt::Kind::Message: return k == Scripted::Kind::Button || k == Scripted::Kind::Cancel;
        case Prompt::Kind::Input: return k == Scripted::Kind::Text || k == Scripted::Kind::Cancel;
        case Prompt::Kind::OpenFile:
        case Prompt::Kind::SaveFile: return k == Scripted::Kind::File || k == Scripted::Kind::Cancel;
        case Prompt::Kind::Color: return k == Scripted::Kind::Colour || k == Scripted::Kind::Cancel;
        case Prompt::Kind::Font:
        case Prompt::Kind::Printer: return k == Scripted::Kind::Text || k == Scripted::Kind::Cancel;
        case Prompt::Kind::Form: return k == Scripted::Kind::Form || k == Scripted::Kind::Cancel;
        }
        return false;
    };
    // An entry that does not fit stays at the front, so one mismatch can also show up as an unused
    // answer at the end. An OK-only box takes just a Button; a scripted Cancel is left for a later
    // prompt.
    if (!m_script.empty() && fits(m_script.front().kind) &&
        !(okOnly && m_script.front().kind != Scripted::Kind::Button)) {
        Answer a = m_script.front().answer;
        // Taken out and popped before it runs, because the callback may raise a prompt itself or
        // script more answers. A nested prompt then meets the next entry, not this one again.
        const std::function<void()> look = std::move(m_script.front().whileAsked);
        m_script.pop_front();
        if (look)
            look();
        return a;
    }
    if (okOnly)
        return Answer{};
    problems << QStringLiteral("%1 without a scripted answer: \"%2\" (title \"%3\")")
                    .arg(KindName(prompt.kind), prompt.text, prompt.title);
    Answer fallback;
    fallback.cancelled = true;
    fallback.button = vbCancel;
    return fallback;
}

QList<Prompt> ScriptedResponder::Messages() const
{
    QList<Prompt> out;
    for (const Prompt& p : prompts)
        if (p.kind == Prompt::Kind::Message)
            out << p;
    return out;
}

QStringList ScriptedResponder::MessageTexts() const
{
    QStringList out;
    for (const Prompt& p : Messages())
        out << p.text;
    return out;
}

ScriptedResponder& Responder() { return *g_responder; }
QString TestDir() { return g_testDir->path(); }
QString FixturePath(const QString& name) { return QStringLiteral(QN_FIXTURES_DIR "/") + name; }

// The ASSERT macros need a function returning void, and they leave only this function: after a
// failure the calling test carries on unless it checks for one.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    // Ignored before the limit drops, since the signal's default action ends the process. With it
    // ignored, a write past the limit returns an error instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_old = limit.rlim_cur;
    // Only the soft limit changes. The hard limit goes back as it was read, which lets the
    // destructor raise the soft one again without special rights.
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    // Undoes the constructor in reverse: the limit goes up first, so the old handler is not back
    // in force while the low limit still holds.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_old);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

int main(int argc, char** argv)
{
    // A private runtime folder, whatever the caller's session has.
    QTemporaryDir runtimeDir;
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The environment has to be complete before QApplication is constructed, as Qt chooses its
    // platform from it there. `runtimeDir` is declared before `app`, so the folder is removed only
    // after the application is gone.
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (runtimeDir.path() + QStringLiteral("/config")).toLocal8Bit());
#ifdef QN_DESKTOP_SESSION
    // The desktop tests: on a desktop of their own, which outlives the
    // application. Without it they fail, saying why.
    DesktopSession desktop;
    if (!desktop.Start()) {
        std::fprintf(stderr, "No desktop for the tests: %s\n", qPrintable(desktop.Failure()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
#else
    // Offscreen, whatever the caller's session has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Run as root, the browser view's engine starts only without its sandbox,
    // as scripts/test.sh runs it; never for another user.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillnode"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    // GoogleTest owns the listener appended above and deletes it. The tests run while `app` is
    // alive, which the listener's window closing relies on.
    return RUN_ALL_TESTS();
}
