#pragma once

#include "casecalc/CaseFields.h"

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

class LifeTableOverrides;
struct CalcContext;
struct TJaarParameters;
struct TMvarsData;
struct TPrintEngine;

// The report builder: the eleven report sections of a computed case. Each entry point is one complete report run
// on the engine's current output; the bodies only read what the run gives them (ReportRun), compose report lines
// from it and write the same lines on every run (the preview runs a section again for every page it shows).
// Computing the case is the caller's, on a ComputedCopy (below): the program's printing layer runs the sections of the
// open case on one (app/printing/OpenCaseReports.h), the report tests on one of their own case.
// Tested in tests/printing/core/TmAfdruk*_test.cpp.

// The eleven report sections.
enum TAfdrukOnderdeel : int {
    aoWettelijkeVerdeling = 1,
    aoGelijkeErfdelen = 2,
    aoOudBvWV = 3,
    aoOudBvP = 4,
    aoVruchtgebruik = 5,
    aoVruchtgebruikP = 6,
    aoIkVader = 7,
    aoSamenvatting = 8,
    aoIkOpa = 9,
    aoScenarios = 10,
    aoScenarioConclusie = 11,
};
inline constexpr int kReportSections = aoScenarioConclusie; // sections 1..11

// Print-dialog caption and report-file short title of a section (1..11); empty for another number.
[[nodiscard]] std::string SectionCaption(int section);
[[nodiscard]] std::string SectionShortTitle(int section);

// The asset group captions (groups 1..5) and row captions (rows 1..12), shared with the Bezit page. cp1252.
extern const std::array<const char*, kBezitGroups + 1> AssetGroupLabels;
extern const std::array<const char*, bezitrij::OverigeSchulden + 1> AssetRowLabels;

// Sets the engine's line width and amount columns to the report layout (77; 43, 55, 67).
void SetReportLayout(TPrintEngine& e);

// What one run prints: the computed case, the fiscal parameters of the year it was computed for and the year and
// override folder of its life tables. Nothing the run prints comes from the program's calculation context.
struct ReportRun
{
    const TMvarsData& data;
    const TJaarParameters& params;
    std::int32_t lifeTableYear;
    const LifeTableOverrides& lifeTables;
};
// The run of a case computed in a context: that context's parameters and year.
[[nodiscard]] ReportRun ReportRunOf(const TMvarsData& computed, const CalcContext& context);

// A copy of a case in a copy of a context, for one run: with scenarios, the forms (claim rates derived) and the
// scenarios computed on it there, so the case and the context it was copied from stay as they were. What the
// calculation threw goes to failed, for the section to report. The program prints its open case through it, the
// report tests their own.
struct ComputedCopy
{
    ComputedCopy(const TMvarsData& original, const CalcContext& originalContext, bool scenarios,
                 std::exception_ptr& failed);
    ~ComputedCopy();
    ComputedCopy(const ComputedCopy&) = delete;
    ComputedCopy& operator=(const ComputedCopy&) = delete;
    [[nodiscard]] ReportRun Run() const { return ReportRunOf(*data, *context); }

    std::unique_ptr<TMvarsData> data;
    std::unique_ptr<CalcContext> context;
};

// --- Entry points. Each prints the computed case it is given and returns whether the run reached its output whole.
// The scenario sections print the forms and scenarios as the pages compute them (SectionComputesScenarios); failed
// is what that calculation threw, if anything: a CalcLimitError is printed where the figures would have been, any
// other error propagates after the run's output is closed. ---
bool RunFormSection(TPrintEngine& e, const ReportRun& run, int form);
bool RunStoredFormSection(TPrintEngine& e, const ReportRun& run);
bool RunSummarySection(TPrintEngine& e, const ReportRun& run);
bool RunIkOpaSection(TPrintEngine& e, const ReportRun& run);
bool RunScenarioSection(TPrintEngine& e, const ReportRun& run, bool conclusionsOnly,
                        const std::exception_ptr& failed = nullptr);
// The entry point of a section number 1..11; false for another number.
bool RunSection(TPrintEngine& e, const ReportRun& run, int section, const std::exception_ptr& failed = nullptr);
// The section has figures for the case: the forms' sections and their summary (1..8) need a survivor and a child
// who inherits; without them they hold only the line that says so. The Ik-opa section needs the grandparent's
// estate of the Ik-opa page.
[[nodiscard]] bool SectionApplies(const TMvarsData& data, int section);
// The section prints the scenarios: its case needs the forms (claim rates derived) and the scenarios computed.
[[nodiscard]] bool SectionComputesScenarios(int section);

// --- Shared routines ---
void ApplyReportPrintSettings(TPrintEngine& e);
void BuildPageHeader(TPrintEngine& e);
// The death-order texts of the builder state from a case.
void SetDeathOrderTexts(TPrintEngine& e, const TMvarsData& data);
void SuppressCurrencyForLargeEstate(TPrintEngine& e);
void AddPersonaliaSection(TPrintEngine& e);
void AddAssetGroups(TPrintEngine& e);
void AddAssetSummary(TPrintEngine& e);

// --- Bodies and blocks of the sections ---
void FormSectionBody(TPrintEngine& e);
void AddFormCalculation(TPrintEngine& e, int regime, int form);
void SummarySectionBody(TPrintEngine& e);
void AddSummaryTable(TPrintEngine& e, int regime);
void AddIkOpaSection(TPrintEngine& e);
void ScenarioSectionBody(TPrintEngine& e);

// The name of a most favourable form (1..7); empty for 0 or any other number.
[[nodiscard]] std::string FormShortName(std::int32_t form);
