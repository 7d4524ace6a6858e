#include "app/TmMainLink.h"

#include "framework/VynMainLink.h"

ITmMain* TmMain() { return dynamic_cast<ITmMain*>(TheMainWindow); }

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
