// The Scenarios page form inside a small main window: contents, page availability, the window of three
// scenarios, control states and titles, every figure against a fresh calculation of the same case, and a
// calculation that overflows.
#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "app/pages/ScenarioTaxRows.h"
#include "app/pages/TmScenarios.h"
#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/GraphBtn.h"
#include "controls/InfoBar.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/NbTabset.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynTreeView.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/casecalc/casefixture.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <memory>

using namespace fwtest;

namespace {

// The main window in small with the Scenarios page form.
apptest::PageWindowOptions scenarioWindow()
{
    // A single page form, built on the program-wide document each time the window needs it.
    apptest::PageWindowOptions options{
        {{"Scenarios", [](QWidget* parent) { return CreateScenariosPage(parent, ProgramDocument()); }}}};
    // The window size, then four rectangles; the fourth is the panel the page form fills, and
    // PagesFitThePanel expects the form to be exactly its 660 by 426.
    options.layout = {{800, 480}, {0, 0, 120, 440}, {130, 0, 600, 24}, {130, 30, 660, 426}, {0, 460, 800, 20}};
    return options;
}

// Two parents, three joint children with grandchildren, assets in every group, the first death in ten years
// and 20 years between the deaths; the claim rate compound.
void LoadCase()
{
    apptest::SetTwoParents("s");
    apptest::SetThreeJointChildren(2);
    // Sets value and growth of asset row r in group g; the group and row numbers are indices into
    // the program-wide asset table.
    const auto row = [](int g, int r, std::int32_t value, Ext growth) {
        Bezit[g][r].Waarde = value;
        Bezit[g][r].Groei = growth;
    };
    row(1, 5, 450000, 2.0L);
    row(1, 9, 120000, 0.5L);
    row(1, 11, 80000, 0.0L);
    row(2, 6, 150000, 3.0L);
    row(3, 8, 90000, 1.0L);
    row(4, 10, 60000, 0.0L);
    row(5, 4, 40000, 0.0L);
    OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 12000;
    OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 8000;
    // The 20 years appear in the page titles checked later.
    Getallen[getal::JarenTussenIngevoerd] = 20;
    RentePercVordering = 6.0L;
    // The testament forms are computed for the loaded case before any scenario is set.
    ProgramCase().CalcTestamentFormsStart();
}

void SetScenario(int s, const char* description, const char* letter)
{
    TScenarioRecord& S = Scenarios[s];
    // The record is reset first, so nothing from a previous scenario survives in it.
    S = TScenarioRecord{};
    S.Omschrijving = description;
    S.TestamentLetter = letter;
    S.JaarSchenkingVoorOvl1 = 5000;
    // Row 1 of each column's income grid shows this 40000 in EveryFigureEqualsAFreshCalculation.
    S.JaarInkomstenVoorOvl1 = 40000;
    S.JaarUitgavenVoorOvl1 = 35000;
    S.JaarSchenkingVoorOvl2 = 4000;
    S.JaarInkomstenVoorOvl2 = 20000;
    S.JaarUitgavenVoorOvl2 = 30000;
    S.RentePercVorderingKinderen = 4.0L;
    S.RenteSoort = "s";
    S.PercVolEigendomLL = 10.0L;
}

void LoadEightScenarios()
{
    // Both arrays are indexed s - 1 for s from 1 up to kScenarios, so they need one entry for each
    // scenario.
    const char* letters[] = {"W", "Z", "G", "O", "V", "T", "A", "I"};
    const char* descriptions[] = {"Wettelijk", "Zonder", "Gelijk", "OBV", "Vruchtg", "Tweetraps", "Anders", "Ikvader"};
    for (int s = 1; s <= kScenarios; ++s)
        SetScenario(s, descriptions[s - 1], letters[s - 1]);
    // A few scenarios get extra gifts or legacies, so they differ in their results.
    Scenarios[1].SchenkingOpPapierBedrag = 20000;
    Scenarios[1].SchenkingOpPapierMethode = 2;
    Scenarios[3].LegaatKleinkinderenOvl1 = 10000;
    Scenarios[3].LegaatTlvOvl1 = "k";
    Scenarios[4].EenmaligeSchenking = 25000;
    Scenarios[4].EenmaligeSchenkingVrijstelling = "e";
    Scenarios[6].ErfdeelLLTeller = 1;
    Scenarios[6].ErfdeelLLNoemer = 2;
    Scenarios[8].LegaatKleinkinderenOvl2 = 5000;
    Scenarios[8].LegaatTlvOvl2 = "n";
}

// The case calculated afresh, as every page does after an edit; the program-wide case is left as it was.
std::unique_ptr<TMvarsData> FreshCalculation()
{
    // The whole case is saved and put back at the end, so the window's own state is untouched and
    // only the copy carries the result.
    const auto saved = std::make_unique<TMvarsData>(Mvars);
    ProgramCase().ClearScenarioResults();
    // The claim rates are derived in this same run, as a page's recalculation does.
    ProgramCase().RecalcCase(ClaimRates::Derive);
    ProgramCase().CalcScenarios();
    auto fresh = std::make_unique<TMvarsData>(Mvars);
    Mvars = *saved;
    return fresh;
}

// A shown number read back: thousands points and blanks dropped, the decimal comma as a point.
long double ShownNumber(std::string text)
{
    // For example "1.234,50" becomes "1234.50", read as 1234.5; an empty or blank cell reads as 0.
    std::string digits;
    for (char ch : text) {
        if (ch == '.' || ch == ' ')
            continue;
        digits += ch == ',' ? '.' : ch;
    }
    return digits.empty() ? 0.0L : std::stold(digits);
}

std::string Trimmed(const std::string& text)
{
    // Only spaces are trimmed; an all-space or empty text gives an empty string, for example "  12
    // " gives "12".
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class ScenariosPageTest : public CaseTest
{
protected:
    ScenariosPageTest()
    {
        // Set after the screenClass member has saved the old value, so the override puts it back
        // when the fixture goes.
        ScreenClass = 3;
        InstallLabelCaptions();
        LoadCase();
        // The case and scenarios are loaded before any Open, so the window is built on them.
        LoadEightScenarios();
    }
    ~ScenariosPageTest() override
    {
        // Only destroyed when a test opened the window; the posted events are flushed so deferred
        // deletes run before the overrides are restored.
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
    }

    void Open(const std::string& page = "Uitgangssituatie")
    {
        main = CreateTwoPhase<apptest::PageTestWindow>(scenarioWindow());
        main->caseFileBaseName = "test";
        main->textsFolder = "/tmp/";
        // The window is its own owner.
        main->owner = main;
        ASSERT_TRUE(apptest::BuildAndShowActive(*main));
        main->StartFirstSubForm();
        Settle();
        // The cast rests on the "Scenarios" entry of scenarioWindow building a TfScenarios.
        form = static_cast<TfScenarios*>(main->FindCreatedPageForm("Scenarios"));
        ASSERT_NE(form, nullptr);
        Goto(page);
    }
    // Returns whether the table of contents accepted the page; an unavailable page gives false.
    bool Goto(const std::string& page)
    {
        const bool ok = main->GotoTocPath("\\Scenarios\\" + page);
        Settle();
        return ok;
    }
    static void Settle() { apptest::settle(); }
    template <typename W = QWidget>
    W* Find(const char* name) const
    {
        return apptest::FindChild<W>(form, name);
    }
    TKolomGrid* Grid(const char* name) const { return Find<TKolomGrid>(name); }
    std::string Cell(const char* grid, int column, int dataRow) const
    {
        TKolomGrid* g = Grid(grid);
        // Data rows are counted below the fixed rows, so with one fixed row dataRow -1 reads the
        // header row.
        return Trimmed(g->Cells(column, dataRow + g->FixedRows()));
    }
    std::string Caption(const char* label) const
    {
        // Gives an empty caption when the label is missing, where Label dereferences its find
        // result directly.
        auto* l = Find<TVynCustomLabel>(label);
        return l != nullptr ? l->Caption() : std::string();
    }
    std::string Label(const char* label) const { return Cp1252FromQt(Find<QLabel>(label)->text()); }
    // Types into a cell of a grid (real keys) and leaves it with Tab.
    void Type(const char* grid, int dataRow, const QString& text)
    {
        TKolomGrid* g = Grid(grid);
        g->setFocus();
        Settle();
        // Always column 0, since every grid typed into here has its value in the first column.
        g->GotoCell(0, dataRow);
        Settle();
        g->InplaceEditor()->selectAll(); // typing replaces the cell, as after Tab into it
        QTest::keyClicks(g->InplaceEditor(), text);
        // Tab leaves the cell, and leaving it is what commits the typed value to the case.
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Tab);
        Settle();
    }
    void Click(const char* button)
    {
        QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton);
        Settle();
    }
    // Saves a screenshot under the temporary folder for a look by eye; no test checks it.
    void Shot(const char* fileName) const { main->grab().save(QStringLiteral("/tmp/hscen_%1.png").arg(fileName)); }

