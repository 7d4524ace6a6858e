#pragma once

#include "printing/ProgramPrinting.h"

class ProgramCaseDocument;

// The case the program's runs print: the open case (the document's), computed as a copy in a copy of the
// document's calculation context, so that a run changes nothing that the pages show or the case file stores and leaves
// the program's context (its capitalisation values, caches and counters) as it was. The scenario sections compute
// the forms with derived claim rates and the scenarios, as the pages do. Tested in
// tests/printing/ReportCase_test.cpp and tests/printing/ProgramPrinting_test.cpp.
[[nodiscard]] ReportCaseSource OpenCaseReports(ProgramCaseDocument& document);
