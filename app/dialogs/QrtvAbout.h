#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QLabel;
class QTimer;
class QWidget;

// The about box, which also serves as the splash at start-up: the program's picture with its name, version and
// the maker's notice; a click on the notice scrolls the credits through the box, a click on the picture closes
// it, and so does Escape. The splash stays on top and closes itself one second after it was shown. Tested in
// tests/app/QrtvAbout_test.cpp.
class TAboutDlg final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSplashMs = 1000;
    // The steps of the credits: the picture slides 41 pixels, every 10 ms, the credits line moves a pixel every 5.
    static constexpr int kSlideSteps = 41;
    static constexpr int kSlideMs = 10;
    static constexpr int kScrollMs = 5;

    // `owner` (a form, or none for the splash) owns the box as a window of its own.
    explicit TAboutDlg(QWidget* owner = nullptr);
    ~TAboutDlg() override;

    // Fills and shows the box, modeless; the splash stays on top and closes after kSplashMs.
    void ShowAbout(const std::string& name, const std::string& version, bool splash);
    // ShowAbout in two steps: the box filled but not yet on screen, then shown (the splash's second starts here).
    void Prepare(const std::string& name, const std::string& version, bool splash);
    void ShowPrepared();
    // Closes the box; it is destroyed after the current event.
    void ReleaseAbout();
    // Scrolls the credits (cp1252) through the box; input to the box waits until they end.
    void ScrollCredits(const std::string& credits);

    [[nodiscard]] bool Splash() const { return m_splash; }
    [[nodiscard]] bool CreditsRunning() const { return m_phase != Phase::Idle; }
    [[nodiscard]] QTimer* Timer1() const { return m_timer1; }
    // Tests shorten the credits: every step interval is divided by this.
    static inline int SpeedUp = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Phase : std::uint8_t { Idle, Down, Scroll, Up };
    void creditStep();
    void endCredits();
    [[nodiscard]] bool isInputEvent(const QEvent* event) const;

    QWidget* m_panel;
    QLabel* m_imAbout;
    QLabel* m_lbAppName;
    QLabel* m_LVersie;
    QLabel* m_notice;
    QLabel* m_lblMetDankAan;
    QLabel* m_lblMedewerking;
    QTimer* m_timer1;
    QTimer* m_creditTimer;
    bool m_splash = false;
    Phase m_phase = Phase::Idle;
    int m_step = 0;
    QElapsedTimer m_phaseClock;
    bool m_releasing = false;
    // Input that arrived while the credits ran, delivered when they end.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_heldInput;
};

// The about-box variable: the splash of this run (set only when it was shown).
extern QPointer<TAboutDlg> AboutDlg;

// "SplashScreen" in section "Zorpa2022" of the Windows-folder "Korvadin.ini"; -1 when the file or key is missing.
[[nodiscard]] int SplashScreenEnabled();

// The splash, unless "SplashScreen" is 0: shown at once, closes itself after a second. None when not shown.
TAboutDlg* ShowSplash();
// The splash made and filled but not yet shown (ShowPrepared shows it), whatever "SplashScreen" says: the start asks
// the setting before it builds the main window and makes the splash after the window's first paint, to show it over
// that window.
TAboutDlg* MakeSplash();

// The Help menu's "In&fo": a new about box owned by `owner`, modeless, until its picture is clicked.
TAboutDlg* ShowAboutBox(QWidget* owner);

// The maker's notice and the credits of the box (cp1252).
[[nodiscard]] std::string AboutNoticeText();
[[nodiscard]] std::string AboutCreditsText();
