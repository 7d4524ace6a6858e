// The names the pages and reports read the scenario results by: each must be the very field of the scenario
// evaluation, never a copy.

#include "casecalc/TmCalcScenarioNames.h"

#include "tests/casecalc/casefixture.h"

#include <cstddef>

namespace {

const void* at(const void* base, std::size_t offset) { return static_cast<const unsigned char*>(base) + offset; }

} // namespace

TEST(ScenarioNames, HalvesAndTotals)
{
    TScenarioResultaat& r = ScenarioResultaten[3];
    EXPECT_EQ(&Ovl1(r), &r.Helft[0]);
    EXPECT_EQ(&Ovl2(r), &r.Helft[1]);
    EXPECT_EQ(&TotaalBeideOverlijdens(r), &r.Helft[1].TotaalBeide);
    EXPECT_EQ(&PercentageHuidigBezit(r), &r.Helft[1].PercentageTotaal);

    TScenarioHelft& h = Ovl2(r);
    const TScenarioHelft& c = h;
    EXPECT_EQ(&Schenkingen(h), &h.TotaalSchenkingen);
    EXPECT_EQ(&Schenkbelasting(h), &h.TotaalSchenkbelasting);
    EXPECT_EQ(&Intering(h), &h.TotaalSparen);
    EXPECT_EQ(&ErfbelastingLL(h), &h.BelastingLL);
    EXPECT_EQ(&ErfbelastingPerKind(h), &h.BelastingPerKind);
    EXPECT_EQ(&ErfbelastingInclSchenk(c), &h.TotaalBelasting);
    EXPECT_EQ(&LegaatTlvKinderen(h), &h.PerKindBerekend);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(&ErfenisPerKind(c, j), &h.VerkrijgingKind[j]);

    EXPECT_EQ(&HuidigBezit(Uitgangssituatie), &Uitgangssituatie.TotaalBezit);
    EXPECT_EQ(&JarenTussenOvl(Uitgangssituatie), &Uitgangssituatie.JarenTussen);
    EXPECT_EQ(&AantalVerkrijgers(Uitgangssituatie), &Uitgangssituatie.DerdeVerkrijgers);
    EXPECT_EQ(&KleinkindResultaten[5][2][7], &IkOpaRegels[5][2][7]);
    EXPECT_EQ(&JarenTotTweedeOverlijden, &LevensverwachtingLangstlevende);
}

TEST(ScenarioNames, ReportNamesOfCaseValues)
{
    EXPECT_EQ(&EersteStervendeIndex, &EersteStervende);
    EXPECT_EQ(&LangstlevendeIndex, &Langstlevende);
    EXPECT_EQ(&KindIndexOvl1, &EersteKindOvl1);
    EXPECT_EQ(&KindIndexOvl2, &EersteKindOvl2);
    EXPECT_EQ(&LevensverwachtingEersteStervende, &LevensverwachtingEerste);
    EXPECT_EQ(&FactorKapitalisatie, &FactorLangstlevende);
    EXPECT_EQ(&OprentingVorderingenPerc, &WettelijkeRenteBoven6);
    EXPECT_EQ(&FictiefVruchtgebruikPerc, &RenteTekort);
    EXPECT_EQ(&DeelVruchtgebruikPerc, &LageRenteKorting);
    EXPECT_EQ(&RentePercSamengesteldKopie, &VorderingsRenteGebruikt);
    EXPECT_EQ(&FictiefVruchtgebruikScenarioPerc, &FactorMaalZes);
    EXPECT_EQ(VrijstellingKind(), FiscalParameters().childExemption);
    EXPECT_EQ(LevenstafelJaar(), CurrentFiscalYear());
}

