#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LifeTableOverrides;
struct TJaarParameters;
struct TMvarsData;
struct TPrintEngine;

// Small helpers shared by the report builder's files.
namespace afdruk {

// The computed case the section running now prints; only read.
[[nodiscard]] const TMvarsData& Case(TPrintEngine& e);
// The fiscal parameters, the life-table year and the life tables' override folder of the run (ReportRun).
[[nodiscard]] const TJaarParameters& YearParameters(TPrintEngine& e);
[[nodiscard]] std::int32_t LifeTableYear(TPrintEngine& e);
[[nodiscard]] const LifeTableOverrides& LifeTables(TPrintEngine& e);

// Case text placed literally in a report line.
[[nodiscard]] std::string CaseText(std::string_view text);
// "dd-mm-yyyy" from "ddmmyyyy".
[[nodiscard]] std::string DateText(std::string_view date);
// Parent number (1, 2) of the survivor and of the first to die.
[[nodiscard]] int Survivor(TPrintEngine& e);
[[nodiscard]] int FirstDying(TPrintEngine& e);
// The first-dying parent or the survivor has assets private under a prenuptial agreement.
[[nodiscard]] bool HasPrivateUnderAgreement(TPrintEngine& e);
// Element of VormResultaten[regime][form]; 0 for a regime or form without a record.
[[nodiscard]] std::int32_t FormValue(TPrintEngine& e, int regime, int form, int element);
// The personal data block up to and including the children (scenario form: parent 2 only with a partner, the
// represented children's remark).
void AddPersonaliaTop(TPrintEngine& e, bool scenarioForm);
// The first character column of the report's three amount fields, left to right (the engine's AmountColumn1..3): an
// amount line's label runs up to it and its amount fills AmountWidth characters from it.
[[nodiscard]] int LeftAmountColumn(TPrintEngine& e);
[[nodiscard]] int MiddleAmountColumn(TPrintEngine& e);
[[nodiscard]] int RightAmountColumn(TPrintEngine& e);

} // namespace afdruk