    StateGuard state;
    // A fixed 1280 by 1024 screen at 96 dpi, so layouts do not depend on the machine running the
    // tests.
    ScopedScreenInfo screen{{1280, 1024, 96}};
    ScopedOverride<std::uint8_t> screenClass{ScreenClass};
    ScopedOverride<CaptionFactory> captionFactory{SetCaptionFactory, CaptionFactory{}};
    // Every test starts with the window of three scenarios at scenario 1.
    ScopedOverride<std::int32_t> firstVisible{FirstVisibleScenario, 1};
    FakeMessageBox boxes;
    apptest::PageTestWindow* main = nullptr;
    TfScenarios* form = nullptr;
};

TEST_F(ScenariosPageTest, ContentsTabsAndTopic)
{
    Open();
    // One level-1 entry for the form and one level-2 entry for each of its six pages.
    ASSERT_EQ(main->TocCount(), 7);
    const char* captions[] = {"Scenarios",         "Uitgangssituatie",       "Voor eerste overlijden",
                              "Eerste overlijden", "Voor tweede overlijden", "Tweede overlijden",
                              "Resultaten"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const TTocRec* rec = main->TocEntry(i);
        EXPECT_EQ(rec->Caption, captions[i]);
        EXPECT_EQ(rec->Level, i == 0 ? 1 : 2);
        // The form's entry has page -1, and each page entry its page number from 0.
        EXPECT_EQ(rec->Page, i - 1);
        EXPECT_EQ(rec->PageFormIndex, 0);
    }
    EXPECT_EQ(main->TocEntry(6)->TocPath, "\\Scenarios\\Resultaten");
    // The tabs use these shorter page names, not the contents captions.
    EXPECT_EQ(form->PageNames, (std::vector<std::string>{"Start", "Voor eerste ovl", "Eerste ovl", "Voor tweede ovl",
                                                         "Tweede ovl", "Resultaten"}));
    ASSERT_EQ(main->tabs->TabCount(), 6);
    EXPECT_EQ(main->tabs->TabText(1), "Voor eerste ovl");
    EXPECT_EQ(WindowData().CurrentPageTopicKey(), "Varianten");

    // Every page change tells the main window to set its page buttons.
    const int before = main->pageButtons;
    ASSERT_TRUE(Goto("Tweede overlijden"));
    // "Tweede overlijden" is page 4, counting from 0 at the starting situation.
    EXPECT_EQ(form->PagNr, 4);
    EXPECT_EQ(main->tabs->TabIndex(), 4);
    EXPECT_GT(main->pageButtons, before);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScenariosPageTest, EveryFigureEqualsAFreshCalculation)
{
    // Computed before the window opens, so the figures the page computes on opening must come out
    // the same.
    const auto fresh = FreshCalculation();
    Open("Resultaten");
    // The box text is read only when the check fails, which needs at least one box.
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    // The results grid lists the eight scenarios in their order.
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(s);
        const TScenarioResultaat& r = fresh->ScenarioResultaten[s];
        EXPECT_EQ(Cell("kgResultaten", 0, s - 1), std::string(fresh->Scenarios[s].Omschrijving.view()));
        EXPECT_EQ(ShownNumber(Cell("kgResultaten", 1, s - 1)), r.Ovl1.ErfbelastingInclSchenk.get());
        EXPECT_EQ(ShownNumber(Cell("kgResultaten", 2, s - 1)), r.Ovl2.ErfbelastingInclSchenk.get());
        EXPECT_EQ(ShownNumber(Cell("kgResultaten", 3, s - 1)), r.Ovl2.TotaalBeideOverlijdens.get());
        // The percentage is shown rounded, so it is compared within half of its last shown
        // decimal.
        EXPECT_NEAR(ShownNumber(Cell("kgResultaten", 4, s - 1)), r.Ovl2.PercentageHuidigBezit.get(), 0.0005L);
        // A positive total shows the comparisons above are not all of zero figures.
        EXPECT_GT(r.Ovl2.TotaalBeideOverlijdens.get(), 0);
    }
    EXPECT_EQ(Trimmed(Label("clAantKkResultOvl1")), "3");
    EXPECT_EQ(Trimmed(Label("clAantKkResultOvl2")), "3");
    // Row -1 is the header row, as Cell adds the grid's fixed rows.
    EXPECT_EQ(Cell("kgResultaten", 1, -1), "Suc.bel Ovl1");
    EXPECT_EQ(Cell("kgResultaten", 3, -1), "Suc.bel Totaal");
    // The page's case is the fresh calculation, byte for byte.
    EXPECT_EQ(std::memcmp(&ScenarioResultaten, &fresh->ScenarioResultaten, sizeof ScenarioResultaten), 0);
    EXPECT_EQ(std::memcmp(&VormResultaten, &fresh->VormResultaten, sizeof VormResultaten), 0);

    // Pages 1 to 4 show the first three scenarios.
    ASSERT_TRUE(Goto("Voor eerste overlijden"));
    // The ten years come from the case loaded in LoadCase.
    EXPECT_EQ(Caption("lblTitelVoorOvl1"), "Voor eerste overlijden (na 10 jaar)");
    EXPECT_EQ(Caption("lblScenario2"), "Scenario 2");
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        const TScenarioResultaat& r = fresh->ScenarioResultaten[j];
        const std::string n = std::to_string(j);
        EXPECT_EQ(Cell(("kgVoorOvl1_Oms" + n).c_str(), 0, 0), std::string(fresh->Scenarios[j].Omschrijving.view()));
        // The first column's grid is spelled with a lower-case o, the others with a capital; row 1
        // holds the income that SetScenario puts at 40000.
        EXPECT_EQ(ShownNumber(Cell(j == 1 ? "kgVooroverlijden1" : ("kgVoorOverlijden" + n).c_str(), 0, 1)), 40000);
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl1_HuidigBezit" + n).c_str())),
                  fresh->Uitgangssituatie.HuidigBezit.get());
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl1_TotSchenkingen" + n).c_str())), r.Ovl1.Schenkingen.get());
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl1_TotSchbel" + n).c_str())), r.Ovl1.Schenkbelasting.get());
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl1_TotIntering" + n).c_str())), r.Ovl1.Intering.get());
        EXPECT_EQ(ShownNumber(Label(("clOvl1_Erfenis" + n).c_str())), fresh->Scenarios[j].ErfenisOvl1.get());
    }
    ASSERT_TRUE(Goto("Eerste overlijden"));
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        const TScenarioHelft& h = fresh->ScenarioResultaten[j].Ovl1;
        const std::string grid = "kgOvl1Resultaten" + std::to_string(j);
        // The tax every child pays where they all pay the same; else each child has a row of its own.
        const DeathTaxRows rows = TaxRowsOf(*fresh, FiscalParameters(), j, 1);
        if (rows.perChildKnown && rows.uniform) {
            EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 0)), rows.perChild);
        } else {
            EXPECT_EQ(Cell(grid.c_str(), 0, 0), "");
        }
        EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 1)), h.ErfbelastingLL.get());
        EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 2)), h.Erfbelasting.get());
    }
    ASSERT_TRUE(Goto("Voor tweede overlijden"));
    EXPECT_EQ(Caption("lbTitelVoorOvl2"),
              "Na eerste overlijden, voor tweede overlijden (20 jaar na eerste overlijden)");
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        const TScenarioHelft& h = fresh->ScenarioResultaten[j].Ovl2;
        const std::string n = std::to_string(j);
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl2_TotSchenkingen" + n).c_str())), h.Schenkingen.get());
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl2_TotSchbel" + n).c_str())), h.Schenkbelasting.get());
        EXPECT_EQ(ShownNumber(Label(("clVoorOvl2_TotIntering" + n).c_str())), h.Intering.get());
    }
    ASSERT_TRUE(Goto("Tweede overlijden"));
    EXPECT_EQ(Caption("lblTitelOvl2"), "Tweede overlijden (na 20 jaar na eerste overlijden)");
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        const TScenarioResultaat& r = fresh->ScenarioResultaten[j];
        const std::string grid = "kgOvl2Resultaten" + std::to_string(j);
        EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 0)), r.Ovl2.ErfbelastingPerKind.get());
        EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 1)), r.Ovl2.Erfbelasting.get());
        EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 2)), r.Ovl1.Erfbelasting.get());
        EXPECT_EQ(ShownNumber(Cell(grid.c_str(), 0, 3)), r.Ovl2.TotaalBeideOverlijdens.get());
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// Each edit goes through the page as a user would make it, and afterwards the case must equal a
// fresh calculation of it.
TEST_F(ScenariosPageTest, TypedInputRecalculatesTheCaseAndTheScenarios)
{
    Open("Voor eerste overlijden");
    // Row 1 of this grid is the income before the first death of scenario 1.
    Type("kgVooroverlijden1", 1, QStringLiteral("52000"));
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_EQ(Scenarios[1].JaarInkomstenVoorOvl1.get(), 52000);
    EXPECT_TRUE(DocumentModified);
    const auto fresh = FreshCalculation();
    EXPECT_EQ(std::memcmp(&ScenarioResultaten, &fresh->ScenarioResultaten, sizeof ScenarioResultaten), 0);
    EXPECT_EQ(ShownNumber(Label("clVoorOvl1_TotIntering1")), fresh->ScenarioResultaten[1].Ovl1.Intering.get());

    // A case value of page 0: the scenarios follow, and the claim rates stay those derived in the same run.
    ASSERT_TRUE(Goto("Uitgangssituatie"));
    Type("kgOprentP", 0, QStringLiteral("3"));
    EXPECT_EQ(OprentingsPerc, 3.0L);
    const auto fresh2 = FreshCalculation();
    EXPECT_EQ(std::memcmp(&ScenarioResultaten, &fresh2->ScenarioResultaten, sizeof ScenarioResultaten), 0);
    // Only the derived simple rate is compared, bytes and all, with the one the fresh run derives.
    EXPECT_EQ(std::memcmp(&Mvars.RentePercEnkelvoudig, &fresh2->RentePercEnkelvoudig, sizeof(Ext)), 0);

    // A radio group of page 2: the top-up legacy optimised on the exemption.
    ASSERT_TRUE(Goto("Eerste overlijden"));
    auto* group = Find<TVynRadioGroup>("ergOvl1AfvullegaatTv_1");
    // Button 1 stores "v"; button 0 stores "t", as the next test shows.
    QTest::mouseClick(group->Button(1), Qt::LeftButton);
    Settle();
    EXPECT_EQ(std::string(Scenarios[1].AfvullegaatOptimalisatie.view()), "v");
    const auto fresh3 = FreshCalculation();
    EXPECT_EQ(std::memcmp(&ScenarioResultaten, &fresh3->ScenarioResultaten, sizeof ScenarioResultaten), 0);
    EXPECT_EQ(ShownNumber(Cell("kgOvl1Resultaten1", 0, 2)), fresh3->ScenarioResultaten[1].Ovl1.Erfbelasting.get());
    EXPECT_EQ(boxes.Count(), 0);
}

