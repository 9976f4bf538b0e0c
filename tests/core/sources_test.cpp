/*
 * Tests the way a document takes from a name to text and back to disk: classifying the name,
 * reading a file or a URL, decoding, saving, copying and deleting. GetData sends drive paths to
 * the file reader and web addresses to the HTTP reader, and leaves other names alone.
 * SaveStringToFile encodes by the declaration in the text, and the tests compare the bytes it
 * leaves. Failures are judged by the return value, by what the caller's text holds afterwards, and
 * by what Responder() or the status bar recorded. The last tests put encoding names through parse,
 * save, reopen and schema compile.
 */
#include "core/encoding.h"
#include "core/globals.h"
#include "core/sources.h"
#include "platform/settingsstore.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/textcodec.h"
#include "platform/xmldom.h"
#include "support/httpserver.h"
#include "support/roundtrip.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

// Expected when the target exists but cannot be replaced: a read-only file, a folder or a kernel
// file. A missing folder gets a different message that names the target.
const QString kAccessMessage =
    QStringLiteral("Path/File access error\r\nPlease check file attributes (Read-only, etc).");

TEST(AddressType, ClassifiesNames)
{
    const struct {
        const char* name;
        int16_t kind;
    } cases[] = {
        {"/home/u/a.xml", kAddressDrivePath},
        {"  /home/u/a.xml ", kAddressDrivePath},
        {"http://example.org/a.xml", kAddressUrl},
        {"HTTPS://EXAMPLE.ORG/A.XML", kAddressUrl},
        {" hTTp://x ", kAddressUrl},
        {"new1.xml", kAddressOther},
        {"relative/a.xml", kAddressOther},
        {"\\\\server\\share\\a.xml", kAddressOther},
        {"c:\\a.xml", kAddressOther},
        {"1:/a.xml", kAddressOther},
        {"ftp://example.org/a.xml", kAddressOther},
        {"file:///home/u/a.xml", kAddressOther},
        {"http:/x", kAddressOther},
        {"", kAddressOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAddressType(QString::fromUtf8(c.name)), c.kind) << c.name;
}

// The text starts as "kept" so that a reader which clears or fills it before refusing the name
// would be noticed. The refusal is also silent.
TEST(GetData, OtherNamesAreNeverRead)
{
    for (const char* name : {"new1.xml", "relative/a.xml", "ftp://127.0.0.1/a.xml", "\\\\server\\a.xml"}) {
        QString text = QStringLiteral("kept");
        EXPECT_FALSE(GetData(QString::fromUtf8(name), text)) << name;
        EXPECT_EQ(text, QStringLiteral("kept")) << name;
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Each fixture holds its text without a final line break; saving adds one.
struct Fixture {
    // Relative name that FixturePath turns into a full path.
    const char* file;
    // The decoded text, with its CR LF breaks as they stand in the file.
    QString text;
    QByteArray addedBreak;  // CR LF in the file's encoding
};

// The first fixture declares no encoding and has to be read as UTF-8. The UTF-16 and UTF-32 breaks
// are given with their lengths, 4 and 8, because a QByteArray built from a plain literal would end
// at the first zero byte. The UTF-32 text also has characters above U+FFFF, which take two units
// in a QString.
const Fixture kFixtures[] = {
    {"sources/utf8.xml", QStringLiteral("<?xml version=\"1.0\"?>\r\n<note lang=\"fr\">Cr\u00e8me br\u00fbl\u00e9e, 5 \u20ac</note>"),
     QByteArray("\r\n")},
    {"sources/utf16.xml",
     QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<note>\u03a3\u03cd\u03bd\u03bf\u03bb\u03bf: 5 \u20ac, "
                    "\u65e5\u672c</note>"),
     QByteArray("\r\0\n\0", 4)},
    {"sources/utf32.xml",
     QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r\n<notes>\r\n"
                    "\t<note lang=\"el\">\u03a3\u03cd\u03bd\u03bf\u03bb\u03bf: 5 \u20ac, \U0001F600</note>\r\n"
                    "\t<note lang=\"ja\">\u65e5\u672c &amp; \U0001D11E</note>\r\n"
                    "\t<!-- four bytes a character -->\r\n</notes>"),
     QByteArray("\r\0\0\0\n\0\0\0", 8)},
    {"sources/latin1.xml",
     QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<note>Caf\u00e9 \u00e0 Z\u00fcrich \u00b1</note>"),
     QByteArray("\r\n")},
};

TEST(GetData, ReadsLocalFilesInTheirEncodingAndSavesThemBackUnchanged)
{
    for (const Fixture& f : kFixtures) {
        const QString source = FixturePath(QString::fromUtf8(f.file));
        QString text;
        ASSERT_TRUE(GetData(source, text)) << f.file;
        EXPECT_EQ(text, f.text) << f.file;

        // Saved: the same bytes in the same encoding, and the one line break that saving adds.
        const QString copy = TestDir() + QStringLiteral("/copy.xml");
        // The same copy.xml serves each fixture, so from the second round on the save replaces a
        // file written in another encoding.
        ASSERT_TRUE(SaveStringToFile(text, copy)) << f.file;
        // Comparing bytes rather than text also covers the byte order: a save in the wrong order
        // or encoding would fail here even if it could be read back.
        EXPECT_EQ(ReadFile(copy), ReadFile(source) + f.addedBreak) << f.file;

        QString again;
        ASSERT_TRUE(GetFileData(copy, again)) << f.file;
        EXPECT_EQ(again, f.text + QStringLiteral("\r\n")) << f.file;
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// No character is silently changed on reading: bytes that are not valid in
// the file's encoding make the parse fail where they stand, and a UTF-8 file
// is never read in another encoding for one bad byte.
TEST(GetFileData, BytesNotValidInTheEncodingAreAParseErrorWhereTheyStand)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString kept;  // what the text holds all the same
        // Both count from 1. In the first case the third line is a blank, "caf" and then the bad
        // byte, which gives column 5. In the second the declaration takes 38 columns, "<a>" ends
        // at 41, the good letter is 42 and the bad byte 43. A mark that contradicts the
        // declaration is reported at the very start, 1 and 1.
        long line, linePos;
    } cases[] = {
        {"UTF-8, nothing declared", "<a>\r\ncaf\xC3\xA9\r\n caf\xFF</a>", QStringLiteral("caf\u00e9\r\n caf"), 3, 5},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9\xE9</a>", QStringLiteral("<a>\u00e9"), 1,
         43},
        {"windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a>\x80\x81</a>",
         QStringLiteral("<a>\u20ac"), 2, 5},
        {"a UTF-8 mark that the declaration contradicts",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>", QStringLiteral("<a>\u00e9"), 1, 1},
    };
    const QString path = TestDir() + QStringLiteral("/bad.xml");
    for (const auto& c : cases) {
        WriteFile(path, c.bytes);
        QString text;
        // The read itself succeeds even with bad bytes; only the parse below refuses the text.
        // Callers therefore learn of the damage from LoadXml, not from this result.
        ASSERT_TRUE(GetFileData(path, text)) << c.what;
        EXPECT_TRUE(text.contains(c.kept)) << c.what;
        XmlDocument doc;
        EXPECT_FALSE(doc.LoadXml(text)) << c.what;
        EXPECT_EQ(doc.ParseError().line, c.line) << c.what;
        EXPECT_EQ(doc.ParseError().linePos, c.linePos) << c.what;
    }
}

// Unlike GetData with a name of no known kind, a failed file read does clear the caller's text.
TEST(GetFileData, FailuresEmptyTheTextAndSayWhy)
{
    const QString missing = TestDir() + QStringLiteral("/missing.xml");
    QString text = QStringLiteral("old");
    EXPECT_FALSE(GetFileData(missing, text));
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(GetFileData(QString(), text));
    // A folder is neither: reported in debug mode only.
    EXPECT_FALSE(GetFileData(TestDir(), text));
    // Three failures but two messages: the folder adds none, which holds only while gbDebug is
    // off.
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList({QStringLiteral("Can not find ") + missing, QStringLiteral("is a bad file name.")}));
}

