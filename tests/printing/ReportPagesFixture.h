#pragma once

#include "base/clock.h"
#include "casecalc/TMvars.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/printing/ReportText.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Names for the children and the scenarios of the sample, which has none; one holds markup characters.
inline void NameSampleCase(TMvarsData& data)
{
    const char* children[] = {"Anna", "Bram_de ###", "Carla"};
    for (int c = 1; c <= 3; ++c)
        data.Kinderen[c].Naam = children[c - 1];
    for (int s = 1; s <= kScenarios; ++s) {
        data.Scenarios[s].Omschrijving = "Variant " + std::to_string(s);
        data.Scenarios[s].OmschrijvingRapport = s == 2 ? "met ~tilde_en ###" : "na " + std::to_string(10 * s) + " jaar";
    }
}

// What a report test reads of the pages its runs recorded, at a fixed today. RunSection is the fixture's: on a case
// of the test's own (tests/printing/TmAfdrukFixture.h) or on the program's (tests/printing/ProgramReportFixture.h).
class ReportPagesTest : public ::testing::Test
{
protected:
    virtual bool RunSection(int section) = 0;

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

    prtest::RecordingOutput::Log* m_log = nullptr;

private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};
