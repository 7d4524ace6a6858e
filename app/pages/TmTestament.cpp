/*
 * Builds and drives the Testament notebook of nine pages. Page 0 holds the case inputs and the
 * totals of seven testament forms under two marital regimes, pages 1 to 7 show each form's figures
 * at the first and second death, and page 8 holds the Ik-opa testament. The constructor gives
 * every page a PageBuilder, whose Bind lambdas tie grid cells and labels to fields of the
 * document's case record; InitVarList registers only the current page's bindings. CalcPagina
 * recalculates the case together with the scenarios and refreshes the file-level s_figures that
 * some labels read. UpdateTekst then decides what is visible from partner, children, the order of
 * deaths, the regime column and gifts, and fills the rate texts.
 */
#include "app/pages/TmTestament.h"

#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "platform/GridTable.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"
#include "programcase/ProgramCaseDocument.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include <string>
#include <string_view>
#include <utility>

namespace {

// Pages in notebook order: the tab caption ("_": no tab) and the header of the page.
struct PageDef
{
    const char* name;
    const char* header;
};
// The index is the page number used everywhere else (m_builders, m_forms, PagNr): 0 Varianten, 1
// to 7 the forms, 8 Ik-opa.
constexpr std::array<PageDef, 9> kPages = {{
    {"Varianten", "Testament   Varianten"},
    {"Wet. verdeling", "Testament   Wettelijke verdeling (1/2)"},
    {"_Wet. vedeling %", "Testament   Gelijke erfdelen (2/2)"},
    {"Boedelverd.", "Ouderlijke boedelverdeling (1/2) en kindsdeel / Wettelijke verdeling (afw. rentepercentage)"},
    {"_Ouderl. boedelverd. %", "Testament   Ouderlijke boedelverdeling (2/2)"},
    {"Vruchtgeb.", "Testament   Vruchtgebruik-testament (1/2)"},
    {"_Vruchtgeb. %", "Testament   Vruchtgebruik (2/2)"},
    {"Ik-vader", "Testament  Ik-vader-testament"},
    {"Ik-opa", "Testament   Ik-opa-testament"},
}};

std::string num(int n) { return std::to_string(n); }

// Sets the text on either label kind: custom labels take the CP1252 text as is, QLabels get it
// converted. Any other widget is left unchanged without notice.
void setText(QWidget* label, std::string_view text)
{
    if (auto* custom = qobject_cast<TVynCustomLabel*>(label))
        custom->SetCaption(text);
    else if (auto* plain = qobject_cast<QLabel*>(label))
        plain->setText(QtFromCp1252(text));
}

// A caption of the factory, right-aligned when it stands in a figure column.
QWidget* caption(QWidget* parent, std::string_view text, bool right = false)
{
    // MakeCaption's result is only aligned when it really is a QLabel, so a right-aligned request
    // on another widget kind has no effect.
    QWidget* label = MakeCaption(TCaptionRole::Caption, text, parent);
    if (auto* plain = qobject_cast<QLabel*>(label); plain != nullptr && right)
        plain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A computed-value label of an integer amount (or another type with its decimals).
TCalcLabel* calcLabel(QWidget* parent, TvalType type = valInt, int decimals = 0, int maxLength = 0)
{
    // The width is fixed from the widest value the label may show, so the figure columns line up
    // whatever the value. Example: maxLength 6 gives 7 nines plus 6 pixels; without a maximum, 11
    // nines.
    auto* label = new TCalcLabel(parent);
    label->SetHetType(type);
    label->SetDecimalen(decimals);
    if (maxLength > 0)
        label->SetMaxLength(maxLength);
    const int digits = maxLength > 0 ? maxLength + 1 : 11;
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('9'))) + 6);
    return label;
}

// A one-cell input grid with its column definition.
struct CellDef
{
    // An empty allowed or maximum string leaves that setting of the column untouched, so the
    // default CellDef gives a plain integer column.
    TvalType type = valInt;
    int decimals = 0;
    int maxKars = 0;
    std::string_view allowed;
    std::string_view maximum;
};
// Only column 0 is defined; the callers call Loaded on each grid after placing it, once the column
// is set up.
TKolomGrid* inputGrid(QWidget* parent, const CellDef& def)
{
    auto* grid = new TKolomGrid(parent);
    TColObject& column = grid->Column(0);
    column.SetValidatie(def.type);
    column.SetDecs(static_cast<std::uint8_t>(def.decimals));
    if (def.maxKars > 0)
        column.SetMaxKars(def.maxKars);
    if (!def.allowed.empty())
        column.SetSpecStr(def.allowed);
    if (!def.maximum.empty())
        column.SetMaxValueStr(def.maximum);
    return grid;
}

// Parts of a line of controls and texts in one cell of the page.
struct Part
{
    std::string name;
    std::string text; // a caption when widget is null
    QWidget* widget = nullptr;
};
// Packs the parts left to right in one box placed in a single grid cell. A part without a widget
// becomes a caption with its text. Every part is named so it can be found by name, and the
// trailing stretch keeps the parts packed to the left when the cell is wider.
QWidget* line(PageBuilder& b, std::string_view name, const std::vector<Part>& parts, int row, int column,
              int columnSpan = 1)
{
    auto* box = new QWidget(b.Page());
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (const Part& part : parts) {
        QWidget* w = part.widget != nullptr ? part.widget : caption(box, part.text);
        w->setParent(box);
        w->setObjectName(QtFromCp1252(part.name));
        layout->addWidget(w);
    }
    layout->addStretch(1);
    b.Place(name, box, row, column, 1, columnSpan);
    return box;
}

// Tight margins and no vertical spacing, so each page's rows stand close together.
void compact(QGridLayout* layout)
{
    layout->setContentsMargins(6, 2, 6, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
}

constexpr int kRegime0 = 0; // prenuptial agreement: the second column
constexpr int kRegime1 = 1; // community of property: the main column

// Forms are numbered from 1 here, as by every caller: buildVarianten runs f from 1, FormRows and
// formTexts pass the page number.
I32& element(TMvarsData& data, int regime, int form, int field) { return data.VormResultaten[regime][form][field]; }

} // namespace

// True once the case names who dies first; the totals and the years to the second death depend on
// it.
bool OrderOfDeathsKnown(const TMvarsData& data) { return FirstToDie(data) != WhoDiesFirst::NotChosen; }

// Example: where "hierboven" and shows "de erfbelasting van de testamentvormen" give the text
// shown on page 0 while no order is chosen.
std::string ChooseFirstToDieText(std::string_view where, std::string_view shows)
{
    return "Vul " + std::string(where) +
           " in wie \"op papier\" als eerste overlijdt (1 of 2): daarna toont deze pagina " + std::string(shows) + ".";
}

// Entry 0 is the level-1 heading with no page; entries 1 to 9 are pages 0 to 8, so page p's entry
// sits at index p + 1, which PageUnavailableReason relies on.
const std::array<TTocRec, 10> TestamentTocRecs = {
    TocEntry("Testament", 1, -1),
    TocEntry("Varianten en totaal", 2, 0),
    TocEntry("Wettelijke verdeling", 2, 1),
    TocEntry("Gelijke erfdelen", 2, 2),
    TocEntry("Ouderlijke boedelverd. (kindsdeel)", 2, 3),
    TocEntry("Ouderlijke boedelverdeling %", 2, 4),
    TocEntry("Vruchtgebruik (alles)", 2, 5),
    TocEntry("Vruchtgebruik %", 2, 6),
    TocEntry("Ik-vader-testament", 2, 7),
    TocEntry("Ik-opa-testament", 2, 8),
};

