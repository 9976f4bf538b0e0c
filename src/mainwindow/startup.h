#pragma once
// Small pieces of the main window's start-up that need no window: the command
// line, the address bar's arithmetic and how the main window tells a real
// activation from focus merely coming back to it.

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// Program-wide values that the main window's load creates.
extern QStringList gsFindHistory;     // find texts of the find and replace dialog
extern QStringList gsReplaceHistory;  // replacement texts of the same dialog
extern QString gsRecentFilesSection;  // settings section of the recent-file list
// The unnamed-document counters of NewXMLFile and NewSXMLFile ("new<n>.xml",
// "new<n>.xsd"): raised before each use, never lowered while the program runs.
extern int32_t giNewXMLCount;
extern int32_t giNewSXMLCount;

// Puts the values above back to their state before start-up (tests).
void ResetMainWindowGlobals();

// The program's arguments as one command line, the way a desktop shell hands
// it over: joined by blanks, an argument with a blank in it between double
// quotes.
QString JoinCommandLine(const QStringList& arguments);

// The document path of a command line: one double quote at the start and one
// at the end are removed, nothing else is trimmed or unquoted.
QString CommandLineDocument(const QString& commandLine);
// The command line's document as the program opens it: a relative path is
// taken from `workingFolder` (the folder the program was started in); an
// absolute path, a web address, another scheme's address and the empty name
// stay as they are.
QString CommandLineDocumentPath(const QString& document, const QString& workingFolder);

// Where the address bar puts its three controls, in twips. W is the pane's
// width, L the label's, N the navigation toolbar's.
struct AddressBarGeometry {
    double labelLeft = 0;
    double labelTop = 60;
    double navigateTop = 0;
    double navigateWidth = 1200;
    double comboLeft = 0;
    double comboWidth = 0;
    double navigateLeft = 0;
};
AddressBarGeometry LayOutAddressBar(double paneWidth, double labelWidth);


// The kinds of window that can hold the program's focus.
enum class WindowKind {
    Main,            // the main window (document windows live inside it)
    Form,            // one of the program's own forms, e.g. a modal dialog of a command
    StandardDialog,  // a message box, input box or file, colour, font or printer dialog
    Transient,       // a pop-up menu, drop-down list or tooltip
};
WindowKind ClassifyWindow(const QWidget* window, const QWidget* mainWindow);

// Decides, from the sequence of windows that take the focus, when the main
// window is activated: it must get the focus straight after one of the
// program's own forms had it. Coming back from a message box or a standard
// dialog, or from another application (focus leaving the program and coming
// back to the main window), is no activation.
class ActivationTracker {
public:
    // Call with each window that takes the focus; returns true when this is
    // an activation of the main window.
    bool FocusMovedTo(WindowKind kind);

private:
    bool m_known = false;
    WindowKind m_last = WindowKind::Main;
};
