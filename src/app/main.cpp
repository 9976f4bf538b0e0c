// Quillnode: a desktop editor for XML documents and XML Schema documents.

#include "mainwindow/frmabout.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // Without a display, start on the offscreen platform rather than fail.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "quillnode: no display found; running offscreen (use scripts/run.sh to get Xvfb)\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillnode"));
    QApplication::setOrganizationName(QStringLiteral("Quillnode"));
    QApplication::setApplicationVersion(VersionNumber());

    frmMDIMain mainWindow;
    // The command line as the platform hands it over.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    mainWindow.CommandLine = JoinCommandLine(args);
    mainWindow.MDIForm_Load();
    mainWindow.show();
    return app.exec();
}