TEST(SaveStringToFile, WritesTheTextAndOneLineBreakWithoutConvertingBreaks)
{
    const QString target = TestDir() + QStringLiteral("/out.txt");
    ASSERT_TRUE(SaveStringToFile(QStringLiteral("abc"), target));
    EXPECT_EQ(ReadFile(target), QByteArray("abc\r\n"));
    // Replaces what was there, keeping its permissions, and leaves no temporary file beside it.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(target, ownerOnly));
    ASSERT_TRUE(SaveStringToFile(QStringLiteral("a\r\nb\nc"), target));
    EXPECT_EQ(ReadFile(target), QByteArray("a\r\nb\nc\r\n"));
    // Qt reports the current user's rights in separate User bits beside the Owner bits, so those
    // are masked out before comparing.
    EXPECT_EQ(QFileInfo(target).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    // Listing the whole folder is what reveals a leftover temporary file, whatever its name.
    EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
    // A file with LF breaks gets LF for each CR LF and at the end.
    ASSERT_TRUE(SaveStringToFile(QStringLiteral("a\r\nb\r\n\r\nc"), target, QStringLiteral("\n")));
    // The blank line is two CR LF pairs and becomes two LF; the last LF is the one that saving
    // adds.
    EXPECT_EQ(ReadFile(target), QByteArray("a\nb\n\nc\n"));
    // Only a CR followed by LF is a break: a lone CR stays, also at the end.
    ASSERT_TRUE(SaveStringToFile(QStringLiteral("\r\na\rb\r\r\nc\r"), target, QStringLiteral("\n")));
    // Traced: the first CR LF becomes LF, the CR after "a" stays, and of CR CR LF only the last
    // two are a break, leaving CR LF. The text's final CR stays and the added LF follows it, so
    // the CR LF at the end is not a break that escaped conversion.
    EXPECT_EQ(ReadFile(target), QByteArray("\na\rb\r\nc\r\n"));
}

TEST(SaveStringToFile, AnEmptyNameWritesTheDefaultFileInTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(TestDir()));
    // The result is kept and checked only after the current folder is restored, so that a failure
    // cannot leave later tests running in this test's folder.
    const bool saved = SaveStringToFile(QStringLiteral("x"));
    QDir::setCurrent(before);
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFile(TestDir() + QStringLiteral("/tmp.$$$")), QByteArray("x\r\n"));
}

