// casedump [--all] FILE: loads a case file ("S22V", or "S21V" converted), recalculates it as the pages do and
// prints its input and result fields, one per line; fields that are zero only with --all. A test-support tool;
// not installed.
#include "tests/tools/CaseDump.h"
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    const bool all = argc == 3 && std::string_view(argv[1]) == "--all";
    if (argc != 2 + (all ? 1 : 0) || std::string_view(argv[argc - 1]).starts_with("--")) {
        std::fprintf(
            stderr,
            "gebruik: casedump [--all] BESTAND.S22V\n"
            "  toont alleen velden die niet nul zijn; een veld dat ontbreekt is nul. --all toont ook de nullen.\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string extension = FileExtWithoutDot(path);
    const bool current = LowerCaseAscii(extension) != "s21v";
    try {
        LoadCase(RemoveExt(path), "", current);
        ProgramCase().RecalcCase(ClaimRates::Derive);
        ProgramCase().CalcScenarios();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "casedump: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    DumpCase(Mvars, std::cout, all);
    return 0;
}
