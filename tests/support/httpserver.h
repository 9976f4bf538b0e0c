#pragma once
// A small HTTP server for tests: plain sockets on 127.0.0.1, an ephemeral
// port, one thread, canned replies by request path. Each connection gets one
// reply and is closed. A path without a reply gets a 404 page.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };
    // A 200 reply with the body and, when given, a Content-Type header.
    static Reply Ok(const QByteArray& body, const QByteArray& contentType = QByteArray());
    // A redirect to `location`.
    static Reply Redirect(const QByteArray& location, int status = 302);

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // The reply for GET of `path` (such as "/doc.xml"), from now on.
    void Serve(const QByteArray& path, const Reply& reply);
    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    QString Url(const QString& path) const;
    // The paths requested so far, in order.
    QStringList Requests() const;

private:
    void Run();
    void Answer(int fd);

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::map<QByteArray, Reply> m_replies;
    QStringList m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 that refuses connections while the object lives: the
// socket is bound, so no one else takes the port, but it never listens.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    uint16_t Port() const { return m_port; }
    QString Url(const QString& path) const;

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};
