/*
 * Serves canned HTTP replies over loopback sockets from a single background thread. The
 * constructor opens the listening socket and a wake pipe and then starts the thread, which waits
 * on both and handles one connection at a time from accept to close. Replies and the record of
 * requested paths are shared with the test's thread under one mutex, so replies may be added while
 * the server runs. Destruction writes to the pipe, joins the thread and only then closes the
 * descriptors. The refusing port uses the same bind step but never listens.
 */
#include "support/httpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// A TCP socket bound to 127.0.0.1 on a port the system picks.
int BoundLoopbackSocket(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Binding to port 0 leaves the choice to the kernel, so getsockname has to read the address
    // back before the port is known.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

void SendAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
        // that has already hung up into an error return; without it SIGPIPE would by default end
        // the whole test process.
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

QString LoopbackUrl(uint16_t port, const QString& path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

}  // namespace

TestHttpServer::Reply TestHttpServer::Ok(const QByteArray& body, const QByteArray& contentType)
{
    Reply r;
    r.body = body;
    if (!contentType.isEmpty())
        r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return r;
}

TestHttpServer::Reply TestHttpServer::Redirect(const QByteArray& location, int status)
{
    Reply r;
    r.status = status;
    r.reason = "Found";
    r.headers.append(qMakePair(QByteArray("Location"), location));
    return r;
}

TestHttpServer::TestHttpServer()
{
    m_listen = BoundLoopbackSocket(m_port);
    if (::listen(m_listen, 16) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(m_listen);
        throw std::runtime_error("listen failed");
    }
    // Started last, since Run polls the listening socket and the pipe as soon as it begins.
    m_thread = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer()
{
    // The poll in Run has no timeout, so this byte is what ends it. A connection being answered is
    // finished first, and the join waits for that.
    const char stop = 'x';
    (void)!::write(m_wake[1], &stop, 1);
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void TestHttpServer::Serve(const QByteArray& path, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[path] = reply;
}

QString TestHttpServer::Url(const QString& path) const { return LoopbackUrl(m_port, path); }

QStringList TestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void TestHttpServer::Run()
{
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listening socket, so a stop wins over connections still waiting to
        // be accepted.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Answer(fd);
                ::close(fd);
            }
        }
    }
}

void TestHttpServer::Answer(int fd)
{
    // A client that sends nothing must not hold the server for ever.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    QByteArray request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, or until 65536 bytes have come. A close,
    // an error or the timeout before that drops the connection with no reply and no record.
    while (!request.contains("\r\n\r\n") && request.size() < (1 << 16)) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    // "GET /path HTTP/1.1"
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    // "GET /doc.xml?a=1 HTTP/1.1" gives "/doc.xml?a=1": the query stays part of the key, and the
    // method is not looked at.
    const QByteArray path = words.size() >= 2 ? words[1] : QByteArray("/");

    Reply reply;
    {
        // The reply is copied under the lock and sent after it is released, so a slow client does
        // not hold up Serve or Requests.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests << QString::fromLatin1(path);
        const auto it = m_replies.find(path);
        if (it != m_replies.end()) {
            reply = it->second;
        } else {
            reply.status = 404;
            reply.reason = "Not Found";
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
            reply.body = "<html><body>Not Found</body></html>";
        }
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    SendAll(fd, head + reply.body);
    ::shutdown(fd, SHUT_WR);
}

RefusingPort::RefusingPort() { m_fd = BoundLoopbackSocket(m_port); }

RefusingPort::~RefusingPort() { ::close(m_fd); }

QString RefusingPort::Url(const QString& path) const { return LoopbackUrl(m_port, path); }
