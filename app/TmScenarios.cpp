#include "app/TmScenarios.h"

#include "app/CaseRecalc.h"
#include "app/Pages.h"
#include "app/TmMainLink.h"
#include "base/MessageBox.h"
#include "base/errors.h"
#include "casecalc/CalcError.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "controls/VynComps.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cctype>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

TTocRec tocRec(const char* caption, int level, int page)
{
    TTocRec rec;
    rec.Caption = caption;
    rec.Level = level;
    rec.Page = page;
    return rec;
}

ScenarioChartHandler& chartHandler()
{
    static ScenarioChartHandler handler;
    return handler;
}

// The pages in their order: the tab captions.
constexpr std::array<const char*, 6> kPageNames = {"Start",           "Voor eerste ovl", "Eerste ovl",
                                                   "Voor tweede ovl", "Tweede ovl",      "Resultaten"};

// The layout columns of pages 1 to 4: captions, then the three scenarios.
constexpr int kCaptionColumn = 0;
constexpr int scenarioColumn(int j) { return j; }

// One grid column's definition.
struct ColDef
{
    TvalType type = valInt;
    int decs = 0;
    int maxKars = 0;
    int intik = 0;
    const char* allowed = ""; // the characters the cell accepts; "" any
    const char* max = "";
    bool readOnly = false;
    bool displayNul = false;
};

void defineColumn(TColObject& column, const ColDef& def)
{
    column.SetValidatie(def.type);
    if (def.decs > 0)
        column.SetDecs(static_cast<std::uint8_t>(def.decs));
    if (def.maxKars > 0)
        column.SetMaxKars(def.maxKars);
    if (def.intik > 0)
        column.SetMaxIntikLengte(def.intik);
    if (*def.allowed != '\0')
        column.SetSpecStr(def.allowed);
    if (*def.max != '\0')
        column.SetMaxValueStr(def.max);
    column.SetReadonly(def.readOnly);
    column.SetDisplayNul(def.displayNul);
}

// A grid of one column and `rows` rows; rows of a multi-row grid keep the pitch of the page's caption rows.
TKolomGrid* makeGrid(const ColDef& def, int rows = 1)
{
    auto* grid = new TKolomGrid;
    grid->SetRijCounts(rows, rows);
    if (rows > 1)
        grid->SetDefaultRowHeight(20);
    defineColumn(grid->Column(0), def);
    grid->Loaded();
    return grid;
}

// The width of an amount grid, so the amounts of a label stand under those of the grids above it.
int amountWidth()
{
    static const int width = [] {
        TKolomGrid grid;
        grid.Column(0).SetValidatie(valInt);
        grid.Loaded();
        return grid.width();
    }();
    return width;
}

// A computed label; numbers end where the numbers of an amount grid end.
TCalcLabel* makeCalc(TvalType type, int decimals = 0, int width = -1)
{
    auto* label = new TCalcLabel;
    label->SetHetType(type);
    label->SetDecimalen(decimals);
    label->setFixedSize(width > 0 ? width : amountWidth() - 1, 16);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // texts; numbers draw themselves at the right
    return label;
}

TVynSpeedButton* makeArrow(bool next)
{
    auto* button = new TVynSpeedButton;
    button->setArrowType(next ? Qt::RightArrow : Qt::LeftArrow);
    button->setToolTip(next ? QStringLiteral("Volgend scenario") : QStringLiteral("Vorig scenario "));
    button->setFixedSize(20, 20);
    return button;
}

TSpecBtn* makeChartButton(std::string_view caption, std::string_view hint)
{
    auto* button = new TSpecBtn;
    button->SetCaption(caption);
    button->setToolTip(QtFromCp1252(hint));
    button->setFixedSize(190, 24);
    button->setEnabled(false);
    return button;
}

// Two controls side by side in one cell, with an optional text between them.
QWidget* pair(QWidget* first, QWidget* second, std::string_view between = {})
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(first);
    if (!between.empty())
        layout->addWidget(MakeCaption(TCaptionRole::Caption, between, box));
    layout->addWidget(second);
    layout->addStretch();
    return box;
}

char lowerFirst(std::string_view text)
{
    return text.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
}

std::string name(std::string_view stem, int j) { return std::string(stem) + std::to_string(j); }

// The testament code of scenario s as the evaluation sets it. Read from the letter, so it holds also while
// the evaluation leaves the codes alone (a case without assets).
TScenarioTestament testamentCode(int s) { return TestamentCodeOf(Scenarios[s].TestamentLetter.view()); }

constexpr std::string_view kOverflowText = "Er is een rekenfout opgetreden doordat een eind- of tussenresultaat groter "
                                           "is dan toegestaan.";
constexpr std::string_view kNotRecalculated = "De scenario's zijn niet opnieuw berekend: de getoonde uitkomsten "
                                              "zijn die van de vorige berekening.";

} // namespace

const std::array<TTocRec, 7> ScenarioTocRecs = {
    tocRec("Scenarios", 1, -1),        tocRec("Uitgangssituatie", 2, 0),       tocRec("Voor eerste overlijden", 2, 1),
    tocRec("Eerste overlijden", 2, 2), tocRec("Voor tweede overlijden", 2, 3), tocRec("Tweede overlijden", 2, 4),
    tocRec("Resultaten", 2, 5),
};

ScenarioChartHandler SetScenarioChartHandler(ScenarioChartHandler handler)
{
    ScenarioChartHandler previous = std::move(chartHandler());
    chartHandler() = std::move(handler);
    return previous;
}

// The controls of the six pages; arrays are indexed by column j - 1.
struct TfScenarios::Private
{
    template <typename T>
    using Columns = std::array<T*, 3>;

    // Page 0.
    TKolomGrid* kgDatBerek = nullptr;
    TKolomGrid* kgWieEerst = nullptr;
    TCalcLabel* clTweedeOverl = nullptr;
    TKolomGrid* kgTweedeNa = nullptr;
    TKolomGrid* KGwettelijkeRente = nullptr;
    TKolomGrid* kgOprentP = nullptr;
    std::vector<QWidget*> secondDeathLine; // shown with a second parent

    // Page 1.
    TNewLabel* lblTitelVoorOvl1 = nullptr;
    TCalcLabel* clAantalKinderen1 = nullptr;
    Columns<TNewLabel> lblScenario{};
    Columns<TKolomGrid> kgVoorOvl1_Oms{}, kgVoorOvl1_Oms2_{}, kgOvl1Testament{}, kgVoorOverlijden{};
    Columns<TKolomGrid> kgSchenking1x{}, kgSchenking1xVrijstelling{}, kgSchBedragOpPapier{}, kgSchMethodeOpPapier{};
    Columns<TCalcLabel> clVoorOvl1_HuidigBezit{}, clVoorOvl1_TotSchenkingen{}, clVoorOvl1_TotSchbel{};
    Columns<TCalcLabel> clVoorOvl1_TotIntering{}, clOvl1_Erfenis{};
    QWidget* lbl_VoorOvl1Huidigbezit = nullptr;

