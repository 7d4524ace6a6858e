#pragma once

// A realistic case for benchmarks and whole-case tests: two parents, three children with grandchildren, assets
// in every group, yearly gifts, N = 20. Fills the program-wide case from scratch.
void LoadRealisticCase(const char* topUpMode = "t");
