// An edit's recalculation of the open case works out the chart points the pages show; the chart, a report and a
// save each get every point, equal to a calculation of all of them at once.
#include "app/charts/TfrmGrafiek.h"
#include "app/pages/CaseRecalc.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/ZulIO.h"
#include "printing/core/TmAfdruk.h"
#include "tests/casecalc/casefixture.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    testsupport::TempDir folder;
};

// A page's recalculation leaves the chart points away from the years between the deaths for later; the chart, a
// save and a report's copy each get every point, as a recalculation with all of them leaves it: the saved file
// holds the bytes of today's files.
TEST_F(CaseRecalcTest, TheChartASaveAndAReportGetEveryChartPoint)
{
    for (const std::int32_t years : {10, 0, 30}) {
        SCOPED_TRACE(years);
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        family();
        Getallen[getal::SchenkingPerKind] = 8000; // gifts, so every year differs
        Getallen[getal::JarenTussenIngevoerd] = years;
        ProgramDocument().InputsWritten();
        const auto input = std::make_unique<TMvarsData>(Mvars);
        const auto context = std::make_unique<CalcContext>(CurrentCalc());
        RecalcForPages(ProgramDocument());
        ASSERT_TRUE(ChartPointsPending(Mvars));

        // Every point at once, on a copy.
        const auto expected = std::make_unique<TMvarsData>(*input);
        RecalcCase(*expected, *context, ClaimRates::Derive);
        CaseCalc{*expected, *context}.PartnerExemptionsAfterImputation();

        // A report's copy of the page's record.
        std::exception_ptr failed;
        const ComputedCopy copy(Mvars, CurrentCalc(), false, failed);
        EXPECT_FALSE(failed);
        EXPECT_EQ(std::memcmp(copy.data.get(), expected.get(), sizeof Mvars), 0) << "the report's copy";
        EXPECT_TRUE(ChartPointsPending(Mvars)) << "the copy leaves the case alone";

        // The chart.
        std::array<bool, kForms + 1> shown{};
        shown.fill(true);
        const chartapi::Picture picture = TestamentChartPicture(ProgramDocument(), 0, shown);
        EXPECT_FALSE(ChartPointsPending(Mvars));
        EXPECT_EQ(std::memcmp(&Mvars, expected.get(), sizeof Mvars), 0) << "the case after the chart";
        ASSERT_EQ(picture.Lines.size(), kForms);
        EXPECT_EQ(picture.Lines[0].Points.size(), kChartPoints);

        // A save, after an edit's recalculation left the points for later again.
        ProgramDocument().InputsWritten();
        RecalcForPages(ProgramDocument());
        ASSERT_TRUE(ChartPointsPending(Mvars));
        ProgramDocument().SaveFile((folder.path() / "zaak.S22V").string());
        WriteCaseRecordFile(*expected, (folder.path() / "alles.S22V").string());
        EXPECT_EQ(fileBytes(folder.path() / "zaak.S22V"), fileBytes(folder.path() / "alles.S22V"));
        EXPECT_FALSE(ChartPointsPending(Mvars));
    }
}

} // namespace