    // Page 2.
    TNewLabel* lblTitelOvl1 = nullptr;
    TCalcLabel* clAantalKinderen2 = nullptr;
    Columns<TNewLabel> lblOvl1Scenario{};
    Columns<TCalcLabel> clOvl1Oms{};
    Columns<TVynRadioGroup> ergOvl1AfvullegaatTv_{};
    Columns<TKolomGrid> kgOvl1BedragAfvulLegaat{}, kgOvl1BedragLegaatKk{}, kgOvl1LegaatTlv{}, kgOvl1PercVolEigLL{};
    Columns<TKolomGrid> kgOvl1OpheffenHuwV{}, kgOvl1TellerErfdeelLL{}, kgOvl1NoemerErfdeelLL{};
    Columns<TKolomGrid> kgOvl1TellerErfdeelKind{}, kgOvl1NoemerErfdeelKind{}, kgOvl1RenteOptim{};
    Columns<TKolomGrid> kgOvl1PercVordKkopLL{}, kgOvl1RenteSE{}, kgOvl1LLbetaaltErfbel{}, kgOvl1Resultaten{};

    // Page 3.
    TNewLabel* lbTitelVoorOvl2 = nullptr;
    TCalcLabel* clAantalKinderen3 = nullptr;
    Columns<TNewLabel> lblVoorOvl2_S{};
    Columns<TCalcLabel> clVoorOvl2_Oms{};
    Columns<TKolomGrid> kgVoorOvl2_{};
    Columns<TCalcLabel> clVoorOvl2_TotSchenkingen{}, clVoorOvl2_TotSchbel{}, clVoorOvl2_TotIntering{};

    // Page 4.
    TNewLabel* lblTitelOvl2 = nullptr;
    TCalcLabel* clAantalKinderen4Ovl2 = nullptr;
    Columns<TNewLabel> lblOvl2Scenario{};
    Columns<TCalcLabel> clOvl2Oms{};
    Columns<TKolomGrid> kgOvl2LegaatKleinkk_{}, kgOvl2LegaatTlv_{}, kgOvl2Resultaten{}, kgOvl2ResultaatPerc{};

    // Page 5.
    TCalcLabel* clAantKkResultOvl1 = nullptr;
    TCalcLabel* clAantKkResultOvl2 = nullptr;
    TKolomGrid* kgResultaten = nullptr;
    std::array<TSpecBtn*, 9> specBtn{}; // by number; 5 and 7 unused
};

namespace {

// Builds pages 1 to 4: a title, then the row of child count, arrows and column captions.
struct ColumnPage
{
    ColumnPage(QWidget* page, TNewLabel*& title, const char* titleName) : b(page)
    {
        b.Layout()->setContentsMargins(4, 4, 4, 4);
        b.Layout()->setVerticalSpacing(1);
        b.Layout()->setHorizontalSpacing(3);
        title = NewCaptionLabel(loSubKop, "", nullptr);
        b.At(titleName, title, row++, 0, 1, 4);
    }
    // "Aantal kinderen =" with its label, the arrows and the column captions.
    void Header(const char* countName, TCalcLabel*& count, const char* previousName, const char* nextName,
                const char* captionStem, std::array<TNewLabel*, 3>& captions, TfScenarios* form)
    {
        auto* countBox = new QWidget;
        auto* layout = new QHBoxLayout(countBox);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(MakeCaption(TCaptionRole::Caption, "Aantal kinderen =", countBox));
        count = makeCalc(valInt, 0, 24);
        count->setObjectName(QString::fromLatin1(countName));
        layout->addWidget(count);
        layout->addStretch();
        auto* previous = makeArrow(false);
        previous->setObjectName(QString::fromLatin1(previousName));
        layout->addWidget(previous);
        QObject::connect(previous, &QToolButton::clicked, form, [form] { form->esbVOvl1VorigScenarioClick(); });
        b.At(std::string(countName) + "Box", countBox, row, kCaptionColumn);
        for (int j = 1; j <= 3; ++j) {
            auto* caption = NewCaptionLabel(loKolomKop, "", nullptr);
            caption->setObjectName(QtFromCp1252(name(captionStem, j)));
            captions[static_cast<std::size_t>(j - 1)] = caption;
            if (j < 3) {
                b.At(name(captionStem, j), caption, row, scenarioColumn(j));
                continue;
            }
            // The next button stands right of the last caption.
            auto* box = new QWidget;
            auto* boxLayout = new QHBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            boxLayout->addWidget(caption);
            boxLayout->addStretch();
            auto* next = makeArrow(true);
            next->setObjectName(QString::fromLatin1(nextName));
            boxLayout->addWidget(next);
            QObject::connect(next, &QToolButton::clicked, form, [form] { form->esbVOvl1VolgendScenarioClick(); });
            b.At(name(captionStem, j) + "Box", box, row, scenarioColumn(j));
        }
        ++row;
    }
    QWidget* Caption(std::string_view text, int at = -1)
    {
        const int r = at < 0 ? row : at;
        return b.Text("lblRij" + std::to_string(r), text, r, kCaptionColumn);
    }
    // A caption of two texts in one cell.
    QWidget* Caption2(std::string_view first, std::string_view second, int at, TCaptionRole secondRole)
    {
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(MakeCaption(TCaptionRole::Caption, first, box));
        layout->addWidget(MakeCaption(secondRole, second, box));
        layout->addStretch();
        return b.At("lblRij" + std::to_string(at), box, at, kCaptionColumn);
    }
    template <typename W>
    W* Cell(const std::string& controlName, W* control, int j, int at = -1, int rowSpan = 1)
    {
        const Qt::Alignment vertical = std::is_base_of_v<TCalcLabel, W> ? Qt::AlignVCenter : Qt::AlignTop;
        return b.At(controlName, control, at < 0 ? row : at, scenarioColumn(j), rowSpan, 1, Qt::AlignLeft | vertical);
    }
    void Finish()
    {
        b.Layout()->setColumnStretch(kCaptionColumn, 1);
        b.AddStretch();
    }

    PageBuilder b;
    int row = 0;
};

} // namespace

