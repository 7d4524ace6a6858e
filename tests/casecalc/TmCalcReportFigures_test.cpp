// The report figures that casecalc works out from the stored results: the same figures the reports printed when
// they computed them themselves, read without a byte of the case changing.
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/SampleCase.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

class ReportFigures : public CalcTest
{
protected:
    ReportFigures()
    {
        LoadRealisticCase(data, "t");
        AddSampleScenarios(data, false);
        data.Scenarios[2].TestamentLetter = "T";
        data.Scenarios[2].ErfdeelLLTeller = 1;
        data.Scenarios[2].ErfdeelLLNoemer = 2;
        data.Scenarios[3].TestamentLetter = "T";
        data.Scenarios[4].TestamentLetter = "P";
        calc.RecalcCase(ClaimRates::Derive);
        calc.CalcScenarios();
    }
};

} // namespace

TEST_F(ReportFigures, SecondDeathChildTaxOfTheTwoStageTestament)
{
    const auto before = std::make_unique<TMvarsData>(data);
    const TScenarioHelft& first = data.ScenarioResultaten[2].Ovl1;
    const TScenarioHelft& second = data.ScenarioResultaten[2].Ovl2;
    const std::int32_t n1 = data.Uitgangssituatie.KinderenOvl1;
    const std::int32_t n2 = data.Uitgangssituatie.KinderenOvl2;
    ASSERT_GT(n1, 0);
    ASSERT_GT(n2, 0);

    // With the survivor's fraction: the child's own share and the part of the first death it can still expect.
    const SecondDeathChildFigures fraction = SecondDeathChildTax(data, calc.Parameters(), 2);
    const std::int32_t g = TruncAmount(static_cast<Ext>(first.VerkrijgingLL) / n1);
    const std::int32_t sumTax = calc.ChildTax(2, first.VerkrijgingPerKind + g);
    const std::int32_t u = TruncAmount(static_cast<Ext>(g) / (first.VerkrijgingPerKind + g) * sumTax);
    const std::int32_t own = calc.ChildTax(2, second.VerkrijgingPerKind);
    EXPECT_TRUE(fraction.twoStage && fraction.survivorShare);
    EXPECT_EQ(fraction.expected, g);
    EXPECT_EQ(fraction.expectedTax, u);
    EXPECT_EQ(fraction.shareTax, own);
    EXPECT_EQ(fraction.taxPerChild, own + u);
    // The sample's third child is the first to die's alone: it acquires the first stage and no own share.
    ASSERT_EQ(n1, n2 + 1);
    EXPECT_EQ(fraction.taxChildren, n1 * u + n2 * own);
    EXPECT_EQ(fraction.taxChildren, second.BelastingKinderen);
    EXPECT_EQ(fraction.childExemption, data.GeindexeerdeBedragen[giKindOvl2]);

    // Without it: the expected part of the first death's estate beside the stored per-child figures.
    const SecondDeathChildFigures plain = SecondDeathChildTax(data, calc.Parameters(), 3);
    const std::int32_t expected = TruncAmount(static_cast<Ext>(data.Scenarios[3].ErfenisOvl1) / n1);
    EXPECT_TRUE(plain.twoStage && !plain.survivorShare);
    EXPECT_EQ(plain.expected, expected);
    EXPECT_EQ(plain.expectedTax, calc.ChildTax(2, expected));
    EXPECT_EQ(plain.taxPerChild, data.ScenarioResultaten[3].Ovl2.ErfbelastingPerKind);

    // Any other testament: the stored figures and nothing expected.
    const SecondDeathChildFigures other = SecondDeathChildTax(data, calc.Parameters(), 1);
    EXPECT_FALSE(other.twoStage);
    EXPECT_EQ(other.expected, 0);
    EXPECT_EQ(other.childExemption, data.ScenarioResultaten[1].Ovl2.VrijstellingKind);
    EXPECT_EQ(other.taxChildren, data.ScenarioResultaten[1].Ovl2.BelastingKinderen);
    EXPECT_EQ(std::memcmp(before.get(), &data, sizeof(TMvarsData)), 0);
}

TEST_F(ReportFigures, GrandchildrenAtTheChildsDeath)
{
    const auto before = std::make_unique<TMvarsData>(data);
    std::int32_t marginal = 0;
    const auto tax = [this, &marginal](std::int64_t share) {
        return calc.TaxInBracketsTotal(static_cast<std::int32_t>(share - calc.Parameters().childExemption), 1,
                                       marginal);
    };
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        const std::int64_t g =
            data.Kinderen[c].GebDatum.empty() ? 0 : std::max(0, data.Kinderen[c].Kleinkinderen.get());
        const std::int64_t gross = data.ScenarioResultaten[4].Ovl1.AandeelPerKind;
        // The Ik-opa scenario: the child owes each grandchild the claim of the testament.
        const GrandchildFigures ikOpa = GrandchildrenAtChildDeath(data, calc.Parameters(), 4, c);
        EXPECT_EQ(ikOpa.grandchildren, g);
        if (g > 0) {
            const std::int64_t debt = std::int64_t{data.IkOpaRegels[4][c][ikopa::Vordering]} * g;
            const auto share = static_cast<std::int64_t>(std::trunc(static_cast<Ext>(gross - debt) / g + 0.001L));
            EXPECT_EQ(ikOpa.debt, debt);
            EXPECT_EQ(ikOpa.share, share);
            EXPECT_EQ(ikOpa.tax, tax(share) * g);
        }
        // Another scenario: the child's whole acquisition goes to its grandchildren.
        const GrandchildFigures other = GrandchildrenAtChildDeath(data, calc.Parameters(), 1, c);
        if (g > 0) {
            const std::int64_t acquisition = data.ScenarioResultaten[1].Ovl1.AandeelPerKind;
            const auto share = static_cast<std::int64_t>(std::trunc(static_cast<Ext>(acquisition) / g + 0.001L));
            EXPECT_EQ(other.debt, 0);
            EXPECT_EQ(other.share, share);
            EXPECT_EQ(other.tax, tax(share) * g);
        }
    }
    EXPECT_GT(GrandchildrenAtChildDeath(data, calc.Parameters(), 4, 1).grandchildren, 0)
        << "the sample has grandchildren";
    EXPECT_EQ(std::memcmp(before.get(), &data, sizeof(TMvarsData)), 0);
}

// The Ik-opa testament at the child's death: a claim beyond the estate leaves a negative share, which is taxed as
// nothing; no grandchildren count as one.
TEST_F(ReportFigures, IkOpaAtTheChildsDeath)
{
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 0;
    data.Getallen[getal::IkOpaBezitGrootouder] = 100000;
    data.Getallen[getal::IkOpaLegaatKleinkind] = 150000;
    const IkOpaChildDeathFigures f = IkOpaAtChildDeath(data, calc.Parameters());
    EXPECT_EQ(f.grandchildren, 1);
    EXPECT_EQ(f.net, -50000);
    EXPECT_EQ(f.share, -49999);
    EXPECT_EQ(f.taxLegacy, 0);
    std::int32_t marginal = 0;
    EXPECT_EQ(f.taxCharge, calc.TaxInBracketsTotal(150000 - 49999 - calc.Parameters().childExemption, 1, marginal));
}
