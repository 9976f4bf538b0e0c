// Linked into a program beside its own main(): once its event loop has run
// for a second after start-up (the main window shown, painted and activated),
// the program prints the most memory it held ("peak_KiB n", its resident
// high-water mark) and quits as the user would.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

void QuitSoon()
{
    QTimer::singleShot(1000, qApp, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak_KiB %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(QuitSoon)
