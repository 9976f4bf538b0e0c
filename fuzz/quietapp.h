#pragma once
// What every fuzz target starts with: the application the program's objects
// need, and no dialog and no sound (the loaders beep or ask at a parse error).

#include "platform/interaction.h"

#include <QCoreApplication>

inline void StartQuietApplication(int* argc, char*** argv)
{
    class SilentResponder : public Responder {
    public:
        Answer Respond(const Prompt&, QDialog*) override { return {}; }
    };
    static QCoreApplication app(*argc, *argv);
    static SilentResponder responder;
    SetResponder(&responder);
}
