// Which children inherit, as the pages, the warnings and the reports name them.
#include "casecalc/CaseHeirs.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "tests/casecalc/Household.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ChildCase
{
    const char* name;
    const char* born;
    int grandchildren;
    bool leftOut;
    bool inherits;
};

} // namespace

TEST(CaseHeirs, OnlyADeceasedChildWithoutChildrenIsLeftOut)
{
    const ChildCase cases[] = {
        {"Anna", "01011970", 0, false, true},      {"Bert", "01011972", 2, false, true},
        {"Carla (+)", "01011975", 0, true, false}, {"Dirk (+)", "01011977", 3, false, true},
        {"Eva (+)", "", 0, false, false}, // not filled in: no child at all
    };
    const auto owned = std::make_unique<TMvarsData>();
    TMvarsData& data = *owned;
    data.Str40[str40::GebDatumOuder2] = "01011950";
    for (int i = 1; i <= 5; ++i) {
        const ChildCase& c = cases[i - 1];
        data.Kinderen[i].Naam = c.name;
        data.Kinderen[i].GebDatum = c.born;
        data.Kinderen[i].Kleinkinderen = c.grandchildren;
    }
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(cases[i - 1].name);
        EXPECT_EQ(IsLeftOutChild(data.Kinderen[i]), cases[i - 1].leftOut);
        EXPECT_EQ(IsChildHeir(data, i), cases[i - 1].inherits);
    }
    EXPECT_EQ(HeirChildCount(data), 3);
    EXPECT_EQ(LeftOutChildrenText(data), "Carla (+) is overleden zonder kinderen en erft niet.");
    EXPECT_TRUE(FormsApply(data));

    // A couple whose only child died without children has nothing to divide; so has one without any child.
    const auto ownedAlone = std::make_unique<TMvarsData>();
    TMvarsData& alone = *ownedAlone;
    alone.Str40[str40::GebDatumOuder2] = "01011950";
    EXPECT_FALSE(FormsApply(alone));
    alone.Kinderen[1] = data.Kinderen[3];
    EXPECT_FALSE(FormsApply(alone));
    alone.Kinderen[1].Kleinkinderen = 1;
    EXPECT_TRUE(FormsApply(alone));
    alone.Str40[str40::GebDatumOuder2] = "";
    EXPECT_FALSE(FormsApply(alone));
}

// Who dies first is one choice, read one way: the parent it names, the children who inherit at each death (a joint
// child at both, a child of one parent alone at that parent's death) and the parent index the base situation stores.
// Without a partner parent 1 dies first whatever the choice holds; with one and no choice, only joint children
// inherit at the first death and every child at the second, and the stored index is parent 1's.
TEST(CaseHeirs, WhoDiesFirstDecidesAtWhichDeathEachChildInherits)
{
    struct Choice
    {
        bool partner;
        const char* wieEerst;
        WhoDiesFirst first;
        bool heirAtFirst[3]; // ErftVan 0, 1, 2
        bool heirAtSecond[3];
        std::uint8_t storedFirst;
    };
    const Choice choices[] = {
        {true, "1", WhoDiesFirst::Parent1, {true, true, false}, {true, false, true}, 0},
        {true, "2", WhoDiesFirst::Parent2, {true, false, true}, {true, true, false}, 1},
        {true, "", WhoDiesFirst::NotChosen, {true, false, false}, {true, true, true}, 0},
        {false, "2", WhoDiesFirst::Parent1, {true, true, false}, {true, false, true}, 0},
        {false, "", WhoDiesFirst::Parent1, {true, true, false}, {true, false, true}, 0},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::string(c.partner ? "partner" : "alone") + ", WieEerst \"" + c.wieEerst + "\"");
        Household h;
        if (c.partner)
            h.partner();
        for (int code = 0; code <= 2; ++code)
            h.child("Kind", "01011975", 0, code);
        h.joint(500000).letters("W");
        TMvarsData& data = h.data();
        data.Kar1[kar1::WieEerst] = c.wieEerst;
        EXPECT_EQ(FirstToDie(data), c.first);
        for (int code = 0; code <= 2; ++code) {
            EXPECT_EQ(IsHeirAtFirstDeath(data, code + 1), c.heirAtFirst[code]) << "ErftVan " << code;
            EXPECT_EQ(IsHeirAtSecondDeath(data, code + 1), c.heirAtSecond[code]) << "ErftVan " << code;
        }
        h.calc();
        EXPECT_EQ(data.EersteStervendeIndex, c.storedFirst);
        EXPECT_EQ(data.LangstlevendeIndex, 1 - c.storedFirst);
        EXPECT_EQ(data.Uitgangssituatie.EersteStervende, c.storedFirst);
        EXPECT_EQ(data.Uitgangssituatie.Langstlevende, 1 - c.storedFirst);
    }
}
