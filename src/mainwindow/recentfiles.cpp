// The recent-file list as start-up shows it: the File menu's items and the
// address box's list.

#include "mainwindow/frmmdimain.h"

#include "core/encoding.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QComboBox>

void frmMDIMain::GetRecentFilesArray(QStringList& io_aFiles)
{
    try {
        const QList<SettingPair> entries = GetAllSettings(gsAppName, gsRecentFilesSection);
        if (entries.isEmpty())
            return;
        int c = 0;
        for (int i = 0; i < entries.size() && i <= 3; ++i) {
            const QString& value = entries[i].second;
            if (value.isEmpty())
                continue;
            while (io_aFiles.size() < c + 1)
                io_aFiles.append(QString());
            io_aFiles[c] = value;
            ++c;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@GetRecentFilesArray"));
    }
}

void frmMDIMain::GetRecentFiles()
{
    QList<SettingPair> entries;
    try {
        entries = GetAllSettings(gsAppName, gsRecentFilesSection);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.GetRecentFiles"));
    }
    if (entries.isEmpty())
        return;
    int j = 1;
    for (int i = 0; i <= 3 && i < entries.size(); ++i) {
        try {
            const QString& v = entries[i].second;
            if (v.isEmpty() || (i > 0 && v == entries[i - 1].second))
                continue;
            QAction* item = mnuFileMRU(j);
            // The path is shown as it is: no access key, "&" is a character.
            item->setText(QString(v).replace(QLatin1Char('&'), QStringLiteral("&&")));
            item->setData(v);
            item->setVisible(true);
            ++j;
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmMDIMain.GetRecentFiles"));
        }
    }
}

void frmMDIMain::FillCombo()
{
    try {
        QStringList files{QString()};
        GetRecentFilesArray(files);
        if (!(files.size() == 1 && files[0].isEmpty()))
            FillComboOrList(cmbAddress, files);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.FillCombo"));
    }
}

void frmMDIMain::UpdateFileMenu(const QString& name)
{
    try {
        QStringList files{name};
        for (const SettingPair& entry : GetAllSettings(gsAppName, gsRecentFilesSection)) {
            if (!entry.second.isEmpty() && !files.contains(entry.second))
                files << entry.second;
        }
        while (files.size() > 4)
            files.removeLast();
        for (int i = 0; i < files.size(); ++i)
            SaveSetting(gsAppName, gsRecentFilesSection, QStringLiteral("RecentFile") + QString::number(i + 1),
                        files[i]);
        GetRecentFiles();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@UpdateFileMenu"));
    }
}

void frmMDIMain::AddToList(const QString& i_sNew)
{
    try {
        for (int i = 0; i < cmbAddress->count(); ++i) {
            if (cmbAddress->itemText(i) == i_sNew)
                return;
        }
        const QString shown = cmbAddress->currentText();
        cmbAddress->addItem(i_sNew);
        cmbAddress->setEditText(shown);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@AddToList"));
    }
}
