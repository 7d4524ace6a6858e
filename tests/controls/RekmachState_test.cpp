// The calculator's key logic without its dialog: tables of key sequences and what they leave behind.
#include "controls/RekmachState.h"
#include "tests/doubles/BeepRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Runs a script of space-separated tokens: "MC", "MR", "MS", "M+" are the memory buttons, "SCI" switches to the
// scientific mode, "EUR"/"GLD" are the guilder-to-euro and euro-to-guilder buttons, "BS" is backspace and "ESC"
// escape; any other token is typed key by key.
void Play(TRekenState& state, const std::string& script)
{
    // Tokens are split on whitespace, so "12 MS C MR" is four tokens; an empty script plays
    // nothing and leaves the state as constructed.
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        // A button name must match a whole token to be pressed; a token such as "M5" or "12MM" is
        // no button name and falls through to key-by-key typing, where 'M' is a key of its own.
        if (token == "MC")
            state.MemoryClear();
        else if (token == "MR")
            state.MemoryRecall();
        else if (token == "MS")
            state.MemoryStore();
        else if (token == "M+")
            state.MemoryAdd();
        else if (token == "SCI")
            state.SetScientific(true);
        else if (token == "EUR" || token == "GLD")
            state.Euro(token == "GLD");
        else if (token == "BS")
            state.Key('\b');
        else if (token == "ESC")
            state.Key(27);
        else
            for (const char k : token)
                state.Key(k);
    }
}

// One table row: a script to play on a fresh state, and the display and error it must leave; rows
// that omit the error expect 0.
struct Case
{
    const char* script;
    const char* display;
    int error = 0;
};

void ExpectDisplays(const Case* begin, const Case* end)
{
    // Each row gets a newly constructed state, so no row sees memory, mode or a pending operator
    // left by another, and a failing check names its script.
    for (const Case* c = begin; c != end; ++c) {
        TRekenState state;
        Play(state, c->script);
        EXPECT_EQ(state.Display(), c->display) << c->script;
        EXPECT_EQ(state.Error(), c->error) << c->script;
    }
}

TEST(CalculatorState, DigitsCommaAndEntryKeys)
{
    // Per these rows leading zeros collapse, 'M' or 'm' negates the entry and a second 'M' undoes
    // it, ',' and '.' both give the comma, backspace over a lone digit drops its sign too, 'D'
    // drops only the entry (5+3, D, 4= gives 9) and 'C' drops the pending sum as well.
    const Case cases[] = {
        {"", "0"},
        {"0", "0"},
        {"007", "7"},
        {"123456789", "123456789"},
        {"M123456789", "-123456789"},
        {",5", "0,5"},
        {"M,5", "-0,5"},
        {".25", "0,25"},
        {"12,", "12,"},
        {"1,05", "1,05"},
        {"123 BS", "12"},
        {"5 BS", "0"},
        {"M5 BS", "0"},
        {"12 B B B", "0"},
        {"12MM", "12"},
        {"12m", "-12"},
        {"5+3 D", "5"},
        {"5+3 D 4=", "9"},
        {"123 C", "0"},
        {"5+3 C =", "0"},
        {"5 BS 0", "0"},
    };
    ExpectDisplays(std::begin(cases), std::end(cases));
}

TEST(CalculatorState, OperatorsLeftToRightAndScientific)
{
    // Without SCI each operator applies to the running result, so 2+3*4 is (2+3)*4 = 20, while
    // with SCI it is 2+12 = 14. A second operator replaces the first (5+-3= gives 2), a repeated
    // '=' does not repeat the last step, 2/3 is cut to eight decimals rather than rounded, and
    // each overflow row's exact result has ten digits.
    const Case cases[] = {
        {"2+3=", "5"},
        {"2-3=", "-1"},
        {"6*7=", "42"},
        {"6x7=", "42"},
        {"6X7=", "42"},
        {"9/3=", "3"},
        {"9:3=", "3"},
        {"9\\3=", "3"},
        {"1+2+3+4=", "10"},
        {"2+3*4=", "20"},
        {"10-4/2=", "3"},
        {"SCI 2+3*4=", "14"},
        {"SCI 10-4/2=", "8"},
        {"SCI 1+2*3*4=", "25"},
        {"SCI 2*3+4*5=", "26"},
        {"0,1+0,2=", "0,3"},
        {"1,5*2=", "3"},
        {"1/4=", "0,25"},
        {"2/3=", "0,66666666"},
        {"5+=", "5"},
        {"5+-3=", "2"},
        {"7=+1=", "8"},
        {"7+1==", "8"},
        {"214748364*10=", "Getal te groot", 2},
        {"99999*99999=", "Getal te groot", 2},
        {"9999999,9*1000=", "Getal te groot", 2},
    };
    ExpectDisplays(std::begin(cases), std::end(cases));
}

TEST(CalculatorState, Percent)
{
    // Percent takes that share of the first operand and finishes the sum: 200+10% adds 20 to give
    // 220, 200*10% gives 200*0,10 = 20, and 50/200% divides 50 by 2; the next digit starts a new
    // entry.
    const Case cases[] = {
        {"200+10%", "220"}, {"200-10%", "180"}, {"200*10%", "20"}, {"50/200%", "25"},  {"200+12,5%", "225"},
        {"80-25%", "60"},   {"10%", "10"},      {"10+%", "10"},    {"200+10% 5", "5"}, {"200+0%", "200"},
    };
    ExpectDisplays(std::begin(cases), std::end(cases));
}

