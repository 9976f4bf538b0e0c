#pragma once
// HTTP(S) GET on libcurl, within fixed limits: http and https only, on
// redirects too (at most 5 of them); connect and total time-outs; a largest
// body; TLS certificates and host names verified; no stored credentials sent.

#include <QByteArray>
#include <QString>

struct HttpLimits {
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 300000;
    long maxRedirects = 5;
    // The most bytes of body taken, after any content encoding is undone.
    qint64 maxBodyBytes = qint64(512) << 20;
};

struct HttpResponse {
    enum class Failure {
        None,          // a response came; its status is not judged here
        Connect,       // no connection to the server (refused, timed out, dropped)
        HostNotFound,  // the host name could not be resolved
        TooLarge,      // the body is larger than maxBodyBytes; nothing of it is kept
        Other,         // anything else: a refused scheme, too many redirects, TLS, ...
    };
    Failure failure = Failure::None;
    QString error;          // libcurl's description of the failure
    long status = 0;        // the final response's status code
    QString reason;         // the final status line's reason phrase ("Not Found"); none in HTTP/2
    QString charset;        // the charset the final Content-Type names, if any
    QByteArray body;
};

// One GET of the URL, following redirects. Blocks until it ends.
HttpResponse HttpGet(const QString& url, const HttpLimits& limits = HttpLimits());

// The final status as the user reads it: "404 Not Found", with the server's
// reason phrase, else the standard one for the code, else the code alone.
QString HttpStatusText(const HttpResponse& response);
