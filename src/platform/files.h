#pragma once
// Files and paths. A "drive path" of the system is a local absolute path here;
// IsDrivePath is the one test for it. Writes always go to a temporary file in
// the target's folder that is then renamed over the target, so a failed write
// never damages the file that was there.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

inline constexpr QChar kPathSeparator = QLatin1Char('/');

// Whether the name is a local absolute path (blanks at either end ignored).
bool IsDrivePath(const QString& name);

// Parts of a path, split at separators; trailing separators are ignored.
// The last component: "/a/b.xml" -> "b.xml", "/a/b/" -> "b", "new1.xml" -> "new1.xml", "/" -> "".
QString PathFileName(const QString& path);
// The folder above it, without a trailing separator except for the root:
// "/a/b.xml" -> "/a", "/b.xml" -> "/", "b.xml" -> "", "/" -> "".
QString PathParentFolder(const QString& path);
// The last component's text after its last dot: "a.tar.gz" -> "gz", "a" -> "", "a." -> "".
QString PathExtension(const QString& path);

// The one name of a local file: absolute (a relative path taken from the
// working folder), with "." and ".." and symbolic links resolved, so that two
// spellings of one file give one name. For a file that does not exist yet its
// folder is resolved and its own name kept.
QString CanonicalPath(const QString& path);

// What a file held when the program read or wrote it: its size, its time and
// a hash of its bytes, so that a later change by another program is found.
struct FileStamp {
    bool known = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;  // the file's modification time, ms since the epoch
    qint64 takenMs = 0;     // when the stamp was taken, by the same clock
    quint64 hash = 0;       // of the bytes (a fast hash: a change test, not a seal)
};
// Whether the file at the path no longer holds what the stamp says: another
// program wrote it since. A size or time that differs, or a time too close to
// the stamp's to be trusted (file times are coarse), has its bytes compared.
// False for an unknown stamp and for a file that is gone or cannot be read.
bool FileChangedSince(const QString& path, const FileStamp& stamp);

// Whether a file (not a folder) exists at the path; a link counts as what it points to.
bool IsExistingFile(const QString& path);
// Whether the two paths name one existing file.
bool IsSameFile(const QString& a, const QString& b);

// The whole content of a file. Throws AppError 52 for a name that cannot be a
// file name, 53 when nothing is there, 75 for a folder, 70 when it cannot be
// opened and 57 when reading fails. With `stamp`, also what was read.
QByteArray ReadWholeFile(const QString& path, FileStamp* stamp = nullptr);

// The first `count` bytes of a file (fewer when it is shorter); none for
// anything that cannot be read.
QByteArray ReadFileStart(const QString& path, qsizetype count);

// Replaces (or creates) the file with the bytes, through a temporary file in
// the same folder. Throws AppError 52 for a name that cannot be a file name,
// 76 when the folder is missing or is not a folder, 75 when the file or its
// folder cannot be written (access denied, read-only, a folder in the way; a
// file with no write permission bit counts as read-only even to root) and
// 57 when writing fails (a full disk, a file too large), also when the
// failure only shows when the last buffered bytes go out; the old file is
// then as it was. With `stamp`, also what was written.
void WriteFileReplacing(const QString& path, const QByteArray& bytes, FileStamp* stamp = nullptr);

// Copies a file over (or to) the target, through a temporary file in the
// target's folder. Throws as ReadWholeFile for the source and as
// WriteFileReplacing for the target.
void CopyFileReplacing(const QString& source, const QString& target);

// Deletes the file; false when it could not be deleted.
bool RemoveFile(const QString& path);

// A folder private to this user and this run of the program (mode 0700, made
// on first use, removed at exit) for the program's temporary files.
// Throws AppError 75 when it cannot be made.
QString PrivateTempFolder();
