#pragma once
// The Tool menu's source-control commands and the values they share.
//
// The source-control programs are started with an argument list (never
// through a shell), and the login travels in the environment variables that
// the command-line client reads (SSUSER, SSPWD), never on the command line.

#include "platform/process.h"

#include <QString>
#include <QStringList>

// The source-control login: set by "Open Project..." from its login dialog,
// kept in memory until the program ends, never stored.
extern QString gsVSSUser;
extern QString gsVSSPassword;
// The folder that the publishing tool publishes, set by the publishing item.
extern QString gsPublishFolder;

// Puts the values above back to their state at start (tests).
void ResetToolMenuGlobals();

// The environment variables that carry a source-control login.
inline const QString kSourceControlUserVariable = QStringLiteral("SSUSER");
inline const QString kSourceControlPasswordVariable = QStringLiteral("SSPWD");

// The folder that holds the source-control programs: the setting
// "SourceSafeFolder" of section "AppInternal". They are not looked up on the
// search path, where the name "ss" belongs to another program here; with no
// folder set they count as not installed.
inline const QString kSourceControlFolderKey = QStringLiteral("SourceSafeFolder");

// A source-control program ("ss", "ssexp") with its arguments and the login:
// the program is looked for in the configured folder (no program when none is
// set); the user name and password go into the environment, and with both
// empty nothing is set, so the program falls back on its own login.
ProgramStart SourceControlStart(const QString& program, const QStringList& arguments, const QString& user,
                                const QString& password);
// Starts the program and does not look at the result: a program that is
// missing or fails reports in its own way, not here.
void RunSourceControl(const ProgramStart& start);