// What the page's recalculation gives for the case as it stands, computed on a copy from scratch.
std::unique_ptr<TMvarsData> PageCalculation()
{
    const auto saved = std::make_unique<TMvarsData>(Mvars);
    // From scratch: the document is told its inputs moved, so it does not keep the figures of its last run.
    ProgramDocument().InputsWritten();
    RecalcForPages(ProgramDocument());
    CalcScenarios(Mvars, CurrentCalc());
    auto fresh = std::make_unique<TMvarsData>(Mvars);
    Mvars = *saved;
    // Told again after the saved case is put back, so that case is not taken for the one the
    // document last computed.
    ProgramDocument().InputsWritten();
    return fresh;
}

// Compares the object bytes of whole arrays of results at once.
template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Edits of scenarios alone take the case's own figures of the calculation before them; every figure stays that of a
// full calculation, back and forth, after an edit elsewhere, and on another case.
TEST_F(ScenariosPageTest, ScenarioEditsKeepEveryFigureOfAFullCalculation)
{
    Open("Eerste overlijden");
    const auto expectFull = [](const char* step) {
        SCOPED_TRACE(step);
        const auto full = PageCalculation();
        EXPECT_TRUE(SameBytes(VormResultaten, full->VormResultaten));
        EXPECT_TRUE(SameBytes(Afvullegaten, full->Afvullegaten));
        EXPECT_TRUE(SameBytes(Grafiekdata, full->Grafiekdata));
        EXPECT_TRUE(SameBytes(Getallen, full->Getallen));
        EXPECT_TRUE(SameBytes(OuderWaarden, full->OuderWaarden));
        EXPECT_TRUE(SameBytes(Uitgangssituatie, full->Uitgangssituatie));
        EXPECT_TRUE(SameBytes(IkOpaRegels, full->IkOpaRegels));
        EXPECT_TRUE(SameBytes(ScenarioResultaten, full->ScenarioResultaten));
    };
    auto* group = Find<TVynRadioGroup>("ergOvl1AfvullegaatTv_1");
    // Clicks back and forth four times and ends on button 0, so the stored choice is "t".
    for (const int button : {1, 0, 1, 0}) {
        QTest::mouseClick(group->Button(button), Qt::LeftButton);
        Settle();
        expectFull(button == 1 ? "exemption" : "tariff");
    }
    EXPECT_EQ(std::string(Scenarios[1].AfvullegaatOptimalisatie.view()), "t");
    ASSERT_TRUE(Goto("Voor eerste overlijden"));
    Type("kgVooroverlijden1", 1, QStringLiteral("52000"));
    EXPECT_EQ(Scenarios[1].JaarInkomstenVoorOvl1.get(), 52000);
    expectFull("a scenario's amount");
    // An input of the case between two scenario choices.
    ASSERT_TRUE(Goto("Uitgangssituatie"));
    // A case input between two scenario choices, so the scenario edit after it cannot reuse the
    // earlier run.
    Type("kgOprentP", 0, QStringLiteral("2"));
    ASSERT_TRUE(Goto("Eerste overlijden"));
    group = Find<TVynRadioGroup>("ergOvl1AfvullegaatTv_1");
    QTest::mouseClick(group->Button(1), Qt::LeftButton);
    Settle();
    expectFull("after a case input");
    // Another case with the same scenarios: nothing of the first case's calculation is taken over.
    LoadCase();
    // Differs from the 2 typed above, so the second case really differs from the first.
    OprentingsPerc = 4.0L;
    LoadEightScenarios();
    ASSERT_TRUE(Goto("Uitgangssituatie"));
    ASSERT_TRUE(Goto("Eerste overlijden"));
    group = Find<TVynRadioGroup>("ergOvl1AfvullegaatTv_1");
    // Clicks whichever button is not selected, so an edit happens whatever the current choice.
    QTest::mouseClick(group->Button(group->ItemIndex() == 1 ? 0 : 1), Qt::LeftButton);
    Settle();
    expectFull("another case");
    EXPECT_EQ(boxes.Count(), 0);
}

