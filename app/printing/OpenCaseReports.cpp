/*
 * Hands printing a source that computes the document's case as a copy for each section it is asked
 * to run.
 */
#include "app/printing/OpenCaseReports.h"

#include "casecalc/CalcContext.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCaseDocument.h"

#include <exception>

ReportCaseSource OpenCaseReports(ProgramCaseDocument& document)
{
    // The document is captured by reference, so the returned source must not outlive it.
    return [&document](bool scenarios, const ReportCaseSection& section) {
        std::exception_ptr failed;
        const ComputedCopy computed(document.Record(), document.Context(), scenarios, failed);
        return section(computed.Run(), failed);
    };
}
