#include "platform/PrinterService.h"

#include <QPrinterInfo>

namespace {

std::unique_ptr<PrinterService> s_service;

} // namespace

std::unique_ptr<QPrinter> SystemPrinterService::DefaultPrinter(QPrinter::PrinterMode mode)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, mode);
}

PrinterService& CurrentPrinterService()
{
    if (!s_service)
        s_service = std::make_unique<SystemPrinterService>();
    return *s_service;
}

std::unique_ptr<PrinterService> SetPrinterService(std::unique_ptr<PrinterService> service)
{
    std::unique_ptr<PrinterService> previous = std::move(s_service);
    s_service = std::move(service);
    return previous;
}
