/*
 * Builds and runs the about box, which doubles as the start-up splash: the constructor lays labels
 * over a picture and wires two timers and two label filters, Prepare fills the texts, and
 * ShowPrepared paints and shows the box. ReleaseAbout closes it, deleting it through
 * WA_DeleteOnClose; a splash gets there through Timer1. A click on the notice starts the credits,
 * three timed phases (picture down, text across, picture up), while an application-wide filter
 * holds the box's input for endCredits to post. Of the free functions, only MakeSplash sets
 * AboutDlg.
 */
#include "app/dialogs/QrtvAbout.h"

#include "app/TmMainLink.h"
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/wtAlg32Settings.h"
#include "framework/VynMainLink.h"
#include "platform/EventGuard.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>

// A guarded pointer, so it becomes null by itself once the box deletes itself on close.
QPointer<TAboutDlg> AboutDlg;

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 280;

// The picture of the box: an evening sky over water with a sail, drawn here so the program carries no image file.
QPixmap aboutPicture()
{
    QPixmap picture(kWidth, kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The stops at 0.62 and 0.63 jump from light to dark, which draws a sharp horizon.
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(16, 38, 84));
    sky.setColorAt(0.62, QColor(52, 104, 164));
    sky.setColorAt(0.63, QColor(22, 64, 112));
    sky.setColorAt(1.0, QColor(8, 28, 60));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 120, 200));
    p.drawEllipse(QPointF(360, 150), 34, 34);
    p.setBrush(QColor(255, 255, 255, 40));
    for (int i = 0; i < 6; ++i)
        p.drawRect(300 + i * 7, 180 + i * 9, 120 - i * 14, 2);
    QPainterPath sail;
    sail.moveTo(250, 70);
    sail.lineTo(250, 168);
    sail.lineTo(186, 168);
    sail.closeSubpath();
    p.setBrush(QColor(245, 245, 240));
    p.drawPath(sail);
    QPainterPath hull;
    hull.moveTo(176, 174);
    hull.lineTo(272, 174);
    hull.lineTo(258, 188);
    hull.lineTo(190, 188);
    hull.closeSubpath();
    p.setBrush(QColor(120, 60, 30));
    p.drawPath(hull);
    return picture;
}

QLabel* whiteLabel(QWidget* parent, const char* name, int pointSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // Translucent so the picture behind shows through; the white text colour comes from the
    // palette.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The main window's version text; before it exists, the program file's.
std::string aboutVersion() { return VersionText().empty() ? GetFileVersion() : VersionText(); }

// Divides an interval by SpeedUp, both kept at least 1: kScrollMs 5 with SpeedUp 10 gives 0,
// raised to 1 ms.
int scaled(int ms) { return std::max(1, ms / std::max(1, TAboutDlg::SpeedUp)); }

} // namespace

TAboutDlg::TAboutDlg(QWidget* owner)
    : QDialog(owner,
              owner == nullptr ? Qt::SplashScreen | Qt::FramelessWindowHint : Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutDlg"));
    AddHelpKey(this, [] { CurrentHelpViewer().ShowKeyword(WindowData().HelpFileName(), "Info"); });
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(0, 0, kWidth, kHeight);
    m_imAbout = new QLabel(m_panel);
    m_imAbout->setObjectName(QStringLiteral("imAbout"));
    m_imAbout->setScaledContents(true);
    m_imAbout->setAlignment(Qt::AlignCenter);
    m_imAbout->setGeometry(m_panel->rect());

    m_lbAppName = whiteLabel(m_panel, "lbAppName", 22, true);
    m_lbAppName->setGeometry(24, 18, kWidth - 48, 40);
    m_LVersie = whiteLabel(m_panel, "LVersie", 10, false);
    m_LVersie->setGeometry(26, 60, kWidth - 52, 20);
    m_notice = whiteLabel(m_panel, "lblNotice", 8, false);
    m_notice->setGeometry(26, kHeight - 34, kWidth - 52, 20);
    m_notice->setCursor(Qt::PointingHandCursor);
    m_notice->setAttribute(Qt::WA_Hover);
    m_lblMetDankAan = whiteLabel(m_panel, "lblMetDankAan", 10, true);
    m_lblMetDankAan->setGeometry(26, 100, kWidth - 52, 20);
    m_lblMetDankAan->hide();
    m_lblMedewerking = whiteLabel(m_panel, "lblMedewerking", 12, false);
    m_lblMedewerking->hide();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(kSplashMs);
    // While the credits run, the release is left to endCredits, which closes a splash whose second
    // has passed.
    connect(m_timer1, &QTimer::timeout, this, [this] {
        RunGuarded("TAboutDlg.Timer1Timer", [this] {
            if (!CreditsRunning()) // else the credits end with the release
                ReleaseAbout();
        });
    });
    m_creditTimer = new QTimer(this);
    connect(m_creditTimer, &QTimer::timeout, this,
            [this] { RunGuarded("TAboutDlg.ScrollCredits", [this] { creditStep(); }); });

    // Clicks and hover on these two labels are handled in eventFilter.
    m_imAbout->installEventFilter(this);
    m_notice->installEventFilter(this);
}

