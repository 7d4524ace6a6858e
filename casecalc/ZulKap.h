#pragma once

#include "base/numeric.h"
#include "base/shortstr.h"

#include <cstdint>
#include <string_view>

// Capitalisation of periodic benefits after the implementing decree of the inheritance tax act
// (Uitvoeringsbesluit Successiewet 1956, artt. 5-10). Tested in tests/casecalc/zulkap_test.cpp.

// The inputs and outputs of the capitalisation tool; its controls bind to these fields. All start at 0 / empty.
struct TKapWaarden
{
    std::int32_t KapFactor; // factor of the last capitalisation
    std::int32_t KapLeeftijd; // age of the person on whose life the benefit depends
    std::int32_t KapWaarde; // yearly benefit, or with usufruct the value of the property
    std::int32_t KapJaarwaarde; // yearly amount used: the benefit or 6 % of the property
    std::int32_t KapKapitalisatie; // capitalised value (with usufruct: value of the usufruct)
    std::int32_t KapBlootEigendom; // with usufruct: value of the bare ownership
    Ext KapVervaltNa; // the benefit ends after this many years; below 0.0001 it does not end
    ShortStr<1> KapAfhankelijk; // "1" one life, "2" longest of several, "3" first death of several, "" none
    ShortStr<1> KapVruchtgebruik; // "j": usufruct
};

// Life-long factor by age: 1-19 16, 20-29 15, ... 90-119 2; 0 for any other age.
[[nodiscard]] std::int32_t CapFactorByAge(std::int32_t age);

// Trunc(yearly x CapFactorByAge(age) + 1e-7); the factor is stored in k.KapFactor. (The forms without k, on the
// values of the program's context, are in programcase/ProgramCase.h.)
std::int32_t CapLifeLong(TKapWaarden& k, std::int32_t yearly, std::int32_t age);

// A benefit that ends after `years`: the sum over the five-year periods of the factor table, at most the
// life-long value (lifeDependent "j") or 17 x yearly (otherwise, then factor 17). column receives the table
// column used (1..3 life-dependent by age, 4 not life-dependent).
std::int32_t CapTemporary(TKapWaarden& k, std::int32_t yearly, std::int32_t age, std::string_view lifeDependent,
                          std::int32_t& column, Ext years);

// The tool's computation over k.
void CapitaliseValues(TKapWaarden& k);
