#pragma once

#include "base/clock.h"
#include "casecalc/TMvars.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulKap.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

// Every test starts from an empty case, the 2022 parameters, the built-in life tables and a fixed today.
class CaseTest : public ::testing::Test
{
protected:
    CaseTest() : m_clock(testsupport::defaultTestMoment())
    {
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        SetLifeTableOverrideDir({});
        ClearKapWaarden();
    }
    ~CaseTest() override
    {
        SetLifeTableOverrideDir({});
        SetFiscalYear(2022);
    }

private:
    ScopedClock m_clock;
};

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
