/*
 * Drives the TNbTabset tab strip through its public calls, mouse clicks made with QTest and images
 * grabbed from the widget, while a BeepRecorder counts the sounds the strip makes. The Strip
 * fixture builds a shown strip of three tabs and grabs it once, so later reads of TabRect see
 * placed tabs. Its click() grabs again before taking a tab's centre. The tests cover several
 * behaviours: mouse selection against selection from code, the TabActive filter and its beeps,
 * caption colours, repainting after restyling, tab edits shifting TabIndex, scrolling when tabs
 * overflow, the row height per ScreenClass, and accelerators.
 */
#include "framework/NbTabset.h"

#include "base/VynErrors.h"
#include "gui/wtAlgAllColours.h"
#include "tests/doubles/BeepRecorder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

namespace {

// Sets the global ScreenClass for one scope and puts the saved value back in the destructor, so a
// failed expectation cannot leave another screen class for later tests; copying is deleted so the
// value is restored exactly once.
struct ScreenClassGuard
{
    explicit ScreenClassGuard(std::uint8_t value) : saved(ScreenClass) { ScreenClass = value; }
    ~ScreenClassGuard() { ScreenClass = saved; }
    ScreenClassGuard(const ScreenClassGuard&) = delete;
    ScreenClassGuard& operator=(const ScreenClassGuard&) = delete;
    std::uint8_t saved;
};

// A shown strip of 400 x 24 with tabs "Een", "Twee", "Drie", all active, tab 0 selected.
struct Strip
{
    Strip()
    {
        strip.resize(400, 24);
        for (const char* caption : {"Een", "Twee", "Drie"})
            strip.AddTab(caption);
        strip.SetTabIndex(0);
        // The strip is shown and grabbed before any test reads TabRect, so the first layout has
        // already run.
        strip.show();
        layout();
    }
    // grab() paints the widget off screen, which lays out the tabs; the image itself is discarded.
    void layout() { (void)strip.grab(); }
    void click(int index)
    {
        layout();
        const QRect r = strip.TabRect(index);
        // An ASSERT inside a helper returns only from the helper: the click is skipped and the
        // test is marked failed, but it goes on.
        ASSERT_FALSE(r.isEmpty()) << "tab " << index << " not drawn";
        QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, r.center());
    }
    TNbTabset strip;
};

} // namespace

// The strip's TabActive list is never filled, so every tab counts as inactive. SetTabs tries tab 0
// on its own and beeps, SetTabIndex from code beeps, and a mouse click beeps. TabIndex stays -1
// throughout.
TEST(NbTabset, EmptyTabActiveRefusesEverySelection)
{
    BeepRecorder beeps;
    TNbTabset strip;
    strip.SetTabs({"Een", "Twee"});
    EXPECT_EQ(strip.TabIndex(), -1);
    EXPECT_EQ(beeps.Count(), 1); // the strip's own attempt at tab 0
    EXPECT_EQ(beeps.Sounds.front(), BeepSound::Ok);
    strip.SetTabIndex(1);
    EXPECT_EQ(strip.TabIndex(), -1);
    EXPECT_EQ(beeps.Count(), 2);
    strip.resize(300, 24);
    strip.show();
    (void)strip.grab();
    // The rectangle is read after a grab, so tab 0 has a place on screen even though it can never
    // be selected.
    QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, strip.TabRect(0).center());
    EXPECT_EQ(strip.TabIndex(), -1);
    EXPECT_EQ(beeps.Count(), 3);
}

TEST(NbTabset, MouseChangesAskFirstAndCodeChangesAreSilent)
{
    BeepRecorder beeps;
    Strip s;
    std::vector<std::string> events;
    bool allow = true;
    // OnChange receives the proposed tab and a flag that arrives true; writing false vetoes the
    // change. Both handlers log to one vector, so the test can check the order of the calls.
    s.strip.OnChange = [&](int newTab, bool& allowChange) {
        EXPECT_TRUE(allowChange);
        events.push_back("change " + std::to_string(newTab));
        allowChange = allow;
    };
    s.strip.OnClick = [&] { events.push_back("click " + std::to_string(s.strip.TabIndex())); };

    s.click(1);
    // OnClick reads TabIndex when it runs, so "click 1" shows the index was already changed before
    // OnClick fired.
    EXPECT_EQ(events, (std::vector<std::string>{"change 1", "click 1"}));
    EXPECT_EQ(s.strip.TabIndex(), 1);

    // A veto: no change, no beep.
    events.clear();
    allow = false;
    s.click(2);
    // For a vetoed tab only OnChange is asked; OnClick never runs and the index stays on tab 1.
    EXPECT_EQ(events, (std::vector<std::string>{"change 2"}));
    EXPECT_EQ(s.strip.TabIndex(), 1);
    EXPECT_EQ(beeps.Count(), 0);

    // A tab not in TabActive beeps even when OnChange allowed it.
    events.clear();
    allow = true;
    s.strip.SetTabActive({"een", "TWEE"}); // letter case ignored
    s.click(2);
    EXPECT_EQ(events, (std::vector<std::string>{"change 2"}));
    EXPECT_EQ(s.strip.TabIndex(), 1);
    // OnChange allowed tab 2, but the TabActive check still refuses it afterwards: one beep, no
    // OnClick, and the index unchanged.
    EXPECT_EQ(beeps.Count(), 1);
    // Tab 0 matches "een" in spite of the case, so this click goes through.
    s.click(0);
    EXPECT_EQ(s.strip.TabIndex(), 0);

    // From code: no events.
    events.clear();
    s.strip.SetTabIndex(1);
    EXPECT_EQ(s.strip.TabIndex(), 1);
    // Code changes fire neither OnChange nor OnClick.
    EXPECT_TRUE(events.empty());
}