namespace {

// Rewritten by every recalculation of the page (TestamentFiguresOf of casecalc/TmCalc.h); the page's labels show
// them.
TestamentFormFigures s_figures;
// The bindings take these members by reference; assigning a new value to s_figures replaces their
// contents but keeps the same objects, so the bound labels keep reading the fresh figures.
auto& TotaalPerc = s_figures.TotaalPerc;
auto& KindVerkrijgingOvl1 = s_figures.KindVerkrijgingOvl1;

} // namespace

TfTestament::TfTestament(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document)
    : TVynSubForm(key, parent), m_document(document)
{
    // Run by RecalcPageWithScenarios in CalcPagina, so s_figures is rebuilt from the record on
    // each recalculation.
    CaseFigures = [this] { s_figures = TestamentFiguresOf(m_document.Record()); };
    setObjectName(QStringLiteral("Testament"));
    auto* notebook = new TVynNb(this);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(notebook);
    // The builder is pushed before the page is built, so the build functions can fetch it as
    // m_builders[p].
    for (int p = 0; p < static_cast<int>(kPages.size()); ++p) {
        QWidget* page = notebook->AddPage(kPages[static_cast<std::size_t>(p)].name);
        m_builders.push_back(std::make_unique<PageBuilder>(page));
        compact(m_builders.back()->Layout());
        // Page 0 is built here directly; form pages and the Ik-opa page are handed to BuildPart as
        // lambdas that capture their page number and page.
        if (p == 0)
            buildVarianten(page);
        else if (p <= kForms)
            BuildPart(*page, [this, p, page] { buildFormPage(p, page); });
        else
            BuildPart(*page, [this, page] { buildIkOpa(page); });
    }
}

TfTestament::~TfTestament() = default;

