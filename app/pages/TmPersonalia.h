#pragma once

#include "framework/VynSubForm.h"
#include "platform/PageBuilder.h"

#include <array>
#include <memory>
#include <string>

class ProgramCaseDocument;
struct TMvarsData;
class TCalcLabel;
class TKolomGrid;
class TVynRadioGroup;

// The first page form: the persons of the case on "Personen" and, per surviving parent, the pensions, insurances
// and yearly needs after the other's death on the two "Verwachtingen" pages. It reads and writes the case file
// and clears the case. Every value lives in the program-wide case; the form keeps no state of its own.
// Created by CreatePersonaliaPage (app/pages/Pages.h). Tested in tests/app/TmPersonalia_test.cpp.
class TfPersonalia final : public TVynSubForm
{
    Q_OBJECT

public:
    // The page shows and edits the case of `document`, which outlives it.
    TfPersonalia(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document);
    ~TfPersonalia() override;

    static constexpr int kPersonen = 0;
    static constexpr int kVerwachtingenOuder2 = 1;
    static constexpr int kVerwachtingenOuder1 = 2;

    void InitVarList() override;
    void AfterUpdateControls() override;
    void UpdateTekst() override;
    void ResetPage() override;
    [[nodiscard]] bool PageMayBeLeft() override;
    [[nodiscard]] bool PageAvailable(int page) override;
    [[nodiscard]] std::string PageUnavailableReason(int page) override;
    void AfterPageChange() override;
    // The case read (by the main window's document): the pages available follow it.
    void ReadDocument() override;

public:
    // The page's calculation: the case recalculated, with its scenarios within an edit.
    void CalcPagina() override;

private:
    // The case the page shows and edits: its document's.
    [[nodiscard]] TMvarsData& Case() const;
    ProgramCaseDocument& m_document;
    // One of the two expectation pages: `parent` is the parent whose values it shows (2 on page 1, 1 on page 2).
    struct Verwachtingen
    {
        QWidget* heading = nullptr;
        TKolomGrid* pensioen = nullptr;
        TCalcLabel* kapWaarde = nullptr;
        TCalcLabel* factor = nullptr;
        TKolomGrid* maximeren = nullptr;
        TCalcLabel* imputatie = nullptr;
        TCalcLabel* vrijNaImputatie = nullptr;
        TKolomGrid* levensVerz = nullptr;
        TKolomGrid* kapLijfr = nullptr;
        TKolomGrid* premiesBetaald = nullptr;
        TCalcLabel* fictGemGoed = nullptr;
        TCalcLabel* fictHuw = nullptr;
        TKolomGrid* nodigVermogen = nullptr;
    };

    void buildPersonen(QWidget* page);
    void buildOuders(PageBuilder& b);
    void buildKinderen(PageBuilder& b);
    void buildVerwachtingen(QWidget* page, int pageNr);

    std::array<std::unique_ptr<PageBuilder>, 3> m_builders;
    std::array<Verwachtingen, 3> m_verwachtingen; // [1] and [2]
    TCalcLabel* m_leeftijdOuder1 = nullptr;
    TCalcLabel* m_levensverwOuder1 = nullptr;
    TCalcLabel* m_leeftijdOuder2 = nullptr;
    TCalcLabel* m_levensverwOuder2 = nullptr;
    QWidget* m_leeftijdOuder2Label = nullptr;
    QWidget* m_levensverwOuder2Label = nullptr;
    TKolomGrid* m_kinderen = nullptr;
    TKolomGrid* m_derdeVerkrijgers = nullptr;
    QWidget* m_derdeVerkrijgersLabel = nullptr;
};
