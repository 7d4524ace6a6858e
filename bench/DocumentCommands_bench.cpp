// New, Open and the page switch in the program's main window as main() builds it (offscreen unless DISPLAY is set
// and QT_QPA_PLATFORM unset), with the realistic case open: each round types a value into the joint assets on Bezit
// and commits it, so New asks to save and saves ("Ja"), then opens the case again and switches through the four
// pages. Each command's milliseconds run from the command until the window has painted and nothing is left to do.
// A round before the timed ones is not timed, and the work done while idle is done before it. Prints the median and
// maximum per command. The timed parts are functions of their own, so a profiler can count one command:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedNew*' DocumentCommands_bench 3
//
// (*TimedOpen*, *TimedSwitch*; callgrind_annotate shows the calls, so the count per command is the total over them).
//
//   DocumentCommands_bench [rounds, default 20]

#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "bench/ProgramSession.h"
#include "bench/WindowEdits.h"
#include "platform/IdleWork.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace benchedits;

namespace {

// Each calls its command directly (no std::function between), so that callgrind sees the command inside.
[[gnu::noinline]] double TimedNew(TfTmMain& main)
{
    QElapsedTimer clock;
    clock.start();
    main.mNieuwClick();
    Settle();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

[[gnu::noinline]] double TimedOpen(TfTmMain& main, const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    main.OpenCaseFile(file);
    Settle();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

[[gnu::noinline]] double TimedSwitch(TfTmMain& main, const Kind& kind)
{
    QElapsedTimer clock;
    clock.start();
    main.StartSubForm(kind.form, kind.page, -1);
    Settle();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchProgram program("DocumentCommands_bench");
    QTemporaryDir texts;
    std::unique_ptr<QMainWindow> window = ShownMainWindow();
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    // The work done while idle (the pages not entered yet, the preview's and charts' preparations) is all done
    // before the first command, also under a profiler, where it runs many times slower.
    static QElapsedTimer sinceSlice;
    sinceSlice.start();
    IdleWork::SetObserver([](const std::string&) { sinceSlice.restart(); });
    while (sinceSlice.elapsed() < 5000)
        Idle(100);
    IdleWork::SetObserver({});
    const std::string caseFile = OpenSampleCaseFile(*main, texts);
    Settle();

    const std::vector<Kind> kinds = Kinds();
    std::map<std::string, std::vector<double>> ms;
    int failed = 0;
    for (int round = 0; round <= rounds; ++round) {
        const bool timed = round > 0;
        // An edit on Bezit, so that New has something to save.
        main->StartSubForm(kinds[0].form, kinds[0].page, -1);
        Settle();
        const std::function<void()> commit = kinds[0].prepare(*window, round);
        if (!commit) {
            ++failed;
            continue;
        }
        commit();
        Settle();
        Idle(20);
        if (timed)
            ms["New"].push_back(TimedNew(*main));
        else
            main->mNieuwClick();
        Settle();
        Idle(20);
        if (timed)
            ms["Open"].push_back(TimedOpen(*main, caseFile));
        else
            main->OpenCaseFile(caseFile);
        Settle();
        for (std::size_t k : {1U, 2U, 3U, 0U, 2U, 1U}) {
            Idle(20);
            if (timed)
                ms["page switch"].push_back(TimedSwitch(*main, kinds[k]));
            else
                main->StartSubForm(kinds[k].form, kinds[k].page, -1);
        }
    }
    for (auto& [what, v] : ms) {
        std::sort(v.begin(), v.end());
        std::printf("%-12s median %6.2f  max %6.2f ms  (n=%zu)\n", what.c_str(), v[v.size() / 2], v.back(), v.size());
    }
    std::printf("not found %d\n", failed);
    std::fflush(stdout);
    window.reset();
    return failed == 0 ? 0 : 2;
}
