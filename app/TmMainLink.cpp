/*
 * Finds a main window's program side by a cast, and keeps the program folder and version text as
 * process-wide strings.
 */
#include "app/TmMainLink.h"

#include "framework/VynMainLink.h"

ITmMain* TmMainOf(IVynMainWindow* window) { return dynamic_cast<ITmMain*>(window); }

std::string& ProgramFolder()
{
    static std::string folder;
    return folder;
}

std::string& VersionText()
{
    static std::string version;
    return version;
}
