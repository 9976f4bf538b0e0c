#pragma once
// Addresses as the program shows and keeps them.

#include <QString>

// An HTTP or HTTPS address without the user name and password that may stand
// before its host ("http://user:pass@host/..." gives "http://host/..."); any
// other text, and an address without them, comes back unchanged.
QString RemoveUrlCredentials(const QString& address);
