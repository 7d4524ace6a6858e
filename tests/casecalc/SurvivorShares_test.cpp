// What the survivor acquires beside a full-ownership part, a top-up legacy and the grandchildren's legacies at the
// second death: at each death the acquisitions add up to what the one who dies leaves, an amount a search finds
// gives the figures of the same amount entered, and both ways of bearing the grandchildren's legacies reach the
// same grandchildren. Each family is a record of its own with a context of its own.
#include "base/StrTypes.h"
#include "base/clock.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

class SurvivorSharesTest : public ::testing::Test
{
private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

// The partner exemption of 2022 at the first death, without a pension.
constexpr std::int32_t kPartnerExemption = 680645;

} // namespace

// At the first death the survivor, the children and the top-up together acquire the first to die's inheritance:
// never more, and less only by what dividing among the children rounds off. With no years between the deaths the
// survivor then leaves no more than the couple had, less what went to the children.
TEST_F(SurvivorSharesTest, FirstDeathAcquisitionsAddUpToTheInheritance)
{
    for (const char letter : std::string("WGOVTAI"))
        for (const int percentage : {0, 25, 80})
            for (const std::int32_t topUp : {0, 100000})
                for (int children = 1; children <= 2; ++children) {
                    SCOPED_TRACE(testing::Message() << letter << ", " << percentage << " % in full ownership, top-up "
                                                    << topUp << ", " << children << " children");
                    Household h;
                    h.partner().joint(1000000).yearsBetween(0).letters(std::string(1, letter));
                    for (int i = 0; i < children; ++i)
                        h.child("Kind");
                    TScenarioRecord& S = h.data().Scenarios[1];
                    S.PercVolEigendomLL = percentage;
                    S.AfvullegaatBedrag = topUp;
                    h.calc();
                    const TScenarioHelft& first = h.first(1);
                    const std::int64_t acquired =
                        first.VerkrijgingLL + static_cast<std::int64_t>(children) * first.VerkrijgingPerKind;
                    EXPECT_LE(acquired, S.ErfenisOvl1);
                    EXPECT_GE(acquired, S.ErfenisOvl1 - children - 1);
                    EXPECT_LE(first.VerkrijgingLL, S.ErfenisOvl1);
                    EXPECT_LE(S.BezitOvl2, S.BezitOvl1);
                }

    // "Niet-standaard" with 80 % in full ownership and one child: the survivor's half is of the 100.000 the part
    // leaves, so the survivor acquires 450.000 of the 500.000 and the child 50.000, and the survivor leaves
    // 950.000. A half of the whole 500.000 would overlap the part: 650.000 for the survivor, nothing for the
    // child and 1.150.000 at the second death.
    Household h;
    h.partner().joint(1000000).yearsBetween(0).child("Anna").letters("A");
    h.data().Scenarios[1].PercVolEigendomLL = 80;
    h.calc();
    EXPECT_EQ(h.data().Scenarios[1].VolEigendomLL, 400000);
    EXPECT_EQ(h.data().Scenarios[1].ErfdeelLL, 50000);
    EXPECT_EQ(h.first(1).VerkrijgingLL, 450000);
    EXPECT_EQ(h.first(1).VerkrijgingPerKind, 50000);
    EXPECT_EQ(h.data().Scenarios[1].BezitOvl2, 950000);
}

// An entered top-up stays where it fits beside the full-ownership part it leaves itself, and an amount either
// search finds, entered by hand, gives the same figures as the search.
TEST_F(SurvivorSharesTest, EnteredTopUpFitsBesideItsOwnFullOwnershipPart)
{
    struct Entered
    {
        const char* name;
        std::int32_t amount;
        const char* legaciesBorneBy; // at the first death
        std::int32_t used;
    };
    const Entered entered[] = {
        // The top-up leaves 50.000 of the 1.000.000, of which 12.500 in full ownership: 950.000 fits.
        {"950.000 fits", 950000, "", 950000},
        {"more than the inheritance", 1200000, "", 1000000},
        // When the children bear the legacies the part is of the whole inheritance: 250.000; the survivor's share
        // takes 250.000 of the rest, and the top-up comes out of the children's claims of 500.000.
        {"the children bear the legacies", 950000, "k", 500000},
    };
    for (const Entered& e : entered) {
        SCOPED_TRACE(e.name);
        Household h;
        h.partner().joint(2000000).child("Anna").child("Bert").letters("W");
        TScenarioRecord& S = h.data().Scenarios[1];
        S.PercVolEigendomLL = 25;
        S.AfvullegaatBedrag = e.amount;
        S.LegaatTlvOvl1 = e.legaciesBorneBy;
        h.calc();
        EXPECT_EQ(S.AfvulGebruikt, e.used);
        EXPECT_EQ(S.AfvullegaatBedrag, e.used) << "stored back";
        EXPECT_LE(S.AfvulGebruikt + S.VolEigendomLL, S.ErfenisOvl1);
    }

    for (const char letter : std::string("WOVAI"))
        for (const std::int32_t joint : {600000, 1000000, 1400000})
            for (const int percentage : {0, 30, 60})
                for (const char* mode : {"t", "v"}) {
                    SCOPED_TRACE(testing::Message() << letter << ", " << joint << " joint, " << percentage
                                                    << " % in full ownership, search " << mode);
                    Household h;
                    h.partner().joint(joint).yearsBetween(5).child("Anna").letters(std::string(2, letter));
                    TMvarsData& d = h.data();
                    d.Scenarios[1].PercVolEigendomLL = percentage;
                    d.Scenarios[2].PercVolEigendomLL = percentage;
                    d.Scenarios[1].AfvullegaatOptimalisatie = mode;
                    h.calc();
                    d.Scenarios[2].AfvullegaatBedrag = d.Scenarios[1].AfvulGebruikt;
                    h.calc();
                    EXPECT_EQ(d.Scenarios[2].AfvulGebruikt, d.Scenarios[1].AfvulGebruikt);
                    EXPECT_EQ(h.first(2).VerkrijgingLL, h.first(1).VerkrijgingLL);
                    EXPECT_EQ(h.first(2).VerkrijgingPerKind, h.first(1).VerkrijgingPerKind);
                    EXPECT_EQ(h.total(2), h.total(1));
                }
}

