#pragma once
// One step of a random-editing session and the session file that lists them.
//
// A step names what the user does (a click on the tree, a menu item, a key,
// typed text, ...) and carries three picks: plain numbers that the step
// reduces modulo what is there when it runs (which node, which row, which
// cell, where in the text). A session replays exactly from its list, and a
// shorter list made by dropping steps still runs: each pick then lands on
// whatever is there.
//
// A session file holds, one a line:
//   doc <path>                       the document opened (a copy of it); a
//                                    relative path from the file's folder
//   as <xml|schema>                  (optional) the window kind it opens in,
//                                    whatever its name says
//   op <kind> <a> <b> <c> <y|n> "<text>"
// and comment lines starting with "#" (what each step met, the finding).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct SoakOp {
    QString kind;
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    bool yes = true;  // the answer to a question the step raises (Yes/OK, or No/Cancel)
    QString text;     // typed text, a menu item's name, a key's name
};

QString FormatOp(const SoakOp& op);
// The step's kind as a finding names it: a menu item or a key with its name.
QString StepKind(const SoakOp& op);
std::optional<SoakOp> ParseOp(const QString& line);

struct SoakSession {
    QString doc;
    QString as;  // "xml", "schema", or "" for the kind its name gives
    std::vector<SoakOp> ops;
};

// Reads a session file; an unreadable file or line gives nothing.
std::optional<SoakSession> ReadSession(const QString& path, QString* error = nullptr);
// The file's lines for the session, without comments.
QString SessionText(const SoakSession& session);
bool WriteSession(const QString& path, const SoakSession& session, const QStringList& comments = {});

// A text quoted as the op lines hold it: "\\", "\"", CR, LF and tab escaped,
// other control characters as \uXXXX; and back.
QString QuoteText(const QString& text);
std::optional<QString> UnquoteText(QStringView quoted);
