#include "platform/HelpViewer.h"

#include "base/cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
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
    QPointer<QWidget> window;
    QTextBrowser* browser = nullptr;
    QLabel* notice = nullptr;
    QString folder; // the help folder of the last request, for "Inhoud"

    void build();
    void open(const QUrl& url);
    void followLink(const QUrl& link);
    void showNotice(const QString& text);
};

void HelpBrowserViewer::Private::build()
{
    window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QStringLiteral("Help"));
    window->resize(720, 560);
    auto* layout = new QVBoxLayout(window);
    auto* bar = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Inhoud"), window);
    contents->setObjectName(QStringLiteral("HelpContents"));
    auto* back = new QPushButton(QStringLiteral("&Terug"), window);
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setEnabled(false);
    auto* forward = new QPushButton(QStringLiteral("&Verder"), window);
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Sluiten"), window);
    close->setObjectName(QStringLiteral("HelpClose"));
    for (QPushButton* button : {contents, back, forward, close})
        button->setAutoDefault(false);
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);
    notice = new QLabel(window);
    notice->setObjectName(QStringLiteral("HelpNotice"));
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    notice->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; border: 1px solid #c8a200; padding: 4px; }"));
    notice->hide();
    layout->addWidget(notice);
    browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HelpText"));
    // Links are followed here, so that a missing page falls back to the contents like any other request.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    layout->addWidget(browser, 1);

    QObject::connect(browser, &QTextBrowser::anchorClicked, window, [this](const QUrl& link) { followLink(link); });
    QObject::connect(browser, &QTextBrowser::sourceChanged, window, [this](const QUrl&) {
        showNotice({});
        const QString title = browser->documentTitle();
        window->setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : QStringLiteral("Help - ") + title);
    });
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(contents, &QPushButton::clicked, window,
                     [this] { open(QUrl::fromLocalFile(folder + QLatin1String(kHelpContentsPage))); });
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void HelpBrowserViewer::Private::showNotice(const QString& text)
{
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
    window->layout()->activate();
}

// Opens a page of the help; a page that is not there shows the contents page with a line naming what was asked.
void HelpBrowserViewer::Private::open(const QUrl& url)
{
    const QString file = url.toLocalFile();
    if (QFileInfo(file).isFile()) {
        browser->setSource(url);
        return;
    }
    const QString asked = QFileInfo(file).completeBaseName();
    const QString contents = QFileInfo(file).absolutePath() + QLatin1Char('/') + QLatin1String(kHelpContentsPage);
    if (QFileInfo(contents).isFile()) {
        browser->setSource(QUrl::fromLocalFile(contents));
        showNotice(QStringLiteral("Voor dit onderwerp (%1) is geen hulptekst gevonden. Hieronder staat de inhoud "
                                  "van de help; kies daar het onderwerp dat u zoekt.")
                       .arg(asked));
        return;
    }
    browser->setHtml(QStringLiteral("<h2>Help</h2><p>De hulpteksten zijn niet gevonden in de map %1.</p>"
                                    "<p>De hulpteksten horen in de map help naast het programma; installeer het "
                                    "programma zo nodig opnieuw.</p>")
                         .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()).toHtmlEscaped()));
    window->setWindowTitle(QStringLiteral("Help"));
    showNotice(QStringLiteral("Voor dit onderwerp (%1) is geen hulptekst gevonden.").arg(asked));
}

void HelpBrowserViewer::Private::followLink(const QUrl& link)
{
    const QUrl target = browser->source().resolved(link);
    if (target.isLocalFile()) {
        open(target);
        return;
    }
    showNotice(
        QStringLiteral("Deze koppeling wijst buiten de help en wordt hier niet geopend: %1").arg(link.toString()));
}

HelpBrowserViewer::HelpBrowserViewer() : d(std::make_unique<Private>()) {}

HelpBrowserViewer::~HelpBrowserViewer() { delete d->window.data(); }

QWidget* HelpBrowserViewer::Window() const { return d->window.data(); }

QTextBrowser* HelpBrowserViewer::Browser() const { return d->window.isNull() ? nullptr : d->browser; }

void HelpBrowserViewer::show(const std::string& path)
{
    if (d->window.isNull())
        d->build();
    const QString text = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? text : text.left(hash);
    d->folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1));
    d->open(url);
    d->window->show();
    d->window->raise();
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
