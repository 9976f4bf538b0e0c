#pragma once
// What the window benchmarks share: a main window with settings and documents
// in a folder of this run only, closing a window until it is freed, and the
// process's memory.

#include "mainwindow/frmmdimain.h"
#include "platform/settingsstore.h"
#include "docwindow/docwindow.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

struct BenchSetting {
    QTemporaryDir dir;
    std::unique_ptr<frmMDIMain> main;
    BenchSetting()
    {
        SetSettingsFolder(dir.path() + QStringLiteral("/settings"));
        main = std::make_unique<frmMDIMain>();
        main->MDIForm_Load();
        main->resize(1200, 800);
        main->show();
        QApplication::processEvents();
    }
};

// Made on first use, gone with the application (its windows need it).
inline BenchSetting& BenchEnv()
{
    static BenchSetting* env = nullptr;
    if (!env) {
        env = new BenchSetting;
        qAddPostRoutine([] {
            delete env;
            env = nullptr;
        });
    }
    return *env;
}

// Closes the window and frees it; false when it is still there.
inline bool CloseBenchWindow(DocWindow* w)
{
    const QPointer<DocWindow> window = w;
    if (w && w->SubWindow())
        w->SubWindow()->close();
    QApplication::processEvents();
    // processEvents leaves objects waiting for deletion alone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

// The process's resident memory now and at its highest, in MiB.
inline double ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
