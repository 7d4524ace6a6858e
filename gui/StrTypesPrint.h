#pragma once

#include <string>
#include <vector>

class QPrinter;

// Prints lines of cp1252 text in "Courier New" 8 pt, one printed line each; a line that contains "~~~" starts
// a new page instead of being printed, and a full page continues on the next. True on success; a failure
// (among them: no default printer) shows an error box "StrTypes.PrintStrings()" with the reason and gives false.
bool PrintStrings(const std::vector<std::string>& lines);
// The same on a printer the caller has set up (tests print to a PDF file).
bool PrintStrings(const std::vector<std::string>& lines, QPrinter& printer);

// The lines of each page: "~~~" lines break pages and are dropped; a page holds at most linesPerPage lines
// (at least 1).
[[nodiscard]] std::vector<std::vector<std::string>> PaginateLines(const std::vector<std::string>& lines,
                                                                  int linesPerPage);
