#pragma once

#include "printing/core/ReportHost.h"
#include "printing/core/WinPrIns.h"

#include <memory>
#include <utility>
#include <vector>

class IPreviewWindow;

// What a writer showed as it ended: the facts the tests read of a run's writer after it went.
struct EndedWriter
{
    const TPrintEngine* Writer = nullptr; // to compare only: the writer is gone
    bool Output = false;
    bool Outputopen = false;
    bool ReportOpen = false;
    int PrintOutputKind = 0;
    int PagesStarted = 0;
    int PageCountOfLastRun = 0;
    const IPreviewWindow* PreviewWindow = nullptr;
};

// What the tests read of the runs of a printing, seen through the output factory of its host: the writer whose run
// has an output now, and the writers that ended. For the life of the watch every output made by the factory it
// watches is made by Outputs(), a factory the test gives, or when that is empty by the factory that was there, and
// kept in sight until it goes; the factory is put back at the end.
class PrintRunWatch
{
public:
    explicit PrintRunWatch(ReportOutputFactory& watched) : m_watched(watched), m_standard(watched)
    {
        m_watched = Factory(*this);
    }
    ~PrintRunWatch() { m_watched = std::move(m_standard); }
    PrintRunWatch(const PrintRunWatch&) = delete;
    PrintRunWatch& operator=(const PrintRunWatch&) = delete;

    // The test's factory of the outputs; empty: the one that was there.
    ReportOutputFactory& Outputs() { return m_inner; }
    // The writer of the run whose output was made last and is still there, or null.
    [[nodiscard]] const TPrintEngine* RunInProgress() const { return m_running.empty() ? nullptr : m_running.back(); }

    // The writers that made an output through the watched factory and ended, the last to end last.
    [[nodiscard]] const std::vector<EndedWriter>& Ended() const { return *m_ended; }

private:
    // The watched factory. A writer carries a copy of it in its host (TPrintEngine::Host, its last member), and that
    // copy goes with the writer: the copy a writer made an output through tells the watch that the writer ended when
    // it goes while the writer's host still holds it. A kept writer given the host anew for its next run lets its old
    // copy go too, but by then its host holds the new one.
    class Factory
    {
    public:
        explicit Factory(PrintRunWatch& watch) : m_watch(&watch), m_ended(watch.m_ended) {}
        Factory(const Factory& other) : m_watch(other.m_watch), m_ended(other.m_ended) {}
        Factory(Factory&& other) noexcept
            : m_watch(other.m_watch), m_ended(other.m_ended), m_writer(std::exchange(other.m_writer, nullptr))
        {}
        Factory& operator=(const Factory&) = delete;
        Factory& operator=(Factory&&) = delete;
        ~Factory()
        {
            // Only the writer's members before its host are read, and they are all still there.
            const TPrintEngine* w = m_writer;
            if (w != nullptr && w->Host.MakeOutput.target<Factory>() == this)
                m_ended->push_back({w, w->Output != nullptr, w->Outputopen, w->ReportOpen, w->PrintOutputKind,
                                    w->PagesStarted, w->PageCountOfLastRun, w->PreviewWindow});
        }

        std::unique_ptr<ReportOutput> operator()(TPrintEngine& engine)
        {
            m_writer = &engine;
            PrintRunWatch& watch = *m_watch;
            watch.m_running.push_back(&engine);
            const ReportOutputFactory& make = watch.m_inner ? watch.m_inner : watch.m_standard;
            std::unique_ptr<ReportOutput> made = make ? make(engine) : nullptr;
            if (!made) {
                watch.m_running.pop_back();
                return nullptr;
            }
            return std::make_unique<Watched>(std::move(made), watch, engine);
        }

    private:
        PrintRunWatch* m_watch;
        std::shared_ptr<std::vector<EndedWriter>> m_ended;
        const TPrintEngine* m_writer = nullptr;
    };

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

    std::shared_ptr<std::vector<EndedWriter>> m_ended = std::make_shared<std::vector<EndedWriter>>();
    ReportOutputFactory& m_watched;
    ReportOutputFactory m_standard;
    ReportOutputFactory m_inner;
    std::vector<const TPrintEngine*> m_running;
};
