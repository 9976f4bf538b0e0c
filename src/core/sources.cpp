/*
 * Reads documents from disk or over HTTP, writes them back, and offers the file helpers that go
 * with this. GetAddressType decides the route: GetData sends a local path through GetFileBytes and
 * a decoder, and a URL through GetHttpData, which decodes the response itself. Saving runs the
 * other way, from DocumentFileBytes, which settles line breaks and encoding in memory, to a single
 * replacing write. Exceptions end inside these functions, except in a few small helpers such as
 * DocumentFileBytes, whose errors SaveStringToFile turns into messages.
 */
#include "core/sources.h"

#include "core/errorreporter.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textcodec.h"
#include "platform/urltext.h"

#include <QSet>
#include <chrono>
#include <thread>

namespace {

// An empty folder stays empty: a separator added to it would turn a bare file name into a path
// from the root.
QString WithTrailingSeparator(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(kPathSeparator) ? folder : folder + kPathSeparator;
}

}  // namespace

int16_t GetAddressType(const QString& name)
{
    try {
        if (IsDrivePath(name))
            return kAddressDrivePath;
        const QString trimmed = Trim(name);
        if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
            trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            return kAddressUrl;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetAddressType"));
    }
    return kAddressOther;
}

QString NormalDocumentName(const QString& name)
{
    switch (GetAddressType(name)) {
    case kAddressDrivePath: return CanonicalPath(Trim(name));
    case kAddressUrl: return Trim(name);
    default: return name;
    }
}

// One CR LF anywhere decides for CR LF, so a mixed text such as "a\r\nb\nc" counts as CR LF. A CR
// on its own is not looked at.
QString DocumentLineBreak(const QString& text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0 || text.contains(QStringLiteral("\r\n")))
        return QStringLiteral("\r\n");
    return QStringLiteral("\n");
}

QString DocumentLineBreak(const DocumentText& text)
{
    if (!text.isUtf8)
        return DocumentLineBreak(text.text);
    // The bytes can be searched undecoded because in UTF-8 the values of CR and LF never occur
    // inside a longer character.
    const qsizetype lf = text.utf8.indexOf('\n');
    if (lf < 0 || text.utf8.contains("\r\n"))
        return QStringLiteral("\r\n");
    return QStringLiteral("\n");
}

