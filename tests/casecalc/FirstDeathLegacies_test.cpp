// Legacies per grandchild at the first death and the survivor's top-up legacy: a legacy the children bear is a
// charge on each heir's share and goes only to the grandchildren of the first to die's heirs; a top-up is never
// below nothing nor above what is left. Each family is a record of its own with a context of its own.
#include "base/StrTypes.h"
#include "base/clock.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcScenario.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

class FirstDeathLegaciesTest : public ::testing::Test
{
protected:
    static std::int32_t ChildTaxOf(Household& h, int death, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.ChildTax(death, amount);
    }
    static std::int32_t GrandchildTaxOf(Household& h, int death, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.GrandchildTax(death, amount);
    }

private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

struct Shape
{
    const char* name;
    std::function<void(Household&)> make;
    std::int32_t legatees; // the grandchildren of the first to die's heirs
};

// Parent 1 dies first. Cees is parent 1's child alone, Dirk parent 2's: Dirk and his three grandchildren take no
// part at the first death. Bert died before his parents; his two grandchildren take his place.
const Shape kShapes[] = {
    {"joint children", [](Household& h) { h.child("Anna", "01011975", 2).child("Bert", "01011977", 1); }, 3},
    {"a blended family",
     [](Household& h) {
         h.child("Anna", "01011975", 2).child("Cees", "01011977", 1, 1).child("Dirk", "01011979", 3, 2);
     },
     3},
    {"a represented branch", [](Household& h) { h.child("Anna", "01011975", 2).child("Bert (+)", "01011977", 2); }, 4},
};

std::unique_ptr<Household> Family(const Shape& shape, const char* letters, const char* borneBy, std::int32_t legacy,
                                  const char* topUp = "")
{
    auto h = std::make_unique<Household>();
    h->partner().joint(2000000).yearsBetween(0);
    shape.make(*h);
    h->letters(letters);
    for (int s = 1; s <= kScenarios; ++s) {
        TScenarioRecord& S = h->data().Scenarios[s];
        S.LegaatKleinkinderenOvl1 = *borneBy == '\0' ? 0 : legacy;
        S.LegaatTlvOvl1 = borneBy;
        S.AfvullegaatOptimalisatie = topUp;
    }
    h->calc();
    return h;
}

bool SameResults(const Household& a, const Household& b, int s)
{
    const TScenarioRecord& x = a.data().Scenarios[s];
    const TScenarioRecord& y = b.data().Scenarios[s];
    return std::memcmp(&a.data().ScenarioResultaten[s], &b.data().ScenarioResultaten[s], sizeof(TScenarioResultaat)) ==
               0 &&
           x.AfvulGebruikt == y.AfvulGebruikt && x.BezitLLNaBelasting == y.BezitLLNaBelasting &&
           x.VorderingKinderen == y.VorderingKinderen && x.BezitOvl2 == y.BezitOvl2 &&
           std::memcmp(&a.data().IkOpaRegels[s], &b.data().IkOpaRegels[s], sizeof(a.data().IkOpaRegels[s])) == 0;
}

} // namespace

