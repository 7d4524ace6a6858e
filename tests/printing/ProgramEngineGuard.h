#pragma once

#include "base/ScopedOverride.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <memory>

namespace prtest {

// A fresh engine and print settings of the program's for one test, put back afterwards: for the tests of what the
// program's dialogs, preview and outputs do with them.
class EngineGuard
{
public:
    EngineGuard() : m_engine(SetPrintEngine, std::make_unique<TPrintEngine>()) {}
    TPrintEngine& Engine() { return PrintEngine(); }
    // Routes every run to a recording output.
    RecordingOutput::Log& Record(int linesPerPage)
    {
        m_log.linesPerPage = linesPerPage;
        Engine().MakeOutput = [this](TPrintEngine&) { return std::make_unique<RecordingOutput>(m_log); };
        return m_log;
    }

private:
    ScopedOverride<std::unique_ptr<TPrintEngine>> m_engine;
    ScopedOverride<StoredPrintSettings> m_settings{ProgramPrintSettings()};
    RecordingOutput::Log m_log;
};

} // namespace prtest