TEST(NbTabset, InactiveCaptionsAreGrey)
{
    Strip s;
    s.strip.SetTabActive({"Een"});
    s.strip.SetSelectedTextcolor(0x000000);
    EXPECT_EQ(s.strip.CaptionColour(0), 0x000000U);
    // An inactive caption is drawn in 0xC0C0C0. Once the unselected face is itself 0xC0C0C0, the
    // caption switches to 0x808080 so that caption and face differ.
    EXPECT_EQ(s.strip.CaptionColour(1), 0xC0C0C0U);
    s.strip.SetUnselectedColor(0xC0C0C0);
    EXPECT_EQ(s.strip.CaptionColour(1), 0x808080U);
    // The caption is drawn in that grey.
    s.strip.SetUnselectedColor(0xFFFFFF);
    // The face is set to white so the 0xC0C0C0 caption grey can be found among the pixels. The
    // scan skips the top two rows of tab 1 and stops at the first match.
    const QImage image = s.strip.grab().toImage();
    const QRect face = s.strip.TabRect(1);
    bool grey = false;
    for (int x = face.left(); x <= face.right() && !grey; ++x)
        for (int y = face.top() + 2; y < face.bottom() && !grey; ++y)
            grey = image.pixelColor(x, y) == QColor(0xC0, 0xC0, 0xC0);
    EXPECT_TRUE(grey);
}

// The slanted edges are drawn from the colours and the row height in force at the paint, however often they changed
// since the last one.
TEST(NbTabset, EdgesFollowTheColoursAndFontSinceTheLastPaint)
{
    // A temporary Strip supplies the default font. Two points more gives a font whose row height
    // differs from the one of the first paint.
    QFont larger = Strip().strip.font();
    larger.setPointSize(larger.pointSize() + 2);
    // Each colour is set twice, with a font change in between, so only the last values should show
    // at the next paint.
    const auto restyle = [&](TNbTabset& strip) {
        strip.SetSelectedColor(0x00FFFF);
        strip.SetUnselectedColor(0x808000);
        strip.setFont(larger);
        strip.SetSelectedColor(0x0000FF);
        strip.SetUnselectedColor(0x008000);
    };
    // painted is drawn once in the old style before restyling; fresh is restyled before its first
    // paint. Equal images afterwards show that nothing from the earlier paint lingers.
    Strip painted;
    const QImage before = painted.strip.grab().toImage();
    restyle(painted.strip);
    TNbTabset fresh;
    fresh.resize(400, 24);
    for (const char* caption : {"Een", "Twee", "Drie"})
        fresh.AddTab(caption);
    fresh.SetTabIndex(0);
    restyle(fresh);
    fresh.show();
    const QImage after = painted.strip.grab().toImage();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.grab().toImage());
    // The selected tab's edge is in its colour.
    const QRect first = painted.strip.TabRect(0);
    // The pixel two columns left of tab 0 and one row above its bottom lies on its slanted edge.
    // The selected colour 0x0000FF comes out as QColor(0xFF, 0, 0) there.
    EXPECT_EQ(after.pixelColor(first.left() - 2, first.bottom() - 1), QColor(0xFF, 0x00, 0x00));
}

