// A day's work in the program's main window as main() builds it, best run on a display with a window manager
// (DISPLAY set, QT_QPA_PLATFORM unset; offscreen otherwise): the realistic case open, edits on the four pages (a
// value in the joint assets, the calculation date, the Testament's optimisation, the first scenario's top-up
// choice), page switches between them, and now and then New and Open of the case, each after a pause of 0-300 ms
// as a user makes, in an order fixed by the seed; spread over the day, 20 previews (Ctrl+P, all sections,
// "voorbeeld op scherm", Escape once it is up), 20 PDF batches (Ctrl+P, all sections to PDF) and 10 charts (the
// Testament page's "Grafiek", Escape once it is up), per 2,000 interactions. Each interaction's milliseconds run
// from the key, click or command until the window has painted and nothing is left to do. Prints the load average
// before and after (the machine's other work counts), the median, 99th percentile and maximum per kind, the share
// over 16 ms and the largest of the edits, switches, New and Open (the previews, PDF batches and charts apart), and
// how often work done while idle ran inside an interaction, and per kind the paint passes, widgets painted and
// layout requests an interaction caused. Goal (Release, load about 20): every edit, switch, New
// and Open under 16 ms at the 99th percentile, the largest under 50 ms, no idle work inside an interaction.
//
//   DayOfWork_bench [interactions, default 2000] [--seed=N] [--raw]
//
// With --raw each edit's and switch's milliseconds are printed as they come.

#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "bench/Figures.h"
#include "bench/ProgramSession.h"
#include "bench/WindowEdits.h"
#include "platform/IdleWork.h"
#include "printing/AfdrukDlg.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace benchedits;

namespace {

bool s_timing = false;
long s_idleInside = 0;

// What the window did during the interactions timed: a paint pass is one request to repaint a window (each ends
// in a flush to the display), paints the widgets painted, layouts the layout requests.
struct Counts
{
    long passes = 0;
    long paints = 0;
    long layouts = 0;
};
Counts s_counts;

class CountingFilter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (s_timing) {
            switch (event->type()) {
            case QEvent::UpdateRequest:
                s_counts.passes += watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() ? 1 : 0;
                break;
            case QEvent::Paint:
                ++s_counts.paints;
                break;
            case QEvent::LayoutRequest:
                ++s_counts.layouts;
                break;
            default:
                break;
            }
        }
        return false;
    }
};

[[gnu::noinline]] double Timed(const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    s_timing = true;
    step();
    Settle();
    s_timing = false;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// A click on the Testament page's "Grafiek", Escape once the chart is up; false when it never came.
bool ChartOnce(QMainWindow& window)
{
    QWidget* button = ClickableChartButton(window);
    if (button == nullptr)
        return false;
    return WhenModalUp<QWidget>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                [](QWidget& chart) { SendEscapeTo(chart); });
}