void TfTestament::buildVarianten(QWidget* /*page*/)
{
    PageBuilder& b = *m_builders[0];
    b.Text("lblKop0", kPages[0].header, 0, 0, 1, 2, TCaptionRole::Heading);
    // The inputs take rows 1 onward and return the next free row r, where the totals panel, the
    // graph button and the message labels all share a cell.
    const int r = buildVariantenInputs(b);
    const std::array<TKolomGrid*, 2> suc = buildVariantenTotals(b, r);

    // The button sits in the totals' row at the bottom right of column 1, over the right part of
    // the panel's cell.
    m_spbGrafiek = new TSpecBtn(b.Page());
    m_spbGrafiek->SetCaption("Grafiek");
    m_spbGrafiek->setToolTip(QtFromCp1252("Te betalen recht bij 2e overlijden bij verschillende testamentvormen"));
    m_spbGrafiek->setFixedSize(70, 22);
    m_spbGrafiek->setEnabled(false); // until SetGrafiekHandler gives the chart
    b.Place("spbGrafiek", m_spbGrafiek, r, 1, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    // The title and the totals panel are looked up by the names they were placed under;
    // UpdateTekst hides just these when the forms or the order of deaths do not apply. A name not
    // found adds nothing.
    for (const char* name : {"lblTotaalBelasting", "pnlTotalen"})
        if (QWidget* w = b.Page()->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            m_variantenTotals.push_back(w);
    // The three message labels share the totals' cell and start hidden; UpdateTekst shows at most
    // one of those in row r, in place of the totals.
    m_lblZonderKind = b.Text("lblZonderKind", kFormsWithoutChildren, r, 0, 1, 2);
    if (auto* text = qobject_cast<QLabel*>(m_lblZonderKind))
        text->setWordWrap(true);
    m_lblZonderKind->hide();
    m_lblKiesWieEerst = b.Text("lblKiesWieEerst",
                               ChooseFirstToDieText("hierboven", "de erfbelasting van de testamentvormen"), r, 0, 1, 2);
    if (auto* text = qobject_cast<QLabel*>(m_lblKiesWieEerst))
        text->setWordWrap(true);
    m_lblKiesWieEerst->hide();
    // Row r + 1 holds the left-out children's text; the stretch in row r + 2 keeps everything
    // pushed to the top.
    m_lblNietErfgenaam = b.Text("lblNietErfgenaam", "", r + 1, 0, 1, 2);
    m_lblNietErfgenaam->hide();
    b.Layout()->setRowStretch(r + 2, 1);
    b.Layout()->setColumnStretch(1, 1);
    // Everything placed so far except the heading and the message labels is collected here.
    // m_lblZonderPartner is created only after this loop, so it stays out of the list and can show
    // while all the rest is hidden.
    QWidget* heading = b.Page()->findChild<QWidget*>(QStringLiteral("lblKop0"), Qt::FindDirectChildrenOnly);
    for (QWidget* w : b.Page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != heading && w != m_lblNietErfgenaam && w != m_lblZonderKind && w != m_lblKiesWieEerst)
            m_variantenFigures.push_back(w);
    // Placed in row 1, the cell of the first input line, which is hidden whenever this text shows.
    m_lblZonderPartner = b.Text("lblZonderPartner", kFormsWithoutPartner, 1, 0, 1, 2);
    if (auto* text = qobject_cast<QLabel*>(m_lblZonderPartner))
        text->setWordWrap(true);
    m_lblZonderPartner->hide();

    // Regime 1 fills the first grid and regime 0 the second; row f - 1 shows form f. Column 0
    // reads the record's total with oprenting, column 1 the percentage from s_figures.
    b.Bind([=, this] {
        for (int regime : {kRegime1, kRegime0}) {
            TKolomGrid* grid = suc[regime == kRegime1 ? 0 : 1];
            for (int f = 1; f <= kForms; ++f) {
                KoppelGridCelInt(0, f - 1, grid, element(Case(), regime, f, vvTotaalMetOprenting));
                KoppelGridCelExt(1, f - 1, grid,
                                 TotaalPerc[static_cast<std::size_t>(regime)][static_cast<std::size_t>(f)]);
            }
        }
    });
}

int TfTestament::buildVariantenInputs(PageBuilder& b)
{
    // Who dies first accepts only 1 or 2; the interest kind accepts e or s in either case, which
    // UpdateTekst lowercases before comparing.
    auto* kgWieEerst = inputGrid(b.Page(), {val1KarStr, 0, 0, "12", {}});
    // Two digits: the extra place a number column keeps for a minus is no third digit.
    auto* kgTweedeNa = inputGrid(b.Page(), {valInt, 0, 2, {}, "99"});
    auto* kgWettelijkeRente = inputGrid(b.Page(), {valPosExt, 1, 3, {}, "100"});
    auto* kgRentePer = inputGrid(b.Page(), {valPosExt, 3, 3, {}, "100"});
    auto* kgEnkelSamenrente = inputGrid(b.Page(), {val1KarStr, 0, 0, "esES", {}});
    auto* kgDeelLangstLev = inputGrid(b.Page(), {valPosExt, 3, 2, {}, {}});
    auto* kgOprentP = inputGrid(b.Page(), {valPosExt, 3, 2, {}, "20"});
    auto* kgTussen = inputGrid(b.Page(), {});
    auto* kgErfbelDoorKinderen = inputGrid(b.Page(), {valJN, 0, 0, {}, {}});
    auto* kgBedragAfvul = inputGrid(b.Page(), {valPosInt, 0, 0, {}, {}});
    // Three choices with their characters t, v and n; t is selected until the binding loads the
    // case's choice.
    auto* rgOptimalisatie = new TVynRadioGroup(b.Page());
    rgOptimalisatie->SetItems({"tariefsoptimalisatie", "vrijstellingsoptimalisatie", "niet"});
    rgOptimalisatie->SetEnabledChars("tvn");
    rgOptimalisatie->ReturnedChars = "tv";
    rgOptimalisatie->SetSelectedCh("t");
    rgOptimalisatie->SetArrangement(baHorizontal);

    // These five labels depend on the order of the deaths; UpdateTekst shows them only once it is
    // chosen.
    auto* clTweedeOverl = calcLabel(b.Page(), valExt, 3, 6);
    auto* clVordSamengesteld = calcLabel(b.Page(), valPercExt, 3, 6);
    auto* clVermijd = calcLabel(b.Page(), valPercExt, 3, 6);
    auto* clTussenSch = calcLabel(b.Page(), valInt, 0, 9);
    auto* clVerschSch = calcLabel(b.Page(), valInt, 0, 9);
    m_orderFigures = {clTweedeOverl, clVordSamengesteld, clVermijd, clTussenSch, clVerschSch};
    // Hidden until the order of the deaths is chosen, without moving the texts beside them.
    for (QWidget* figure : m_orderFigures) {
        QSizePolicy policy = figure->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        figure->setSizePolicy(policy);
    }
    // Its text is replaced on each UpdateTekst by the interest kind not chosen in
    // kgEnkelSamenrente.
    m_newLabel5 = caption(b.Page(), "samengesteld, ");

    // Row 0 holds the heading; each line advances r, so the returned r is the first row below the
    // optimisation choices.
    int r = 1;
    b.Text("lblWieEerst", "Wie overlijdt \"op papier\" als eerste?", r, 0);
    line(b, "pnlWieEerst", {{"kgWieEerst", {}, kgWieEerst}, {"lblOuder12", "(1 = ouder 1   /   2 = ouder 2)"}}, r++, 1);
    b.Text("lblTweedeNa", "Tweede overlijden na", r, 0);
    line(b, "pnlTweedeNa",
         {{"clTweedeOverl", {}, clTweedeOverl},
          {"lblLevensverwachting", "jaar (levensverwachting) of"},
          {"kgTweedeNa", {}, kgTweedeNa},
          {"lblJaar", "jaar"}},
         r++, 1);
    b.Text("lblWettelijkeRente", "Wettelijke rente", r, 0);
    line(b, "pnlWettelijkeRente", {{"KGwettelijkeRente", {}, kgWettelijkeRente}, {"lblProcWet", "%"}}, r++, 1);
    // The caption of this row is itself a line of two texts in column 0, unlike the single
    // captions of the other rows.
    line(b, "pnlRentePerKop", {{"lblOBV", "OBV *   "}, {"lblRentePer", "Rentepercentage vordering kinderen"}}, r, 0);
    line(b, "pnlRentePer",
         {{"kgRentePer", {}, kgRentePer}, {"lblProcRente", "%"}, {"lblAfwijkend", "(= afwijkend perc. Wet. verd.)"}},
         r++, 1);
    b.Text("lblEnkelSamen", "Enkelvoudig/samengesteld (e/s)", r, 0);
    line(b, "pnlEnkelSamen", {{"kgEnkelSamenrente", {}, kgEnkelSamenrente}}, r++, 1);
    // This line spans both columns, standing under the interest kind with the derived rates and
    // the chosen-kind text between them.
    line(b, "pnlVordSamengesteld",
         {{"lblIs", "(="},
          {"clVordSamengesteld", {}, clVordSamengesteld},
          {"NewLabel5", {}, m_newLabel5},
          {"clVermijd", {}, clVermijd},
          {"lblVermijdt", "enkelvoudig vermijdt fictief vruchtgebruik (=6% samengesteld))"}},
         r++, 0, 2);
    b.Text("lblDeelLangstLev", "Deel langstlevende c.q. deel volle eigendom", r, 0);
    line(b, "pnlDeelLangstLev", {{"kgDeelLangstLev", {}, kgDeelLangstLev}, {"lblProcDeel", "%"}}, r++, 1);
    b.Text("lblOprentP", "Oprentingspercentage erf-/schenkbelasting", r, 0);
    line(b, "pnlOprentP", {{"kgOprentP", {}, kgOprentP}, {"lblProcOprent", "%"}}, r++, 1);
    b.Text("lblTussen", "Tussentijdse schenkingen per kind per jaar", r, 0);
    line(b, "pnlTussen",
         {{"kgTussen", {}, kgTussen},
          {"clTussenSch", {}, clTussenSch},
          {"lblSchenkbelasting", "Schenkbelasting "},
          {"clVerschSch", {}, clVerschSch}},
         r++, 1);
    b.Text("lblErfbelDoorKinderen", "Erfbelasting betaald door kinderen (ipv LL)", r, 0);
    line(b, "pnlErfbelDoorKinderen", {{"kgErfbelDoorKinderen", {}, kgErfbelDoorKinderen}}, r++, 1);
    b.Text("lblBedragAfvul", "Afvullegaat  bedrag LL", r, 0);
    line(b, "pnlBedragAfvul", {{"kgBedragAfvul", {}, kgBedragAfvul}, {"lblOf", " of "}}, r++, 1);
    // The optimisation choices are too wide to stand beside the amount.
    line(b, "pnlOptimalisatie", {{"rgOptimalisatie", {}, rgOptimalisatie}}, r++, 1);
    // Loaded comes after the grids' column definitions and placement, the same order the totals'
    // grids follow.
    for (TKolomGrid* grid : {kgWieEerst, kgTweedeNa, kgWettelijkeRente, kgRentePer, kgEnkelSamenrente, kgDeelLangstLev,
                             kgOprentP, kgTussen, kgErfbelDoorKinderen, kgBedragAfvul})
        grid->Loaded();
    // The group is fitted to its items and then fixed, so the layout does not stretch or squeeze
    // the horizontal choices.
    rgOptimalisatie->BestFit();
    rgOptimalisatie->setFixedSize(rgOptimalisatie->size());

    // Grid cells and radio group are bound both ways to the record's inputs; the calculated labels
    // show the figures the recalculation derives.
    b.Bind([=, this] {
        KoppelGridCelStr(0, 0, kgWieEerst, Case().Kar1[kar1::WieEerst]);
        KoppelGridCelInt(0, 0, kgTweedeNa, Case().Getallen[getal::JarenTussenIngevoerd]);
        KoppelGridCelExt(0, 0, kgWettelijkeRente, Case().WettelijkeRentePerc);
        KoppelGridCelExt(0, 0, kgRentePer, Case().RentePercVordering);
        KoppelGridCelStr(0, 0, kgEnkelSamenrente, Case().Kar1[kar1::RenteSoort]);
        KoppelGridCelExt(0, 0, kgDeelLangstLev, Case().DeelLangstlevendePerc);
        KoppelGridCelExt(0, 0, kgOprentP, Case().OprentingsPerc);
        KoppelGridCelInt(0, 0, kgTussen, Case().Getallen[getal::SchenkingPerKind]);
        KoppelGridCelStr(0, 0, kgErfbelDoorKinderen, Case().Kar1[kar1::ErfbelDoorKinderen]);
        KoppelGridCelInt(0, 0, kgBedragAfvul, Case().Getallen[getal::AfvulBedrag]);
        KoppelRadioGroupStr(rgOptimalisatie, Case().Kar1[kar1::AfvulOptimalisatie]);
        KoppelCalcLabelExt(clTweedeOverl, Case().JarenTotTweedeOverlijden);
        KoppelCalcLabelExt(clVordSamengesteld, Case().RentePercAndereVorm);
        KoppelCalcLabelExt(clVermijd, Case().RentePercZonderFictief);
        KoppelCalcLabelInt(clTussenSch, Case().Getallen[getal::TotaalSchenkingen]);
        KoppelCalcLabelInt(clVerschSch, Case().Getallen[getal::TotaalSchenkbelasting]);
    });
    return r;
}

std::array<TKolomGrid*, 2> TfTestament::buildVariantenTotals(PageBuilder& b, int r)
{
    // The totals of the seven forms under both regimes.
    // The title stands in the table's caption column, beside the column headings.
    b.Place("lblTotaalBelasting", MakeCaption(TCaptionRole::Heading, "Totaal belasting na 2e overlijden", b.Page()), r,
            0, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    auto* panel = new QWidget(b.Page());
    b.Place("pnlTotalen", panel, r, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    auto* table = new GridTableLayout(panel);
    // suc[0] is the main column (regime 1, "Opheffen huwelijksvoorwaarden"), suc[1] the regime-0
    // column, matching the order buildVarianten binds them in.
    std::array<TKolomGrid*, kRegimes> suc{};
    // Per regime: the grid's name, then the names of its title, its euro heading and its percent
    // heading.
    const std::array<std::array<const char*, 4>, kRegimes> heads = {{
        {"kgSuc1", "lblOphefHuwVoorw", "lbValuta1", "lblInP1"},
        {"kgSuc2", "lblHuwVoorw", "lbValuta2", "lHuwvInP0"},
    }};
    const std::array<const char*, kRegimes> titles = {"Opheffen huwelijksvoorwaarden", "Huwelijksvoorwaarden"};
    for (std::size_t i = 0; i < suc.size(); ++i) {
        auto* grid = new TKolomGrid(panel);
        grid->setObjectName(QString::fromLatin1(heads[i][0]));
        // Two read-only columns per grid, one row per form: whole euros and a percentage with two
        // decimals, both showing zeros instead of blanks.
        grid->SetKolomCount(2);
        grid->SetKolomCountShow(2);
        grid->SetRijCounts(kForms, kForms);
        TColObject& euro = grid->Column(0);
        euro.SetValidatie(valInt);
        euro.SetReadonly(true);
        euro.SetDisplayNul(true);
        TColObject& perc = grid->Column(1);
        perc.SetValidatie(valExt);
        perc.SetDecs(2);
        perc.SetMaxKars(5);
        perc.SetReadonly(true);
        perc.SetDisplayNul(true);
        grid->Loaded();
        suc[i] = grid;

        // A heading block above each grid: the title across both columns and "in euro" and "in %"
        // beneath. Its column minimum widths equal the grid's column widths, so the headings stand
        // over their figures.
        auto* head = new QWidget(panel);
        head->setObjectName(QString::fromLatin1(heads[i][0]) + QStringLiteral("Kop"));
        auto* grid2 = new QGridLayout(head);
        grid2->setContentsMargins(0, 0, 0, 0);
        grid2->setSpacing(0);
        QWidget* title = caption(head, titles[i]);
        QWidget* inEuro = caption(head, "in euro", true);
        QWidget* inPerc = caption(head, "in %", true);
        for (auto [w, n] :
             {std::pair{title, heads[i][1]}, std::pair{inEuro, heads[i][2]}, std::pair{inPerc, heads[i][3]}})
            w->setObjectName(QString::fromLatin1(n));
        grid2->addWidget(title, 0, 0, 1, 2);
        grid2->addWidget(inEuro, 1, 0);
        grid2->addWidget(inPerc, 1, 1);
        grid2->setColumnMinimumWidth(0, grid->ColWidth(0));
        grid2->setColumnMinimumWidth(1, grid->ColWidth(1));
        table->AddGrid(grid, head);
        // The regime-0 grid, its title and headings are collected so UpdateTekst shows them only
        // with forms and the regime-0 column. The main column's title joins them.
        if (i == 0) {
            m_lbValuta1 = inEuro;
            m_regime0Varianten.push_back(title); // the title of the main column shows only beside the other
        } else {
            m_lbValuta2 = inEuro;
            m_regime0Varianten.insert(m_regime0Varianten.end(), {title, inEuro, inPerc, grid});
        }
    }
    // One caption per form, named lblVorm1 to lblVorm7, in the order of the forms' grid rows.
    const std::array<const char*, 7> formCaptions = {"Wettelijke verdeling",
                                                     "Gelijke erfdelen",
                                                     "OBV (kindsdeel)* & Wettelijk (afw. perc.)",
                                                     "Ouderlijke boedelverdeling (OBV) met % *",
                                                     "Vruchtgebruik (alles)",
                                                     "Vruchtgebruik met %",
                                                     "Ik-vader-testament"};
    for (std::size_t f = 0; f < formCaptions.size(); ++f) {
        QWidget* c = caption(panel, formCaptions[f]);
        c->setObjectName(QStringLiteral("lblVorm") + QString::number(f + 1));
        table->AddRowCaption(c);
    }
    QWidget* note = MakeCaption(TCaptionRole::Note, "* Alleen zinvol bij bestaande testamenten ", panel);
    note->setObjectName(QStringLiteral("lblAlleenZinvol"));
    table->AddNote(note);
    return suc;
}

// Lays out the rows of one testament-form page, a row at a time: captions in column 0, the main column from
// column 1 and the "Huwelijkse voorwaarden" column from column 5. Collects the amount labels to bind.
struct TfTestament::FormRows
{
    // Columns: 0 captions; 1..3 main column; 4 gap; 5..7 "Huwelijkse voorwaarden".
    static constexpr int kMain = 1;
    static constexpr int kHuwV = 5;

    // K is the form number and G the next one, both used in object names. Example: form 3 gives K
    // "3" and G "4".
    FormRows(PageBuilder& builder, FormPage& page, int form, TMvarsData& record)
        : b(builder), fp(page), data(record), k(form), K(num(form)), G(num(form + 1))
    {}

    void columnHeads();
    void deathRows();
    void giftRows();
    void totalRows();
    void blootRow();

    // An amount label in column `c` (0..2) of a regime's column.
    TCalcLabel* amount(int regime, const std::string& name, int c, TVarAddress var)
    {
        TCalcLabel* label = calcLabel(b.Page());
        b.Place(name, label, row, (regime == kRegime1 ? kMain : kHuwV) + c);
        (regime == kRegime1 ? mainBind : huwVBind).emplace_back(label, var);
        if (regime == kRegime0)
            fp.regime0.push_back(label);
        return label;
    }
    // An empty right-aligned caption whose text formTexts fills with a rate or percentage.
    QWidget* text(int regime, const std::string& name, int c)
    {
        QWidget* label = b.Place(name, caption(b.Page(), {}, true), row, (regime == kRegime1 ? kMain : kHuwV) + c);
        if (regime == kRegime0)
            fp.regime0.push_back(label);
        return label;
    }
    QWidget* rowCaption(const std::string& name, const char* words) { return b.Text(name, words, row, 0); }
    // One row per figure, both columns at once.
    template <typename PerRegime>
    void both(const char* rowName, const char* rowText, PerRegime perRegime)
    {
        const std::string H = "HuwV";
        rowCaption(std::string("lbl") + rowName + K, rowText);
        perRegime(kRegime1, "");
        perRegime(kRegime0, H);
        ++row;
    }

    PageBuilder& b;
    FormPage& fp;
    TMvarsData& data; // the page's case: the labels are bound to its figures
    int k;
    std::string K;
    std::string G; // the gift rows carry the next number
    // Rows 0 to 2 hold the heading, the regime-0 title and the column headings, so figures start
    // at row 3.
    int row = 3;
    // Each list pairs a label with the record figure it shows; buildFormPage moves them into its
    // Bind lambda.
    std::vector<std::pair<TCalcLabel*, TVarAddress>> mainBind;
    std::vector<std::pair<TCalcLabel*, TVarAddress>> huwVBind;
    std::vector<std::pair<TCalcLabel*, TVarAddress>> giftBind;
    std::vector<std::pair<TCalcLabel*, TVarAddress>> blootBind;
};

// The regime-0 title spans its three columns in row 1; the headings of both blocks go in row 2.
// Every regime-0 heading joins fp.regime0.
void TfTestament::FormRows::columnHeads()
{
    fp.regime0.push_back(b.Text("lHuwV" + K, "Huwelijkse voorwaarden", 1, kHuwV, 1, 3));
    const std::array<const char*, 3> heads = {"Verkrijging", "Belasting", "Marg."};
    const std::array<const char*, 3> huwVHeads = {"lHuwVVerk", "lHuwVRecht", "lHuwVMarg"};
    for (int c = 0; c < 3; ++c) {
        b.Place("lblKolom" + K + "_" + num(c + 1), caption(b.Page(), heads[static_cast<std::size_t>(c)], true), 2,
                kMain + c);
        fp.regime0.push_back(b.Place(huwVHeads[static_cast<std::size_t>(c)] + K,
                                     caption(b.Page(), heads[static_cast<std::size_t>(c)], true), 2, kHuwV + c));
    }
    // Column 4 is only a gap of at least 10 pixels between the two blocks.
    b.Layout()->setColumnMinimumWidth(4, 10);
}

// Rows in order: partner, per child and children at the first death, total of the first death, per
// child and children at the second death. The marginal-rate texts are kept per regime for
// formTexts.
void TfTestament::FormRows::deathRows()
{
    both("Echtgenoot", "Echtgenoot", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "EchtVerk" + K, 0, element(data, r, k, vvVerkrijgingPartner));
        amount(r, "cl" + h + "EchtRecht" + K, 1, element(data, r, k, vvBelastingPartner));
        fp.echtMarg[static_cast<std::size_t>(r)] = text(r, "l" + h + "EchtMarg" + K, 2);
    });
    both("PerKind1", "Per kind 1e overlijden", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "Perkind1Verk" + K, 0, element(data, r, k, vvPerKindOvl1));
    });
    both("Kind1", "Kinderen 1e overlijden", [&](int r, const std::string& h) {
        // The children's acquisition at the first death comes from s_figures, not the record, so
        // it changes only with CaseFigures.
        amount(r, "cl" + h + "Kind1Verk" + K, 0,
               KindVerkrijgingOvl1[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]);
        amount(r, "cl" + h + "Kind1Recht" + K, 1, element(data, r, k, vvBelastingKinderenOvl1));
        fp.kind1Marg[static_cast<std::size_t>(r)] = text(r, "l" + h + "Kind1Marg" + K, 2);
    });
    both("Tot1", "Totaal 1e overlijden", [&](int r, const std::string& h) {
        // The main column shows the estate with the fictitious part, the regime-0 column the
        // estate without it.
        amount(r, "cl" + h + "Tot1Verk" + K, 0,
               element(data, r, k, r == kRegime1 ? vvNalatenschapMetFictief : vvNalatenschap));
        amount(r, "cl" + h + "Tot1Recht" + K, 1, element(data, r, k, vvBelastingOvl1));
    });
    both("PerKind2", "Per kind 2e overlijden", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "PerKind2Verk" + K, 0, element(data, r, k, vvPerKindOvl2));
    });
    both("Kind2", "Kinderen 2e overlijden", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "Kind2Verk" + K, 0, element(data, r, k, vvKinderenOvl2));
        amount(r, "cl" + h + "Kind2Recht" + K, 1, element(data, r, k, vvBelastingKinderenOvl2));
        fp.kind2Marg[static_cast<std::size_t>(r)] = text(r, "l" + h + "Kind2Marg" + K, 2);
    });
}

