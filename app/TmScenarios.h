#pragma once

#include "framework/VynSubForm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The Scenarios page form: up to eight scenarios of how the estate develops and is divided, with their inputs
// and the tax at the first death, the second death and in total. Three scenarios stand side by side on pages 1
// to 4; the previous and next buttons move that window over the eight. Every update pass recalculates the case
// and all eight scenarios. Tested in tests/app/TmScenarios_test.cpp.

// The scenario shown in the first of the three columns: 1 to 6, kept between page visits and documents.
inline std::int32_t FirstVisibleScenario = 1;

// The contents entries of the form: its tab captions differ from these.
extern const std::array<TTocRec, 7> ScenarioTocRecs;

// The charts the page's buttons open. Until a chart's entry point is installed its buttons stay disabled.
enum class TScenarioChart : std::uint8_t {
    StaafOvl1, // SpecBtn2, SpecBtn3: bar chart of the first death
    StaafOvl2, // SpecBtn6: bar chart of the second death
    Conclusie, // SpecBtn8: both deaths and the total
    TijdlijnOvl1, // SpecBtn4: timeline over the year of the first death (after SweepDeathSplit)
    TijdlijnOvl2, // SpecBtn1: timeline over the years between the deaths (after SweepYearsBetweenDeaths)
};
inline constexpr int kScenarioChartCount = 5;
// Shows a chart modally over `owner` under the chart title `title` (cp1252). The sweeps of the timelines have
// run when it is called.
using ScenarioChartEntry = std::function<void(QWidget* owner, const std::string& title)>;
// Installs the entry point of a chart (none: its buttons disabled) and gives back the previous one.
ScenarioChartEntry SetScenarioChartEntry(TScenarioChart chart, ScenarioChartEntry entry);

class TfScenarios final : public TVynSubForm
{
    Q_OBJECT

public:
    TfScenarios(const TwoPhaseKey& key, QWidget* parent);
    ~TfScenarios() override;

    void InitVarList() override;
    void CalcPagina() override;
    void UpdateTekst() override;
    void SetPageTopicKey() override;
    void RegisterTocEntries() override;
    [[nodiscard]] bool PageAvailable(int page) override;
    void AfterPageChange() override;
    void UpdateDispatch() override;

    // The previous and next buttons of pages 1 to 4.
    void esbVOvl1VorigScenarioClick();
    void esbVOvl1VolgendScenarioClick();
    // A chart button (its objectName "SpecBtn" + number).
    void spbGrafiekClick(int button);

private:
    void BindScenarioGrids();
    void BindScenarioLabels();
    void UpdateControlStates();
    void UpdatePageTexts();

    struct Private;
    const std::unique_ptr<Private> d;
    bool m_editRecalc = false; // the pass answers an edit: an overflow goes back to the control
};
