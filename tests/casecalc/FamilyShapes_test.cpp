// Families that are not a couple with living children: a child who died without children, a couple without
// children, a blended family, a represented child, Ik-opa legacies and debts above the assets. Each case is a
// record of its own with a context of its own; the figures hold under every testament letter.
#include "base/clock.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/VormVelden.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class FamilyShapesTest : public ::testing::Test
{
private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

// The letters of the scenarios in two passes: eight scenarios hold all but one.
const char* const kLetterPasses[] = {"WZGOVTAI", "P"};

// The tax figures a family's calculation shows: per letter the first, the second and both deaths, and per regime
// and form the total.
std::vector<std::int32_t> TaxFigures(Household& h)
{
    std::vector<std::int32_t> figures;
    for (const char* pass : kLetterPasses) {
        h.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
            figures.push_back(h.first(s).Erfbelasting);
            figures.push_back(h.second(s).Erfbelasting);
            figures.push_back(h.total(s));
        }
    }
    for (int r = 0; r <= 1; ++r)
        for (int f = 1; f <= 7; ++f) {
            figures.push_back(h.data().VormResultaten[r][f][vvBelastingOvl1]);
            figures.push_back(h.data().VormResultaten[r][f][vvBelastingKinderenOvl2]);
        }
    return figures;
}

} // namespace

// A child who died before its parents and has no children of its own leaves nobody to take its place: it is no heir
// and the family's figures are those of the family without it, under every letter and every form.
TEST_F(FamilyShapesTest, DeceasedChildWithoutGrandchildrenIsNoHeir)
{
    struct Family
    {
        const char* name;
        std::function<void(Household&, bool withCarla)> make;
    };
    const auto children = [](Household& h, bool withCarla, int carlaOf) {
        h.child("Anna");
        if (withCarla)
            h.child("Carla (+)", "01011972", 0, carlaOf);
        h.child("Bert", "01011978");
    };
    const Family families[] = {
        {"widow born 1946 with 810.000",
         [&](Household& h, bool c) {
             h.asset(bgOuder1, bezitrij::LiquideMiddelen, 810000);
             children(h, c, 0);
         }},
        {"couple, community of property",
         [&](Household& h, bool c) {
             h.partner().joint(900000).yearsBetween(10);
             children(h, c, 0);
         }},
        {"couple, prenuptial, Carla of the first to die",
         [&](Household& h, bool c) {
             h.partner().regime("h").joint(500000).asset(bgOuder1Prive, bezitrij::LiquideMiddelen, 200000);
             children(h, c, 1);
         }},
        {"couple, Carla of the survivor",
         [&](Household& h, bool c) {
             h.partner().joint(600000).yearsBetween(5);
             children(h, c, 2);
         }},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        Household without;
        family.make(without, false);
        Household with;
        family.make(with, true);
        EXPECT_EQ(TaxFigures(with), TaxFigures(without));
        EXPECT_EQ(with.data().AantalKinderen, 2);
        EXPECT_EQ(with.data().AantalKinderenOvl1, without.data().AantalKinderenOvl1);
        EXPECT_EQ(with.data().AantalKinderenOvl2, without.data().AantalKinderenOvl2);
        EXPECT_EQ(LeftOutChildCount(with.data()), 1);
        EXPECT_EQ(LeftOutChildCount(without.data()), 0);
    }

    // The widow's own figures: two children of 405.000 each.
    Household widow;
    widow.asset(bgOuder1, bezitrij::LiquideMiddelen, 810000).child("Anna").child("Bert").child("Carla (+)").calc();
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(widow.letter(s));
        EXPECT_EQ(widow.first(s).VerkrijgingPerKind, 405000);
        EXPECT_EQ(widow.total(s), 127290);
    }
    for (int f = 1; f <= 7; ++f) {
        EXPECT_EQ(widow.data().VormResultaten[1][f][vvPerKindOvl1], 405000);
        EXPECT_EQ(widow.data().VormResultaten[1][f][vvBelastingKindOvl1 + 2], 0) << "Carla pays nothing";
        EXPECT_EQ(widow.data().VormResultaten[1][f][vvBelastingOvl1], 127290);
    }
}

// Who is an heir, for the pages and the reports.
TEST_F(FamilyShapesTest, ChildHeirsTellWhoIsLeftOut)
{
    TKindRecord k{};
    EXPECT_FALSE(IsChildHeir(k)) << "no birth date: no child";
    k.GebDatum = "01011975";
    k.Naam = "Anna";
    EXPECT_TRUE(IsChildHeir(k));
    EXPECT_FALSE(IsLeftOutChild(k));
    k.Naam = "Carla (+)";
    EXPECT_TRUE(IsDeceasedChild(k));
    EXPECT_TRUE(IsLeftOutChild(k));
    EXPECT_FALSE(IsChildHeir(k));
    k.Kleinkinderen = 2;
    EXPECT_FALSE(IsLeftOutChild(k)) << "represented by its children";
    EXPECT_TRUE(IsChildHeir(k));
    k.GebDatum = "";
    EXPECT_FALSE(IsLeftOutChild(k));
}
