#pragma once
// The one road by which a document enters a document window.

#include <QString>

class DocWindow;

// Reads the document by its path or URL. With no window given it opens the
// document in a window of its own (the one already showing that name is
// brought to the front) and leaves that window in `window`; a document that
// cannot be read offers to start a new empty one under that name. With a
// window given, the document is reloaded into it. Reading a large document
// is long work (LongWork) that the user may cancel: no window is made then,
// and a window reloaded stays as it was. Never throws, but a cancel of work
// it is part of, which it throws on.
void OpenFile(const QString& path, DocWindow*& window);