TEST(NbTabset, DeletingTabs)
{
    Strip s;
    int clicks = 0;
    s.strip.OnClick = [&] { ++clicks; };
    s.strip.SetTabIndex(1);
    // With "Twee" selected at index 1, deleting tab 0 keeps the number 1, so the selection moves
    // to the caption now at that place. No OnClick fires.
    s.strip.Tabs().Delete(0);
    EXPECT_EQ(s.strip.TabIndex(), 1); // now "Drie"
    EXPECT_EQ(s.strip.TabText(s.strip.TabIndex()), "Drie");
    EXPECT_EQ(clicks, 0);
    // Deleting the selected tab, the last one, leaves only "Twee". The index becomes 0 and OnClick
    // fires once.
    s.strip.Tabs().Delete(1);
    EXPECT_EQ(s.strip.TabIndex(), 0);
    EXPECT_EQ(clicks, 1);
    // Inserting before the selection moves TabIndex from 0 to 1, so it stays on "Twee"; Clear
    // leaves no tab and an index of -1.
    s.strip.Tabs().Insert(0, "Nul");
    EXPECT_EQ(s.strip.TabIndex(), 1);
    s.strip.Tabs().Clear();
    EXPECT_EQ(s.strip.TabIndex(), -1);
}

TEST(NbTabset, TooManyTabsScrollAndBounds)
{
    TNbTabset strip;
    // Twelve captions cannot fit in 200 pixels. Only VisibleTabs of them get a rectangle, and a
    // scroller appears.
    strip.resize(200, 24);
    std::vector<std::string> captions;
    for (int i = 0; i < 12; ++i)
        captions.push_back("Tabblad " + std::to_string(i));
    for (const std::string& c : captions)
        strip.AddTab(c);
    strip.SetTabIndex(0);
    strip.show();
    const QImage image = strip.grab().toImage();
    const int visible = strip.VisibleTabs();
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 12);
    EXPECT_TRUE(strip.TabRect(visible).isEmpty());
    ASSERT_TRUE(strip.Scroller()->isVisibleTo(&strip));
    // Max is the number of tabs left out of the window. With 5 visible, for example, the first tab
    // can move from 0 up to 7.
    EXPECT_EQ(strip.Scroller()->Max(), 12 - visible);
    EXPECT_EQ(strip.Scroller()->Position(), 0);
    // Past the last drawn tab and its right edge lies only background up to the scroller.
    const QRect last = strip.TabRect(visible - 1);
    const QColor background = ToQColor(strip.BackgroundColor());
    // Starts two pixels past the right slanted edge of the last drawn tab and stops at the
    // scroller's left side; row 8 is sampled.
    for (int x = last.right() + TNbTabset::EdgeWidth + 2; x < strip.Scroller()->x(); ++x)
        EXPECT_EQ(image.pixelColor(x, 8), background) << x;

    // The scroller's right arrow moves the first tab.
    QTest::mouseClick(strip.Scroller(), Qt::LeftButton, Qt::NoModifier, QPoint(17, 6));
    EXPECT_EQ(strip.FirstIndex(), 1);
    // Selecting a tab beyond the window scrolls to it.
    strip.SetTabIndex(11);
    (void)strip.grab();
    EXPECT_FALSE(strip.TabRect(11).isEmpty());

    try {
        strip.SetTabIndex(-2);
        // Reached only if -2 is accepted without throwing.
        FAIL();
    } catch (const EVynFouten& e) {
        EXPECT_STREQ(e.what(), "Tab index out of bounds");
    }
    // 12 is one past the last index and must throw as well.
    EXPECT_THROW(strip.SetTabIndex(12), EVynFouten);
}

// With a 40-pixel font the row height stops at a limit set by ScreenClass: 16 at class 0 and 20 at
// class 2. An 8-pixel font gives less than 20, so below the limit the font still decides the
// height.
TEST(NbTabset, RowHeightByScreenClass)
{
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(40);
    {
        ScreenClassGuard g(0);
        TNbTabset strip;
        strip.setFont(big);
        EXPECT_EQ(strip.TabRowHeight(), 16);
    }
    {
        ScreenClassGuard g(2);
        TNbTabset strip;
        strip.setFont(big);
        EXPECT_EQ(strip.TabRowHeight(), 20);
        QFont small(QStringLiteral("Arial"));
        small.setPixelSize(8);
        strip.setFont(small);
        EXPECT_LT(strip.TabRowHeight(), 20);
    }
}

// A '&' in a caption marks its accelerator. The key is matched regardless of case, since 'd'
// selects "&Drie". The tab is selected and true is returned, without OnClick or OnChange. A key
// that marks no tab returns false.
TEST(NbTabset, AcceleratorSelectsWithoutEvents)
{
    Strip s;
    s.strip.Tabs().Put(2, "&Drie");
    // TabActive lists the caption as it now reads, '&' included.
    s.strip.SetTabActive({"Een", "Twee", "&Drie"});
    int events = 0;
    s.strip.OnClick = [&] { ++events; };
    s.strip.OnChange = [&](int, bool&) { ++events; };
    EXPECT_TRUE(s.strip.HandleAccelerator('d'));
    EXPECT_EQ(s.strip.TabIndex(), 2);
    EXPECT_FALSE(s.strip.HandleAccelerator('x'));
    EXPECT_EQ(events, 0);
}
