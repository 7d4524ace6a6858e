/*
 * Tests the check list, where each AddItem makes a panel with a status image, a text label and,
 * when a help keyword is given, a help link, the panels stacked one below the other. The fixture
 * puts a 400 by 300 list on a HelpForm, with fixed screen info and a saved palette so sizes
 * repeat. The tests cover text export, link callbacks and tooltips, help links reaching the form's
 * F1 operation, rewrapping on a width change, line-break handling and the item limit.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/VynCheckList.h"
#include "controls/VynLabel.h"
#include "framework/VynForm.h"
#include "framework/VynMainLink.h"
#include "framework/VynPalette.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QTest>

using namespace fwtest;

namespace {

// A form whose F1 operation records the help keyword it was asked for.
class HelpForm final : public VynForm<QWidget, TVynBasisForm>
{
public:
    HelpForm(const TwoPhaseKey& key, QWidget* parent) : VynForm(key, parent) {}
    // Records the keyword WindowData holds at the moment help runs, which lets a test see what a
    // help link set.
    void ShowHelp() override { shown.push_back(WindowData().CurrentHelpKeyword()); }
    std::vector<std::string> shown;
};

class CheckListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form is made with CreateTwoPhase and so is freed with DestroyTwoPhase, done in
        // TearDown.
        form = CreateTwoPhase<HelpForm>(nullptr);
        list = new TVynCheckList(form);
        list->setGeometry(0, 0, 400, 300);
        form->resize(400, 300);
        form->show();
    }
    void TearDown() override { DestroyTwoPhase(form); }

    StateGuard state;
    FakeMainWindow main;
    ScopedMainWindow installed{&main};
    PaletteSaver palette;
    ScopedScreenInfo screen{ScreenInfo{1280, 1024, 96}};
    HelpForm* form = nullptr;
    TVynCheckList* list = nullptr;
};

// Clicks at (3,3) so the click lands inside even a one-line label.
void clickLabel(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3)); }

} // namespace

TEST_F(CheckListTest, ExportTextGivesTheStatusCharacterAndAnEmptyLinePerItem)
{
    list->AddItem("text1", "", "", false, 2);
    list->AddItem("text2", "", "", false, 9);
    list->AddItem("text3", "", "", true, 3);
    // The vector starts with an old line to show that export replaces the content rather than
    // appending to it.
    std::vector<std::string> lines{"oud"};
    EXPECT_TRUE(list->ExportText(lines));
    // Each item gives its status character, a space and its text, then an empty line: status 2
    // gives 'i', 9 gives 'X', and the third item, added with true and status 3, gives a blank.
    EXPECT_EQ(lines, (std::vector<std::string>{"i text1", "", "X text2", "", "  text3", ""}));
    EXPECT_EQ(list->Item(1)->StatusImage->toolTip(), QStringLiteral("Fout"));
    EXPECT_TRUE(list->Item(0)->StatusImage->toolTip() == QStringLiteral("Ter informatie"));
}

TEST_F(CheckListTest, LinkItemsCallBackPlainItemsIgnoreClicks)
{
    std::vector<std::pair<int, std::string>> calls;
    list->OnHyperLinkCall = [&](int id, const std::string& link) { calls.emplace_back(id, link); };
    // ImageHints replaces the tooltip by status index, so the status 2 link item shows the custom
    // hint while the status 0 item has none.
    list->ImageHints = {"", "", "Eigen hint"};
    TCheckItem* link = list->AddItem("Naar de personalia", "\\Personalia", "", false, 2);
    TCheckItem* plain = list->AddItem("Gewoon", "", "", false, 0);
    TCheckItem* numbered = list->AddItemEx("Met nummer", 7, "", false, 3, "");
    EXPECT_EQ(link->TextLabel->LabelOpmaak(), loHtml);
    EXPECT_EQ(link->TextLabel->MouseOverColor, list->HighlightedFontColor);
    EXPECT_EQ(plain->TextLabel->LabelOpmaak(), loNormaal);
    EXPECT_EQ(link->StatusImage->toolTip(), QStringLiteral("Eigen hint"));
    EXPECT_TRUE(plain->StatusImage->toolTip().isEmpty());
    clickLabel(link->TextLabel);
    clickLabel(plain->TextLabel);
    clickLabel(numbered->TextLabel);
    // The link item calls back with id -1 and its link, AddItemEx's id 7 calls back with an empty
    // link, and the plain item calls nothing.
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::string>>{{-1, "\\Personalia"}, {7, ""}}));
}

TEST_F(CheckListTest, HelpKeywordAddsAHelpLinkBelowTheText)
{
    TCheckItem* item = list->AddItem("Een waarschuwing", "", "erfrecht#legitieme", false, 8);
    ASSERT_NE(item->HelpLabel, nullptr);
    EXPECT_EQ(item->HelpLabel->Caption(), "Meer info in de help ...");
    EXPECT_GE(item->HelpLabel->y(), item->TextLabel->y() + 1);
    EXPECT_GT(item->Panel->height(), list->WrapText("Een waarschuwing").height);
    // Clicking the help link makes the form show help for the item's keyword.
    clickLabel(item->HelpLabel);
    EXPECT_EQ(form->shown, std::vector<std::string>{"erfrecht#legitieme"});
}

TEST_F(CheckListTest, NarrowingRewrapsAndTheSameWidthDoesNothing)
{
    const std::string text(40, 'x');
    TCheckItem* a = list->AddItem("woord " + text + " woord " + text + " woord", "", "", false, 2);
    TCheckItem* b = list->AddItem("kort", "", "", false, 3);
    const int tallA = a->Panel->height();
    const int tallB = b->Panel->height();
    // Narrowing rewraps the long item taller, leaves the short one as tall as before and restacks
    // it directly below.
    list->resize(200, 300);
    EXPECT_GT(a->Panel->height(), tallA);
    EXPECT_EQ(b->Panel->height(), tallB);
    EXPECT_EQ(b->Panel->y(), a->Panel->height());
    EXPECT_EQ(list->TotalHeight(), a->Panel->height() + b->Panel->height());

    // The caption is changed by hand; resizing to the same width changes only the height, and the
    // hand-set caption survives, so no rewrap ran.
    a->TextLabel->SetCaption("ongewijzigd");
    list->resize(200, 150);
    EXPECT_EQ(a->TextLabel->Caption(), "ongewijzigd");
}

TEST_F(CheckListTest, LinesBreakAtBothOrdersOfCarriageReturnAndLineFeed)
{
    for (const char* text : {"a\r\nb", "a\n\rb"}) {
        const TVynCheckList::Wrapped wrapped = list->WrapText(text);
        EXPECT_EQ(wrapped.text, "a\nb\n") << text;
        // Either order yields one break; each line ends with '\n', and the height is two font
        // lines plus VerticalSpacing once.
        EXPECT_EQ(wrapped.height, QFontMetrics(list->font()).height() * 2 + list->VerticalSpacing);
    }
}

TEST_F(CheckListTest, HoldsAtMost256Items)
{
    for (int i = 0; i < TVynCheckList::kMaxItems; ++i)
        ASSERT_NE(list->AddItem("item", "", "", false, 3), nullptr);
    // Past kMaxItems AddItem returns nullptr and the count stays at 256.
    EXPECT_EQ(list->AddItem("te veel", "", "", false, 3), nullptr);
    EXPECT_EQ(list->Count(), 256);
}
