#pragma once

// The one recalculation every page runs after an edit, so a figure never depends on the page visited before and
// a saved file equals a fresh calculation of itself whichever page saved it: the case with the claim rates derived
// from the survivor's life expectancy of the same run, then each parent's remaining partner exemption
// (OuderWaarden[p][ouderwaarde::VrijstellingNaImputatie]) as the exemption less the imputation
// (OuderWaarden[p][ouderwaarde::Imputatie]); negative when the imputation
// exceeds it. The scenarios are not evaluated here; the Testament and Scenarios pages add CalcScenarios.
// Raises what RecalcCase raises (CalcError, IntOverflowError, RangeError); the case is then as RecalcCase leaves it.
void RecalcForPages();
