// The edit as the user meets it: in the program's main window as main() builds it, offscreen, with the realistic
// case open, four edits each done over and over: a value typed into the joint assets and Return (Bezit), a
// calculation date typed and Tab (Personalia), the top-up optimisation clicked (Testament) and the first scenario's
// top-up choice clicked (Scenarios). Each edit's milliseconds run from the key or click that commits it until the
// window has painted and nothing is left to do; the typing before it is not counted. Each kind runs twice: with a
// pause of 2 ms before each commit ("paused"), and back to back as a user works ("back-to-back"), where whatever one
// edit posted or timed and left undone lands inside the next. Prints for each edit and way the median, the 95th
// and 99th percentile and the maximum, and the paint events per edit. Goal (Release): every edit under 16 ms at
// the 99th percentile, a frame at its worst, both ways.
//
//   EditLatency_bench [edits per kind, default 200] [--raw] [--only=<first word of a kind>] [--paused|--back-to-back]
//                     [--trace]
//
// --raw adds one line per edit ("raw <kind> <way> <ms>"), for pooling several runs; --only=Bezit runs that kind
// alone; --paused or --back-to-back runs that way alone; --trace prints, per kind and way, the timer and queued
// calls delivered inside the timed part, by receiver, which is how work one edit leaves for later is found.

#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "bench/Figures.h"
#include "bench/ProgramSession.h"
#include "bench/WindowEdits.h"
#include "controls/KolSGrid32.h"
#include "controls/VynRBgrp.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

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

// Counts the paint events of every widget.
class PaintCounter final : public QObject
{
public:
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Counts the timer events and queued calls inside the timed part, by receiver class and name.
class DeferredCounter final : public QObject
{
public:
    std::map<std::string, long> delivered;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Timer || type == QEvent::MetaCall || type >= QEvent::User) {
            std::string key = type == QEvent::Timer ? "timer " : type == QEvent::MetaCall ? "queued " : "user ";
            if (type >= QEvent::User)
                key += std::to_string(static_cast<int>(type) - QEvent::User) + " ";
            key += receiver->metaObject()->className();
            if (!receiver->objectName().isEmpty())
                key += " " + receiver->objectName().toStdString();
            ++delivered[key];
        }
        return false;
    }
};

// The timed part of one edit: the commit and everything it sets off until the window is idle again. Not inlined,
// so a profiler can collect only this (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedEdit*').
[[gnu::noinline]] double TimedEdit(const std::function<void()>& commit)
{
    QElapsedTimer clock;
    clock.start();
    commit();
    Settle();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int edits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bool raw = false;
    bool trace = false;
    bool paused = true;
    bool backToBack = true;
    std::string only;
    for (int a = 2; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--raw")
            raw = true;
        else if (arg == "--trace")
            trace = true;
        else if (arg == "--paused")
            backToBack = false;
        else if (arg == "--back-to-back")
            paused = false;
        else if (arg.rfind("--only=", 0) == 0)
            only = arg.substr(7);
    }
    const BenchProgram program("EditLatency_bench");
    QTemporaryDir texts;
    std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    window->show();
    window->activateWindow();
    // The page forms that come after the first paint.
    Idle(1500);
    OpenSampleCaseFile(*main, texts);
    Settle();

    PaintCounter painted;
    DeferredCounter deferred;
    int failed = 0;
    for (const Kind& kind : Kinds()) {
        if (!only.empty() && std::string(kind.name).rfind(only, 0) != 0)
            continue;
        for (const bool pause : {true, false}) {
            if ((pause && !paused) || (!pause && !backToBack))
                continue;
            const char* way = pause ? "paused" : "back-to-back";
            main->StartSubForm(kind.form, kind.page, -1);
            Idle(200);
            std::vector<double> ms;
            long paints = 0;
            deferred.delivered.clear();
            for (int i = 0; i < edits; ++i) {
                const std::function<void()> commit = kind.prepare(*window, i);
                if (!commit) {
                    ++failed;
                    break;
                }
                if (pause)
                    Idle(2);
                qApp->installEventFilter(&painted);
                if (trace)
                    qApp->installEventFilter(&deferred);
                painted.paints = 0;
                ms.push_back(TimedEdit(commit));
                qApp->removeEventFilter(&deferred);
                qApp->removeEventFilter(&painted);
                paints += painted.paints;
                if (raw)
                    std::printf("raw %s %s %.3f\n", kind.name, way, ms.back());
            }
            if (ms.empty()) {
                std::printf("%-18s not found\n", kind.name);
                continue;
            }
            const double perEdit = static_cast<double>(paints) / static_cast<double>(ms.size());
            std::sort(ms.begin(), ms.end());
            std::printf("%-18s %-12s median %6.2f  p95 %6.2f  p99 %6.2f  max %6.2f ms  paints/edit %5.1f  (n=%zu)\n",
                        kind.name, way, Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 0.99), ms.back(),
                        perEdit, ms.size());
            for (const auto& [receiver, count] : deferred.delivered)
                std::printf("  deferred %-60s %6.2f per edit\n", receiver.c_str(),
                            static_cast<double>(count) / static_cast<double>(ms.size()));
            std::fflush(stdout);
        }
    }
    window.reset();
    return failed == 0 ? 0 : 2;
}