// The gift and consumption rows (numbered with the next page).
void TfTestament::FormRows::giftRows()
{
    // Cell suffixes: the first digit is the block (1 main, 2 regime 0), the second the figure (1
    // gifts, 2 gift tax). Both blocks show the same record totals, since the gifts do not depend
    // on the regime.
    QWidget* c = rowCaption("LbTotSch" + G, "Totaal schenkingen");
    fp.gifts.push_back(c);
    const std::array<std::pair<int, const char*>, 4> cells = {
        {{kMain, "11"}, {kMain + 1, "12"}, {kHuwV, "21"}, {kHuwV + 1, "22"}}};
    for (const auto& [column, suffix] : cells) {
        TCalcLabel* label = calcLabel(b.Page());
        b.Place("clTotSch" + G + suffix, label, row, column);
        giftBind.emplace_back(label, suffix[1] == '1' ? TVarAddress(data.Getallen[getal::TotaalSchenkingen])
                                                      : TVarAddress(data.Getallen[getal::TotaalSchenkbelasting]));
        (suffix[0] == '1' ? fp.gifts : fp.giftsRegime0).push_back(label);
    }
    ++row;
    // The whole Intering row, the main column's cell included, goes to giftsRegime0, so it shows
    // only when there are gifts and the regime-0 column shows.
    fp.giftsRegime0.push_back(rowCaption("lbInter" + G + "1", "Intering"));
    for (const auto& [column, suffix] : {std::pair{kMain, "1"}, std::pair{kHuwV, "2"}}) {
        TCalcLabel* label = calcLabel(b.Page());
        b.Place("clInter" + G + suffix, label, row, column);
        giftBind.emplace_back(label, TVarAddress(data.Getallen[getal::TotaalIntering]));
        fp.giftsRegime0.push_back(label);
    }
    ++row;
}