TEST(SaveStringToFile, APlaceThatCannotBeWrittenIsToldAndLeftAsItWas)
{
    // Refused even to root: the kernel's process folder takes no new files,
    // and a folder cannot be replaced by a file.
    const QString folder = TestDir() + QStringLiteral("/folder");
    // The subfolder is there to show afterwards that the folder was neither replaced nor emptied.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    const QByteArray kernelFile = ReadFile(QStringLiteral("/proc/version"));
    EXPECT_FALSE(SaveStringToFile(QStringLiteral("x"), QStringLiteral("/proc/version")));
    EXPECT_FALSE(SaveStringToFile(QStringLiteral("x"), folder));
    EXPECT_EQ(ReadFile(QStringLiteral("/proc/version")), kernelFile);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    const QList<Prompt> messages = Responder().Messages();
    ASSERT_EQ(messages.size(), 2);
    for (const Prompt& p : messages) {
        EXPECT_EQ(p.text, kAccessMessage);
        EXPECT_EQ(p.style, vbExclamation);
    }
}

// A file marked read-only is not written over, not even by a user the system
// lets write anywhere: the user is told, and the file keeps its text and its mark.
TEST(SaveStringToFile, AReadOnlyFileIsToldAndLeftAsItWas)
{
    const QString target = TestDir() + QStringLiteral("/readonly.xml");
    WriteFile(target, "<a/>\n");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(target, readOnly));
    EXPECT_FALSE(SaveStringToFile(QStringLiteral("<b/>"), target));
    EXPECT_EQ(ReadFile(target), QByteArray("<a/>\n"));
    // The User bits depend on who runs the test: root may be reported as able to write even a
    // read-only file. Only the Owner, Group and Other bits say whether the mark survived.
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFileInfo(target).permissions() & ~userBits, readOnly);
    EXPECT_EQ(Responder().MessageTexts(), QStringList{kAccessMessage});
    // The refused save must not leave a temporary file behind either.
    EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files), QStringList{QStringLiteral("readonly.xml")});
}

TEST(SaveStringToFile, AMissingFolderIsToldInEveryMode)
{
    const QString file = TestDir() + QStringLiteral("/plain");
    WriteFile(file, "f");
    // Two ways for a folder to be missing: it does not exist, or a plain file stands where the
    // path needs a folder. Both are told as "Path not found".
    const QStringList targets = {TestDir() + QStringLiteral("/no/such/doc.xml"), file + QStringLiteral("/doc.xml")};
    for (bool debug : {false, true}) {
        gbDebug = debug;
        // Starts the count again for the second mode; otherwise the two messages of the first
        // would be counted with it.
        Responder().prompts.clear();
        for (const QString& target : targets)
            EXPECT_FALSE(SaveStringToFile(QStringLiteral("x"), target)) << qPrintable(target);
        // What failed and why, as a warning; never the debug report alone.
        ASSERT_EQ(Responder().Messages().size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Responder().Messages()[i].text, targets[i] + QStringLiteral(" could not be written.\r\nPath not found"));
            EXPECT_EQ(Responder().Messages()[i].style, vbExclamation);
        }
    }
    EXPECT_EQ(ReadFile(file), QByteArray("f"));
}

TEST(SaveStringToFile, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    // A file-size limit makes the write itself fail, for root as for anyone.
    const QString target = TestDir() + QStringLiteral("/doc.xml");
    WriteFile(target, "<old/>\r\n");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 100000
    // characters saved below go well past 4096 bytes.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a file grows past the limit. Ignoring it makes
    // the write return an error instead, so it has to be set before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    gbDebug = true;
    const bool ok = SaveStringToFile(QString(100000, QLatin1Char('x')), target);
    // Limit and signal handler are put back before the first check, because an ASSERT that fails
    // leaves the function and would keep both for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(target), QByteArray("<old/>\r\n"));
    // The half-written data must be gone too, not just kept out of doc.xml.
    EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files), QStringList{QStringLiteral("doc.xml")});
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    // Only the start is compared, so the wording after the error name is left open.
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(target + QStringLiteral(" could not be written.\r\nDevice I/O error")))
        << qPrintable(Responder().MessageTexts()[0]);
}

TEST(SaveStringToFile, TextTheDeclaredEncodingCannotHoldIsNotWritten)
{
    const QString target = TestDir() + QStringLiteral("/doc.xml");
    WriteFile(target, "<old/>\r\n");
    // In the text the characters go as references; in a comment they cannot.
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    EXPECT_TRUE(SaveStringToFile(declaration + QStringLiteral("<a>\u65e5\u672c</a>"), target));
    // The references are decimal: U+65E5 is 26085 and U+672C is 26412.
    EXPECT_EQ(ReadFile(target), declaration.toLatin1() + "<a>&#26085;&#26412;</a>\r\n");
    EXPECT_FALSE(SaveStringToFile(declaration + QStringLiteral("<a><!--\u65e5\u672c--></a>"), target));
    // The refused save leaves the result of the save before it, not an empty or shortened file.
    EXPECT_EQ(ReadFile(target), declaration.toLatin1() + "<a>&#26085;&#26412;</a>\r\n");
    // The refusal is told, also outside debug mode: the save did not happen.
    const QList<Prompt> messages = Responder().Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].style, vbExclamation);
    // Position 51 counts from 1: the declaration takes 43 columns, "<a>" ends at 46 and the
    // comment's opening mark at 50, so the first character that does not fit is the next one.
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("The text holds the character U+65E5 (\u65e5) at line 1, column 51")))
        << qPrintable(messages[0].text);
}

