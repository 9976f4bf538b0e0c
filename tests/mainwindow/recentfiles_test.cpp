// The recent-file list as a closing document writes it: the settings
// section, the File menu's items and the address box's list.

#include "support/testsupport.h"

#include "mainwindow/frmmdimain.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("Quillnode");
const QString kRecent = QStringLiteral("Recent Files");

QStringList Stored()
{
    QStringList values;
    for (const SettingPair& entry : GetAllSettings(kApp, kRecent))
        values << entry.first + QLatin1Char('=') + entry.second;
    return values;
}

QStringList MenuShows(const frmMDIMain& main)
{
    QStringList shown;
    for (int i = 1; i <= 4; ++i)
        if (main.mnuFileMRU(i)->isVisible())
            shown << main.mnuFileMRU(i)->data().toString();
    return shown;
}

}  // namespace

TEST(RecentFiles, AClosedNameGoesFirstByTheListsRules)
{
    const struct {
        const char* why;
        QStringList before;  // RecentFile1, 2, ... created in that order
        const char* closed;
        QStringList after;
        QStringList menu;
    } cases[] = {
        {"first entry", {}, "/d/a.xml", {"RecentFile1=/d/a.xml"}, {"/d/a.xml"}},
        {"closed again moves up, the others keep their order",
         {"/d/c.xml", "/d/b.xml", "/d/a.xml"},
         "/d/b.xml",
         {"RecentFile1=/d/b.xml", "RecentFile2=/d/c.xml", "RecentFile3=/d/a.xml"},
         {"/d/b.xml", "/d/c.xml", "/d/a.xml"}},
        {"the first closed again changes nothing",
         {"/d/a.xml", "/d/b.xml"},
         "/d/a.xml",
         {"RecentFile1=/d/a.xml", "RecentFile2=/d/b.xml"},
         {"/d/a.xml", "/d/b.xml"}},
        {"letter case makes another entry",
         {"/d/x.xml"},
         "/D/x.xml",
         {"RecentFile1=/D/x.xml", "RecentFile2=/d/x.xml"},
         {"/D/x.xml", "/d/x.xml"}},
        {"five kept, four shown, the oldest lost",
         {"/5.xml", "/4.xml", "/3.xml", "/2.xml", "/1.xml"},
         "/6.xml",
         {"RecentFile1=/6.xml", "RecentFile2=/5.xml", "RecentFile3=/4.xml", "RecentFile4=/3.xml",
          "RecentFile5=/2.xml"},
         {"/6.xml", "/5.xml", "/4.xml", "/3.xml"}},
        {"a blank entry is skipped and leaves the next key as it was; a repeated neighbour shows once",
         {"a", "", "c"},
         "d",
         {"RecentFile1=d", "RecentFile2=a", "RecentFile3=c", "RecentFile4=c"},
         {"d", "a", "c"}},
        {"a web address keeps no user name or password",
         {"/d/a.xml"},
         "http://user:secret@127.0.0.1:8080/doc.xml",
         {"RecentFile1=http://127.0.0.1:8080/doc.xml", "RecentFile2=/d/a.xml"},
         {"http://127.0.0.1:8080/doc.xml", "/d/a.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (!GetAllSettings(kApp, kRecent).isEmpty())
            DeleteSetting(kApp, kRecent);
        for (int i = 0; i < c.before.size(); ++i)
            SaveSetting(kApp, kRecent, QStringLiteral("RecentFile%1").arg(i + 1), c.before[i]);
        frmMDIMain main;
        main.MDIForm_Load();
        main.UpdateFileMenu(QString::fromUtf8(c.closed));
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(MenuShows(main), c.menu);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(main.mnuFileMRU(i)->text(), main.mnuFileMRU(i)->data().toString());
        EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuFileBar5"))->isVisible());
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(RecentFiles, TheAddressListTakesEachNameOnceWithoutCredentials)
{
    frmMDIMain main;
    main.MDIForm_Load();
    main.cmbAddress->setEditText(QStringLiteral("typed"));
    for (const char* name : {"/d/a.xml", "/d/b.xml", "/d/a.xml", "https://u:p@example.org/c.xml",
                             "https://example.org/c.xml"})
        main.AddToList(QString::fromUtf8(name));
    QStringList items;
    for (int i = 0; i < main.cmbAddress->count(); ++i)
        items << main.cmbAddress->itemText(i);
    EXPECT_EQ(items, (QStringList{"/d/a.xml", "/d/b.xml", "https://example.org/c.xml"}));
    EXPECT_EQ(main.cmbAddress->currentText(), QStringLiteral("typed"));
}
