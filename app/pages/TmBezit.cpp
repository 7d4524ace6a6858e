/*
 * Builds the "Bezit" form as a notebook of three pages: joint assets, then one page for each
 * parent. Each page is laid out with PageBuilder and GridTableBuilder from twelve-row TBezitGrid
 * grids, a totals row and an average-growth row. The bindings that tie cells and labels to the
 * document's record are deferred and registered by InitVarList for the current page only.
 * CalcPagina recalculates the case and shows what was reset. UpdateTekst and the page checks read
 * the parents' names and whether there is a second parent.
 */
#include "app/pages/TmBezit.h"

#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "base/MessageBox.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "framework/VynMainLink.h"
#include "framework/VynTreeView.h"
#include "platform/QtText.h"
#include "programcase/ProgramCase.h"
#include "programcase/ProgramCaseDocument.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Index i holds the caption of asset row i + 1; RowCaptions lays them out in this order.
constexpr std::array<const char*, TfBezit::kAssetRows> kAssetCaptions = {
    "Liquidatiewaarde OV",      "Goingconcernwaarde OV",     "Aandeel in OV",
    "Geconserveerde waarde OV", "Eigen woning (WOZ)",        "Overige onroerende zaken",
    "AB aandelen (zie help)",   "Overige effecten",          "Liquide middelen",
    "Overige bezittingen",      "Af: Hypothecaire schulden", "Af: Overige schulden",
};

constexpr const char* kGrowthCaption = "Gemiddelde waarde-ontwikkeling over totaal bezit";
constexpr const char* kGrowthNote = "(ook gebruikt over restant bezit na interen en schenken)";

// The growth label shows extended percentages, wider than the column's four characters.
constexpr int kGrowthLabelLength = 7;

std::vector<std::string> captionList() { return {kAssetCaptions.begin(), kAssetCaptions.end()}; }

// Binds a grid to twelve asset rows of a group: the values down column 0, then the growth down column 1.
void bindAssetGrid(TMvarsData& data, QWidget* grid, int group)
{
    // The record's asset rows count from 1 and the grid's data rows from 0, so asset row r goes in
    // grid row r - 1.
    for (int r = 1; r <= TfBezit::kAssetRows; ++r)
        KoppelGridCelInt(0, r - 1, grid, data.Bezit[group][r].Waarde);
    for (int r = 1; r <= TfBezit::kAssetRows; ++r)
        KoppelGridCelExt(1, r - 1, grid, data.Bezit[group][r].Groei);
}

// The caption of the average growth, longer than any asset caption: it wraps at the width of the asset captions
// beside it, so that the two grids of a parent's page fit the page form.
class TWrapCaption final : public TNewLabel
{
public:
    TWrapCaption(std::string_view text, QWidget* parent) : TNewLabel(parent)
    {
        setWordWrap(true);
        SetCaption(text);
        ApplyLabelStyle(loNormaal, BaseFontSize(), Cp1252FromQt(font().family()));
        SetLabelOpmaak(loNormaal);
    }

    std::vector<QPointer<QWidget>> besides;

    // The width to wrap at is the widest size hint of the captions beside it that still exist;
    // deleted ones are null through QPointer and are skipped.
    [[nodiscard]] QSize sizeHint() const override
    {
        int width = 0;
        for (const QPointer<QWidget>& caption : besides)
            if (caption)
                width = std::max(width, caption->sizeHint().width());
        // Every layout pass asks again; the wrapping is measured anew only when the text, the font, the screen's
        // resolution or the width beside it changed.
        if (m_hint.isValid() && width == m_hintBeside && text() == m_hintText && font() == m_hintFont &&
            logicalDpiY() == m_hintDpi)
            return m_hint;
        m_hintBeside = width;
        m_hintDpi = logicalDpiY();
        m_hintText = text();
        m_hintFont = font();
        m_hint = measure(width);
        return m_hint;
    }

private:
    // With nothing beside it, or when the text fits on one line, the label takes one line.
    // Otherwise it starts at the captions' width and widens by 4 pixels while it still needs more
    // than two lines, stopping once it reaches the one-line width. For example, from 120 it grows
    // to 124, then 128, and so on.
    [[nodiscard]] QSize measure(int width) const
    {
        const int single = fontMetrics().horizontalAdvance(text()) + 1;
        if (width <= 0 || single <= width)
            return {single, heightForWidth(single)};
        // At least as wide as two lines need.
        const int twoLines = heightForWidth(single) + fontMetrics().lineSpacing();
        while (width < single && heightForWidth(width) > twoLines)
            width += 4;
        return {width, heightForWidth(width)};
    }

