#pragma once

#include "framework/VynHoofdForm.h"
#include "printing/ReportCase.h"

#include <string>

// The program's printing (printing/ReportCase.h): its print settings, read at start, the report builder's state and
// the host its runs' page writers take. The application makes the one of the program and hands it on: to the main window, which hands it to the print
// dialog (PrintContextOf) and the charts, to the settings dialog's hook and, as the link the main-window base reads
// the print settings through, to the framework. Tested in tests/printing/ProgramPrintSettings_test.cpp,
// tests/app/TmPrintDialogs_test.cpp and tests/app/appstart_test.cpp.
class TAppPrinting final : public TProgramPrinting, public IMainPrintSettings
{
public:
    void SetPrintSettingsFile(const std::string& folder, const std::string& fileName) override;
    void ReadPrintSettings() override { ReadSettings(); }
};

// Gives `printing` the Qt host (printing/ReportHostQt.h); the program does it at start, and so does
// every test program that runs reports on the real outputs.
void InstallReportHost(TProgramPrinting& printing);
