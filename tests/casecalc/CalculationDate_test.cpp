// The calculation date: an empty date survives a save and reload and means today's; a past date gives negative
// years to the first death, over which the second-death exemptions are indexed.

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class CalcDate : public CalcTest
{
protected:
    // Born 1 July 1950 and 1 March 1955, one child born 1 January 1980; today is 12 December 2022.
    void couple(const char* date)
    {
        data.Str40[str40::NaamOuder1] = "Jan";
        data.Str40[str40::GebDatumOuder1] = "01071950";
        data.Str40[str40::GeslachtOuder1] = "m";
        data.Str40[str40::NaamOuder2] = "Marie";
        data.Str40[str40::GebDatumOuder2] = "01031955";
        data.Str40[str40::GeslachtOuder2] = "v";
        data.Str40[str40::Berekeningsdatum] = date;
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::Huwelijksregime] = "g";
        data.Kar1[kar1::WieEerst] = "1";
        data.Kinderen[1].ErftVan = 0;
        data.Kinderen[1].GebDatum = "01011980";
        data.Bezit[bgGezamenlijk][9].Waarde = 1000000;
        data.Getallen[getal::JarenTussenIngevoerd] = 10;
    }
};

TEST_F(CalcDate, AnEmptyDateSurvivesSaveAndReloadAndMeansToday)
{
    const testsupport::TempDir dir;
    couple("");
    const std::string base = (dir.path() / "leeg").string();
    WriteCaseRecord(data, base);
    data = TMvarsData{};
    InitRecordDefaults(data);
    data.Str40[str40::Berekeningsdatum] = "01011999"; // whatever the case held before
    ReadCaseRecord(data, base, true);
    EXPECT_TRUE(data.Str40[str40::Berekeningsdatum].empty());
    EXPECT_EQ(calc.CalculationDate(), "12122022");

    calc.RecalcCase();
    const auto fromEmpty = std::make_unique<TMvarsData>(data);
    data.Str40[str40::Berekeningsdatum] = "12122022";
    calc.RecalcCase();
    EXPECT_EQ(data.LeeftijdOuder1, 72);
    EXPECT_EQ(data.LeeftijdOuder2, 67);
    EXPECT_EQ(data.Kinderen[1].LeeftijdOvl1, 42);
    EXPECT_EQ(fromEmpty->LeeftijdOuder1, 72);
    EXPECT_EQ(fromEmpty->LeeftijdOuder2, 67);
    EXPECT_EQ(fromEmpty->Getallen[getal::JarenTussen], data.Getallen[getal::JarenTussen]);
    EXPECT_EQ(std::memcmp(&fromEmpty->VormResultaten, &data.VormResultaten, sizeof data.VormResultaten), 0);
}

TEST_F(CalcDate, APastFirstDeathIndexesTheSecondDeathOverFewerYears)
{
    couple("01072019");
    data.OprentingsPerc = 2.0L;
    calc.SetBaseSituationYears();
    EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, -3); // 2019 - 2022
    EXPECT_EQ(data.Uitgangssituatie.JarenTussenOvl, 10);
    calc.IndexExemptions();
    // First death: no indexing for a date that is not ahead.
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl1], 21559);
    EXPECT_EQ(data.GeindexeerdeBedragen[giPartnerOvl1], 680645);
    // Second death 10 years after a first death 3 years ago: 1,02^7 = 1,148685667...
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl2], 24764); // 21 559 x 1,148685667 = 24 764,51
    EXPECT_EQ(data.GeindexeerdeBedragen[giSchijfOvl2], 149817); // 130 425 x 1,148685667 = 149 817,33
    EXPECT_EQ(data.GeindexeerdeBedragen[giOverigOvl2], 2612); // 2 274 x 1,148685667 = 2 612,11

    // A date in this year and a date beyond the years a case can span.
    data.Str40[str40::Berekeningsdatum] = "01012022";
    calc.SetBaseSituationYears();
    EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, 0);
    data.Str40[str40::Berekeningsdatum] = "01011800";
    calc.SetBaseSituationYears();
    EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, -120);
}

TEST_F(CalcDate, APastDateRunsTheWholeEvaluation)
{
    couple("01072019");
    data.OprentingsPerc = 2.0L;
    calc.RecalcCase();
    calc.CalcScenarios();
    calc.CalcScenarios(); // the indexing reads the years of the evaluation before
    EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, -3);
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl2], 24764);
}

} // namespace