// The credits install a filter on the whole application; it must not outlive a box that is closed
// while they run.
TAboutDlg::~TAboutDlg() { qApp->removeEventFilter(this); }

void TAboutDlg::ShowAbout(const std::string& name, const std::string& version, bool splash)
{
    Prepare(name, version, splash);
    ShowPrepared();
}

void TAboutDlg::Prepare(const std::string& name, const std::string& version, bool splash)
{
    m_lbAppName->setText(QtFromCp1252(name));
    m_LVersie->setText(QtFromCp1252("Versie " + version));
    m_notice->setText(QtFromCp1252(AboutNoticeText()));
    m_lblMetDankAan->setText(QStringLiteral("Met dank aan:"));
    if (splash) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The splash comes up over the main window that was just shown; the keys stay with that window.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_splash = splash;
}

void TAboutDlg::ShowPrepared()
{
    // Drawn here, not when the box is made: the splash is made before the main window, whose first paint must not
    // wait for the first drawing of the program (which sets up the painter) on this picture.
    if (m_imAbout->pixmap().isNull())
        m_imAbout->setPixmap(aboutPicture());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    // Paints at once instead of when the event loop next runs.
    repaint();
    // Only the splash times out; an about box stays until it is released.
    if (m_splash)
        m_timer1->start();
}

void TAboutDlg::ReleaseAbout()
{
    // Repeated calls, such as Escape after a click or the deferred release from endCredits, do
    // nothing once closing has begun.
    if (m_releasing)
        return;
    m_releasing = true;
    m_timer1->stop();
    m_creditTimer->stop();
    close(); // deletes the box (WA_DeleteOnClose) after the current event
}

void TAboutDlg::ScrollCredits(const std::string& credits)
{
    // A click on the notice while the credits run does not restart them.
    if (CreditsRunning())
        return;
    m_lblMedewerking->setText(QtFromCp1252(credits));
    m_lblMedewerking->adjustSize();
    // Starts just right of the box, out of sight, below the thanks line.
    m_lblMedewerking->move(width(), 130);
    m_lblMetDankAan->show();
    m_lblMetDankAan->raise();
    m_lblMedewerking->raise();
    // Filtering the whole application catches input sent to any child of the box, not only to the
    // two labels with their own filters.
    qApp->installEventFilter(this);
    m_phase = Phase::Down;
    m_step = 0;
    m_phaseClock.start();
    m_creditTimer->start(scaled(kScrollMs));
}

