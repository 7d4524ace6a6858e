#pragma once

#include <functional>
#include <memory>

class IEditTransaction;

// The case transaction of an edit on the program's case (the main window's edits run in it).
[[nodiscard]] std::unique_ptr<IEditTransaction> BeginCaseEditTransaction();

// The one recalculation every page runs after an edit, so a figure never depends on the page visited before and
// a saved file equals a fresh calculation of itself whichever page saved it: the case with the claim rates derived
// from the survivor's life expectancy of the same run, then each parent's remaining partner exemption
// (OuderWaarden[p][ouderwaarde::VrijstellingNaImputatie]) as the exemption less the imputation
// (OuderWaarden[p][ouderwaarde::Imputatie]); negative when the imputation
// exceeds it. The scenarios are not evaluated here; the Testament and Scenarios pages add CalcScenarios.
// Raises what RecalcCase raises (CalcError, IntOverflowError, RangeError); the case is then as RecalcCase leaves it.
void RecalcForPages();

// The recalculation of the Testament and Scenarios pages as one transaction of the case: RecalcForPages, then
// the page's own figures (`pageFigures`), then CalcScenarios. When it fails during an edit the failure goes on
// to the edit, which puts everything back and refuses the input; otherwise the case is put back whole and the
// failure is shown, so the page shows the figures of the case it holds. `withinEdit`: the pass runs in an edit.
void RecalcPageWithScenarios(const std::function<void()>& pageFigures, bool withinEdit);

// The recalculation of the Personalia and Bezit pages: RecalcForPages, and within an edit the scenarios as well,
// in the edit's transaction. An edit there changes what the scenarios run over (the calculation date, a birth
// date, the life table, the assets), so figures they cannot carry refuse the edit as any other, and the case
// never holds form results of one input beside scenario results of another. A pass without an edit (a visit, a
// refresh) calculates the pages only.
void RecalcForInputPages(bool withinEdit);
