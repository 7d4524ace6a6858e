// The time of the report builder: the eleven sections of the realistic case, each as a PDF file, and the same
// sections on an output that keeps nothing (the composition alone). Goals: all eleven to PDF in under 100 ms wall
// and 150 ms CPU of all threads; the first batch of the process (first_batch_*) under 250 ms wall; resident memory
// once the program is idle after a batch within 3 MB of what it was before the first one (rss_*; the kept painting
// threads hold some MB until they end, rss_after_threads_end_MB).
// With ZORPA_KEEP_PDF_DIR set, the files of the last run are copied there, to compare their text between builds.
// The same eleven files in a face of CFF outlines (BM_CffFaceElevenSections): goal within twice the time and CPU of
// the default face.
// The PDF device beside Qt's own PDF writer (BM_OwnDeviceBesideQtsWriter): what the eleven sections draw, recorded
// once, painted by each in turn, alternating in one run: goal the device's CPU at most half of Qt's writer's (the
// playback of the recorded pictures, the same for both, measured apart).

#include "base/ScopedOverride.h"
#include "base/clock.h"
#include "bench/Resident.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "printing/PdfPageDevice.h"
#include "printing/ReportHostQt.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "printing/pdfapi/PdfEngineApi.h"
#include "programcase/ProgramCase.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

class NullOutput final : public ReportOutput
{
public:
    bool Open(TPrintEngine& engine) override
    {
        engine.LinesPerPage = 66;
        return true;
    }
    void RenderLine(const std::string& /*line*/) override {}
    bool Close() override { return true; }
};

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Ms(usage.ru_utime) + Ms(usage.ru_stime);
}

// The part of it spent in the kernel: page faults, mappings, thread starts.
double ProcessSystemMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Ms(usage.ru_stime);
}

// What the idle program does after a batch: its event loop for a while, memory given back, and once its idle
// preparation of the painting threads (which the program makes a second after its start).
void IdleTurn()
{
    const std::unique_ptr<TPrintEngine> writer = ProgramPrinting().NewWriter();
    ProgramPrinting().ApplySettings(*writer);
    PreparePdfPainting(*writer);
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}

struct FirstBatch
{
    bool done = false;
    double wallMs = 0;
    double cpuMs = 0;
    double residentBefore = 0;
    double residentAfter = 0;
};
FirstBatch s_first;

class CaseScope
{
public:
    CaseScope() : m_saved(std::make_unique<TMvarsData>(Mvars)), m_clock(LocalDateTime{2022, 12, 12, 10, 30, 0, 0})
    {
        LoadRealisticCase("t");
        AddSampleScenarios(false);
        ProgramCase().RecalcCase(ClaimRates::Derive);
        ProgramCase().CalcScenarios();
    }
    ~CaseScope() { Mvars = *m_saved; }
    CaseScope(const CaseScope&) = delete;
    CaseScope& operator=(const CaseScope&) = delete;

private:
    std::unique_ptr<TMvarsData> m_saved;
    ScopedClock m_clock;
};