void TAboutDlg::creditStep()
{
    // Positions follow the time since the phase began, so a late timer never slows the credits down.
    const auto due = [this](int msPerStep) {
        // The steps due so far are the elapsed ms times SpeedUp over the step interval: 205 ms at
        // kSlideMs 10 gives step 20, and 410 ms reaches kSlideSteps 41.
        return static_cast<int>(m_phaseClock.elapsed() * std::max(1, SpeedUp) / msPerStep);
    };
    try {
        switch (m_phase) {
        case Phase::Down:
            m_step = std::min(kSlideSteps, due(kSlideMs));
            m_imAbout->move(0, m_step);
            if (m_step >= kSlideSteps) {
                m_phase = Phase::Scroll;
                m_phaseClock.start();
            }
            break;
        case Phase::Scroll: {
            // The text has left the box once its right edge passes x 0; a 600-pixel label gets
            // there after (460 + 600) × 5 = 5300 ms.
            const int end = -m_lblMedewerking->width();
            m_lblMedewerking->show();
            m_lblMedewerking->move(std::max(end, width() - due(kScrollMs)), m_lblMedewerking->y());
            if (m_lblMedewerking->x() <= end) {
                m_lblMetDankAan->hide();
                m_lblMedewerking->hide();
                m_phase = Phase::Up;
                m_phaseClock.start();
            }
            break;
        }
        case Phase::Up:
            m_step = std::min(kSlideSteps, due(kSlideMs));
            m_imAbout->move(0, kSlideSteps - m_step);
            if (m_step >= kSlideSteps)
                endCredits();
            break;
        case Phase::Idle:
            // A tick still queued after the credits ended only stops the timer.
            m_creditTimer->stop();
            break;
        }
    } catch (...) {
        // Restores the picture, the filter and the held input before the exception goes on to
        // RunGuarded.
        endCredits();
        throw;
    }
}

void TAboutDlg::endCredits()
{
    m_creditTimer->stop();
    m_phase = Phase::Idle;
    // Puts the picture back in place, whatever phase the credits stopped in.
    m_imAbout->setGeometry(m_panel->rect());
    m_lblMetDankAan->hide();
    m_lblMedewerking->hide();
    qApp->removeEventFilter(this);
    // The list is taken out first so m_heldInput is empty before any event is posted;
    // CreditsRunning is already false, so the posted events pass the filter.
    auto held = std::move(m_heldInput);
    m_heldInput.clear();
    for (auto& [receiver, event] : held)
        if (receiver != nullptr)
            QCoreApplication::postEvent(receiver, event.release());
    // A splash whose second passed meanwhile closes now.
    if (m_splash && !m_timer1->isActive())
        QTimer::singleShot(0, this, [this] { ReleaseAbout(); });
}

bool TAboutDlg::isInputEvent(const QEvent* event) const
{
    // Only presses, releases, double clicks, keys and the wheel are held; paint, hover and enter
    // events pass, so the box keeps drawing.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool TAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (CreditsRunning() && isInputEvent(event)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Input for other windows passes even while the credits run.
        if (widget != nullptr && widget->window() == this) {
            m_heldInput.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_imAbout && event->type() == QEvent::MouseButtonPress) {
        ReleaseAbout();
        return true;
    }
    if (watched == m_notice) {
        if (event->type() == QEvent::MouseButtonPress) {
            ScrollCredits(AboutCreditsText());
            return true;
        }
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = m_notice->font();
            font.setUnderline(event->type() == QEvent::Enter);
            m_notice->setFont(font);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the box as it closes every other window; the other keys do nothing here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        ReleaseAbout();
    // The base class is not called, so no key gets QDialog's own handling.
    event->accept();
}

int SplashScreenEnabled()
{
    const std::string file = GetWindowsIniName();
    // A missing ini name, a missing key or an exception while reading all give -1, which
    // ShowSplash treats as enabled.
    if (file.empty())
        return -1;
    try {
        IniFile ini(file);
        return ini.ReadInteger("Zorpa2022", "SplashScreen", -1);
    } catch (const std::exception&) {
        return -1;
    }
}

TAboutDlg* MakeSplash()
{
    AboutDlg = new TAboutDlg(nullptr);
    AboutDlg->Prepare("Quilvaart", aboutVersion(), true);
    return AboutDlg.data();
}

TAboutDlg* ShowSplash()
{
    // Only an explicit 0 turns the splash off; -1 and every other value show it.
    if (SplashScreenEnabled() == 0)
        return nullptr;
    TAboutDlg* box = MakeSplash();
    box->ShowPrepared();
    return box;
}

TAboutDlg* ShowAboutBox(QWidget* owner)
{
    // Not stored in AboutDlg, so each box is reached only through the returned pointer, and it
    // deletes itself on close.
    auto* box = new TAboutDlg(owner);
    box->ShowAbout("Quilvaart", aboutVersion(), false);
    return box;
}

std::string AboutNoticeText() { return "\xA9 Paldrim Desktop. Alle rechten voorbehouden."; }

std::string AboutCreditsText()
{
    return "het ontwikkelteam, de fiscalisten en de testers, en alle gebruikers met hun vragen en meldingen";
}
