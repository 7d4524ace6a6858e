#pragma once

#include "app/chartapi/ChartInterface.h"
#include "app/charts/ChartData.h"
#include "app/charts/ChartShared.h"
#include "base/shortstr.h"

#include <array>
#include <vector>

class ProgramCaseDocument;
class QObject;

// The testament-forms chart "Grafiek": the total tax as a percentage of the estate of the seven testament forms
// against the years between the deaths, for one marriage regime at a time. Opened modally by the Testament
// page; computes nothing itself (the data come from the chart sweep of the testament forms of the document it is
// handed). Tested in tests/app/charts/TestamentChart_test.cpp.
class TfrmGrafiek final : public TChartDlgForm
{
    Q_OBJECT

public:
    TfrmGrafiek(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);

    void InitVarList() override;
    void CalcPagina() override;
    // The rebuild; the regime buttons (by name) choose the regime, any other sender keeps it.
    void btnGrafiekClick(const QObject* sender);

    [[nodiscard]] int Regime() const { return m_regime; }

    // "j" while form 1..7 is shown ([0] unused).
    std::array<ShortStr<255>, 8> ToonVorm{};
    std::array<TVynCheckBox*, kForms + 1> cbxVorm{};

protected:
    void ShowSetUp() override;

private:
    ProgramCaseDocument& m_document;
    int m_regime = 0;
};

// The chart "Grafiek" draws of the document's case for a regime, with the forms ticked in `shown` ([0] unused).
[[nodiscard]] chartapi::Picture TestamentChartPicture(ProgramCaseDocument& document, int regime,
                                                      const std::array<bool, kForms + 1>& shown);
