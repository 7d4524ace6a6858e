#pragma once

#include <cstdint>

struct TMvarsData;

// A realistic case for benchmarks and whole-case tests: two parents, three children with grandchildren, assets
// in every group, yearly gifts, N = 20. Fills `data` (the program-wide case without it) from scratch.
void LoadRealisticCase(TMvarsData& data, const char* topUpMode = "t");
void LoadRealisticCase(const char* topUpMode = "t");

// Eight scenarios over the loaded case, one per testament letter W, O, W, O, G, V, A, I, with gifts, income
// and expenses before and between the deaths, a gift on paper, a grandchildren's legacy and a one-time gift;
// interestSearch turns on the claim-interest optimisation in all eight.
void AddSampleScenarios(TMvarsData& data, bool interestSearch);
void AddSampleScenarios(bool interestSearch);

// The large-estate couple: Jan (m) and Marie (v), born `born1` and `born2`, calculation date 01-01-2022, table "b",
// community of property, Jan dies first, two joint children born 1980 and 1982, 18 years between the deaths, and a
// joint home of `home` growing `growth` % a year. Only sets the fields; the caller recalculates.
void LoadLargeEstateCouple(TMvarsData& data, std::int32_t home, long double growth, const char* born1 = "01011950",
                           const char* born2 = "01011952");
void LoadLargeEstateCouple(std::int32_t home, long double growth, const char* born1 = "01011950",
                           const char* born2 = "01011952");
