#include "platform/files.h"

#include "platform/bigblocks.h"
#include "platform/error.h"
#include "platform/longwork.h"
#include "platform/text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

QString WithoutTrailingSeparators(const QString& path)
{
    qsizetype n = path.size();
    while (n > 0 && path[n - 1] == kPathSeparator)
        --n;
    return path.left(n);
}

bool IsBadFileName(const QString& path) { return path.isEmpty() || path.contains(QChar(0)); }

// The target of a write: a name that can be a file's, in a folder that exists,
// and not a folder itself.
void CheckWritableTarget(const QString& path)
{
    if (IsBadFileName(path))
        throw AppError::FromNumber(ErrNo::BadFileName);
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists() || !folder.isDir())
        throw AppError::FromNumber(ErrNo::PathNotFound);
    if (target.isDir())
        throw AppError::FromNumber(ErrNo::PathFileAccess);
    // A file that no one may write is read-only, also for a user the system
    // would let write it (whose replaced file would lose the mark).
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (target.exists() && !(target.permissions() & anyWrite))
        throw AppError::FromNumber(ErrNo::PathFileAccess);
}

void OpenForReplacing(QSaveFile& file)
{
    // Refuses a read-only target as well as a folder that cannot be written.
    if (!file.open(QIODevice::WriteOnly))
        throw AppError::FromNumber(ErrNo::PathFileAccess);
}

[[noreturn]] void WriteFailed(QSaveFile& file)
{
    const QString reason = file.errorString();
    file.cancelWriting();
    throw AppError(ErrNo::DeviceIO, AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + reason);
}

void Commit(QSaveFile& file)
{
    // The last bytes wait in the device's buffer until flushed; a failure
    // there (a full disk) is not seen by commit(), which would then put the
    // short file in place of the old one.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        WriteFailed(file);
    if (!file.commit())
        throw AppError(ErrNo::DeviceIO,
                       AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + file.errorString());
}

// Stamps older than this before they were taken are trusted by size and
// time; a newer one may share its time with a later write (the clock that
// dates files moves in steps of milliseconds or more).
constexpr qint64 kTrustedStampAgeMs = 2000;

quint64 HashOf(const QByteArray& bytes) { return quint64(qHashBits(bytes.constData(), size_t(bytes.size()), 0)); }

qint64 ModifiedMs(const QFileInfo& info)
{
    return info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

FileStamp StampOf(const QFileInfo& info, const QByteArray& bytes)
{
    FileStamp stamp;
    stamp.known = true;
    stamp.size = bytes.size();
    stamp.modifiedMs = ModifiedMs(info);
    stamp.takenMs = QDateTime::currentMSecsSinceEpoch();
    stamp.hash = HashOf(bytes);
    return stamp;
}

}  // namespace

bool IsDrivePath(const QString& name) { return Trim(name).startsWith(kPathSeparator); }

QString PathFileName(const QString& path)
{
    const QString s = WithoutTrailingSeparators(path);
    return s.mid(s.lastIndexOf(kPathSeparator) + 1);
}

QString PathParentFolder(const QString& path)
{
    const QString s = WithoutTrailingSeparators(path);
    const qsizetype cut = s.lastIndexOf(kPathSeparator);
    if (cut < 0)
        return {};
    const QString parent = WithoutTrailingSeparators(s.left(cut));
    if (parent.isEmpty())
        return s.startsWith(kPathSeparator) ? QString(kPathSeparator) : QString();
    return parent;
}

