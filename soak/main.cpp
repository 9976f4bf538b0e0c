// The random-editing soak (see soakrunner.h).
//
//   quillnode_soak run [--seed N] [--sessions K] [--steps M] [--doc [xml=|schema=]PATH]...
//                      [--leave-out KIND,...] [--ignore TEXT]... [--log FOLDER] [-v]
//       K sessions in this process, each seeded from N and its number, each
//       opening a document chosen by its seed, in a window of the kind its
//       name gives or, now and then, of the other kind (or the k-th PATH
//       given, in turn, in the kind its prefix names) and running M random
//       steps.
//       Ends at the first finding (exit 1), printing it and its session.
//   quillnode_soak replay FILE [-v]
//       Runs a session file's steps exactly (exit 1 at a finding).
//   Every mode takes --step-limit S (seconds, 120 unless given; 0: none): a
//   step that runs longer is a finding of its own ("hang") and ends its
//   process, and the soak goes on with the next session.
//   quillnode_soak soak --minutes T [--seed N] [--steps M] [--jobs J]
//                       [--leave-out KIND,...] [--ignore TEXT]... [--max-replays R] --out FOLDER
//       Runs sessions, each in a process of its own (a sanitizer's report
//       ends only that one), J at a time for T minutes; then shrinks the
//       first session of each finding by replaying it with steps dropped
//       while it fails the same way (at most R replays), and writes
//       FOLDER/summary.txt and FOLDER/finding-*.ops.
//   quillnode_soak shrink FILE [--out FILE2] [--max-replays R] [--replayer PROGRAM]
//       Shrinks one session file as the soak does (the replays run by
//       PROGRAM, another build of the soak, when given).

#include "soakimpl.h"
#include "soakrunner.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <mutex>
#include <thread>
#include <cstdio>
#include <memory>
#include <random>