// Every letter, every family shape, no legacy, legacies the estate bears ("n") and legacies the children bear
// ("k"), with and without a top-up search, checked by relations: the first death hands out what the first to die
// leaves and nothing below zero; a legacy goes to the heirs' grandchildren only, never above what it is left from,
// and a larger one changes no figure; a legacy the children bear leaves the survivor where it was: what the survivor
// pays the grandchildren comes off the claims, exactly, and with no years between the deaths the second death is
// the same as without the legacy; a top-up is never below nothing nor above what is left beside the legacies.
TEST_F(FirstDeathLegaciesTest, EveryLetterShapeAndLegacyHandsOutWhatIsLeftOnce)
{
    const std::int32_t legacy = 40000;
    const std::int32_t huge = 9000000;
    for (const Shape& shape : kShapes)
        for (const char* letters : {"WZGOVTAI", "P"})
            for (const char* topUp : {"", "t", "v"}) {
                const auto none = Family(shape, letters, "", legacy, topUp);
                for (const char* borneBy : {"n", "k"})
                    for (const std::int32_t amount : {legacy, huge}) {
                        const auto h = Family(shape, letters, borneBy, amount, topUp);
                        const TMvarsData& d = h->data();
                        EXPECT_EQ(LegateesAtFirstDeath(d), shape.legatees) << shape.name;
                        for (int s = 1; s <= static_cast<int>(std::strlen(letters)); ++s) {
                            SCOPED_TRACE(testing::Message() << shape.name << ", " << h->letter(s) << ", borne by "
                                                            << borneBy << ", " << amount << ", top-up " << topUp);
                            const TScenarioRecord& S = d.Scenarios[s];
                            const TScenarioHelft& f = h->first(s);
                            const std::int64_t left = std::max(0, S.ErfenisOvl1.get());
                            const std::int64_t n1 = 2;
                            const bool charged = *borneBy == 'k';
                            const std::int64_t estateLegacies =
                                charged ? 0
                                        : std::int64_t{FirstDeathLegacyPerGrandchild(d, S)} * LegateesAtFirstDeath(d);
                            // What the first to die leaves is handed out once, less a euro a share for the division.
                            const std::int64_t out = std::int64_t{f.VerkrijgingLL} + n1 * f.VerkrijgingPerKind;
                            EXPECT_LE(out + estateLegacies, left);
                            EXPECT_GE(out + estateLegacies, left - n1 - 1);
                            EXPECT_LE(FirstDeathLegacyPerGrandchild(d, S), amount);
                            // The top-up fits beside the full-ownership part and the legacies the estate bears.
                            EXPECT_GE(S.AfvulGebruikt, 0);
                            EXPECT_LE(S.AfvulGebruikt + std::int64_t{S.VolEigendomLL} + estateLegacies, left);
                            // Nothing below zero.
                            for (const std::int32_t v :
                                 {f.VerkrijgingLL.get(), f.VerkrijgingPerKind.get(), f.LegatenTlvKinderen.get(),
                                  f.LegaatKleinkind.get(), f.BelastingKleinkind.get(), f.BelastingKleinkinderen.get(),
                                  f.BelastingKinderen.get(), f.Erfbelasting.get(), S.BezitLLNaBelasting.get(),
                                  S.VorderingKinderen.get(), S.BezitOvl2.get(), h->second(s).Erfbelasting.get()})
                                EXPECT_GE(v, 0);
                            if (charged && f.LegaatTlvKinderen) {
                                // Each heir acquires its share less what its grandchildren receive of it, each no more
                                // than the entered legacy; the tax shown is that of what a grandchild receives.
                                std::int64_t paid = 0;
                                for (int i = 1; i <= kChildren; ++i) {
                                    if (!IsHeirAtFirstDeath(d, i) || d.Plaatsvervulling[i] > 0)
                                        continue;
                                    EXPECT_GE(f.ErfenisPerKind[i], 0) << i;
                                    const std::int64_t given = f.VerkrijgingPerKind - f.ErfenisPerKind[i];
                                    const std::int32_t g = d.Kinderen[i].Kleinkinderen;
                                    EXPECT_LE(given, std::int64_t{amount} * g) << i;
                                    paid += given;
                                }
                                EXPECT_EQ(f.LegatenTlvKinderen, paid);
                                EXPECT_LE(f.LegaatKleinkind, amount);
                                EXPECT_EQ(f.BelastingKleinkind, GrandchildTaxOf(*h, 1, f.LegaatKleinkind));
                            } else if (charged) {
                                EXPECT_EQ(f.LegatenTlvKinderen, 0);
                                EXPECT_EQ(f.BelastingKleinkind, 0) << "no tax on a legacy nobody receives";
                            }
                            // A legacy the children bear leaves the survivor as it was: what it pays the
                            // grandchildren comes off the claims it owes, exactly.
                            if (charged && *topUp == '\0' && h->letter(s) != "P") {
                                const TScenarioRecord& N = none->data().Scenarios[s];
                                const TScenarioHelft& nf = none->first(s);
                                EXPECT_EQ(f.VerkrijgingLL, nf.VerkrijgingLL);
                                EXPECT_EQ(std::int64_t{S.BezitLLNaBelasting} - S.VorderingKinderen,
                                          std::int64_t{N.BezitLLNaBelasting} - N.VorderingKinderen);
                                EXPECT_EQ(S.BezitOvl2, N.BezitOvl2);
                                const std::string l = h->letter(s);
                                if (l == "W" || l == "Z") {
                                    // The survivor pays the children's tax out of their claims too.
                                    EXPECT_EQ(std::int64_t{N.VorderingKinderen} + nf.BelastingKinderen -
                                                  (std::int64_t{S.VorderingKinderen} + f.BelastingKinderen),
                                              f.LegatenTlvKinderen);
                                } else if (l == "O") {
                                    EXPECT_EQ(std::int64_t{N.VorderingKinderen} - S.VorderingKinderen,
                                              f.LegatenTlvKinderen);
                                } else {
                                    EXPECT_EQ(S.VorderingKinderen, 0);
                                }
                            }
                        }
                        // A legacy above what it is left from changes no figure when it grows.
                        if (amount == huge) {
                            const auto larger = Family(shape, letters, borneBy, 2 * huge, topUp);
                            for (int s = 1; s <= static_cast<int>(std::strlen(letters)); ++s)
                                EXPECT_TRUE(SameResults(*h, *larger, s))
                                    << shape.name << ", " << h->letter(s) << ", borne by " << borneBy;
                        }
                    }
            }
}

