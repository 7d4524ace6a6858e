#include "app/printing/OpenCaseReports.h"

#include "casecalc/CalcContext.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"

#include <exception>

ReportCaseSource OpenCaseReports()
{
    return [](bool scenarios, const ReportCaseSection& section) {
        std::exception_ptr failed;
        const ComputedCopy computed(Mvars, CurrentCalc(), scenarios, failed);
        return section(computed.Run(), failed);
    };
}
