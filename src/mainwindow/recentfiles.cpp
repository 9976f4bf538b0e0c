// The recent-file list (the settings section "Recent Files", the File menu's
// recent items) and the address box's list, its "go" button and the
// navigation buttons.

#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"

#include "core/docform.h"
#include "core/encoding.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "docwindow/docwindow.h"
#include "docwindow/openfile.h"
#include "platform/settingsstore.h"
#include "platform/text.h"
#include "platform/urltext.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QString RecentFileKey(int n) { return QStringLiteral("RecentFile") + QString::number(n); }

}  // namespace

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

int16_t frmMDIMain::HasSameFile(const QString& OpenFileName, QStringList& i_saFile)
{
    int16_t result = -1;
    try {
        i_saFile = QStringList{QString()};
        GetRecentFilesArray(i_saFile);
        if (!(i_saFile.size() == 1 && i_saFile[0].isEmpty()))
            result = int16_t(i_saFile.indexOf(OpenFileName));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.HasSameFile"));
    }
    return result;
}

void frmMDIMain::WriteRecentFiles(const QString& OpenFileName)
{
    try {
        // A user name and password in a web address are never kept.
        const QString name = RemoveUrlCredentials(OpenFileName);
        QStringList list;
        const int16_t k = HasSameFile(name, list);
        if (k == -1) {
            // Everything moves down one place; the fifth entry is lost.
            for (int n = 4; n >= 1; --n) {
                const QString value = GetSetting(gsAppName, gsRecentFilesSection, RecentFileKey(n));
                if (!value.isEmpty())
                    SaveSetting(gsAppName, gsRecentFilesSection, RecentFileKey(n + 1), value);
            }
        } else {
            // The others keep their order behind the name.
            int n = 2;
            for (int i = 0; i < list.size() && i <= 3; ++i) {
                if (i == k || list[i].isEmpty())
                    continue;
                SaveSetting(gsAppName, gsRecentFilesSection, RecentFileKey(n), list[i]);
                ++n;
            }
        }
        SaveSetting(gsAppName, gsRecentFilesSection, RecentFileKey(1), name);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@WriteRecentFiles"));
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
            const QString shown = RemoveUrlCredentials(v);
            QAction* item = mnuFileMRU(j);
            // The path is shown as it is: no access key, "&" is a character.
            item->setText(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
            item->setData(shown);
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
        WriteRecentFiles(name);
        GetRecentFiles();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@UpdateFileMenu"));
    }
}

void frmMDIMain::AddToList(const QString& i_sNew)
{
    try {
        const QString entry = RemoveUrlCredentials(i_sNew);
        for (int i = 0; i < cmbAddress->count(); ++i) {
            if (cmbAddress->itemText(i) == entry)
                return;
        }
        const QString shown = cmbAddress->currentText();
        cmbAddress->addItem(entry);
        cmbAddress->setEditText(shown);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.AddToList"));
    }
}

void frmMDIMain::mnuFileMRU_Click(int index)
{
    try {
        QAction* item = mnuFileMRU(index);
        gsCurrentFile = item ? item->data().toString() : QString();
        if (gsCurrentFile.isEmpty())
            return;
        const QString path = gsCurrentFile;
        DocWindow* none = nullptr;
        OpenFile(path, none);
        GetRecentFiles();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileMRU_Click"));
    }
}

void frmMDIMain::ConnectAddressBox()
{
    connect(cmbAddress, &QComboBox::editTextChanged, this, [this](const QString&) { cmbAddress_Change(); });
    // Choosing an item of the list opens it.
    connect(cmbAddress, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbAddress_Click(); });
    // The box would also "choose" the list item equal to the typed text
    // whenever the editing ends (Enter, or the focus leaving it), opening the
    // document a second time, or one the user only typed; Enter has its own
    // handling.
    if (QLineEdit* edit = cmbAddress->lineEdit()) {
        disconnect(edit, SIGNAL(editingFinished()), cmbAddress, nullptr);
        // The typed keys reach the box's line edit, which keeps the release of Enter.
        edit->installEventFilter(this);
    }
    // Names are compared exactly: completion keeps the letter case.
    if (QCompleter* completer = cmbAddress->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
}

void frmMDIMain::cmbAddress_Change()
{
    try {
        SetEnabledFlag(ToolButton(tbNavigate, QStringLiteral("go")), !Trim(cmbAddress->currentText()).isEmpty());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@cmbAddress_Change"));
    }
}

void frmMDIMain::tbNavigate_ButtonClick(const QString& key)
{
    try {
        if (key == QStringLiteral("go")) {
            cmbAddress_Click();
        } else if (key == QStringLiteral("back") || key == QStringLiteral("forward")) {
            // The active document window goes behind the others, and the one
            // now in front becomes the active window.
            auto* w = ActiveWindow();
            QMdiSubWindow* sub = w ? w->SubWindow() : nullptr;
            if (!sub)
                return;
            sub->lower();
            const QList<QMdiSubWindow*> stack = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
            if (!stack.isEmpty() && stack.last() != sub) {
                m_mdiArea->setActiveSubWindow(stack.last());
                sub->lower();  // the area puts the window it deactivates just below the active one
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@tbNavigate_ButtonClick"));
    }
}
