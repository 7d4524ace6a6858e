/*
 * Checks the about dialog in its two roles: a splash switched on or off by a key in the ini file
 * under the test's temporary root, and an owned about box that scrolls credits. Each test reaches
 * the dialog through ShowSplash or ShowAboutBox and watches it through a QPointer, which turns
 * null once Qt deletes the dialog. The fixture points ZORPA_ROOT at a fresh directory, fixes the
 * version text and, afterwards, deletes any dialog still open and resets the static SpeedUp, so no
 * test inherits another's box or pace.
 */
#include "app/dialogs/QrtvAbout.h"

#include "app/TmMainLink.h"
#include "base/ScopedOverride.h"
#include "base/wtAlg32Settings.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

class AboutTest : public ::testing::Test
{
protected:
    AboutTest()
    {
        // GetWindowsIniName resolves under this root, as the first test checks, so writing
        // etc/Korvadin.ini here controls the splash key.
        env.set("ZORPA_ROOT", dir.path().string());
        fs::create_directories(dir.path() / "etc");
    }
    ~AboutTest() override
    {
        // A box that outlived its test would still be a top-level widget and could be mistaken for
        // the next test's.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TAboutDlg*>(w) != nullptr)
                delete w;
        TAboutDlg::SpeedUp = 1;
    }
    void writeWindowsIni(const std::string& text)
    {
        // Binary mode keeps the cases' "\r\n" line ends exactly as written.
        std::ofstream(dir.path() / "etc" / "Korvadin.ini", std::ios::binary) << text;
    }
    static bool gone(const QPointer<TAboutDlg>& box)
    {
        // True once the dialog is deleted within 3000 ms; this is longer than the splash's 1000 ms
        // timer.
        return QTest::qWaitFor([&] { return box.isNull(); }, 3000);
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv env;
    ScopedOverride<std::string> version{VersionText(), "22.1.4"};
};

} // namespace

TEST_F(AboutTest, SplashFollowsTheWindowsIniKey)
{
    EXPECT_EQ(GetWindowsIniName(), dir.path().string() + "/etc/Korvadin.ini");
    struct Case
    {
        std::optional<std::string> ini;
        int enabled;
        bool splash;
    };
    // A missing file, another key or another section all read as -1 and still show the splash;
    // only 0 suppresses it, and 5 is returned as is.
    const Case cases[] = {
        {std::nullopt, -1, true},
        {"[Zorpa2022]\r\nAnders=0\r\n", -1, true},
        {"[Zorpa2022]\r\nSplashScreen=0\r\n", 0, false},
        {"[Zorpa2022]\r\nSplashScreen=5\r\n", 5, true},
        {"[Elders]\r\nSplashScreen=0\r\n", -1, true},
    };
    for (const Case& c : cases) {
        // Removed each round so a file from the previous case cannot answer for a case with no
        // file.
        fs::remove(dir.path() / "etc" / "Korvadin.ini");
        if (c.ini)
            writeWindowsIni(*c.ini);
        SCOPED_TRACE(c.ini.value_or("(no file)"));
        EXPECT_EQ(SplashScreenEnabled(), c.enabled);
        // Cleared so the next check proves ShowSplash itself stored the box it returned, or null
        // when it showed none.
        AboutDlg = nullptr;
        const QPointer<TAboutDlg> box = ShowSplash();
        EXPECT_EQ(box.isNull(), !c.splash);
        EXPECT_EQ(AboutDlg.data(), box.data());
        if (box.isNull())
            continue;
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->Splash());
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_TRUE(box->Timer1()->isActive());
        EXPECT_EQ(box->Timer1()->interval(), 1000);
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lbAppName"))->text(), QStringLiteral("Quilvaart"));
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("LVersie"))->text(), QStringLiteral("Versie 22.1.4"));
        // Still there after half a second, gone after the second.
        QTest::qWait(500);
        EXPECT_FALSE(box.isNull());
        EXPECT_TRUE(gone(box));
    }
}

TEST_F(AboutTest, AboutBoxIsOwnedStaysUntilItsPictureIsClickedAndIgnoresOtherKeys)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    const QPointer<TAboutDlg> box = ShowAboutBox(&owner);
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_FALSE(box->Splash());
    EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(box->Timer1()->isActive());
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->findChild<QLabel*>(QStringLiteral("lblMetDankAan"))->isHidden());

    // Return, Space and Shift+Escape must not close the box, and the 1200 ms wait, past the
    // splash's 1000 ms, shows that no timer closes it either.
    QTest::keyClick(box.data(), Qt::Key_Return);
    QTest::keyClick(box.data(), Qt::Key_Space);
    QTest::keyClick(box.data(), Qt::Key_Escape, Qt::ShiftModifier);
    QTest::qWait(1200);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());

    QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("imAbout")), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(gone(box));
}

TEST_F(AboutTest, EscapeClosesTheAboutBox)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    const QPointer<TAboutDlg> box = ShowAboutBox(&owner);
    ASSERT_FALSE(box.isNull());
    QTest::keyClick(box.data(), Qt::Key_Escape);
    EXPECT_TRUE(gone(box));
}

TEST_F(AboutTest, CreditsRunToTheEndAndAClickMeanwhileWaitsForThem)
{
    // Ten times the normal pace lets the slide and scroll finish inside the waits below.
    TAboutDlg::SpeedUp = 10;
    const QPointer<TAboutDlg> box = ShowAboutBox(nullptr);
    auto* picture = box->findChild<QLabel*>(QStringLiteral("imAbout"));
    auto* credits = box->findChild<QLabel*>(QStringLiteral("lblMedewerking"));

    // A click on the notice starts the credits and reveals the thanks line.
    QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("lblNotice")), Qt::LeftButton);
    ASSERT_TRUE(box->CreditsRunning());
    EXPECT_FALSE(box->findChild<QLabel*>(QStringLiteral("lblMetDankAan"))->isHidden());
    EXPECT_TRUE(credits->text().contains(QStringLiteral("ontwikkelteam")));
    // The picture slides down, the line crosses the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->y() > 20; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return credits->isVisible() && credits->x() < box->width() - 50; }, 3000));

    // A click during the credits is held rather than acted on; 50 ms later the box must still
    // exist.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::qWait(50);
    ASSERT_FALSE(box.isNull()) << "the click waits for the credits";
    EXPECT_TRUE(box->CreditsRunning());

    // Up to 20000 ms for the credits to end, after which the held click closes the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull() || !box->CreditsRunning(); }, 20000));
    // The credits ended with the picture filling the box again; then the held click closed it.
    EXPECT_TRUE(gone(box));
}

TEST_F(AboutTest, CreditsEndWithThePictureInPlace)
{
    TAboutDlg::SpeedUp = 10;
    const QPointer<TAboutDlg> box = ShowAboutBox(nullptr);
    auto* picture = box->findChild<QLabel*>(QStringLiteral("imAbout"));
    const QRect full = picture->geometry();
    // A short text ends quickly; the picture must return to the geometry it had before.
    box->ScrollCredits("kort");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->CreditsRunning(); }, 10000));
    EXPECT_EQ(picture->geometry(), full);
    EXPECT_TRUE(box->findChild<QLabel*>(QStringLiteral("lblMedewerking"))->isHidden());
    EXPECT_TRUE(box->isVisible());
    box->grab().save(QStringLiteral("/tmp/hstart_about.png"));
}
