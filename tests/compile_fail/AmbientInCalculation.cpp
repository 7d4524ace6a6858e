// Compiled by the CompileFail.Ambient* tests with one ZORPA_CASE each and the compile definitions of a layer's own
// target: in the calculation and the report core, case 0 (the tax on the parameters it is given) must compile, and
// case 1 (the short form, which would read the program's year) and case 2 (the program's case itself) must fail;
// above them, case 3 (the short form with the program's case) compiles.
#if ZORPA_CASE == 2 || ZORPA_CASE == 3
#include "programcase/ProgramCase.h"
#endif
#include "casecalc/ZulCalc.h"

#include <cstdint>

std::int32_t PlantedTax(const TJaarParameters& p, std::int32_t amount)
{
    std::int32_t marginal = 0;
#if ZORPA_CASE == 1 || ZORPA_CASE == 3
    static_cast<void>(p);
    return TaxInBracketsTotal(FiscalParameters(), amount, tgGroep1, marginal);
#else
    return TaxInBracketsTotal(p, amount, tgGroep1, marginal);
#endif
}