TfScenarios::TfScenarios(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent), d(new Private)
{
    setObjectName(QStringLiteral("Scenarios"));
    auto* notebook = new TVynNb(this);
    notebook->setObjectName(QStringLiteral("NbSfScenarios"));
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(notebook);
    std::array<QWidget*, 6> pages{};
    for (std::size_t p = 0; p < pages.size(); ++p)
        pages[p] = notebook->AddPage(kPageNames[p]);
    Private& c = *d;

    // --- Page 0, "Start" ---
    {
        PageBuilder b(pages[0]);
        b.Layout()->setContentsMargins(6, 4, 6, 4);
        b.Layout()->setVerticalSpacing(6);
        b.Text("lblUitgangssituatie", "Uitgangssituatie", 0, 0, 1, 3, TCaptionRole::Heading);
        const auto cell = [&b](const char* controlName, QWidget* control, int row, int column, int rowSpan = 1,
                               int columnSpan = 1) {
            b.At(controlName, control, row, column, rowSpan, columnSpan, Qt::AlignLeft | Qt::AlignVCenter);
        };
        b.Text("lblDatBerek", "Fictieve datum eerste overlijden", 1, 0);
        cell("kgDatBerek", c.kgDatBerek = makeGrid({.type = valDatumEE}), 1, 1);
        b.Text("lblWieEerst", "Welke ouder overlijdt \"op papier\" als eerste?", 2, 0);
        cell("kgWieEerst", c.kgWieEerst = makeGrid({.type = val1KarStr, .allowed = "12"}), 2, 1);
        b.Text("lblWieEerstUitleg", "(1 = ouder 1   /   2 = ouder 2)", 2, 2);
        c.secondDeathLine.push_back(b.Text("lblTweedeOverl", "Tweede overlijden na", 3, 0));
        // The expectancy or the entered years, each with its text, on two lines.
        const auto line = [&](const char* boxName, QWidget* control, std::string_view text, int row) {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(control);
            layout->addWidget(MakeCaption(TCaptionRole::Caption, text, box));
            layout->addStretch();
            cell(boxName, box, row, 1, 1, 2);
            c.secondDeathLine.push_back(box);
        };
        c.clTweedeOverl = makeCalc(valExt, 2, 40);
        c.clTweedeOverl->setObjectName(QStringLiteral("clTweedeOverl"));
        line("pnlTweedeOverl", c.clTweedeOverl, "jaar (levensverwachting) of", 3);
        c.kgTweedeNa = makeGrid({.type = valInt, .maxKars = 2});
        c.kgTweedeNa->setObjectName(QStringLiteral("kgTweedeNa"));
        line("pnlTweedeNa", c.kgTweedeNa, "jaar na eerste overlijden", 4);
        b.Text("lblWettelijkeRente", "Wettelijke rente", 5, 0);
        cell("KGwettelijkeRente",
             c.KGwettelijkeRente = makeGrid({.type = valPosExt, .decs = 1, .maxKars = 3, .max = "100"}), 5, 1);
        b.Text("lblWettelijkeRentePerc", "%", 5, 2);
        b.Text("lblOprentP", "Oprentingspercentage erf-/schenkbelasting", 6, 0);
        cell("kgOprentP", c.kgOprentP = makeGrid({.type = valPosExt, .decs = 3, .maxKars = 2, .max = "20"}), 6, 1);
        b.Text("lblOprentPerc", "%", 6, 2);
        b.Layout()->setColumnStretch(2, 1);
        b.AddStretch();
    }

    // --- Page 1, "Voor eerste ovl" ---
    {
        ColumnPage p(pages[1], c.lblTitelVoorOvl1, "lblTitelVoorOvl1");
        p.Header("clAantalKinderen1", c.clAantalKinderen1, "esbVOvl1VorigScenario", "esbVOvl1VolgendScenario",
                 "lblScenario", c.lblScenario, this);
        const int oms = p.row++;
        p.Caption("Korte omschrijving scenario", oms);
        const int oms2 = p.row++;
        p.Caption("Omschrijving tbv rapportage", oms2);
        const int bezit = p.row++;
        c.lbl_VoorOvl1Huidigbezit = p.b.Text("lbl_VoorOvl1Huidigbezit", "Huidig bezit", bezit, kCaptionColumn);
        const int letter = p.row++;
        p.Caption("Soort testament (WOVTAZP)", letter);
        const int yearly = p.row;
        p.row += 3;
        p.Caption("Jaarlijkse schenking per kind", yearly);
        p.Caption("Jaarlijkse inkomsten", yearly + 1);
        p.Caption("Jaarlijkse uitgaven", yearly + 2);
        const int once = p.row++;
        p.Caption("Eenmalige schenking per kind", once);
        const int paper = p.row++;
        p.Caption("Schenking op papier per kind", paper);
        const int gifts = p.row++;
        p.Caption("Totaal schenkingen", gifts);
        const int giftTax = p.row++;
        p.Caption("Totaal schenkbelasting", giftTax);
        const int savings = p.row++;
        p.Caption("Totaal sparen (+) / intering (-)", savings);
        const int estate = p.row++;
        p.Caption("Erfenis bij Ovl1", estate);
        const std::array<const char*, 3> yearlyNames = {"kgVooroverlijden1", "kgVoorOverlijden2", "kgVoorOverlijden3"};
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            c.kgVoorOvl1_Oms[i] =
                p.Cell(name("kgVoorOvl1_Oms", j), makeGrid({.type = valTekst, .maxKars = 12}), j, oms);
            c.kgVoorOvl1_Oms2_[i] =
                p.Cell(name("kgVoorOvl1_Oms2_", j), makeGrid({.type = valTekst, .maxKars = 12, .intik = 40}), j, oms2);
            c.clVoorOvl1_HuidigBezit[i] = p.Cell(name("clVoorOvl1_HuidigBezit", j), makeCalc(valInt), j, bezit);
            c.kgOvl1Testament[i] = p.Cell(name("kgOvl1Testament", j),
                                          makeGrid({.type = val1KarStr, .allowed = "WOVTAZIPwovtazip"}), j, letter);
            c.kgVoorOverlijden[i] = p.Cell(yearlyNames[i], makeGrid({.type = valInt}, 3), j, yearly, 3);
            c.kgSchenking1x[i] = makeGrid({.type = valInt});
            c.kgSchenking1x[i]->setObjectName(QtFromCp1252(name("kgSchenking1x", j)));
            c.kgSchenking1xVrijstelling[i] = makeGrid({.type = val1KarStr, .allowed = "NEWSnews"});
            c.kgSchenking1xVrijstelling[i]->setObjectName(QtFromCp1252(name("kgSchenking1xVrijstelling", j)));
            p.Cell(name("pnlSchenking1x", j), pair(c.kgSchenking1x[i], c.kgSchenking1xVrijstelling[i]), j, once);
            c.kgSchBedragOpPapier[i] = makeGrid({.type = valPosInt});
            c.kgSchBedragOpPapier[i]->setObjectName(QtFromCp1252(name("kgSchBedragOpPapier", j)));
            c.kgSchMethodeOpPapier[i] = makeGrid({.type = valPosInt, .maxKars = 1, .max = "2"});
            c.kgSchMethodeOpPapier[i]->setObjectName(QtFromCp1252(name("kgSchMethodeOpPapier", j)));
            p.Cell(name("pnlSchOpPapier", j), pair(c.kgSchBedragOpPapier[i], c.kgSchMethodeOpPapier[i]), j, paper);
            c.clVoorOvl1_TotSchenkingen[i] = p.Cell(name("clVoorOvl1_TotSchenkingen", j), makeCalc(valInt), j, gifts);
            c.clVoorOvl1_TotSchbel[i] = p.Cell(name("clVoorOvl1_TotSchbel", j), makeCalc(valInt), j, giftTax);
            c.clVoorOvl1_TotIntering[i] = p.Cell(name("clVoorOvl1_TotIntering", j), makeCalc(valInt), j, savings);
            c.clOvl1_Erfenis[i] = p.Cell(name("clOvl1_Erfenis", j), makeCalc(valInt), j, estate);
        }
        p.Finish();
    }

    // --- Page 2, "Eerste ovl" ---
    {
        ColumnPage p(pages[2], c.lblTitelOvl1, "lblTitelOvl1");
        p.Header("clAantalKinderen2", c.clAantalKinderen2, "esbOvl1VorigScenario", "esbOvl1VolgendScenario",
                 "lblOvl1Scenario", c.lblOvl1Scenario, this);
        const int oms = p.row++;
        const auto next = [&p](std::string_view caption) {
            p.Caption(caption);
            return p.row++;
        };
        const int topUpMode = next("Afvullegaat LL optimalisatie");
        const int topUp = next("Afvullegaat LL bedrag ");
        const int legacy = next("Legaat aan kleinkinderen");
        const int legacyAt = next("Legaat tlv  N(alatenschap) / K(inderen)");
        const int fullOwnership = next("Percentage vol eigendom LL");
        const int lift = next("Opheffen huw.voorwaarden (j/n)");
        const int survivorShare = p.row++;
        p.Caption2("Erfdeel LL", "(rest gelijk over kk)", survivorShare, TCaptionRole::Note);
        const int childShare = p.row++;
        p.Caption2("OF", "Erfdeel per kind", childShare, TCaptionRole::Caption);
        const int optimise = next("Renteoptimalisatie tbv 1e + 2e overlijden (j/n)");
        const int rate = next("Renteperc. vordering kinderen op LL");
        const int rateKind = next("Enkelvoudig of samengesteld (s/e)");
        const int pays = next("Betaalt LL belasting kinderen (j/n)");
        const int results = p.row;
        p.row += 3;
        p.Caption("Erfbelasting per kind", results);
        p.Caption("Erfbelasting LL", results + 1);
        p.Caption("Totaal erfbelasting", results + 2);
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            c.clOvl1Oms[i] = p.Cell(name("clOvl1Oms", j), makeCalc(valTekst, 0, amountWidth() + 12), j, oms);
            auto* group = new TVynRadioGroup;
            group->SetItems({"tarief", "vrijst."});
            group->SetEnabledChars("tv");
            group->ReturnedChars = "tv";
            group->SetArrangement(baHorizontal);
            group->setFixedSize(amountWidth() + 24, 20);
            c.ergOvl1AfvullegaatTv_[i] = p.Cell(name("ergOvl1AfvullegaatTv_", j), group, j, topUpMode);
            c.kgOvl1BedragAfvulLegaat[i] =
                p.Cell(name("kgOvl1BedragAfvulLegaat", j), makeGrid({.type = valPosInt}), j, topUp);
            c.kgOvl1BedragLegaatKk[i] =
                p.Cell(name("kgOvl1BedragLegaatKk", j), makeGrid({.type = valPosInt}), j, legacy);
            c.kgOvl1LegaatTlv[i] =
                p.Cell(name("kgOvl1LegaatTlv", j), makeGrid({.type = val1KarStr, .allowed = "KkNn"}), j, legacyAt);
            c.kgOvl1PercVolEigLL[i] = p.Cell(name("kgOvl1PercVolEigLL", j),
                                             makeGrid({.type = valPercExt, .decs = 5, .maxKars = 3}), j, fullOwnership);
            c.kgOvl1OpheffenHuwV[i] = p.Cell(name("kgOvl1OpheffenHuwV", j), makeGrid({.type = valJN}), j, lift);
            const auto fraction = [&](std::array<TKolomGrid*, 3>& top, std::array<TKolomGrid*, 3>& bottom,
                                      const char* topStem, const char* bottomStem, const char* box, int row) {
                top[i] = makeGrid({.type = valPosInt, .maxKars = 4});
                top[i]->setObjectName(QtFromCp1252(name(topStem, j)));
                bottom[i] = makeGrid({.type = valPosInt, .maxKars = 4});
                bottom[i]->setObjectName(QtFromCp1252(name(bottomStem, j)));
                p.Cell(name(box, j), pair(top[i], bottom[i], "/"), j, row);
            };
            fraction(c.kgOvl1TellerErfdeelLL, c.kgOvl1NoemerErfdeelLL, "kgOvl1TellerErfdeelLL", "kgOvl1NoemerErfdeelLL",
                     "pnlErfdeelLL", survivorShare);
            fraction(c.kgOvl1TellerErfdeelKind, c.kgOvl1NoemerErfdeelKind, "kgOvl1TellerErfdeelKind",
                     "kgOvl1NoemerErfdeelKind", "pnlErfdeelKind", childShare);
            c.kgOvl1RenteOptim[i] = p.Cell(name("kgOvl1RenteOptim", j),
                                           makeGrid({.type = valTekst, .maxKars = 1, .allowed = "jnJN"}), j, optimise);
            c.kgOvl1PercVordKkopLL[i] =
                p.Cell(name("kgOvl1PercVordKkopLL", j),
                       makeGrid({.type = valPercExt, .decs = 2, .maxKars = 3, .displayNul = true}), j, rate);
            c.kgOvl1RenteSE[i] =
                p.Cell(name("kgOvl1RenteSE", j), makeGrid({.type = val1KarStr, .allowed = "seSE"}), j, rateKind);
            c.kgOvl1LLbetaaltErfbel[i] =
                p.Cell(name("kgOvl1LLbetaaltErfbel", j), makeGrid({.type = valTekst, .maxKars = 1, .allowed = "jnJNB"}),
                       j, pays);
            c.kgOvl1Resultaten[i] =
                p.Cell(name("kgOvl1Resultaten", j),
                       makeGrid({.type = valPosInt, .readOnly = true, .displayNul = true}, 3), j, results, 3);
        }
        c.specBtn[3] =
            makeChartButton("Staafdiagram", "Totaal te betalen (erf)belasting  bij de scenarios bij 1e overlijden");
        p.b.At("SpecBtn3", c.specBtn[3], p.row++, scenarioColumn(1), 1, 2, Qt::AlignLeft);
        p.Finish();
    }

    // --- Page 3, "Voor tweede ovl" ---
    {
        ColumnPage p(pages[3], c.lbTitelVoorOvl2, "lbTitelVoorOvl2");
        p.Header("clAantalKinderen3", c.clAantalKinderen3, "VynSpeedButton3", "VynSpeedButton4", "lblVoorOvl2_S",
                 c.lblVoorOvl2_S, this);
        const int oms = p.row++;
        const int yearly = p.row;
        p.row += 3;
        p.Caption("Jaarlijkse schenking per kind", yearly);
        p.Caption("Jaarlijkse inkomsten LL", yearly + 1);
        p.Caption("Jaarlijkse uitgaven LL", yearly + 2);
        const int gifts = p.row++;
        p.Caption("Totaal schenkingen", gifts);
        const int giftTax = p.row++;
        p.Caption("Totaal schenkbelasting", giftTax);
        const int savings = p.row++;
        p.Caption("Totaal sparen (+) / intering (-)", savings);
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            c.clVoorOvl2_Oms[i] = p.Cell(name("clVoorOvl2_Oms", j), makeCalc(valTekst, 0, amountWidth() + 12), j, oms);
            c.kgVoorOvl2_[i] = p.Cell(name("kgVoorOvl2_", j), makeGrid({.type = valPosInt}, 3), j, yearly, 3);
            c.clVoorOvl2_TotSchenkingen[i] = p.Cell(name("clVoorOvl2_TotSchenkingen", j), makeCalc(valInt), j, gifts);
            c.clVoorOvl2_TotSchbel[i] = p.Cell(name("clVoorOvl2_TotSchbel", j), makeCalc(valInt), j, giftTax);
            c.clVoorOvl2_TotIntering[i] = p.Cell(name("clVoorOvl2_TotIntering", j), makeCalc(valInt), j, savings);
        }
        p.Finish();
    }

    // --- Page 4, "Tweede ovl" ---
    {
        ColumnPage p(pages[4], c.lblTitelOvl2, "lblTitelOvl2");
        p.Header("clAantalKinderen4Ovl2", c.clAantalKinderen4Ovl2, "VynSpeedButton1", "VynSpeedButton2",
                 "lblOvl2Scenario", c.lblOvl2Scenario, this);
        const int oms = p.row++;
        const int legacy = p.row++;
        p.Caption("Legaat aan kleinkinderen", legacy);
        const int legacyAt = p.row++;
        p.Caption("tlv N (alatenschap) / K (inderen)", legacyAt);
        const int results = p.row;
        p.row += 4;
        p.Caption("Erfbelasting per kind", results);
        p.Caption("Totaal erfbelasting Ovl2", results + 1);
        p.Caption("Totaal erfbelasting Ovl1", results + 2);
        p.Caption("Totaal erfbelasting Ovl1 + Ovl2", results + 3);
        const int percentage = p.row++;
        p.Caption("Percentage tov bezit nu", percentage);
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            c.clOvl2Oms[i] = p.Cell(name("clOvl2Oms", j), makeCalc(valTekst, 0, amountWidth() + 12), j, oms);
            c.kgOvl2LegaatKleinkk_[i] =
                p.Cell(name("kgOvl2LegaatKleinkk_", j), makeGrid({.type = valPosInt}), j, legacy);
            c.kgOvl2LegaatTlv_[i] =
                p.Cell(name("kgOvl2LegaatTlv_", j), makeGrid({.type = val1KarStr, .allowed = "KkNn"}), j, legacyAt);
            c.kgOvl2Resultaten[i] =
                p.Cell(name("kgOvl2Resultaten", j),
                       makeGrid({.type = valPosInt, .readOnly = true, .displayNul = true}, 4), j, results, 4);
            c.kgOvl2ResultaatPerc[i] =
                p.Cell(name("kgOvl2ResultaatPerc", j),
                       makeGrid({.type = valPercExt, .decs = 3, .maxKars = 2, .readOnly = true, .displayNul = true}), j,
                       percentage);
        }
        p.Finish();
    }

    // --- Page 5, "Resultaten" ---
    {
        PageBuilder b(pages[5]);
        b.Layout()->setContentsMargins(6, 4, 6, 4);
        b.Layout()->setVerticalSpacing(4);
        b.Text("lblResultatenTitel", "Erfbelasting bij eerste overlijden, bij tweede overlijden en in totaal", 0, 0, 1,
               3, TCaptionRole::Heading);
        auto* countBox = new QWidget;
        auto* countLayout = new QHBoxLayout(countBox);
        countLayout->setContentsMargins(0, 0, 0, 0);
        countLayout->addWidget(MakeCaption(TCaptionRole::Caption, "Aantal kinderen =", countBox));
        c.clAantKkResultOvl1 = makeCalc(valInt, 0, 24);
        c.clAantKkResultOvl1->setObjectName(QStringLiteral("clAantKkResultOvl1"));
        countLayout->addWidget(c.clAantKkResultOvl1);
        countLayout->addWidget(MakeCaption(TCaptionRole::Caption, " / ", countBox));
        c.clAantKkResultOvl2 = makeCalc(valInt, 0, 24);
        c.clAantKkResultOvl2->setObjectName(QStringLiteral("clAantKkResultOvl2"));
        countLayout->addWidget(c.clAantKkResultOvl2);
        countLayout->addStretch();
        b.At("pnlAantalKinderen", countBox, 1, 0, 1, 3);
        b.Text("lblScenarios", "Scenarios", 2, 0, 1, 3, TCaptionRole::Heading);
        auto* grid = new TKolomGrid;
        grid->SetKolomCount(5);
        grid->SetFixedRows(1);
        grid->SetRijCounts(8, 8);
        defineColumn(grid->Column(0), {.type = valTekst, .maxKars = 12, .readOnly = true});
        defineColumn(grid->Column(1), {.type = valPosInt, .readOnly = true, .displayNul = true});
        defineColumn(grid->Column(2), {.type = valInt, .readOnly = true, .displayNul = true});
        defineColumn(grid->Column(3), {.type = valPosInt, .readOnly = true, .displayNul = true});
        defineColumn(grid->Column(4),
                     {.type = valPercExt, .decs = 3, .maxKars = 2, .readOnly = true, .displayNul = true});
        const std::array<const char*, 5> headers = {"Scenario", "Erfbel Ovl1", "Erfbel Ovl2", "Erfbel totaal",
                                                    "Percentage"};
        for (int col = 0; col < 5; ++col)
            grid->Column(col).SetKopRegel(headers[static_cast<std::size_t>(col)]);
        grid->Loaded();
        c.kgResultaten = b.At("kgResultaten", grid, 3, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
        auto* buttons = new QWidget;
        auto* grid2 = new QGridLayout(buttons);
        grid2->setContentsMargins(0, 6, 0, 0);
        grid2->setSpacing(6);
        const auto button = [&](int number, const char* caption, const char* hint, int row, int column) {
            c.specBtn[static_cast<std::size_t>(number)] = makeChartButton(caption, hint);
            auto* btn = c.specBtn[static_cast<std::size_t>(number)];
            btn->setObjectName(QStringLiteral("SpecBtn%1").arg(number));
            grid2->addWidget(btn, row, column);
        };
        button(2, "Staafdiagram 1e overlijden", "Totaal te betalen (erf)belasting eerste overlijden", 0, 0);
        button(6, "Staafdiagram 2e overlijden", "Totaal te betalen (erf)belasting tweede overlijden", 0, 1);
        button(8, "Conclusie",
               "Totaal te betalen (erf)belasting  bij de scenarios in de loop der tijd bij vast 2e overlijden", 0, 2);
        button(4, "Tijdlijn 1e overlijden",
               "Totaal te betalen (erf)belasting  bij de scenarios in de loop der tijd bij vast 2e overlijden", 1, 0);
        button(1, "Tijdlijn 2e overlijden",
               "Totaal te betalen (erf)belasting  bij de scenarios in de loop der tijd bij vast 1e overlijden", 1, 1);
        b.At("pnlGrafieken", buttons, 4, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
        b.Layout()->setColumnStretch(2, 1);
        b.AddStretch();
    }

    for (int number : {1, 2, 3, 4, 6, 8})
        d->specBtn[static_cast<std::size_t>(number)]->OnClick = [this, number] { spbGrafiekClick(number); };
}

TfScenarios::~TfScenarios() = default;

void TfScenarios::SetPageTopicKey() { PageTopicKey = "Varianten"; }

void TfScenarios::RegisterTocEntries()
{
    TocEntries.Clear();
    for (const TTocRec& rec : ScenarioTocRecs)
        TocEntries.AddCopy(rec);
    if (TheMainWindow == nullptr)
        return;
    PageFormIndex = TheMainWindow->RegistryIndexOf(DisplayName());
    for (const TTocRec& entry : TocEntries)
        TheMainWindow->AddTocRec(entry, PageFormIndex);
}

bool TfScenarios::PageAvailable(int page)
{
    if (!TVynSubForm::PageAvailable(page))
        return false;
    return !((page == 3 || page == 4) && !HasSecondParent());
}

void TfScenarios::InitVarList()
{
    TVynSubForm::InitVarList();
    BindScenarioGrids();
    BindScenarioLabels();
}

void TfScenarios::BindScenarioGrids()
{
    Private& c = *d;
    const auto scenario = [](int j) -> TScenarioRecord& { return Scenarios[FirstVisibleScenario + j - 1]; };
    const auto result = [](int j) -> TScenarioResultaat& { return ScenarioResultaten[FirstVisibleScenario + j - 1]; };
    switch (PagNr) {
    case 0:
        KoppelGridCelStr(0, 0, c.kgDatBerek, Str40[10]);
        KoppelGridCelStr(0, 0, c.kgWieEerst, Kar1[4]);
        KoppelGridCelInt(0, 0, c.kgTweedeNa, Getallen[18]);
        KoppelGridCelExt(0, 0, c.KGwettelijkeRente, WettelijkeRentePerc);
        KoppelGridCelExt(0, 0, c.kgOprentP, OprentingsPerc);
        break;
    case 1:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            KoppelGridCelStr(0, 0, c.kgVoorOvl1_Oms[i], s.Omschrijving);
            KoppelGridCelStr(0, 0, c.kgVoorOvl1_Oms2_[i], s.OmschrijvingRapport);
            KoppelGridCelStr(0, 0, c.kgOvl1Testament[i], s.TestamentLetter);
            KoppelGridCelInt(0, 0, c.kgVoorOverlijden[i], JaarSchenkingVoorOvl1(s));
            KoppelGridCelInt(0, 1, c.kgVoorOverlijden[i], JaarInkomstenVoorOvl1(s));
            KoppelGridCelInt(0, 2, c.kgVoorOverlijden[i], JaarUitgavenVoorOvl1(s));
            KoppelGridCelInt(0, 0, c.kgSchenking1x[i], s.EenmaligeSchenking);
            KoppelGridCelStr(0, 0, c.kgSchenking1xVrijstelling[i], EenmaligeSchenkingVrijstelling(s));
            KoppelGridCelInt(0, 0, c.kgSchBedragOpPapier[i], SchenkingOpPapierBedrag(s));
            KoppelGridCelInt(0, 0, c.kgSchMethodeOpPapier[i], SchenkingOpPapierMethode(s));
        }
        break;
    case 2:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            TScenarioResultaat& r = result(j);
            KoppelRadioGroupStr(c.ergOvl1AfvullegaatTv_[i], AfvullegaatOptimalisatie(s));
            KoppelGridCelInt(0, 0, c.kgOvl1BedragAfvulLegaat[i], AfvullegaatBedrag(s));
            KoppelGridCelInt(0, 0, c.kgOvl1BedragLegaatKk[i], LegaatKleinkinderenOvl1(s));
            KoppelGridCelStr(0, 0, c.kgOvl1LegaatTlv[i], LegaatTlvOvl1(s));
            KoppelGridCelExt(0, 0, c.kgOvl1PercVolEigLL[i], s.PercVolEigendomLL);
            KoppelGridCelStr(0, 0, c.kgOvl1OpheffenHuwV[i], OpheffenHuwVoorwaarden(s));
            KoppelGridCelInt(0, 0, c.kgOvl1TellerErfdeelLL[i], ErfdeelLLTeller(s));
            KoppelGridCelInt(0, 0, c.kgOvl1NoemerErfdeelLL[i], ErfdeelLLNoemer(s));
            KoppelGridCelInt(0, 0, c.kgOvl1TellerErfdeelKind[i], ErfdeelKindTeller(s));
            KoppelGridCelInt(0, 0, c.kgOvl1NoemerErfdeelKind[i], ErfdeelKindNoemer(s));
            KoppelGridCelStr(0, 0, c.kgOvl1RenteOptim[i], RenteOptimalisatie(s));
            KoppelGridCelExt(0, 0, c.kgOvl1PercVordKkopLL[i], RentePercVorderingKinderen(s));
            KoppelGridCelStr(0, 0, c.kgOvl1RenteSE[i], s.RenteSoort);
            KoppelGridCelStr(0, 0, c.kgOvl1LLbetaaltErfbel[i], LLBetaaltErfbelasting(s));
            KoppelGridCelInt(0, 0, c.kgOvl1Resultaten[i], ErfbelastingPerKind(Ovl1(r)));
            KoppelGridCelInt(0, 1, c.kgOvl1Resultaten[i], ErfbelastingLL(Ovl1(r)));
            KoppelGridCelInt(0, 2, c.kgOvl1Resultaten[i], Ovl1(r).Erfbelasting);
        }
        break;
    case 3:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            KoppelGridCelInt(0, 0, c.kgVoorOvl2_[i], JaarSchenkingVoorOvl2(s));
            KoppelGridCelInt(0, 1, c.kgVoorOvl2_[i], JaarInkomstenVoorOvl2(s));
            KoppelGridCelInt(0, 2, c.kgVoorOvl2_[i], JaarUitgavenVoorOvl2(s));
        }
        break;
    case 4:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            TScenarioResultaat& r = result(j);
            KoppelGridCelInt(0, 0, c.kgOvl2LegaatKleinkk_[i], s.LegaatKleinkinderenOvl2);
            KoppelGridCelStr(0, 0, c.kgOvl2LegaatTlv_[i], LegaatTlvOvl2(s));
            KoppelGridCelInt(0, 0, c.kgOvl2Resultaten[i], ErfbelastingPerKind(Ovl2(r)));
            KoppelGridCelInt(0, 1, c.kgOvl2Resultaten[i], Ovl2(r).Erfbelasting);
            KoppelGridCelInt(0, 2, c.kgOvl2Resultaten[i], Ovl1(r).Erfbelasting);
            KoppelGridCelInt(0, 3, c.kgOvl2Resultaten[i], TotaalBeideOverlijdens(r));
            KoppelGridCelExt(0, 0, c.kgOvl2ResultaatPerc[i], PercentageHuidigBezit(r));
        }
        break;
    case 5:
        // Row by row, so the item numbers of the grid's horizontal numbering follow the binding list.
        for (int s = 1; s <= 8; ++s) {
            TScenarioResultaat& r = ScenarioResultaten[s];
            KoppelGridCelStr(0, s - 1, c.kgResultaten, Scenarios[s].Omschrijving);
            KoppelGridCelInt(1, s - 1, c.kgResultaten, ErfbelastingInclSchenk(Ovl1(r)));
            KoppelGridCelInt(2, s - 1, c.kgResultaten, ErfbelastingInclSchenk(Ovl2(r)));
            KoppelGridCelInt(3, s - 1, c.kgResultaten, TotaalBeideOverlijdens(r));
            KoppelGridCelExt(4, s - 1, c.kgResultaten, PercentageHuidigBezit(r));
        }
        break;
    default:
        break;
    }
}

