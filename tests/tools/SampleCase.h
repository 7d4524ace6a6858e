#pragma once

// A realistic case for benchmarks and whole-case tests: two parents, three children with grandchildren, assets
// in every group, yearly gifts, N = 20. Fills the program-wide case from scratch.
void LoadRealisticCase(const char* topUpMode = "t");

// Eight scenarios over the loaded case, one per testament letter W, O, W, O, G, V, A, I, with gifts, income
// and expenses before and between the deaths, a gift on paper, a grandchildren's legacy and a one-time gift;
// interestSearch turns on the claim-interest optimisation in all eight.
void AddSampleScenarios(bool interestSearch);
