/*
 * Turns a help file name plus a topic, keyword or context number into the path of an HTML page in
 * a folder beside that file, and shows such pages in one help window that is reused for every
 * request. Callers go through CurrentHelpViewer, which creates a HelpBrowserViewer on first use
 * unless SetHelpViewer has installed another viewer. Each Show* method builds a path and hands it
 * to show. show builds the window when needed, reparents it to the active modal dialog, opens the
 * page through Private::open and places the window beside the asking window. open and followLink
 * share one fallback to the contents page, and HelpOwnerWatch moves the window to another owner
 * when its dialog hides.
 */
#include "platform/HelpViewer.h"

#include "base/cp1252.h"
#include "platform/DialogPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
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

// Created lazily by CurrentHelpViewer. SetHelpViewer swaps it and returns the previous viewer,
// which is null if none was created yet.
std::unique_ptr<HelpViewer> s_viewer;

// kHelpSize is the size each fresh opening starts at. kHelpMinimum is passed along to the
// placement helpers.
constexpr QSize kHelpSize(720, 560);
constexpr QSize kHelpMinimum(380, 260);

// The control the user asked about, in global coordinates: the current item of a list or grid, else the focused
// control itself; empty when the focus is not in `owner`.
QRect askedField(const QWidget* owner)
{
    const QWidget* focus = QApplication::focusWidget();
    // When the focus is in another window, for instance the help window itself, the result is
    // empty and the caller treats it as nothing asked about.
    if (focus == nullptr || owner == nullptr || focus->window() != owner->window())
        return {};
    if (const auto* view = qobject_cast<const QAbstractItemView*>(focus)) {
        // An item scrolled out of view or an invalid current index gives an empty rectangle, so
        // the whole view's rectangle is used instead.
        const QRect item = view->visualRect(view->currentIndex()).intersected(view->viewport()->rect());
        if (!item.isEmpty())
            return {view->viewport()->mapToGlobal(item.topLeft()), item.size()};
    }
    return {focus->mapToGlobal(QPoint(0, 0)), focus->size()};
}

// Hands the help window back when the modal dialog it belongs to goes: to the modal dialog under it, or to none,
// where it stays as the user left it.
class HelpOwnerWatch final : public QObject
{
public:
    // Parented to the help window, so it is deleted along with it.
    explicit HelpOwnerWatch(QWidget* help) : QObject(help), m_help(help) {}

    void Watch(QWidget* owner)
    {
        // Asking for the same owner twice returns early, so the filter is never installed twice.
        // Only one owner is watched at a time.
        if (m_owner == owner)
            return;
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = owner;
        if (owner != nullptr)
            owner->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Acts only while the help is still a child of the watched owner. If show has since given
        // it another parent, the old owner's hide changes nothing.
        if (watched == m_owner && m_help && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy) &&
            m_help->parentWidget() == m_owner) {
            // The owner's parent window takes the help only when it is a visible modal dialog, as
            // with a dialog opened from another dialog. Otherwise the help becomes top-level.
            QWidget* next = m_owner->parentWidget() != nullptr ? m_owner->parentWidget()->window() : nullptr;
            if (next != nullptr && (!next->isVisible() || !next->isModal()))
                next = nullptr;
            // setParent hides a widget, so its visibility and geometry are saved here and restored
            // afterwards.
            const bool shown = m_help->isVisible();
            const QRect at = m_help->geometry();
            Watch(next);
            m_help->setParent(next, m_help->windowFlags());
            m_help->setGeometry(at);
            if (shown)
                m_help->show();
        }
        // Returns false so the owner still receives its hide and destroy events.
        return false;
    }

private:
    QPointer<QWidget> m_help;
    QPointer<QWidget> m_owner;
};

// Works on raw bytes before the UTF-8 conversion. Example: "Nieuwe klant/adres" becomes
// "Nieuwe_klant_adres".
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
    // A property that cannot convert to an int also yields 0.
    return value.isValid() ? value.toInt() : 0;
}

void AddHelpKey(QWidget* window, std::function<void()> show)
{
    // The shortcut belongs to the window, and the window is the connection's context, so both go
    // away together.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, std::move(show));
}