void TfScenarios::BindScenarioLabels()
{
    Private& c = *d;
    const auto scenario = [](int j) -> TScenarioRecord& { return Scenarios[FirstVisibleScenario + j - 1]; };
    const auto result = [](int j) -> TScenarioResultaat& { return ScenarioResultaten[FirstVisibleScenario + j - 1]; };
    const auto perColumn = [](auto&& bind) {
        for (int j = 1; j <= 3; ++j)
            bind(static_cast<std::size_t>(j - 1), j);
    };
    switch (PagNr) {
    case 0:
        KoppelCalcLabelExt(c.clTweedeOverl, JarenTotTweedeOverlijden);
        break;
    case 1:
        KoppelCalcLabelInt(c.clAantalKinderen1, Uitgangssituatie.KinderenOvl1);
        perColumn([&](std::size_t i, int) {
            KoppelCalcLabelInt(c.clVoorOvl1_HuidigBezit[i], HuidigBezit(Uitgangssituatie));
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl1_TotSchenkingen[i], Schenkingen(Ovl1(result(j))));
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl1_TotSchbel[i], Schenkbelasting(Ovl1(result(j))));
        });
        perColumn(
            [&](std::size_t i, int j) { KoppelCalcLabelInt(c.clVoorOvl1_TotIntering[i], Intering(Ovl1(result(j)))); });
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelInt(c.clOvl1_Erfenis[i], scenario(j).ErfenisOvl1); });
        break;
    case 2:
        KoppelCalcLabelInt(c.clAantalKinderen2, Uitgangssituatie.KinderenOvl1);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clOvl1Oms[i], scenario(j).Omschrijving); });
        break;
    case 3:
        KoppelCalcLabelInt(c.clAantalKinderen3, Uitgangssituatie.KinderenOvl2);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clVoorOvl2_Oms[i], scenario(j).Omschrijving); });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl2_TotSchenkingen[i], Schenkingen(Ovl2(result(j))));
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl2_TotSchbel[i], Schenkbelasting(Ovl2(result(j))));
        });
        perColumn(
            [&](std::size_t i, int j) { KoppelCalcLabelInt(c.clVoorOvl2_TotIntering[i], Intering(Ovl2(result(j)))); });
        break;
    case 4:
        KoppelCalcLabelInt(c.clAantalKinderen4Ovl2, Uitgangssituatie.KinderenOvl2);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clOvl2Oms[i], scenario(j).Omschrijving); });
        break;
    case 5:
        KoppelCalcLabelInt(c.clAantKkResultOvl1, Uitgangssituatie.KinderenOvl1);
        KoppelCalcLabelInt(c.clAantKkResultOvl2, Uitgangssituatie.KinderenOvl2);
        break;
    default:
        break;
    }
}

