/*
 * Fills a case record with fixed sample input for tests. One loader builds a couple with three
 * children and assets spread over the groups, another adds sample scenarios on top, and a third
 * builds a smaller couple with one home whose value, growth and birth dates the caller chooses.
 * Each loader has an overload that writes to the global Mvars record instead of a passed one.
 */
#include "tests/tools/SampleCase.h"

#include "casecalc/CaseFields.h"
#include "programcase/ProgramCase.h"

#include <cstdint>
#include <cstring>

namespace {

void child(TMvarsData& data, int i, int code, const char* birth, std::int32_t grandchildren)
{
    data.Kinderen[i].ErftVan = code;
    data.Kinderen[i].GebDatum = birth;
    data.Kinderen[i].Kleinkinderen = grandchildren;
}

void asset(TMvarsData& data, int group, int row, std::int32_t value, Ext growth)
{
    data.Bezit[group][row].Waarde = value;
    data.Bezit[group][row].Groei = growth;
}

} // namespace

void LoadRealisticCase(TMvarsData& data, const char* topUpMode)
{
    // Zeroing the record first and then applying InitRecordDefaults leaves nothing of an earlier
    // case behind. Every field not set below holds its default.
    std::memset(static_cast<void*>(&data), 0, sizeof data);
    InitRecordDefaults(data);
    data.Str40[str40::NaamOuder1] = "Jan";
    data.Str40[str40::GebDatumOuder1] = "12041952";
    data.Str40[str40::GeslachtOuder1] = "m";
    data.Str40[str40::NaamOuder2] = "Marie";
    data.Str40[str40::GebDatumOuder2] = "03091956";
    data.Str40[str40::GeslachtOuder2] = "v";
    data.Str40[str40::Berekeningsdatum] = "01072022";
    data.Str40[str40::Sterftetafel] = "b";
    data.Str40[str40::GebDatumKind] = "01071980";
    data.Str40[str40::GebDatumPartnerKind] = "15011983";
    data.Kar1[kar1::Huwelijksregime] = "g";
    data.Kar1[kar1::WieEerst] = "1";
    data.Kar1[kar1::PensioenMaximeren] = "j";
    // topUpMode is stored as given, so each caller picks the mode it tests.
    data.Kar1[kar1::AfvulOptimalisatie] = topUpMode;
    data.Kar1[kar1::RenteSoort] = "e";
    // Children 1 and 2 get ErftVan code 0 and child 3 gets code 1. The last argument is each
    // child's count of grandchildren, 6 in all.
    child(data, 1, 0, "05061980", 2);
    child(data, 2, 0, "17021983", 3);
    child(data, 3, 1, "30111978", 1);
    // The joint group holds 650000 + 400000 + 150000 + 200000 = 1400000 over four rows; the two
    // parent groups hold 430000 and 150000.
    asset(data, bgGezamenlijk, 5, 650000, 2.5L);
    asset(data, bgGezamenlijk, 8, 400000, 4.0L);
    asset(data, bgGezamenlijk, 9, 150000, 0.5L);
    asset(data, bgGezamenlijk, 11, 200000, 0.0L);
    asset(data, bgOuder1, 6, 350000, 2.0L);
    asset(data, bgOuder1, 9, 80000, 0.5L);
    asset(data, bgOuder2, 8, 120000, 3.0L);
    asset(data, bgOuder2, 10, 30000, 0.0L);
    asset(data, bgOuder1Prive, 9, 25000, 0.0L);
    asset(data, bgOuder2Prive, 9, 15000, 0.0L);
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 18000; // pension
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 9000;
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::LevensVerzekering] = 150000; // life insurance
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::NodigVermogen] = 30000; // survivor's consumption
    data.Getallen[getal::JarenTussenIngevoerd] = 20; // N
    data.Getallen[getal::SchenkingPerKind] = 5677; // yearly gift per child
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 2;
    data.Getallen[getal::IkOpaBezitGrootouder] = 600000;
    data.RentePercVordering = 6.0L;
    data.WettelijkeRentePerc = 2.0L;
    data.DeelLangstlevendePerc = 25.0L;
    data.OprentingsPerc = 2.0L;
}

