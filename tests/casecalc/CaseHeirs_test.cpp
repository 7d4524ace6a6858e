// Which children inherit, as the pages, the warnings and the reports name them.
#include "casecalc/CaseHeirs.h"

#include "casecalc/CaseFields.h"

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
