#pragma once

#include "base/clock.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulKap.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/ContextBytes.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A case record and a context of their own, for a test to compute on through `calc`: the empty case with its
// defaults and the 2022 parameters. The program-wide case and context are left alone, which the end of every
// test checks, so a helper that still writes the program-wide case shows.
class OwnCase
{
public:
    OwnCase()
    {
        InitRecordDefaults(data);
        LoadFiscalYear(context.fiscal, 2022);
    }
    ~OwnCase()
    {
        EXPECT_EQ(std::memcmp(&Mvars, m_programCase.get(), sizeof Mvars), 0) << "the program-wide case changed";
        EXPECT_TRUE(ContextBytes(CurrentCalc()) == m_programContext) << "the program context changed";
    }
    OwnCase(const OwnCase&) = delete;
    OwnCase& operator=(const OwnCase&) = delete;

protected:
    TMvarsData data{};
    CalcContext context{};
    CaseCalc calc{data, context};

private:
    std::unique_ptr<TMvarsData> m_programCase = std::make_unique<TMvarsData>(Mvars);
    std::vector<unsigned char> m_programContext = ContextBytes(CurrentCalc());
};

// Every test starts from an empty case, the 2022 parameters, the built-in life tables and a fixed today.
class CaseTest : public ::testing::Test
{
protected:
    CaseTest() : m_clock(testsupport::defaultTestMoment())
    {
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        ClearKapWaarden();
    }
    ~CaseTest() override { SetFiscalYear(2022); }

private:
    ScopedClock m_clock;
};

// CaseTest with a case and context of the test's own to compute on.
class CalcTest : public CaseTest, protected OwnCase
{};

// Runs f and returns the message of the exception of type E it throws; fails the test when it throws nothing.
template <typename E>
std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}
