/*
 * Keeps one process-wide PrinterService, made lazily as a SystemPrinterService on first request;
 * SetPrinterService swaps it and hands the old one back to the caller.
 */
#include "platform/PrinterService.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace {

std::unique_ptr<PrinterService> s_service;

} // namespace

std::unique_ptr<QPrinter> SystemPrinterService::DefaultPrinter(QPrinter::PrinterMode mode)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // No default printer gives null, the normal no-printer case.
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, mode);
}

std::vector<std::string> SystemPrinterService::PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::string SystemPrinterService::SetupPrinter(QWidget* parent, const std::string& current)
{
    // An unknown or empty name gives a null info, so the dialog starts on the default printer.
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(current));
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    QPrinter printer(info);
    QPrintDialog dialog(&printer, parent);
    // Cancel gives "", the same as the base class.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return printer.printerName().toStdString();
}

PrinterService& CurrentPrinterService()
{
    // After SetPrinterService(nullptr) the next call makes a new system service.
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
