#include "printing/ReportHostQt.h"

#include "platform/QtText.h"
#include "printing/ReportCanvasQt.h"
#include "printing/WinPrInsOutput.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <chrono>

ReportHost QtReportHost(TVynPdfWriter& pdf)
{
    ReportHost host;
    host.MakeOutput = [&pdf](TPrintEngine& engine) { return MakeStandardOutput(engine, pdf); };
    host.LoadPicture = [](const std::string& path) -> std::shared_ptr<const ReportPicture> {
        QImage picture;
        if (!picture.load(QtPathFromCp1252(path)))
            return nullptr;
        return std::make_shared<ImageReportPicture>(std::move(picture));
    };
    host.LineSent = [] {
        // The window stays painted, but takes no keys or clicks while the run draws. A turn of the event loop costs
        // more than recording a line for a PDF, so it comes at most every few milliseconds: often enough to paint.
        static constexpr auto kTurnEvery = std::chrono::milliseconds(8);
        static std::chrono::steady_clock::time_point lastTurn;
        const auto now = std::chrono::steady_clock::now();
        if (QCoreApplication::instance() == nullptr || now - lastTurn < kTurnEvery)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        lastTurn = std::chrono::steady_clock::now();
    };
    return host;
}
