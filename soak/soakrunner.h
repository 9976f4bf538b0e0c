#pragma once
// The soak's sessions: a document opened in a window of its kind in a shown
// main window, then driven step by step through the program's own commands
// as a user drives it (clicks on the tree, the list, the grids, the compact
// view and the text panes, keys to the widget that has the focus, typed text,
// the menus), each step checked when it is done (soakchecks.cpp):
//
//   - no message box of the program's internal errors;
//   - a text the program holds to be well-formed parses with libxml2 itself;
//   - a file the program wrote holds the window's text (as it reads: a
//     character its encoding cannot hold may stand there as its reference),
//     and it parses unless the user was asked first;
//   - one command adds at most one undo step, and Undo and Redo give back the
//     texts before and after a step exactly, also every step undone one after
//     another and then every one redone (the text then what it was);
//   - the tree holds what a fresh load of its text gives, and the view in
//     front (the list's rows, the grids' cells, the compact view's sample
//     tree and list) what a fresh fill of the node it shows gives;
//   - a node copied or cut and pasted elsewhere in the document goes there
//     as it was copied (no declaration added), or is refused, saying why,
//     only where a prefix of its names is declared neither in it nor where
//     it lands.

#include "soakop.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;

struct SoakFinding {
    QString check;   // "internal-box", "parse", "save", "undo-steps", "undo", "redo", "tree", "list", "grid", "compact", "piece"
    QString detail;  // what was seen, first line the gist
    int step = -1;   // the step after which it was seen, from 0
    QString last;    // that step's kind (with its menu item or key)
    // What a shrink keeps failing: the check and the gist with its numbers
    // and quoted texts left out, and the kind of the step that met it.
    QString Signature() const;
};

struct SoakOptions {
    // Step kinds ("list.click"), menu items ("menu mnuEditCut") and keys
    // ("key Ctrl+X") the generator never makes.
    QStringList leaveOut;
    // Findings whose signature holds one of these texts are written to the
    // log and the session goes on (a fault known and being mended elsewhere,
    // kept from hiding what comes after it).
    QStringList ignore;
    // A line on standard error for each step.
    bool verbose = false;
    // A step that runs longer than this (seconds; 0: no limit) is a finding
    // of its own, the hang class: the watchdog says so and ends the process,
    // whose session file then ends with that step.
    int stepLimit = 0;
};

class SoakRunner {
public:
    explicit SoakRunner(SoakOptions options);
    ~SoakRunner();
    SoakRunner(const SoakRunner&) = delete;
    SoakRunner& operator=(const SoakRunner&) = delete;

    // Opens the session's document and runs its steps; with `generate`, that
    // many more made at random from `seed` are appended to `session.ops` as
    // they run. Each step's line is written to `log` (and flushed) before it
    // runs, and what it met after it, as a comment. Ends at the first finding.
    std::optional<SoakFinding> Run(SoakSession& session, int generate, uint64_t seed, QIODevice* log);
    // Steps run by this runner, all sessions together.
    long long StepsRun() const { return m_stepsRun; }

    // The documents of this machine a session may open: iso-codes, the MIME
    // database, fonts.conf, schemas, an XSLT stylesheet, cases of the W3C
    // suite and the tests' fixtures (those found; namespaced ones and one in
    // UTF-32 among them).
    static QStringList Documents();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    long long m_stepsRun = 0;
};
