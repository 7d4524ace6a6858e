#pragma once

#include "printing/core/ReportHost.h"
#include "printing/core/WinPrIns.h"

#include <memory>
#include <utility>
#include <vector>

// What the tests read of the runs of a printing, seen through the output factory of its host: the writer whose run
// has an output now. For the life of the watch every output made by the factory it watches is made by Outputs(), a
// factory the test gives, or when that is empty by the factory that was there, and kept in sight until it goes; the
// factory is put back at the end.
class PrintRunWatch
{
public:
    explicit PrintRunWatch(ReportOutputFactory& watched) : m_watched(watched), m_standard(watched)
    {
        m_watched = [this](TPrintEngine& engine) -> std::unique_ptr<ReportOutput> {
            m_running.push_back(&engine);
            const ReportOutputFactory& make = m_inner ? m_inner : m_standard;
            std::unique_ptr<ReportOutput> made = make ? make(engine) : nullptr;
            if (!made) {
                m_running.pop_back();
                return nullptr;
            }
            return std::make_unique<Watched>(std::move(made), *this, engine);
        };
    }
    ~PrintRunWatch() { m_watched = std::move(m_standard); }
    PrintRunWatch(const PrintRunWatch&) = delete;
    PrintRunWatch& operator=(const PrintRunWatch&) = delete;

    // The test's factory of the outputs; empty: the one that was there.
    ReportOutputFactory& Outputs() { return m_inner; }
    // The writer of the run whose output was made last and is still there, or null.
    [[nodiscard]] const TPrintEngine* RunInProgress() const { return m_running.empty() ? nullptr : m_running.back(); }

private:
    class Watched final : public ReportOutput
    {
    public:
        Watched(std::unique_ptr<ReportOutput> output, PrintRunWatch& watch, TPrintEngine& engine)
            : m_output(std::move(output)), m_watch(watch), m_engine(engine)
        {}
        ~Watched() override
        {
            m_output.reset();
            std::vector<const TPrintEngine*>& running = m_watch.m_running;
            for (auto it = running.end(); it != running.begin();)
                if (*--it == &m_engine) {
                    running.erase(it);
                    break;
                }
        }
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched&) = delete;

        bool Open(TPrintEngine& engine) override { return m_output->Open(engine); }
        void RenderLine(const std::string& line) override { m_output->RenderLine(line); }
        void NewPage() override { m_output->NewPage(); }
        bool StartDocument() override { return m_output->StartDocument(); }
        void FinishDocument(const std::vector<std::string>& header, int topLines) override
        {
            m_output->FinishDocument(header, topLines);
        }
        void Abort() override { m_output->Abort(); }
        bool Close() override { return m_output->Close(); }
        [[nodiscard]] int BottomReserve() const override { return m_output->BottomReserve(); }
        void DrawPicture(int percentage, int y, const ReportPicture& picture, double scale) override
        {
            m_output->DrawPicture(percentage, y, picture, scale);
        }

    private:
        std::unique_ptr<ReportOutput> m_output;
        PrintRunWatch& m_watch;
        TPrintEngine& m_engine;
    };

    ReportOutputFactory& m_watched;
    ReportOutputFactory m_standard;
    ReportOutputFactory m_inner;
    std::vector<const TPrintEngine*> m_running;
};
