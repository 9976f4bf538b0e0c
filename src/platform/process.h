#pragma once
// Starting other programs. A program is always started by its name and an
// argument list, never through a shell, so no argument can turn into a
// command. Secrets that a program needs go into its environment, never onto
// its command line, which other users of the machine can read. Tests install
// a launcher of their own that records what would have been started.

#include <QMap>
#include <QString>
#include <QStringList>

// One program to start.
struct ProgramStart {
    QString program;        // a name looked up on the search path, or a path
    QStringList arguments;  // each passed as it stands, one argument each
    // Variables set for the program on top of this program's own environment.
    QMap<QString, QString> environment;
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the program and returns at once; the program is neither waited
    // for nor watched. False when it could not be started (not installed, not
    // executable).
    virtual bool StartProgram(const ProgramStart& start) = 0;
    // Opens a file with the desktop's program for its kind; false when that
    // could not be asked for.
    virtual bool OpenDocument(const QString& path) = 0;
};

// The launcher in use: the real one unless a test installed its own.
ProgramLauncher& Launcher();
// nullptr puts the real launcher back.
void SetLauncher(ProgramLauncher* launcher);
