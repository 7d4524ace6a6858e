#pragma once

#include <string>

// What the program asks of an almanac installed as a PDF data file: whether its data are present. The almanac's
// own viewer window is not offered: nothing in the program opens it, and its data files are in a scrambled form
// of the maker's own.

// The almanac settings file: "Korvadin.ini" of the machine-wide folder when it exists, else the one of the system
// folder when it exists; "" when there is none. Read only, opened for each question.
[[nodiscard]] std::string OpenAlmanacSettings();

// False for a code of blanks or without a settings file; else whether "Databestand" of the code's section names
// an existing file.
[[nodiscard]] bool PdfDataAvailable(const std::string& almanacCode);
