/*
 * Keeps text values in one INI file per application, through a QSettings object that each call
 * opens afresh. Beside the values lies a list of key names per section: SaveSetting extends it
 * when a key is new, DeleteSetting shortens it, and GetAllSettings follows it to list the keys.
 * The two calls that change the file end in CheckStatus, so a failed write reaches the caller as
 * an AppError.
 */
#include "platform/settingsstore.h"

#include "platform/error.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A static inside a function is built on first use, so the folder can be set or read even while
// other statics are still being initialised.
QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// The order of first creation is kept beside the values, in a group that no
// section name can reach (section names cannot start with a point here).
const QString kOrderGroup = QStringLiteral(".keyorder");

QString FileFor(const QString& app)
{
    QString name = app.isEmpty() ? QStringLiteral("default") : app;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return SettingsFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString GroupOf(const QString& section)
{
    // Sections are groups; a point at the start would collide with the order group.
    return section.startsWith(QLatin1Char('.')) ? QStringLiteral("%2E") + section.mid(1) : section;
}

QStringList OrderOf(QSettings& s, const QString& section)
{
    return s.value(kOrderGroup + QLatin1Char('/') + GroupOf(section)).toStringList();
}

void SetOrder(QSettings& s, const QString& section, const QStringList& keys)
{
    const QString k = kOrderGroup + QLatin1Char('/') + GroupOf(section);
    // An empty list removes the entry, so a section whose last key is deleted leaves no order
    // behind.
    if (keys.isEmpty())
        s.remove(k);
    else
        s.setValue(k, keys);
}

void CheckStatus(QSettings& s)
{
    // QSettings puts off its writing; without this sync the status would not yet tell whether the
    // file could be written.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw AppError(ErrNo::PermissionDenied,
                       QStringLiteral("The settings store could not be written: %1").arg(s.fileName()));
}

}  // namespace

QString SettingsFolder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quillnode");
}

void SetSettingsFolder(const QString& folder) { FolderOverride() = folder; }

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(FileFor(app), QSettings::IniFormat);
    const QString k = GroupOf(section) + QLatin1Char('/') + key;
    if (!s.contains(k))
        return defaultValue;
    return s.value(k).toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(SettingsFolder());
    QSettings s(FileFor(app), QSettings::IniFormat);
    const QString k = GroupOf(section) + QLatin1Char('/') + key;
    // Only a new key joins the order; saving an existing one again changes its value and leaves
    // its place.
    if (!s.contains(k)) {
        QStringList order = OrderOf(s, section);
        if (!order.contains(key))
            order.append(key);
        SetOrder(s, section, order);
    }
    s.setValue(k, value);
    CheckStatus(s);
}

QList<SettingPair> GetAllSettings(const QString& app, const QString& section)
{
    QSettings s(FileFor(app), QSettings::IniFormat);
    s.beginGroup(GroupOf(section));
    const QStringList present = s.childKeys();
    s.endGroup();
    QList<SettingPair> result;
    // Read after endGroup, because OrderOf builds a path from the root, which an open group would
    // prefix.
    QStringList order = OrderOf(s, section);
    // Keys written by another program have no recorded order: they follow.
    for (const QString& k : present)
        if (!order.contains(k))
            order.append(k);
    for (const QString& k : order) {
        const QString full = GroupOf(section) + QLatin1Char('/') + k;
        // A name in the order whose value has gone from the file is passed over.
        if (s.contains(full))
            result.append({k, s.value(full).toString()});
    }
    return result;
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    QSettings s(FileFor(app), QSettings::IniFormat);
    const QString group = GroupOf(section);
    if (key.isEmpty()) {
        s.beginGroup(group);
        const bool exists = !s.childKeys().isEmpty();
        s.endGroup();
        if (!exists)
            throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
        s.remove(group);
        // The order goes with the values; otherwise keys saved again later would take their old
        // places.
        SetOrder(s, section, {});
    } else {
        const QString k = group + QLatin1Char('/') + key;
        if (!s.contains(k))
            throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
        s.remove(k);
        QStringList order = OrderOf(s, section);
        order.removeAll(key);
        SetOrder(s, section, order);
    }
    CheckStatus(s);
}
