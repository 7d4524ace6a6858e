#pragma once

#include "programcase/ProgramCaseDocument.h"

// The program's document in the test programs and benchmarks: one for the whole test program, on the program's
// record and context, as the program has one, handed to what the tests build (the main window, the pages, the
// printing). The program itself makes its own and hands it on (RunProgram in app/mainwindow/AppMain.cpp).
[[nodiscard]] inline ProgramCaseDocument& ProgramDocument()
{
    static ProgramCaseDocument document;
    return document;
}
