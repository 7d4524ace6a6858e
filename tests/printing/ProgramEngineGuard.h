#pragma once

#include "base/ScopedOverride.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/PrintRunWatch.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace prtest {

// For one test, put back afterwards: the program's print settings, output factory and preview zoom, and a page writer
// of the program's for the test to print on (its runs of the program's sections, the outputs it tests). The run in
// progress and the writers that ended are seen through the output factory.
class EngineGuard
{
public:
    EngineGuard() : m_writer(ProgramPrinting().NewWriter()) { s_active = this; }
    ~EngineGuard() { s_active = m_previous; }
    EngineGuard(const EngineGuard&) = delete;
    EngineGuard& operator=(const EngineGuard&) = delete;

    // The test's writer.
    TPrintEngine& Engine() { return *m_writer; }
    // The program's factory of its runs' outputs (the test's writer takes it at every run of the program's).
    ReportOutputFactory& Outputs() { return m_runs.Outputs(); }
    // Routes every run to a recording output.
    RecordingOutput::Log& Record(int linesPerPage)
    {
        m_log.linesPerPage = linesPerPage;
        Outputs() = [this](TPrintEngine&) { return std::make_unique<RecordingOutput>(m_log); };
        Engine().Host.MakeOutput = ProgramPrinting().Host.MakeOutput;
        return m_log;
    }
    // The writer of the run whose output is open, or null.
    [[nodiscard]] const TPrintEngine* RunInProgress() const { return m_runs.RunInProgress(); }
    // What the writer that ended last showed as it ended: of a run on a writer of its own (the print dialog's files,
    // the program's short forms) or of a preview that went.
    [[nodiscard]] const EndedWriter& LastWriter() const
    {
        if (m_runs.Ended().empty())
            throw std::logic_error("no writer has ended");
        return m_runs.Ended().back();
    }
    // The writers that ended, the last to end last.
    [[nodiscard]] const std::vector<EndedWriter>& Ended() const { return m_runs.Ended(); }
    // The guard of the test now running.
    static EngineGuard& Active()
    {
        if (s_active == nullptr)
            throw std::logic_error("no engine guard");
        return *s_active;
    }

private:
    ScopedOverride<StoredPrintSettings> m_settings{ProgramPrintSettings()};
    ScopedOverride<ReportOutputFactory> m_outputs{ProgramPrinting().Host.MakeOutput};
    PrintRunWatch m_runs{ProgramPrinting().Host.MakeOutput};
    ScopedOverride<TProgramPrinting::PreviewZoom> m_zoom{ProgramPrinting().LastPreviewZoom, {}};
    std::unique_ptr<TPrintEngine> m_writer;
    RecordingOutput::Log m_log;
    EngineGuard* m_previous = s_active;
    static inline EngineGuard* s_active = nullptr;
};

} // namespace prtest

// The test's writer, under the name the tests print on.
inline TPrintEngine& PrintEngine() { return prtest::EngineGuard::Active().Engine(); }