// The exemption search fills the partner exemption whatever part the survivor takes in full ownership: the
// acquisition holds the part, so the top-up makes up the rest. Two children, 2.000.000 joint: each child keeps
// the same 159.677 (159.678 under "OBV", whose survivor takes what is left after the children's rounded
// shares); a part that fills the exemption alone leaves nothing to search.
TEST_F(SurvivorSharesTest, ExemptionSearchFillsTheExemptionWithAnyFullOwnershipPart)
{
    for (const char letter : std::string("WOVAI"))
        for (const int percentage : {0, 10, 25, 40}) {
            SCOPED_TRACE(testing::Message() << letter << ", " << percentage << " % in full ownership");
            Household h;
            h.partner().joint(2000000).child("Anna").child("Bert").letters(std::string(1, letter));
            h.data().Scenarios[1].PercVolEigendomLL = percentage;
            h.data().Scenarios[1].AfvullegaatOptimalisatie = "v";
            h.calc();
            EXPECT_EQ(h.first(1).VrijstellingLL, kPartnerExemption);
            EXPECT_LE(h.first(1).VerkrijgingLL, kPartnerExemption);
            EXPECT_GE(h.first(1).VerkrijgingLL, kPartnerExemption - 2);
            EXPECT_EQ(h.first(1).VerkrijgingPerKind, letter == 'O' ? 159678 : 159677);
            EXPECT_GT(h.data().Scenarios[1].AfvulGebruikt, 0);
        }

    Household filled;
    filled.partner().joint(2000000).child("Anna").child("Bert").letters("W");
    filled.data().Scenarios[1].PercVolEigendomLL = 50;
    filled.data().Scenarios[1].AfvullegaatOptimalisatie = "v";
    filled.calc();
    EXPECT_EQ(filled.data().Scenarios[1].AfvulGebruikt, 0);
    EXPECT_EQ(filled.first(1).VerkrijgingLL, 700709);
}

namespace {

// A family whose children's grandchildren receive a legacy at the second death, borne by the estate or by the
// children.
struct LegacyFamily
{
    const char* name;
    std::function<void(Household&)> make;
    std::int32_t legatees; // the grandchildren of the survivor's heirs
};

const LegacyFamily kLegacyFamilies[] = {
    // Bert is parent 1's child alone: at the survivor's death neither he nor his children inherit.
    {"Anna with two grandchildren, Bert of the first to die with two",
     [](Household& h) { h.child("Anna", "01011975", 2).child("Bert", "01011977", 2, 1); }, 2},
    {"two joint children with one grandchild each",
     [](Household& h) { h.child("Anna", "01011975", 1).child("Carla", "01011977", 1); }, 2},
    // Dirk is the survivor's child alone: he and his children inherit at the second death only.
    {"a joint child and the survivor's child, two grandchildren each",
     [](Household& h) { h.child("Anna", "01011975", 2).child("Dirk", "01011979", 2, 2); }, 4},
};

} // namespace

