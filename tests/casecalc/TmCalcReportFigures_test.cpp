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

TEST_F(ReportFigures, TheTwoStageTestamentsChildrenPayOnTheirShareAndTheirStage)
{
    const auto before = std::make_unique<TMvarsData>(data);
    const std::int32_t n1 = data.Uitgangssituatie.KinderenOvl1;
    const std::int32_t n2 = data.Uitgangssituatie.KinderenOvl2;
    ASSERT_GT(n1, 0);
    ASSERT_GT(n2, 0);
    for (const int s : {2, 3}) {
        SCOPED_TRACE(s);
        const TScenarioRecord& S = data.Scenarios[s];
        const TScenarioHelft& first = data.ScenarioResultaten[s].Ovl1;
        const TScenarioHelft& second = data.ScenarioResultaten[s].Ovl2;
        const DeathChildFigures f = ChildrenAtDeath(data, calc.Parameters(), s, 2);
        ASSERT_TRUE(f.twoStage);
        // The stage passes out of what the survivor holds: the survivor's share under the fraction, else the whole
        // inheritance; each child of the first to die pays on it, with a fraction the part of the tax on both
        // stages together that falls on it.
        const std::int32_t passed =
            std::min(s == 2 ? first.VerkrijgingLL.get() : data.Scenarios[s].ErfenisOvl1.get(), S.BezitLLLopend.get());
        const std::int32_t v = TruncAmount(static_cast<Ext>(passed) / n1);
        EXPECT_EQ(f.stage, v);
        const std::int32_t whole = first.VerkrijgingPerKind + v;
        EXPECT_EQ(f.stageTax,
                  s == 3 ? calc.ChildTax(2, v) : TruncAmount(static_cast<Ext>(v) / whole * calc.ChildTax(2, whole)));
        EXPECT_EQ(f.share, second.VerkrijgingPerKind);
        // A joint child pays the record's tax per child, the first to die's child alone its stage's tax, and
        // together they make the record's total, with the fraction and without.
        EXPECT_TRUE(f.known);
        std::int64_t sum = 0;
        for (int c = 1; c <= kChildren; ++c) {
            if (!f.taxed[static_cast<std::size_t>(c)])
                continue;
            const bool own = IsHeirAtSecondDeath(data, c);
            EXPECT_EQ(f.tax[static_cast<std::size_t>(c)], own ? second.ErfbelastingPerKind.get() : f.stageTax) << c;
            sum += f.tax[static_cast<std::size_t>(c)];
        }
        EXPECT_EQ(sum, second.BelastingKinderen.get());
        EXPECT_EQ(f.children, n1);
    }
    // Any other testament: the record's own tax per child, and nothing of a stage.
    const DeathChildFigures other = ChildrenAtDeath(data, calc.Parameters(), 1, 2);
    EXPECT_FALSE(other.twoStage);
    EXPECT_EQ(other.stage, 0);
    EXPECT_TRUE(other.known);
    EXPECT_EQ(std::memcmp(before.get(), &data, sizeof(TMvarsData)), 0);
}

// Anna joint, Eva the first to die's child alone, Dirk the survivor's alone: at the second death of the two-stage
// testament Anna pays on her share and her stage, Eva on her stage, Dirk on his share; the three are the record's
// children's total. With a claim bearing 8 % under the legal division Eva acquires her interest above 6 % there.
TEST_F(CalcTest, EveryChildWhoAcquiresAtTheSecondDeathPaysItsOwnTax)
{
    data.Str40[str40::NaamOuder1] = "Wilma";
    data.Str40[str40::GebDatumOuder1] = "01011946";
    data.Str40[str40::GeslachtOuder1] = "v";
    data.Str40[str40::NaamOuder2] = "Gert";
    data.Str40[str40::GebDatumOuder2] = "01011948";
    data.Str40[str40::GeslachtOuder2] = "m";
    data.Str40[str40::Berekeningsdatum] = "01072022";
    data.Kar1[kar1::Huwelijksregime] = "g";
    data.Kar1[kar1::WieEerst] = "1";
    const auto child = [&](int c, const char* name, int of) {
        data.Kinderen[c].Naam = name;
        data.Kinderen[c].GebDatum = "01011975";
        data.Kinderen[c].ErftVan = of;
    };
    child(1, "Anna", 0);
    child(2, "Eva", 1);
    child(3, "Dirk", 2);
    data.Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = 2000000;
    data.Getallen[getal::JarenTussenIngevoerd] = 15;
    data.Scenarios[1].TestamentLetter = "T";
    data.Scenarios[2].TestamentLetter = "W";
    data.Scenarios[2].RentePercVorderingKinderen = 8;
    calc.RecalcCase(ClaimRates::Derive);
    calc.CalcScenarios();

    const TScenarioHelft& t = data.ScenarioResultaten[1].Ovl2;
    const DeathChildFigures two = ChildrenAtDeath(data, calc.Parameters(), 1, 2);
    ASSERT_TRUE(two.twoStage);
    ASSERT_GT(two.stageTax, 0);
    EXPECT_TRUE(two.known);
    EXPECT_EQ(two.children, 3);
    EXPECT_EQ(two.tax[1], t.ErfbelastingPerKind);
    EXPECT_EQ(two.tax[2], two.stageTax);
    EXPECT_EQ(two.tax[3], t.ErfbelastingPerKind - two.stageTax);
    EXPECT_EQ(two.tax[1] + two.tax[2] + two.tax[3], t.BelastingKinderen);

    const TScenarioHelft& w = data.ScenarioResultaten[2].Ovl2;
    ASSERT_GT(w.RenteBovenmatigPerKind, 0);
    const DeathChildFigures claims = ChildrenAtDeath(data, calc.Parameters(), 2, 2);
    EXPECT_FALSE(claims.twoStage);
    EXPECT_TRUE(claims.known);
    EXPECT_EQ(claims.children, 3);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(AcquiresAtDeath(data, 2, 2, c)) << c;
        EXPECT_EQ(claims.tax[static_cast<std::size_t>(c)], w.BelastingKind[c]) << c;
    }
    // At the first death the survivor's child alone acquires nothing.
    EXPECT_FALSE(AcquiresAtDeath(data, 2, 1, 3));
    EXPECT_EQ(ChildrenAtDeath(data, calc.Parameters(), 2, 1).children, 2);
}

TEST_F(ReportFigures, GrandchildrenAtTheChildsDeath)
{
    const auto before = std::make_unique<TMvarsData>(data);
    std::int32_t marginal = 0;
    const auto tax = [this, &marginal](std::int64_t share) {
        return calc.TaxInBracketsTotal(static_cast<std::int32_t>(share - calc.Parameters().childExemption), 1,
                                       marginal);
    };
    for (int c = 1; c <= kChildren; ++c) {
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