namespace {

struct Args {
    QString mode;
    QString file;
    uint64_t seed = 1;
    int sessions = 1;
    int steps = 150;
    double minutes = 0;
    int jobs = 1;
    int maxReplays = 150;
    QStringList docs;
    QStringList docKinds;  // "" (the name's kind), "xml" or "schema", one for each of docs
    int stepLimit = 120;
    QString out;
    QString log;
    QStringList leaveOut;
    QStringList ignore;
    bool verbose = false;
};

void Say(const QString& text) { std::fprintf(stdout, "%s\n", qPrintable(text)); std::fflush(stdout); }

// The session's document: the real documents and the schemas most often,
// a case of the conformance suite, a fixture or a file in one of the
// encodings' forms (unread bytes, byte orders) now and then; among them the
// small ones more often than the large.
QString ChooseDocument(std::mt19937_64& random, const QStringList& documents)
{
    const auto group = [](const QString& d) {
        if (d.contains(QStringLiteral("/xmlconf/")))
            return 2;
        if (d.contains(QStringLiteral("/tests/fixtures/sources/")))
            return 4;
        if (d.contains(QStringLiteral("/tests/fixtures/")))
            return 3;
        return d.endsWith(QStringLiteral(".xsd")) ? 1 : 0;
    };
    constexpr int kGroups = 5;
    std::discrete_distribution<int> groups({45, 30, 15, 5, 5});
    int chosen = groups(random);
    std::vector<int> weights;
    for (int tries = 0; tries < kGroups; ++tries, chosen = (chosen + 1) % kGroups) {
        weights.clear();
        bool any = false;
        for (const QString& d : documents) {
            const qint64 size = QFileInfo(d).size();
            const bool in = group(d) == chosen;
            any = any || in;
            weights.push_back(!in ? 0 : size <= 120000 ? 6 : size <= 400000 ? 2 : 1);
        }
        if (any)
            break;
    }
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    return documents.at(pick(random));
}

// The window kind a document opens in: mostly the one its name gives; a
// schema now and then as an XML document, an XML document as a schema.
QString ChooseKind(std::mt19937_64& random, const QString& document)
{
    const bool schema = document.endsWith(QStringLiteral(".xsd"), Qt::CaseInsensitive);
    std::bernoulli_distribution other(schema ? 0.25 : 0.1);
    if (!other(random))
        return QString();
    return schema ? QStringLiteral("xml") : QStringLiteral("schema");
}

uint64_t SessionSeed(uint64_t seed, int k)
{
    // Sessions of neighbouring seeds share nothing.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * uint64_t(k + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void PrintFinding(const SoakFinding& f, const QString& sessionFile)
{
    Say(QStringLiteral("FINDING %1").arg(f.Signature()));
    Say(QStringLiteral("after step %1: %2: %3").arg(f.step + 1).arg(f.check, f.detail));
    if (!sessionFile.isEmpty())
        Say(QStringLiteral("session: %1").arg(sessionFile));
}

int RunSessions(const Args& args)
{
    const QStringList documents = SoakRunner::Documents();
    if (documents.isEmpty()) {
        Say(QStringLiteral("no documents found to open"));
        return 2;
    }
    for (const QString& doc : args.docs) {
        if (!QFileInfo(doc).isFile()) {
            Say(QStringLiteral("the document %1 is not on this machine (scripts/setup.sh installs the packages that hold "
                               "the soak's documents)")
                    .arg(doc));
            return 2;
        }
    }
    SoakOptions options;
    options.leaveOut = args.leaveOut;
    options.ignore = args.ignore;
    options.verbose = args.verbose;
    options.stepLimit = args.stepLimit;
    SoakRunner runner(options);
    std::unique_ptr<QTemporaryDir> scratch;
    QString folder = args.log;
    if (folder.isEmpty()) {
        scratch = std::make_unique<QTemporaryDir>();
        folder = scratch->path();
    }
    QDir().mkpath(folder);
    for (int k = 0; k < args.sessions; ++k) {
        const uint64_t seed = SessionSeed(args.seed, k);
        std::mt19937_64 random(seed);
        SoakSession session;
        if (args.docs.isEmpty()) {
            session.doc = ChooseDocument(random, documents);
            session.as = ChooseKind(random, session.doc);
        } else {
            session.doc = args.docs.at(k % args.docs.size());
            session.as = args.docKinds.at(k % args.docs.size());
        }
        const QString file = QStringLiteral("%1/session-%2-%3.ops").arg(folder).arg(args.seed).arg(k);
        QFile log(file);
        log.open(QIODevice::WriteOnly | QIODevice::Truncate);
        log.write(QStringLiteral("# seed %1, session %2\n").arg(args.seed).arg(k).toUtf8());
        const std::optional<SoakFinding> f = runner.Run(session, args.steps, seed, &log);
        log.close();
        Say(QStringLiteral("session %1: %2 steps on %3%4")
                .arg(k)
                .arg(session.ops.size())
                .arg(session.doc, f ? QStringLiteral(": finding") : QString()));
        if (f) {
            if (scratch) {
                // The session's steps, kept where the caller can replay them.
                const QString kept = QDir::tempPath() + QStringLiteral("/quillnode-soak-finding-%1-%2.ops").arg(args.seed).arg(k);
                QFile::remove(kept);
                QFile::copy(file, kept);
                PrintFinding(*f, kept);
            } else {
                PrintFinding(*f, file);
            }
            Say(QStringLiteral("steps %1").arg(runner.StepsRun()));
            return 1;
        }
    }
    Say(QStringLiteral("steps %1").arg(runner.StepsRun()));
    return 0;
}

int Replay(const Args& args)
{
    QString error;
    std::optional<SoakSession> session = ReadSession(args.file, &error);
    if (!session) {
        Say(error);
        return 2;
    }
    SoakOptions options;
    options.ignore = args.ignore;
    options.verbose = args.verbose;
    options.stepLimit = args.stepLimit;
    SoakRunner runner(options);
    const std::optional<SoakFinding> f = runner.Run(*session, 0, 0, nullptr);
    if (f) {
        PrintFinding(*f, QString());
        return 1;
    }
    Say(QStringLiteral("no finding in %1 steps").arg(session->ops.size()));
    return 0;
}

// ---------------------------------------------------------------- the supervisor

struct ChildResult {
    int exitCode = 0;
    bool crashed = false;
    bool timedOut = false;
    QString output;
    long long steps = 0;
    QString signature;  // "" when nothing was found
    QString detail;
};

// What a child's output says was found: the soak's own finding, a
// sanitizer's report (its kind and the first frame of the program's own
// code), a crash or a hang.
void ReadOutcome(ChildResult& r)
{
    static const QRegularExpression finding(QStringLiteral("^FINDING (.*)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression asan(QStringLiteral("ERROR: AddressSanitizer: ([\\w-]+)"));
    static const QRegularExpression ubsan(QStringLiteral("([^\\s:]+:\\d+:\\d+): runtime error: ([^\\n]*)"));
    static const QRegularExpression frame(QStringLiteral("#\\d+ 0x[0-9a-f]+ in (.+?) /\\S*/(src|soak)/"));
    static const QRegularExpression steps(QStringLiteral("^steps (\\d+)$"), QRegularExpression::MultilineOption);
    if (const auto m = steps.match(r.output); m.hasMatch())
        r.steps = m.captured(1).toLongLong();
    if (const auto m = asan.match(r.output); m.hasMatch()) {
        const auto f = frame.match(r.output, m.capturedEnd());
        // The function's name without its namespace's or its parameters' parentheses.
        QString function = f.hasMatch() ? f.captured(1) : QStringLiteral("?");
        function.remove(QStringLiteral("(anonymous namespace)::"));
        function = function.section(QLatin1Char('('), 0, 0);
        r.signature = QStringLiteral("sanitizer: %1 in %2").arg(m.captured(1), function);
        r.detail = r.output.mid(m.capturedStart(), 3000);
        return;
    }
    if (const auto m = ubsan.match(r.output); m.hasMatch()) {
        QString what = m.captured(2);
        what.replace(QRegularExpression(QStringLiteral("-?[0-9]+")), QStringLiteral("#"));
        r.signature = QStringLiteral("sanitizer: %1: %2").arg(m.captured(1).section(QLatin1Char(':'), 0, 0), what);
        r.detail = r.output.mid(m.capturedStart(), 3000);
        return;
    }
    if (const auto m = finding.match(r.output); m.hasMatch()) {
        r.signature = m.captured(1);
        r.detail = r.output.mid(m.capturedStart(), 3000);
        return;
    }
    static const QRegularExpression uncaught(QStringLiteral("terminate called after throwing an instance of '([^']*)'\\s*what\\(\\):\\s*([^\\n]*)"));
    if (const auto m = uncaught.match(r.output); m.hasMatch()) {
        r.signature = QStringLiteral("crash: uncaught %1: %2").arg(m.captured(1), m.captured(2).trimmed());
        r.detail = r.output.mid(m.capturedStart(), 3000);
        return;
    }
    if (r.timedOut) {
        r.signature = QStringLiteral("hang");
        r.detail = QStringLiteral("no end within the time allowed");
    } else if (r.crashed) {
        r.signature = QStringLiteral("crash");
        r.detail = r.output.right(3000);
    } else if (r.exitCode != 0) {
        r.signature = QStringLiteral("crash: exit %1").arg(r.exitCode);
        r.detail = r.output.right(3000);
    }
}

// The program that replays: this one, or the one --replayer names (a build
// of another time or with other instruments).
QString g_replayer;
// The step limit the replays run with (--step-limit).
int g_stepLimit = 120;

ChildResult RunChild(const QStringList& arguments, int seconds)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(g_replayer.isEmpty() ? QCoreApplication::applicationFilePath() : g_replayer, arguments);
    ChildResult r;
    if (!p.waitForStarted()) {
        r.exitCode = -1;
        r.signature = QStringLiteral("crash: the child did not start");
        return r;
    }
    if (!p.waitForFinished(seconds * 1000)) {
        r.timedOut = true;
        p.kill();
        p.waitForFinished();
    }
    r.output = QString::fromUtf8(p.readAll());
    r.exitCode = p.exitCode();
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    ReadOutcome(r);
    return r;
}

// The session file's steps that a run wrote before it ended (a sanitizer's
// abort leaves the step that met it last).
std::optional<SoakSession> SessionOf(const QString& file) { return ReadSession(file); }

// Drops steps while the replay still fails the same way: halves, quarters,
// ... down to single steps, each size tried until nothing more goes.
SoakSession Shrink(const SoakSession& session, const QString& signature, const QStringList& ignore,
                   const QString& scratch, int& replays, int maxReplays)
{
    SoakSession best = session;
    const auto fails = [&](const SoakSession& candidate) {
        ++replays;
        const QString file = scratch + QStringLiteral("/candidate.ops");
        WriteSession(file, candidate);
        QStringList arguments{QStringLiteral("replay"), file, QStringLiteral("--step-limit"),
                              QString::number(g_stepLimit)};
        for (const QString& known : ignore)
            arguments << QStringLiteral("--ignore") << known;
        const ChildResult r = RunChild(arguments, 600);
        return r.signature == signature;
    };
    // The last step stays: it is the one that meets the fault.
    std::size_t chunk = std::max<std::size_t>(1, best.ops.size() / 2);
    while (replays < maxReplays) {
        bool dropped = false;
        for (std::size_t start = 0; start + 1 < best.ops.size() && replays < maxReplays;) {
            const std::size_t end = std::min(start + chunk, best.ops.size() - 1);
            SoakSession candidate = best;
            candidate.ops.erase(candidate.ops.begin() + long(start), candidate.ops.begin() + long(end));
            if (fails(candidate)) {
                best = std::move(candidate);
                dropped = true;
            } else {
                start = end;
            }
        }
        if (!dropped) {
            if (chunk == 1)
                break;
            chunk /= 2;
        }
    }
    return best;
}

QString Minutes(qint64 ms) { return QString::number(double(ms) / 60000.0, 'f', 1); }

int ShrinkFile(const Args& args)
{
    std::optional<SoakSession> session = SessionOf(args.file);
    if (!session) {
        Say(QStringLiteral("cannot read ") + args.file);
        return 2;
    }
    QTemporaryDir scratch;
    QStringList arguments{QStringLiteral("replay"), args.file, QStringLiteral("--step-limit"),
                          QString::number(g_stepLimit)};
    for (const QString& known : args.ignore)
        arguments << QStringLiteral("--ignore") << known;
    const ChildResult first = RunChild(arguments, 600);
    if (first.signature.isEmpty()) {
        Say(QStringLiteral("the session does not fail when replayed"));
        return 1;
    }
    int replays = 1;
    const SoakSession shrunk = Shrink(*session, first.signature, args.ignore, scratch.path(), replays, args.maxReplays);
    const QString out = args.out.isEmpty() ? args.file + QStringLiteral(".shrunk") : args.out;
    WriteSession(out, shrunk, {first.signature, QStringLiteral("%1 steps of %2, %3 replays").arg(shrunk.ops.size()).arg(session->ops.size()).arg(replays)});
    Say(QStringLiteral("%1\n%2 steps of %3 (%4 replays): %5").arg(first.signature).arg(shrunk.ops.size()).arg(session->ops.size()).arg(replays).arg(out));
    return 0;
}

int Soak(const Args& args)
{
    if (args.out.isEmpty()) {
        Say(QStringLiteral("soak needs --out FOLDER"));
        return 2;
    }
    QDir().mkpath(args.out + QStringLiteral("/sessions"));
    QTemporaryDir scratch;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(args.minutes * 60000.0);
    long long sessions = 0;
    long long steps = 0;
    qint64 runTime = 0;
    struct Finding {
        QString signature;
        QString detail;
        QString session;  // the first session that met it
        QString file;     // its shrunk steps
        int count = 0;
        int stepsBefore = 0;
        int stepsAfter = 0;
        int replays = 0;
    };
    QMap<QString, Finding> findings;
    QStringList order;
    QFile summaryFile(args.out + QStringLiteral("/summary.txt"));
    const auto writeSummary = [&] {
        summaryFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream s(&summaryFile);
        s << "seed " << args.seed << ", " << args.steps << " steps a session, " << args.jobs << " at a time\n";
        s << "sessions ran for " << Minutes(runTime ? runTime : clock.elapsed()) << " minutes; wall time with the shrinking "
          << Minutes(clock.elapsed()) << " minutes\n";
        s << "sessions " << sessions << ", steps " << steps << ", findings " << order.size() << "\n";
        for (const QString& key : order) {
            const Finding& f = findings[key];
            s << "\n" << f.signature << "\n  seen in " << f.count << " sessions; first " << f.session << "\n";
            if (!f.file.isEmpty())
                s << "  shrunk to " << f.stepsAfter << " steps of " << f.stepsBefore << " (" << f.replays
                  << " replays): " << f.file << "\n";
            for (const QString& line : f.detail.left(1500).split(QLatin1Char('\n')))
                s << "  | " << line << "\n";
        }
        summaryFile.close();
    };
    // The sessions, each in a process of its own, until the time is up.
    int next = 0;
    struct Running {
        std::unique_ptr<QProcess> process;
        int index = 0;
        QElapsedTimer started;
    };
    std::vector<Running> running;
    const auto start = [&](int index) {
        Running r;
        r.index = index;
        r.process = std::make_unique<QProcess>();
        r.process->setProcessChannelMode(QProcess::MergedChannels);
        r.process->setStandardOutputFile(scratch.path() + QStringLiteral("/out-%1.txt").arg(index));
        QStringList arguments{QStringLiteral("run"), QStringLiteral("--seed"), QString::number(args.seed + uint64_t(index)),
                              QStringLiteral("--sessions"), QStringLiteral("1"), QStringLiteral("--steps"),
                              QString::number(args.steps), QStringLiteral("--log"), args.out + QStringLiteral("/sessions")};
        for (const QString& known : args.ignore)
            arguments << QStringLiteral("--ignore") << known;
        if (!args.leaveOut.isEmpty())
            arguments << QStringLiteral("--leave-out") << args.leaveOut.join(QLatin1Char(','));
        arguments << QStringLiteral("--step-limit") << QString::number(args.stepLimit);
        r.process->start(QCoreApplication::applicationFilePath(), arguments);
        r.started.start();
        running.push_back(std::move(r));
    };
    while (clock.elapsed() < limit || !running.empty()) {
        while (int(running.size()) < args.jobs && clock.elapsed() < limit)
            start(next++);
        for (auto it = running.begin(); it != running.end();) {
            QProcess& p = *it->process;
            // A session that could not start (its program being built
            // anew meanwhile) is over at once: waiting for it would spin.
            const bool failedToStart = p.state() == QProcess::NotRunning && p.error() == QProcess::FailedToStart;
            bool done = failedToStart || p.waitForFinished(200);
            ChildResult r;
            if (!done && it->started.elapsed() > 20 * 60 * 1000) {
                p.kill();
                p.waitForFinished();
                r.timedOut = true;
                done = true;
            }
            if (!done) {
                ++it;
                continue;
            }
            if (failedToStart) {
                Say(QStringLiteral("session %1 did not start: %2").arg(it->index).arg(p.errorString()));
                it = running.erase(it);
                continue;
            }
            QFile out(scratch.path() + QStringLiteral("/out-%1.txt").arg(it->index));
            out.open(QIODevice::ReadOnly);
            r.output = QString::fromUtf8(out.readAll());
            r.exitCode = p.exitCode();
            r.crashed = p.exitStatus() == QProcess::CrashExit;
            ReadOutcome(r);
            ++sessions;
            const QString file = QStringLiteral("%1/sessions/session-%2-0.ops").arg(args.out).arg(args.seed + uint64_t(it->index));
            const std::optional<SoakSession> session = SessionOf(file);
            steps += r.steps > 0 ? r.steps : session ? long(session->ops.size()) : 0;
            if (!r.signature.isEmpty()) {
                Say(QStringLiteral("[%1 min] session %2: %3").arg(Minutes(clock.elapsed())).arg(it->index).arg(r.signature));
                Finding& f = findings[r.signature];
                if (f.count++ == 0) {
                    order << r.signature;
                    f.signature = r.signature;
                    f.detail = r.detail;
                    f.session = file;
                    f.stepsBefore = session ? int(session->ops.size()) : 0;
                } else {
                    QFile::remove(file);  // one session of each finding is kept
                }
            } else {
                QFile::remove(file);  // a session that found nothing is not kept
            }
            writeSummary();
            it = running.erase(it);
        }
    }
    runTime = clock.elapsed();
    Say(QStringLiteral("%1 sessions, %2 steps, %3 findings in %4 minutes; shrinking")
            .arg(sessions)
            .arg(steps)
            .arg(order.size())
            .arg(Minutes(runTime)));
    // Then each finding's first session shrunk to the steps that still meet
    // it, as many at a time as sessions ran.
    std::atomic<int> taken{0};
    std::mutex lock;
    const auto shrinkSome = [&] {
        for (int n = taken++; n < int(order.size()); n = taken++) {
            Finding* f = nullptr;
            {
                std::lock_guard<std::mutex> hold(lock);
                f = &findings[order[n]];
            }
            const std::optional<SoakSession> session = SessionOf(f->session);
            if (!session)
                continue;
            QTemporaryDir own;
            int replays = 0;
            const SoakSession shrunk = Shrink(*session, f->signature, args.ignore, own.path(), replays, args.maxReplays);
            const QString file = QStringLiteral("%1/finding-%2.ops").arg(args.out).arg(n + 1);
            WriteSession(file, shrunk, {f->signature, f->detail.left(1500)});
            std::lock_guard<std::mutex> hold(lock);
            f->replays = replays;
            f->stepsAfter = int(shrunk.ops.size());
            f->file = file;
            Say(QStringLiteral("[%1 min] finding %2 shrunk to %3 steps of %4")
                    .arg(Minutes(clock.elapsed()))
                    .arg(n + 1)
                    .arg(f->stepsAfter)
                    .arg(f->stepsBefore));
            writeSummary();
        }
    };
    std::vector<std::thread> shrinkers;
    for (int j = 0; j < args.jobs; ++j)
        shrinkers.emplace_back(shrinkSome);
    for (std::thread& t : shrinkers)
        t.join();
    writeSummary();
    Say(QStringLiteral("%1 sessions, %2 steps, %3 findings: %4")
            .arg(sessions)
            .arg(steps)
            .arg(order.size())
            .arg(summaryFile.fileName()));
    return 0;
}

bool ParseArgs(const QStringList& list, Args& args)
{
    if (list.size() < 2)
        return false;
    args.mode = list[1];
    for (int i = 2; i < list.size(); ++i) {
        const QString& a = list[i];
        const auto value = [&]() -> QString { return i + 1 < list.size() ? list[++i] : QString(); };
        if (a == QStringLiteral("--seed"))
            args.seed = value().toULongLong();
        else if (a == QStringLiteral("--sessions"))
            args.sessions = value().toInt();
        else if (a == QStringLiteral("--steps"))
            args.steps = value().toInt();
        else if (a == QStringLiteral("--minutes"))
            args.minutes = value().toDouble();
        else if (a == QStringLiteral("--replayer"))
            g_replayer = QFileInfo(value()).absoluteFilePath();
        else if (a == QStringLiteral("--max-replays"))
            args.maxReplays = value().toInt();
        else if (a == QStringLiteral("--jobs"))
            args.jobs = std::max(1, value().toInt());
        else if (a == QStringLiteral("--doc")) {
            QString doc = value();
            QString kind;
            for (const char* k : {"xml=", "schema="})
                if (doc.startsWith(QLatin1String(k))) {
                    kind = QString::fromLatin1(k).chopped(1);
                    doc = doc.mid(kind.size() + 1);
                }
            args.docs << QFileInfo(doc).absoluteFilePath();
            args.docKinds << kind;
        } else if (a == QStringLiteral("--step-limit"))
            args.stepLimit = std::max(0, value().toInt());
        else if (a == QStringLiteral("--out"))
            args.out = value();
        else if (a == QStringLiteral("--log"))
            args.log = value();
        else if (a == QStringLiteral("--ignore"))
            args.ignore << value();
        else if (a == QStringLiteral("--leave-out"))
            args.leaveOut = value().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QStringLiteral("-v"))
            args.verbose = true;
        else if (!a.startsWith(QLatin1Char('-')) && args.file.isEmpty())
            args.file = a;
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen, with a private runtime folder, whatever the caller's session has.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (runtime.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillnode"));
    CatchCriticalMessages();
    Args args;
    if (!ParseArgs(QApplication::arguments(), args)) {
        Say(QStringLiteral("usage: quillnode_soak run|replay|soak|shrink ... (see soak/main.cpp)"));
        return 2;
    }
    g_stepLimit = args.stepLimit;
    if (args.mode == QStringLiteral("run"))
        return RunSessions(args);
    if (args.mode == QStringLiteral("replay") && !args.file.isEmpty())
        return Replay(args);
    if (args.mode == QStringLiteral("soak"))
        return Soak(args);
    if (args.mode == QStringLiteral("shrink") && !args.file.isEmpty())
        return ShrinkFile(args);
    Say(QStringLiteral("usage: quillnode_soak run|replay|soak|shrink ... (see soak/main.cpp)"));
    return 2;
}