TEST(ScenarioNames, PageNamesOfCaseValues)
{
    EXPECT_EQ(&GemWaardeOntwikkelingPerc, &WaardeOntwikkeling);
    EXPECT_EQ(&RentePercVordering, &VorderingsRente);
    EXPECT_EQ(&RentePercEnkelvoudig, &VorderingsRenteEnkelv);
    EXPECT_EQ(&RentePercSamengesteld, &VorderingsRenteSameng);
    EXPECT_EQ(&RentePercAndereVorm, &VorderingsRenteTonen);
    EXPECT_EQ(&RentePercZonderFictief, &VermijdRente);
    EXPECT_EQ(&WettelijkeRentePerc, &WettelijkeRente);
    EXPECT_EQ(&OprentingsPerc, &OprentPercentage);
    EXPECT_EQ(&DeelLangstlevendePerc, &DeelLangstlevende);
    EXPECT_EQ(&HuwVoorwaardenKolom, &VermogenGroeit);
    EXPECT_EQ(&FactorUitvoeringsbesluit, &IkOpaFactor);
    EXPECT_EQ(&AantalKinderenOvl1, &KinderenEersteOverlijden);
    EXPECT_EQ(&AantalKinderenOvl2, &KinderenTweedeOverlijden);
    EXPECT_EQ(&VrijstellingEchtgenoot(), &Mvars.GeindexeerdeBedragen[giPartnerOvl1]);
}

TEST(ScenarioNames, SixtyChildValuesFollowEachOther)
{
    TScenarioHelft& h = ScenarioResultaten[1].Helft[0];
    // The block is sixty consecutive values from PapierVordering on.
    for (int i = 0; i <= 59; ++i) {
        SCOPED_TRACE(i);
        const void* expected = at(&h.PapierVordering, 4 * static_cast<std::size_t>(i));
        EXPECT_EQ(static_cast<const void*>(&KindWaarden(h, i)), expected);
    }
    struct Case
    {
        int index;
        const I32* field;
    };
    const Case cases[] = {
        {0, &h.PapierVordering},        {1, &h.IkOpaDeelKind[1]},
        {8, &h.IkOpaDeelKind[8]},       {9, &h.VerkrijgingKind[1]},
        {16, &h.VerkrijgingKind[8]},    {17, &h.VrijstellingKind},
        {18, &h.BelastbaarKind},        {19, &h.IkOpaBelastbaar[1]},
        {26, &h.IkOpaBelastbaar[8]},    {36, &h.TariefKind},
        {37, &h.BelastingPerKind},      {38, &h.BelastingKindVoorPapier},
        {39, &h.BelastingKindNaPapier}, {40, &h.IkOpaBelastingKind[1]},
        {47, &h.IkOpaBelastingKind[8]}, {48, &h.BelastingKind[1]},
        {55, &h.BelastingKind[8]},      {56, &h.BelastingKinderen},
        {57, &h.BelastingKleinkind},    {58, &h.BelastingKleinkinderen},
        {59, &h.Erfbelasting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(&KindWaarden(h, c.index), c.field);
    }
    const std::string message = messageOf<RangeError>([&] { (void)KindWaarden(h, 60); });
    EXPECT_THAT(message, ::testing::HasSubstr("0..59"));
    EXPECT_THROW((void)KindWaarden(h, -1), RangeError);
}

TEST(ScenarioNames, ScenarioInputsLieAtTheirCaseFileOffsets)
{
    TScenarioRecord& S = Scenarios[2];
    // Offsets of the scenario record in the case file.
    struct Case
    {
        const char* name;
        const void* field;
        std::size_t offset;
    };
    const Case cases[] = {
        {"JaarSchenkingVoorOvl1", &JaarSchenkingVoorOvl1(S), 82},
        {"JaarInkomstenVoorOvl1", &JaarInkomstenVoorOvl1(S), 96},
        {"JaarUitgavenVoorOvl1", &JaarUitgavenVoorOvl1(S), 100},
        {"TestamentLetter", &S.TestamentLetter, 112},
        {"TestamentCode", &S.TestamentCode, 114},
        {"ErfenisOvl1", &S.ErfenisOvl1, 115},
        {"AfvullegaatOptimalisatie", &AfvullegaatOptimalisatie(S), 119},
        {"AfvullegaatBedrag", &AfvullegaatBedrag(S), 121},
        {"LegaatKleinkinderenOvl1", &LegaatKleinkinderenOvl1(S), 125},
        {"PercVolEigendomLL", &S.PercVolEigendomLL, 137},
        {"ErfdeelLLTeller", &ErfdeelLLTeller(S), 147},
        {"ErfdeelLLNoemer", &ErfdeelLLNoemer(S), 151},
        {"ErfdeelKindTeller", &ErfdeelKindTeller(S), 175},
        {"ErfdeelKindNoemer", &ErfdeelKindNoemer(S), 179},
        {"LLBetaaltErfbelasting", &LLBetaaltErfbelasting(S), 187},
        {"JaarSchenkingVoorOvl2", &JaarSchenkingVoorOvl2(S), 193},
        {"JaarInkomstenVoorOvl2", &JaarInkomstenVoorOvl2(S), 197},
        {"JaarUitgavenVoorOvl2", &JaarUitgavenVoorOvl2(S), 201},
        {"RentePercVorderingKinderen", &RentePercVorderingKinderen(S), 217},
        {"RenteSoort", &S.RenteSoort, 227},
        {"LegaatKleinkinderenOvl2", &S.LegaatKleinkinderenOvl2, 233},
        {"LegaatTlvOvl1", &LegaatTlvOvl1(S), 241},
        {"LegaatTlvOvl2", &LegaatTlvOvl2(S), 243},
        {"SchenkingOpPapierBedrag", &SchenkingOpPapierBedrag(S), 245},
        {"SchenkingOpPapierMethode", &SchenkingOpPapierMethode(S), 249},
        {"EenmaligeSchenking", &S.EenmaligeSchenking, 253},
        {"RenteOptimalisatie", &RenteOptimalisatie(S), 257},
        {"EenmaligeSchenkingVrijstelling", &EenmaligeSchenkingVrijstelling(S), 259},
        {"OpheffenHuwVoorwaarden", &OpheffenHuwVoorwaarden(S), 265},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field, at(&S, c.offset));
    }
    const TScenarioRecord& r = S;
    EXPECT_EQ(&AfvullegaatBedrag(r), &S.AfvulBedrag);
}

