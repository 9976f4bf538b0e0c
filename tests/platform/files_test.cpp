#include "platform/files.h"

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

}  // namespace
