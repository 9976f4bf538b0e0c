#pragma once
// A launcher that records the programs the program would start, for the
// length of one test.

#include "platform/process.h"

#include <QList>
#include <QStringList>

class FakeLauncher : public ProgramLauncher {
public:
    FakeLauncher() { SetLauncher(this); }
    ~FakeLauncher() override { SetLauncher(nullptr); }

    bool StartProgram(const ProgramStart& start) override
    {
        started << start;
        return installed;
    }
    bool OpenDocument(const QString& path) override
    {
        opened << path;
        return installed;
    }

    bool installed = false;  // the normal case here: no such program
    QList<ProgramStart> started;
    QStringList opened;
};
