#include "support/desktopsession.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// How long each program has to get ready.
constexpr int kReadyMs = 20000;

// The program started with its standard output into a pipe whose reading end
// `out` receives, its errors to nothing; it ends with this process, also
// when this one is killed. -1 when it could not be started, `failure`
// saying why.
pid_t Spawn(const std::vector<QByteArray>& argv, int& out, QString& failure)
{
    const QString name = QString::fromUtf8(argv[0]);
    int output[2];
    int started[2];  // closed by the exec; an errno written when it fails
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(started, O_CLOEXEC) != 0) {
        failure = QStringLiteral("no pipe for %1: %2").arg(name, QString::fromUtf8(strerror(errno)));
        return -1;
    }
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    const int forkError = errno;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(output[1], STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        execvp(args[0], args.data());
        const int error = errno;
        (void)!write(started[1], &error, sizeof error);
        _exit(127);
    }
    close(output[1]);
    close(started[1]);
    int error = 0;
    const bool failed = pid < 0 || read(started[0], &error, sizeof error) == ssize_t(sizeof error);
    close(started[0]);
    if (failed) {
        close(output[0]);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        failure = QStringLiteral("%1 could not be started: %2")
                      .arg(name, QString::fromUtf8(strerror(pid < 0 ? forkError : error)));
        return -1;
    }
    out = output[0];
    return pid;
}

// Reads what the program writes into `got` until `done` says it is enough;
// false when the program ends or kReadyMs pass first.
bool ReadUntil(int fd, QByteArray& got, const std::function<bool(const QByteArray&)>& done)
{
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!done(got)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= kReadyMs)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, int(kReadyMs - elapsed));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        char buffer[256];
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read <= 0)
            return done(got);
        got.append(buffer, read);
    }
    return true;
}

void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

}  // namespace

DesktopSession::~DesktopSession()
{
    Stop(m_manager);
    if (m_managerOut >= 0)
        close(m_managerOut);
    Stop(m_server);
}

bool DesktopSession::Start()
{
    // The server chooses a display no other server holds and writes its
    // number once it takes connections.
    int out = -1;
    m_server = Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, out, m_failure);
    if (m_server < 0) {
        m_failure += QStringLiteral(" (the xvfb package)");
        return false;
    }
    QByteArray number;
    const bool serving = ReadUntil(out, number, [](const QByteArray& got) { return got.contains('\n'); });
    close(out);
    if (!serving || number.trimmed().isEmpty()) {
        m_failure = QStringLiteral("Xvfb did not take connections within %1 seconds").arg(kReadyMs / 1000);
        return false;
    }
    setenv("DISPLAY", (QByteArray(":") + number.trimmed()).constData(), 1);

    // The window manager runs its start-up command once it manages the
    // screen; that command writes the mark the wait looks for. Its output
    // stays open while it runs (a write to a closed pipe would end it).
    const QByteArray mark = QByteArrayLiteral("quillnode-desktop-ready");
    m_manager = Spawn({"openbox", "--sm-disable", "--startup", "echo " + mark}, m_managerOut, m_failure);
    if (m_manager < 0) {
        m_failure += QStringLiteral(" (the openbox package)");
        return false;
    }
    QByteArray said;
    if (!ReadUntil(m_managerOut, said, [&](const QByteArray& got) { return got.contains(mark); })) {
        m_failure = QStringLiteral("openbox did not manage the screen within %1 seconds").arg(kReadyMs / 1000);
        return false;
    }
    return true;
}