std::string HelpFolderOf(const std::string& helpFile)
{
    const std::string utf8 = cp1252ToUtf8(helpFile);
    // The extension is stripped only when the last dot follows the last slash. Example:
    // "x/Zorpa2022.chm" gives "x/Zorpa2022/", while "help.d/Zorpa" gives "help.d/Zorpa/".
    const std::size_t slash = utf8.find_last_of('/');
    const std::size_t dot = utf8.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? utf8.substr(0, dot) : utf8;
    return stem + "/";
}

std::string HelpTopicPath(const std::string& helpFile, const std::string& topic, const std::string& anchor)
{
    std::string path = HelpFolderOf(helpFile) + cp1252ToUtf8(pageName(topic)) + ".htm";
    // show splits the path again at its first '#' into file and fragment.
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
    // Example: context 42 gives "<folder>context42.htm".
    return HelpFolderOf(helpFile) + "context" + std::to_string(context) + ".htm";
}

struct HelpBrowserViewer::Private
{
    QPointer<QWidget> window;
    // Owned by the window, not by Private.
    HelpOwnerWatch* watch = nullptr;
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
    // Has no parent at first. Closing only hides it, so the window and its history are reused for
    // the next request.
    window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowFlag(Qt::Window);
    window->setWindowTitle(QStringLiteral("Help"));
    window->resize(kHelpSize);
    watch = new HelpOwnerWatch(window);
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

    // The lambdas capture Private. The destructor deletes the window before d goes, so they never
    // run on a destroyed Private.
    QObject::connect(browser, &QTextBrowser::anchorClicked, window, [this](const QUrl& link) { followLink(link); });
    QObject::connect(browser, &QTextBrowser::sourceChanged, window, [this](const QUrl&) {
        // Any new source clears the notice. For that reason, open shows its notice only after
        // setSource.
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
    // Activated at once, so the layout makes or frees room for the notice right away.
    window->layout()->activate();
}

// Opens a page of the help; a page that is not there shows the contents page with a line naming what was asked.
void HelpBrowserViewer::Private::open(const QUrl& url)
{
    // toLocalFile drops the fragment, so the file check sees the page alone.
    const QString file = url.toLocalFile();
    if (QFileInfo(file).isFile()) {
        browser->setSource(url);
        return;
    }
    // Example: ".../context42.htm" names "context42" in the notice.
    const QString asked = QFileInfo(file).completeBaseName();
    const QString contents = QFileInfo(file).absolutePath() + QLatin1Char('/') + QLatin1String(kHelpContentsPage);
    if (QFileInfo(contents).isFile()) {
        browser->setSource(QUrl::fromLocalFile(contents));
        showNotice(QStringLiteral("Voor dit onderwerp (%1) is geen hulptekst gevonden. Hieronder staat de inhoud "
                                  "van de help; kies daar het onderwerp dat u zoekt.")
                       .arg(asked));
        return;
    }
    // With neither the page nor the contents page present, the help shows a generated page. The
    // folder path is escaped because it goes into HTML.
    browser->setHtml(QStringLiteral("<h2>Help</h2><p>De hulpteksten zijn niet gevonden in de map %1.</p>"
                                    "<p>De hulpteksten horen in de map help naast het programma; installeer het "
                                    "programma zo nodig opnieuw.</p>")
                         .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()).toHtmlEscaped()));
    // This page has no title of its own, so the window's title is reset to "Help" here.
    window->setWindowTitle(QStringLiteral("Help"));
    showNotice(QStringLiteral("Voor dit onderwerp (%1) is geen hulptekst gevonden.").arg(asked));
}

void HelpBrowserViewer::Private::followLink(const QUrl& link)
{
    // A relative link resolves against the current page. Example: "a.htm" clicked on
    // ".../Zorpa2022/b.htm" gives ".../Zorpa2022/a.htm", and a missing target falls back like any
    // request. Links with other schemes only get a notice.
    const QUrl target = browser->source().resolved(link);
    if (target.isLocalFile()) {
        open(target);
        return;
    }
    showNotice(
        QStringLiteral("Deze koppeling wijst buiten de help en wordt hier niet geopend: %1").arg(link.toString()));
}

HelpBrowserViewer::HelpBrowserViewer() : d(std::make_unique<Private>()) {}

// The QPointer is null if the window was already deleted along with a dialog it belonged to.
HelpBrowserViewer::~HelpBrowserViewer() { delete d->window.data(); }

QWidget* HelpBrowserViewer::Window() const { return d->window.data(); }

