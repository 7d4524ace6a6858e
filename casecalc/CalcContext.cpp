/*
 * Holds the program's single CalcContext, initialised at compile time, and returns it by
 * reference.
 */
#include "casecalc/CalcContext.h"

namespace calc_context_detail {
constinit CalcContext g_program;
} // namespace calc_context_detail

CalcContext& ProgramCalcContext() { return calc_context_detail::g_program; }