TEST(CalculatorState, DivisionByZeroAndRecovery)
{
    // The error shows already on the operator key after the zero, and any digit, 'C' or new sum
    // afterwards starts over with the error gone.
    const Case cases[] = {
        {"5/0=", "Deling door nul", 3},
        {"5,5/0=", "Deling door nul", 3},
        {"0/0=", "Deling door nul", 3},
        {"5/0+", "Deling door nul", 3},
        {"5/0= 8", "8"},
        {"5/0= C", "0"},
        {"5/0= 3+4=", "7"},
        {"SCI 1+6/0=", "Deling door nul", 3},
    };
    ExpectDisplays(std::begin(cases), std::end(cases));
}

TEST(CalculatorState, RoundingAndEuro)
{
    // 'H' and 'L' round to a whole number: 2,5 goes to 3 with 'H' and to 2 with 'L', and -2,5 with
    // 'L' to -2; 2,00005 with 'H' gives 2, so 'H' is no ceiling. The euro rows convert 1000 one
    // way and that result back to 1000.
    const Case cases[] = {
        {"2,00005H", "2"}, {"2,5H", "3"},           {"2,5L", "2"},           {"M2,5L", "-2"},         {"7H", "7"},
        {"7L", "7"},       {"1000 GLD", "2203,71"}, {"2203,71 EUR", "1000"}, {"1 EUR", "0,45378021"}, {"0 GLD", "0"},
    };
    ExpectDisplays(std::begin(cases), std::end(cases));
}

TEST(CalculatorState, MemoryKeys)
{
    // A row type of its own, checking the memory text and whether recall is enabled instead of the
    // error. Memory reads "" until something is stored and again after MC, M+ on empty memory adds
    // to zero, MR becomes the entry for a pending operator (12 MS 5+ MR = gives 17), and while an
    // error is shown the memory keys change nothing.
    const struct
    {
        const char* script;
        const char* display;
        const char* memory;
        bool recall;
    } cases[] = {
        {"MS", "0", "", false},
        {"12 MS", "12", "12", true},
        {"12 MS C MR", "12", "12", true},
        {"12 MS MC", "12", "", false},
        {"12 MS MC MR", "12", "", false},
        {"12 MS 3 M+", "3", "15", true},
        {"7 M+", "7", "7", true},
        {"7 M+ M+", "7", "14", true},
        {"M7 MS C MR +10=", "3", "-7", true},
        {"12 MS 5+ MR =", "17", "12", true},
        {"12 MS 0 MS", "0", "12", false},
        {"5/0= MS", "Deling door nul", "", false},
        {"5/0= M+", "Deling door nul", "", false},
        {"1,5 MS 2 M+", "2", "3,5", true},
    };
    for (const auto& c : cases) {
        TRekenState state;
        Play(state, c.script);
        EXPECT_EQ(state.Display(), c.display) << c.script;
        EXPECT_EQ(state.Memory(), c.memory) << c.script;
        EXPECT_EQ(state.MemoryRecallEnabled(), c.recall) << c.script;
    }
}

TEST(CalculatorState, PressedOperatorAndClose)
{
    // One state runs through all steps, so each Play continues where the last left off: "3x" first
    // completes 5+3 = 8 and then reports 'x' as '*', and '=' clears the pressed operator to 0.
    TRekenState state;
    Play(state, "5+");
    EXPECT_EQ(state.PressedOperator(), '+');
    Play(state, "3x");
    EXPECT_EQ(state.PressedOperator(), '*');
    EXPECT_EQ(state.Display(), "8");
    Play(state, "2=");
    EXPECT_EQ(state.PressedOperator(), 0);
    EXPECT_EQ(state.CloseRequest(), TRekenState::Close::None);
    Play(state, "ESC");
    EXPECT_EQ(state.CloseRequest(), TRekenState::Close::Cancel);

    TRekenState sci;
    Play(sci, "2 SCI");
    EXPECT_TRUE(sci.Scientific());
    EXPECT_EQ(sci.Display(), "0"); // switching the mode clears
}

TEST(CalculatorState, RefusedKeysBeepAndChangeNothing)
{
    // One recorder serves every row, so each row's beeps are the difference from the count taken
    // just before it.
    BeepRecorder beeps;
    // A tenth digit is refused with one beep and the minus sign is not counted as a digit, every
    // further comma beeps, an operator or '=' gives the next entry fresh room, and unknown keys
    // are dropped without a beep.
    const struct
    {
        const char* script;
        const char* display;
        int beeps;
    } cases[] = {
        {"1234567890", "123456789", 1},
        {"M1234567890", "-123456789", 1},
        {"123456789 0", "123456789", 1},
        {"1,2,", "1,2", 1},
        {"1,2,,", "1,2", 2},
        {"5+1234567890", "123456789", 1},
        {"123456789= 1", "1", 0},
        {"Q?!#", "0", 0},
    };
    for (const auto& c : cases) {
        const int before = beeps.Count();
        TRekenState state;
        Play(state, c.script);
        EXPECT_EQ(state.Display(), c.display) << c.script;
        EXPECT_EQ(beeps.Count() - before, c.beeps) << c.script;
    }
}

} // namespace
