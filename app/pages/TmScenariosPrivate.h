#pragma once

#include "app/pages/TmScenarios.h"
#include "casecalc/TMvars.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "controls/VynComps.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class QToolButton;
class QWidget;

// Shared by the Scenarios form (app/pages/TmScenarios.cpp) and its page builders (app/pages/TmScenariosPages.cpp).

// The results page's title, with a second death and without one.
inline constexpr const char* kResultsTitle = "Erfbelasting bij eerste overlijden, bij tweede overlijden en in totaal";
inline constexpr const char* kResultsTitleOneDeath = "Erfbelasting bij overlijden";

// A figure a computed row does not show: that scenario has none there.
inline constexpr std::int32_t kNoFigure = std::numeric_limits<std::int32_t>::min();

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
    std::vector<QWidget*> secondDeathLine; // who dies first and the second death: shown with a second parent

    // Pages 1 to 4: the previous and next arrows, by page.
    std::array<std::array<QToolButton*, 2>, 5> arrows{};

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
    std::vector<QWidget*> survivorRows; // captions and cells of the surviving partner's rows
    QWidget* survivorTaxCaption = nullptr; // "Erfbelasting LL"
    QWidget* totalTaxCaption = nullptr;
    int firstDeathResultsRow = 0; // the layout row of "Erfbelasting per kind"
    QWidget* lblLegatenBeperkt = nullptr; // the shown scenarios whose legacies per grandchild are cut
    QWidget* lblLegatenBeperktOvl2 = nullptr; // the same at the second death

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
    std::vector<QWidget*> resultsSecondDeath; // the children at the second death: shown with a second parent
    QWidget* resultsTitle = nullptr; // names the second death only with a second parent
    TKolomGrid* kgResultaten = nullptr;
    // What the "Scenario" column shows: the short description, or "Scenario <n>" for a scenario without one.
    std::array<ShortStr<40>, kScenarios + 1> resultNames{};
    std::array<TSpecBtn*, 9> specBtn{}; // by number; 5 and 7 unused
    // Pages 2 and 5: why every tax is 0 in a case without partner and children.
    std::array<QWidget*, 2> lblGeenErfgenaam{};
    // Page 5: the children who died without children and do not inherit.
    QWidget* lblNietErfgenaam = nullptr;
    // Pages 1 to 5 of a couple for whom nobody chose who dies first: what to fill in, shown in place of the figures
    // that follow from it.
    std::array<QWidget*, 6> lblKiesWieEerst{};

    // Pages 2 and 4: per child 1..8 whose grandchildren take its place, three rows (what each grandchild acquires,
    // what each pays, the branch's tax), shown for a branch represented at the page's death.
    struct BranchRows
    {
        std::array<TNewLabel*, 3> captions{};
        std::array<Columns<TCalcLabel>, 3> cells{}; // [row][column]
    };
    std::array<BranchRows, kChildren> firstDeathBranches{}, secondDeathBranches{};

    // Pages 2 and 4: the rows that with the survivor's tax and the branches' make up the total of the death
    // (app/pages/ScenarioTaxRows.h): each child's own tax where the children pay different amounts, the children's total,
    // the other grandchildren, the other acquirers and what falls to the State. A figure of kNoFigure is not shown.
    enum SumRow : std::size_t {
        srChild1 = 0, // 0..7: child 1..8
        srChildren = 8,
        srGrandchildren,
        srOtherAcquisition,
        srOtherTax,
        srOthers,
        srState,
        srCount
    };
    struct SumRows
    {
        std::array<TNewLabel*, srCount> captions{};
        std::array<Columns<TCalcLabel>, srCount> cells{};
        std::array<std::array<std::int32_t, 3>, srCount> values{};
        std::array<std::int32_t, 3> perChild{}; // the grid's "Erfbelasting per kind"
    };
    std::array<SumRows, 2> sumRows{}; // [death - 1]
};
