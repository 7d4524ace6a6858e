#pragma once

#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "printing/core/TmAfdruk.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/printing/ReportPagesFixture.h"
#include "tests/tools/SampleCase.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

// A report-builder test on a case and a context of its own: the empty case with its defaults, the 2022 parameters, an
// engine of its own with a fresh builder state and the default print settings; every run goes to a recording output
// of 60 lines a page. Each section prints a copy of the case computed in a copy of the context, as the program prints
// its open case. The program's case is not in sight here: a program name in a test does not compile.
class ReportBuilderTest : public ReportPagesTest
{
protected:
    ReportBuilderTest()
    {
        InitRecordDefaults();
        LoadFiscalYear(m_context.fiscal, 2022);
        m_log = &m_engine.Record(60);
    }

    // The case's defaults.
    void InitRecordDefaults() { ::InitRecordDefaults(*m_case); }
    // The calculation of the test's case in its context.
    [[nodiscard]] CaseCalc Calc() { return CaseCalc{*m_case, m_context}; }
    void LoadRealisticCase(const char* topUpMode = "t") { ::LoadRealisticCase(*m_case, topUpMode); }
    void AddSampleScenarios(bool interestSearch) { ::AddSampleScenarios(*m_case, interestSearch); }
    // The partner's exemption as the scenarios indexed it.
    [[nodiscard]] std::int32_t& PartnerExemptionIndexed() { return m_case->GeindexeerdeBedragen[giPartnerOvl1]; }

    // The realistic sample case with its eight scenarios, recalculated as the pages do.
    void LoadSample(const char* topUpMode = "t")
    {
        LoadRealisticCase(topUpMode);
        AddSampleScenarios(false);
        Calc().RecalcCase(ClaimRates::Derive);
        Calc().CalcScenarios();
    }

    void NameSample() { NameSampleCase(*m_case); }

    // The engine and builder state the sections run on.
    [[nodiscard]] TPrintEngine& PrintEngine() { return m_engine.Engine(); }
    [[nodiscard]] TReportBuilderState& ReportBuilder() { return m_engine.Engine().Builder; }

    // The sections of the test's case: each on a computed copy (with the scenarios where the section prints them).
    bool RunSection(int section) override
    {
        std::exception_ptr failed;
        const ComputedCopy copy = Computed(SectionComputesScenarios(section), failed);
        return ::RunSection(PrintEngine(), copy.Run(), section, failed);
    }
    bool RunFormSection(int form)
    {
        std::exception_ptr failed;
        return ::RunFormSection(PrintEngine(), Computed(false, failed).Run(), form);
    }
    bool RunScenarioSection(bool conclusionsOnly)
    {
        std::exception_ptr failed;
        const ComputedCopy copy = Computed(true, failed);
        return ::RunScenarioSection(PrintEngine(), copy.Run(), conclusionsOnly, failed);
    }
    // The core's entry point of a run, which the names above hide.
    static bool RunSection(TPrintEngine& e, const ReportRun& run, int section) { return ::RunSection(e, run, section); }

    std::unique_ptr<TMvarsData> m_case = std::make_unique<TMvarsData>();
    CalcContext m_context{};
    // The test's case: its fields are read as data.Getallen and so on, never by the program's names.
    TMvarsData& data = *m_case;

    prtest::OwnEngine m_engine;

private:
    // A copy of the case in a copy of the context; with scenarios, the forms and the scenarios computed on it there.
    [[nodiscard]] ComputedCopy Computed(bool scenarios, std::exception_ptr& failed) const
    {
        return ComputedCopy(*m_case, m_context, scenarios, failed);
    }
};
