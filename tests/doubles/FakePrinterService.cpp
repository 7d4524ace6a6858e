/*
 * Each DefaultPrinter call counts in requests; an empty pdfPath yields no printer, any other a
 * QPrinter writing PDF to pdfPath. SetupPrinter records its starting printer and returns
 * setupAnswer.
 */
#include "tests/doubles/FakePrinterService.h"

std::unique_ptr<QPrinter> FakePrinterService::DefaultPrinter(QPrinter::PrinterMode mode)
{
    ++requests;
    if (pdfPath.empty())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(mode);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdfPath));
    return printer;
}

std::string FakePrinterService::SetupPrinter(QWidget* /*parent*/, const std::string& current)
{
    setupStarts.push_back(current);
    return setupAnswer;
}
