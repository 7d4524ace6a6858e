// What a page switch costs in the program against its floor: the program's own pages, built and filled once, only
// shown. The realistic case is opened in the main window as main() builds it and each of the day's four pages
// (Bezit, Personalia, Testament, Scenarios) is visited once by the program, which builds and fills it. Then the
// switches between those pages, after pauses of 0-300 ms as a user makes, alternate in blocks between the program
// (StartSubForm, as the day's work) and the floor, which hides the page form on screen, turns the target form's
// notebook to the page (setCurrentIndex), shows the form and gives the focus to the control the program gives it:
// no pass, no tab strip, contents or window look rebuilt. Everything on screen is redrawn alike: what the program's switch from one page to the other repainted
// outside the page forms (the tab strip, the contents tree, the page buttons; each widget's region as the program
// painted it, recorded once for every pair of pages before the timed switches) is asked to repaint in the floor's
// switch too. Prints the load before and after and, for each, the wall and CPU milliseconds of a switch (median,
// 99th percentile, max) and its mean CPU in the kernel, each from the call until the window has painted and
// nothing is left to do; then the program's CPU against the floor's (goal: at most 1,1x), also with each page
// weighed alike: the two sides go to other random pages, and a few switches (under callgrind) can give one side
// more of the costly pages. Run it under bench/with_load.sh for the figures at a load.
//
//   PageSwitchFloor_bench [switches of each, default 200] [--seed=N] [--pictures=FOLDER]
//
// With --pictures, each page as the program shows it and as the floor shows it is saved there as a PNG, to see
// that they match.

#include "app/mainwindow/tmMain.h"
#include "bench/Figures.h"
#include "bench/ProgramSession.h"
#include "bench/WindowEdits.h"
#include "framework/VynSubForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace benchedits;

namespace {

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process's CPU in the kernel so far (system calls, the display's socket), in ms.
double SystemCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) * 1e3 + static_cast<double>(usage.ru_stime.tv_usec) / 1e3;
}

// A page as the program filled it: its form, the notebook page that shows it and the control the program gives the
// focus when it comes.
struct ReadyPage
{
    QPointer<TVynSubForm> form;
    int notebookIndex = -1;
    QPointer<QWidget> focus;
};

using Repaints = std::vector<std::pair<QPointer<QWidget>, QRegion>>;

// The widgets outside the page forms that a switch of the program painted, each with the region it painted. The
// page forms and what holds them are left out: hiding one form and showing the other paints them alike in both.
class PaintRecorder final : public QObject
{
public:
    explicit PaintRecorder(QWidget& window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;
    Repaints painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &m_window || OnOrHoldingAPage(*widget))
            return false;
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        for (auto& [w, r] : painted)
            if (w == widget) {
                r += region;
                return false;
            }
        painted.emplace_back(widget, region);
        return false;
    }

private:
    static bool OnOrHoldingAPage(QWidget& widget)
    {
        for (QWidget* w = &widget; w != nullptr; w = w->parentWidget())
            if (dynamic_cast<TVynSubForm*>(w) != nullptr)
                return true;
        return widget.findChild<TVynSubForm*>() != nullptr;
    }
    QWidget& m_window;
};

struct Timing
{
    std::vector<double> wall;
    std::vector<double> cpu;
    double system = 0;
};

void Timed(Timing& into, const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = ProcessCpuMs();
    const double system = SystemCpuMs();
    step();
    Settle();
    into.cpu.push_back(ProcessCpuMs() - cpu);
    into.system += SystemCpuMs() - system;
    into.wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
}

// Apart, so that a profiler can count each on its own (callgrind --toggle-collect=SwitchInProgram and so on).
[[gnu::noinline]] void SwitchInProgram(Timing& into, TfTmMain& main, const Kind& kind)
{
    Timed(into, [&] { main.StartSubForm(kind.form, kind.page, -1); });
}

