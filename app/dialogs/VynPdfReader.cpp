/*
 * Answers whether an almanac's PDF data file is present, by looking up its code's section in the
 * almanac settings file, which is located again for each question.
 */
#include "app/dialogs/VynPdfReader.h"

#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/wtAlg32Settings.h"

std::string OpenAlmanacSettings()
{
    const std::string common = GetCommonIniName();
    if (!common.empty() && FileExists(common))
        return common;
    const std::string legacy = GetWindowsIniName();
    if (FileExists(legacy))
        return legacy;
    return {};
}

bool PdfDataAvailable(const std::string& almanacCode)
{
    // A code that is empty or only blanks has no section to look up.
    if (almanacCode.find_first_not_of(' ') == std::string::npos)
        return false;
    const std::string settings = OpenAlmanacSettings();
    if (settings.empty())
        return false;
    IniFile file(settings);
    const std::string data = file.ReadString(almanacCode, "Databestand", "");
    return !data.empty() && FileExists(data);
}
