// The communication module's details in the help-desk mail.

#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/wtAlg32.h"

#include <exception>

// Adds lines describing the communication module to the help-desk text. Nothing is added when no
// program folder is found. A missing ini file or missing program gets its own line, and any
// failure becomes one error line instead of an exception.
void TVynHoofdForm::CommunicationModuleLines(std::vector<std::string>& lines) const
{
    try {
        // The folder comes from the network file when one exists there, else from local settings.
        // CheckedDir filters it before use.
        const std::string programDir = CheckedDir(ReadFolderSetting("Bapi", "Bapi_DIR_PROG", ""));
        if (!programDir.empty()) {
            const std::string iniName = programDir + "Tqx.INI";
            if (FileExists(iniName)) {
                IniFile ini(iniName);
                const std::string mode = ini.ReadString("Tqx", "TqxMode", "");
                const std::string version = NormalizeModuleVersion(ini.ReadString("Tqx", "Versie", "0.0"));
                if (mode.empty()) {
                    lines.push_back("Tqx (" + version + ") - Tqxmodus niet in Tqx.INI");
                } else {
                    // The program's name is built from the mode, e.g. mode A looks for TqxA.exe in
                    // the program folder.
                    const std::string program = programDir + "Tqx" + mode + ".exe";
                    if (FileExists(program))
                        lines.push_back("Tqx " + mode + " (" + version + "): " + program);
                    else
                        lines.push_back("Tqx " + mode + " (" + version + ") - programmabestand niet gevonden");
                }
            } else {
                lines.push_back("Tqx.INI niet gevonden in " + programDir);
            }
            // The data folder is reported whenever the program folder is known, even without
            // Tqx.INI.
            const std::string dataDir = CheckedDir(ReadFolderSetting("Bapi", "Bapi_DIR", ""));
            if (!dataDir.empty())
                lines.push_back("Opslaggebied gegevens Tqx: " + dataDir);
        }
    } catch (const std::exception& e) {
        lines.push_back(std::string("Fout bij ophalen gegevens Tqx: ") + e.what());
    }
}
