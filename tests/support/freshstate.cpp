/*
 * Returns the process to a known state by running the reset of each subsystem in turn, and
 * separately levels the change marks of one window against its present content.
 */
#include "support/freshstate.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/treeclipboard.h"
#include "mainwindow/startup.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "textview/rtfcolor.h"

void ResetProgramState()
{
    ResetCoreGlobals();
    ResetMainWindowGlobals();
    ResetTextViewGlobals();
    ResetClipboardGlobals();
    lNodeKeySerial = 0;
    ForgetParseError();
    SetActiveForm(nullptr);
    StatusBar1().Clear();
}

void CountAsSaved(DocWindow& w)
{
    goParseError.reset();
    w.mbTreeChanged = false;
    // The pane's present text becomes the opening text, so the two are equal whatever was edited
    // before.
    w.msOpenText = w.rtxtXML->Text();
    if (auto* s = dynamic_cast<frmSXMLEdit*>(&w))
        s->mbIsDirectLoad = true;
}
