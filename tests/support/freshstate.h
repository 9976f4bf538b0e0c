#pragma once
// What the test main and the soak share: the program's globals put back to
// their state at start, and a window made ready to close without its save
// question. Neither needs GoogleTest.

class DocWindow;

// The program-wide values of every subsystem as they are when the program
// starts: settings values, histories, counters, the clipboard protocol, the
// key serial, the parse error, the active window and the status bar.
void ResetProgramState();

// The window's document counts as saved, whatever it holds, so that closing
// it asks nothing.
void CountAsSaved(DocWindow& w);
