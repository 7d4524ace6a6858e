#pragma once

#include <functional>
#include <memory>
#include <string>

class IEditTransaction;
class ProgramCaseDocument;
struct TEditLanding;

// The case transaction of an edit on the document's case (the main window's edits run in it): the document's edit
// (programcase/ProgramCaseDocument.h), told each variable before it is written.
[[nodiscard]] std::unique_ptr<IEditTransaction> BeginCaseEditTransaction(ProgramCaseDocument& document);

// The document's case read from and written to a main window's current document (`baseName`, without extension;
// `fileName`: the file as it was found, when known), a case file's failure as EOpenFout: what the main window does
// for Open and Save (ReadDocumentData, WriteDocumentData of framework/VynHoofdForm.h).
void ReadDocumentCase(ProgramCaseDocument& document, const std::string& baseName);
void WriteDocumentCase(ProgramCaseDocument& document, const std::string& baseName, const std::string& fileName);

// The one recalculation every page runs after an edit, so a figure never depends on the page visited before and
// a saved file equals a fresh calculation of itself whichever page saved it: the case with the claim rates derived
// from the survivor's life expectancy of the same run, then each parent's remaining partner exemption
// (OuderWaarden[p][ouderwaarde::VrijstellingNaImputatie]) as the exemption less the imputation
// (OuderWaarden[p][ouderwaarde::Imputatie]), never below the partner minimum. The scenarios are not evaluated here;
// the Testament and Scenarios pages add CalcScenarios.
// A visit or refresh calculates the case afresh (it may follow a write the document was not told of).
// Raises what RecalcCase raises (CalcError, IntOverflowError, RangeError); the case is then as RecalcCase leaves it.
void RecalcForPages(ProgramCaseDocument& document);

// The recalculation of the Testament and Scenarios pages as one transaction of the case: RecalcForPages, then
// the page's own figures (`pageFigures`), then CalcScenarios. When it fails during an edit the failure goes on
// to the edit, which puts everything back and refuses the input; otherwise the case is put back whole and the
// failure is shown, so the page shows the figures of the case it holds. `withinEdit`: the pass runs in an edit.
void RecalcPageWithScenarios(ProgramCaseDocument& document, const std::function<void()>& pageFigures, bool withinEdit);

// RecalcForPages, and what it put right in the case (a growth beyond its limit reset to 0): the text to say once
// the pass has ended, "" when nothing.
[[nodiscard]] std::string RecalcForPagesWithNotice(ProgramCaseDocument& document);

// The one recalculation of an edit on any page, in the edit's transaction (the main window gives it to its edits):
// RecalcForPages, then the scenarios, as an edit changes what they run over (the calculation date, a birth date, the
// life table, the assets, the scenarios themselves), so figures they cannot carry refuse the edit as any other and
// the case never holds form results of one input beside scenario results of another. An edit of scenarios alone
// leaves the document's input revision where the last recalculation ran, which then stands (RecalcCase is not
// run again). Sets the landing's Notice to what the recalculation put right. Raises what RecalcCase and
// CalcScenarios raise.
void RecalcCaseForEdit(ProgramCaseDocument& document, TEditLanding& landing);