void AddSampleScenarios(TMvarsData& data, bool interestSearch)
{
    // There is one letter per scenario, read as letters[s - 1], so kScenarios may be at most 8.
    const char* letters[] = {"W", "O", "W", "O", "G", "V", "A", "I"};
    for (int s = 1; s <= kScenarios; ++s) {
        TScenarioRecord& S = data.Scenarios[s];
        S.TestamentLetter = letters[s - 1];
        S.JaarSchenkingVoorOvl1 = 5000;
        S.JaarInkomstenVoorOvl1 = 40000;
        S.JaarUitgavenVoorOvl1 = 35000;
        S.JaarSchenkingVoorOvl2 = 4000;
        S.JaarInkomstenVoorOvl2 = 20000;
        S.JaarUitgavenVoorOvl2 = 30000;
        S.RentePercVorderingKinderen = 4.0L;
        // Odd scenarios get "s" and even ones get "e". PercVolEigendomLL cycles 10, 20, 0, so
        // scenario 3 gets 0 and scenario 4 gets 10.
        S.RenteSoort = s % 2 ? "s" : "e";
        S.PercVolEigendomLL = 10.0L * (s % 3);
        S.RenteOptimalisatie = interestSearch ? "j" : "n";
    }
    // Only scenarios 1, 3 and 4 get the extras below, so each of these inputs is tested beside
    // scenarios without it.
    data.Scenarios[1].SchenkingOpPapierBedrag = 20000;
    data.Scenarios[1].SchenkingOpPapierMethode = 2;
    data.Scenarios[3].LegaatKleinkinderenOvl1 = 10000;
    data.Scenarios[3].LegaatTlvOvl1 = "k";
    data.Scenarios[4].EenmaligeSchenking = 25000;
    data.Scenarios[4].EenmaligeSchenkingVrijstelling = "e";
}

// Unlike LoadRealisticCase, this loader neither clears the record nor applies defaults. Every
// field it does not write keeps what it held, so the caller starts from a prepared record.
void LoadLargeEstateCouple(TMvarsData& data, std::int32_t home, long double growth, const char* born1,
                           const char* born2)
{
    data.Str40[str40::NaamOuder1] = "Jan";
    data.Str40[str40::GebDatumOuder1] = born1;
    data.Str40[str40::GeslachtOuder1] = "m";
    data.Str40[str40::NaamOuder2] = "Marie";
    data.Str40[str40::GebDatumOuder2] = born2;
    data.Str40[str40::GeslachtOuder2] = "v";
    data.Str40[str40::Berekeningsdatum] = "01012022";
    data.Str40[str40::Sterftetafel] = "b";
    data.Kar1[kar1::Huwelijksregime] = "g";
    data.Kar1[kar1::WieEerst] = "1";
    data.Kar1[kar1::AfvulOptimalisatie] = "n";
    data.Kar1[kar1::RenteSoort] = "e";
    data.Kinderen[1].ErftVan = 0;
    data.Kinderen[1].GebDatum = "01011980";
    data.Kinderen[2].ErftVan = 0;
    data.Kinderen[2].GebDatum = "01011982";
    data.Bezit[bgGezamenlijk][5].Waarde = home;
    data.Bezit[bgGezamenlijk][5].Groei = growth;
    data.Getallen[getal::JarenTussenIngevoerd] = 18;
}

// These overloads forward to the loaders above with the global Mvars.
void LoadRealisticCase(const char* topUpMode) { LoadRealisticCase(Mvars, topUpMode); }
void AddSampleScenarios(bool interestSearch) { AddSampleScenarios(Mvars, interestSearch); }
void LoadLargeEstateCouple(std::int32_t home, long double growth, const char* born1, const char* born2)
{
    LoadLargeEstateCouple(Mvars, home, growth, born1, born2);
}
