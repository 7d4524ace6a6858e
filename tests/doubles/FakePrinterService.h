#pragma once

#include "base/ScopedOverride.h"
#include "platform/PrinterService.h"

#include <string>

// A default printer that writes a PDF file (pdfPath; a PDF printer has no name), or none at all when pdfPath is
// empty. Counts the requests.
class FakePrinterService final : public PrinterService
{
public:
    [[nodiscard]] std::unique_ptr<QPrinter> DefaultPrinter(QPrinter::PrinterMode mode) override;

    std::string pdfPath; // UTF-8; empty: no printer installed
    int requests = 0;
};

// Installs a FakePrinterService for the lifetime of the guard.
using ScopedFakePrinterService = ScopedFake<FakePrinterService, SetPrinterService>;
