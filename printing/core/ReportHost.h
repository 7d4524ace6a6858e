#pragma once

#include <functional>
#include <memory>
#include <string>

class ReportOutput;
class ReportPicture;
struct TPrintEngine;

// Makes the output of a run on a page writer.
using ReportOutputFactory = std::function<std::unique_ptr<ReportOutput>(TPrintEngine& engine)>;

// What the report core asks of the program that shows its reports; an engine carries one (TPrintEngine::Host). The
// core links no Qt: the program gives its engine its own host at start (QtReportHost in printing/ReportHostQt.h).
// Without a host a run has no standard output, draws no picture file and lets no window repaint, which is what the
// report tests want.
struct ReportHost
{
    // The output of a run: the program's the preview, printer, RTF or PDF output of engine.PrintOutputKind (null for
    // an unknown kind), a test's one that records.
    ReportOutputFactory MakeOutput;
    // A picture file (cp1252 path) for DrawGraphic; null when it is missing or cannot be read.
    std::function<std::shared_ptr<const ReportPicture>(const std::string& path)> LoadPicture;
    // After every line sent to the output: keeps the window painted while a run draws.
    std::function<void()> LineSent;
};
