#pragma once

#include "base/ScopedOverride.h"
#include "platform/PrinterService.h"

#include <string>
#include <vector>

// A default printer that writes a PDF file (pdfPath; a PDF printer has no name), or none at all when pdfPath is
// empty. Counts the requests.
class FakePrinterService final : public PrinterService
{
public:
    [[nodiscard]] std::unique_ptr<QPrinter> DefaultPrinter(QPrinter::PrinterMode mode) override;

    [[nodiscard]] std::vector<std::string> PrinterNames() override { return names; }
    // Records the dialog's starting printer and answers `setupAnswer` ("" = Cancel).
    [[nodiscard]] std::string SetupPrinter(QWidget* parent, const std::string& current) override;

    std::string pdfPath; // UTF-8; empty: no printer installed
    std::vector<std::string> names;
    std::string setupAnswer;
    std::vector<std::string> setupStarts;
    int requests = 0;
};

// Installs a FakePrinterService for the lifetime of the guard.
using ScopedFakePrinterService = ScopedFake<FakePrinterService, SetPrinterService>;
