// The sections of the open case (app/printing/OpenCaseReports.h): each prints a copy of the program's case computed in a copy
// of the program's context, and leaves the case, its results and the context as they were.
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulKap.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/ContextBytes.h"
#include "tests/printing/ProgramReportFixture.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class OpenCaseSectionTest : public ProgramReportTest
{};

TEST_F(OpenCaseSectionTest, PrintingLeavesTheScenarioResultsAlone)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    Scenarios[2].TestamentLetter = "T";
    Scenarios[2].ErfdeelLLTeller = 1;
    Scenarios[2].ErfdeelLLNoemer = 2;
    ProgramCase().RecalcCase(ClaimRates::Derive);
    ProgramCase().CalcScenarios();
    const auto before = std::make_unique<TMvarsData>(Mvars);
    // The preview runs section 10 once per page it shows.
    m_engine.Engine().PrintOutputKind = OutputPrinter;
    Run(10);
    Run(10);
    EXPECT_EQ(std::memcmp(&before->ScenarioResultaten, &Mvars.ScenarioResultaten, sizeof Mvars.ScenarioResultaten), 0);
    EXPECT_EQ(std::memcmp(&before->VormResultaten, &Mvars.VormResultaten, sizeof Mvars.VormResultaten), 0);
}

// Every section prints from its own recalculation and puts the case back byte for byte, twice in a row, also on
// a case whose inputs changed since its last calculation and with the two-stage and Ik-opa figures that the
// report adds to the results.
TEST_F(OpenCaseSectionTest, SectionsLeaveTheCaseBytesAsTheyWere)
{
    LoadSample();
    NameSample();
    Scenarios[2].TestamentLetter = "T";
    Scenarios[2].ErfdeelLLTeller = 1;
    Scenarios[2].ErfdeelLLNoemer = 2;
    Scenarios[3].TestamentLetter = "T";
    Scenarios[4].TestamentLetter = "P";
    Kinderen[1].Kleinkinderen = 2;
    Kinderen[2].Kleinkinderen = 1;
    Getallen[getal::IkOpaAantalKleinkinderen] = 3;
    Getallen[getal::IkOpaBezitGrootouder] = 900000;
    const auto before = std::make_unique<TMvarsData>(Mvars);
    std::vector<std::vector<std::string>> first;
    for (int round = 0; round < 2; ++round)
        for (int section = 1; section <= 11; ++section) {
            SCOPED_TRACE("round " + std::to_string(round) + " section " + std::to_string(section));
            const auto lines = Run(section);
            if (round == 0)
                first.push_back(lines);
            else
                EXPECT_EQ(lines, first[static_cast<std::size_t>(section - 1)]);
            EXPECT_EQ(std::memcmp(before.get(), &Mvars, sizeof(TMvarsData)), 0);
        }
    EXPECT_TRUE(Has(first[aoScenarios - 1], "Tweede fase en erfbelasting per kind"));
    EXPECT_TRUE(Has(first[aoScenarios - 1], "Erfbelasting alle kleinkinderen"));
    EXPECT_TRUE(Has(first[aoIkOpa - 1], "Erfbelasting per kleinkind"));
}

// The report core only reads the computed case it is given: a section run on a const record leaves the live case
// byte for byte as it was, with no transaction to put it back, and prints what the open case's section prints.
TEST_F(OpenCaseSectionTest, ASectionOnAComputedRecordLeavesTheLiveCaseAlone)
{
    LoadSample();
    NameSample();
    auto computed = std::make_unique<TMvarsData>(Mvars);
    RecalcCase(*computed, CurrentCalc(), ClaimRates::Derive);
    CalcScenarios(*computed, CurrentCalc());
    const TMvarsData& record = *computed;
    const auto recordBefore = std::make_unique<TMvarsData>(record);
    const auto live = std::make_unique<TMvarsData>(Mvars);
    for (int section = 1; section <= 11; ++section) {
        SCOPED_TRACE(section);
        m_log->pages = {{}};
        ASSERT_TRUE(RunSection(PrintEngine(), ReportRunOf(record, CurrentCalc()), section));
        EXPECT_EQ(std::memcmp(&Mvars, live.get(), sizeof(TMvarsData)), 0);
        EXPECT_EQ(std::memcmp(&record, recordBefore.get(), sizeof(TMvarsData)), 0);
        if (!SectionComputesScenarios(section))
            continue;
        const auto onRecord = RawPages();
        m_log->pages = {{}};
        ASSERT_TRUE(RunSection(section));
        EXPECT_EQ(RawPages(), onRecord);
        EXPECT_EQ(std::memcmp(&Mvars, live.get(), sizeof(TMvarsData)), 0);
    }
}

// A print run computes its copy of the case in a context of its own: the live case and the program's context, with
// the values the capitalisation tool shows, its caches and its counters, are byte for byte as they were.
TEST_F(OpenCaseSectionTest, APrintRunLeavesTheLiveCaseAndTheProgramContextAsTheyWere)
{
    LoadSample();
    NameSample();
    CalcContext& program = CurrentCalc();
    program.kap = TKapWaarden{};
    program.kap.KapLeeftijd = 41;
    program.kap.KapWaarde = 12000;
    program.kap.KapAfhankelijk = "1";
    CapitaliseValues(program.kap);
    const TKapWaarden tool = program.kap;
    const auto live = std::make_unique<TMvarsData>(Mvars);
    const auto context = ContextBytes(program);
    for (const int section : {aoWettelijkeVerdeling, aoSamenvatting, aoIkOpa, aoScenarios, aoScenarioConclusie}) {
        SCOPED_TRACE(section);
        Run(section);
        EXPECT_EQ(std::memcmp(&Mvars, live.get(), sizeof(TMvarsData)), 0);
        EXPECT_TRUE(ContextBytes(program) == context);
        EXPECT_EQ(program.kap.KapFactor, tool.KapFactor);
        EXPECT_EQ(program.kap.KapKapitalisatie, tool.KapKapitalisatie);
    }
}
