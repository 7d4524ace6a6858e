// QvsRssReader: fetches one http or https address and writes the body to standard output. The news feed reader
// runs it as a separate process, so a slow or hostile server can never hold up or crash the program itself.
// Exit 0 with the body; exit 1 with one line on standard error for anything else.

#include <QCoreApplication>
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

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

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
    if (!isWebUrl(url))
        return fail(QStringLiteral("geen http- of https-adres: ") + QString::fromLocal8Bit(argv[1]));

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = manager.get(request);

    QByteArray body;
    QString error;
    auto stop = [&](const QString& why) {
        if (error.isEmpty())
            error = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        if (isWebUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            stop(QStringLiteral("omleiding naar een adres dat geen http of https is: ") + target.toString());
    });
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
    QTimer::singleShot(kTimeoutMs, reply, [&] { stop(QStringLiteral("geen antwoord binnen 20 seconden")); });
    QObject::connect(reply, &QNetworkReply::finished, &application, &QCoreApplication::quit);
    if (!reply->isFinished())
        application.exec();

    if (!error.isEmpty())
        return fail(error);
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return fail(QStringLiteral("HTTP-status %1").arg(status));
    body += reply->read(kMaxBytes + 1 - body.size());
    if (body.size() > kMaxBytes)
        return fail(QStringLiteral("meer dan 2 MiB ontvangen"));
    if (std::fwrite(body.constData(), 1, static_cast<std::size_t>(body.size()), stdout) !=
            static_cast<std::size_t>(body.size()) ||
        std::fflush(stdout) != 0)
        return fail(QStringLiteral("schrijven naar standaarduitvoer mislukt"));
    return 0;
}
