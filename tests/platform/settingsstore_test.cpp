/*
 * Saves, reads, lists and deletes settings addressed by application, section and key, and checks
 * that texts come back unchanged and that keys are listed in the order they were created. The
 * second test builds on its own earlier steps, so their order matters. Both expect a store without
 * entries from elsewhere under the names they use.
 */
#include "platform/error.h"
#include "platform/settingsstore.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsStore, KeepsTextExactly)
{
    // Texts that a storage format might trim, split at a separator, unescape or take for another
    // type, such as "true".
    const QStringList values = {QString(), QStringLiteral(" "), QStringLiteral("  lead and trail  "),
                                QStringLiteral("a,b"), QStringLiteral("@at"), QStringLiteral("\"quoted\""),
                                QStringLiteral("back\\slash"), QStringLiteral("semi;colon=eq #hash"),
                                QStringLiteral("line\r\nbreak"), QStringLiteral("ünï €"), QStringLiteral("true"),
                                QStringLiteral("C:\\Docs\\a.xml")};
    // All values are written before the first is read, so one that spoils its neighbour's entry
    // shows up as well.
    for (int i = 0; i < values.size(); ++i)
        SaveSetting(QStringLiteral("App"), QStringLiteral("Sec"), QStringLiteral("K%1").arg(i), values[i]);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(GetSetting(QStringLiteral("App"), QStringLiteral("Sec"), QStringLiteral("K%1").arg(i)), values[i])
            << i;
    EXPECT_EQ(GetSetting(QStringLiteral("App"), QStringLiteral("Sec"), QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    // K1 exists under "App" only; applications do not see each other's keys, and without a default
    // the answer is empty.
    EXPECT_EQ(GetSetting(QStringLiteral("Other"), QStringLiteral("Sec"), QStringLiteral("K1")), QString());
}

TEST(SettingsStore, ListsKeysInCreationOrderAndDeletes)
{
    const QString app = QStringLiteral("App"), sec = QStringLiteral("Recent Files");
    EXPECT_TRUE(GetAllSettings(app, sec).isEmpty());
    SaveSetting(app, sec, QStringLiteral("RecentFile3"), QStringLiteral("c"));
    SaveSetting(app, sec, QStringLiteral("RecentFile1"), QStringLiteral("a"));
    SaveSetting(app, sec, QStringLiteral("RecentFile2"), QStringLiteral("b"));
    SaveSetting(app, sec, QStringLiteral("RecentFile3"), QStringLiteral("c2"));  // rewrite keeps its place
    QList<SettingPair> all = GetAllSettings(app, sec);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0], SettingPair(QStringLiteral("RecentFile3"), QStringLiteral("c2")));
    EXPECT_EQ(all[1].first, QStringLiteral("RecentFile1"));
    EXPECT_EQ(all[2].first, QStringLiteral("RecentFile2"));

    // Deleting gives up the key's place: saved again, it comes after RecentFile2 instead of before
    // it.
    DeleteSetting(app, sec, QStringLiteral("RecentFile1"));
    SaveSetting(app, sec, QStringLiteral("RecentFile1"), QStringLiteral("again"));  // now created last
    all = GetAllSettings(app, sec);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2], SettingPair(QStringLiteral("RecentFile1"), QStringLiteral("again")));

    try {
        DeleteSetting(app, sec, QStringLiteral("nothing"));
        ADD_FAILURE() << "deleting a missing key raised nothing";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ErrNo::InvalidProcedureCall);
    }
    // Without a key the whole section goes, and listing it gives an empty list again instead of an
    // error.
    DeleteSetting(app, sec);
    EXPECT_TRUE(GetAllSettings(app, sec).isEmpty());
}

}  // namespace