void TfTestament::FormRows::totalRows()
{
    both("Tot", "Totaal", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "Tot" + K, 1, element(data, r, k, vvBelastingTotaal));
    });
    // This row has no bound figure: formTexts writes the percentage into the text of each block.
    both("OorspBez", "In % van oorspronkelijk bezit", [&](int r, const std::string& h) {
        fp.oorspBez[static_cast<std::size_t>(r)] = text(r, "l" + h + "OorspBez" + K, 1);
    });
    both("OprSuc", "Oprenting erfbelasting",
         [&](int r, const std::string& h) { amount(r, "cl" + h + "OprSuc" + K, 1, element(data, r, k, vvOprenting)); });
    // Both blocks bind the same record figure for gift-tax oprenting.
    both("OprSch", "Oprenting schenkbelasting", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "OprSch" + K, 1, data.Getallen[getal::OprentingSchenkbelasting]);
    });
    both("TotMetOpr", "Totaal met oprenting", [&](int r, const std::string& h) {
        amount(r, "cl" + h + "TotMetOpr" + K, 1, element(data, r, k, vvTotaalMetOprenting));
    });
    // Only forms 1, 3 and 4 get the claim rows. Form 1's labels start with "Cl"; its interest
    // label is "ClRentVord1" or "ClHuwVRentVord1", while form 3's are "clRenteVord3" and
    // "clHuwVRentVord3".
    if (k == 1 || k == 3 || k == 4) {
        both("NomVord", "Nom. waarde vorderingen", [&](int r, const std::string& h) {
            amount(r, (k == 1 ? "Cl" : "cl") + h + "NomVord" + K, 0, element(data, r, k, vvVorderingNominaal));
        });
        both("RentVord", "Rente op vorderingen", [&](int r, const std::string& h) {
            const std::string name =
                k == 1 ? "Cl" + h + "RentVord1" : (r == kRegime1 ? "clRenteVord" + K : "clHuwVRentVord" + K);
            amount(r, name, 0, element(data, r, k, vvRenteVordering));
        });
    }
}