// The children's grandchildren receive legacies at the first death through the first to die's heirs only: the
// survivor's own child's grandchildren change no figure of that death, whoever bears the legacies. 1.000.000
// joint, Dirk joint with two grandchildren, Anna parent 2's alone with none or three, 20.000 a grandchild.
TEST_F(FirstDeathLegaciesTest, LegaciesGoThroughTheFirstToDiesHeirsOnly)
{
    for (const char* borneBy : {"n", "k"})
        for (const char* letters : {"WZGOVTAI", "P"}) {
            const auto calc = [&](std::int32_t annasGrandchildren) {
                auto h = std::make_unique<Household>();
                h->partner().joint(1000000).yearsBetween(0);
                h->child("Dirk", "01011975", 2).child("Anna", "01011977", annasGrandchildren, 2).letters(letters);
                for (int s = 1; s <= kScenarios; ++s) {
                    h->data().Scenarios[s].LegaatKleinkinderenOvl1 = 20000;
                    h->data().Scenarios[s].LegaatTlvOvl1 = borneBy;
                }
                h->calc();
                return h;
            };
            const auto without = calc(0);
            const auto with = calc(3);
            for (int s = 1; s <= static_cast<int>(std::strlen(letters)); ++s) {
                SCOPED_TRACE(testing::Message() << with->letter(s) << ", borne by " << borneBy);
                EXPECT_EQ(std::memcmp(&with->first(s), &without->first(s), sizeof(TScenarioHelft)), 0);
                EXPECT_EQ(with->data().Scenarios[s].BezitLLNaBelasting,
                          without->data().Scenarios[s].BezitLLNaBelasting);
                EXPECT_EQ(with->data().Scenarios[s].VorderingKinderen, without->data().Scenarios[s].VorderingKinderen);
            }
            // Under W the survivor's share is the half of what the first to die leaves after Dirk's two
            // legacies: (500.000 - 2 x 20.000) / 2 = 230.000.
            if (*borneBy == 'n' && std::string(letters) != "P") {
                EXPECT_EQ(with->data().Scenarios[1].ErfdeelLL, 230000);
            }
        }
}