    // These fields are mutable because the cache is filled inside the const sizeHint.
    mutable QSize m_hint;
    mutable int m_hintBeside = -1;
    mutable int m_hintDpi = 0;
    mutable QString m_hintText;
    mutable QFont m_hintFont;
};

// A table row with a wrapping caption, as wide as the captions `beside` + 1..12 of the asset rows.
int wrappedRow(GridTableBuilder& t, const std::string& name, std::string_view text, const std::string& beside)
{
    // The panel owns the caption. The captions beside it are found by name, e.g. "lblBezitGez1" to
    // "lblBezitGez12", so RowCaptions must run first or every pointer is null.
    auto* caption = new TWrapCaption(text, t.Panel());
    for (int r = 1; r <= TfBezit::kAssetRows; ++r)
        caption->besides.emplace_back(t.Panel()->findChild<QWidget*>(QtFromCp1252(beside + std::to_string(r))));
    return t.Row(name, caption);
}

constexpr const char* kOwnHeading = "Priv\xE9 onder huw. voorw.";

// Sets the text on either label type and leaves any other widget, or a null one, unchanged.
void setCaptionText(QWidget* widget, const std::string& text)
{
    if (auto* label = qobject_cast<TVynCustomLabel*>(widget))
        label->SetCaption(text);
    else if (auto* plain = qobject_cast<QLabel*>(widget))
        plain->setText(QtFromCp1252(text));
}

} // namespace

// --- TBezitGrid ---

TBezitGrid::TBezitGrid(QWidget* parent) : TKolomGrid(parent)
{
    // There are two fixed rows, one for each header line; the second line is written by
    // SetSizeGridGoed. Loaded() comes after the columns are set up.
    SetKolomCount(2);
    SetRijCount(TfBezit::kAssetRows);
    SetFixedRows(2);
    SetRijCountShow(TfBezit::kAssetRows);
    Column(0).SetValidatie(valInt);
    Column(0).SetKopRegel("Waarde");
    Column(1).SetValidatie(valExt);
    Column(1).SetDecs(2);
    Column(1).SetMaxKars(4);
    Column(1).SetKopRegel("% Waarde-");
    Column(1).SetDisplayNul(true);
    Loaded();
}

std::string TBezitGrid::SecondHeaderLine(int column) { return column == 1 ? "ontwikkeling" : ""; }

// The second header line goes into fixed row 1 after the base sizing. A grid with fewer than two
// fixed rows has no row to write it in.
void TBezitGrid::SetSizeGridGoed()
{
    TKolomGrid::SetSizeGridGoed();
    if (FixedRows() < 2)
        return;
    for (int c = 0; c < KolomCount(); ++c)
        SetCells(c, 1, SecondHeaderLine(c));
}

bool TBezitGrid::HasExtraColumnWidth(int column, int row) const
{
    return row < 0 && column == 1 && ExtraColumnWidth() > 0;
}

// If "ontwikkeling" measures 20 pixels wider than "% Waarde-" in the fixed font, the column gets
// 20 more pixels; if it is narrower, it gets 0.
int TBezitGrid::ExtraColumnWidth() const
{
    // The second line of the growth header is wider than its first: the column grows by the difference.
    const QFontMetrics metrics(FixedFont());
    const int second = metrics.horizontalAdvance(QtFromCp1252(SecondHeaderLine(1)));
    const int first = metrics.horizontalAdvance(QtFromCp1252(Column(1).KopRegel()));
    return std::max(0, second - first);
}

int TBezitGrid::DataRowTop(int row) const
{
    int top = viewport()->y() + GridLineWidth();
    for (int r = 0; r < FixedRows() + row; ++r)
        top += RowHeight(r) + GridLineWidth();
    return top;
}

int TBezitGrid::DataRowHeight(int row) const { return RowHeight(FixedRows() + row); }

// --- TBezitLabel ---

