#pragma once

#include "printing/core/WinPrIns.h"

#include <memory>
#include <string>
#include <vector>

namespace prtest {

// An output that keeps every line it gets, page by page, with a page height of the test's choice.
class RecordingOutput final : public ReportOutput
{
public:
    struct Log
    {
        std::vector<std::vector<std::string>> pages{{}};
        int opens = 0;
        int closes = 0;
        bool failOpen = false;
        int linesPerPage = 60;
    };
    explicit RecordingOutput(Log& log) : m_log(log) {}
    bool Open(TPrintEngine& engine) override
    {
        ++m_log.opens;
        engine.LinesPerPage = m_log.linesPerPage;
        return !m_log.failOpen;
    }
    void RenderLine(const std::string& line) override { m_log.pages.back().push_back(line); }
    void NewPage() override { m_log.pages.emplace_back(); }
    bool Close() override
    {
        ++m_log.closes;
        return true;
    }

private:
    Log& m_log;
};

// A print engine of the test's own, with the default print settings.
class OwnEngine
{
public:
    TPrintEngine& Engine() { return m_engine; }
    // Routes every run to a recording output.
    RecordingOutput::Log& Record(int linesPerPage)
    {
        m_log.linesPerPage = linesPerPage;
        Engine().Host.MakeOutput = [this](TPrintEngine&) { return std::make_unique<RecordingOutput>(m_log); };
        return m_log;
    }

private:
    TPrintEngine m_engine;
    RecordingOutput::Log m_log;
};

// Control codes spelled out for readable expectations: "<2><14>abc<15>".
inline std::string Show(const std::string& line)
{
    std::string out;
    for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b >= 0x80)
            out += "<" + std::to_string(b) + ">";
        else
            out += c;
    }
    return out;
}

} // namespace prtest
