#include "platform/files.h"

#include "support/testsupport.h"

#include "platform/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

TEST(Files, PathParts)
{
    const struct {
        const char* path;
        const char* file;
        const char* folder;
        const char* extension;
    } cases[] = {
        {"/a/b/x.xml", "x.xml", "/a/b", "xml"},
        {"/x.xml", "x.xml", "/", "xml"},
        {"/a/b/", "b", "/a", ""},
        {"/", "", "", ""},
        {"new1.xml", "new1.xml", "", "xml"},
        {"a/archive.tar.gz", "archive.tar.gz", "a", "gz"},
        {"/a/noext", "noext", "/a", ""},
        {"/a/dot.", "dot.", "/a", ""},
        {"/a.d/noext", "noext", "/a.d", ""},
        {"http://host/dir/doc.xml", "doc.xml", "http://host/dir", "xml"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(PathFileName(path), QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(PathParentFolder(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(PathExtension(path), QString::fromUtf8(c.extension)) << c.path;
    }
}

TEST(Files, PrivateTempFolderIsOursAlone)
{
    const QString folder = PrivateTempFolder();
    EXPECT_EQ(PrivateTempFolder(), folder);
    const QFileInfo info(folder);
    ASSERT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(info.ownerId(), uint(geteuid()));
}

// A write that the disk cannot take fails and leaves the old file whole,
// whether the failure comes at once or only when the last buffered bytes
// go out (a text smaller than the write buffer).
TEST(Files, AWriteTheDiskCannotTakeFailsAndKeepsTheOldFile)
{
    const QString path = TestDir() + QStringLiteral("/a.xml");
    const QString copied = TestDir() + QStringLiteral("/b.xml");
    const QByteArray old = "<old/>\r\n";
    for (const int size : {1000, 200000}) {
        SCOPED_TRACE(size);
        WriteFile(path, old);
        WriteFile(copied, old);
        const QString source = TestDir() + QStringLiteral("/source.xml");
        WriteFile(source, QByteArray(size, 'x'));
        int failures = 0;
        {
            FileSizeLimit full(100);
            try {
                WriteFileReplacing(path, QByteArray(size, 'x'));
            } catch (const AppError& e) {
                EXPECT_EQ(e.Number(), ErrNo::DeviceIO);
                ++failures;
            }
            try {
                CopyFileReplacing(source, copied);
            } catch (const AppError& e) {
                EXPECT_EQ(e.Number(), ErrNo::DeviceIO);
                ++failures;
            }
        }
        EXPECT_EQ(failures, 2);
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(ReadFile(copied), old);
        // No half-written temporary file is left beside them.
        EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files).size(), 3);
    }
}

TEST(Files, CanonicalPathGivesOneNameToEachFile)
{
    const QString dir = TestDir();
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("work/sub")));
    WriteFile(dir + QStringLiteral("/work/f.xml"), "<f/>");
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/work"), dir + QStringLiteral("/linked")));
    const QString f = dir + QStringLiteral("/work/f.xml");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    const struct {
        QString given;
        QString canonical;
    } cases[] = {
        {f, f},
        {dir + QStringLiteral("/work/./f.xml"), f},
        {dir + QStringLiteral("/work/sub/../f.xml"), f},
        {dir + QStringLiteral("/linked/f.xml"), f},
        {QStringLiteral("work/f.xml"), f},
        {QStringLiteral("./linked/f.xml"), f},
        // Not there yet: the folder resolved, the name kept.
        {dir + QStringLiteral("/linked/./new.xml"), dir + QStringLiteral("/work/new.xml")},
        {QStringLiteral("new.xml"), dir + QStringLiteral("/new.xml")},
        {dir + QStringLiteral("/none/../none/x.xml"), dir + QStringLiteral("/none/x.xml")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanonicalPath(c.given), c.canonical) << c.given.toStdString();
    QDir::setCurrent(before);
}

// A stamp of what was read or written tells whether another program has
// written the file since; a change of the same size made at once (within the
// file system's time step) is found from the bytes.
TEST(Files, AStampFindsAnotherProgramsChange)
{
    const QString path = TestDir() + QStringLiteral("/s.xml");
    WriteFile(path, "<a>1</a>");
    FileStamp read;
    ReadWholeFile(path, &read);
    ASSERT_TRUE(read.known);
    EXPECT_FALSE(FileChangedSince(path, read));
    EXPECT_FALSE(FileChangedSince(path, FileStamp{}));

    WriteFile(path, "<a>2</a>");  // same size, same moment
    EXPECT_TRUE(FileChangedSince(path, read));

    FileStamp written;
    WriteFileReplacing(path, "<a>3</a>", &written);
    EXPECT_FALSE(FileChangedSince(path, written));
    // Touched with the same bytes: no change.
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_FALSE(FileChangedSince(path, written));
    WriteFile(path, "<a>30</a>");
    EXPECT_TRUE(FileChangedSince(path, written));
    // A file that is gone holds nothing another program wrote.
    QFile::remove(path);
    EXPECT_FALSE(FileChangedSince(path, written));
}

}  // namespace
