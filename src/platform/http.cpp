/*
 * Runs one blocking HTTP GET through libcurl and turns its outcome into an HttpResponse. While the
 * transfer runs, libcurl calls back with body chunks and header lines, which go straight into the
 * response's body and reason, so both may be partly filled when it fails. The curl result code is
 * then sorted into a failure kind, and a failed transfer has its partial body and reason dropped.
 * Status and charset are read only after success. Turning a status into readable text is a
 * separate step that needs no transfer.
 */
#include "platform/http.h"

#include <QRegularExpression>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

void GlobalInitOnce()
{
    // Threads that make their first request together wait here until the one initialisation is
    // done; later calls pass straight through.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What AppendBody needs between chunks. The flag outlives the transfer, so HttpGet can tell a stop
// at the limit from another write error.
struct BodySink {
    QByteArray* body = nullptr;
    qint64 maxBytes = 0;
    bool tooLarge = false;
};

// Takes the body as it comes, decoded; past the limit the transfer stops
// (what a short count tells libcurl), so no size of answer can fill memory.
size_t AppendBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const qint64 n = qint64(size * count);
    // Checked before appending, so the body never passes the limit, and a body of exactly maxBytes
    // is accepted: with a limit of 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 stops
    // the transfer.
    if (sink->body->size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body->append(data, qsizetype(n));
    return size * count;
}

// TooLarge never comes from here: a write error alone does not say why the write stopped, so
// HttpGet sets that kind itself.
HttpResponse::Failure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return HttpResponse::Failure::None;
    case CURLE_COULDNT_RESOLVE_HOST: return HttpResponse::Failure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return HttpResponse::Failure::Connect;
    default: return HttpResponse::Failure::Other;
    }
}

// Keeps the reason phrase of each status line as the headers come; the last
// one is the final response's (after redirects and interim answers).
size_t TakeStatusLine(char* data, size_t size, size_t count, void* user)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // libcurl hands over every header line, one per call; all but the status lines are passed
    // over.
    if (line.startsWith("HTTP/")) {
        // "HTTP/1.1 404 Not Found": the reason is what follows the code.
        const QList<QByteArray> parts = line.split(' ');
        // Starts empty for each status line, so "HTTP/2 200", which has only two parts, also wipes
        // the reason an earlier redirect left.
        QByteArray reason;
        for (qsizetype i = 2; i < parts.size(); ++i)
            reason += (i > 2 ? " " : "") + parts[i];
        *static_cast<QString*>(user) = QString::fromLatin1(reason);
    }
    // The full count is returned for ignored lines too, since a different count would make libcurl
    // abort the transfer.
    return size * count;
}

QString CharsetOf(const char* contentType)
{
    if (!contentType)
        return {};
    // The name must stand at the start or after a semicolon, so a parameter such as "xcharset"
    // does not match. From text/html; Charset="utf-8" the capture is utf-8, without the quotes.
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*charset\\s*=\\s*\"?([^\";\\s]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

HttpResponse HttpGet(const QString& url, const HttpLimits& limits)
{
    // Must come before the first easy handle is made.
    GlobalInitOnce();
    HttpResponse response;
    // The handle is released on every return path; a null handle is not passed to the cleanup.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.failure = HttpResponse::Failure::Other;
        response.error = QStringLiteral("The HTTP client could not be started");
        return response;
    }
    // Zeroed so that an empty first byte later means libcurl wrote no detail of its own.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own protocol list, so a server cannot lead the request to another
    // scheme such as file.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl_easy_setopt(h, CURLOPT_UNRESTRICTED_AUTH, 0L);
    // Keeps libcurl from using signals for its time-outs, which matters when requests run outside
    // the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    BodySink sink{&response.body, limits.maxBodyBytes};
    // A declared length over the limit stops the transfer before it starts.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TakeStatusLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.reason);

    const CURLcode code = curl_easy_perform(h);
    response.failure = FailureOf(code);
    // The limit is met in two ways: libcurl refuses a declared length, or AppendBody stops a body
    // whose length was not declared or grew on decoding.
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && sink.tooLarge))
        response.failure = HttpResponse::Failure::TooLarge;
    if (code != CURLE_OK) {
        // A redirect's status line may already have filled the reason before a later hop failed.
        // Status and charset still hold their defaults here.
        response.reason.clear();
        response.error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        response.body.clear();
        return response;
    }
    // An error status such as 404 also arrives here, with Failure::None and the server's error
    // page as the body.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    // The text belongs to the curl handle, so it is read while the handle lives; it stays null
    // when the response names no type.
    const char* contentType = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    response.charset = CharsetOf(contentType);
    return response;
}

// With no reason from the server, 404 gives "404 Not Found", while a code missing from the table,
// such as 418, gives just "418".
QString HttpStatusText(const HttpResponse& response)
{
    QString reason = response.reason.trimmed();
    if (reason.isEmpty()) {
        switch (response.status) {
        case 400: reason = QStringLiteral("Bad Request"); break;
        case 401: reason = QStringLiteral("Unauthorized"); break;
        case 403: reason = QStringLiteral("Forbidden"); break;
        case 404: reason = QStringLiteral("Not Found"); break;
        case 405: reason = QStringLiteral("Method Not Allowed"); break;
        case 406: reason = QStringLiteral("Not Acceptable"); break;
        case 408: reason = QStringLiteral("Request Timeout"); break;
        case 410: reason = QStringLiteral("Gone"); break;
        case 429: reason = QStringLiteral("Too Many Requests"); break;
        case 500: reason = QStringLiteral("Internal Server Error"); break;
        case 501: reason = QStringLiteral("Not Implemented"); break;
        case 502: reason = QStringLiteral("Bad Gateway"); break;
        case 503: reason = QStringLiteral("Service Unavailable"); break;
        case 504: reason = QStringLiteral("Gateway Timeout"); break;
        default: break;
        }
    }
    const QString code = QString::number(response.status);
    return reason.isEmpty() ? code : code + QLatin1Char(' ') + reason;
}
