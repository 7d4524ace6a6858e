#pragma once

#include "app/charts/ChartData.h"
#include "app/charts/ChartShared.h"
#include "base/shortstr.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ProgramCaseDocument;
class QObject;
struct TReportBuilderState;

// The charts the Scenarios page opens modally: the bar charts of the first death, of the second death and of
// both deaths together (which can export itself for the conclusions report), and the timeline chart. Each
// reads the scenario results and the timeline the scenario calculation left in the case record it is handed; none
// computes tax itself. Tested in
// tests/app/charts/ScenarioCharts_test.cpp.

// The first-death and second-death bar charts: a bar per scenario in use and ticked, in the scenario's colour;
// the first-death chart adds the survivor's share ("Erfbel LL") beside scenarios 1..4 while scenario 5 is
// not ticked.
class TScenarioBarForm : public TChartDlgForm
{
    Q_OBJECT

public:
    TScenarioBarForm(const TwoPhaseKey& key, QWidget* owner, const TMvarsData& record, const char* caption,
                     TBarChart chart);

    void InitVarList() override;
    void CalcPagina() override;
    void btnGrafiekClick();

    // The scenarios shown: in use and still flagged "j".
    [[nodiscard]] ScenarioFlags Shown() const;
    [[nodiscard]] std::vector<BarPoint> CurrentBars() const;

    // "j" for a scenario in use, "n" for one not in use, empty once unticked ([0] unused).
    std::array<ShortStr<255>, kScenarios + 1> ToonScenario{};
    std::array<TVynCheckBox*, kScenarios + 1> cbxScenario{};

protected:
    void ShowSetUp() override;

private:
    const TMvarsData& m_record;
    TBarChart m_chart;
};

class TfrmStaafDiagramOvl1 final : public TScenarioBarForm
{
    Q_OBJECT

public:
    TfrmStaafDiagramOvl1(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);
};

class TfrmStaafDiagramOvl2 final : public TScenarioBarForm
{
    Q_OBJECT

public:
    TfrmStaafDiagramOvl2(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);
};

// The tax of both deaths: three bar series ("Ovl 1", "Ovl 2", "Ovl 1 + Ovl 2") over the scenarios in use,
// drawn with depth from the start. "Sluiten" with "Printen op conclusie" ticked exports the chart as
// "ChartExport.bmp" in the case's texts folder for the conclusions report, whose builder state (of the program's
// printing) comes as the start's parameter (InitParam, a TReportBuilderState*).
class TfrmStaafDiagramOvl1Ovl2enOvl12 final : public TChartDlgForm
{
    Q_OBJECT

public:
    TfrmStaafDiagramOvl1Ovl2enOvl12(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);

    void InitVarList() override;
    void CalcPagina() override;
    void btnGrafiekClick();
    // Clears the report's chart flag; with "Printen op conclusie" writes the export and sets the flag, then
    // closes. A failed write is reported and keeps the window open with the flag clear. Started without a report's
    // state, it only closes.
    void spbSluitenClick();

    [[nodiscard]] std::vector<CombinedBar> CurrentBars() const { return m_bars; }

    std::array<ShortStr<255>, kScenarios + 1> ToonScenario{};
    TVynCheckBox* chkBoxPrinten = nullptr;

protected:
    void ShowSetUp() override;
    void Initialiseer(std::intptr_t param) override;

private:
    const TMvarsData& m_record;
    std::vector<CombinedBar> m_bars;
    TReportBuilderState* m_report = nullptr;
};

// The timeline: per scenario the total tax (in euros or as a percentage of the estate) over up to 40 points,
// against the years of GrafiekTitel.
class TfrmGrafisch final : public TChartDlgForm
{
    Q_OBJECT

public:
    TfrmGrafisch(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);

    void InitVarList() override;
    void CalcPagina() override;
    void btnGrafiekClick(const QObject* sender);

    [[nodiscard]] int Regime() const { return m_regime; }
    [[nodiscard]] bool Amounts() const { return ToonBedrag == "j"; }
    // The case whose timeline the chart draws: the swept copy a chart button hands over when it starts the window
    // (its address as the start parameter; it outlives the window), else the case record it was handed.
    void Initialiseer(std::intptr_t param) override;
    [[nodiscard]] const TMvarsData& Swept() const;

    std::array<ShortStr<255>, kScenarios + 1> ToonScenario{};
    ShortStr<255> ToonBedrag;
    std::array<TVynCheckBox*, kScenarios + 1> cbxScenario{};
    TVynCheckBox* cbxBedragIpvPerc = nullptr;

protected:
    void ShowSetUp() override;

private:
    const TMvarsData& m_record;
    int m_regime = 1;
    const TMvarsData* m_swept = nullptr;
};
