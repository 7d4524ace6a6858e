#pragma once

#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/printing/ReportPagesFixture.h"
#include "tests/tools/SampleCase.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

// A report-builder test on a case and a context of its own: the empty case with its defaults, the 2022 parameters
// (the program's context has them too, for the figures a test computes itself), an engine of its own with a fresh
// builder state and the default print settings; every run goes to a recording output of 60 lines a page. Each
// section prints a copy of the case computed in a copy of the context, as the program prints its open case.
class ReportBuilderTest : public ReportPagesTest
{
protected:
    ReportBuilderTest()
    {
        InitCaseDefaults();
        ::SetFiscalYear(m_context.fiscal, 2022);
        SetFiscalYear(2022);
        SetLifeTableOverrideDir({});
        m_log = &m_engine.Record(60);
    }
    ~ReportBuilderTest() override { SetFiscalYear(2022); }

    // The case's defaults.
    void InitCaseDefaults() { ::InitCaseDefaults(*m_case); }
    // The calculation of the test's case in its context.
    [[nodiscard]] CaseCalc Calc() { return CaseCalc{*m_case, m_context}; }
    [[nodiscard]] CalcContext& CurrentCalc() { return m_context; }
    void LoadRealisticCase(const char* topUpMode = "t") { ::LoadRealisticCase(*m_case, topUpMode); }
    void AddSampleScenarios(bool interestSearch) { ::AddSampleScenarios(*m_case, interestSearch); }
    // The partner's exemption as the scenarios indexed it.
    [[nodiscard]] std::int32_t& VrijstellingEchtgenoot() { return m_case->GeindexeerdeBedragen[giPartnerOvl1]; }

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
    // The test's case under the names the program's case has.
    TMvarsData& Mvars = *m_case;
    decltype(TMvarsData::DeelLangstlevendePerc)& DeelLangstlevendePerc = m_case->DeelLangstlevendePerc;
    decltype(TMvarsData::OprentingsPerc)& OprentingsPerc = m_case->OprentingsPerc;
    decltype(TMvarsData::AantalKinderenOvl1)& AantalKinderenOvl1 = m_case->AantalKinderenOvl1;
    decltype(TMvarsData::AantalKinderenOvl2)& AantalKinderenOvl2 = m_case->AantalKinderenOvl2;
    decltype(TMvarsData::Uitgangssituatie)& Uitgangssituatie = m_case->Uitgangssituatie;
    decltype(TMvarsData::Plaatsvervulling)& Plaatsvervulling = m_case->Plaatsvervulling;
    decltype(TMvarsData::IkOpaRegels)& IkOpaRegels = m_case->IkOpaRegels;
    decltype(TMvarsData::Scenarios)& Scenarios = m_case->Scenarios;
    decltype(TMvarsData::ScenarioResultaten)& ScenarioResultaten = m_case->ScenarioResultaten;
    decltype(TMvarsData::Bezit)& Bezit = m_case->Bezit;
    decltype(TMvarsData::VormResultaten)& VormResultaten = m_case->VormResultaten;
    decltype(TMvarsData::Afvullegaten)& Afvullegaten = m_case->Afvullegaten;
    decltype(TMvarsData::Kar1)& Kar1 = m_case->Kar1;
    decltype(TMvarsData::Str40)& Str40 = m_case->Str40;
    decltype(TMvarsData::Getallen)& Getallen = m_case->Getallen;
    decltype(TMvarsData::OuderWaarden)& OuderWaarden = m_case->OuderWaarden;
    decltype(TMvarsData::Kinderen)& Kinderen = m_case->Kinderen;

    prtest::OwnEngine m_engine;

private:
    // A copy of the case in a copy of the context; with scenarios, the forms and the scenarios computed on it there.
    [[nodiscard]] ComputedCopy Computed(bool scenarios, std::exception_ptr& failed) const
    {
        return ComputedCopy(*m_case, m_context, scenarios, failed);
    }
};
