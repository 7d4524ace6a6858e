// The download program against a local web server.

#include "tools/QvsRssReader/Redirects.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>

namespace {

// Answers every request with the response stored for its path (404 without one).
class LocalServer
{
public:
    // Each connection is answered on readyRead and deleted when it disconnects; listen() is given
    // no port, so the system picks a free one, which url() reads back.
    LocalServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // A single newConnection signal can stand for several pending sockets, so the loop
            // drains them all.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    [[nodiscard]] QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    void set(const QByteArray& path, const QByteArray& response) { m_responses[path] = response; }

private:
    // Bytes build up per socket until the blank line that ends the headers. The path is then the
    // second space-separated word of the request line: "GET /feed HTTP/1.1" gives "/feed". Any
    // request body is ignored, and the buffer is dropped once the socket is answered.
    void answer(QTcpSocket* socket)
    {
        // operator[] creates an empty buffer on a socket's first read.
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        socket->write(m_responses.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        socket->disconnectFromHost();
        m_requests.remove(socket);
    }

    QTcpServer m_server;
    QMap<QByteArray, QByteArray> m_responses;
    // Requests still missing their header end, keyed by socket.
    QMap<QTcpSocket*, QByteArray> m_requests;
};

struct Fetch
{
    // Stays -1 only if the returned struct is built without a process result.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program while this thread's event loop serves the requests.
Fetch fetch(const QString& address)
{
    QProcess process;
    process.start(QStringLiteral(ZORPA_QVSRSSREADER), {address});
    QElapsedTimer clock;
    clock.start();
    // The server runs on this thread's event loop, so a blocking wait would starve it. The loop
    // instead waits in 10 ms steps and processes events in between, giving up after 30 seconds.
    while (!process.waitForFinished(10) && clock.elapsed() < 30000)
        QCoreApplication::processEvents();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray ok(const QByteArray& body)
{
    // Content-Length matches the body, so a 30-byte feed gets "Content-Length: 30".
    return "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(QvsRssReader, WritesTheBodyOrFailsWithOneLine)
{
    LocalServer server;
    const QByteArray feed = "<rss><channel></channel></rss>";
    server.set("/feed", ok(feed));
    // A relative Location, which the program resolves against the server's own address.
    server.set("/weg", "HTTP/1.1 302 Found\r\nLocation: /feed\r\nContent-Length: 0\r\n\r\n");
    server.set("/file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
    // 3 MiB announced through Content-Length.
    server.set("/groot", ok(QByteArray(3 * 1024 * 1024, 'a')));
    // 3 MiB with no Content-Length, so the body ends only when the server closes the connection.
    server.set("/ongemeld", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(3 * 1024 * 1024, 'a'));

    const Fetch good = fetch(server.url(QStringLiteral("/feed")));
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, feed);
    const Fetch redirected = fetch(server.url(QStringLiteral("/weg")));
    EXPECT_EQ(redirected.exitCode, 0);
    EXPECT_EQ(redirected.out, feed);

    // "/ontbreekt" has no stored response and gets the 404. Every failure must leave stdout empty
    // and write exactly one prefixed line to stderr.
    for (const char* path : {"/ontbreekt", "/file", "/groot", "/ongemeld"}) {
        SCOPED_TRACE(path);
        const Fetch bad = fetch(server.url(QString::fromLatin1(path)));
        EXPECT_EQ(bad.exitCode, 1);
        EXPECT_TRUE(bad.out.isEmpty());
        EXPECT_TRUE(bad.err.startsWith("QvsRssReader: ")) << bad.err.constData();
        EXPECT_EQ(bad.err.count('\n'), 1);
    }
    // These addresses fail without any request reaching the server.
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "geen adres"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(fetch(QString::fromLatin1(address)).exitCode, 1);
    }
}

TEST(QvsRssReader, ARedirectLoopIsCalledSoAndEndsQuickly)
{
    LocalServer server;
    // Redirects to itself, so only a limit on redirects can end the fetch; the 15-second bound
    // shows it stops well before fetch's own timeout.
    server.set("/lus", "HTTP/1.1 302 Found\r\nLocation: /lus\r\nContent-Length: 0\r\n\r\n");
    QElapsedTimer clock;
    clock.start();
    const Fetch loop = fetch(server.url(QStringLiteral("/lus")));
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(loop.exitCode, 1);
    EXPECT_TRUE(loop.out.isEmpty());
    EXPECT_EQ(loop.err, "QvsRssReader: te veel omleidingen\n");
}

TEST(QvsRssReader, RedirectsNeverLeaveHttpsForPlainHttp)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* refusal; // start of the refusal; empty: followed
    };
    const Case cases[] = {
        {"http://a.nl/feed", "http://b.nl/feed", ""},
        {"http://a.nl/feed", "https://a.nl/feed", ""},
        {"https://a.nl/feed", "https://b.nl/feed", ""},
        {"https://a.nl/feed", "HTTPS://b.nl/feed", ""},
        {"https://a.nl/feed", "http://a.nl/feed", "omleiding van https naar http geweigerd"},
        {"HTTPS://a.nl/feed", "http://a.nl/feed", "omleiding van https naar http geweigerd"},
        {"https://a.nl/feed", "file:///etc/passwd", "omleiding naar een adres dat geen http"},
        {"http://a.nl/feed", "ftp://a.nl/feed", "omleiding naar een adres dat geen http"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // Only the URL pair is checked here, with no network involved; scheme letter case must not
        // change the outcome.
        const QString refusal = RedirectRefusal(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to)));
        if (*c.refusal == '\0')
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.startsWith(QString::fromLatin1(c.refusal))) << refusal.toStdString();
    }
}
