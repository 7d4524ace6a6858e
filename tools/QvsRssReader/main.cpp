// QvsRssReader: fetches one http or https address and writes the body to standard output. The news feed reader
// runs it as a separate process, so a slow or hostile server can never hold up or crash the program itself.
// Exit 0 with the body; exit 1 with one line on standard error for anything else.

#include "Redirects.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// The feed is a few kilobytes; anything far larger is not a feed.
constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
constexpr int kTimeoutMs = 20000;
constexpr int kMaxRedirects = 10;

int fail(const QString& message)
{
    std::fprintf(stderr, "QvsRssReader: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("gebruik: QvsRssReader <http- of https-adres>"));
    const QUrl url(QString::fromLocal8Bit(argv[1]), QUrl::StrictMode);
    if (!IsFetchableUrl(url))
        return fail(QStringLiteral("geen http- of https-adres: ") + QString::fromLocal8Bit(argv[1]));

    QNetworkAccessManager manager;
    QNetworkReply* reply = nullptr;
    QByteArray body;
    QString error;
    auto stop = [&](const QString& why) {
        if (error.isEmpty())
            error = why;
        if (reply != nullptr)
            reply->abort();
    };
    // One limit for the whole fetch, redirects included.
    QTimer::singleShot(kTimeoutMs, &application, [&] { stop(QStringLiteral("geen antwoord binnen 20 seconden")); });
    // Redirects are followed here, one request each, so every step is counted and checked.
    QUrl current = url;
    for (int redirects = 0;; ++redirects) {
        body.clear();
        QNetworkRequest request(current);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kMaxBytes)
                stop(QStringLiteral("meer dan 2 MiB aangekondigd"));
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            body += reply->read(kMaxBytes + 1 - body.size());
            if (body.size() > kMaxBytes)
                stop(QStringLiteral("meer dan 2 MiB ontvangen"));
        });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished() && error.isEmpty())
            loop.exec();
        if (!error.isEmpty())
            return fail(error);
        if (reply->error() != QNetworkReply::NoError)
            return fail(reply->errorString());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (redirect && reply->hasRawHeader("Location")) {
            const QUrl target = current.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
            const QString refusal = RedirectRefusal(current, target);
            if (!refusal.isEmpty())
                return fail(refusal);
            if (redirects >= kMaxRedirects)
                return fail(QStringLiteral("te veel omleidingen"));
            current = target;
            reply->deleteLater();
            continue;
        }
        if (status < 200 || status > 299)
            return fail(QStringLiteral("HTTP-status %1").arg(status));
        break;
    }
    body += reply->read(kMaxBytes + 1 - body.size());
    if (body.size() > kMaxBytes)
        return fail(QStringLiteral("meer dan 2 MiB ontvangen"));
    if (std::fwrite(body.constData(), 1, static_cast<std::size_t>(body.size()), stdout) !=
            static_cast<std::size_t>(body.size()) ||
        std::fflush(stdout) != 0)
        return fail(QStringLiteral("schrijven naar standaarduitvoer mislukt"));
    return 0;
}
