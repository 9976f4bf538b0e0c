#pragma once
// The per-user settings store: values kept as text under an application name,
// a section and a key, in an INI file of the user's configuration folder.
// Values come back exactly as they were saved; a section lists its keys in
// the order in which they were first created.

#include <QList>
#include <QPair>
#include <QString>

using SettingPair = QPair<QString, QString>;

// The stored text, or `defaultValue` when the key is missing.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Every key of the section with its value, in creation order; empty when the
// section does not exist.
QList<SettingPair> GetAllSettings(const QString& app, const QString& section);
// Deletes one key, or the whole section when `key` is empty. Deleting what
// does not exist raises error 5.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());

// The folder that holds the store's files. Tests point it at a temporary
// folder; an empty folder returns to the user's configuration folder.
QString SettingsFolder();
void SetSettingsFolder(const QString& folder);