// An edit of scenarios alone after a refused one finds the case as the refused edit's recalculation took it in, and
// takes over what that recalculation changed: here figures that were not the case's own (as a file may hold them).
TEST_F(ScenariosPageTest, AScenarioEditAfterARefusedOneTakesOverWhatTheRecalculationChanged)
{
    // Figures that are not the case's own, so the test can see whether the recalculation replaces
    // them.
    VormResultaten[0][1][1] = 123456789;
    Afvullegaten[1][2] = 7;
    Scenarios[1].AfvullegaatOptimalisatie = "t";
    ProgramDocument().InputsWritten(); // as a file read holds them
    // The edit in the document's transaction, as the main window's edits run.
    const auto edit = [](bool refused, const char* mode) {
        // The transaction records the field written; when it goes without Commit the edit is
        // undone, which the check after the refused edit relies on.
        const auto transaction = ProgramDocument().BeginEdit();
        transaction->Writing(&Scenarios[1].AfvullegaatOptimalisatie);
        Scenarios[1].AfvullegaatOptimalisatie = mode;
        // The page's recalculation including the scenarios, run inside the transaction.
        RecalcPageWithScenarios(ProgramDocument(), {}, true);
        if (!refused)
            transaction->Commit();
    };
    edit(true, "v");
    EXPECT_EQ(VormResultaten[0][1][1], 123456789) << "the refused edit put the case back";
    // The same edit, now committed; it must take over what the refused edit's recalculation
    // changed and match a full calculation.
    edit(false, "v");
    const auto full = PageCalculation();
    EXPECT_TRUE(SameBytes(VormResultaten, full->VormResultaten));
    EXPECT_TRUE(SameBytes(Afvullegaten, full->Afvullegaten));
    // Not just the changed tables: the whole case must equal the full calculation.
    EXPECT_TRUE(SameBytes(Mvars, *full));
}