// The bare ownership of the Ik-vader testament.
void TfTestament::FormRows::blootRow()
{
    rowCaption("lblBlootEigen", "Minimaal bloot eigendom");
    TCalcLabel* main = calcLabel(b.Page());
    b.Place("clBlootEigen", main, row, kMain);
    TCalcLabel* huwV = calcLabel(b.Page());
    b.Place("clHuwVBlootEigen", huwV, row, kHuwV);
    fp.regime0.push_back(huwV);
    blootBind = {{main, TVarAddress(data.Getallen[getal::BlootEigendomVorm7G])},
                 {huwV, TVarAddress(data.Getallen[getal::BlootEigendomVorm7H])}};
    ++row;
}

void TfTestament::buildFormPage(int k, QWidget* /*page*/)
{
    PageBuilder& b = *m_builders[static_cast<std::size_t>(k)];
    FormPage& fp = m_forms[static_cast<std::size_t>(k)];
    const std::string K = num(k);
    // Pages 4 and 6 get their own heading names and are kept, because UpdateTekst rewrites those
    // headings with the survivor's percentage.
    QWidget* header = b.Text(k == 4   ? "lbOuderlBoedelverd"
                             : k == 6 ? "lbVruchtgebruik"
                                      : "lblKop" + K,
                             kPages[static_cast<std::size_t>(k)].header, 0, 0, 1, 8, TCaptionRole::Heading);
    if (k == 4)
        m_lbOuderlBoedelverd = header;
    if (k == 6)
        m_lbVruchtgebruik = header;

    FormRows rows(b, fp, k, Case());
    rows.columnHeads();
    // "Aantal kinderen ="
    rows.rowCaption("lblAantalKinderen" + K, "Aantal kinderen =");
    // Children at the first and the second death, side by side across the first two main columns,
    // separated by " / ".
    auto* kids1 = calcLabel(b.Page(), valInt, 0, 2);
    auto* kids2 = calcLabel(b.Page(), valInt, 0, 2);
    kids1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line(b, "pnlAantalKinderen" + K,
         {{"clAantalKinderen" + K, {}, kids1}, {"lblSlash" + K, " / "}, {"clAantalKinderen" + K + "Ovl2", {}, kids2}},
         rows.row++, FormRows::kMain, 2);
    rows.deathRows();
    rows.giftRows();
    rows.totalRows();
    if (k == 7)
        rows.blootRow();
    // Stretch below the last row and right of the regime-0 block keeps the figures at the top
    // left.
    b.Layout()->setRowStretch(rows.row, 1);
    b.Layout()->setColumnStretch(8, 1);

    // The lists are moved into the lambda because rows goes out of scope when this function
    // returns; the lambda keeps them for every later registration.
    b.Bind([this, kids1, kids2, mainBind = std::move(rows.mainBind), huwVBind = std::move(rows.huwVBind),
            blootBind = std::move(rows.blootBind), giftBind = std::move(rows.giftBind)] {
        KoppelCalcLabelInt(kids1, Case().AantalKinderenOvl1);
        KoppelCalcLabelInt(kids2, Case().AantalKinderenOvl2);
        for (const auto& list : {mainBind, huwVBind, blootBind, giftBind})
            for (const auto& [label, var] : list)
                KoppelCalcLabelInt(label, var);
    });
}

