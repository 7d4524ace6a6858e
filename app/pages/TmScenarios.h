#pragma once

#include "framework/VynSubForm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The Scenarios page form: up to eight scenarios of how the estate develops and is divided, with their inputs
// and the tax at the first death, the second death and in total. Three scenarios stand side by side on pages 1
// to 4; the previous and next buttons move that window over the eight. Every update pass recalculates the case
// and all eight scenarios. Tested in tests/app/TmScenarios_test.cpp.

// The scenario shown in the first of the three columns: 1 to 6, kept between page visits and documents.
inline std::int32_t FirstVisibleScenario = 1;

// The contents entries of the form: its tab captions differ from these.
extern const std::array<TTocRec, 7> ScenarioTocRecs;

// Opens the chart of a chart button, named "SpecBtn" + its number (1, 2, 3, 4, 6 or 8): runs the sweep of a
// timeline, sets the chart title and shows the chart modally. The charts' ShowScenarioChart fits:
//   SetScenarioChartHandler([&](std::string_view button) { ShowScenarioChart(main, document, report, button); });
// Until a handler is installed the chart buttons stay disabled.
using ScenarioChartHandler = std::function<void(std::string_view button)>;
// Installs the handler (none: the buttons disabled) and gives back the previous one.
ScenarioChartHandler SetScenarioChartHandler(ScenarioChartHandler handler);

class ProgramCaseDocument;
struct TMvarsData;
class TfScenarios final : public TVynSubForm
{
    Q_OBJECT

public:
    // The page shows and edits the case of `document`, which outlives it.
    TfScenarios(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document);
    ~TfScenarios() override;

    void InitVarList() override;
    void UpdateTekst() override;
    void SetPageTopicKey() override;
    void RegisterTocEntries() override;
    [[nodiscard]] bool PageAvailable(int page) override;
    [[nodiscard]] std::string PageUnavailableReason(int page) override;
    void AfterPageChange() override;

    // The previous and next buttons of pages 1 to 4.
    void esbVOvl1VorigScenarioClick();
    void esbVOvl1VolgendScenarioClick();
    // A chart button, by its number: the installed chart handler. An error of the chart's calculation is shown.
    void spbGrafiekClick(int button);

public:
    // The page's calculation: the case recalculated, with its scenarios within an edit.
    void CalcPagina() override;

private:
    // The record of the page's document, which its controls are bound to.
    [[nodiscard]] TMvarsData& Case() const;
    ProgramCaseDocument& m_document;
    // One builder per page, in the order of the tabs.
    void buildStartPage(QWidget* page);
    void buildBeforeFirstDeathPage(QWidget* page);
    void buildFirstDeathPage(QWidget* page);
    void buildBeforeSecondDeathPage(QWidget* page);
    void buildSecondDeathPage(QWidget* page);
    void buildResultsPage(QWidget* page);
    void BindScenarioGrids();
    void BindScenarioLabels();
    void UpdateControlStates();
    void UpdatePageTexts();
    void UpdateCutLegaciesLine(int death);
    // The rows of the branches represented at death 1 or 2, with their captions; the others hidden.
    void ShowBranchRows(int death);
    // The figures of the rows that make up each death's total and which of the results are shown, for the shown
    // scenarios; run after every recalculation, before the values go into the controls.
    void FillSumRows();
    // Shows the rows of death 1 or 2 that a shown scenario has a figure for, with their captions.
    void ShowSumRows(int death);

    struct Private;
    const std::unique_ptr<Private> d;
};
