/*
 * Turns the steps of a soak session into lines of text and back, so that a run can be stored in a
 * file and read again. A session is written as a document line, an optional line for the kind of
 * window, then one line a step, whose text argument is quoted so that it cannot break the line.
 * Reading takes the same lines apart and gives up on the first one it cannot parse, rather than
 * skipping a step. Quoting and unquoting must stay inverses, as must formatting and parsing: a
 * change to one side needs its match in the other.
 */
#include "soakop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

QString QuoteText(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch.isSurrogate() || ch.unicode() >= 0xFFFE)
                out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    return out + QLatin1Char('"');
}

std::optional<QString> UnquoteText(QStringView quoted)
{
    if (quoted.size() < 2 || quoted.front() != QLatin1Char('"') || quoted.back() != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        const QChar ch = quoted[i];
        if (ch != QLatin1Char('\\')) {
            out += ch;
            continue;
        }
        // The character after a backslash must come before the closing quote. In the three
        // characters "\" the backslash uses up the last quote, so nothing closes the text and it
        // is refused.
        if (++i + 1 > quoted.size() - 1)
            return std::nullopt;
        switch (quoted[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case '"': out += QLatin1Char('"'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            // Here i is at the 'u' and the four digits follow it. With only three, the closing
            // quote falls into the slice and the hex conversion fails.
            if (i + 4 >= quoted.size())
                return std::nullopt;
            bool ok = false;
            const uint code = quoted.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            out += QChar(char16_t(code));
            i += 4;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

QString FormatOp(const SoakOp& op)
{
    // The text goes in last, so that a "%1" within it is not taken for a placeholder by a later
    // arg(). The kind is written bare and must be non-empty and free of spaces, since ParseOp
    // splits on them.
    return QStringLiteral("op %1 %2 %3 %4 %5 %6")
        .arg(op.kind)
        .arg(op.a)
        .arg(op.b)
        .arg(op.c)
        .arg(op.yes ? QLatin1Char('y') : QLatin1Char('n'))
        .arg(QuoteText(op.text));
}

QString StepKind(const SoakOp& op)
{
    // For a menu or key step the text is part of the kind: "key" with the text "F2" gives "key
    // F2".
    return op.kind == QStringLiteral("menu") || op.kind == QStringLiteral("key") ? op.kind + QLatin1Char(' ') + op.text
                                                                               : op.kind;
}

std::optional<SoakOp> ParseOp(const QString& line)
{
    // op kind a b c y "text": the text is the rest of the line.
    const QStringView rest(line);
    QList<QStringView> words;
    qsizetype at = 0;
    // Each of the six words must be followed by a space, so a line that stops before its quoted
    // text is refused. Spaces within the text are not split on, as the loop ends before it.
    while (words.size() < 6) {
        while (at < rest.size() && rest[at] == QLatin1Char(' '))
            ++at;
        const qsizetype end = rest.indexOf(QLatin1Char(' '), at);
        if (end < 0)
            return std::nullopt;
        words << rest.mid(at, end - at);
        at = end + 1;
    }
    if (words[0] != QLatin1String("op"))
        return std::nullopt;
    const std::optional<QString> text = UnquoteText(rest.mid(at).trimmed());
    if (!text)
        return std::nullopt;
    SoakOp op;
    op.kind = words[1].toString();
    bool okA = false, okB = false, okC = false;
    op.a = words[2].toUInt(&okA);
    op.b = words[3].toUInt(&okB);
    op.c = words[4].toUInt(&okC);
    if (!okA || !okB || !okC || (words[5] != QLatin1String("y") && words[5] != QLatin1String("n")))
        return std::nullopt;
    op.yes = words[5] == QLatin1String("y");
    op.text = *text;
    return op;
}

std::optional<SoakSession> ReadSession(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    SoakSession s;
    int number = 0;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Blank lines and comments count too, so the number in an error is the line's place in the
        // file.
        ++number;
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("doc "))) {
            // A relative path is the session file's neighbour: the two travel together.
            s.doc = line.mid(4);
            if (QFileInfo(s.doc).isRelative())
                s.doc = QDir::cleanPath(QFileInfo(path).absoluteDir().filePath(s.doc));
            continue;
        }
        // Any other "as" line falls through to ParseOp and fails the whole read.
        if (line == QStringLiteral("as xml") || line == QStringLiteral("as schema")) {
            s.as = line.mid(3);
            continue;
        }
        const std::optional<SoakOp> op = ParseOp(line);
        if (!op) {
            if (error)
                *error = QStringLiteral("%1:%2: not a step: %3").arg(path).arg(number).arg(line);
            return std::nullopt;
        }
        s.ops.push_back(*op);
    }
    if (s.doc.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 names no document").arg(path);
        return std::nullopt;
    }
    return s;
}

QString SessionText(const SoakSession& session)
{
    QString out = QStringLiteral("doc ") + session.doc + QLatin1Char('\n');
    if (!session.as.isEmpty())
        out += QStringLiteral("as ") + session.as + QLatin1Char('\n');
    for (const SoakOp& op : session.ops)
        out += FormatOp(op) + QLatin1Char('\n');
    return out;
}

bool WriteSession(const QString& path, const SoakSession& session, const QStringList& comments)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString text;
    // A comment of several lines gets the mark on each of them; without it, ReadSession would try
    // to parse the second line as a step.
    for (const QString& c : comments)
        for (const QString& line : c.split(QLatin1Char('\n')))
            text += QStringLiteral("# ") + line + QLatin1Char('\n');
    text += SessionText(session);
    f.write(text.toUtf8());
    // QSaveFile replaces the file at the path only here, and commit() also returns false if the
    // write before it failed.
    return f.commit();
}
