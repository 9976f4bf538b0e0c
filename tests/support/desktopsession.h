#pragma once
// A desktop of the test program's own, for the tests that must see what a
// user's session shows (tests/desktop): an X server (Xvfb) on a display that
// no one else uses and a window manager (openbox) on it. There a window is
// activated by the window manager, a modal box takes the activation from the
// main window, and the window manager gives it back only after the box has
// closed, as on a user's desktop; the program runs on Qt's xcb platform.
// The offscreen platform of the other tests does none of this.

#include <QString>
#include <sys/types.h>

class DesktopSession {
public:
    DesktopSession() = default;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    // The window manager and the server stop (they end with the process
    // also when it is killed).
    ~DesktopSession();

    // Starts the server and, once it takes connections, the window manager,
    // and returns once that manages the screen, DISPLAY naming the server
    // from then on. False, with Failure() saying why, when either does not
    // start within its time (a package missing, scripts/setup.sh installs
    // them).
    bool Start();
    const QString& Failure() const { return m_failure; }

private:
    pid_t m_server = -1;
    pid_t m_manager = -1;
    int m_managerOut = -1;  // the reading end of the window manager's output
    QString m_failure;
};
