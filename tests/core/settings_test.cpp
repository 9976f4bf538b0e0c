/*
 * Tests how stored settings become program globals, how the application folder is spelled, when an
 * error is shown to the user, and how encoding names fill a combo box or list. The settings tests
 * write strings with Store, call LoadSettings and then read the globals it fills. The error tests
 * set gbDebug first and compare what Responder() recorded instead of a real dialog. Globals and
 * stored values are shared state, so a test sets the ones it depends on before the call it checks.
 */
#include "core/encoding.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/commondialog.h"
#include "platform/settingsstore.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

class Settings : public ::testing::Test {
protected:
    // Stored values are filed under gsAppName, so it has to be set before Store or LoadSettings
    // runs.
    void SetUp() override { gsAppName = QStringLiteral("Quillnode"); }
    static void Store(const char* key, const QString& value)
    {
        SaveSetting(gsAppName, kAppInternal, QString::fromLatin1(key), value);
    }
};

TEST_F(Settings, DefaultsWithNothingStored)
{
    // Holds only while the store has no value for these keys; a leftover from elsewhere would show
    // up here.
    LoadSettings();
    EXPECT_EQ(gsEncoding, QStringLiteral("UTF-8"));
    EXPECT_EQ(giTreeNodeTextShowLength, 16);
    EXPECT_EQ(giTreeToolTipShowLength, 64);
    EXPECT_EQ(giUndoSteps, 16);
    EXPECT_EQ(glSlashColor, 3328050);
    EXPECT_EQ(glCommentColor, 11842740);
    EXPECT_EQ(glGLColor, 16711680);
    EXPECT_EQ(glEqualColor, 3289855);
    EXPECT_EQ(gsTextName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(gdTextSize, 10);
    EXPECT_TRUE(gsAppPath.endsWith(QDir::separator()));
}

// The leading number counts and the rest is dropped. Whole-number settings round a half to the
// even neighbour, so 2.5 gives 2 and 3.5 gives 4. No number, zero or 99999 gives the default 16,
// while -3 is kept.
TEST_F(Settings, StoredValuesAreReadLeniently)
{
    const struct {
        const char* steps;
        int expected;
    } steps[] = {{"12abc", 12}, {"abc", 16}, {"-3", -3}, {"0", 16}, {"2.5", 2}, {"3.5", 4}, {"99999", 16}};
    for (const auto& c : steps) {
        Store("Steps", QString::fromLatin1(c.steps));
        LoadSettings();
        EXPECT_EQ(giUndoSteps, c.expected) << c.steps;
    }

    // The text size keeps its fraction. Zero, negative sizes, and 1e400, which is too large for a
    // double, give the default 10.
    const struct {
        const char* size;
        double expected;
    } sizes[] = {{"12abc", 12}, {"2.5", 2.5}, {"3.5", 3.5}, {"-2", 10}, {"0", 10}, {"abc", 10}, {"9.5", 9.5}, {"1e400", 10}};
    for (const auto& c : sizes) {
        Store("TextSize", QString::fromLatin1(c.size));
        LoadSettings();
        EXPECT_DOUBLE_EQ(gdTextSize, c.expected) << c.size;
    }
}

TEST_F(Settings, ZeroMeansDefaultAndTextIsKept)
{
    Store("CommentColor", QStringLiteral("0"));           // black reads back as the default
    Store("SlashColor", QStringLiteral(" 255"));
    Store("TreeToolTipShowLength", QStringLiteral("0"));
    Store("TreeNodeTextShowLength", QStringLiteral("40"));
    Store("Encoding", QStringLiteral(" "));               // a single blank stays a blank
    Store("TextName", QStringLiteral("DejaVu Sans Mono"));
    LoadSettings();
    EXPECT_EQ(glCommentColor, 11842740);
    EXPECT_EQ(glSlashColor, 255);
    EXPECT_EQ(giTreeToolTipShowLength, 64);
    EXPECT_EQ(giTreeNodeTextShowLength, 40);
    EXPECT_EQ(gsEncoding, QStringLiteral(" "));
    EXPECT_EQ(gsTextName, QStringLiteral("DejaVu Sans Mono"));
}

// Outer blanks go and a separator is added only where none stands, so the root stays "/" and does
// not become "//".
TEST(AppFolder, EndsWithOneSeparator)
{
    EXPECT_EQ(AppFolderWithSeparator(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(AppFolderWithSeparator(QStringLiteral("  /opt/qn  ")), QStringLiteral("/opt/qn/"));
    EXPECT_EQ(AppFolderWithSeparator(QStringLiteral("/opt/qn/")), QStringLiteral("/opt/qn/"));
}

// Each call meets one of the two conditions for a report and fails the other.
TEST(ErrorReporter, SilentWithoutDebugOrForErrorZero)
{
    gbDebug = false;
    ReportError(AppError(35601, QStringLiteral("Element not found")), QStringLiteral("m_tvXML@GetKeyType"));
    gbDebug = true;
    ReportError(AppError(0, QString()), QStringLiteral("m_tvXML@GetKeyType"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ErrorReporter, ShowsTheFourLinesInDebugMode)
{
    gbDebug = true;
    gsAppName = QStringLiteral("Quillnode");
    try {
        throw AppError(35601, QStringLiteral("Element not found"));
    } catch (...) {
        // Only the place is passed; the error comes from the exception being handled, so the call
        // belongs inside the catch block.
        ReportCurrentError(QStringLiteral("m_tvXML@GetKeyType"));
    }
    ASSERT_EQ(Responder().prompts.size(), 1);
    // p points into the recorded list, so it is checked before the next report adds an entry and
    // may move it.
    const Prompt& p = Responder().prompts[0];
    EXPECT_EQ(p.text, QStringLiteral("Module name:m_tvXML@GetKeyType\r\nError number:35601\r\nError des:Element not "
                                     "found\r\nPlease contact us by support@quillnode.org Thanks!"));
    EXPECT_EQ(p.title, QStringLiteral("Quillnode"));
    EXPECT_EQ(p.style, vbInformation | vbOKOnly);

    // The support address is a setting.
    SaveSetting(gsAppName, kAppInternal, QStringLiteral("SupportEmail"), QStringLiteral("help@example.org"));
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmX.Y"));
    }
    ASSERT_EQ(Responder().prompts.size(), 2);
    EXPECT_TRUE(Responder().prompts[1].text.endsWith(QStringLiteral("help@example.org Thanks!")));
    EXPECT_TRUE(Responder().prompts[1].text.contains(QStringLiteral("Error des:boom")));
}

TEST(Encodings, ListFindAndFill)
{
    QComboBox combo;
    LoadEncoding(&combo);
    ASSERT_EQ(combo.count(), 14);
    QStringList got;
    for (int i = 0; i < combo.count(); ++i)
        got << combo.itemText(i);
    EXPECT_EQ(got, QStringList({"UTF-7", "UTF-8", "UTF-16", "GB2312", "8859-1", "8859-2", "ASCII", "ISO-646", "850",
                                "1252", "1255", "SHIFT-JIS", "MS-KANJI", "BIG5"}));
    // Clearing the selection makes a failed search visible: the match is case-sensitive, so
    // "utf-8" selects nothing.
    combo.setCurrentIndex(-1);
    FindEncoding(QStringLiteral("utf-8"), &combo);
    EXPECT_EQ(combo.currentIndex(), -1);
    FindEncoding(QStringLiteral("UTF-8"), &combo);
    EXPECT_EQ(combo.currentIndex(), 1);
    // An unknown name leaves the earlier selection standing.
    FindEncoding(QStringLiteral("nothing"), &combo);
    EXPECT_EQ(combo.currentIndex(), 1);

    LoadEncoding(&combo);  // does not clear: the names come again in front
    EXPECT_EQ(combo.count(), 28);

    // Unlike LoadEncoding, this empties the control first: 28 entries become 2.
    EXPECT_TRUE(FillComboOrList(&combo, {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("b"));
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    EXPECT_TRUE(FillComboOrList(&list, {}));
    EXPECT_EQ(list.count(), 0);

    // Only the colour: the shared dialog's flags are its callers' to set.
    CommonDialog dlg;
    dlg.Flags = cdlOFNFileMustExist;
    InitialColorDialog(dlg, 3328050.4);
    EXPECT_EQ(dlg.Color, 3328050);
    EXPECT_EQ(dlg.Flags, cdlOFNFileMustExist);
    // A half goes to the even neighbour, so 2.5 becomes 2.
    InitialColorDialog(dlg, 2.5);
    EXPECT_EQ(dlg.Color, 2);
}

}  // namespace
