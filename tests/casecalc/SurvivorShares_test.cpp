// What the survivor acquires beside a full-ownership part, a top-up legacy and the grandchildren's legacies at the
// second death: at each death the acquisitions add up to what the one who dies leaves, an amount a search finds
// gives the figures of the same amount entered, and both ways of bearing the grandchildren's legacies reach the
// same grandchildren. Each family is a record of its own with a context of its own.
#include "base/clock.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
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
        // When the children bear the legacies the part is of the whole inheritance: 250.000.
        {"the children bear the legacies", 950000, "k", 750000},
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