TEST_F(CaseTest, BaseSituationDeathOrderAndGroupTotalsForTheCharts)
{
    TUitgangssituatie& b = Uitgangssituatie;
    EXPECT_FALSE(Ouder2OverlijdtEerst(b));
    b.EersteStervende = 1;
    EXPECT_TRUE(Ouder2OverlijdtEerst(b));
    b.Bezit[1][bezitrij::Totaal].Waarde = 2'000'000'000;
    b.Bezit[2][bezitrij::Totaal].Waarde = 2'000'000'000;
    b.Bezit[3][bezitrij::Totaal].Waarde = -1;
    b.Bezit[4][bezitrij::Totaal].Waarde = 7; // groups 4 and 5 do not count
    b.Bezit[3][19].Waarde = 9; // nor do rows other than the total
    EXPECT_EQ(TotaalBezitGroep1tot3(b), 3'999'999'999LL);
}

TEST(ScenarioNames, ToolNames)
{
    EXPECT_EQ(&KapVruchtgebruik, &ProgramCalcContext().kap.usufruct);
    EXPECT_EQ(&KapWaarde, &ProgramCalcContext().kap.amount);
    EXPECT_EQ(&KapAfhankelijk, &ProgramCalcContext().kap.dependency);
    EXPECT_EQ(&KapLeeftijd, &ProgramCalcContext().kap.age);
    EXPECT_EQ(&KapVervaltNa, &ProgramCalcContext().kap.years);
    EXPECT_EQ(&KapJaarwaarde, &ProgramCalcContext().kap.yearly);
    EXPECT_EQ(&KapKapitalisatie, &ProgramCalcContext().kap.capital);
    EXPECT_EQ(&KapBlootEigendom, &ProgramCalcContext().kap.bare);
    EXPECT_EQ(&KapFactor, &ProgramCalcContext().kap.factor);
    const ScopedFiscalYear year(2022);
    EXPECT_EQ(Schijfgrens(), FiscalParameters().bracketLimit);
    EXPECT_EQ(VrijstellingPartner(), FiscalParameters().partnerExemption);
    EXPECT_EQ(VrijstellingGehandicaptKind(), FiscalParameters().disabledChildExemption);
    EXPECT_EQ(VrijstellingOverig(), FiscalParameters().otherExemption);
    EXPECT_EQ(VrijstellingOuder(), FiscalParameters().parentExemption);
}
