// casedump FILE: loads a case file ("S22V", or "S21V" converted), recalculates it as the pages do and prints
// every input and result field, one per line. A test-support tool; not installed.
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "tests/tools/CaseDump.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: casedump BESTAND.S22V\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string extension = FileExtWithoutDot(path);
    const bool current = LowerCaseAscii(extension) != "s21v";
    try {
        LoadCase(RemoveExt(path), "", current);
        RecalcCase(ClaimRates::Derive);
        CalcScenarios();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "casedump: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    DumpCase(Mvars, std::cout);
    return 0;
}