// `shapingKept`: as the program does, the shaping of a batch is kept for the next while the painting threads are;
// without it every batch shapes its texts afresh, as the first after the threads were prepared does.
void ElevenSectionsToPdf(benchmark::State& state, bool shapingKept)
{
    CaseScope scope;
    QTemporaryDir dir;
    double cpuMs = 0;
    double systemMs = 0;
    double idleCpuMs = 0;
    for (auto _ : state) {
        const bool first = !s_first.done;
        if (first)
            s_first.residentBefore = ResidentMegabytes();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        const double systemStart = ProcessSystemMs();
        {
            // As the print dialog makes them: composed in turn, painted side by side.
            TPdfBatch batch;
            for (int section = 1; section <= kReportSections; ++section) {
                const QString file = QString::number(section) + QStringLiteral(".pdf");
                std::unique_ptr<TPrintEngine> writer = ProgramPrinting().NewWriter();
                writer->PrintOutputKind = OutputPdf;
                writer->OutputFileName = QDir(dir.path()).filePath(file).toStdString();
                QFile::remove(QString::fromStdString(writer->OutputFileName));
                if (!ProgramPrinting().RunSection(std::move(writer), section))
                    state.SkipWithError("a section did not reach its PDF");
            }
            for (const auto& [file, made] : batch.Finish())
                if (!made)
                    state.SkipWithError("a section did not reach its PDF");
        }
        cpuMs += ProcessCpuMs() - cpuStart;
        systemMs += ProcessSystemMs() - systemStart;
        if (first) {
            s_first.done = true;
            s_first.cpuMs = ProcessCpuMs() - cpuStart;
            s_first.wallMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        }
        // Between two batches the program is idle and gives memory back; that is outside the figure. The first
        // batch (first_batch_*) is painted as one before the program's idle preparation: on one cold thread. The
        // idle turn after it prepares the painting threads, and they stay, as they do in the program for some
        // minutes: the later batches are painted on warm threads.
        state.PauseTiming();
        const double idleStart = ProcessCpuMs();
        IdleTurn();
        if (!shapingKept)
            LetPdfSharedWorkGo();
        idleCpuMs += ProcessCpuMs() - idleStart;
        if (first)
            s_first.residentAfter = ResidentMegabytes();
        state.ResumeTiming();
    }
    // The files are painted on threads of their own: the CPU of all threads, beside the wall time measured.
    state.counters["cpu_ms_all_threads"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["sys_ms_all_threads"] = systemMs / static_cast<double>(state.iterations());
    // What the idle turn after a batch costs: ending its threads, giving memory back.
    state.counters["idle_after_cpu_ms"] = idleCpuMs / static_cast<double>(state.iterations());
    state.counters["first_batch_wall_ms"] = s_first.wallMs;
    state.counters["first_batch_cpu_ms"] = s_first.cpuMs;
    state.counters["rss_before_MB"] = s_first.residentBefore;
    state.counters["rss_after_first_MB"] = s_first.residentAfter;
    state.counters["rss_after_last_MB"] = ResidentMegabytes();
    // Once no batch came for some minutes the painting threads end, and their memory goes back.
    KeepPdfPaintingThreadsFor(0);
    IdleTurn();
    KeepPdfPaintingThreadsFor(kPdfPaintingKeptMs);
    state.counters["rss_after_threads_end_MB"] = ResidentMegabytes();
    if (const char* keep = std::getenv("ZORPA_KEEP_PDF_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(keep));
        for (int section = 1; section <= kReportSections; ++section) {
            const QString file = QString::number(section) + QStringLiteral(".pdf");
            const QString target = QDir(QString::fromLocal8Bit(keep)).filePath(file);
            QFile::remove(target);
            QFile::copy(QDir(dir.path()).filePath(file), target);
        }
    }
}
void BM_ElevenSectionsToPdf(benchmark::State& state) { ElevenSectionsToPdf(state, true); }
BENCHMARK(BM_ElevenSectionsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ElevenSectionsToPdfShapedAfresh(benchmark::State& state) { ElevenSectionsToPdf(state, false); }
BENCHMARK(BM_ElevenSectionsToPdfShapedAfresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The eleven files in the face the print settings name, as one batch; false when one was not made.
bool ElevenPdfs(const QString& folder)
{
    bool made = true;
    TPdfBatch batch;
    for (int section = 1; section <= kReportSections; ++section) {
        std::unique_ptr<TPrintEngine> writer = ProgramPrinting().NewWriter();
        writer->PrintOutputKind = OutputPdf;
        writer->OutputFileName = QDir(folder).filePath(QString::number(section) + QStringLiteral(".pdf")).toStdString();
        QFile::remove(QString::fromStdString(writer->OutputFileName));
        made = ProgramPrinting().RunSection(std::move(writer), section) && made;
    }
    for (const auto& [file, done] : batch.Finish())
        made = made && done;
    return made;
}

void BM_CffFaceElevenSections(benchmark::State& state)
{
    CaseScope scope;
    QTemporaryDir dir;
    StoredPrintSettings& stored = ProgramPrintSettings();
    if (stored.Settings.HetFont.empty())
        ReadProgramPrintSettings();
    const std::string font = stored.Settings.HetFont;
    stored.Settings.HetFont = "C059";
    double cpuMs = 0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuMs();
        if (!ElevenPdfs(dir.path()))
            state.SkipWithError("a section did not reach its PDF");
        cpuMs += ProcessCpuMs() - cpuStart;
        state.PauseTiming();
        IdleTurn();
        state.ResumeTiming();
    }
    stored.Settings.HetFont = font;
    state.counters["cpu_ms_all_threads"] = cpuMs / static_cast<double>(state.iterations());
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(dir.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        bytes += file.size();
    state.counters["bytes"] = static_cast<double>(bytes);
    if (const char* keep = std::getenv("ZORPA_KEEP_PDF_DIR")) {
        const QDir cff(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("C059")));
        QDir().mkpath(cff.path());
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            QFile::remove(cff.filePath(file.fileName()));
            QFile::copy(file.filePath(), cff.filePath(file.fileName()));
        }
    }
}
BENCHMARK(BM_CffFaceElevenSections)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a PDF file's painter draws, page by page, as pictures: the engine of a PDF device that records instead of
// writing. The painter shapes the text it draws; the report's own measuring goes through the painter's font.
class RecordingEngine final : public TPdfPageEngine
{
public:
    explicit RecordingEngine(std::vector<QPicture>& pages) : m_pages(pages) {}

    bool begin(QPaintDevice* /*device*/) override
    {
        Start();
        return true;
    }
    bool end() override { return m_painter.end(); }
    void updateState(const QPaintEngineState& changed) override
    {
        const DirtyFlags dirty = changed.state();
        if ((dirty & DirtyPen) != 0)
            m_pen = changed.pen();
        if ((dirty & DirtyBrush) != 0)
            m_brush = changed.brush();
        if ((dirty & DirtyFont) != 0)
            m_font = changed.font();
        if ((dirty & DirtyTransform) != 0)
            m_transform = changed.transform();
        if ((dirty & DirtyOpacity) != 0)
            m_opacity = changed.opacity();
        if ((dirty & DirtyClipPath) != 0) {
            m_clip = changed.clipOperation() == Qt::NoClip ? QPainterPath() : changed.clipPath();
            m_clipped = changed.clipOperation() != Qt::NoClip;
        } else if ((dirty & DirtyClipRegion) != 0) {
            m_clip = QPainterPath();
            m_clip.addRegion(changed.clipRegion());
            m_clipped = changed.clipOperation() != Qt::NoClip;
        }
        if ((dirty & DirtyClipEnabled) != 0)
            m_clipped = changed.isClipEnabled();
        Apply();
    }
    void drawRects(const QRectF* rects, int count) override { m_painter.drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { m_painter.drawLines(lines, count); }
    void drawPath(const QPainterPath& path) override { m_painter.drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            m_painter.drawPolyline(points, count);
        else
            m_painter.drawPolygon(points, count, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override
    {
        m_painter.drawPixmap(r, pixmap, sr);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override
    {
        m_painter.drawImage(r, image, sr, flags);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        m_painter.setFont(item.font());
        m_painter.drawText(p, item.text());
        m_painter.setFont(m_font);
    }
    [[nodiscard]] Type type() const override { return QPaintEngine::User; }

    void SetTitle(const QString& /*title*/) override {}
    void SetCreator(const QString& /*creator*/) override {}
    bool NewPage() override
    {
        m_painter.end();
        Start();
        return true;
    }
    [[nodiscard]] bool Ok() const override { return true; }
    void DrawText(QPainter& painter, const QPointF& baseline, const QString& text) override
    {
        painter.drawText(baseline, text);
    }
    int TextWidth(QPainter& painter, const QString& text) override
    {
        return painter.fontMetrics().horizontalAdvance(text);
    }
    int Ascent(QPainter& painter) override { return painter.fontMetrics().ascent(); }

private:
    void Start()
    {
        m_painter.begin(&m_pages.emplace_back());
        // The text's background is drawn by the painter before its text, as a rectangle.
        m_painter.setBackgroundMode(Qt::TransparentMode);
        Apply();
    }
    void Apply()
    {
        m_painter.setPen(m_pen);
        m_painter.setBrush(m_brush);
        m_painter.setFont(m_font);
        m_painter.setTransform(m_transform);
        m_painter.setOpacity(m_opacity);
        if (m_clipped)
            m_painter.setClipPath(m_clip);
        else
            m_painter.setClipping(false);
    }

    std::vector<QPicture>& m_pages;
    QPainter m_painter;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    double m_opacity = 1;
    QPainterPath m_clip;
    bool m_clipped = false;
};

class RecordingFactory final : public IPdfEngineFactory
{
public:
    std::unique_ptr<TPdfPageEngine> MakeEngine(QIODevice& /*out*/, const QPageLayout& /*layout*/,
                                               int /*resolution*/) override
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return std::make_unique<RecordingEngine>(files.emplace_back());
    }
    void KeepSharedWork() override {}
    void LetSharedWorkGo() override {}

    std::list<std::vector<QPicture>> files; // in the order the runs began

private:
    std::mutex m_guard;
};

const QPageLayout kPdfPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

// The recorded files painted as PDF files, as a batch: every device made before the first is painted, sharing
// their work. Gives the bytes written. Not inlined: callgrind counts its instructions alone
// (--toggle-collect='*PaintOnOwnDevice*').
[[gnu::noinline]] qint64 PaintOnOwnDevice(const std::list<std::vector<QPicture>>& files)
{
    std::vector<std::unique_ptr<QBuffer>> buffers;
    std::vector<std::unique_ptr<TPdfPageDevice>> devices;
    for (std::size_t i = 0; i < files.size(); ++i) {
        buffers.push_back(std::make_unique<QBuffer>());
        buffers.back()->open(QIODevice::WriteOnly);
        devices.push_back(std::make_unique<TPdfPageDevice>(*buffers.back(), kPdfPage, 600));
    }
    qint64 bytes = 0;
    std::size_t n = 0;
    for (const std::vector<QPicture>& pages : files) {
        TPdfPageDevice& device = *devices[n];
        QPainter painter(&device);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                device.NewPage();
            painter.drawPicture(0, 0, pages[page]);
        }
        painter.end();
        devices[n].reset();
        bytes += buffers[n]->size();
        ++n;
    }
    return bytes;
}

[[gnu::noinline]] qint64 PaintOnQtsWriter(const std::list<std::vector<QPicture>>& files)
{
    qint64 bytes = 0;
    for (const std::vector<QPicture>& pages : files) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(600);
            writer.setPageLayout(kPdfPage);
            QPainter painter(&writer);
            for (std::size_t page = 0; page < pages.size(); ++page) {
                if (page > 0)
                    writer.newPage();
                painter.drawPicture(0, 0, pages[page]);
            }
        }
        bytes += buffer.size();
    }
    return bytes;
}

// A page of the PDF device's size and resolution whose engine keeps nothing: what the recorded files cost to play
// back through a painter (reading the pictures, laying their texts out) before any writer does its part.
class PlaybackOnlyDevice final : public QPaintDevice
{
public:
    PlaybackOnlyDevice() : m_pixels(kPdfPage.paintRectPixels(kResolution)) {}
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_pixels.width();
        case PdmHeight:
            return m_pixels.height();
        case PdmWidthMM:
            return qRound(kPdfPage.paintRect(QPageLayout::Millimeter).width());
        case PdmHeightMM:
            return qRound(kPdfPage.paintRect(QPageLayout::Millimeter).height());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kResolution;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        using QPaintEngine::drawLines;
        using QPaintEngine::drawPolygon;
        using QPaintEngine::drawRects;
        bool begin(QPaintDevice* /*device*/) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& /*state*/) override {}
        void drawRects(const QRectF* /*rects*/, int /*count*/) override {}
        void drawLines(const QLineF* /*lines*/, int /*count*/) override {}
        void drawPath(const QPainterPath& /*path*/) override {}
        void drawPolygon(const QPointF* /*points*/, int /*count*/, PolygonDrawMode /*mode*/) override {}
        void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
        void drawImage(const QRectF& /*r*/, const QImage& /*image*/, const QRectF& /*sr*/,
                       Qt::ImageConversionFlags /*flags*/) override
        {}
        void drawTextItem(const QPointF& /*p*/, const QTextItem& item) override
        {
            benchmark::DoNotOptimize(item.text());
        }
        [[nodiscard]] Type type() const override { return QPaintEngine::User; }
    };
    static constexpr int kResolution = 600;
    QRect m_pixels;
    mutable Engine m_engine;
};