void TfScenarios::UpdateDispatch()
{
    const ScopedOverride<bool> edit(m_editRecalc, true);
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::CalcPagina()
{
    TVynSubForm::CalcPagina();
    // The case and its scenarios change together or not at all: a failure puts back the figures of the run
    // before, so the page never shows testament figures of one input beside scenario figures of another.
    const auto before = std::make_unique<TMvarsData>(Mvars);
    std::string failure;
    try {
        RecalcForPages();
        CalcScenarios();
        return;
    } catch (const IntOverflowError&) {
        Mvars = *before;
        if (m_editRecalc)
            throw; // the control rejects the value and says so
        failure = std::string(kOverflowText) + "\r\n" + std::string(kNotRecalculated);
    } catch (const RangeError&) {
        Mvars = *before;
        if (m_editRecalc)
            throw;
        failure = std::string(kOverflowText) + "\r\n" + std::string(kNotRecalculated);
    } catch (const CalcError& e) {
        Mvars = *before;
        failure = std::string(e.what()) + "\r\n" + std::string(kNotRecalculated);
    }
    ShowMessageBox(failure, TMsgDlgType::mtError, mbOK, 0);
}

void TfScenarios::AfterPageChange()
{
    if (ITmMain* main = TmMain())
        main->UpdatePageButtons();
    // CalcPagina of this same pass evaluated the scenarios of this very case; a second run gives the same bytes.
}

void TfScenarios::UpdateTekst()
{
    TVynSubForm::UpdateTekst();
    UpdateControlStates();
    UpdatePageTexts();
}

void TfScenarios::UpdateControlStates()
{
    Private& c = *d;
    switch (PagNr) {
    case 1: {
        const bool years = Uitgangssituatie.JarenTotOvl1.get() >= 1;
        if (years) {
            for (TKolomGrid* grid : c.kgVoorOverlijden) {
                grid->setEnabled(true);
                grid->SetColumnReadOnly(0, false);
            }
        }
        c.lbl_VoorOvl1Huidigbezit->setVisible(years);
        for (std::size_t i = 0; i < 3; ++i)
            for (QWidget* label :
                 {static_cast<QWidget*>(c.clVoorOvl1_HuidigBezit[i]),
                  static_cast<QWidget*>(c.clVoorOvl1_TotSchenkingen[i]),
                  static_cast<QWidget*>(c.clVoorOvl1_TotSchbel[i]), static_cast<QWidget*>(c.clVoorOvl1_TotIntering[i])})
                label->setVisible(years);
        break;
    }
    case 2: {
        const bool partner = HasSecondParent();
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            const bool survivorShare = partner && testamentCode(FirstVisibleScenario + j - 1) != stGeenTestament;
            for (QWidget* w :
                 {static_cast<QWidget*>(c.ergOvl1AfvullegaatTv_[i]),
                  static_cast<QWidget*>(c.kgOvl1BedragAfvulLegaat[i]),
                  static_cast<QWidget*>(c.kgOvl1TellerErfdeelLL[i]), static_cast<QWidget*>(c.kgOvl1NoemerErfdeelLL[i])})
                w->setEnabled(survivorShare);
            for (QWidget* w : {c.kgOvl1PercVolEigLL[i], c.kgOvl1OpheffenHuwV[i], c.kgOvl1PercVordKkopLL[i],
                               c.kgOvl1RenteSE[i], c.kgOvl1LLbetaaltErfbel[i]})
                w->setEnabled(partner);
        }
        break;
    }
    default:
        break;
    }
    // The charts open only through an installed handler.
    for (TSpecBtn* button : c.specBtn)
        if (button != nullptr)
            button->setEnabled(bool(chartHandler()));
}

