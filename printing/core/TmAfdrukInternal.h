#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TJaarParameters;
struct TMvarsData;

// Small helpers shared by the report builder's files.
namespace afdruk {

// The computed case the section running now prints; only read.
[[nodiscard]] const TMvarsData& Case();
// The fiscal parameters and the life-table year of the run (ReportRun).
[[nodiscard]] const TJaarParameters& YearParameters();
[[nodiscard]] std::int32_t LifeTableYear();

// Case text placed literally in a report line.
[[nodiscard]] std::string CaseText(std::string_view text);
// "dd-mm-yyyy" from "ddmmyyyy".
[[nodiscard]] std::string DateText(std::string_view date);
// Parent number (1, 2) of the survivor and of the first to die.
[[nodiscard]] int Survivor();
[[nodiscard]] int FirstDying();
// The first-dying parent or the survivor has assets private under a prenuptial agreement.
[[nodiscard]] bool HasPrivateUnderAgreement();
// Element of VormResultaten[regime][form]; 0 for a regime or form without a record.
[[nodiscard]] std::int32_t FormValue(int regime, int form, int element);
// The personal data block up to and including the children (scenario form: parent 2 only with a partner, the
// represented children's remark).
void AddPersonaliaTop(bool scenarioForm);
[[nodiscard]] int AC1();
[[nodiscard]] int AC2();
[[nodiscard]] int AC3();

} // namespace afdruk