// Returns null once the window is gone, even though d->browser still holds the old pointer.
QTextBrowser* HelpBrowserViewer::Browser() const { return d->window.isNull() ? nullptr : d->browser; }

// The help opens beside the window it was asked from (a dialog moves aside for it where the screen has the room),
// or over it without covering the control asked about. Asked from a modal dialog it becomes that dialog's own
// window, as the dialog would otherwise block it.
void HelpBrowserViewer::show(const std::string& path)
{
    QWidget* modal = QApplication::activeModalWidget();
    // The asking window is the modal dialog if there is one, else the active window.
    QWidget* owner = modal != nullptr ? modal : QApplication::activeWindow();
    if (d->window.isNull())
        d->build();
    // When F1 is pressed in the help window itself, the window it belongs to counts as the asker.
    if (owner == d->window)
        owner = d->window->parentWidget();
    if (modal == d->window)
        modal = nullptr;
    QRect field = askedField(owner);
    // Without a control asked about, a modal dialog stays in sight as a whole.
    if (field.isEmpty() && modal != nullptr)
        field = modal->frameGeometry();
    // Also true when going from a dialog to no parent, which makes the help top-level again.
    const bool moved = modal != d->window->parentWidget();
    if (moved) {
        d->watch->Watch(modal);
        // Qt::Window is added so the help stays a separate window instead of becoming a child
        // widget inside the dialog.
        d->window->setParent(modal, d->window->windowFlags() | Qt::Window);
    }
    const QString text = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    // Example: ".../a.htm#b" splits into file ".../a.htm" and fragment "b".
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? text : text.left(hash);
    d->folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1));
    d->open(url);
    auto* dialog = qobject_cast<QDialog*>(owner);
    QRect placed;
    // The window is placed only when it is hidden, has a new parent, or covers the asked field or
    // the dialog. Otherwise it stays where the user left it.
    if (!d->window->isVisible() || moved || d->window->frameGeometry().intersects(field) ||
        (dialog != nullptr && d->window->frameGeometry().intersects(dialog->frameGeometry()))) {
        const QRect work = WorkArea(owner != nullptr ? owner : d->window.data());
        // Its own size again each time it opens; a size the user gave it while open is kept.
        const QSize size = d->window->isVisible() ? d->window->size() : kHelpSize;
        // A dialog with no room beside it on either side makes room where the screen has it, so the help
        // covers none of its fields.
        if (dialog != nullptr) {
            const QRect before = dialog->frameGeometry();
            // A changed frame means the dialog moves by the difference. The field moves with it
            // only when it lay inside the dialog.
            const QRect room = OwnerFrameBesideHelp(before, size, work, kHelpMinimum);
            if (room != before) {
                dialog->move(dialog->pos() + (room.topLeft() - before.topLeft()));
                if (field.intersects(before))
                    field.translate(room.topLeft() - before.topLeft());
            }
        }
        const QRect frame = owner != nullptr ? owner->frameGeometry() : QRect();
        placed = BesideFrame(size, frame, field, work, kHelpMinimum);
        // The frame the window system adds, as far as it is known already.
        const QSize margins = d->window->frameGeometry().size() - d->window->size();
        // expandedTo(1, 1) keeps the window from getting an empty or negative size when the
        // margins exceed the placed size.
        d->window->resize((placed.size() - margins).expandedTo(QSize(1, 1)));
        d->window->move(placed.topLeft());
    }
    d->window->show();
    // The window system's frame is known once shown: the frame goes where it was placed after all.
    if (placed.isValid() && d->window->frameGeometry() != placed) {
        const QRect frame = d->window->frameGeometry();
        // Example: placed is 700x560 and the shown frame is 716x599 around a 700x560 client. The
        // client becomes 700+700-716 by 560+560-599, that is 684x521.
        d->window->resize((d->window->size() + placed.size() - frame.size()).expandedTo(QSize(1, 1)));
        d->window->move(d->window->pos() + placed.topLeft() - frame.topLeft());
    }
    // Brings the help over the asking window and gives it the keyboard.
    d->window->raise();
    d->window->activateWindow();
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
    // The caller owns the returned viewer. When the next CurrentHelpViewer call finds no viewer
    // installed, it creates a new HelpBrowserViewer.
    std::unique_ptr<HelpViewer> previous = std::move(s_viewer);
    s_viewer = std::move(viewer);
    return previous;
}