// The floor: the page form on screen hidden, the ready one turned to its page and shown with the focus where the
// program puts it, and what the program's switch repainted around the pages asked to repaint.
[[gnu::noinline]] void ShowReadyPage(Timing& into, TVynSubForm*& shown, const ReadyPage& page, const Repaints& repaints)
{
    Timed(into, [&] {
        if (shown != page.form && shown != nullptr)
            shown->hide();
        page.form->Notebook->setCurrentIndex(page.notebookIndex);
        page.form->show();
        if (page.focus)
            page.focus->setFocus(Qt::OtherFocusReason);
        shown = page.form;
        for (const auto& [widget, region] : repaints)
            if (widget)
                widget->update(region);
    });
}

// The program's page forms as the program itself left them: after the floor's switches its current form shows again
// on its own page (untimed).
void BackToProgram(TfTmMain& main, TVynSubForm*& shown)
{
    TVynSubForm* current = main.CurrentPageForm();
    if (shown != nullptr && shown != current)
        shown->hide();
    if (current != nullptr) {
        current->ShowNotebookPage();
        current->show();
    }
    shown = current;
    Settle();
}

void Print(const char* what, Timing& t)
{
    std::sort(t.wall.begin(), t.wall.end());
    std::sort(t.cpu.begin(), t.cpu.end());
    const auto n = static_cast<double>(t.wall.size());
    std::printf("%-22s wall median %6.2f  p99 %6.2f  max %6.2f ms; CPU median %5.2f  p99 %5.2f  mean in the kernel "
                "%4.2f ms  (n=%zu)\n",
                what, Percentile(t.wall, 0.5), Percentile(t.wall, 0.99), t.wall.back(), Percentile(t.cpu, 0.5),
                Percentile(t.cpu, 0.99), t.system / n, t.wall.size());
}

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double v : values)
        sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

} // namespace

