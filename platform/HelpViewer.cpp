#include "platform/HelpViewer.h"

#include "base/cp1252.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace {

std::unique_ptr<HelpViewer> s_viewer;

std::string pageName(std::string name)
{
    for (char& c : name)
        if (c == ' ' || c == '/' || c == '\\')
            c = '_';
    return name;
}

} // namespace

int HelpContextOf(const QWidget* control)
{
    if (control == nullptr)
        return 0;
    const QVariant value = control->property(kHelpContextProperty);
    return value.isValid() ? value.toInt() : 0;
}

std::string HelpFolderOf(const std::string& helpFile)
{
    const std::string utf8 = cp1252ToUtf8(helpFile);
    const std::size_t slash = utf8.find_last_of('/');
    const std::size_t dot = utf8.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? utf8.substr(0, dot) : utf8;
    return stem + "/";
}

std::string HelpTopicPath(const std::string& helpFile, const std::string& topic, const std::string& anchor)
{
    std::string path = HelpFolderOf(helpFile) + cp1252ToUtf8(pageName(topic)) + ".htm";
    if (!anchor.empty())
        path += "#" + cp1252ToUtf8(anchor);
    return path;
}

std::string HelpKeywordPath(const std::string& helpFile, const std::string& keyword)
{
    return HelpFolderOf(helpFile) + cp1252ToUtf8(pageName(keyword)) + ".htm";
}

std::string HelpContextPath(const std::string& helpFile, int context)
{
    return HelpFolderOf(helpFile) + "context" + std::to_string(context) + ".htm";
}

struct HelpBrowserViewer::Private
{
    QPointer<QTextBrowser> browser;
};

HelpBrowserViewer::HelpBrowserViewer() : d(std::make_unique<Private>()) {}

HelpBrowserViewer::~HelpBrowserViewer() { delete d->browser.data(); }

void HelpBrowserViewer::show(const std::string& path)
{
    if (d->browser.isNull()) {
        d->browser = new QTextBrowser;
        d->browser->setAttribute(Qt::WA_DeleteOnClose, false);
        d->browser->setOpenExternalLinks(false);
        d->browser->setWindowTitle(QStringLiteral("Help"));
        d->browser->resize(640, 480);
    }
    const QString text = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(hash < 0 ? text : text.left(hash));
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1));
    d->browser->setSource(url);
    d->browser->show();
    d->browser->raise();
}

void HelpBrowserViewer::ShowTopic(const std::string& helpFile, const std::string& topic, const std::string& anchor)
{
    show(HelpTopicPath(helpFile, topic, anchor));
}

void HelpBrowserViewer::ShowKeyword(const std::string& helpFile, const std::string& keyword)
{
    show(HelpKeywordPath(helpFile, keyword));
}

void HelpBrowserViewer::ShowContext(const std::string& helpFile, int context)
{
    show(HelpContextPath(helpFile, context));
}

HelpViewer& CurrentHelpViewer()
{
    if (!s_viewer)
        s_viewer = std::make_unique<HelpBrowserViewer>();
    return *s_viewer;
}

std::unique_ptr<HelpViewer> SetHelpViewer(std::unique_ptr<HelpViewer> viewer)
{
    std::unique_ptr<HelpViewer> previous = std::move(s_viewer);
    s_viewer = std::move(viewer);
    return previous;
}
