#pragma once

#include "base/numeric.h"
#include "casecalc/TMvars.h"
#include "framework/VynSubForm.h"
#include "framework/VynToc.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProgramCaseDocument;
class PageBuilder;
class QWidget;
class TCalcLabel;
class TKolomGrid;
class TSpecBtn;
class TVynRadioGroup;

// The Testament page form: the shared will variables with the totals of the seven testament forms (page 0), each
// form side by side under both marriage regimes (pages 1 to 7) and the Ik-opa testament (page 8). Built in code;
// tested in tests/app/TmTestament_test.cpp.

// The contents entries of the page form: a heading and its nine pages. Its tab captions differ from these.
extern const std::array<TTocRec, 10> TestamentTocRecs;

class TfTestament final : public TVynSubForm
{
    Q_OBJECT

public:
    // The page shows and edits the case of `document`, which outlives it.
    TfTestament(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document);
    ~TfTestament() override;

    void InitVarList() override;
    void UpdateTekst() override;
    void SetPageTopicKey() override;
    void RegisterTocEntries() override;
    [[nodiscard]] bool PageMayBeLeft() override;
    // Without a second parent the seven forms' pages are not available; page 0 says why and Ik-opa stays.
    [[nodiscard]] bool PageAvailable(int page) override;
    [[nodiscard]] std::string PageUnavailableReason(int page) override;
    void AfterPageChange() override;

    // The chart button "Grafiek" of page 0 shows the testament-forms chart; it stays disabled until the chart's
    // handler is given (none: disabled again).
    void SetGrafiekHandler(std::function<void()> handler);

public:
    // The page's calculation: the case recalculated, with its scenarios within an edit.
    void CalcPagina() override;

private:
    // The record of the page's document, which its controls are bound to.
    [[nodiscard]] TMvarsData& Case() const;
    ProgramCaseDocument& m_document;
    // The text labels and column groups of one testament-form page.
    struct FormPage
    {
        std::array<QWidget*, 2> echtMarg{}; // [0] regime 0 column, [1] main column
        std::array<QWidget*, 2> kind1Marg{};
        std::array<QWidget*, 2> kind2Marg{};
        std::array<QWidget*, 2> oorspBez{};
        std::vector<QWidget*> regime0; // the whole "Huwelijkse voorwaarden" column
        std::vector<QWidget*> gifts; // "Totaal schenkingen" with the main column's amounts
        std::vector<QWidget*> giftsRegime0; // "Intering" and the regime-0 gift amounts
    };

    struct FormRows;

    void buildVarianten(QWidget* page);
    // The will variables from row 1 (each binding appended); gives the first row after them.
    int buildVariantenInputs(PageBuilder& b);
    // The totals table of the seven forms on row `r`; gives its grids (main column, "Huwelijkse voorwaarden").
    std::array<TKolomGrid*, 2> buildVariantenTotals(PageBuilder& b, int r);
    void buildFormPage(int k, QWidget* page);
    void buildIkOpa(QWidget* page);
    void formTexts(int k);

    std::vector<std::unique_ptr<PageBuilder>> m_builders; // one per page
    std::array<FormPage, kForms + 1> m_forms{}; // pages 1..7
    std::vector<QWidget*> m_regime0Varianten; // page 0: shown with HuwVoorwaardenKolom
    std::vector<QWidget*> m_variantenFigures; // page 0 below its heading: shown with a second parent
    QWidget* m_lblZonderPartner = nullptr; // page 0: shown in their place without one
    std::vector<QWidget*> m_variantenTotals; // page 0: the forms' totals, shown where the forms apply
    QWidget* m_lblZonderKind = nullptr; // page 0: shown in their place for a couple without a child who inherits
    QWidget* m_lblKiesWieEerst = nullptr; // page 0: shown in their place until the order of the deaths is chosen
    // Page 0: the figures that follow from that order (the years to the second death, the rates over them, the gifts
    // and gift tax over the years between the deaths).
    std::vector<QWidget*> m_orderFigures;
    QWidget* m_lblNietErfgenaam = nullptr; // page 0: the children who died without children and do not inherit
    QWidget* m_newLabel5 = nullptr;
    QWidget* m_lbValuta1 = nullptr;
    QWidget* m_lbValuta2 = nullptr;
    QWidget* m_lbOuderlBoedelverd = nullptr;
    QWidget* m_lbVruchtgebruik = nullptr;
    QWidget* m_lVerkrKindM = nullptr;
    QWidget* m_lContVordM = nullptr;
    TSpecBtn* m_spbGrafiek = nullptr;
};
