#include "casecalc/CalcContext.h"

#include "casecalc/TmCalc.h"

namespace calc_context_detail {
constinit CalcContext g_program;
constinit CalcContext* g_current = &g_program;
} // namespace calc_context_detail

CalcContext& ProgramCalcContext() { return calc_context_detail::g_program; }

TKapWaarden& KapWaarden() { return CurrentCalc().kap; }

ScopedCalcContext::ScopedCalcContext(CalcContext& context) : m_previous(calc_context_detail::g_current)
{
    calc_context_detail::g_current = &context;
}

ScopedCalcContext::~ScopedCalcContext() { calc_context_detail::g_current = m_previous; }

ScopedCaseTaxYear::ScopedCaseTaxYear() : m_outer(!CurrentCalc().taxYearLoaded)
{
    if (!m_outer)
        return;
    LoadCaseTaxYear();
    CurrentCalc().taxYearLoaded = true;
}

ScopedCaseTaxYear::~ScopedCaseTaxYear()
{
    if (m_outer)
        CurrentCalc().taxYearLoaded = false;
}