// A legacy the children bear under "Wettelijke verdeling", worked by hand. 2.000.000 joint, Anna and Bert joint
// with two grandchildren each, 50.000 a grandchild borne by the children. The first to die leaves 1.000.000; the
// survivor takes a third, Trunc(1.000.000 / 3) = 333.333, and each child a claim of Trunc(666.667 / 2) = 333.333
// (6 % compound claim interest: no discount). Each child acquires 333.333 less its grandchildren's 2 x 50.000 =
// 233.333, taxed on 233.333 - 21.559 = 211.774: 13.042 on the first 130.425 and 20 % of the 81.349 above,
// 16.269, together 29.311. The survivor pays the four legacies, 200.000, out of the claims and the children's tax
// too, so the claims are 2 x 333.333 - 2 x 29.311 - 200.000 = 408.044. Without the legacies each child pays
// 49.311 on 333.333 and the claims are 568.044: the survivor's estate less the claims is the same either way.
TEST_F(FirstDeathLegaciesTest, AClaimIsLoweredByTheLegaciesItsHeirBears)
{
    const auto calc = [](const char* borneBy, const char* letters, const char* interest = "s") {
        auto h = std::make_unique<Household>();
        h->partner().joint(2000000).child("Anna", "01011975", 2).child("Bert", "01011977", 2).letters(letters);
        for (int s = 1; s <= kScenarios; ++s) {
            h->data().Scenarios[s].LegaatKleinkinderenOvl1 = *borneBy ? 50000 : 0;
            h->data().Scenarios[s].LegaatTlvOvl1 = borneBy;
            h->data().Scenarios[s].RenteSoort = interest;
        }
        h->calc();
        return h;
    };
    const auto none = calc("", "WZ");
    const auto h = calc("k", "WZ");
    EXPECT_EQ(ChildTaxOf(*h, 1, 233333), 29311);
    EXPECT_EQ(ChildTaxOf(*h, 1, 333333), 49311);
    EXPECT_EQ(h->first(1).AandeelPerKind, 333333);
    EXPECT_EQ(h->first(1).ErfenisPerKind[1], 233333);
    EXPECT_EQ(h->first(1).BelastingKinderen, 2 * 29311);
    EXPECT_EQ(h->first(1).LegatenTlvKinderen, 200000);
    EXPECT_EQ(h->data().Scenarios[1].VorderingKinderen, 408044);
    EXPECT_EQ(none->data().Scenarios[1].VorderingKinderen, 568044);
    EXPECT_EQ(h->data().Scenarios[1].BezitLLNaOvl1, 2000000 - 200000);
    // With 6 % simple interest the claims are worth less than their face value: 581.660 without the legacies and
    // 200.000 less with them, where the survivor's paying the legacies once left them whole at 621.660.
    const auto simpleNone = calc("", "W", "e");
    const auto simple = calc("k", "W", "e");
    EXPECT_EQ(simpleNone->data().Scenarios[1].VorderingKinderen, 581660);
    EXPECT_EQ(simple->data().Scenarios[1].VorderingKinderen, 421660);
    // "Geen testament": the children's share is taxed once, less the legacies, and the grandchildren on theirs.
    const TScenarioHelft& z = h->first(2);
    EXPECT_EQ(z.BelastingKinderen, 2 * ChildTaxOf(*h, 1, z.VerkrijgingPerKind - 100000));
    EXPECT_EQ(z.BelastingKleinkinderen, 4 * GrandchildTaxOf(*h, 1, 50000));
}

// A small family: 100.000 joint, Anna joint with four grandchildren, 60.000 a grandchild borne by the
// children. Anna's share is all her grandchildren receive, each a quarter of it; nobody is taxed on more and the
// survivor keeps its own half whatever the legacy. A 9.000.000 legacy gives the same figures.
TEST_F(FirstDeathLegaciesTest, ALegacyAboveTheHeirsShareIsCutToIt)
{
    for (const std::int32_t legacy : {60000, 9000000}) {
        Household h;
        h.partner().joint(100000).yearsBetween(0).child("Anna", "01011975", 4).letters("WZOIT");
        for (int s = 1; s <= 5; ++s) {
            h.data().Scenarios[s].LegaatKleinkinderenOvl1 = legacy;
            h.data().Scenarios[s].LegaatTlvOvl1 = "k";
        }
        h.data().Scenarios[5].ErfdeelLLTeller = 0;
        h.data().Scenarios[5].ErfdeelLLNoemer = 0;
        h.calc();
        for (int s = 1; s <= 4; ++s) {
            SCOPED_TRACE(testing::Message() << h.letter(s) << ", " << legacy);
            const TScenarioHelft& f = h.first(s);
            const std::int32_t each = f.VerkrijgingPerKind / 4;
            EXPECT_EQ(f.LegaatKleinkind, each);
            EXPECT_EQ(f.LegatenTlvKinderen, 4 * each);
            EXPECT_EQ(f.ErfenisPerKind[1], f.VerkrijgingPerKind - 4 * each);
            EXPECT_EQ(f.BelastingKinderen, 0);
            EXPECT_EQ(f.BelastingKleinkinderen, 4 * GrandchildTaxOf(h, 1, each));
            EXPECT_GE(h.data().Scenarios[s].BezitLLNaBelasting, 0);
            EXPECT_EQ(CutLegaciesText(h.data(), s),
                      "(legaten beperkt tot de erfenis: \x80 " + Trim(FormatThousands64(each, 10)) + " per kleinkind)");
        }
        // Z: a half of 50.000 less the fictitious usufruct; I: what the Ik-vader amount leaves Anna.
        EXPECT_EQ(h.first(2).VerkrijgingPerKind, 14500);
        EXPECT_EQ(h.first(4).VerkrijgingPerKind, 29000);
        // T without a share fraction leaves Anna nothing at the first death, so her grandchildren get nothing either.
        EXPECT_EQ(h.first(5).VerkrijgingPerKind, 0);
        EXPECT_EQ(h.first(5).BelastingKleinkinderen, 0);
        EXPECT_EQ(CutLegaciesText(h.data(), 5), "(legaten beperkt tot de erfenis: \x80 0 per kleinkind)");
    }
}