void TfScenarios::UpdatePageTexts()
{
    Private& c = *d;
    const std::int32_t a = Uitgangssituatie.JarenTotOvl1.get();
    const std::int32_t b = JarenTussenOvl(Uitgangssituatie).get();
    const auto captions = [](std::array<TNewLabel*, 3>& labels) {
        for (int j = 1; j <= 3; ++j)
            labels[static_cast<std::size_t>(j - 1)]->SetCaption("Scenario " +
                                                                std::to_string(FirstVisibleScenario + j - 1));
    };
    switch (PagNr) {
    case 0: {
        const bool partner = HasSecondParent();
        for (QWidget* w : c.secondDeathLine)
            w->setVisible(partner);
        break;
    }
    case 1:
        c.lblTitelVoorOvl1->SetCaption(std::string("Voor eerste overlijden") +
                                       (a > 0 ? " (na " + std::to_string(a) + " jaar)" : std::string(" (n.v.t.)")));
        captions(c.lblScenario);
        break;
    case 2:
        c.lblTitelOvl1->SetCaption("Eerste overlijden" +
                                   (a > 0 ? " (na " + std::to_string(a) + " jaar)" : std::string()));
        captions(c.lblOvl1Scenario);
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            c.kgOvl1PercVordKkopLL[i]->SetColumnReadOnly(0, false);
            if (lowerFirst(RenteOptimalisatie(Scenarios[FirstVisibleScenario + j - 1]).view()) == 'j')
                c.kgOvl1PercVordKkopLL[i]->SetColumnReadOnly(0, true);
        }
        break;
    case 3:
        c.lbTitelVoorOvl2->SetCaption("Na eerste overlijden, voor tweede overlijden (" + std::to_string(b) +
                                      " jaar na eerste overlijden)");
        captions(c.lblVoorOvl2_S);
        break;
    case 4:
        c.lblTitelOvl2->SetCaption("Tweede overlijden (na " + std::to_string(b) + " jaar na eerste overlijden)");
        captions(c.lblOvl2Scenario);
        break;
    case 5:
        c.kgResultaten->Column(1).SetKopRegel("Suc.bel Ovl1");
        c.kgResultaten->Column(2).SetKopRegel("Suc.bel Ovl2");
        c.kgResultaten->Column(3).SetKopRegel("Suc.bel Totaal");
        c.kgResultaten->WriteHeaders();
        c.kgResultaten->viewport()->update();
        c.specBtn[1]->setVisible(HasSecondParent());
        break;
    default:
        break;
    }
}

