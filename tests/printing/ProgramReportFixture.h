#pragma once

#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/printing/ProgramEngineGuard.h"
#include "tests/printing/ReportPagesFixture.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <string>

// A test of what the program prints of its open case: fresh print settings, the 2022 parameters, an empty program
// case and a fresh builder state; the fixture's runs of a section of the open case (app/printing/OpenCaseReports.h) print on
// the test's page writer, and every run goes to a recording output of 60 lines a page.
class ProgramReportTest : public ReportPagesTest
{
protected:
    ProgramReportTest()
    {
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        ProgramCalcContext().lifeTables = {};
        ReportBuilder() = TReportBuilderState{};
        m_log = &m_engine.Record(60);
    }
    ~ProgramReportTest() override
    {
        ReportBuilder() = TReportBuilderState{};
        SetFiscalYear(2022);
    }

    bool RunSection(int section) override { return ProgramPrinting().RunSection(m_engine.Engine(), section); }
    bool RunScenarioSection(bool conclusionsOnly)
    {
        return RunSection(conclusionsOnly ? aoScenarioConclusie : aoScenarios);
    }
    // The core's entry point of a run, which the name above hides.
    static bool RunSection(TPrintEngine& e, const ReportRun& run, int section) { return ::RunSection(e, run, section); }

    // The realistic sample case with its eight scenarios, recalculated as the pages do.
    static void LoadSample(const char* topUpMode = "t")
    {
        LoadRealisticCase(topUpMode);
        AddSampleScenarios(false);
        ProgramCase().RecalcCase(ClaimRates::Derive);
        ProgramCase().CalcScenarios();
    }

    static void NameSample() { NameSampleCase(Mvars); }

    prtest::EngineGuard m_engine;
};
