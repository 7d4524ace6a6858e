/*
 * Points the program printing's settings at a folder and file name, and gives it the Qt report
 * host.
 */
#include "app/ProgramPrinting.h"

#include "printing/ReportHostQt.h"

void TAppPrinting::SetPrintSettingsFile(const std::string& folder, const std::string& fileName)
{
    Settings.Folder = folder;
    Settings.FileName = fileName;
}

void InstallReportHost(TProgramPrinting& printing) { printing.Host = QtReportHost(); }
