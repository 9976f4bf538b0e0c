#include "core/commands.h"

#include "platform/inputcodes.h"

namespace {
CommandRunner& Runner()
{
    static CommandRunner runner;
    return runner;
}
}  // namespace

void RunCommand(Cmd id, int16_t viewCode, AfterStep after)
{
    // A copy: the command may take the main window, and its runner, away.
    if (const CommandRunner run = Runner(); run && id != Cmd::None)
        run(id, viewCode, after);
}

Cmd EditMenuClipboardCommand(int16_t keyCode)
{
    switch (keyCode) {
    case kKeyC: return Cmd::mnuEditCopy;
    case kKeyX: return Cmd::mnuEditCut;
    case kKeyV: return Cmd::mnuEditPaste;
    default: return Cmd::None;
    }
}

void SetCommandRunner(CommandRunner runner) { Runner() = std::move(runner); }
