// A page whose case has not moved since it was filled is shown as it is when the user comes back to it: no pass, no
// controls written again. Whatever may have changed what it shows (an edit elsewhere, New, Open, the colours, another
// page of the same form) fills it once.
#include "controls/KolSGrid32.h"
#include "framework/VynSubForm.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ReadyPageSwitchTest : public mainkit::MainWindowKit
{
protected:
    // The passes of the form on screen since the form was made.
    [[nodiscard]] std::uint64_t Passes() const { return Main().CurrentPageForm()->PassCount(); }
    [[nodiscard]] std::string Heading() const
    {
        auto* label = Control<QLabel>("lblBezit_VermogenOuder1");
        return label != nullptr ? label->text().toStdString() : "-";
    }
    // Shows the page and answers how many passes it took.
    std::uint64_t PassesToShow(const std::string& page)
    {
        const std::string form = page.substr(0, page.find('/'));
        std::uint64_t before = 0;
        for (TVynSubForm* f : Main().findChildren<TVynSubForm*>())
            if (f->objectName().toStdString() == form)
                before = f->PassCount();
        ShowPage(page);
        return Passes() - before;
    }
};

} // namespace

TEST_F(ReadyPageSwitchTest, APageComesBackAsItWasFilledWhileNothingMoved)
{
    Start();
    ASSERT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    const std::vector<std::string> bezitTabs = Tabs();
    // The page the case was opened on was filled then.
    ASSERT_EQ(PassesToShow("Personalia/Personen"), 0U);
    const std::vector<std::string> personaliaTabs = Tabs();
    ASSERT_NE(bezitTabs, personaliaTabs);
    // A mark on a bound label stays: nothing wrote the page again.
    auto* total = Control<QLabel>("clTotM");
    ASSERT_NE(total, nullptr);
    const QString figure = total->text();
    ASSERT_FALSE(figure.isEmpty());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        total->setText(QStringLiteral("mark"));
        EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 0U);
        EXPECT_EQ(total->text(), QStringLiteral("mark"));
        EXPECT_EQ(Tabs(), bezitTabs);
        EXPECT_EQ(Heading(), "Bezit   Vermogen Jan");
        EXPECT_EQ(PassesToShow("Personalia/Personen"), 0U);
        EXPECT_EQ(Tabs(), personaliaTabs);
        total->setText(figure);
    }
    // Another page of the same form is filled as it comes.
    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 0U);
    EXPECT_EQ(PassesToShow("Bezit/Gezamenlijk vermogen"), 1U);
    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
}

TEST_F(ReadyPageSwitchTest, AnEditElsewhereFillsThePageOnceWithTheNewFigures)
{
    Start();
    ASSERT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    ASSERT_EQ(Heading(), "Bezit   Vermogen Jan");
    ShowPage("Personalia/Personen");
    ClickCell(Grid("kgNaamMan"), 0, 0);
    Type(QStringLiteral("Piet"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Str40[str40::NaamOuder1].str(), "Piet");

    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    EXPECT_EQ(Heading(), "Bezit   Vermogen Piet");
    // The page the edit was made on shows it already, and both come back as they are from now on.
    EXPECT_EQ(PassesToShow("Personalia/Personen"), 0U);
    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 0U);
    EXPECT_EQ(Heading(), "Bezit   Vermogen Piet");
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
}

TEST_F(ReadyPageSwitchTest, TheColoursNewAndOpenFillThePageAgain)
{
    Start();
    ASSERT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    ShowPage("Personalia/Personen");
    const char scheme = Main().ColourScheme();
    Main().SetColourScheme(scheme == 'Z' ? 'W' : 'Z');
    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    Main().SetColourScheme(scheme);
    EXPECT_EQ(PassesToShow("Personalia/Personen"), 1U);
    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);

    // New from Bezit lands on Personalia, filled at the start with the case that went.
    TKolomGrid* name = Grid("kgNaamMan");
    ASSERT_NE(name, nullptr);
    RunMenu("mNieuw");
    ASSERT_EQ(Str40[str40::NaamOuder1].str(), "");
    ASSERT_EQ(Shown(), "Personalia/Personen");
    EXPECT_EQ(name->Cells(0, name->FixedRows()).find("Jan"), std::string::npos) << name->Cells(0, name->FixedRows());

    // Open the same case again: its pages are filled anew, the marked label included.
    Main().OpenCaseFile(CaseFile());
    ASSERT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    ASSERT_EQ(Shown(), "Personalia/Personen");
    EXPECT_NE(name->Cells(0, name->FixedRows()).find("Jan"), std::string::npos) << name->Cells(0, name->FixedRows());
    ShowPage("Bezit/Vermogen ouder 1");
    auto* total = Control<QLabel>("clTotM");
    ASSERT_NE(total, nullptr);
    const QString figure = total->text();
    ShowPage("Personalia/Personen");
    total->setText(QStringLiteral("mark"));
    Main().OpenCaseFile(CaseFile());
    EXPECT_EQ(PassesToShow("Bezit/Vermogen ouder 1"), 1U);
    EXPECT_EQ(total->text(), figure);
    EXPECT_EQ(Heading(), "Bezit   Vermogen Jan");
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
}
