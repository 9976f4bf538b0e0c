#include "platform/files.h"

#include "platform/error.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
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

void Commit(QSaveFile& file)
{
    if (!file.commit())
        throw AppError(ErrNo::DeviceIO,
                       AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + file.errorString());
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

bool IsExistingFile(const QString& path) { return !IsBadFileName(path) && QFileInfo(path).isFile(); }

bool IsSameFile(const QString& a, const QString& b)
{
    if (IsBadFileName(a) || IsBadFileName(b))
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QByteArray ReadWholeFile(const QString& path)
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
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(ErrNo::DeviceIO,
                       AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + file.errorString());
    return bytes;
}

bool FileHasUtf8Mark(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(3) == QByteArrayLiteral("\xEF\xBB\xBF");
}

void WriteFileReplacing(const QString& path, const QByteArray& bytes)
{
    CheckWritableTarget(path);
    QSaveFile file(path);
    OpenForReplacing(file);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw AppError(ErrNo::DeviceIO,
                       AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") + file.errorString());
    }
    Commit(file);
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
        if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
            out.cancelWriting();
            throw AppError(ErrNo::DeviceIO, AppError::StandardDescription(ErrNo::DeviceIO) + QStringLiteral(": ") +
                                                (n < 0 ? in.errorString() : out.errorString()));
        }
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
