#pragma once

#include <memory>

struct TMvarsData;

// The report sections of the open case (the program-wide case): each computes a copy of it as the section prints it
// and runs the section on the copy (printing/core/TmAfdruk.h), so printing changes nothing that the pages show or
// the case file stores. The scenario sections compute the forms with derived claim rates and the scenarios, as the
// pages do, in a copy of the calculation context in use: the program's context (its capitalisation values, caches and
// counters) is the same after a run as before it. Each returns whether the run reached its output whole.
bool RunFormSection(int form);
bool RunStoredFormSection();
bool RunSummarySection();
bool RunIkOpaSection();
bool RunScenarioSection(bool conclusionsOnly);
// The section of number 1..11; false for another number.
bool RunSection(int section);