// Only the first character counts, and a leading blank is not skipped. "[" follows "Z" and "`"
// precedes "a" in ASCII, so these two catch a range that is one too wide.
TEST(FileServices, IsCharTakesAnAsciiLetterFirst)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"", false},  {"   ", false}, {" a", false}, {"a", true},   {"Zx1", true},
                 {"1a", false}, {"_a", false}, {"\xC3\xA9", false}, {"[", false}, {"`", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsChar(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(FileServices, PathQueriesAndNonTextFiles)
{
    const struct {
        const char* path;
        const char* ext;
        const char* folder;
        const char* file;
        // Decided by the extension alone, in either case: "x.EXE" and "x.Jpeg" count, while
        // "zip.xml" does not despite its name. PNG files are not counted. The extension itself is
        // returned in the case it was written.
        bool binary;
    } cases[] = {
        {"/a/x.EXE", "EXE", "/a", "x.EXE", true},
        {"x.Jpeg", "Jpeg", "", "x.Jpeg", true},
        {"/a/font.ttf", "ttf", "/a", "font.ttf", true},
        {"/a/x.png", "png", "/a", "x.png", false},
        {"/a/x.xml", "xml", "/a", "x.xml", false},
        {"/a/x", "", "/a", "x", false},
        {"/a/zip.xml", "xml", "/a", "zip.xml", false},
        {"new1.xml", "xml", "", "new1.xml", false},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(GetExtName(path), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(GetFSFolderName(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(GetFSFileName(path), QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(IsBinaryFile(path), c.binary) << c.path;
    }
    const QString file = TestDir() + QStringLiteral("/f.xml");
    WriteFile(file, "x");
    EXPECT_TRUE(FileExist(file));
    // A folder does not count as an existing file.
    EXPECT_FALSE(FileExist(TestDir()));
    EXPECT_FALSE(FileExist(TestDir() + QStringLiteral("/none.xml")));
}

TEST(FileServices, DeleteFileIfExistsTellsWhetherItDeleted)
{
    const QString file = TestDir() + QStringLiteral("/f.xml");
    WriteFile(file, "x");
    EXPECT_TRUE(DeleteFileIfExists(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(DeleteFileIfExists(file));
    // A folder is refused with or without the closing slash, and it must still be there
    // afterwards.
    EXPECT_FALSE(DeleteFileIfExists(TestDir() + QStringLiteral("/")));
    EXPECT_FALSE(DeleteFileIfExists(TestDir()));
    EXPECT_TRUE(QFileInfo(TestDir()).isDir());
    // A file that exists but cannot be deleted (not even by root).
    EXPECT_FALSE(DeleteFileIfExists(QStringLiteral("/proc/version")));
}

// Gives each test two folders, the first holding x.xml and y.xml and the second empty. The
// contents differ, so a test can tell from the text which file was copied. A failed ASSERT in
// SetUp keeps the test body from running on half-made folders.
class CopyFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(a));
        ASSERT_TRUE(QDir().mkpath(b));
        WriteFile(a + QStringLiteral("x.xml"), "<x/>");
        WriteFile(a + QStringLiteral("y.xml"), "<y/>");
    }
    // The closing slash lets file names be appended directly, and it is also how these tests pass
    // a folder as the destination.
    const QString a = TestDir() + QStringLiteral("/a/");
    const QString b = TestDir() + QStringLiteral("/b/");
};

TEST_F(CopyFile, OntoItselfNeitherAsksNorCopies)
{
    const QString x = a + QStringLiteral("x.xml");
    // Four spellings of the same file: its folder, its own path, and two paths with dot parts.
    // Comparing the names as written would miss the last two.
    for (const QString& destination : {a, x, a + QStringLiteral("./x.xml"), a + QStringLiteral("../a/")})
        EXPECT_FALSE(CopyFileConfirm(x, destination)) << qPrintable(destination);
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(ReadFile(x), QByteArray("<x/>"));
}

TEST_F(CopyFile, AsksBeforeReplacingAnotherFile)
{
    const QString x = a + QStringLiteral("x.xml");
    const QString y = a + QStringLiteral("y.xml");
    // Answers are queued in order: the first question gets No and the second Yes. The first copy
    // must therefore leave y.xml alone and the second replace it.
    Responder().Button(vbNo).Button(vbYes);
    EXPECT_FALSE(CopyFileConfirm(x, y));
    EXPECT_EQ(ReadFile(y), QByteArray("<y/>"));
    EXPECT_TRUE(CopyFileConfirm(x, y));
    EXPECT_EQ(ReadFile(y), QByteArray("<x/>"));
    const QList<Prompt> asked = Responder().Messages();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, y + QStringLiteral(" already exists. Do you want to replace it?"));
    EXPECT_EQ(asked[0].title, QStringLiteral("Copy file ..."));
    EXPECT_EQ(asked[0].style, vbYesNo | vbInformation);
}

TEST_F(CopyFile, CopiesIntoAnotherFolderWithoutAsking)
{
    // A folder as destination takes the source's file name. Nothing of that name is there yet, so
    // there is nothing to ask about.
    EXPECT_TRUE(CopyFileConfirm(a + QStringLiteral("x.xml"), b));
    EXPECT_EQ(ReadFile(b + QStringLiteral("x.xml")), QByteArray("<x/>"));
    EXPECT_TRUE(CopyFileConfirm(a + QStringLiteral("x.xml"), b + QStringLiteral("z.xml")));
    EXPECT_EQ(ReadFile(b + QStringLiteral("z.xml")), QByteArray("<x/>"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Covers a missing destination folder, a missing source and a folder that takes no new files. No
// prompt appears in these cases, so the return value is the caller's only sign of failure.
TEST_F(CopyFile, AFailedCopyIsNotASuccess)
{
    EXPECT_FALSE(CopyFileConfirm(a + QStringLiteral("x.xml"), TestDir() + QStringLiteral("/none/")));
    EXPECT_FALSE(CopyFileConfirm(a + QStringLiteral("none.xml"), b));
    EXPECT_FALSE(CopyFileConfirm(a + QStringLiteral("x.xml"), QStringLiteral("/proc/x.xml")));
    // A missing source must not leave an empty file at the destination.
    EXPECT_FALSE(QFileInfo::exists(b + QStringLiteral("none.xml")));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(BrowserFile, DisplayAtIEWritesThePrivateFileAndShowsIt)
{
    QString tempFile;
    QStringList shown;
    // Stands in for the browser and records the paths it is asked to show.
    const BrowserNavigator navigate = [&](const QString& path) { shown << path; };

    // Blank text is replaced by an empty HTML page so that there is something to show. The call
    // also fills in tempFile, which starts out empty.
    DisplayAtIE(QStringLiteral("   "), tempFile, navigate);
    EXPECT_EQ(QFileInfo(tempFile).fileName(), QStringLiteral("tempbv_forQuillnode.xml"));
    EXPECT_EQ(QFileInfo(tempFile).absolutePath(), PrivateTempFolder());
    EXPECT_EQ(shown, QStringList{tempFile});
    EXPECT_EQ(ReadFile(tempFile), QByteArray("<html><body></body></html>\r\n"));

    DisplayAtIE(QStringLiteral("  <a>x</a> "), tempFile, navigate);
    EXPECT_EQ(shown.size(), 2);
    // Outer blanks are trimmed before writing, and the usual line break is added.
    EXPECT_EQ(ReadFile(tempFile), QByteArray("<a>x</a>\r\n"));
    // This file lies in PrivateTempFolder() rather than under a folder the test made, so the test
    // removes it itself.
    EXPECT_TRUE(DeleteFileIfExists(tempFile));
}

TEST(Delay, WaitsWithoutRunningTheEventLoop)
{
    bool ran = false;
    // Queued, so it runs only when events are processed. If Delay ran the event loop, the flag
    // would already be set at the check after it.
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    Delay(10);
    EXPECT_GE(clock.elapsed(), 10);
    EXPECT_FALSE(ran);
    // Shows that the call really was waiting; without this the check before it could pass for the
    // wrong reason.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    // Zero and negative times have no result to compare; the calls only have to return.
    Delay(0);
    Delay(-5);
}

// The URL tests talk only to a server of their own on 127.0.0.1.
class HttpSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A proxy set in the environment could catch the requests meant for the local server, so
        // these variables are removed before a test makes its first one. The removal lasts for the
        // rest of the process.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }
    // GoogleTest builds a new fixture for each test, so pages served in one are not there in the
    // next.
    TestHttpServer server;
};

TEST_F(HttpSource, ReadsTheDocumentInTheEncodingTheServerOrTheBytesName)
{
    const QString text = QStringLiteral("<a>caf\u00e9 \u20ac</a>");
    // Has no euro sign, because ISO-8859-1 cannot hold one.
    const QString latin = QStringLiteral("<a>caf\u00e9</a>");
    server.Serve("/utf8.xml", TestHttpServer::Ok(text.toUtf8(), "application/xml"));
    // The body does not name its encoding, so only the header's quoted charset tells how to read
    // it.
    server.Serve("/latin.xml", TestHttpServer::Ok(latin.toLatin1(), "text/xml; charset=\"ISO-8859-1\""));
    // FF FE is the UTF-16 little-endian mark. The QString's own memory follows as the body, which
    // matches that mark on a little-endian machine. The length is doubled because size() counts
    // 16-bit units.
    server.Serve("/wide.xml", TestHttpServer::Ok(QByteArray("\xFF\xFE", 2) +
                                                   QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                              text.size() * 2)));
    server.Serve("/moved", TestHttpServer::Redirect("/utf8.xml", 301));
    const struct {
        QString url;
        QString expected;
    } cases[] = {
        {server.Url(QStringLiteral("/utf8.xml")), text},
        {server.Url(QStringLiteral("/latin.xml")), latin},
        {server.Url(QStringLiteral("/wide.xml")), text},
        {server.Url(QStringLiteral("/moved")), text},
        {server.Url(QStringLiteral("/utf8.xml")).replace(QStringLiteral("http:"), QStringLiteral("HTTP:")), text},
    };
    for (const auto& c : cases) {
        QString got;
        EXPECT_TRUE(GetData(c.url, got)) << qPrintable(c.url);
        EXPECT_EQ(got, c.expected) << qPrintable(c.url);
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
    // A successful download leaves no text in the panel where connection errors appear.
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
}

// A download stops at the limit, also when a small compressed body would
// unpack to more; the user is told.
TEST_F(HttpSource, ADocumentLargerThanTheDownloadLimitIsNotRead)
{
    // The limit used when nothing is stored.
    EXPECT_EQ(DownloadLimitMB(), 512);
    SaveSetting(gsAppName, kAppInternal, QStringLiteral("DownloadLimitMB"), QStringLiteral("1"));
    ASSERT_EQ(DownloadLimitMB(), 1);
    // The tags take 7 bytes, so the total is exactly 3 << 19 = 1572864 bytes: over a limit of 1 MB
    // and under one of 2.
    const QByteArray big = "<a>" + QByteArray((3 << 19) - 7, 'x') + "</a>";  // 1.5 MB
    // qCompress puts a four-byte length in front of the zlib stream. Dropping it leaves the form
    // that HTTP calls deflate.
    TestHttpServer::Reply deflated = TestHttpServer::Ok(qCompress(big).mid(4));
    deflated.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    // Makes sure the packed body is far below the limit, so that only counting the unpacked bytes
    // can refuse it.
    ASSERT_LT(deflated.body.size(), 1 << 16);
    server.Serve("/big.xml", TestHttpServer::Ok(big));
    server.Serve("/packed.xml", deflated);
    server.Serve("/small.xml", TestHttpServer::Ok("<a/>"));
    for (const char* path : {"/big.xml", "/packed.xml"}) {
        QString text = QStringLiteral("kept");
        const QString url = server.Url(QString::fromLatin1(path));
        EXPECT_FALSE(GetData(url, text)) << path;
        ASSERT_FALSE(Responder().Messages().isEmpty()) << path;
        EXPECT_EQ(Responder().MessageTexts().last(),
                  url + QStringLiteral(" is larger than the download limit of 1 MB and was not read."));
        EXPECT_EQ(Responder().Messages().last().style, vbExclamation);
    }
    EXPECT_EQ(Responder().Messages().size(), 2);
    // A password in the address is not shown.
    const QString bigUrl = server.Url(QStringLiteral("/big.xml"));
    QString withLogin = bigUrl;
    withLogin.replace(QStringLiteral("http://"), QStringLiteral("http://user:secret@"));
    QString text;
    EXPECT_FALSE(GetData(withLogin, text));
    EXPECT_EQ(Responder().MessageTexts().last(),
              bigUrl + QStringLiteral(" is larger than the download limit of 1 MB and was not read."));
    EXPECT_EQ(Responder().Messages().size(), 3);
    // The limit refuses by size only: a small document is still read while it is set to 1 MB.
    EXPECT_TRUE(GetData(server.Url(QStringLiteral("/small.xml")), text));
    EXPECT_EQ(text, QStringLiteral("<a/>"));
    // Under a larger limit the same document is read whole.
    SaveSetting(gsAppName, kAppInternal, QStringLiteral("DownloadLimitMB"), QStringLiteral("2"));
    EXPECT_TRUE(GetData(server.Url(QStringLiteral("/packed.xml")), text));
    EXPECT_EQ(text.size(), big.size());
    // Zero, a negative number and text that is no number fall back to the default instead of
    // blocking downloads or lifting the limit.
    for (const char* bad : {"0", "-3", "x"}) {
        SaveSetting(gsAppName, kAppInternal, QStringLiteral("DownloadLimitMB"), QString::fromLatin1(bad));
        EXPECT_EQ(DownloadLimitMB(), 512) << bad;
    }
}

// A server's error status is no document, whatever page comes with it: the
// user reads the status, with the server's reason or the standard one, and
// no user name or password of the address.
TEST_F(HttpSource, AnErrorStatusIsRefusedByNameAndSoIsAnEmptyAnswer)
{
    TestHttpServer::Reply gone;
    gone.status = 410;
    // With no reason from the server the standard wording is used, so the message reads "410
    // Gone".
    gone.reason = "";  // a status line without its reason
    gone.body = "<gone/>";
    TestHttpServer::Reply broken;
    broken.status = 500;
    // The server's own wording wins over the standard one for status 500.
    broken.reason = "Server Broke";
    broken.body = "<error/>";
    server.Serve("/gone.xml", gone);
    server.Serve("/broken.xml", broken);
    // The target is not served, so following the redirect ends in 404. The message still names the
    // address that was asked for, not the one it led to.
    server.Serve("/to-missing", TestHttpServer::Redirect("/missing.xml"));
    const struct {
        const char* path;
        const char* status;
    } cases[] = {
        {"/missing.xml", "404 Not Found"},
        {"/to-missing", "404 Not Found"},
        {"/gone.xml", "410 Gone"},
        {"/broken.xml", "500 Server Broke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Responder().prompts.clear();
        const QString url = server.Url(QString::fromLatin1(c.path));
        QString text = QStringLiteral("kept");
        ReadInfo info;
        // The login is added only to the address requested. The expected message is built from the
        // plain url, so a user name or password showing up in it fails the comparison.
        EXPECT_FALSE(GetData(QString(url).replace(QStringLiteral("http://"), QStringLiteral("http://u:pw@")), text,
                             &info));
        EXPECT_TRUE(info.refused);
        ASSERT_EQ(Responder().Messages().size(), 1);
        EXPECT_EQ(Responder().MessageTexts()[0],
                  url + QStringLiteral(" answered ") + QLatin1String(c.status) +
                      QStringLiteral(": the document was not opened."));
        EXPECT_EQ(Responder().Messages()[0].style, vbExclamation);
    }

    Responder().prompts.clear();
    QString text;
    // The status is a success here, yet a body that is empty or only blanks is refused as well,
    // with a different message.
    server.Serve("/empty", TestHttpServer::Ok(QByteArray()));
    server.Serve("/blank", TestHttpServer::Ok("   "));
    EXPECT_FALSE(GetHttpData(server.Url(QStringLiteral("/empty")), text));
    EXPECT_FALSE(GetHttpData(server.Url(QStringLiteral("/blank")), text));
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList({QStringLiteral("It's not a valid request."), QStringLiteral("It's not a valid request.")}));
}

TEST_F(HttpSource, ARefusedConnectionIsToldInTheStatusBar)
{
    RefusingPort refusing;
    // The status text follows the address directly, with no blank between them.
    const QString url = refusing.Url(QStringLiteral("/doc.xml"));
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(GetData(url, text));
    // A failed connection leaves the caller's text as it was.
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_EQ(StatusBar1().PanelText(1), url + QStringLiteral("Http connect error!"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST_F(HttpSource, RedirectsLeaveHttpOnlyAndOnlyFiveTimes)
{
    const QString secret = TestDir() + QStringLiteral("/secret.xml");
    WriteFile(secret, "<secret/>");
    // A redirect must not turn a web request into a read of a local file. The target really
    // exists, so the refusal cannot be put down to a missing file.
    server.Serve("/to-file", TestHttpServer::Redirect("file://" + secret.toUtf8()));
    server.Serve("/loop", TestHttpServer::Redirect("/loop"));
    // These two failures are told through the error reporter, which is silent outside debug mode.
    gbDebug = true;

    QString text = QStringLiteral("kept");
    EXPECT_FALSE(GetHttpData(server.Url(QStringLiteral("/to-file")), text));
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_FALSE(GetHttpData(server.Url(QStringLiteral("/loop")), text));
    EXPECT_EQ(server.Requests().count(QStringLiteral("/loop")), 6);  // the first request and five redirects

    // A refused redirect is not a connection error, so the status bar stays empty.
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
    const QStringList reports = Responder().MessageTexts();
    ASSERT_EQ(reports.size(), 2);
    for (const QString& r : reports)
        EXPECT_TRUE(r.startsWith(QStringLiteral("Module name:mXMLEdit@GetHttpData\r\nError number:440\r\n"))) << qPrintable(r);
}

}  // namespace

namespace {

TEST(DocumentEncodings, EveryOfferedEncodingCanBeReadWrittenAndParsed)
{
    // A few characters each encoding holds beside ASCII.
    const QHash<QString, QString> letters = {
        {"UTF-7", "\u00e9\u20ac"}, {"UTF-8", "\u00e9\u65e5"}, {"UTF-16", "\u00e9\u65e5"}, {"GB2312", "\u4e2d\u6587"},
        {"8859-1", "\u00e9\u00fc"}, {"8859-2", "\u0142\u0159"}, {"850", "\u00e9\u2591"}, {"1252", "\u00e9\u20ac"},
        {"1255", "\u05e9\u05dc"}, {"SHIFT-JIS", "\u65e5\u672c"}, {"MS-KANJI", "\u65e5\u672c"}, {"BIG5", "\u4e2d\u6587"},
    };
    // Goes over the offered list itself, so a name added there is tested here too, with plain
    // ASCII until it gets letters of its own.
    for (const QString& name : EncodingNames()) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_TRUE(IsKnownEncoding(name));
        // Kept without the surrounding marks, because the parser returns the declaration node's
        // value in this form and it must match character for character.
        const QString declaration = QStringLiteral("version=\"1.0\" encoding=\"%1\"").arg(name);
        const QString d = QStringLiteral("d") + letters.value(name);
        const QString text = QStringLiteral("<?xml ") + declaration + QStringLiteral("?>\r\n<a b=\"c\">") + d +
                             QStringLiteral("</a>");
        // Saved and read back through a file, then parsed: the declaration as written.
        const QString path = TestDir() + QStringLiteral("/enc.xml");
        ASSERT_TRUE(SaveStringToFile(text, path));
        QString read;
        ASSERT_TRUE(GetFileData(path, read));
        EXPECT_EQ(read, text + QStringLiteral("\r\n"));
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(read)) << qPrintable(doc.ParseError().reason);
        EXPECT_EQ(doc.DocumentNode().FirstChild().NodeValue(), declaration);
        EXPECT_EQ(doc.DocumentElement().Text(), d);
        // Written in that encoding, not as UTF-8.
        if (!letters.value(name).isEmpty() && name != QStringLiteral("UTF-8")) {
            // A file that fell back to UTF-8 would still read back correctly if the reader fell
            // back the same way, so the bytes are checked too. UTF-8 itself is left out, as are
            // the names without letters.
            EXPECT_FALSE(ReadFile(path).contains(letters.value(name).toUtf8()));
        }
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// A declared encoding is taken only where a text saved in it reads back as
// itself through the program's own open. A name refused is refused alike by
// the parse of a text in hand, by the open of a file that declares it and by
// a schema's compile that includes such a file, in the words libxml2 reads a
// file with, where the name stands; a name taken is read back by the open,
// and by the compile of an including schema, also where libxml2's own file
// reader would not read it (UTF-32, UCS-4, the code-page names).
TEST(DocumentEncodings, AnEncodingIsTakenOnlyWhereASavedFileReadsBack)
{
    // The main schema refers to element "a", which only the included file declares, so it can
    // compile only if that file was really read. The include is a relative name, so both files lie
    // in the same folder.
    const QString includingPath = TestDir() + QStringLiteral("/main.xsd");
    WriteFile(includingPath, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                             "\t<xs:include schemaLocation=\"included.xsd\"/>\r\n"
                             "\t<xs:element name=\"b\"><xs:complexType><xs:sequence><xs:element ref=\"a\"/>"
                             "</xs:sequence></xs:complexType></xs:element>\r\n"
                             "</xs:schema>");
    const QString includedPath = TestDir() + QStringLiteral("/included.xsd");
    // The first placeholder takes the encoding name and the second the fixed value, which brings
    // characters outside ASCII into the schema where needed.
    const QString included = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n"
                                            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                            "<xs:element name=\"a\" type=\"xs:string\" fixed=\"%2\"/></xs:schema>");

    const struct {
        const char* name;
        const char* why;
        bool declarationRead;  // the program finds the declaration in a file of it
    } refused[] = {
        {"utf-", "no converter knows it", true},
        {"ibm-5348", "no converter of the program knows it: UTF-8 would be written under its name", true},
        {"UTF-16-", "no converter of the program knows it", true},
        {"CHAR", "no converter of the program knows it", true},
        {"CSUNICODE", "UCS-2 under a name the program does not read as a Unicode form: the file's form "
                      "contradicts the declaration read from it", false},
        {"IBM037", "EBCDIC: the declaration is not found", false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        const QString text =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<a>x</a>").arg(QLatin1String(c.name));
        const QString reason = QStringLiteral("Unsupported encoding ") + QLatin1String(c.name);
        XmlDocument doc;
        ASSERT_FALSE(doc.LoadXml(text));
        EXPECT_EQ(doc.ParseError().reason, reason);
        EXPECT_EQ(doc.ParseError().line, 1);
        // Points at the first letter of the name: the declaration takes 30 columns up to and
        // including the opening quote.
        EXPECT_EQ(doc.ParseError().linePos, 31);
        // The same text as the bytes of a file. The refusal must not depend on whether the
        // document comes from memory or from disk.
        const RoundTrip opened = RunOpenRoad(EncodeDocumentText(text), false);
        EXPECT_FALSE(opened.accepted);
        // Where the declaration cannot be read from the bytes, the name cannot be quoted, so only
        // the refusal itself is checked.
        if (c.declarationRead) {
            EXPECT_EQ(opened.error.reason, reason);
        }
        WriteFile(includedPath, EncodeDocumentText(included.arg(QLatin1String(c.name), QStringLiteral("x"))));
        const SchemaCompileResult compiled = CompileSchema(includingPath);
        EXPECT_FALSE(compiled.compiled);
        EXPECT_TRUE(compiled.description.contains(QStringLiteral("Failed to parse the XML resource")))
            << qPrintable(compiled.description);
    }
    // The opens told their parse errors.
    Responder().prompts.clear();

    // Taken: the file written reads back, characters it cannot hold as references.
    const QString value = QStringLiteral("\u00e9\U0001F600");
    // The names mix upper and lower case, short and long aliases and both byte orders, since a
    // document may declare any of these spellings.
    for (const char* name : {"UTF-8", "utf-16", "UTF-16BE", "UCS-2", "UCS-2LE", "UNICODEBIG", "UTF-32", "UCS-4", "UTF-32BE",
                             "UCS-4BE", "UTF32", "UCS4", "ISO-8859-1",
                             "Latin1", "8859-1", "windows-1252", "Shift_JIS", "EUC-JP", "US-ASCII", "KOI8-R", "UTF-7"}) {
        SCOPED_TRACE(name);
        // The value goes in twice, as attribute and as element text, because references have to
        // work in both places.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<a b=\"%2\">%2</a>")
                                 .arg(QLatin1String(name), value);
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(text)) << qPrintable(doc.ParseError().reason);
        const QString path = TestDir() + QStringLiteral("/taken.xml");
        ASSERT_TRUE(SaveStringToFile(text, path));
        QString read;
        ASSERT_TRUE(GetFileData(path, read));
        XmlDocument again;
        ASSERT_TRUE(again.LoadXml(read)) << qPrintable(again.ParseError().reason);
        // Compared after parsing, not as raw text: a reference in the file stands for the same
        // character once the parser has resolved it.
        EXPECT_EQ(again.DocumentElement().Text(), value);
        EXPECT_EQ(again.DocumentElement().GetAttribute(QStringLiteral("b")), value);
        // The saved bytes must also pass the road that refused the names in the first half of the
        // test.
        EXPECT_TRUE(RunOpenRoad(ReadFile(path), false).accepted);
        WriteFile(includedPath, EncodeDocumentText(included.arg(QLatin1String(name), value)));
        const SchemaCompileResult compiled = CompileSchema(includingPath);
        EXPECT_TRUE(compiled.compiled) << qPrintable(compiled.description);
    }
    // The first half's prompts were cleared above, so anything recorded here comes from a name
    // that should have been taken quietly.
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

}  // namespace
