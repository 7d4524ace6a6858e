// Whole-case faults found by working cases out from the law: a case without a partner, a grandchildren's legacy
// borne by the estate taken off twice, and Ik-opa children without grandchildren inheriting tax-free.

#include "casecalc/TmCalcScenario.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/VormVelden.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kLegacy = 15000; // per grandchild, at the first death

struct Setup
{
    bool partner;
    bool chargedToChildren;
    std::int32_t grandchildrenPerChild;
};

// Two joint children, no years to the first death (the calculation date has passed), no gifts, income or
// growth. With a partner: community of property over 840,000 of joint assets, so the first to die leaves
// 420,000. Without: parent 1 alone with 300,000 of own assets. The amounts divide evenly, so every share is
// exact. Every scenario gets letter `letter`.
void LoadCase(TMvarsData& data, const Setup& c, const char* letter)
{
    data.Str40[str40::NaamOuder1] = "Jan";
    data.Str40[str40::GebDatumOuder1] = "12041952";
    data.Str40[str40::GeslachtOuder1] = "m";
    if (c.partner) {
        data.Str40[str40::NaamOuder2] = "Marie";
        data.Str40[str40::GebDatumOuder2] = "03091956";
        data.Str40[str40::GeslachtOuder2] = "v";
    }
    data.Str40[str40::Berekeningsdatum] = "01072022";
    data.Str40[str40::Sterftetafel] = "b";
    data.Kar1[kar1::Huwelijksregime] = "g";
    data.Kar1[kar1::WieEerst] = "1";
    data.Kar1[kar1::PensioenMaximeren] = "j";
    data.Kar1[kar1::RenteSoort] = "e";
    const char* births[] = {"05061980", "17021983"};
    for (int i = 1; i <= 2; ++i) {
        data.Kinderen[i].ErftVan = 0;
        data.Kinderen[i].GebDatum = births[i - 1];
        data.Kinderen[i].Kleinkinderen = c.grandchildrenPerChild;
    }
    if (c.partner)
        data.Bezit[bgGezamenlijk][9].Waarde = 840000;
    else
        data.Bezit[bgOuder1][9].Waarde = 300000;
    data.Getallen[getal::JarenTussenIngevoerd] = 20;
    data.RentePercVordering = 6.0L;
    for (int s = 1; s <= kScenarios; ++s) {
        TScenarioRecord& S = data.Scenarios[s];
        S.TestamentLetter = letter;
        S.RentePercVorderingKinderen = 4.0L;
        S.RenteSoort = "e";
        S.PercVolEigendomLL = 10.0L;
        S.RenteOptimalisatie = "n";
        S.LegaatKleinkinderenOvl1 = kLegacy;
        S.LegaatTlvOvl1 = c.chargedToChildren ? "k" : "n";
        if (std::string(letter) == "T") {
            S.ErfdeelLLTeller = 1;
            S.ErfdeelLLNoemer = 2;
        }
    }
}

// What the children acquire outright or in bare ownership at the first death; a claim is neither.
std::int32_t ChildrenOutright(int code, const TScenarioHelft& h, std::int32_t n1, bool partner)
{
    const bool claims = code == stWettelijk || code == stGeenTestament || code == stOBV;
    return partner && claims ? 0 : n1 * h.AandeelPerKind;
}

// The codes whose children bear a legacy charged to them out of the part they hold themselves; under the others
// the children hold a claim and the survivor pays the legacy out of it.
bool ChildrenBearChargedLegacy(int code)
{
    return code == stGelijkeErfdelen || code == stVruchtgebruik || code == stTweetraps || code == stNietStandaard ||
           code == stIkVader || code == stIkOpa;
}

} // namespace

class WholeCaseFaults : public CalcTest
{
protected:
    const TScenarioHelft& H(int s) { return data.ScenarioResultaten[s].Ovl1; }
};

// At the first death: the survivor's estate after it + what the children acquire outright or in bare ownership
// + the grandchildren's legacies = the estate before it, each legacy counted once. Without a partner the
// children who inherit share the whole estate equally under every letter.
TEST_F(WholeCaseFaults, FirstDeathAccountsForTheEstateOnceUnderEveryLetter)
{
    const char* letters[] = {"W", "Z", "G", "O", "V", "T", "A", "I", "P"};
    for (const char* letter : letters) {
        for (const bool partner : {true, false}) {
            for (const bool charged : {false, true}) {
                for (const std::int32_t grandchildren : {0, 2}) {
                    SCOPED_TRACE(std::string(letter) + (partner ? " with partner" : " without partner") +
                                 (charged ? ", legacy charged to the children" : ", legacy borne by the estate") +
                                 ", " + std::to_string(grandchildren) + " grandchildren per child");
                    data = TMvarsData{};
                    InitRecordDefaults(data);
                    LoadCase(data, {partner, charged, grandchildren}, letter);
                    calc.RecalcCase(ClaimRates::Derive);
                    calc.CalcScenarios();

                    const TScenarioRecord& S = data.Scenarios[1];
                    const TScenarioHelft& h = H(1);
                    const int code = S.TestamentCode;
                    const std::int32_t n1 = data.Uitgangssituatie.KinderenOvl1;
                    ASSERT_EQ(n1, 2);
                    const std::int32_t legacies = 2 * grandchildren * kLegacy;
                    const bool legacyInChildren = charged && (!partner || ChildrenBearChargedLegacy(code));
                    const std::int32_t legaciesOutside = legacyInChildren ? 0 : legacies;
                    EXPECT_EQ(S.BezitLLNaOvl1 + ChildrenOutright(code, h, n1, partner) + legaciesOutside, S.BezitOvl1);
                    if (!partner) {
                        EXPECT_EQ(S.BezitOvl1, 300000);
                        EXPECT_EQ(h.AandeelPerKind, (300000 - (charged ? 0 : legacies)) / 2);
                        EXPECT_EQ(h.VerkrijgingPerKind, h.AandeelPerKind);
                        EXPECT_EQ(h.VerkrijgingLL, 0);
                        EXPECT_EQ(h.ErfbelastingLL, 0);
                        EXPECT_EQ(h.VruchtgebruikWaarde, 0);
                        EXPECT_EQ(S.VolEigendomLL, 0);
                        EXPECT_EQ(S.AfvulGebruikt, 0);
                        EXPECT_EQ(S.VorderingKinderen, 0);
                        EXPECT_EQ(S.BezitLLNaBelasting, 0);
                    }
                }
            }
        }
    }
}

