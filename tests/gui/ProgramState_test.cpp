/*
 * Tests the program's global state: the initial values of its variables, the screen class chosen
 * for a resolution, euro and guilder conversion of text, and ProgramStateSaver, which puts the
 * globals back when it leaves scope.
 */
#include "gui/ProgramState.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramState, InitialValues)
{
    EXPECT_TRUE(AutoRecalc);
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(FocusDirection, kFocusNone);
    EXPECT_EQ(CurrencyText, "e");
}

TEST(ProgramState, ScreenClasses)
{
    struct Case
    {
        int width;
        int height;
        int expected;
    };
    // A class is reached only when both sides meet its size. 800x599 stays 0 while 800x600 is 1,
    // and 1920x1080 stays 4 because its height is below 1200.
    const Case kCases[] = {
        {640, 480, 0},  {800, 599, 0},   {800, 600, 1},   {1024, 600, 1},  {1024, 768, 2},
        {1152, 864, 3}, {1280, 1023, 3}, {1280, 1024, 4}, {1920, 1080, 4}, {1600, 1200, 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(ScreenClassFor(c.width, c.height), c.expected);
    }
}

TEST(ProgramState, GuilderConversion)
{
    // The second argument is the number of decimals. 100 euro becomes 220,37 with a decimal comma,
    // and -1 with no decimals rounds to -2.
    EXPECT_EQ(EuroToGulden("100", 2), "220,37");
    EXPECT_EQ(EuroToGulden("1.000", 2), "1.000"); // no number: unchanged
    EXPECT_EQ(EuroToGulden("abc", 2), "abc");
    EXPECT_EQ(EuroToGulden("", 2), "");
    EXPECT_EQ(EuroToGulden("-1", 0), "-2");
    // The reverse conversion gives 220,371 guilders as 100,00 euro, and 1000000 guilders with no
    // decimals as 453780.
    EXPECT_EQ(GuldenToEuro("220,371", 2), "100,00");
    EXPECT_EQ(GuldenToEuro("100", 5), "45,37802");
    EXPECT_EQ(GuldenToEuro("1000000", 0), "453780");
}

TEST(ProgramState, SaverRestores)
{
    {
        ProgramStateSaver saver;
        AutoRecalc = false;
        DocumentModified = true;
        FocusDirection = kFocusBackward;
        CurrencyText = "\x80";
    }
    EXPECT_TRUE(AutoRecalc);
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(FocusDirection, kFocusNone);
    EXPECT_EQ(CurrencyText, "e");
}

TEST(ProgramState, DocumentModifiedSetter)
{
    // The saver puts DocumentModified back when the test ends.
    ProgramStateSaver saver;
    SetDocumentModified(true);
    EXPECT_TRUE(DocumentModified);
    SetDocumentModified(false);
    EXPECT_FALSE(DocumentModified);
}

} // namespace
