/*
 * Fills the program-wide settings values from the store and answers a few settings on demand.
 * LoadSettings assigns the globals one after another, so an error that passes through it leaves
 * the later ones as they were. The mail address, web address and download limit are read afresh on
 * each call instead.
 */
#include "core/settings.h"

#include "platform/error.h"
#include "platform/settingsstore.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString Read(const QString& key) { return GetSetting(gsAppName, kAppInternal, key); }

// A stored number that does not fit its value counts as not set.
int16_t ReadInt16(const QString& key, int16_t fallback)
{
    // Stays 0 when CInt overflows, so a stored 40000, beyond the 32767 of an int16_t, ends at the
    // fallback just as a missing value or a stored 0 does.
    int16_t v = 0;
    try {
        v = CInt(Val(Read(key)));
    } catch (const AppError& e) {
        if (e.Number() != ErrNo::Overflow)
            throw;
    }
    return v == 0 ? fallback : v;
}

int32_t ReadColour(const QString& key, int32_t fallback)
{
    int32_t v = 0;
    try {
        v = CLng(Val(Read(key)));
    } catch (const AppError& e) {
        if (e.Number() != ErrNo::Overflow)
            throw;
    }
    return v == 0 ? fallback : v;
}

}  // namespace

// An empty or blank folder comes out as the separator alone, and a folder that already ends with
// it gets no second one.
QString AppFolderWithSeparator(const QString& folder)
{
    QString path = Trim(folder);
    const QChar sep = QDir::separator();
    if (!path.endsWith(sep))
        path += sep;
    return path;
}

void LoadSettings()
{
    gsEncoding = Read(QStringLiteral("Encoding"));
    if (gsEncoding.isEmpty())
        gsEncoding = QStringLiteral("UTF-8");
    giTreeNodeTextShowLength = ReadInt16(QStringLiteral("TreeNodeTextShowLength"), 16);
    giTreeToolTipShowLength = ReadInt16(QStringLiteral("TreeToolTipShowLength"), 64);
    giUndoSteps = ReadInt16(QStringLiteral("Steps"), 16);
    glSlashColor = ReadColour(QStringLiteral("SlashColor"), kDefaultSlashColor);
    glCommentColor = ReadColour(QStringLiteral("CommentColor"), kDefaultCommentColor);
    glGLColor = ReadColour(QStringLiteral("GLColor"), kDefaultGLColor);
    glEqualColor = ReadColour(QStringLiteral("EqualColor"), kDefaultEqualColor);
    gsTextName = Read(QStringLiteral("TextName"));
    if (gsTextName.isEmpty())
        gsTextName = QStringLiteral("Courier New");
    try {
        gdTextSize = Val(Read(QStringLiteral("TextSize")));
    } catch (const AppError& e) {
        if (e.Number() != ErrNo::Overflow)
            throw;
        gdTextSize = 0;  // a number too large for any font counts as not set
    }
    // The negated test also catches NaN, which a plain "<= 0" would let through.
    if (!(gdTextSize > 0))
        gdTextSize = 10;
    gsAppPath = AppFolderWithSeparator(QCoreApplication::applicationDirPath());
}

QString SupportEmailAddress()
{
    const QString v = GetSetting(gsAppName, kAppInternal, QStringLiteral("SupportEmail"));
    return v.isEmpty() ? kDefaultSupportEmail : v;
}

QString WebAddress()
{
    const QString v = GetSetting(gsAppName, kAppInternal, QStringLiteral("WebAddress"));
    return v.isEmpty() ? kDefaultWebAddress : v;
}

int32_t DownloadLimitMB()
{
    double v = 0;
    try {
        v = Val(GetSetting(gsAppName, kAppInternal, QStringLiteral("DownloadLimitMB")));
    } catch (const AppError&) {
        v = 0;
    }
    // The range is tested before the cast, because converting a double outside int32_t is
    // undefined. A fraction is cut off: 2.5 gives 2, while 0.5 is below 1 and gives the default.
    // The upper bound of 2^20 megabytes keeps the byte count in GetHttpData at 2^40 or less.
    return v >= 1 && v <= 1048576 ? int32_t(v) : kDefaultDownloadLimitMB;
}