int PdfFilesIn(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

// Where in a day of `steps` interactions the `count` occasions of one kind fall: evenly, from `offset` (a fraction
// of the gap) on.
bool Due(int step, int steps, int count, double offset)
{
    const double gap = static_cast<double>(steps) / count;
    for (int n = 0; n < count; ++n)
        if (step == static_cast<int>((n + offset) * gap))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    int steps = 2000;
    unsigned seed = 93;
    bool raw = false;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--raw")
            raw = true;
        else if (arg.rfind("--seed=", 0) == 0)
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 7, nullptr, 10));
        else
            steps = std::max(1, std::atoi(arg.c_str()));
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchProgram program("DayOfWork_bench");
    QTemporaryDir texts;
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = texts.path().toStdString() + "/printer.pdf";
    std::printf("platform %s, load before %s\n", QApplication::platformName().toStdString().c_str(),
                LoadAverage().c_str());
    CountingFilter counting;
    QApplication::instance()->installEventFilter(&counting);
    IdleWork::SetObserver([](const std::string&) {
        if (s_timing)
            ++s_idleInside;
    });
    std::unique_ptr<QMainWindow> window = ShownMainWindow();
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    Idle(1500);
    const std::string caseFile = OpenSampleCaseFile(*main, texts);
    const QString textsFolder = QString::fromStdString(main->TextsFolder());
    Settle();

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 300);
    const std::vector<Kind> kinds = Kinds();
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, std::vector<double>> apart; // previews, PDF batches and charts
    std::map<std::string, Counts> counted;
    // Times one interaction of `what` into `into` with what the window did meanwhile.
    const auto timedAs = [&](std::map<std::string, std::vector<double>>& into, const std::string& what,
                             const std::function<void()>& step) {
        const Counts before = s_counts;
        into[what].push_back(Timed(step));
        Counts& c = counted[what];
        c.passes += s_counts.passes - before.passes;
        c.paints += s_counts.paints - before.paints;
        c.layouts += s_counts.layouts - before.layouts;
        return into[what].back();
    };
    const int occasions = std::max(1, steps / 100);
    int page = -1;
    int failed = 0;
    for (int i = 0; i < steps; ++i) {
        Idle(pause(random));
        if (Due(i, steps, occasions, 0.25)) {
            bool shown = false;
            timedAs(apart, "preview",
                    [&] { shown = WithPrintDialog(*window, [](TAfdrukDlg& d) { return PreviewOnce(d); }); });
            failed += shown ? 0 : 1;
            Idle(pause(random));
        }
        if (Due(i, steps, occasions, 0.75)) {
            bool made = false;
            timedAs(apart, "PDF batch", [&] {
                made = WithPrintDialog(*window, [&](TAfdrukDlg& d) {
                    d.sbPDFClick();
                    return PdfFilesIn(textsFolder) == 11;
                });
            });
            failed += made ? 0 : 1;
            Idle(pause(random));
        }
        if (Due(i, steps, std::max(1, occasions / 2), 0.5)) {
            // The chart is the Testament page's: the way there is a page switch as any other.
            timedAs(ms, "page switch", [main] { main->StartSubForm("Testament", "Varianten", -1); });
            page = -1;
            Idle(pause(random));
            bool shown = false;
            timedAs(apart, "chart", [&] { shown = ChartOnce(*window); });
            failed += shown ? 0 : 1;
            Idle(pause(random));
        }
        const int pick = static_cast<int>(random() % 100);
        if (pick < 1) {
            timedAs(ms, "New", [main] { main->mNieuwClick(); });
            Idle(pause(random));
            timedAs(ms, "Open", [main, &caseFile] { main->OpenCaseFile(caseFile); });
            page = -1;
            continue;
        }
        // Mostly on the page at hand, now and then another.
        const int k = page < 0 || pick < 12 ? static_cast<int>(random() % kinds.size()) : page;
        const Kind& kind = kinds[static_cast<std::size_t>(k)];
        if (k != page) {
            const double t = timedAs(ms, "page switch", [&] { main->StartSubForm(kind.form, kind.page, -1); });
            if (raw)
                std::printf("raw page switch from %s to %s %.3f\n",
                            page < 0 ? "New, Open or chart" : kinds[static_cast<std::size_t>(page)].form.c_str(),
                            kind.form.c_str(), t);
            page = k;
            Idle(pause(random));
        }
        const std::function<void()> commit = kind.prepare(*window, i);
        if (!commit) {
            ++failed;
            page = -1;
            continue;
        }
        const double t = timedAs(ms, kind.name, commit);
        if (raw)
            std::printf("raw %s %.3f\n", kind.name, t);
    }
    long all = 0, over = 0;
    double largest = 0;
    for (auto& [what, v] : ms) {
        std::sort(v.begin(), v.end());
        all += static_cast<long>(v.size());
        over += std::count_if(v.begin(), v.end(), [](double t) { return t > 16; });
        largest = std::max(largest, v.back());
        std::printf("%-18s median %6.2f  p99 %6.2f  max %6.2f ms  (n=%zu)\n", what.c_str(), Percentile(v, 0.5),
                    Percentile(v, 0.99), v.back(), v.size());
    }
    for (const auto& [what, c] : counted) {
        const auto n = static_cast<double>(ms.count(what) != 0 ? ms[what].size() : apart[what].size());
        std::printf("%-18s per interaction: %.1f paint passes, %.1f widgets painted, %.1f layout requests\n",
                    what.c_str(), static_cast<double>(c.passes) / n, static_cast<double>(c.paints) / n,
                    static_cast<double>(c.layouts) / n);
    }
    std::printf("over 16 ms: %.1f %% of %ld; largest %.1f ms; idle work inside an interaction: %ld; not found %d\n",
                all > 0 ? 100.0 * static_cast<double>(over) / static_cast<double>(all) : 0.0, all, largest,
                s_idleInside, failed);
    std::printf("apart (command to closed):\n");
    for (auto& [what, v] : apart) {
        std::sort(v.begin(), v.end());
        std::printf("%-18s median %6.2f  p99 %6.2f  max %6.2f ms  (n=%zu)\n", what.c_str(), Percentile(v, 0.5),
                    Percentile(v, 0.99), v.back(), v.size());
    }
    std::printf("load after %s\n", LoadAverage().c_str());
    std::fflush(stdout);
    window.reset();
    return 0;
}
