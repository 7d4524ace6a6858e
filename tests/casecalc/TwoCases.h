#pragma once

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
        LoadRealisticCase(*m_first, "t");
        AddSampleScenarios(*m_first, true);
        InitRecordDefaults(*m_second);
        LoadLargeEstateCouple(*m_second, 2500000, 4.0L);
        AddSampleScenarios(*m_second, false);
    }

    std::unique_ptr<TMvarsData> m_first = std::make_unique<TMvarsData>();
    std::unique_ptr<TMvarsData> m_second = std::make_unique<TMvarsData>();
};
