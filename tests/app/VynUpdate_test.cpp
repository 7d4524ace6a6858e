/*
 * Checks TVynUpdate: the update-check address it builds from the website, product, version and
 * module. It also checks the modal dialog whose check button hands that address to the fake shell
 * while the dialog stays open. Further tests cover the Enabled flag and the before and after
 * hooks, the refusal of links that are no web addresses, and the font and bullets of the
 * explanation document. Tests that open the modal dialog drive it from zero-delay timers, which
 * fire inside its event loop.
 */
#include "app/feed/VynUpdate.h"
#include "app/feed/VynUpdateDlg.h"

#include "platform/Fonts.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakeShell.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>

#include <filesystem>
#include <fstream>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The path and query appended to the website. The product, version and module parameters follow
// it.
const std::string kPath = "/Default.asp?pagetype=service&doc=/service/SoftwareUpdate.asp";

} // namespace

TEST(VynUpdate, TheUpdateAddressCarriesProductVersionAndModule)
{
    TVynUpdate update(nullptr);
    EXPECT_EQ(update.Website(), kMakerWebsite);
    // With ProdID 0 and no ProdIDStr, "ProdID=0" is sent. A module of 2 adds "&ModuleID=2".
    EXPECT_EQ(update.UpdateCheckAddress("22.1", 2),
              std::string(kMakerWebsite) + kPath + "&ProdID=0&Versie=22.1&ModuleID=2");
    update.ProdID = 7;
    update.ProdIDStr = "QV22";
    update.SetWebsite("https://elders.nl");
    // ProdIDStr "QV22" is sent instead of ProdID 7, and module 0 adds no ModuleID parameter at
    // all.
    EXPECT_EQ(update.UpdateCheckAddress("22.1", 0), "https://elders.nl" + kPath + "&ProdID=QV22&Versie=22.1");
    // A blank website falls back to the maker's site.
    update.SetWebsite("   ");
    EXPECT_EQ(update.Website(), kMakerWebsite);

    const struct
    {
        const char* stored;
        const char* sent;
    } versions[] = {{"22.1.4 beta", "22.1.4"}, {"1.2.3.4", "1.2.3"}, {"", "0"}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.stored);
        update.SetVersie(v.stored);
        EXPECT_EQ(update.Versie(), v.sent);
    }
    update.SetModuleName("  Quilvaart ");
    EXPECT_EQ(update.ModuleName(), "Quilvaart");
}

TEST(VynUpdate, TheCheckButtonOpensTheAddressAndTheDialogStays)
{
    ScopedFakeShell shell;
    QWidget window;
    TVynUpdate update(&window);
    update.ModuleID = 2;
    update.SetVersie("22.1 beta");
    int after = 0;
    // The before hook must set doContinue, or no dialog is shown. The after hook only counts its
    // calls.
    update.OnBeforeCheckUpdate = [](TVynUpdate&, bool& doContinue) { doContinue = true; };
    update.OnAfterCheckUpdate = [&after](TVynUpdate&) { ++after; };
    bool stayed = false;
    QTimer::singleShot(0, &window, [&] {
        TDlgUpdate* dialog = update.Dialog();
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Online updatecheck"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("sbCheckUpdate")), Qt::LeftButton);
        // Read before "Terug" closes the dialog: the check must not close it.
        stayed = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("sbTerug2")), Qt::LeftButton);
    });
    update.ShowUpdateCheck();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(after, 1);
    EXPECT_THAT(shell.Fake().opened,
                ElementsAre(std::string(kMakerWebsite) + kPath + "&ProdID=0&Versie=22.1&ModuleID=2"));
}