// The legacies per grandchild at the second death go to the grandchildren of the survivor's heirs whoever bears
// them: borne by the estate they leave the heirs the rest, borne by the children each child pays its own
// grandchildren's, and when every heir has as many grandchildren both ways give the same figures. Under the
// two-stage testament the first stage's tax stays as it is without a legacy.
TEST_F(SurvivorSharesTest, SecondDeathLegaciesGoToTheGrandchildrenOfTheSurvivorsHeirs)
{
    for (const LegacyFamily& family : kLegacyFamilies)
        // "t" is the two-stage testament without a share fraction: the first stage is taxed on its own.
        for (const char* letters : {"W", "G", "T", "t"})
            for (const std::int32_t legacy : {5000, 40000}) {
                SCOPED_TRACE(testing::Message() << family.name << ", " << letters << ", " << legacy);
                const auto calc = [&](const char* borneBy) {
                    auto h = std::make_unique<Household>();
                    h->partner().joint(2000000).yearsBetween(5);
                    family.make(*h);
                    h->letters(letters);
                    h->data().Scenarios[1].LegaatKleinkinderenOvl2 = legacy;
                    h->data().Scenarios[1].LegaatTlvOvl2 = borneBy;
                    h->calc();
                    return h;
                };
                const auto none = calc("");
                const auto estate = calc("n");
                const auto children = calc("k");
                const TScenarioRecord& withoutLegacy = none->data().Scenarios[1];
                EXPECT_EQ(children->data().Scenarios[1].BezitOvl2, withoutLegacy.BezitOvl2);
                EXPECT_EQ(estate->data().Scenarios[1].BezitOvl2,
                          withoutLegacy.BezitOvl2 - static_cast<std::int64_t>(legacy) * family.legatees);
                EXPECT_EQ(estate->second(1).BelastingKinderen, children->second(1).BelastingKinderen);
                EXPECT_EQ(estate->second(1).BelastingKleinkinderen, children->second(1).BelastingKleinkinderen);
                EXPECT_EQ(estate->total(1), children->total(1));
                // Each heir is taxed on less than without the legacies, by no more than what it passes on.
                EXPECT_LE(children->second(1).BelastingKinderen, none->second(1).BelastingKinderen);
                EXPECT_LE(none->second(1).BelastingKinderen - children->second(1).BelastingKinderen,
                          static_cast<std::int64_t>(legacy) * family.legatees * 40 / 100);
                EXPECT_EQ(none->first(1).Erfbelasting, children->first(1).Erfbelasting);
            }

    // The two-stage testament, 2.000.000 joint, one child with one grandchild and a legacy of 5.000: the child
    // pays 273.967 at the second death, and 272.967 with the legacy however it is borne (borne by the child it
    // paid 181.645, without the first stage's tax).
    for (const char* borneBy : {"", "n", "k"}) {
        SCOPED_TRACE(borneBy);
        Household h;
        h.partner().joint(2000000).yearsBetween(5).child("Anna", "01011975", 1).letters("T");
        h.data().Scenarios[1].LegaatKleinkinderenOvl2 = 5000;
        h.data().Scenarios[1].LegaatTlvOvl2 = borneBy;
        h.calc();
        EXPECT_EQ(h.second(1).BelastingKinderen, *borneBy == '\0' ? 273967 : 272967);
    }
}

// The legacies at the second death never take more than the survivor leaves: each grandchild receives its part of
// what there is and is taxed on that, and an estate of debts leaves them nothing and nothing to tax.
TEST_F(SurvivorSharesTest, SecondDeathLegaciesAreCutToWhatIsLeft)
{
    struct Estate
    {
        const char* name;
        std::int32_t survivorsDebts;
        std::int32_t perGrandchild; // what each of the two receives of the 40.000
        std::int32_t grandchildrenTax;
    };
    const Estate estates[] = {
        // The survivor leaves 75.000: 37.500 for each grandchild, taxed 2.869 on the 15.941 above the exemption,
        // and nothing for Anna. The whole legacies would leave -5.000 and tax each grandchild on 40.000.
        {"75.000 left", 0, 37500, 5738},
        {"debts above the assets", 200000, 0, 0},
    };
    for (const Estate& e : estates)
        for (const char* borneBy : {"n", "k"}) {
            SCOPED_TRACE(testing::Message() << e.name << ", borne by " << borneBy);
            Household without;
            without.partner().joint(100000).yearsBetween(0).child("Anna", "01011975", 2).letters("W");
            without.asset(bgOuder2Prive, bezitrij::OverigeSchulden, e.survivorsDebts).calc();
            Household h;
            h.partner().joint(100000).yearsBetween(0).child("Anna", "01011975", 2).letters("W");
            h.asset(bgOuder2Prive, bezitrij::OverigeSchulden, e.survivorsDebts);
            h.data().Scenarios[1].LegaatKleinkinderenOvl2 = 40000;
            h.data().Scenarios[1].LegaatTlvOvl2 = borneBy;
            h.calc();
            const std::int32_t left = without.data().Scenarios[1].BezitOvl2;
            const std::int32_t given = 2 * e.perGrandchild;
            if (*borneBy == 'n') {
                EXPECT_EQ(h.data().Scenarios[1].BezitOvl2, left - given);
            } else {
                EXPECT_EQ(h.data().Scenarios[1].BezitOvl2, left);
                EXPECT_EQ(h.second(1).ErfenisPerKind[1], std::max(0, left) - given);
            }
            EXPECT_EQ(h.second(1).BelastingKinderen, 0);
            EXPECT_EQ(h.second(1).BelastingKleinkinderen, e.grandchildrenTax);
            // Both ways the pages and the report say the legacies are cut, and to what.
            EXPECT_EQ(SecondDeathCutLegaciesText(h.data(), 1), "(legaten beperkt tot de erfenis: \x80 " +
                                                                   Trim(FormatThousands64(e.perGrandchild, 10)) +
                                                                   " per kleinkind)");
            EXPECT_GE(h.data().Scenarios[1].BezitOvl2, std::min(0, left));
        }
}
