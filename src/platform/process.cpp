/*
 * Starts programs detached and opens files through the desktop, behind a launcher that can be
 * swapped for another at run time.
 */
#include "platform/process.h"

#include <QDesktopServices>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace {

class SystemLauncher : public ProgramLauncher {
public:
    bool StartProgram(const ProgramStart& start) override
    {
        if (start.program.isEmpty())
            return false;
        QProcess process;
        process.setProgram(start.program);
        process.setArguments(start.arguments);
        // A set environment replaces the inherited one whole, so the variables are laid over a
        // copy of this process's own.
        if (!start.environment.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (auto it = start.environment.cbegin(); it != start.environment.cend(); ++it)
                env.insert(it.key(), it.value());
            process.setProcessEnvironment(env);
        }
        // A program that reads its standard input meets the end at once.
        process.setStandardInputFile(QProcess::nullDevice());
        return process.startDetached();
    }

    bool OpenDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

// Not owned: an installed launcher must outlive its use here.
ProgramLauncher* g_launcher = nullptr;

}  // namespace

ProgramLauncher& Launcher()
{
    static SystemLauncher system;
    return g_launcher ? *g_launcher : system;
}

void SetLauncher(ProgramLauncher* launcher) { g_launcher = launcher; }