void TfScenarios::esbVOvl1VorigScenarioClick()
{
    VarsNaarControls();
    if (FirstVisibleScenario > 1) {
        --FirstVisibleScenario;
        InitVarList();
        Bindings().SetBoundTabOrder();
    }
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::esbVOvl1VolgendScenarioClick()
{
    VarsNaarControls();
    // The window only moves past scenarios that have been given a testament.
    if (FirstVisibleScenario < 6 && testamentCode(FirstVisibleScenario + 2) != stOnbekend) {
        ++FirstVisibleScenario;
        InitVarList();
        Bindings().SetBoundTabOrder();
    }
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::spbGrafiekClick(int button)
{
    const ScenarioChartHandler handler = chartHandler();
    if (!handler || button < 1 || button >= static_cast<int>(d->specBtn.size()) ||
        d->specBtn[static_cast<std::size_t>(button)] == nullptr)
        return;
    try {
        handler("SpecBtn" + std::to_string(button));
    } catch (const CalcError& e) {
        ShowMessageBox(e.what(), TMsgDlgType::mtError, mbOK, 0);
    } catch (const IntOverflowError&) {
        ShowMessageBox(kOverflowText, TMsgDlgType::mtError, mbOK, 0);
    } catch (const RangeError&) {
        ShowMessageBox(kOverflowText, TMsgDlgType::mtError, mbOK, 0);
    }
}

TVynSubForm* CreateScenariosPage(QWidget* parent) { return CreateTwoPhase<TfScenarios>(parent); }
