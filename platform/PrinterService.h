#pragma once

#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

class QWidget;

// The printers the program asks for. The program uses the system's default printer; tests install a fake
// (tests/doubles/FakePrinterService.h) that prints to a PDF file or has no printer at all. No printer installed
// is a normal state, not an error.
class PrinterService
{
public:
    virtual ~PrinterService() = default;
    // A printer set up on the default printer in `mode`; null when none is installed.
    [[nodiscard]] virtual std::unique_ptr<QPrinter> DefaultPrinter(QPrinter::PrinterMode mode) = 0;
    // The names of the installed printers (UTF-8); none by default.
    [[nodiscard]] virtual std::vector<std::string> PrinterNames() { return {}; }
    // The printer set-up dialog over `parent`, starting on `current`: the chosen printer's name, "" on Cancel.
    [[nodiscard]] virtual std::string SetupPrinter(QWidget* /*parent*/, const std::string& /*current*/) { return {}; }
};

// QPrinterInfo's default printer.
class SystemPrinterService final : public PrinterService
{
public:
    [[nodiscard]] std::unique_ptr<QPrinter> DefaultPrinter(QPrinter::PrinterMode mode) override;
    [[nodiscard]] std::vector<std::string> PrinterNames() override;
    [[nodiscard]] std::string SetupPrinter(QWidget* parent, const std::string& current) override;
};

// The service in use; a SystemPrinterService until another is installed.
[[nodiscard]] PrinterService& CurrentPrinterService();
// Installs a service and gives back the previous one (null: back to the system's).
std::unique_ptr<PrinterService> SetPrinterService(std::unique_ptr<PrinterService> service);
