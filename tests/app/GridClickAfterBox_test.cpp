// The first click after a message box counts: the clicked cell gets the caret and the typing that follows, with the
// program's own (modal) message box, closed by a click on its OK button as the user does.
#include "base/MessageBox.h"
#include "controls/KolSGrid32.h"
#include "gui/MessageBoxQt.h"
#include "tests/app/MainWindowKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class GridClickAfterBoxTest : public mainkit::MainWindowKit
{
protected:
    // The program's message boxes; each is answered by a mouse click on its OK button once it is on screen.
    void UseRealBoxes()
    {
        m_previous = InstallQtMessageBoxes();
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            QAbstractButton* ok = box->defaultButton();
            if (ok == nullptr)
                return;
            texts.push_back(box->text().toStdString());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        m_poll.start();
    }
    void TearDown() override
    {
        m_poll.stop();
        if (m_previous)
            SetMessageBoxHandler(m_previous);
        MainWindowKit::TearDown();
    }

    std::vector<std::string> texts;

private:
    QTimer m_poll;
    MessageBoxHandler m_previous;
};

} // namespace

TEST_F(GridClickAfterBoxTest, TheFirstClickAfterTheGrowthMessageTakesTheCaretAndTheTyping)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    TKolomGrid* grid = Grid("kgWaardeGez");
    ASSERT_NE(grid, nullptr);
    constexpr int kOtherRealEstate = 5;
    constexpr int kSharesRow = 6; // "AB aandelen", where Tab goes from the growth of the row above
    constexpr int kOtherAssets = 9;
    const std::string shares = grid->Cells(0, kSharesRow + grid->FixedRows());
    UseRealBoxes();
    ClickCell(grid, 1, kOtherRealEstate);
    Type(QStringLiteral("30"));
    Press(Qt::Key_Tab);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !texts.empty() && QApplication::activeModalWidget() == nullptr; }, 5000));
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_NE(texts.front().find("25%"), std::string::npos) << texts.front();

    ClickCell(grid, 0, kOtherAssets);
    // The window system gives the window back its activation (offscreen does not by itself).
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    apptest::settle();
    Type(QStringLiteral("7"));
    EXPECT_EQ(EditorText(grid), QStringLiteral("7"));
    EXPECT_EQ(grid->Current().Y - grid->FixedRows(), kOtherAssets);
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(0, kOtherAssets + grid->FixedRows()).find_first_not_of(' '),
              grid->Cells(0, kOtherAssets + grid->FixedRows()).size() - 1)
        << "only the 7: " << grid->Cells(0, kOtherAssets + grid->FixedRows());
    EXPECT_EQ(grid->Cells(0, kOtherAssets + grid->FixedRows()).back(), '7');
    EXPECT_EQ(grid->Cells(0, kSharesRow + grid->FixedRows()), shares);
    EXPECT_EQ(texts.size(), 1U);
}
