#pragma once
// Loading the user's settings into the program-wide values. A stored number
// too large for its value counts as not set.

#include "core/globals.h"

// Default colours: red + 256 * green + 65536 * blue.
constexpr int32_t kDefaultSlashColor = 50 + 256 * 200 + 65536 * 50;     // RGB(50, 200, 50)
constexpr int32_t kDefaultCommentColor = 180 + 256 * 180 + 65536 * 180;  // RGB(180, 180, 180)
constexpr int32_t kDefaultGLColor = 0 + 256 * 0 + 65536 * 255;           // RGB(0, 0, 255)
constexpr int32_t kDefaultEqualColor = 255 + 256 * 50 + 65536 * 50;      // RGB(255, 50, 50)

// Reads the section "AppInternal" under gsAppName into the settings values,
// with a default for every value that is missing or reads as 0, and finds
// gsAppPath. A failure of the store ends it and passes to the caller.
void LoadSettings();

// The program's folder as the rules want it: trimmed of blanks, ending with
// the path separator.
QString AppFolderWithSeparator(const QString& folder);

// The maker's addresses shown to the user; settings of section "AppInternal"
// ("SupportEmail", "WebAddress") with these defaults.
QString SupportEmailAddress();
QString WebAddress();
inline const QString kDefaultSupportEmail = QStringLiteral("support@quillnode.org");
inline const QString kDefaultWebAddress = QStringLiteral("https://quillnode.org");

// The largest document read over HTTP, in megabytes: the setting
// "DownloadLimitMB" of section "AppInternal", 512 when it is missing or not
// a positive number.
int32_t DownloadLimitMB();
inline constexpr int32_t kDefaultDownloadLimitMB = 512;
