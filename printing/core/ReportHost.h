#pragma once

#include <functional>
#include <memory>
#include <string>

class ReportOutput;
class ReportPicture;
struct TPrintEngine;

// What the report core asks of the program that shows its reports; an engine carries one (TPrintEngine::Host). The
// core links no Qt: the program gives its engine its own host at start (InstallReportHost in app/ProgramPrinting.h).
// Without a host a run has no standard output, draws no picture file and lets no window repaint, which is what the
// report tests want.
struct ReportHost
{
    // The preview, printer, RTF or PDF output of engine.PrintOutputKind; null for an unknown kind.
    std::function<std::unique_ptr<ReportOutput>(TPrintEngine& engine)> MakeStandardOutput;
    // A picture file (cp1252 path) for DrawGraphic; null when it is missing or cannot be read.
    std::function<std::shared_ptr<const ReportPicture>(const std::string& path)> LoadPicture;
    // After every line sent to the output: keeps the window painted while a run draws.
    std::function<void()> LineSent;
};
