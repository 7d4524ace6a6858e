// The case's recalculation of a page visit or refresh takes the last one's results when nothing it depends on
// changed: whatever did change in between (the record, the day, the fiscal state or capitalisation values left in
// the context, the life-table folder or a file in it), the figures and the context equal a fresh calculation.
#include "app/pages/CaseRecalc.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// A life table whose every row holds `value` years for both sexes.
void writeTable(const std::filesystem::path& file, const std::string& value)
{
    std::ofstream out(file, std::ios::binary);
    out << "leeftijd;man;vrouw\r\n";
    for (int age = 0; age < 121; ++age)
        out << age << ';' << value << ';' << value << "\r\n";
}

// Two parents and two children; parent 1 dies first; joint assets and the life table "b".
void family()
{
    Str40[str40::GebDatumOuder1] = "01011955";
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::GebDatumOuder2] = "15031960";
    Str40[str40::GeslachtOuder2] = "v";
    Str40[str40::Berekeningsdatum] = "";
    Str40[str40::Sterftetafel] = "b";
    Kar1[kar1::Huwelijksregime] = "g";
    Kar1[kar1::WieEerst] = "1";
    for (int c = 1; c <= 2; ++c) {
        Kinderen[c].ErftVan = 0;
        Kinderen[c].GebDatum = c == 1 ? "01011985" : "01011988";
    }
    Bezit[bgGezamenlijk][9].Waarde = 4000000;
    Getallen[getal::JarenTussenIngevoerd] = 10;
}

class CaseRecalcTest : public CaseTest
{
protected:
    ~CaseRecalcTest() override { CurrentCalc().lifeTables = LifeTableOverrides(); }

    testsupport::TempDir folder;
};

// Each change comes after a visit has calculated the case; the next visit must show what a fresh calculation of the
// case and context as they then are gives.
TEST_F(CaseRecalcTest, AVisitAfterAnyChangeItDependsOnEqualsAFreshCalculation)
{
    struct Case
    {
        const char* what;
        std::function<void()> before; // the state of the first visit
        std::function<void()> change;
        bool figuresChange = true; // false: only the context the calculation leaves differs
    };
    const auto tableFile = [this] { return folder.path() / "levenstafel_b2022.csv"; };
    const Case kCases[] = {
        {"an asset entered on another page", {}, [] { Bezit[bgGezamenlijk][9].Waarde = 2500000; }},
        {"a birth date entered on another page", {}, [] { Str40[str40::GebDatumOuder1] = "01011950"; }},
        {"a fiscal year another calculation left loaded", {}, [] { SetFiscalYear(2014); }, false},
        {"a capitalisation factor the tool left", {}, [] { KapWaarden().KapFactor = 99; }, false},
        // As the last visit found them: it left the context otherwise, which the next visit leaves again.
        {"the same fiscal year left loaded again", [] { SetFiscalYear(2014); }, [] { SetFiscalYear(2014); }, false},
        {"the same capitalisation factor left again", [] { KapWaarden().KapFactor = 99; },
         [] { KapWaarden().KapFactor = 99; }, false},
        {"a new life-table folder",
         {},
         [&] {
             writeTable(tableFile(), "7.5");
             CurrentCalc().lifeTables = LifeTableOverrides(folder.path());
         }},
        {"a table file changed in the folder",
         [&] {
             writeTable(tableFile(), "7.5");
             CurrentCalc().lifeTables = LifeTableOverrides(folder.path());
         },
         [&] { writeTable(tableFile(), "11.25"); }},
        {"a table file put in the folder", [&] { CurrentCalc().lifeTables = LifeTableOverrides(folder.path()); },
         [&] { writeTable(tableFile(), "7.5"); }},
        {"a table file taken out of the folder",
         [&] {
             writeTable(tableFile(), "7.5");
             CurrentCalc().lifeTables = LifeTableOverrides(folder.path());
         },
         [&] { std::filesystem::remove(tableFile()); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        ClearKapWaarden();
        CurrentCalc().lifeTables = LifeTableOverrides();
        std::filesystem::remove(tableFile());
        family();
        // A visit, then one on its figures, which the next visit finds as they were.
        for (int visit = 0; visit < 2; ++visit) {
            if (c.before)
                c.before();
            RecalcForPages();
        }
        const auto first = std::make_unique<TMvarsData>(Mvars);
        c.change();

        // The fresh calculation, on copies.
        const auto expected = std::make_unique<TMvarsData>(Mvars);
        const auto context = std::make_unique<CalcContext>(CurrentCalc());
        RecalcCase(*expected, *context, ClaimRates::Derive);
        CaseCalc{*expected, *context}.PartnerExemptionsAfterImputation();

        RecalcForPages();
        EXPECT_EQ(std::memcmp(&Mvars, expected.get(), sizeof Mvars), 0) << "the record";
        EXPECT_EQ(std::memcmp(&CurrentCalc().fiscal, &context->fiscal, sizeof context->fiscal), 0) << "fiscal";
        EXPECT_EQ(std::memcmp(&CurrentCalc().kap, &context->kap, sizeof context->kap), 0) << "capitalisation";
        if (c.figuresChange) {
            EXPECT_NE(std::memcmp(first.get(), expected.get(), sizeof Mvars), 0) << "the change shows in figures";
        }
    }
}

// With no calculation date the case is calculated on today: a visit on another day calculates on that day.
TEST_F(CaseRecalcTest, AVisitOnAnotherDayCalculatesOnThatDay)
{
    family();
    RecalcForPages();
    RecalcForPages();
    const std::int32_t ageToday = Mvars.LeeftijdOuder1;
    {
        const ScopedClock later(LocalDateTime{2023, 6, 1, 9, 0, 0, 0});
        RecalcForPages();
        EXPECT_EQ(Mvars.LeeftijdOuder1, ageToday + 1);
    }
    RecalcForPages();
    EXPECT_EQ(Mvars.LeeftijdOuder1, ageToday);
}

} // namespace
