#pragma once
// Program-wide values of the document core. They keep the names the rules give
// them; the main window's load and LoadSettings fill them in.

#include <QString>
#include <cstdint>

// Start-up values.
extern bool gbDebug;         // the setting "Debug" is exactly "1": errors are shown
extern QString gsAppName;    // application name of the settings store ("Quillnode")
extern QString gsAppPath;    // the program's folder, ending with a separator
extern QString gsCurrentFile;  // path or unnamed-document name of the document in hand

// Settings values, loaded by LoadSettings, written by the options dialog.
extern QString gsEncoding;
extern int16_t giTreeNodeTextShowLength;
extern int16_t giTreeToolTipShowLength;
extern int16_t giUndoSteps;
extern int32_t glSlashColor;
extern int32_t glCommentColor;
extern int32_t glGLColor;
extern int32_t glEqualColor;
extern QString gsTextName;
extern double gdTextSize;

// The settings section that holds them all.
inline const QString kAppInternal = QStringLiteral("AppInternal");

// Puts every value above back to its state before start-up (tests).
void ResetCoreGlobals();
