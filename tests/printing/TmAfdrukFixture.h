#pragma once

#include "base/clock.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "printing/ReportCase.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/printing/ReportText.h"
#include "tests/support/testsupport.h"
#include "tests/tools/SampleCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A report-builder test: a fresh engine and print settings, the 2022 parameters, a fixed today, an empty case
// and a fresh builder state; every run goes to a recording output of 60 lines a page.
class ReportBuilderTest : public ::testing::Test
{
protected:
    ReportBuilderTest()
    {
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        SetLifeTableOverrideDir({});
        ReportBuilder() = TReportBuilderState{};
        m_log = &m_engine.Record(60);
    }
    ~ReportBuilderTest() override
    {
        ReportBuilder() = TReportBuilderState{};
        SetFiscalYear(2022);
    }

    // The realistic sample case with its eight scenarios, recalculated as the pages do.
    static void LoadSample(const char* topUpMode = "t")
    {
        LoadRealisticCase(topUpMode);
        AddSampleScenarios(false);
        ProgramCase().RecalcCase(ClaimRates::Derive);
        ProgramCase().CalcScenarios();
    }

    // Names for the children and the scenarios of the sample, which has none; one holds markup characters.
    static void NameSample()
    {
        const char* children[] = {"Anna", "Bram_de ###", "Carla"};
        for (int c = 1; c <= 3; ++c)
            Kinderen[c].Naam = children[c - 1];
        for (int s = 1; s <= 8; ++s) {
            Scenarios[s].Omschrijving = "Variant " + std::to_string(s);
            Scenarios[s].OmschrijvingRapport = s == 2 ? "met ~tilde_en ###" : "na " + std::to_string(10 * s) + " jaar";
        }
    }

    // Runs a section and gives its pages as plain text lines (page markers included).
    std::vector<std::string> Run(int section)
    {
        m_log->pages = {{}};
        EXPECT_TRUE(RunSection(section));
        return Lines();
    }
    std::string RunText(int section)
    {
        m_log->pages = {{}};
        EXPECT_TRUE(RunSection(section));
        return prtest::PlainText(m_log->pages);
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const auto& page : m_log->pages)
            for (const std::string& line : page)
                out.push_back(prtest::PlainLine(line));
        return out;
    }
    const std::vector<std::vector<std::string>>& RawPages() const { return m_log->pages; }

    static bool Has(const std::vector<std::string>& lines, const std::string& text)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    static int Count(const std::vector<std::string>& lines, const std::string& text)
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static std::string LineWith(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return l;
        return {};
    }

    prtest::EngineGuard m_engine;
    prtest::RecordingOutput::Log* m_log = nullptr;

private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};
