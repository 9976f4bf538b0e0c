// Start-up: its steps, their order and the rule that an error ends it.

#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"
#include "platform/error.h"
#include "platform/settingsstore.h"
#include "textview/rtfcolor.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
const QString kApp = QStringLiteral("Quillnode");
const QString kRecent = QStringLiteral("Recent Files");
}  // namespace

TEST(MainStartUp, RunsEveryStep)
{
    // A colour setting read by LoadSettings reaches the text colours built after it.
    SaveSetting(kApp, kAppInternal, QStringLiteral("CommentColor"), QString::number(1 + 256 * 2 + 65536 * 3));
    SaveSetting(kApp, kRecent, QStringLiteral("RecentFile1"), QStringLiteral("/data/c&d.xml"));
    SaveSetting(kApp, kRecent, QStringLiteral("RecentFile2"), QStringLiteral("/data/b.xml"));
    SaveSetting(kApp, kRecent, QStringLiteral("RecentFile3"), QStringLiteral("/data/b.xml"));
    SaveSetting(kApp, kRecent, QStringLiteral("RecentFile4"), QStringLiteral("/data/a.xml"));
    SaveSetting(kApp, kRecent, QStringLiteral("RecentFile5"), QStringLiteral("/data/old.xml"));

    frmMDIMain w;
    w.MDIForm_Load();

    EXPECT_EQ(gsAppName, kApp);
    EXPECT_EQ(gsCommentColorRTF, QStringLiteral("\\red1\\green2\\blue3"));
    EXPECT_EQ(gsSlashColorRTF, QStringLiteral("\\red50\\green200\\blue50"));
    EXPECT_EQ(GetSetting(kApp, kAppInternal, QStringLiteral("Debug")), QStringLiteral("0"));
    EXPECT_EQ(gsFindHistory, QStringList{QString()});
    EXPECT_EQ(gsReplaceHistory, QStringList{QString()});
    EXPECT_EQ(gsRecentFilesSection, kRecent);

    // The File menu: repeated neighbours shown once, RecentFile5 never, "&" as a character.
    EXPECT_TRUE(w.mnuFileMRU(1)->isVisible());
    EXPECT_EQ(w.mnuFileMRU(1)->text(), QStringLiteral("/data/c&&d.xml"));
    EXPECT_EQ(w.mnuFileMRU(1)->data().toString(), QStringLiteral("/data/c&d.xml"));
    EXPECT_EQ(w.mnuFileMRU(2)->text(), QStringLiteral("/data/b.xml"));
    EXPECT_EQ(w.mnuFileMRU(3)->text(), QStringLiteral("/data/a.xml"));
    EXPECT_FALSE(w.mnuFileMRU(4)->isVisible());
    EXPECT_FALSE(w.MenuItem(QStringLiteral("mnuFileBar5"))->isVisible());
    // The address box's list: the first four non-empty entries, in order.
    QStringList combo;
    for (int i = 0; i < w.cmbAddress->count(); ++i)
        combo << w.cmbAddress->itemText(i);
    EXPECT_EQ(combo, (QStringList{QStringLiteral("/data/c&d.xml"), QStringLiteral("/data/b.xml"),
                                  QStringLiteral("/data/b.xml"), QStringLiteral("/data/a.xml")}));
    // Filling the list leaves the address box's own text empty.
    EXPECT_EQ(w.cmbAddress->currentText(), QString());
    EXPECT_EQ(w.cmbAddress->currentIndex(), -1);

    // The five panes are docked into their bands, and the menus show the no-document state.
    QWidget* panes[] = {w.picFileEdit, w.picCommonEdit, w.picListEdit, w.picTextEdit, w.pctAddress};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(w.CoolBar1.Band(i).child, panes[i - 1]) << i;
    EXPECT_FALSE(w.MenuItem(QStringLiteral("mnuFileSave"))->isEnabled());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("mnuFileOpen"))->isEnabled());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(MainStartUp, NoRecentFilesLeavesMenuAndListEmpty)
{
    frmMDIMain w;
    w.MDIForm_Load();
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(w.mnuFileMRU(i)->isVisible());
    EXPECT_EQ(w.cmbAddress->count(), 0);
}

TEST(MainStartUp, DebugSettingDecidesErrorReports)
{
    struct Case {
        const char* stored;  // nullptr: no such key
        bool debug;
        const char* after;
    };
    const Case cases[] = {{nullptr, false, "0"}, {"", false, "0"},     {"0", false, "0"},      {"1", true, "1"},
                          {" 1", false, " 1"},   {"true", false, "true"}, {"2", false, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        try {
            DeleteSetting(kApp, kAppInternal, QStringLiteral("Debug"));
        } catch (const AppError&) {
        }
        if (c.stored)
            SaveSetting(kApp, kAppInternal, QStringLiteral("Debug"), QString::fromLatin1(c.stored));
        gbDebug = !c.debug;
        frmMDIMain w;
        w.MDIForm_Load();
        EXPECT_EQ(gbDebug, c.debug);
        EXPECT_EQ(GetSetting(kApp, kAppInternal, QStringLiteral("Debug")), QString::fromLatin1(c.after));
    }
}

// When writing "Debug" back fails, start-up ends there, quietly: debug mode is
// not on yet, and nothing after that step happens.
TEST(MainStartUp, AnErrorEndsStartUpAtThatStep)
{
    const QString notAFolder = TestDir() + QStringLiteral("/plain-file");
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SetSettingsFolder(notAFolder);

    frmMDIMain w;
    w.MDIForm_Load();

    EXPECT_EQ(gsAppName, kApp);                        // step 1 ran
    EXPECT_FALSE(gsCommentColorRTF.isEmpty());         // step 3 ran
    EXPECT_FALSE(gbDebug);
    EXPECT_TRUE(gsFindHistory.isEmpty());              // step 5 did not
    EXPECT_TRUE(gsRecentFilesSection.isEmpty());       // nor step 6
    EXPECT_EQ(w.CoolBar1.Band(1).child, nullptr);      // nor the docking
    EXPECT_TRUE(w.MenuItem(QStringLiteral("mnuFileSave"))->isEnabled());  // nor the menu state
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// With debug mode on, a docking error is reported; it ends the docking, not the load.
TEST(MainStartUp, DockingErrorEndsTheDockingOnly)
{
    SaveSetting(kApp, kAppInternal, QStringLiteral("Debug"), QStringLiteral("1"));
    frmMDIMain w;
    // A band that cannot be found makes the docking fail at the fifth pane.
    w.CoolBar1.m_bands.removeLast();
    w.MDIForm_Load();
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("Module name:frmMDIMain@Add_CoolBar\r\n")));
    // The panes before the failing band stay docked; the menus still get their state.
    EXPECT_EQ(w.CoolBar1.Band(4).child, w.picTextEdit);
    EXPECT_FALSE(w.MenuItem(QStringLiteral("mnuFileSave"))->isEnabled());
}