QString PathExtension(const QString& path)
{
    const QString name = PathFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString CanonicalPath(const QString& path)
{
    if (IsBadFileName(path))
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo cleaned(absolute);
    const QString folder = QFileInfo(cleaned.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return absolute;
    return folder == QStringLiteral("/") ? folder + cleaned.fileName() : folder + kPathSeparator + cleaned.fileName();
}

bool FileChangedSince(const QString& path, const FileStamp& stamp)
{
    if (!stamp.known || IsBadFileName(path))
        return false;
    QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (info.size() != stamp.size)
        return true;
    if (ModifiedMs(info) == stamp.modifiedMs && stamp.takenMs - stamp.modifiedMs > kTrustedStampAgeMs)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return bytes.size() != stamp.size || HashOf(bytes) != stamp.hash;
}

bool IsExistingFile(const QString& path) { return !IsBadFileName(path) && QFileInfo(path).isFile(); }

bool IsSameFile(const QString& a, const QString& b)
{
    if (IsBadFileName(a) || IsBadFileName(b))
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

namespace {
// A large file is read in pieces of this many bytes while long work runs.
constexpr qint64 kReadPiece = qint64(1) << 20;
}  // namespace

QByteArray ReadWholeFile(const QString& path, FileStamp* stamp)
{
    if (IsBadFileName(path))
        throw AppError::FromNumber(ErrNo::BadFileName);
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError::FromNumber(ErrNo::FileNotFound);
    if (info.isDir())
        throw AppError::FromNumber(ErrNo::PathFileAccess);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::FromNumber(ErrNo::PermissionDenied);
    QByteArray bytes;
    const qint64 size = file.size();
    if (WorkRunning() && size > kReadPiece) {
        // In pieces, so that long work can say how far it is.
        WorkStage(QStringLiteral("Reading %1 ...").arg(info.fileName()), size);
        bytes.resize(size);
        // Written whole and kept as the document's text: in huge pages.
        AdviseHugePages(bytes.data(), std::size_t(size));
        qint64 at = 0;
        while (at < size) {
            const qint64 n = file.read(bytes.data() + at, std::min(kReadPiece, size - at));
            if (n <= 0)
                break;
            at += n;
            WorkStep(at);
        }
        bytes.resize(at);
        // A file that grew meanwhile is read to its end.
        if (at == size && file.error() == QFileDevice::NoError)
            bytes += file.readAll();
    } else {
        bytes = file.readAll();
    }
    if (file.error() != QFileDevice::NoError)
        throw AppError(ErrNo::DeviceIO,
                       AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + file.errorString());
    // The time was read before the bytes: a change made meanwhile leaves a
    // later time on the file, and the next comparison reads it again.
    if (stamp)
        *stamp = StampOf(info, bytes);
    return bytes;
}

QByteArray ReadFileStart(const QString& path, qsizetype count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(count);
}

void WriteFileReplacing(const QString& path, const QByteArray& bytes, FileStamp* stamp)
{
    CheckWritableTarget(path);
    QSaveFile file(path);
    OpenForReplacing(file);
    if (file.write(bytes) != bytes.size())
        WriteFailed(file);
    Commit(file);
    if (stamp)
        *stamp = StampOf(QFileInfo(path), bytes);
}

void CopyFileReplacing(const QString& source, const QString& target)
{
    if (IsBadFileName(source))
        throw AppError::FromNumber(ErrNo::BadFileName);
    if (!QFileInfo(source).isFile())
        throw AppError::FromNumber(ErrNo::FileNotFound);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError::FromNumber(ErrNo::PermissionDenied);
    CheckWritableTarget(target);
    QSaveFile out(target);
    OpenForReplacing(out);
    // In pieces, so that a large file is never held whole.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            throw AppError(ErrNo::DeviceIO,
                           AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + in.errorString());
        }
        if (n > 0 && out.write(buffer.constData(), n) != n)
            WriteFailed(out);
        if (n == 0)
            break;
    }
    Commit(out);
}

bool RemoveFile(const QString& path) { return !IsBadFileName(path) && QFile::remove(path); }

QString PrivateTempFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir()) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillnode-XXXXXX"));
        if (!folder->isValid())
            throw AppError::FromNumber(ErrNo::PathFileAccess);
        // mkdtemp already makes it 0700; say so rather than rely on it.
        QFile::setPermissions(folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder->path();
}
