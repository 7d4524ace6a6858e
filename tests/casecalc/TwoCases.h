#pragma once

#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/SampleCase.h"

#include <cstring>
#include <memory>

// Whether two records hold the same bytes.
inline bool SameBytes(const TMvarsData& a, const TMvarsData& b) { return std::memcmp(&a, &b, sizeof(TMvarsData)) == 0; }

// Two different cases kept aside, the program's case left empty: the realistic family with its scenarios (with the
// claim-interest search, so the calculation's counters have something to count), and a large estate of a couple.
class TwoCasesTest : public CaseTest
{
protected:
    TwoCasesTest()
    {
        LoadRealisticCase("t");
        AddSampleScenarios(true);
        m_first = std::make_unique<TMvarsData>(Mvars);
        Mvars = TMvarsData{};
        InitCaseDefaults();
        LoadLargeEstateCouple(2500000, 4.0L);
        AddSampleScenarios(false);
        m_second = std::make_unique<TMvarsData>(Mvars);
        Mvars = TMvarsData{};
        InitCaseDefaults();
    }

    std::unique_ptr<TMvarsData> m_first;
    std::unique_ptr<TMvarsData> m_second;
};