void TfTestament::buildIkOpa(QWidget* /*page*/)
{
    // Columns: 0 captions, 1 inputs and amounts, 2 tax ("Recht"), 3 marginal rate. The two rate
    // texts are set in UpdateTekst.
    PageBuilder& b = *m_builders[8];
    b.Text("lblKop8", kPages[8].header, 0, 0, 1, 5, TCaptionRole::Heading);
    auto* kgBezitGrootouder = inputGrid(b.Page(), {});
    auto* kgGebDatKind = inputGrid(b.Page(), {valDatumEE, 0, 0, {}, {}});
    auto* kgGebDatEcht = inputGrid(b.Page(), {valDatumEE, 0, 0, {}, {}});
    auto* kgAantalKlein = inputGrid(b.Page(), {valInt, 0, 2, {}, {}});
    int r = 1;
    // Inputs are left-aligned in their cell instead of filling it.
    const auto place = [&](const char* name, QWidget* w, int column) {
        b.Place(name, w, r, column, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    };
    b.Text("lblBezitGrootouder", "Waarde bezit grootouder", r, 0);
    place("kgBezitGrootouder", kgBezitGrootouder, 1);
    ++r;
    auto* clLeeftijdKind = calcLabel(b.Page(), valInt, 0, 3);
    b.Text("lblGebDatKind", "Geboortedatum kind", r, 0);
    place("kgGebDatKind", kgGebDatKind, 1);
    b.Text("lblLeeftijdKind", "Leeftijd", r, 2);
    b.Place("clLeeftijdKind", clLeeftijdKind, r++, 3);
    auto* clLeeftijdEcht = calcLabel(b.Page(), valInt, 0, 3);
    b.Text("lblGebDatEcht", "Geboortedatum echtgenoot van kind", r, 0);
    place("kgGebDatEcht", kgGebDatEcht, 1);
    b.Text("lblLeeftijdEcht", "Leeftijd", r, 2);
    b.Place("clLeeftijdEcht", clLeeftijdEcht, r++, 3);
    b.Text("lblAantalKlein", "Aantal kleinkinderen", r, 0);
    place("kgAantalKlein", kgAantalKlein, 1);
    ++r;
    for (TKolomGrid* grid : {kgBezitGrootouder, kgGebDatKind, kgGebDatEcht, kgAantalKlein})
        grid->Loaded();

    auto* clFactUitv = calcLabel(b.Page(), valInt, 0, 3);
    b.Text("lblFactUitv", "Factor uitvoeringsbesluit", r, 0);
    b.Place("clFactUitv", clFactUitv, r++, 1);
    b.Place("lblRecht", caption(b.Page(), "Recht", true), r, 2);
    b.Place("lblMargProc", caption(b.Page(), "Marg.%", true), r++, 3);
    auto* clVerkrKind = calcLabel(b.Page());
    auto* clVerkrKindR = calcLabel(b.Page());
    m_lVerkrKindM = caption(b.Page(), {}, true);
    b.Text("lblVerkrKind", "Verkrijging kind", r, 0);
    b.Place("clVerkrKind", clVerkrKind, r, 1);
    b.Place("clVerkrKindR", clVerkrKindR, r, 2);
    b.Place("lVerkrKindM", m_lVerkrKindM, r++, 3);
    auto* clContVord = calcLabel(b.Page());
    auto* clContVordR = calcLabel(b.Page());
    m_lContVordM = caption(b.Page(), {}, true);
    b.Text("lblContVord", "Contante waarde vordering/kleinkind", r, 0);
    b.Place("clContVord", clContVord, r, 1);
    b.Place("clContVordR", clContVordR, r, 2);
    b.Place("lContVordM", m_lContVordM, r++, 3);
    auto* clSucKlein = calcLabel(b.Page());
    b.Text("lblSucKlein", "Erfbelasting kleinkinderen", r, 0);
    b.Place("clSucKlein", clSucKlein, r++, 2);
    auto* clRechtOverlOuder = calcLabel(b.Page());
    b.Text("lblRechtOverlOuder", "Totaal recht bij overlijden grootouder", r, 0);
    b.Place("clRechtOverlOuder", clRechtOverlOuder, r++, 2);
    b.Text("lblNominaleWaarde", "Nominale waarde van de", r++, 0);
    auto* clNomWPerK = calcLabel(b.Page());
    b.Text("lblNomWPerK", "-  vordering per kleinkind", r, 0);
    b.Place("clNomWPerK", clNomWPerK, r++, 1);
    auto* clNomWK = calcLabel(b.Page());
    b.Text("lblNomWK", "-  vorderingen van kleinkinderen", r, 0);
    b.Place("clNomWK", clNomWK, r++, 1);
    b.Layout()->setRowStretch(r, 1);
    b.Layout()->setColumnStretch(4, 1);

    // Inputs are bound both ways to the record; the birth dates are stored as text fields. The
    // ages, factor and amounts are derived figures.
    b.Bind([=, this] {
        KoppelGridCelInt(0, 0, kgBezitGrootouder, Case().Getallen[getal::IkOpaBezitGrootouder]);
        KoppelGridCelStr(0, 0, kgGebDatKind, Case().Str40[str40::GebDatumKind]);
        KoppelGridCelStr(0, 0, kgGebDatEcht, Case().Str40[str40::GebDatumPartnerKind]);
        KoppelGridCelInt(0, 0, kgAantalKlein, Case().Getallen[getal::IkOpaAantalKleinkinderen]);
        KoppelCalcLabelInt(clLeeftijdKind, Case().Getallen[getal::IkOpaLeeftijdKind]);
        KoppelCalcLabelInt(clLeeftijdEcht, Case().Getallen[getal::IkOpaLeeftijdPartner]);
        KoppelCalcLabelInt(clFactUitv, Case().FactorUitvoeringsbesluit);
        KoppelCalcLabelInt(clVerkrKind, Case().Getallen[getal::IkOpaVerkrijgingKind]);
        KoppelCalcLabelInt(clVerkrKindR, Case().Getallen[getal::IkOpaBelastingKind]);
        KoppelCalcLabelInt(clContVord, Case().Getallen[getal::IkOpaVerkrijgingKleinkind]);
        KoppelCalcLabelInt(clContVordR, Case().Getallen[getal::IkOpaBelastingKleinkind]);
        KoppelCalcLabelInt(clSucKlein, Case().Getallen[getal::IkOpaBelastingKleinkinderen]);
        KoppelCalcLabelInt(clRechtOverlOuder, Case().Getallen[getal::IkOpaBelastingTotaal]);
        KoppelCalcLabelInt(clNomWPerK, Case().Getallen[getal::IkOpaLegaatKleinkind]);
        KoppelCalcLabelInt(clNomWK, Case().Getallen[getal::IkOpaLegatenKleinkinderen]);
    });
}

void TfTestament::InitVarList()
{
    // The base runs first; then only the current page's bindings are registered, and page 0
    // without a second parent registers none.
    TVynSubForm::InitVarList();
    // Without a second parent page 0 shows no input and no figure.
    if (PagNr == 0 && !HasSecondParent(m_document.Record()))
        return;
    if (PagNr >= 0 && PagNr < static_cast<int>(m_builders.size()))
        m_builders[static_cast<std::size_t>(PagNr)]->RegisterBindings();
}

void TfTestament::CalcPagina()
{
    // Runs before the recalculation, as it does on each page change.
    m_document.Calc().DefaultFirstToDie();
    // The claim rates are derived inside, from the survivor's life expectancy of this very recalculation. The
    // forms' figures and the scenarios change together or not at all.
    RecalcPageWithScenarios(m_document, CaseFigures, false);
}

// Fills the texts of both blocks of form k: three marginal rates as whole percentages, and the
// share of the original estate, stored in hundredths. Example: 1234 becomes 12.34 before
// formatting.
void TfTestament::formTexts(int k)
{
    const FormPage& fp = m_forms[static_cast<std::size_t>(k)];
    for (int regime : {kRegime1, kRegime0}) {
        const auto r = static_cast<std::size_t>(regime);
        const auto rate = [&](VormVeld field) { return IntToText(element(Case(), regime, k, field).get()) + "%"; };
        setText(fp.echtMarg[r], rate(vvTariefPartner));
        setText(fp.kind1Marg[r], rate(vvHoogsteTariefKindOvl1));
        setText(fp.kind2Marg[r], rate(vvHoogsteTariefKindOvl2));
        setText(fp.oorspBez[r],
                FormatFloatComma(static_cast<Ext>(element(Case(), regime, k, vvPercentageTotaal).get()) / 100, 3, 2) +
                    "%");
    }
}

void TfTestament::UpdateTekst()
{
    TVynSubForm::UpdateTekst();
    // The label names the interest kind not chosen: "s" in either case gives "enkelvoudig",
    // anything else "samengesteld".
    setText(m_newLabel5, LowerCaseAscii(Case().Kar1[kar1::RenteSoort].view()) == "s" ? "enkelvoudig" : "samengesteld");
    // huwV shows the regime-0 column; gifts shows the gift rows when the record's total of gifts
    // is not 0.
    const bool huwV = Case().HuwVoorwaardenKolom != 0;
    const bool gifts = Case().Getallen[getal::TotaalSchenkingen].get() != 0;
    if (PagNr == 0) {
        const bool partner = HasSecondParent(m_document.Record());
        // A couple without a child who inherits has nothing to divide: the inputs stay, the forms' totals go.
        const bool forms = FormsApply(m_document.Record());
        // The totals and the years to the second death follow from who dies first: until that is chosen the page
        // says so instead of showing figures of an order nobody chose.
        const bool order = OrderOfDeathsKnown(m_document.Record());
        // Example: with a partner and forms but no order chosen, the inputs show and the totals
        // hide while lblKiesWieEerst takes their place; without a partner everything hides and
        // only lblZonderPartner shows.
        for (QWidget* w : m_variantenFigures)
            w->setVisible(partner && ((forms && order) || std::find(m_variantenTotals.begin(), m_variantenTotals.end(),
                                                                    w) == m_variantenTotals.end()));
        for (QWidget* figure : m_orderFigures)
            figure->setVisible(order);
        m_lblZonderPartner->setVisible(!partner);
        m_lblZonderKind->setVisible(partner && !forms);
        m_lblKiesWieEerst->setVisible(partner && forms && !order);
        // Its chart compares the forms: without them it would draw zeros.
        m_spbGrafiek->setVisible(forms && order);
        for (QWidget* w : m_regime0Varianten)
            w->setVisible(forms && huwV);
        // An empty text means no child is left out, and the label hides.
        const std::string leftOut = LeftOutChildrenText(m_document.Record());
        setText(m_lblNietErfgenaam, leftOut);
        m_lblNietErfgenaam->setVisible(!leftOut.empty());
    } else if (PagNr >= 1 && PagNr <= 7) {
        const FormPage& fp = m_forms[static_cast<std::size_t>(PagNr)];
        for (QWidget* w : fp.regime0)
            w->setVisible(huwV);
        for (QWidget* w : fp.gifts)
            w->setVisible(gifts);
        for (QWidget* w : fp.giftsRegime0)
            w->setVisible(huwV && gifts);
    }

    switch (PagNr) {
    case 0:
        // The euro headings are reset to "in euro" on each update of page 0.
        setText(m_lbValuta1, "in euro");
        setText(m_lbValuta2, "in euro");
        break;
    case 4:
        // Pages 4 and 6 put the survivor's percentage into their heading, then fill the form texts
        // themselves, since this switch keeps them out of the default branch.
        setText(m_lbOuderlBoedelverd, "Testament   Ouderlijke boedelverdeling (2/2) met " +
                                          FormatFloatComma(Case().DeelLangstlevendePerc, 2, 3) + "% van erfenis");
        formTexts(PagNr);
        break;
    case 6:
        setText(m_lbVruchtgebruik, "Testament   Vruchtgebruik (2/2) met " +
                                       FormatFloatComma(Case().DeelLangstlevendePerc, 2, 3) + "% in volle eigendom");
        formTexts(PagNr);
        break;
    case 8:
        // The child's rate is shown as stored; the grandchild's is stored in tenths. Example: 205
        // becomes 20.5, but only while the grandchild pays tax, else 0.
        setText(m_lVerkrKindM, FormatFloatComma(Case().Getallen[getal::IkOpaTariefKind].get(), 3, 1) + "%");
        // Grandchildren who pay nothing have no marginal rate.
        setText(m_lContVordM,
                FormatFloatComma(Case().Getallen[getal::IkOpaBelastingKleinkind] > 0
                                     ? static_cast<Ext>(Case().Getallen[getal::IkOpaTariefKleinkind].get()) / 10
                                     : Ext{0},
                                 3, 1) +
                    "%");
        break;
    default:
        // Pages 1, 2, 3, 5 and 7 get only the form texts.
        if (PagNr >= 1 && PagNr <= 7)
            formTexts(PagNr);
        break;
    }
}

void TfTestament::SetPageTopicKey()
{
    TVynSubForm::SetPageTopicKey();
    // Paired pages share a topic: pages 1 and 2, 3 and 4, 5 and 6.
    static constexpr std::array<const char*, 9> kTopics = {"Varianten",
                                                           "Wettelijke verdeling",
                                                           "Wettelijke verdeling",
                                                           "Ouderlijke boedelverdeling",
                                                           "Ouderlijke boedelverdeling",
                                                           "Vruchtgebruik",
                                                           "Vruchtgebruik",
                                                           "Ik-vader testament",
                                                           "Ik-opa testament"};
    // A page outside the table keeps the base's topic key.
    if (PagNr >= 0 && PagNr < static_cast<int>(kTopics.size()))
        WindowData().SetCurrentPageTopicKey(kTopics[static_cast<std::size_t>(PagNr)]);
}

void TfTestament::RegisterTocEntries()
{
    // The own list is refilled each time; the main window gets the entries only when a host
    // exists.
    TocEntries.Clear();
    for (const TTocRec& rec : TestamentTocRecs)
        TocEntries.AddCopy(rec);
    IVynMainWindow* window = Host();
    if (window == nullptr)
        return;
    // The entries are added under the index the host's registry gives "Testament".
    PageFormIndex = window->RegistryIndexOf("Testament");
    for (const TTocRec& rec : TestamentTocRecs)
        window->AddTocRec(rec, PageFormIndex);
}

bool TfTestament::PageMayBeLeft()
{
    if (!TVynSubForm::PageMayBeLeft())
        return false;
    // Page 0 cannot be left until who dies first is chosen; the base's refusal comes first.
    if (PagNr == 0 && ChosenFirstToDie(m_document.Record()) == WhoDiesFirst::NotChosen) {
        ShowMessageBox("Vul in wie \"op papier\" als eerste overlijdt !", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    return true;
}

bool TfTestament::PageAvailable(int page)
{
    // The form pages divide an estate between the survivor and the children: without either they show only zeros.
    return TVynSubForm::PageAvailable(page) && (page == 0 || page == 8 || FormsApply(m_document.Record()));
}

std::string TfTestament::PageUnavailableReason(int page)
{
    // Only the form pages 1 to 7 have their own reasons; other pages get the base's.
    if (page < 1 || page > 7)
        return TVynSubForm::PageUnavailableReason(page);
    // The contents' caption: the tab's is short.
    const std::string caption = TestamentTocRecs[static_cast<std::size_t>(page) + 1].Caption;
    // Without a second parent the partner reason comes first; otherwise the page lacks a child who
    // inherits.
    if (!HasSecondParent(m_document.Record()))
        return PartnerPageReason(caption);
    return "De pagina \"" + caption +
           "\" hoort alleen bij een dossier met kinderen die erven. Vul bij Personalia een kind in dat erft (een "
           "overleden kind erft alleen met kleinkinderen) om deze pagina te zien.";
}

void TfTestament::AfterPageChange()
{
    // Runs on each page change, before the main window's page buttons are refreshed through
    // ITmMain, and only when the host provides one.
    m_document.Calc().DefaultFirstToDie();
    if (ITmMain* main = TmMainOf(Host()))
        main->UpdatePageButtons();
}

void TfTestament::SetGrafiekHandler(std::function<void()> handler)
{
    // An empty handler disables the button; otherwise it is enabled and the handler is moved into
    // OnClick.
    m_spbGrafiek->setEnabled(static_cast<bool>(handler));
    m_spbGrafiek->OnClick = std::move(handler);
}

// The document's record: every binding and text on these pages reads and writes through it.
TMvarsData& TfTestament::Case() const { return m_document.Record(); }

TVynSubForm* CreateTestamentPage(QWidget* parent, ProgramCaseDocument& document)
{
    // The constructor takes a TwoPhaseKey, so the page is made only through CreateTwoPhase.
    return CreateTwoPhase<TfTestament>(parent, document);
}
