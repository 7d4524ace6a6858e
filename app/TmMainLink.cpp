#include "app/TmMainLink.h"

namespace {
ITmMain* g_main = nullptr;
} // namespace

ITmMain* TmMain() { return g_main; }

ITmMain* SetTmMain(ITmMain* main)
{
    ITmMain* previous = g_main;
    g_main = main;
    return previous;
}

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
