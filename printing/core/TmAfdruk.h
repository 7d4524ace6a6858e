#pragma once

#include <array>
#include <cstdint>
#include <string>

// The report builder: the eleven report sections of the open case. Each entry point is one complete report run
// on the engine's current output; the bodies only compose report lines from the case and its results and write
// the same lines on every run (the preview runs a section again for every page it shows).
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

// Print-dialog caption and report-file short title of a section (1..11); empty for another number.
[[nodiscard]] std::string SectionCaption(int section);
[[nodiscard]] std::string SectionShortTitle(int section);

// The builder state, program-wide. The chart-export folder and flag are set by the main window and the combined
// scenario chart once they exist; until then they keep their defaults.
struct TReportBuilderState
{
    std::uint8_t CurrentFormSection = 1;
    std::int32_t StoredFormSection = 1;
    std::string ScenarioSelection;
    bool ConclusionsOnly = false;
    std::string FirstDyingText = " ? ";
    std::string SurvivorTerm = " ? ";
    bool ChartInConclusionsFlag = false;
    std::string TextsFolder; // cp1252 path ending in a separator, or empty for the working folder
    std::string ChartExportFileName = "ChartExport.bmp";
};
[[nodiscard]] TReportBuilderState& ReportBuilder();

// The asset group captions (groups 1..5) and row captions (rows 1..12), shared with the Bezit page. cp1252.
extern const std::array<const char*, 6> AssetGroupLabels;
extern const std::array<const char*, 13> AssetRowLabels;

// Sets the engine's line width and amount columns to the report layout (77; 43, 55, 67).
void SetReportLayout();

// --- Entry points (print dialog and preview). Each returns whether the run reached its output whole. A run leaves
// every byte of the case as it found it: the scenario sections print from their own recalculation. ---
bool RunFormSection(int form);
bool RunStoredFormSection();
bool RunSummarySection();
bool RunIkOpaSection();
bool RunScenarioSection(bool conclusionsOnly);
// The entry point of a section number 1..11; false for another number.
bool RunSection(int section);

// --- Shared routines ---
void ApplyReportPrintSettings();
void BuildPageHeader();
void SetDeathOrderTexts();
void SuppressCurrencyForLargeEstate();
void AddPersonaliaSection();
void AddAssetGroups();
void AddAssetSummary();

// --- Bodies and blocks of the sections ---
void FormSectionBody();
void AddFormCalculation(int regime, int form);
void SummarySectionBody();
void AddSummaryTable(int regime);
void AddIkOpaSection();
void ScenarioSectionBody();

// The name of a most favourable form (1..7); empty for 0 or any other number.
[[nodiscard]] std::string FormShortName(std::int32_t form);
