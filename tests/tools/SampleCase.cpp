#include "tests/tools/SampleCase.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"

#include <cstdint>
#include <cstring>

namespace {

void child(int i, int code, const char* birth, std::int32_t grandchildren)
{
    Kinderen[i].ErftVan = code;
    Kinderen[i].GebDatum = birth;
    Kinderen[i].Kleinkinderen = grandchildren;
}

void asset(int group, int row, std::int32_t value, Ext growth)
{
    Bezit[group][row].Waarde = value;
    Bezit[group][row].Groei = growth;
}

} // namespace

void LoadRealisticCase(const char* topUpMode)
{
    std::memset(static_cast<void*>(&Mvars), 0, sizeof Mvars);
    InitCaseDefaults();
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::GebDatumOuder1] = "12041952";
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::NaamOuder2] = "Marie";
    Str40[str40::GebDatumOuder2] = "03091956";
    Str40[str40::GeslachtOuder2] = "v";
    Str40[str40::Berekeningsdatum] = "01072022";
    Str40[str40::Sterftetafel] = "b";
    Str40[str40::GebDatumKind] = "01071980";
    Str40[str40::GebDatumPartnerKind] = "15011983";
    Kar1[kar1::Huwelijksregime] = "g";
    Kar1[kar1::WieEerst] = "1";
    Kar1[kar1::PensioenMaximeren] = "j";
    Kar1[kar1::AfvulOptimalisatie] = topUpMode;
    Kar1[kar1::RenteSoort] = "e";
    child(1, 0, "05061980", 2);
    child(2, 0, "17021983", 3);
    child(3, 1, "30111978", 1);
    asset(bgGezamenlijk, 5, 650000, 2.5L);
    asset(bgGezamenlijk, 8, 400000, 4.0L);
    asset(bgGezamenlijk, 9, 150000, 0.5L);
    asset(bgGezamenlijk, 11, 200000, 0.0L);
    asset(bgOuder1, 6, 350000, 2.0L);
    asset(bgOuder1, 9, 80000, 0.5L);
    asset(bgOuder2, 8, 120000, 3.0L);
    asset(bgOuder2, 10, 30000, 0.0L);
    asset(bgOuder1Prive, 9, 25000, 0.0L);
    asset(bgOuder2Prive, 9, 15000, 0.0L);
    OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 18000; // pension
    OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 9000;
    OuderWaarden[ouder::Ouder1][ouderwaarde::LevensVerzekering] = 150000; // life insurance
    OuderWaarden[ouder::Ouder2][ouderwaarde::NodigVermogen] = 30000; // survivor's consumption
    Getallen[getal::JarenTussenIngevoerd] = 20; // N
    Getallen[getal::SchenkingPerKind] = 5677; // yearly gift per child
    Getallen[getal::IkOpaAantalKleinkinderen] = 2;
    Getallen[getal::IkOpaBezitGrootouder] = 600000;
    RentePercVordering = 6.0L;
    WettelijkeRentePerc = 2.0L;
    DeelLangstlevendePerc = 25.0L;
    OprentingsPerc = 2.0L;
}

void AddSampleScenarios(bool interestSearch)
{
    const char* letters[] = {"W", "O", "W", "O", "G", "V", "A", "I"};
    for (int s = 1; s <= 8; ++s) {
        TScenarioRecord& S = Scenarios[s];
        S.TestamentLetter = letters[s - 1];
        S.JaarSchenkingVoorOvl1 = 5000;
        S.JaarInkomstenVoorOvl1 = 40000;
        S.JaarUitgavenVoorOvl1 = 35000;
        S.JaarSchenkingVoorOvl2 = 4000;
        S.JaarInkomstenVoorOvl2 = 20000;
        S.JaarUitgavenVoorOvl2 = 30000;
        S.RentePercVorderingKinderen = 4.0L;
        S.RenteSoort = s % 2 ? "s" : "e";
        S.PercVolEigendomLL = 10.0L * (s % 3);
        S.RenteOptimalisatie = interestSearch ? "j" : "n";
    }
    Scenarios[1].SchenkingOpPapierBedrag = 20000;
    Scenarios[1].SchenkingOpPapierMethode = 2;
    Scenarios[3].LegaatKleinkinderenOvl1 = 10000;
    Scenarios[3].LegaatTlvOvl1 = "k";
    Scenarios[4].EenmaligeSchenking = 25000;
    Scenarios[4].EenmaligeSchenkingVrijstelling = "e";
}

void LoadLargeEstateCouple(std::int32_t home, long double growth, const char* born1, const char* born2)
{
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::GebDatumOuder1] = born1;
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::NaamOuder2] = "Marie";
    Str40[str40::GebDatumOuder2] = born2;
    Str40[str40::GeslachtOuder2] = "v";
    Str40[str40::Berekeningsdatum] = "01012022";
    Str40[str40::Sterftetafel] = "b";
    Kar1[kar1::Huwelijksregime] = "g";
    Kar1[kar1::WieEerst] = "1";
    Kar1[kar1::AfvulOptimalisatie] = "n";
    Kar1[kar1::RenteSoort] = "e";
    Kinderen[1].ErftVan = 0;
    Kinderen[1].GebDatum = "01011980";
    Kinderen[2].ErftVan = 0;
    Kinderen[2].GebDatum = "01011982";
    Bezit[bgGezamenlijk][5].Waarde = home;
    Bezit[bgGezamenlijk][5].Groei = growth;
    Getallen[getal::JarenTussenIngevoerd] = 18;
}
