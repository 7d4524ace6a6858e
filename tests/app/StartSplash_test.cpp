// The start with the splash: asked for before the main window is built, made and shown over it once the window has
// painted, so neither the window's map nor its first paint waits for it; the window keeps the keys and the splash
// still closes itself after its second.

#include "app/dialogs/QrtvAbout.h"
#include "app/mainwindow/AppMain.h"
#include "app/mainwindow/tmMain.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Notes a paint of the window or any of its widgets.
class PaintSeen final : public QObject
{
public:
    PaintSeen(QWidget& window, bool& seen) : m_window(window), m_seen(seen) { qApp->installEventFilter(this); }
    ~PaintSeen() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == &m_window)
            m_seen = true;
        return false;
    }

private:
    QWidget& m_window;
    bool& m_seen;
};

class StartSplashTest : public apptest::ProgramWindowTest
{
protected:
    StartSplashTest() { ClearCase(); }
    ~StartSplashTest() override
    {
        delete AboutDlg.data();
        window.reset();
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }
    void switchSplash(bool on)
    {
        std::filesystem::create_directories(root + "/etc");
        std::ofstream(root + "/etc/Korvadin.ini", std::ios::binary)
            << (on ? "[Zorpa2022]\r\nSplashScreen=1\r\n" : "[Zorpa2022]\r\nSplashScreen=0\r\n");
    }

    std::unique_ptr<QMainWindow> window;
};

TEST_F(StartSplashTest, TheSplashComesUpOverTheShownWindowWhichKeepsTheKeys)
{
    switchSplash(true);
    AboutDlg = nullptr;
    bool checkedBeforeShow = false;
    window = OpenMainWindow(ProgramPrinting(), ProgramDocument(), [&checkedBeforeShow](QMainWindow& main) {
        // Not made before the window is on screen: its map does not wait for the box.
        EXPECT_TRUE(AboutDlg.isNull());
        EXPECT_FALSE(main.isVisible());
        checkedBeforeShow = true;
    });
    EXPECT_TRUE(checkedBeforeShow);
    EXPECT_TRUE(AboutDlg.isNull());
    EXPECT_TRUE(window->isVisible());
    // The window paints first; the splash is made and shown in the next turn.
    bool windowPainted = false;
    PaintSeen seen(*window, windowPainted);
    ASSERT_TRUE(QTest::qWaitFor([] { return !AboutDlg.isNull() && AboutDlg->isVisible(); }, 3000));
    const QPointer<TAboutDlg> box = AboutDlg.data();
    QElapsedTimer shown;
    shown.start();
    EXPECT_TRUE(windowPainted);
    EXPECT_TRUE(box->Splash());
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(box->Timer1()->isActive());
    // On screen before the forms left for idle time are built.
    EXPECT_FALSE(static_cast<TfTmMain&>(*window).AllPageFormsCreated());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    // Typing goes to the main window while the splash is up.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), window.get());
    // It stays its time, however long the checks above took on a busy machine.
    QTest::qWait(300);
    if (shown.elapsed() < TAboutDlg::kSplashMs - 100) {
        EXPECT_FALSE(box.isNull());
    }
    EXPECT_TRUE(QTest::qWaitFor([&box] { return box.isNull(); }, 3000));
    EXPECT_EQ(QApplication::activeWindow(), window.get());
}

TEST_F(StartSplashTest, SwitchedOffNoSplashIsMade)
{
    switchSplash(false);
    AboutDlg = nullptr;
    window = OpenMainWindow(ProgramPrinting(), ProgramDocument());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(AboutDlg.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TAboutDlg*>(w), nullptr);
}

} // namespace