// The address goes to the desktop's URL handler even when the working folder holds a program at the path it spells;
// a website that is no web address is refused with the feed links' message.
TEST(VynUpdate, TheCheckButtonNeverRunsAProgramOfTheAddressesName)
{
    ScopedFakeShell shell;
    FakeMessageBox boxes;
    testsupport::TempDir dir;
    QWidget window;
    TVynUpdate update(&window);
    update.SetWebsite("https://evil.sh");
    update.SetVersie("22.1");
    const std::string address = update.UpdateCheckAddress("22.1", 0);
    // "./https:/evil.sh/Default.asp?...": what the address names as a file in the working folder.
    const std::filesystem::path program = dir.path() / address.substr(0, 6) / address.substr(8);
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\ntouch ran\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const auto click = [&] {
        QTimer::singleShot(0, &window, [&] {
            TDlgUpdate* dialog = update.Dialog();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("sbCheckUpdate")), Qt::LeftButton);
            dialog->reject();
        });
        update.ShowUpdateCheck();
    };
    click();
    // The second round uses a website that is no web address. It is refused with one message and
    // the shell opens nothing.
    update.SetWebsite("file:///bin");
    click();
    std::filesystem::current_path(before);
    EXPECT_THAT(shell.Fake().opened, ElementsAre(address));
    EXPECT_THAT(shell.Fake().started, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
    EXPECT_THAT(boxes.Texts(),
                ElementsAre("Deze koppeling wordt niet geopend: " + update.UpdateCheckAddress(update.Versie(), 0)));
}

TEST(VynUpdate, NothingHappensWhenDisabledOrRefusedBeforehand)
{
    TVynUpdate update(nullptr);
    int after = 0;
    update.OnAfterCheckUpdate = [&after](TVynUpdate&) { ++after; };
    // A dialog would block here: the tests would hang rather than pass.
    update.Enabled = false;
    update.ShowUpdateCheck();
    update.Enabled = true;
    update.OnBeforeCheckUpdate = [](TVynUpdate&, bool&) {};
    update.ShowUpdateCheck();
    EXPECT_EQ(after, 0);
}

TEST(VynUpdate, OnlyWebAddressesAreOpened)
{
    ScopedFakeShell shell;
    FakeMessageBox boxes;
    TVynUpdate update(nullptr);
    // "abcd" is refused without a message. Only the javascript link's refusal shows a box.
    EXPECT_FALSE(update.OpenUrl("abcd"));
    EXPECT_THAT(shell.Fake().opened, IsEmpty());
    EXPECT_FALSE(update.OpenUrl("javascript:alert(1)"));
    EXPECT_THAT(boxes.Texts(), ElementsAre("Deze koppeling wordt niet geopend: javascript:alert(1)"));
    EXPECT_TRUE(update.OpenWebsite());
    EXPECT_TRUE(update.OpenProfessionalSite());
    // A non-zero shell result makes OpenUrl return false even though the address did reach the
    // shell.
    shell.Fake().result = 2;
    EXPECT_FALSE(update.OpenUrl("https://x.nl"));
    EXPECT_THAT(shell.Fake().opened, ElementsAre(kMakerWebsite, kProfessionalSite, "https://x.nl"));
}

TEST(VynUpdate, TheExplanationIsArialTenPointWithTwoBullets)
{
    const auto document = BuildUpdateExplanation();
    // DrawingFamily gives the family that stands for Arial on this platform.
    EXPECT_EQ(document->defaultFont().family(), DrawingFamily(QStringLiteral("Arial")));
    EXPECT_EQ(document->defaultFont().pointSize(), 10);
    std::vector<bool> bulleted;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        bulleted.push_back(block.textList() != nullptr);
        // 5 points at 96 pixels per 72 points is about 6.667 pixels, above and below each block.
        EXPECT_NEAR(block.blockFormat().topMargin(), 5.0 * 96 / 72, 1e-9);
        EXPECT_NEAR(block.blockFormat().bottomMargin(), 5.0 * 96 / 72, 1e-9);
    }
    // The first block is plain text, and the two after it are bullets of one list.
    EXPECT_THAT(bulleted, ElementsAre(false, true, true));
    EXPECT_TRUE(document->begin().text().startsWith(QStringLiteral("Om snel te achterhalen")));
    EXPECT_TRUE(document->lastBlock().text().endsWith(QStringLiteral("U hoeft dan verder niets te doen.")));
    EXPECT_EQ(document->begin().next().textList()->format().style(), QTextListFormat::ListDisc);
}