TEST_F(ScenariosPageTest, BindingsGoColumnByColumnThenTheLabelsRowByRow)
{
    Open("Voor eerste overlijden");
    TVarList* list = &form->Bindings();
    ASSERT_NE(list, nullptr);
    // Ten cells per column, the child count, then five labels in each of the three columns.
    ASSERT_EQ(list->UsedCount(), 1 + 3 * 10 + 1 + 5 * 3);
    const auto control = [&](int index) { return Cp1252FromQt(list->Entry(index).Control->objectName()); };
    const std::vector<std::string> column1 = {
        "kgVoorOvl1_Oms1",      "kgVoorOvl1_Oms2_1",    "kgOvl1Testament1", "kgVooroverlijden1",
        "kgVooroverlijden1",    "kgVooroverlijden1",    "kgSchenking1x1",   "kgSchenking1xVrijstelling1",
        "kgSchBedragOpPapier1", "kgSchMethodeOpPapier1"};
    // The first ten cell bindings all belong to column 1; the income grid appears three times,
    // once for each of its rows.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(control(1 + i), column1[static_cast<std::size_t>(i)]) << i;
    // Entry 6 is the third binding of the income grid, on its row 2.
    EXPECT_EQ(list->Entry(6).Row, 2);
    EXPECT_EQ(control(11), "kgVoorOvl1_Oms2");
    EXPECT_EQ(control(31), "clAantalKinderen1");
    EXPECT_EQ(control(32), "clVoorOvl1_HuidigBezit1");
    // The labels run across the row first: 32 to 34 are the current assets of columns 1 to 3, and
    // 35 starts the gift totals.
    EXPECT_EQ(control(34), "clVoorOvl1_HuidigBezit3");
    EXPECT_EQ(control(35), "clVoorOvl1_TotSchenkingen1");
    EXPECT_EQ(control(46), "clOvl1_Erfenis3");

    // Tab runs in that order: down column 1, then to the top of column 2.
    Grid("kgVoorOvl1_Oms1")->setFocus();
    Settle();
    for (const char* next : {"kgVoorOvl1_Oms2_1", "kgOvl1Testament1", "kgVooroverlijden1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        EXPECT_TRUE(Grid(next)->HasGridFocus()) << next;
    }
    // From the last cell of column 1, Tab goes to the top of column 2.
    Grid("kgSchMethodeOpPapier1")->setFocus();
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
    EXPECT_TRUE(Grid("kgVoorOvl1_Oms2")->HasGridFocus());

    // Page 5 binds all eight rows of the results and the two child counts.
    ASSERT_TRUE(Goto("Resultaten"));
    // One binding, five cells for each of the eight rows, and the two child counts: 43.
    EXPECT_EQ(form->Bindings().UsedCount(), 1 + 8 * 5 + 2);
}

TEST_F(ScenariosPageTest, WindowOfThreeMovesOnlyPastScenariosWithATestament)
{
    // Only scenarios 1 and 2 keep a testament letter.
    for (int s = 3; s <= 8; ++s)
        SetScenario(s, "Leeg", "");
    Open("Voor eerste overlijden");
    // With no letter beyond scenario 2 the window does not move.
    Click("esbVOvl1VolgendScenario");
    EXPECT_EQ(FirstVisibleScenario, 1);
    EXPECT_EQ(Caption("lblScenario1"), "Scenario 1");

    Type("kgOvl1Testament3", 0, QStringLiteral("T"));
    // The typed capital is stored in lower case.
    EXPECT_EQ(std::string(Scenarios[3].TestamentLetter.view()), "t");
    Click("esbVOvl1VolgendScenario");
    EXPECT_EQ(FirstVisibleScenario, 2);
    EXPECT_EQ(Caption("lblScenario1"), "Scenario 2");
    EXPECT_EQ(Caption("lblScenario3"), "Scenario 4");
    // Column 1 now shows scenario 2.
    EXPECT_EQ(Cell("kgVoorOvl1_Oms1", 0, 0), "Zonder");
    // The bindings follow the window: typing in column 3 writes scenario 4.
    Type("kgVoorOvl1_Oms3", 0, QStringLiteral("Vierde"));
    // Column 3 writes to scenario 4 when the window starts at 2.
    EXPECT_EQ(std::string(Scenarios[4].Omschrijving.view()), "Vierde");

    // The window is kept on the other pages; the results grid lists all eight whatever the window.
    ASSERT_TRUE(Goto("Tweede overlijden"));
    EXPECT_EQ(Caption("lblOvl2Scenario1"), "Scenario 2");
    ASSERT_TRUE(Goto("Resultaten"));
    EXPECT_EQ(Cell("kgResultaten", 0, 0), "Wettelijk");
    EXPECT_EQ(Cell("kgResultaten", 0, 3), "Vierde");
    ASSERT_TRUE(Goto("Eerste overlijden"));
    Click("esbOvl1VorigScenario");
    EXPECT_EQ(FirstVisibleScenario, 1);
    Click("esbOvl1VorigScenario");
    // At scenario 1 a further step back is refused.
    EXPECT_EQ(FirstVisibleScenario, 1) << "never below scenario 1";
    EXPECT_EQ(Caption("lblOvl1Scenario1"), "Scenario 1");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScenariosPageTest, WindowMovesInACaseWithoutAssets)
{
    // Without assets the evaluation leaves the testament codes alone; the letter still counts.
    for (int g = 1; g <= kBezitGroups; ++g)
        for (int r = 1; r <= kBezitRows; ++r)
            Bezit[g][r].Waarde = 0;
    for (int s = 1; s <= kScenarios; ++s)
        SetScenario(s, "Leeg", "");
    Open("Voor eerste overlijden");
    Type("kgOvl1Testament3", 0, QStringLiteral("z"));
    // The evaluation left the code unknown, yet the typed letter alone lets the window move.
    ASSERT_EQ(Scenarios[3].TestamentCode, stOnbekend);
    Click("esbVOvl1VolgendScenario");
    EXPECT_EQ(FirstVisibleScenario, 2);
    ASSERT_TRUE(Goto("Eerste overlijden"));
    // With the window at 2, column 2 is scenario 3, whose letter Z disables its top-up legacy.
    EXPECT_FALSE(Find("kgOvl1BedragAfvulLegaat2")->isEnabled()) << "scenario 3 has letter Z";
    EXPECT_TRUE(Find("kgOvl1BedragAfvulLegaat1")->isEnabled());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScenariosPageTest, WindowStopsAtScenarioSix)
{
    // A start of 6 shows scenarios 6 to 8, the last window of three among eight.
    FirstVisibleScenario = 6;
    Open("Voor eerste overlijden");
    const int updates = main->pageButtons;
    Click("esbVOvl1VolgendScenario");
    EXPECT_EQ(FirstVisibleScenario, 6);
    EXPECT_EQ(Caption("lblScenario3"), "Scenario 8");
    // The move is refused but the page buttons are still updated.
    EXPECT_GT(main->pageButtons, updates) << "a refused move still refreshes the page";
}

TEST_F(ScenariosPageTest, WithoutPartnerThePagesOfTheSecondDeathAreUnavailable)
{
    // Without the second parent's name and birth date there is no partner.
    Str40[str40::NaamOuder2] = "";
    Str40[str40::GebDatumOuder2] = "";
    Open("Uitgangssituatie");
    EXPECT_FALSE(Find("clTweedeOverl")->isVisible());
    EXPECT_FALSE(Find("kgTweedeNa")->isVisible());
    EXPECT_FALSE(Find("lblTweedeOverl")->isVisible());
    EXPECT_TRUE(Find("kgOprentP")->isVisible());
    // Pages 3 and 4 are those of the second death.
    EXPECT_FALSE(form->PageAvailable(3));
    EXPECT_FALSE(form->PageAvailable(4));
    EXPECT_FALSE(Goto("Voor tweede overlijden"));
    // The refused move leaves the form off page 3.
    EXPECT_NE(form->PagNr, 3);

    ASSERT_TRUE(Goto("Eerste overlijden"));
    for (const char* name : {"ergOvl1AfvullegaatTv_1", "kgOvl1BedragAfvulLegaat1", "kgOvl1TellerErfdeelLL2",
                             "kgOvl1NoemerErfdeelLL3", "kgOvl1PercVolEigLL1", "kgOvl1OpheffenHuwV2",
                             "kgOvl1PercVordKkopLL3", "kgOvl1RenteSE1", "kgOvl1LLbetaaltErfbel2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Find(name)->isEnabled());
    }
    EXPECT_TRUE(Find("kgOvl1BedragLegaatKk1")->isEnabled());
    // Next from the first death skips the two unavailable pages.
    form->NextPage();
    Settle();
    EXPECT_EQ(form->PagNr, 5);
    EXPECT_FALSE(Find("SpecBtn1")->isVisible());
    EXPECT_TRUE(Find("SpecBtn2")->isVisible());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScenariosPageTest, LetterZDisablesTopUpAndSurvivorShareOfItsColumnOnly)
{
    Open("Eerste overlijden");
    // Scenario 2 carries letter Z from LoadEightScenarios.
    ASSERT_EQ(Scenarios[2].TestamentCode, stGeenTestament);
    for (const char* name :
         {"ergOvl1AfvullegaatTv_2", "kgOvl1BedragAfvulLegaat2", "kgOvl1TellerErfdeelLL2", "kgOvl1NoemerErfdeelLL2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Find(name)->isEnabled());
    }
    for (const char* name : {"ergOvl1AfvullegaatTv_1", "kgOvl1BedragAfvulLegaat3", "kgOvl1TellerErfdeelLL1",
                             "kgOvl1PercVolEigLL2", "kgOvl1OpheffenHuwV2", "kgOvl1RenteSE2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Find(name)->isEnabled());
    }
}

TEST_F(ScenariosPageTest, InterestOptimisationMakesTheRateCellReadOnly)
{
    Open("Eerste overlijden");
    EXPECT_FALSE(Grid("kgOvl1PercVordKkopLL1")->ColumnReadOnly(0));
    // The typed J is stored as typed, unlike the testament letter.
    Type("kgOvl1RenteOptim1", 0, QStringLiteral("J"));
    EXPECT_EQ(std::string(Scenarios[1].RenteOptimalisatie.view()), "J");
    EXPECT_TRUE(Grid("kgOvl1PercVordKkopLL1")->ColumnReadOnly(0));
    // Only the rate cell of the column whose optimisation is on is made read-only.
    EXPECT_FALSE(Grid("kgOvl1PercVordKkopLL2")->ColumnReadOnly(0));
    Type("kgOvl1RenteOptim1", 0, QStringLiteral("n"));
    EXPECT_FALSE(Grid("kgOvl1PercVordKkopLL1")->ColumnReadOnly(0));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScenariosPageTest, NoYearsToTheFirstDeath)
{
    // Without a calculation date there are no years to the first death.
    Str40[str40::Berekeningsdatum] = "";
    Open("Voor eerste overlijden");
    EXPECT_EQ(Caption("lblTitelVoorOvl1"), "Voor eerste overlijden (n.v.t.)");
    for (const char* name : {"lbl_VoorOvl1Huidigbezit", "clVoorOvl1_HuidigBezit1", "clVoorOvl1_TotSchenkingen2",
                             "clVoorOvl1_TotSchbel3", "clVoorOvl1_TotIntering1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Find(name)->isVisible());
    }
    EXPECT_TRUE(Find("clOvl1_Erfenis1")->isVisible());
    ASSERT_TRUE(Goto("Eerste overlijden"));
    EXPECT_EQ(Caption("lblTitelOvl1"), "Eerste overlijden");

    // With a date the years come back, and so do the totals.
    ASSERT_TRUE(Goto("Uitgangssituatie"));
    // Typed as eight digits, day, month and year.
    Type("kgDatBerek", 0, QStringLiteral("01072032"));
    ASSERT_TRUE(Goto("Eerste overlijden"));
    EXPECT_EQ(Caption("lblTitelOvl1"), "Eerste overlijden (na 10 jaar)");
    ASSERT_TRUE(Goto("Voor eerste overlijden"));
    EXPECT_TRUE(Find("clVoorOvl1_TotIntering1")->isVisible());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScenariosPageTest, OverflowOfAnEditIsRefusedAndLosesNothing)
{
    Open("Voor eerste overlijden");
    const auto before = std::make_unique<TMvarsData>(Mvars);
    // Precondition: this income makes the scenario overflow.
    Scenarios[1].JaarInkomstenVoorOvl1 = 2000000000;
    // Checked directly first, so the refusal below is shown to come from this overflow.
    EXPECT_THROW(ProgramCase().CalcScenarios(), IntOverflowError);
    // Puts back the case the throwing calculation may have left half-computed.
    Mvars = *before;

    Type("kgVooroverlijden1", 1, QStringLiteral("2000000000"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("groter is dan toegestaan"), std::string::npos) << boxes.Last().text;
    // The refused edit keeps the old income, leaves the document unmodified, and leaves the case
    // byte for byte as before.
    EXPECT_EQ(Scenarios[1].JaarInkomstenVoorOvl1.get(), 40000);
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0) << "the case is as it was";
}

TEST_F(ScenariosPageTest, OverflowWhenAPageIsShownKeepsThePreviousFigures)
{
    Open("Uitgangssituatie");
    const auto before = std::make_unique<TMvarsData>(Mvars);
    // Set directly rather than through an edit, so only showing the page triggers the calculation.
    Scenarios[1].JaarInkomstenVoorOvl1 = 2000000000; // as a case file may bring it
    ASSERT_TRUE(Goto("Resultaten"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("niet opnieuw berekend"), std::string::npos) << boxes.Last().text;
    // The value stays, but the results shown are those of before.
    EXPECT_EQ(Scenarios[1].JaarInkomstenVoorOvl1.get(), 2000000000);
    EXPECT_EQ(std::memcmp(&ScenarioResultaten, &before->ScenarioResultaten, sizeof ScenarioResultaten), 0);
    EXPECT_EQ(ShownNumber(Cell("kgResultaten", 3, 0)), before->ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens.get());
    // The page is still shown despite the failed calculation.
    EXPECT_EQ(form->PagNr, 5);
}

// The failure box waits for its answer in an event loop: by then the case is the one put back, not the half-computed.
TEST_F(ScenariosPageTest, OverflowBoxIsShownOverTheCasePutBack)
{
    Open("Uitgangssituatie");
    Scenarios[1].JaarInkomstenVoorOvl1 = 2000000000;
    std::unique_ptr<TMvarsData> atBox;
    // Takes a copy of the case at the moment the box is shown, then answers OK.
    const ScopedOverride<MessageBoxHandler> recorder(SetMessageBoxHandler, [&atBox](const MessageBoxRequest&) {
        atBox = std::make_unique<TMvarsData>(Mvars);
        return mrOk;
    });
    ASSERT_TRUE(Goto("Resultaten"));
    ASSERT_NE(atBox, nullptr);
    // Equal bytes show that the case had already been put back when the box appeared.
    EXPECT_EQ(std::memcmp(atBox.get(), &Mvars, sizeof(TMvarsData)), 0) << "the box saw the half-computed case";
}

TEST_F(ScenariosPageTest, ChartButtonsCallTheInstalledHandler)
{
    Open("Eerste overlijden");
    // Before a handler is installed the chart button is off.
    EXPECT_FALSE(Find("SpecBtn3")->isEnabled());
    ASSERT_TRUE(Goto("Resultaten"));
    for (const char* name : {"SpecBtn1", "SpecBtn2", "SpecBtn4", "SpecBtn6", "SpecBtn8"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;

    std::vector<std::string> buttons;
    // Records each button's name, and throws an overflow for one of them to show how the page
    // handles it.
    ScopedOverride<ScenarioChartHandler> handler(SetScenarioChartHandler, [&](std::string_view button) {
        buttons.emplace_back(button);
        if (button == "SpecBtn4")
            throw IntOverflowError("sweep");
    });
    // Refreshing after installing the handler lets the page switch the chart buttons on.
    form->RefreshForm(false);
    Settle();
    for (const char* name : {"SpecBtn8", "SpecBtn1", "SpecBtn2", "SpecBtn6", "SpecBtn4"})
        QTest::mouseClick(Find(name), Qt::LeftButton);
    // The handler is called in the order of the clicks, the throwing one included.
    EXPECT_EQ(buttons, (std::vector<std::string>{"SpecBtn8", "SpecBtn1", "SpecBtn2", "SpecBtn6", "SpecBtn4"}));
    // Only the button whose handler throws raises a box.
    ASSERT_EQ(boxes.Count(), 1) << "an overflow of a chart's sweep is shown";
    EXPECT_NE(boxes.Last().text.find("groter is dan toegestaan"), std::string::npos);
    boxes.Clear();

    ASSERT_TRUE(Goto("Eerste overlijden"));
    EXPECT_TRUE(Find("SpecBtn3")->isEnabled());
    QTest::mouseClick(Find("SpecBtn3"), Qt::LeftButton);
    EXPECT_EQ(buttons.back(), "SpecBtn3");
}

TEST_F(ScenariosPageTest, PagesFitThePanel)
{
    Open();
    const char* pages[] = {"Uitgangssituatie",       "Voor eerste overlijden", "Eerste overlijden",
                           "Voor tweede overlijden", "Tweede overlijden",      "Resultaten"};
    int n = 0;
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(Goto(page));
        // Every page keeps the form at the panel's size.
        EXPECT_EQ(form->size(), QSize(660, 426));
        QWidget* shown = form->Notebook->currentWidget();
        // Every control of the page lies inside the page form.
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            // Only visible direct children of the shown page are checked.
            if (!w->isVisible() || w->parentWidget() != shown)
                continue;
            // The rectangle in the form's coordinates, for example a child at 10,20 inside a page
            // at 0,30 gives 10,50.
            const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(form->rect().contains(r)) << Cp1252FromQt(w->objectName()) << " at " << r.x() << "," << r.y()
                                                  << " " << r.width() << "x" << r.height();
        }
        Shot(("page" + std::to_string(n++)).c_str());
    }
}

} // namespace