TBezitLabel::TBezitLabel(TvalType type, int decimals, int maxLength)
    : m_type(type), m_decimals(decimals), m_maxLength(maxLength)
{
    SetHetType(type);
    SetDecimalen(decimals);
    SetMaxLength(maxLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The label's own type, decimals and length are applied again just before each value, so a type
// the grid set in the meantime does not format it.
void TBezitLabel::SetWaarde(const TWaardeRec& value)
{
    SetHetType(m_type);
    SetDecimalen(m_decimals);
    SetMaxLength(m_maxLength);
    TCalcLabel::SetWaarde(value);
}

void TBezitLabel::SetKolomGrid(QWidget* grid, int column)
{
    TCalcLabel::SetKolomGrid(grid);
    SetKolomNr(column);
}

// --- TfBezit ---

struct TfBezit::Page
{
    // The heading widgets are kept so UpdateTekst can rewrite them after the page is built.
    explicit Page(QWidget* page) : builder(page) {}
    PageBuilder builder;
    QWidget* heading = nullptr;
    QWidget* ownHeading = nullptr; // over the group under a marriage contract
};

namespace {

TTocRec bezitTocRec(const char* caption, int level, int page)
{
    TTocRec rec;
    rec.Caption = caption;
    rec.Level = level;
    rec.Page = page;
    return rec;
}

} // namespace

// Entry 0 is the form itself (page -1). Entries 1 to 3 give the tab captions of pages 0 to 2 in
// the order the constructor adds them.
const std::array<TTocRec, 4> BezitTocRecs = {
    bezitTocRec("Bezit", 1, -1),
    bezitTocRec("Gezamenlijk vermogen", 2, 0),
    bezitTocRec("Vermogen ouder 1", 2, 1),
    bezitTocRec("Vermogen ouder 2", 2, 2),
};

TfBezit::TfBezit(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document)
    : TVynSubForm(key, parent), m_document(document)
{
    setObjectName(QStringLiteral("Bezit"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* notebook = new TVynNb(this);
    box->addWidget(notebook);
    // The tabs are added in this order so that notebook page index, m_pages index and PagNr agree.
    buildJointPage(notebook->AddPage(BezitTocRecs[1].Caption));
    buildParentPage(notebook->AddPage(BezitTocRecs[2].Caption), 1);
    buildParentPage(notebook->AddPage(BezitTocRecs[3].Caption), 2);
}

TfBezit::~TfBezit() = default;

const std::array<const char*, TfBezit::kAssetRows>& TfBezit::AssetCaptions() { return kAssetCaptions; }

void TfBezit::buildJointPage(QWidget* page)
{
    m_pages[0] = std::make_unique<Page>(page);
    PageBuilder& b = m_pages[0]->builder;
    m_pages[0]->heading = b.Text("lblBezit_Gezamenlijk", PageHeading(0), 0, 0, 1, 1, TCaptionRole::Heading);
    GridTableBuilder t = b.Table("pnlBezitGez", 1, 0);
    auto* grid = t.Grid("kgWaardeGez", new TBezitGrid);
    // The row captions come before wrappedRow, which looks them up by name.
    t.RowCaptions("lblBezitGez", captionList());
    const int totals = t.Row("lblTotGez", "Totaal");
    auto* total = t.ColumnLabel(totals, "clTotGez", new TBezitLabel(valInt, 0, 0), grid, 0);
    const int growth = wrappedRow(t, "lblWaardeOntwGez", kGrowthCaption, "lblBezitGez");
    auto* average =
        t.ColumnLabel(growth, "clWaardeOntwGez", new TBezitLabel(valPercExt, 2, kGrowthLabelLength), grid, 1);
    t.Note("lblOokGebruiktGez", kGrowthNote);
    b.AddStretch();
    grid->SetSizeGridGoed();

    // Each Bind runs only when RegisterBindings is called, and it reads Case() at that moment.
    b.Bind([this, total] { KoppelCalcLabelInt(total, Case().Getallen[getal::WaardeGezamenlijk]); });
    b.Bind([this, average] { KoppelCalcLabelExt(average, Case().GemWaardeOntwikkelingPerc); });
    b.Bind([this, grid] { bindAssetGrid(Case(), grid, bgGezamenlijk); });
}

void TfBezit::buildParentPage(QWidget* page, int parent)
{
    // The suffix tells the two parents' widgets apart, e.g. "kgWaardeM" for parent 1 and
    // "kgWaardeV" for parent 2.
    const std::string s = parent == 1 ? "M" : "V";
    auto& slot = m_pages[static_cast<std::size_t>(parent)];
    slot = std::make_unique<Page>(page);
    PageBuilder& b = slot->builder;
    slot->heading = b.Text("lblBezit_VermogenOuder" + std::to_string(parent), PageHeading(parent), 0, 0, 1, 1,
                           TCaptionRole::Heading);
    GridTableBuilder t = b.Table("pnlBezit" + s, 1, 0);
    auto* own = t.Grid("kgWaarde" + s, new TBezitGrid, kOwnHeading);
    // The heading that t.Grid made over the grid is found by the grid's name plus "Kop". It can be
    // null, which UpdateTekst checks.
    slot->ownHeading = page->findChild<QWidget*>(QtFromCp1252("kgWaarde" + s + "Kop"));
    auto* always = t.Grid("kg" + s + "Prive", new TBezitGrid, "Altijd priv\xE9");
    t.RowCaptions("lblBezit" + s, captionList());
    const int totals = t.Row("lblTot" + s, "Totaal");
    // The totals row carries two labels, one under the value column of each grid.
    auto* total = t.ColumnLabel(totals, "clTot" + s, new TBezitLabel(valInt, 0, 0), own, 0);
    auto* prive = t.ColumnLabel(totals, "clPrive" + s, new TBezitLabel(valInt, 0, 0), always, 0);
    const int growth = wrappedRow(t, "lblWaardeOntw" + s, kGrowthCaption, "lblBezit" + s);
    auto* average =
        t.ColumnLabel(growth, "clWaardeOntw" + s, new TBezitLabel(valPercExt, 2, kGrowthLabelLength), own, 1);
    t.Note("lblOokGebruikt" + s, kGrowthNote);
    b.AddStretch();
    own->SetSizeGridGoed();
    always->SetSizeGridGoed();

    b.Bind([this, total, prive, parent] {
        KoppelCalcLabelInt(total, Case().OuderWaarden[parent][ouderwaarde::WaardeGroep]);
        KoppelCalcLabelInt(prive, Case().OuderWaarden[parent][ouderwaarde::WaardePrive]);
    });
    b.Bind([this, average] { KoppelCalcLabelExt(average, Case().GemWaardeOntwikkelingPerc); });
    // The group of the page's parent (2 or 3), then that parent's always-private group (4 or 5).
    b.Bind([this, own, parent] { bindAssetGrid(Case(), own, BezitGroepOuder(parent)); });
    b.Bind([this, always, parent] { bindAssetGrid(Case(), always, BezitGroepPrive(parent)); });
}

std::string TfBezit::PageHeading(int page) const
{
    if (page == 1 || page == 2) {
        // An empty name falls back to the number: page 2 with no name gives "Bezit   Vermogen
        // ouder 2". Page 0, and any other number, gives the joint heading.
        const std::string name = Case().Str40[page == 1 ? str40::NaamOuder1 : str40::NaamOuder2].str();
        return "Bezit   Vermogen " + (name.empty() ? "ouder " + std::to_string(page) : name);
    }
    return "Bezit   Gezamenlijk vermogen";
}

void TfBezit::InitVarList()
{
    TVynSubForm::InitVarList();
    // Only the current page's bindings are registered. A PagNr outside 0 to 2 registers none.
    if (PagNr >= 0 && PagNr < static_cast<int>(m_pages.size()))
        m_pages[static_cast<std::size_t>(PagNr)]->builder.RegisterBindings();
}

// RecalcForPagesWithNotice reads the growths before recalculating, because the recalculation
// resets them.
void TfBezit::CalcPagina() { SetNotice(RecalcForPagesWithNotice(m_document)); }

void TfBezit::UpdateTekst()
{
    // Only the parents' headings depend on the case; the joint heading does not change.
    for (int page = 1; page <= 2; ++page)
        setCaptionText(m_pages[static_cast<std::size_t>(page)]->heading, PageHeading(page));
    // Alone, parent 1 has no marriage contract to keep assets private under.
    if (QWidget* own = m_pages[1]->ownHeading)
        setCaptionText(own, HasSecondParent(m_document.Record()) ? kOwnHeading : "Vermogen");
}

bool TfBezit::PageOfCase(int page) const
{
    if (page < 0 || page > 2)
        return false;
    // Page 1 is always shown. Pages 0 and 2 need a second parent, and a number outside 0 to 2 is
    // never shown.
    return page == 1 || HasSecondParent(m_document.Record());
}

std::string TfBezit::PageUnavailableReason(int page)
{
    // For a page of the form, the reason is built from its tab caption; for any other number, the
    // base class gives it.
    return page >= 0 && page < PageCount() ? PartnerPageReason(PageCaption(page))
                                           : TVynSubForm::PageUnavailableReason(page);
}

void TfBezit::AfterPageChange()
{
    // Only a host that is a TmMain has page buttons to update.
    if (ITmMain* main = TmMainOf(Host()))
        main->UpdatePageButtons();
}

TMvarsData& TfBezit::Case() const { return m_document.Record(); }

TVynSubForm* CreateBezitPage(QWidget* parent, ProgramCaseDocument& document)
{
    return CreateTwoPhase<TfBezit>(parent, document);
}
