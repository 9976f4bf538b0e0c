#pragma once
// Document sources and file services: reading a document from a local path or
// an HTTP(S) URL, writing text to a file, deleting and copying files, path
// queries, the browser view's temporary file and a short wait.
//
// Failures are shown to the user as these procedures' messages or go to the
// error reporter; none of them throws.

#include "platform/files.h"
#include "platform/textcodec.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// Kinds of document names (GetAddressType).
inline constexpr int16_t kAddressDrivePath = 1;  // a local absolute path
inline constexpr int16_t kAddressUrl = 2;        // "http://" or "https://", any case
inline constexpr int16_t kAddressOther = -1;     // unnamed documents, relative paths, other schemes

// The file that SaveStringToFile writes when it is given no name (current folder).
inline const QString kDefaultSaveFileName = QStringLiteral("tmp.$$$");
// The name of the browser view's temporary file in the private temporary folder.
inline const QString kBrowserTempFileName = QStringLiteral("tempbv_forQuillnode.xml");
// What the browser view shows for an empty document.
inline const QString kEmptyBrowserPage = QStringLiteral("<html><body></body></html>");

// The kind of a document name, blanks at either end ignored.
int16_t GetAddressType(const QString& name);

// The one form of a document name that opening, the window and saving share:
// a URL without blanks at either end; a local path that too, and canonical
// (CanonicalPath: links, "." and ".." resolved), so that one file has one
// name; any other name as it is.
QString NormalDocumentName(const QString& name);

// The line break a document's text uses: LF when it breaks lines with LF
// alone, else CR LF (also for a text without any line break).
QString DocumentLineBreak(const QString& text);
QString DocumentLineBreak(const DocumentText& text);

// What reading a document gave besides its text.
struct ReadInfo {
    FileStamp stamp;     // a local file: what was read, to find later changes by others
    bool refused = false;  // a URL whose server answered with an error status
};

// Reads a document by its name: a local path from disk, a URL over HTTP. Any
// other name is not read: false, and `text` is left as it was.
bool GetData(const QString& name, QString& text, ReadInfo* info = nullptr);
// The same, a local file's text as its own bytes where they can stand for it
// (ReadDocumentText).
bool GetData(const QString& name, DocumentText& text, ReadInfo* info = nullptr);
// Reads a whole text file, decoded by its byte-order mark, else the encoding its
// XML declaration names, else as UTF-8. `text` is empty unless it succeeds.
bool GetFileData(const QString& path, QString& text, FileStamp* stamp = nullptr);
// Reads a whole file's bytes, with GetFileData's messages when it cannot.
// `bytes` is empty unless it succeeds. With `stamp`, also what was read.
bool GetFileBytes(const QString& path, QByteArray& bytes, FileStamp* stamp = nullptr);
// Fetches a document by HTTP GET. A server that answers with an error status
// (4xx, 5xx) has given no document: the user is told its status ("... answered
// 404 Not Found"), `refused` is set and nothing is read. An empty or blank
// answer is refused with a message. A failed connection or an unknown host is
// told in status panel 1; a body larger than the download limit
// (DownloadLimitMB) is not read and is told.
bool GetHttpData(const QString& url, QString& text, bool* refused = nullptr);

// Whether the first character is an ASCII letter (false for an empty or blank text).
bool IsChar(const QString& text);

// Writes the text and one line break to the file (kDefaultSaveFileName when
// the name is empty), in the encoding the text's XML declaration names, else
// UTF-8. With `lineBreak` LF, the text's CR LF pairs are written as LF and so
// is the break at the end; with CR LF the text goes as it is. A character the
// encoding cannot hold goes as a character reference where XML allows one;
// where it does not, nothing is written. The old file is replaced only once
// the new one is wholly written. A save that fails always tells the user why.
// `mark` is the byte-order mark of the file the text came from, kept as
// EncodeDocumentText keeps it (platform/textcodec.h).
// With `stamp`, what was written (a save's new reference for later changes).
bool SaveStringToFile(const QString& text, const QString& fileName = QString(),
                      const QString& lineBreak = QStringLiteral("\r\n"), ByteOrderMark mark = ByteOrderMark::None,
                      FileStamp* stamp = nullptr);
// The bytes SaveStringToFile writes for the text; AppError 5 when a
// character cannot be written.
QByteArray DocumentFileBytes(const QString& text, const QString& lineBreak, ByteOrderMark mark);
// Deletes the file when it exists; true only when it was deleted.
bool DeleteFileIfExists(const QString& path);
// Copies a file to a file path, or into a folder when `destination` ends with a
// separator, asking before it replaces another file. True only when it copied.
bool CopyFileConfirm(const QString& source, const QString& destination);

// Path queries: the extension without its dot, the parent folder, the last component.
QString GetExtName(const QString& path);
QString GetFSFolderName(const QString& path);
QString GetFSFileName(const QString& path);
// Whether a file (not a folder) exists at the path.
bool FileExist(const QString& path);
// Whether the extension marks a file that is not text (never opened as a document).
bool IsBinaryFile(const QString& path);

// Where the browser view shows a document: told the path of the file to show.
using BrowserNavigator = std::function<void(const QString& path)>;
// The browser view's temporary file, in the program's private temporary folder.
QString BrowserTempFilePath();
// Writes the pane's text (blanks trimmed; kEmptyBrowserPage when nothing is
// left) to the browser's temporary file, stores its path in `tempFile` at once,
// and, when the write succeeded, hands the path to `navigate`.
void DisplayAtIE(const QString& paneText, QString& tempFile, const BrowserNavigator& navigate);

// Waits the given number of milliseconds without running the event loop.
void Delay(int32_t milliseconds);