// Parent 1 alone, two children, 300,000 of own assets, 2022: each child acquires 150,000 and pays 10 % of
// 150,000 - 21,559 (Successiewet 1956 art. 32 lid 1 sub 4 and art. 24) = 12,844, in every testament form under
// both regimes and under every scenario letter.
TEST_F(WholeCaseFaults, CaseWithoutPartnerTaxesEachChildOnHalfTheEstateEverywhere)
{
    const char* letters[] = {"W", "Z", "G", "O", "V", "T", "A", "I", "P"};
    for (const char* letter : letters) {
        SCOPED_TRACE(letter);
        data = TMvarsData{};
        InitRecordDefaults(data);
        LoadCase(data, {false, false, 0}, letter);
        data.Kar1[kar1::AfvulOptimalisatie] = "t"; // a top-up search would have no survivor to fill
        calc.RecalcCase(ClaimRates::Derive);
        calc.CalcScenarios();
        EXPECT_EQ(H(1).VerkrijgingPerKind, 150000);
        EXPECT_EQ(H(1).ErfbelastingPerKind, 12844);
        EXPECT_EQ(H(1).BelastingKinderen, 2 * 12844);
        EXPECT_EQ(H(1).Erfbelasting, 2 * 12844);
        for (int r = 0; r < kRegimes; ++r) {
            for (int f = 1; f <= kForms; ++f) {
                SCOPED_TRACE("regime " + std::to_string(r) + ", form " + std::to_string(f));
                const TVormResultaat& v = data.VormResultaten[r][f];
                EXPECT_EQ(v[vvNalatenschap], 300000);
                EXPECT_EQ(v[vvErfdeelPartner], 0);
                EXPECT_EQ(v[vvPerKindOvl1], 150000);
                EXPECT_EQ(v[vvBelastingPartner], 0);
                EXPECT_EQ(v[KindVeld(vvBelastingKindOvl1, 1)], 12844);
                EXPECT_EQ(v[KindVeld(vvBelastingKindOvl1, 2)], 12844);
                EXPECT_EQ(v[vvBelastingOvl1], 2 * 12844);
                // One death: nothing happens at a second one.
                EXPECT_EQ(v[vvBelastingKinderenOvl2], 0);
                EXPECT_EQ(v[vvBelastingTotaal], 2 * 12844);
                EXPECT_EQ(data.Afvullegaten[r][f], 0);
            }
        }
    }
}

// Ik-opa without any grandchildren leaves every child its whole share, taxed as under equal shares.
TEST_F(WholeCaseFaults, IkOpaWithoutGrandchildrenEqualsEqualSharesAtTheFirstDeath)
{
    for (const bool partner : {true, false}) {
        SCOPED_TRACE(partner ? "with partner" : "without partner");
        data = TMvarsData{};
        InitRecordDefaults(data);
        LoadCase(data, {partner, false, 0}, "G");
        data.Scenarios[2].TestamentLetter = "P";
        calc.RecalcCase(ClaimRates::Derive);
        calc.CalcScenarios();
        TScenarioHelft g = H(1);
        TScenarioHelft p = H(2);
        EXPECT_EQ(p.BelastingKinderen, 2 * g.ErfbelastingPerKind);
        EXPECT_GT(p.BelastingKinderen, 0);
        // The Ik-opa working values exist only under Ik-opa; everything else is the same, byte for byte.
        for (TScenarioHelft* half : {&g, &p}) {
            std::memset(&half->IkOpaDeelKind, 0, sizeof half->IkOpaDeelKind);
            std::memset(&half->IkOpaBelastbaar, 0, sizeof half->IkOpaBelastbaar);
            std::memset(&half->IkOpaBelastingKind, 0, sizeof half->IkOpaBelastingKind);
        }
        EXPECT_EQ(std::memcmp(&g, &p, sizeof g), 0);
        EXPECT_EQ(data.Scenarios[2].BezitLLNaOvl1, data.Scenarios[1].BezitLLNaOvl1);
        EXPECT_EQ(data.Scenarios[2].BezitLLNaBelasting, data.Scenarios[1].BezitLLNaBelasting);
        EXPECT_EQ(data.Scenarios[2].VorderingKinderen, data.Scenarios[1].VorderingKinderen);
    }
}
