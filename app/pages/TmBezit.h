#pragma once

#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynSubForm.h"
#include "framework/VynToc.h"
#include "platform/GridTable.h"
#include "platform/PageBuilder.h"

#include <array>
#include <memory>
#include <string>

// The assets of the case: three pages ("Gezamenlijk vermogen", "Vermogen ouder 1", "Vermogen ouder 2"), each a
// table of the twelve asset rows with their value and yearly growth, the totals and the average growth under it.
// Registered as "Bezit"; made by CreateBezitPage (app/pages/Pages.h). Tested in tests/app/TmBezit_test.cpp.

// The form's contents entries, known before the form is built: the start builds it after the first paint.
extern const std::array<TTocRec, 4> BezitTocRecs;

// The asset grid of the page: twelve rows of value (whole euros) and growth percentage (two decimals, four
// characters), under a header of two lines ("Waarde"; "% Waarde-" / "ontwikkeling"), with its data rows known to
// the table so the row captions stand beside them.
class ProgramCaseDocument;
struct TMvarsData;
class TBezitGrid final : public TKolomGrid, public IGridRowGeometry
{
public:
    explicit TBezitGrid(QWidget* parent = nullptr);

    // The second header line of each column.
    [[nodiscard]] static std::string SecondHeaderLine(int column);

    void SetSizeGridGoed() override;
    [[nodiscard]] int DataRowTop(int row) const override;
    [[nodiscard]] int DataRowHeight(int row) const override;

protected:
    [[nodiscard]] bool HasExtraColumnWidth(int column, int row) const override;
    [[nodiscard]] int ExtraColumnWidth() const override;
};

// A computed-value label that the table places under a grid column. It keeps its own value type and decimals
// (the grid gives its labels the column's type): the average growth shows as a percentage under a growth column.
class TBezitLabel final : public TCalcLabel, public IGridColumnTie
{
public:
    TBezitLabel(TvalType type, int decimals, int maxLength);

    [[nodiscard]] TvalType HetType() const override { return m_type; }
    void SetWaarde(const TWaardeRec& value) override;

    using TCalcLabel::SetKolomGrid;
    [[nodiscard]] QWidget* KolomGrid() const override { return TCalcLabel::KolomGrid(); }
    [[nodiscard]] int KolomNr() const override { return TCalcLabel::KolomNr(); }
    void SetKolomGrid(QWidget* grid, int column) override;

private:
    TvalType m_type;
    int m_decimals;
    int m_maxLength;
};

class TfBezit final : public TVynSubForm
{
public:
    // The page shows and edits the case of `document`, which outlives it.
    TfBezit(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document);
    ~TfBezit() override;

    static constexpr int kAssetRows = 12;
    // The twelve asset captions, rows 1 to 12 (cp1252).
    [[nodiscard]] static const std::array<const char*, kAssetRows>& AssetCaptions();
    // The heading of a page as UpdateTekst writes it.
    [[nodiscard]] std::string PageHeading(int page) const;

    // Pages 0 to 2; without a second parent only page 1.
    [[nodiscard]] bool PageOfCase(int page) const;

    void InitVarList() override;
    void UpdateTekst() override;
    [[nodiscard]] bool PageAvailable(int page) override { return PageOfCase(page); }
    [[nodiscard]] std::string PageUnavailableReason(int page) override;
    void AfterPageChange() override;

public:
    // The page's calculation: the case recalculated, with its scenarios within an edit.
    void CalcPagina() override;

private:
    // The case the page shows and edits: its document's.
    [[nodiscard]] TMvarsData& Case() const;
    ProgramCaseDocument& m_document;
    struct Page;
    void buildJointPage(QWidget* page);
    void buildParentPage(QWidget* page, int parent);

    std::array<std::unique_ptr<Page>, 3> m_pages;
};
