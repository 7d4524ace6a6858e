/*
 * Checks the news dialog that lists feed items, through its real widgets. Each fixture fills the
 * dialog with kItems, shows it and finds the list "LV1". The fixture's fields are built in the
 * order they are declared, so the fake shell and fake message boxes exist before the dialog and
 * outlive it. Links then reach the fakes' records, so nothing is really opened or shown. The free
 * tests build their own dialog and drive its modal loop from zero-delay timers.
 */
#include "app/feed/VynRSSReader.h"
#include "app/feed/VynRSSReader_Add.h"

#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakeShell.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The item whose last field is false is absent from the list, so the list shows three rows. Row 0
// is "Eerste", row 1 is "Tweede" and row 2 is "Derde", whose link is no web address. Dates are
// shown as they are given.
const std::vector<TRSSData> kItems = {
    {"05 maa 2022", "Eerste", "https://x.nl/1", true},
    {"", "Verborgen", "https://x.nl/verborgen", false},
    {"Za 05 Maa 2022 10:30", "Tweede", "https://x.nl/2", true},
    {"", "Derde", "javascript:alert(1)", true},
};

class NewsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.FillItems(kItems);
        dialog.show();
        // Clicks aimed at visualItemRect only land once the window is exposed and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        list = dialog.findChild<TRSSListView*>(QStringLiteral("LV1"));
        ASSERT_NE(list, nullptr);
    }

    // The event carries only an angle delta, of 120 per notch, with no pixel delta. It is aimed at
    // the viewport centre and delivered synchronously, so the current row can be read right after.
    void wheel(int dx, int dy)
    {
        const QPointF at(list->viewport()->rect().center());
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(dx, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    }

    [[nodiscard]] int currentRow() const
    {
        // Gives -1 when the list has no current item.
        return list->currentItem() != nullptr ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    }

    [[nodiscard]] QString status() const { return dialog.findChild<QLabel*>(QStringLiteral("StatusPanel"))->text(); }

    ScopedFakeShell shell;
    FakeMessageBox boxes;
    TRSSReaderDlg dialog;
    TRSSListView* list = nullptr;
};

} // namespace

TEST_F(NewsDialog, ListsTheMatchingItemsWithTitleAndDateColumns)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Belastingadvies & Accountancy nieuws"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral(" Eerste"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Za 05 Maa 2022 10:30"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Titel"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Datum"));
    EXPECT_EQ(list->header()->sectionSize(1), 150);
    auto* leesVerder = dialog.findChild<QPushButton*>(QStringLiteral("sbLeesVerder"));
    EXPECT_FALSE(leesVerder->isEnabled());
    // The timer gives the list the focus and the first item the focus state, without selecting it.
    QTRY_VERIFY(list->hasFocus());
    EXPECT_EQ(currentRow(), 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // A click on row 1 selects it, puts its link in the status label and enables "Lees verder".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    EXPECT_EQ(status(), QStringLiteral("https://x.nl/2"));
    EXPECT_TRUE(leesVerder->isEnabled());
}

TEST_F(NewsDialog, TheWheelMovesBySignOneItemAtATime)
{
    list->setCurrentItem(list->topLevelItem(1));
    // Traced from row 1: +120 gives 0, and another +120 at the top stays 0. Then -120 gives 1, and
    // 0 or a sideways delta stay at 1. -360 moves just one row, to 2, because only the sign
    // counts. -120 on the last of three rows stays 2, and +360 goes back to 1.
    const struct
    {
        const char* name;
        int dx, dy;
        int row;
    } steps[] = {
        {"+120: previous", 0, 120, 0},
        {"+120 at the top: nothing", 0, 120, 0},
        {"-120: next", 0, -120, 1},
        {"0: nothing", 0, 0, 1},
        {"sideways: nothing", 120, 0, 1},
        {"-360: next", 0, -360, 2},
        {"-120 at the end: nothing", 0, -120, 2},
        {"+360: previous", 0, 360, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        wheel(s.dx, s.dy);
        EXPECT_EQ(currentRow(), s.row);
    }
}

// Three links are expected. Enter opens row 0, the single click on row 1 only selects it, and the
// double click and the button each open row 1.
TEST_F(NewsDialog, EnterDoubleClickAndLeesVerderOpenTheSelectedLink)
{
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("sbLeesVerder")), Qt::LeftButton);
    EXPECT_THAT(shell.Fake().opened, ElementsAre("https://x.nl/1", "https://x.nl/2", "https://x.nl/2"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(NewsDialog, ALinkThatIsNoWebAddressIsNotOpened)
{
    // Row 2 holds the javascript link. Enter shows the refusal message and passes nothing to the
    // shell.
    list->setCurrentItem(list->topLevelItem(2));
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_THAT(shell.Fake().opened, IsEmpty());
    EXPECT_THAT(boxes.Texts(), ElementsAre("Deze koppeling wordt niet geopend: javascript:alert(1)"));
    EXPECT_FALSE(OpenFeedLink("file:///etc/passwd"));
    EXPECT_TRUE(OpenFeedLink("https://x.nl/3"));
}

TEST_F(NewsDialog, EscapeAndSluitenClose)
{
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(NewsDialogShow, RunsModallyOnlyWithAMatchingItem)
{
    TRSSReaderDlg dialog;
    // With no listed item, ShowItems still returns true but never shows the dialog.
    EXPECT_TRUE(dialog.ShowItems({{"", "x", "https://x.nl", false}}));
    EXPECT_FALSE(dialog.isVisible());
    bool wasModal = false;
    // A zero-delay timer only fires once an event loop runs, here inside ShowItems' modal loop. So
    // it sees the dialog as the active modal widget and then ends the loop.
    QTimer::singleShot(0, &dialog, [&] {
        wasModal = QApplication::activeModalWidget() == &dialog;
        dialog.reject();
    });
    EXPECT_TRUE(dialog.ShowItems(kItems));
    EXPECT_TRUE(wasModal);
}

TEST(NewsDialogShow, TheMainWindowsCaptionReplacesTheDialogsOwn)
{
    QString caption;
    // The timer closes whatever modal widget ShowFeedItems opened and keeps its title. That title
    // is the caption passed in, not the dialog's own.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            caption = modal->windowTitle();
            modal->close();
        }
    });
    ShowFeedItems(nullptr, "RSS Productservice", kItems);
    EXPECT_EQ(caption, QStringLiteral("RSS Productservice"));
}

TEST(FeedLink, AWebLinkIsOpenedAsAnAddressEvenWhenAProgramOfThatNameExists)
{
    ScopedFakeShell shell;
    FakeMessageBox boxes;
    testsupport::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // "./http:/evil.sh": what "http://evil.sh" names as a file in the working folder.
    std::filesystem::create_directories(dir.path() / "http:");
    const std::filesystem::path program = dir.path() / "http:" / "evil.sh";
    std::ofstream(program) << "#!/bin/sh\ntouch ran\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The link must reach the shell as an address to open, not as a program to start, so the
    // script that would create "ran" never runs.
    const bool opened = OpenFeedLink("http://evil.sh");
    // The working folder is restored before the checks, so a failing check does not leave later
    // tests in the temporary folder.
    std::filesystem::current_path(before);
    EXPECT_TRUE(opened);
    EXPECT_THAT(shell.Fake().opened, ElementsAre("http://evil.sh"));
    EXPECT_THAT(shell.Fake().started, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
}