int main(int argc, char** argv)
{
    int switches = 200;
    unsigned seed = 93;
    QString pictures;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg.rfind("--pictures=", 0) == 0)
            pictures = QString::fromStdString(arg.substr(11));
        else if (arg.rfind("--seed=", 0) == 0)
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 7, nullptr, 10));
        else
            switches = std::max(1, std::atoi(arg.c_str()));
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchProgram program("PageSwitchFloor_bench");
    QTemporaryDir texts;
    std::printf("platform %s, load before %s\n", QApplication::platformName().toStdString().c_str(),
                LoadAverage().c_str());
    std::unique_ptr<QMainWindow> window = ShownMainWindow();
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    Idle(1500);
    OpenSampleCaseFile(*main, texts);
    Settle();

    // Each page built and filled by the program once: the floor shows these.
    const std::vector<Kind> kinds = Kinds();
    std::vector<ReadyPage> ready;
    for (const Kind& kind : kinds) {
        main->StartSubForm(kind.form, kind.page, -1);
        Idle(300);
        TVynSubForm* form = main->CurrentPageForm();
        if (form == nullptr || form->Notebook == nullptr)
            return 1;
        ready.push_back({form, form->Notebook->currentIndex(), nullptr});
    }
    // What the program's switch repaints around the pages, for every pair of pages, recorded on a switch that is
    // not the first to either.
    std::map<std::pair<int, int>, Repaints> repaints;
    int page = static_cast<int>(kinds.size()) - 1;
    for (int round = 0; round < 2; ++round)
        for (int from = 0; from < static_cast<int>(kinds.size()); ++from)
            for (int to = 0; to < static_cast<int>(kinds.size()); ++to) {
                if (from == to)
                    continue;
                const auto& fromKind = kinds[static_cast<std::size_t>(from)];
                const auto& toKind = kinds[static_cast<std::size_t>(to)];
                main->StartSubForm(fromKind.form, fromKind.page, -1);
                Idle(100);
                PaintRecorder recorder(*window);
                main->StartSubForm(toKind.form, toKind.page, -1);
                Settle();
                repaints[{from, to}] = std::move(recorder.painted);
                ready[static_cast<std::size_t>(to)].focus = QApplication::focusWidget();
                page = to;
            }
    std::printf("the program's switch repaints around the pages:");
    std::map<std::string, int> names;
    for (const auto& [pair, painted] : repaints)
        for (const auto& [widget, region] : painted)
            if (widget)
                ++names[widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString()];
    for (const auto& [name, n] : names)
        std::printf(" %s (%d of %zu);", name.c_str(), n, repaints.size());
    std::printf("\n");

    TVynSubForm* shown = main->CurrentPageForm();
    if (!pictures.isEmpty()) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const QString name = QString::fromStdString(kinds[k].form);
            main->StartSubForm(kinds[k].form, kinds[k].page, -1);
            Idle(200);
            window->grab().save(pictures + QStringLiteral("/program-") + name + QStringLiteral(".png"));
            const std::size_t other = (k + 1) % kinds.size();
            main->StartSubForm(kinds[other].form, kinds[other].page, -1);
            Idle(200);
            shown = main->CurrentPageForm();
            Timing unused;
            ShowReadyPage(unused, shown, ready[k], repaints[{static_cast<int>(other), static_cast<int>(k)}]);
            Idle(200);
            window->grab().save(pictures + QStringLiteral("/floor-") + name + QStringLiteral(".png"));
            BackToProgram(*main, shown);
        }
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (main->CurrentPageForm() == ready[k].form)
                page = static_cast<int>(k);
    }

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 300);
    Timing programSwitches;
    Timing floorSwitches;
    // Each switch's CPU by the page it went to: the two sides' random pages differ, and the pages' costs too.
    std::vector<std::vector<double>> programByPage(kinds.size());
    std::vector<std::vector<double>> floorByPage(kinds.size());
    constexpr int kBlock = 10;
    for (int done = 0; done < switches; done += kBlock) {
        for (const bool inProgram : {true, false}) {
            if (inProgram)
                BackToProgram(*main, shown);
            Idle(400);
            for (int i = 0; i < kBlock; ++i) {
                Idle(pause(random));
                const int from = page;
                page = (page + 1 + static_cast<int>(random() % (kinds.size() - 1))) % static_cast<int>(kinds.size());
                if (inProgram)
                    SwitchInProgram(programSwitches, *main, kinds[static_cast<std::size_t>(page)]);
                else
                    ShowReadyPage(floorSwitches, shown, ready[static_cast<std::size_t>(page)], repaints[{from, page}]);
                const Timing& into = inProgram ? programSwitches : floorSwitches;
                (inProgram ? programByPage : floorByPage)[static_cast<std::size_t>(page)].push_back(into.cpu.back());
            }
            // The program goes on from the page the floor showed last.
            if (!inProgram) {
                const Kind& last = kinds[static_cast<std::size_t>(page)];
                BackToProgram(*main, shown);
                main->StartSubForm(last.form, last.page, -1);
                Settle();
                shown = main->CurrentPageForm();
            }
        }
    }
    const double programMean = Mean(programSwitches.cpu);
    const double floorMean = Mean(floorSwitches.cpu);
    Print("program's switch", programSwitches);
    Print("ready pages shown", floorSwitches);
    std::sort(programSwitches.cpu.begin(), programSwitches.cpu.end());
    std::sort(floorSwitches.cpu.begin(), floorSwitches.cpu.end());
    const double floorMedian = Percentile(floorSwitches.cpu, 0.5);
    std::printf("program's switch against the ready pages shown: CPU median %.2fx, mean %.2fx (goal: at most 1.1x)\n",
                floorMedian > 0 ? Percentile(programSwitches.cpu, 0.5) / floorMedian : 0.0,
                floorMean > 0 ? programMean / floorMean : 0.0);
    // Every page weighed alike on both sides: the sum of the pages' mean CPU.
    double programPages = 0;
    double floorPages = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (!programByPage[k].empty() && !floorByPage[k].empty()) {
            programPages += Mean(programByPage[k]);
            floorPages += Mean(floorByPage[k]);
        }
    std::printf("the same, each page weighed alike: CPU mean %.2fx\n",
                floorPages > 0 ? programPages / floorPages : 0.0);
    std::printf("load after %s\n", LoadAverage().c_str());
    std::fflush(stdout);
    window.reset();
    return 0;
}