bool GetData(const QString& name, DocumentText& text, ReadInfo* info)
{
    // Only local files can keep their own bytes. Other names go through the QString overload, and
    // its result is wrapped only after success, so a failed fetch leaves `text` as it was.
    if (GetAddressType(name) != kAddressDrivePath) {
        QString decoded;
        if (!GetData(name, decoded, info))
            return false;
        text = DocumentText(decoded);
        return true;
    }
    try {
        QByteArray bytes;
        // GetFileBytes has already told or reported its failure, so nothing is added here. `info`
        // may be null, and then no stamp is asked for.
        if (!GetFileBytes(LTrim(name), bytes, info ? &info->stamp : nullptr))
            return false;
        // A decoding error is kept apart from a reading error: it empties `text` and is reported
        // under the name GetFileData uses for the same step.
        try {
            text = ReadDocumentText(bytes);
            return true;
        } catch (...) {
            text = DocumentText();
            ReportCurrentError(QStringLiteral("mXMLEdit@GetFileData"));
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetData"));
    }
    return false;
}

bool GetData(const QString& name, QString& text, ReadInfo* info)
{
    try {
        switch (GetAddressType(name)) {
        // Blanks before an absolute path cannot belong to it; a URL holds none.
        case kAddressDrivePath: return GetFileData(LTrim(name), text, info ? &info->stamp : nullptr);
        case kAddressUrl: return GetHttpData(Trim(name), text, info ? &info->refused : nullptr);
        default: return false;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetData"));
    }
    return false;
}

bool GetFileBytes(const QString& path, QByteArray& bytes, FileStamp* stamp)
{
    bytes.clear();
    try {
        bytes = ReadWholeFile(path, stamp);
        // This handler has to stand before the general one. A bad name and a missing file are told
        // to the user in plain words; other errors go to the error reporter.
        return true;
    } catch (const AppError& e) {
        bytes.clear();
        if (e.Number() == ErrNo::BadFileName)
            MsgBox(path + QStringLiteral("is a bad file name."));
        else if (e.Number() == ErrNo::FileNotFound)
            MsgBox(QStringLiteral("Can not find ") + path);
        else
            ReportError(e, QStringLiteral("mXMLEdit@GetFileData"));
    } catch (...) {
        bytes.clear();
        ReportCurrentError(QStringLiteral("mXMLEdit@GetFileData"));
    }
    return false;
}

bool GetFileData(const QString& path, QString& text, FileStamp* stamp)
{
    text.clear();
    QByteArray bytes;
    if (!GetFileBytes(path, bytes, stamp))
        return false;
    try {
        text = DecodeDocumentBytes(bytes);
        return true;
    } catch (...) {
        text.clear();
        ReportCurrentError(QStringLiteral("mXMLEdit@GetFileData"));
    }
    return false;
}

bool GetHttpData(const QString& url, QString& text, bool* refused)
{
    try {
        HttpLimits limits;
        // Megabytes become bytes by a shift of 20: 512 gives 536870912. The widening to qint64
        // comes first, since 2048 shifted by 20 would already pass the int32_t range.
        limits.maxBodyBytes = qint64(DownloadLimitMB()) << 20;
        const HttpResponse response = HttpGet(url, limits);
        // A transfer failure is handled before the status is looked at, and each case but None
        // leaves the switch by a return or a throw. The messages below show the URL only after
        // RemoveUrlCredentials.
        switch (response.failure) {
        case HttpResponse::Failure::None: break;
        case HttpResponse::Failure::TooLarge:
            MsgBox(RemoveUrlCredentials(url) + QStringLiteral(" is larger than the download limit of ") + QString::number(DownloadLimitMB()) +
                       QStringLiteral(" MB and was not read."),
                   vbExclamation);
            return false;
        case HttpResponse::Failure::Connect:
            StatusBar1().SetPanelText(1, RemoveUrlCredentials(url) + QStringLiteral("Http connect error!"));
            return false;
        case HttpResponse::Failure::HostNotFound:
            StatusBar1().SetPanelText(1, RemoveUrlCredentials(url) + QStringLiteral("The system cannot locate the resource specified!"));
            return false;
        // Caught by the handler at the end of this function, so the caller sees only false and the
        // reporter gets the response's error text.
        case HttpResponse::Failure::Other: throw AppError(ErrNo::Automation, response.error);
        }
        // An error status comes with a page that tells of the error, not the
        // document asked for.
        if (response.status >= 400) {
            if (refused)
                *refused = true;
            MsgBox(RemoveUrlCredentials(url) + QStringLiteral(" answered ") + HttpStatusText(response) +
                       QStringLiteral(": the document was not opened."),
                   vbExclamation);
            return false;
        }
        // `text` is first changed here; the failures above leave it alone. A blank answer is
        // stored too, although the result is then false, so callers must go by the result.
        text = DecodeDocumentBytes(response.body, response.charset);
        if (!Trim(text).isEmpty())
            return true;
        MsgBox(QStringLiteral("It's not a valid request."));
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetHttpData"));
    }
    return false;
}

bool IsChar(const QString& text)
{
    try {
        // The trim serves only to find blank texts, which also keeps at(0) off an empty string.
        // The character tested is the first of the untrimmed text, so " a" gives false.
        if (Trim(text).isEmpty())
            return false;
        const QChar c = text.at(0);
        // The explicit ranges leave out letters beyond ASCII, such as "é", which QChar::isLetter
        // would accept.
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@IsChar"));
    }
    return false;
}

namespace {

// The text with each CR LF as LF, in one pass: QString::replace moves the rest
// of the text again for every 1,024 pairs, which on a large document with LF
// breaks made saving take seconds.
QString WithLfBreaks(const QString& text)
{
    QString out;
    // The one unit extra leaves room for the LF that DocumentFileBytes appends.
    out.reserve(text.size() + 1);
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (s[i] == QLatin1Char('\r') && s[i + 1] == QLatin1Char('\n')) {
            out.append(s + from, i - from);
            // Moves on to the LF and starts the next run there, so the CR is dropped and the LF
            // kept. For "a\r\nb" the pair is found at 1: "a" is copied, `from` becomes 2, and the
            // final append adds "\nb". A CR without an LF after it stays.
            from = ++i;
        }
    }
    out.append(s + from, n - from);
    return out;
}

}  // namespace

QByteArray DocumentFileBytes(const QString& text, const QString& lineBreak, ByteOrderMark mark)
{
    // The closing break is added before encoding, so it is written in the same encoding as the
    // rest. With LF, "a\r\nb" becomes "a\nb\n". Any `lineBreak` other than exactly LF takes the
    // second branch, where single LFs in the text stay as they are.
    const QString written =
        lineBreak == QStringLiteral("\n") ? WithLfBreaks(text) + QLatin1Char('\n') : text + QStringLiteral("\r\n");
    return EncodeDocumentText(written, mark);
}

bool SaveStringToFile(const QString& text, const QString& fileName, const QString& lineBreak, ByteOrderMark mark,
                      FileStamp* stamp)
{
    const QString target = fileName.isEmpty() ? kDefaultSaveFileName : fileName;
    try {
        QByteArray bytes;
        // Encoding is finished before the target is touched, so a character that cannot be written
        // leaves the old file intact.
        try {
            bytes = DocumentFileBytes(text, lineBreak, mark);
        } catch (const AppError& e) {
            // Nothing is written rather than a lossy file; the user must learn
            // that the document was not saved, in debug mode or not.
            MsgBox(e.Description(), vbExclamation);
            return false;
        }
        WriteFileReplacing(target, bytes, stamp);
        return true;
    } catch (...) {
        // The user learns that the file was not written and why, debug mode
        // or not: a save that fails in silence loses the edits kept for it.
        const AppError e = CurrentError();
        if (e.Number() == ErrNo::PathFileAccess)
            MsgBox(e.Description() + QStringLiteral("\r\n") + QStringLiteral("Please check file attributes (Read-only, etc)."),
                   vbExclamation);
        else
            MsgBox(target + QStringLiteral(" could not be written.") + QStringLiteral("\r\n") + e.Description(),
                   vbExclamation);
    }
    return false;
}

bool DeleteFileIfExists(const QString& path)
{
    try {
        // A path without a last component, or one where no file stands, is turned away before
        // RemoveFile is called.
        if (GetFSFileName(path).isEmpty() || !FileExist(path))
            return false;
        return RemoveFile(path);
    } catch (...) {
        // A failed delete is told by the result alone.
    }
    return false;
}

bool CopyFileConfirm(const QString& source, const QString& destination)
{
    try {
        QString folder;
        QString name;
        // A trailing separator means "into this folder", and the source's own file name is kept:
        // "/a/x.xml" copied to "/b/" has the target "/b/x.xml". Otherwise the destination is
        // split, so that both forms can be compared with the source below.
        if (destination.endsWith(kPathSeparator)) {
            folder = destination;
            name = GetFSFileName(source);
        } else {
            folder = WithTrailingSeparator(GetFSFolderName(destination));
            name = GetFSFileName(destination);
        }
        const QString target = folder + name;
        if (FileExist(target)) {
            // The folder is compared as spelled, with both sides brought to a trailing separator
            // first. This finds the plain case of a file copied onto itself; IsSameFile then
            // covers other spellings. Both tests come before the question, so the user is not
            // asked to replace a file with itself.
            const bool sameFolder = folder == WithTrailingSeparator(GetFSFolderName(source));
            if (sameFolder && (destination.endsWith(kPathSeparator) || GetFSFileName(source) == name))
                return false;
            // Another spelling of the source itself: copying would only risk it.
            if (IsSameFile(source, target))
                return false;
            if (MsgBox(target + QStringLiteral(" already exists. Do you want to replace it?"), vbYesNo | vbInformation,
                       QStringLiteral("Copy file ...")) != vbYes)
                return false;
        }
        // Reached when the target does not exist yet or the user answered yes.
        CopyFileReplacing(source, target);
        return true;
    } catch (...) {
        // A failed copy is told by the result alone.
    }
    return false;
}

QString GetExtName(const QString& path)
{
    // On an error the path queries report it and return an empty string, which callers can treat
    // as "no such part".
    try {
        return PathExtension(path);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetExtName"));
    }
    return {};
}

QString GetFSFolderName(const QString& path)
{
    try {
        return PathParentFolder(path);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetFSFolderName"));
    }
    return {};
}

QString GetFSFileName(const QString& path)
{
    try {
        return PathFileName(path);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetFSFileName"));
    }
    return {};
}

bool FileExist(const QString& path)
{
    try {
        return IsExistingFile(path);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@FileExist"));
    }
    return false;
}

bool IsBinaryFile(const QString& path)
{
    // Built once, on the first call. The entries are lower-case and without a dot, to match what
    // is looked up below.
    static const QSet<QString> nonText = {
        QStringLiteral("exe"), QStringLiteral("bin"),  QStringLiteral("dll"), QStringLiteral("gif"),
        QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("cur"), QStringLiteral("wav"),
        QStringLiteral("avi"), QStringLiteral("midi"), QStringLiteral("frx"), QStringLiteral("doc"),
        QStringLiteral("ocx"), QStringLiteral("db"),   QStringLiteral("zip"), QStringLiteral("mdb"),
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("ico"), QStringLiteral("isu"),
        QStringLiteral("reg"), QStringLiteral("drv"),  QStringLiteral("oca"), QStringLiteral("hlp"),
        QStringLiteral("ime"), QStringLiteral("tbl"),  QStringLiteral("vxd"), QStringLiteral("ttf")};
    try {
        // Only the name is judged; the file is not opened and need not exist. "photo.JPG" is
        // looked up as "jpg" and found, while an empty extension matches no entry and gives false.
        return nonText.contains(LCase(Trim(GetExtName(path))));
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@IsBinaryFile"));
    }
    return false;
}

QString BrowserTempFilePath() { return PrivateTempFolder() + kPathSeparator + kBrowserTempFileName; }

void DisplayAtIE(const QString& paneText, QString& tempFile, const BrowserNavigator& navigate)
{
    try {
        QString shown = Trim(paneText);
        if (shown.isEmpty())
            shown = kEmptyBrowserPage;
        // Set before the write, so the caller knows the path even when saving fails. The file name
        // is constant: a later display replaces the file of an earlier one in the same folder.
        tempFile = BrowserTempFilePath();
        // Calling an empty std::function would throw, so a missing navigator just means that the
        // file is written and not shown.
        if (SaveStringToFile(shown, tempFile) && navigate)
            navigate(tempFile);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@DisplayAtIE"));
    }
}

void Delay(int32_t milliseconds)
{
    try {
        // The caller wants a short pause with nothing else run meanwhile; the
        // thread sleeps rather than spinning on the clock.
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@Delay"));
    }
}