// The recorded files played back on PlaybackOnlyDevice, as PaintOnOwnDevice plays them.
[[gnu::noinline]] void PlayBackOnly(const std::list<std::vector<QPicture>>& files)
{
    for (const std::vector<QPicture>& pages : files) {
        PlaybackOnlyDevice device;
        QPainter painter(&device);
        for (const QPicture& page : pages)
            painter.drawPicture(0, 0, page);
    }
}

// The eleven sections as drawn on the PDF device, recorded once, then painted by the device and by Qt's own writer,
// in turn (which goes first alternates), on this thread: the CPU of each, the bytes each writes, and the resident
// memory after each has painted all eleven, its work let go. Both figures hold the playback of the recorded pictures
// through the painter (about half of the device's, by callgrind), which is the same for both: played back on a page
// that keeps nothing after each pair (playback_cpu_ms), and taken from both in own_share_of_qt_beyond_playback.
void BM_OwnDeviceBesideQtsWriter(benchmark::State& state)
{
    CaseScope scope;
    QTemporaryDir dir;
    RecordingFactory recorder;
    {
        const ScopedPdfEngineFactory recording(recorder);
        if (!ElevenPdfs(dir.path()))
            state.SkipWithError("a section was not recorded");
    }
    const double residentBefore = ResidentMegabytes();
    double ownCpuMs = 0;
    double qtCpuMs = 0;
    double playbackCpuMs = 0;
    double ownResident = 0;
    double qtResident = 0;
    qint64 ownBytes = 0;
    qint64 qtBytes = 0;
    bool ownFirst = true;
    for (auto _ : state) {
        for (const bool own : {ownFirst, !ownFirst}) {
            const double cpuStart = ProcessCpuMs();
            if (own)
                ownBytes = PaintOnOwnDevice(recorder.files);
            else
                qtBytes = PaintOnQtsWriter(recorder.files);
            (own ? ownCpuMs : qtCpuMs) += ProcessCpuMs() - cpuStart;
            state.PauseTiming();
            LetPdfSharedWorkGo();
            GiveBackFreeMemoryWhenIdle();
            QCoreApplication::processEvents();
            (own ? ownResident : qtResident) = ResidentMegabytes();
            state.ResumeTiming();
        }
        ownFirst = !ownFirst;
        state.PauseTiming();
        const double cpuStart = ProcessCpuMs();
        PlayBackOnly(recorder.files);
        playbackCpuMs += ProcessCpuMs() - cpuStart;
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["own_cpu_ms"] = ownCpuMs / iterations;
    state.counters["qt_cpu_ms"] = qtCpuMs / iterations;
    state.counters["own_share_of_qt"] = qtCpuMs > 0 ? ownCpuMs / qtCpuMs : 0;
    state.counters["playback_cpu_ms"] = playbackCpuMs / iterations;
    state.counters["own_share_of_qt_beyond_playback"] =
        qtCpuMs > playbackCpuMs ? (ownCpuMs - playbackCpuMs) / (qtCpuMs - playbackCpuMs) : 0;
    state.counters["own_bytes"] = static_cast<double>(ownBytes);
    state.counters["qt_bytes"] = static_cast<double>(qtBytes);
    state.counters["rss_before_MB"] = residentBefore;
    state.counters["rss_after_own_MB"] = ownResident;
    state.counters["rss_after_qt_MB"] = qtResident;
}
BENCHMARK(BM_OwnDeviceBesideQtsWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ElevenSectionsComposed(benchmark::State& state)
{
    CaseScope scope;
    const ScopedOverride<ReportOutputFactory> outputs{ProgramPrinting().Host.MakeOutput,
                                                      [](TPrintEngine&) { return std::make_unique<NullOutput>(); }};
    for (auto _ : state)
        for (int section = 1; section <= kReportSections; ++section)
            benchmark::DoNotOptimize(RunSection(section));
}
BENCHMARK(BM_ElevenSectionsComposed)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The PDF runs go to the program's own output.
    InstallReportHost();
    // In the program the window is up before the first report: the font database is read and its font drawn.
    QLabel shown(QStringLiteral("Personalia"));
    shown.show();
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
