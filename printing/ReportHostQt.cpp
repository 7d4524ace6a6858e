#include "printing/ReportHostQt.h"

#include "platform/QtText.h"
#include "printing/ReportCanvasQt.h"
#include "printing/WinPrInsOutput.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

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
        // The window stays painted, but takes no keys or clicks while the run draws.
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return host;
}