// The top-up searches: a top-up is never below nothing, never more than what is left beside the legacies the estate
// bears, and an estate with more debts than assets gives nobody anything, search or not.
TEST_F(FirstDeathLegaciesTest, TopUpSearchesStayWithinWhatIsLeft)
{
    // 46.000 joint, one joint child: the child's 23.000 is below nothing but its exemption; no top-up.
    {
        Household plain;
        plain.partner().joint(46000).yearsBetween(0).child("Anna").letters("WGVAI").calc();
        Household h;
        h.partner().joint(46000).yearsBetween(0).child("Anna").letters("WGVAI");
        for (int s = 1; s <= 5; ++s)
            h.data().Scenarios[s].AfvullegaatOptimalisatie = "v";
        h.calc();
        for (int s = 1; s <= 5; ++s) {
            SCOPED_TRACE(h.letter(s));
            EXPECT_EQ(h.data().Scenarios[s].AfvulGebruikt, 0);
            EXPECT_EQ(h.data().Scenarios[s].BezitLLNaBelasting, plain.data().Scenarios[s].BezitLLNaBelasting);
        }
    }
    // 2.000.000 joint, Anna with four grandchildren, 250.000 a grandchild borne by the estate: the legacies take
    // all the first to die leaves, so the survivor keeps its own 1.000.000 and the tariff search finds nothing.
    {
        Household h;
        h.partner().joint(2000000).yearsBetween(0).child("Anna", "01011975", 4).letters("GA");
        for (int s = 1; s <= 2; ++s) {
            h.data().Scenarios[s].LegaatKleinkinderenOvl1 = 250000;
            h.data().Scenarios[s].LegaatTlvOvl1 = "n";
            h.data().Scenarios[s].AfvullegaatOptimalisatie = "t";
        }
        h.calc();
        for (int s = 1; s <= 2; ++s) {
            SCOPED_TRACE(h.letter(s));
            EXPECT_EQ(h.data().Scenarios[s].AfvulGebruikt, 0);
            EXPECT_EQ(h.first(s).VerkrijgingLL, 0);
            EXPECT_EQ(h.data().Scenarios[s].BezitLLNaBelasting, 1000000);
        }
    }
    // 100.000 joint and 300.000 joint debts: the first to die leaves debts only.
    for (const char* letters : {"GAP", "WZOVTI"}) {
        Household h;
        h.partner().joint(100000).asset(bgGezamenlijk, bezitrij::OverigeSchulden, 300000).yearsBetween(0);
        h.child("Anna").child("Bert (+)", "01011977", 2).letters(letters);
        for (int s = 1; s <= kScenarios; ++s)
            h.data().Scenarios[s].AfvullegaatOptimalisatie = "t";
        h.calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(letters)); ++s) {
            SCOPED_TRACE(h.letter(s));
            EXPECT_EQ(h.data().Scenarios[s].AfvulGebruikt, 0);
            EXPECT_EQ(h.first(s).VerkrijgingLL, 0);
            EXPECT_EQ(h.first(s).VerkrijgingPerKind, 0);
            EXPECT_EQ(h.first(s).Erfbelasting, 0);
            for (int i = 0; i <= 8; ++i)
                for (const int k :
                     {ikopa::Vordering, ikopa::Verkrijging, ikopa::Belastbaar, ikopa::Belasting, ikopa::Totaal})
                    EXPECT_EQ(h.data().IkOpaRegels[s][i][k], 0) << i << ", " << k;
        }
    }
}
