#pragma once

#include <QString>
#include <QUrl>

// Which redirects the download program follows. Kept apart from main() so the rule is tested on its own.

// An http or https address with a host.
inline bool IsFetchableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Empty when a redirect from `from` to `to` is followed, else why not (one Dutch line). A feed fetched over
// https never continues over plain http, where anyone on the way could change it.
inline QString RedirectRefusal(const QUrl& from, const QUrl& to)
{
    if (!IsFetchableUrl(to))
        return QStringLiteral("omleiding naar een adres dat geen http of https is: ") + to.toString();
    if (from.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
        to.scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        return QStringLiteral("omleiding van https naar http geweigerd: ") + to.toString();
    return {};
}
