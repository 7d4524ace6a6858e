// The Personalia page form inside a small main window, driven by key events into its cells.
#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "app/pages/TmPersonalia.h"
#include "base/StrTypes.h"
#include "base/clock.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulIO.h"
#include "controls/InfoBar.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/NbTabset.h"
#include "framework/VynForms.h"
#include "framework/VynFrameworkErrors.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynTreeView.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace fwtest;

namespace {

// The main window in small with the Personalia page form only. It does not hand the grids' requests for the
// next control to the page form: the framework's window answers them.
apptest::PageWindowOptions personaliaWindow()
{
    apptest::PageWindowOptions options{
        {{"Personalia", [](QWidget* parent) { return CreatePersonaliaPage(parent, ProgramDocument()); }}}};
    options.layout = {{820, 520},          {0, 0, 140, 480},  {150, 0, 600, 24},
                      {150, 30, 660, 426}, {0, 490, 820, 20}, QStringLiteral("pSubForms")};
    options.layout.treeItemHeight = 20;
    return options;
}

void settle() { apptest::processEvents(4); }

class PersonaliaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.set("ZORPA_ROOT", dir.path().string());
        // The case a program's main window starts on (TfTmMain empties its document).
        ProgramDocument().Clear();
        main = CreateTwoPhase<apptest::PageTestWindow>(personaliaWindow());
        ASSERT_TRUE(apptest::BuildAndShowActive(*main));
        main->StartFirstSubForm();
        settle();
        form = dynamic_cast<TfPersonalia*>(main->FindCreatedPageForm("Personalia"));
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
    }

    template <typename W = TKolomGrid>
    W* find(const char* name) const
    {
        return apptest::FindChild<W>(form, name);
    }
    // Types into a cell and leaves it with Tab, as a user does: the grid gets the focus at its first cell, Down and
    // Tab reach the cell.
    void type(const char* gridName, const QString& text, int column = 0, int row = 0)
    {
        TKolomGrid* grid = find(gridName);
        ASSERT_NE(grid, nullptr);
        grid->setFocus(Qt::TabFocusReason);
        settle();
        QWidget* editor = grid->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        // The grid keeps its current cell while it is left.
        for (int guard = 0; guard < 20 && grid->Rij() != row + grid->FixedRows(); ++guard)
            QTest::keyClick(editor, grid->Rij() < row + grid->FixedRows() ? Qt::Key_Down : Qt::Key_Up);
        for (int guard = 0; guard < 20 && grid->Current().X != column; ++guard)
            QTest::keyClick(editor, grid->Current().X < column ? Qt::Key_Tab : Qt::Key_Backtab,
                            grid->Current().X < column ? Qt::NoModifier : Qt::ShiftModifier);
        settle();
        ASSERT_EQ(grid->Current().X, column);
        ASSERT_EQ(grid->Rij(), row + grid->FixedRows());
        const std::size_t old = grid->Cells(column, row + grid->FixedRows()).size();
        if (old > 0)
            QTest::keyClick(editor, Qt::Key_End);
        for (std::size_t i = 0; i < old; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
    }
    // Parent 1 complete; parent 2 too when asked.
    void typeParents(bool secondParent)
    {
        type("kgDatBerek", QStringLiteral("01012022"));
        type("kgNaamMan", QStringLiteral("Jan"));
        type("kgGeslachtP1", QStringLiteral("m"));
        type("kgGebDatMan", QStringLiteral("15031955"));
        if (secondParent) {
            type("kgNaamVrouw", QStringLiteral("Marie"));
            type("kgGeslachtP2", QStringLiteral("v"));
            type("kgGebDatVrouw", QStringLiteral("02061958"));
        }
    }
    std::string cell(const char* gridName, int column = 0, int row = 0) const
    {
        TKolomGrid* grid = find(gridName);
        return grid == nullptr ? std::string() : Trim(grid->Cells(column, row + grid->FixedRows()));
    }
    std::string label(const char* name) const
    {
        auto* l = find<TCalcLabel>(name);
        return l == nullptr ? std::string() : Trim(l->Caption());
    }
    std::vector<std::string> tabTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < main->tabs->TabCount(); ++i)
            texts.push_back(main->tabs->TabText(i));
        return texts;
    }
    bool treeShows(const std::string& page) const
    {
        TVynTreeNode* node = main->tree->Items().FindByPath("\\Personalia\\" + page);
        return node != nullptr && main->tree->IsNodeShown(node);
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv env;
    ScopedClock clock{testsupport::defaultTestMoment()};
    CaseTransaction caseGuard; // the program-wide case as it was
    StateGuard state;
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    apptest::PageTestWindow* main = nullptr;
    TfPersonalia* form = nullptr;
};

TEST_F(PersonaliaTest, StartsOnAnEmptyCaseWithOnlyPersonen)
{
    EXPECT_EQ(main->Toc().TocList.Count(), 4);
    EXPECT_EQ(main->TocEntry(1)->TocPath, "\\Personalia\\Personen");
    EXPECT_EQ(form->PagNr, TfPersonalia::kPersonen);
    EXPECT_TRUE(Str40[str40::NaamOuder1].empty());
    EXPECT_EQ(Str40[str40::Berekeningsdatum].view(), "12122022"); // the calculation date is today
    EXPECT_EQ(tabTexts(), std::vector<std::string>{"Personen"});
    EXPECT_TRUE(treeShows("Personen"));
    EXPECT_FALSE(treeShows("Verwachtingen ouder 2"));
    EXPECT_FALSE(treeShows("Verwachtingen ouder 1"));
    EXPECT_FALSE(form->PageAvailable(3));
    EXPECT_FALSE(form->PageAvailable(-1));
}

TEST_F(PersonaliaTest, BirthDateOfParent2OpensTheExpectationPagesAndShowsTheirAge)
{
    typeParents(false);
    EXPECT_EQ(tabTexts(), std::vector<std::string>{"Personen"});
    EXPECT_FALSE(find<TCalcLabel>("clLeeftijdVrouw")->isVisible());
    EXPECT_FALSE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 2"));
    EXPECT_EQ(form->PagNr, TfPersonalia::kPersonen);

    type("kgGebDatVrouw", QStringLiteral("02061958"));
    EXPECT_FALSE(Str40[str40::GebDatumOuder2].empty());
    EXPECT_EQ(tabTexts(), (std::vector<std::string>{"Personen", "Verwachtingen ouder 2", "Verwachtingen ouder 1"}));
    EXPECT_TRUE(treeShows("Verwachtingen ouder 2"));
    EXPECT_TRUE(treeShows("Verwachtingen ouder 1"));
    EXPECT_TRUE(find<TCalcLabel>("clLeeftijdVrouw")->isVisible());
    EXPECT_TRUE(find<TCalcLabel>("clLevensVerwVrouw")->isVisible());
    EXPECT_EQ(LeeftijdOuder2, 63);
    EXPECT_EQ(label("clLeeftijdVrouw"), "63");
    EXPECT_GT(LevensverwachtingOuder2, 0);

    // Both pages can now be reached, and the tab strip follows.
    EXPECT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 1"));
    EXPECT_EQ(form->PagNr, TfPersonalia::kVerwachtingenOuder1);
    EXPECT_EQ(main->tabs->TabIndex(), 2);
    EXPECT_GT(main->pageButtons, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PersonaliaTest, AgesAndLifeExpectanciesEqualAFreshCalculationOfTheSameCase)
{
    typeParents(true);
    type("kgLvTabel", QStringLiteral("b"));
    type("kgGegevensKinderen", QStringLiteral("Piet"), 1, 0);
    type("kgGegevensKinderen", QStringLiteral("10101985"), 2, 0);
    type("kgGegevensKinderen", QStringLiteral("Klaas"), 1, 1); // no birth date yet
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();

    // The same inputs on an empty case, calculated afresh.
    const TMvarsData typed = Mvars;
    ProgramDocument().Clear();
    for (int i : {str40::NaamOuder1, str40::GebDatumOuder1, str40::GeslachtOuder1, str40::NaamOuder2,
                  str40::GebDatumOuder2, str40::Berekeningsdatum, str40::Sterftetafel, str40::GeslachtOuder2})
        Str40[i] = typed.Str40[i].view();
    Kinderen[1].Naam = "Piet";
    Kinderen[1].GebDatum = "10101985";
    Kinderen[2].Naam = "Klaas";
    RecalcForPages(ProgramDocument());
    EXPECT_EQ(LeeftijdOuder1, typed.LeeftijdOuder1);
    EXPECT_EQ(LeeftijdOuder2, typed.LeeftijdOuder2);
    EXPECT_EQ(LevensverwachtingOuder1, typed.LevensverwachtingOuder1);
    EXPECT_EQ(LevensverwachtingOuder2, typed.LevensverwachtingOuder2);
    EXPECT_EQ(Kinderen[1].LeeftijdOvl1.get(), 36);
    EXPECT_EQ(Kinderen[2].LeeftijdOvl1.get(), -1);

    EXPECT_EQ(label("clLeeftijdMan"), std::to_string(LeeftijdOuder1));
    EXPECT_EQ(label("clLeeftijdVrouw"), std::to_string(LeeftijdOuder2));
    const auto shownExt = [this](const char* name) {
        std::string text = label(name);
        std::replace(text.begin(), text.end(), ',', '.');
        return std::stold(text);
    };
    EXPECT_NEAR(static_cast<double>(shownExt("clLevensVerwMan")), static_cast<double>(LevensverwachtingOuder1), 5e-4);
    EXPECT_NEAR(static_cast<double>(shownExt("clLevensVerwVrouw")), static_cast<double>(LevensverwachtingOuder2), 5e-4);
    // The child's age column: a number for Piet, nothing for the child without a birth date.
    EXPECT_EQ(cell("kgGegevensKinderen", 4, 0), "36");
    EXPECT_EQ(cell("kgGegevensKinderen", 4, 1), "");
    EXPECT_EQ(cell("kgGegevensKinderen", 4, 2), "");
}

// Claim rates another page left behind play no part: what the page shows, and a file saved from it, equal a fresh
// calculation of the same case.
TEST_F(PersonaliaTest, FiguresDoNotDependOnThePageVisitedBefore)
{
    typeParents(true);
    type("kgGegevensKinderen", QStringLiteral("10101985"), 2, 0);
    RentePercEnkelvoudig = 9.5L; // as a visit of the Testament page may leave them
    RentePercSamengesteld = 9.5L;
    RentePercSamengesteldKopie = 9.5L;
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 2"));
    type("kgPensioenLijfrV", QStringLiteral("20000"));
    const std::string shown = CaseFileBytes(Mvars);
    const std::string kapWaarde = label("clKapWaardeV");
    RecalcForPages(ProgramDocument());
    EXPECT_EQ(CaseFileBytes(Mvars), shown);
    EXPECT_NE(RentePercSamengesteld, 9.5L);
    EXPECT_EQ(kapWaarde, label("clKapWaardeV"));
}

TEST_F(PersonaliaTest, OtherHeirsAreAskedOnlyWhileTheSurvivorHasNoChildren)
{
    typeParents(true);
    EXPECT_TRUE(find("kgDerdeVerkrijgers")->isVisible());
    type("kgDerdeVerkrijgers", QStringLiteral("3"));
    EXPECT_EQ(Uitgangssituatie.AantalVerkrijgers.get(), 3);
    type("kgGegevensKinderen", QStringLiteral("10101985"), 2, 0);
    EXPECT_EQ(Kinderen[1].GebDatum.view(), "10101985");
    EXPECT_EQ(Uitgangssituatie.Ouders[0].Kinderen.get(), 1);
    EXPECT_FALSE(find("kgDerdeVerkrijgers")->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("lblDerdeVerkrijgers"))->isVisible());
}

struct CellRule
{
    const char* grid;
    const char* typed;
    const char* stored; // what the case holds afterwards (letters in lower case)
    bool message; // the grid says why it refuses
};

class PersonaliaCellRules : public PersonaliaTest, public ::testing::WithParamInterface<CellRule>
{};

TEST_P(PersonaliaCellRules, GridAcceptsOrRefuses)
{
    const CellRule& rule = GetParam();
    const std::string name = rule.grid;
    TKolomGrid* grid = find(rule.grid);
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(grid->InplaceEditor(), QString::fromLatin1(rule.typed));
    const bool accepted = form->ValidateActiveInput();
    settle();
    const std::string stored = name == "kgGeslachtP1" ? Str40[str40::GeslachtOuder1].str()
                               : name == "kgLvTabel"  ? Str40[str40::Sterftetafel].str()
                                                      : std::to_string(Kinderen[1].ErftVan.get());
    EXPECT_EQ(stored, rule.stored);
    EXPECT_EQ(boxes.Count() > 0, rule.message);
    EXPECT_EQ(accepted, !rule.message);
}

// "D" is no life table: the grid does not take the letter. "Erft van" 3 is above the highest code.
INSTANTIATE_TEST_SUITE_P(
    Personen, PersonaliaCellRules,
    ::testing::Values(CellRule{"kgGeslachtP1", "M", "m", false}, CellRule{"kgGeslachtP1", "V", "v", false},
                      CellRule{"kgLvTabel", "D", "", false}, CellRule{"kgLvTabel", "Q", "q", false},
                      CellRule{"kgGegevensKinderen", "3", "0", true}, CellRule{"kgGegevensKinderen", "2", "2", false}),
    [](const ::testing::TestParamInfo<CellRule>& rule) {
        return std::string(rule.param.grid) + "_" + rule.param.typed;
    });

TEST_F(PersonaliaTest, MaximiseLatencyIsOneAnswerOnBothExpectationPages)
{
    typeParents(true);
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 2"));
    type("kgMaximPensVrouw", QStringLiteral("j"));
    EXPECT_EQ(LowerCaseAscii(Kar1[kar1::PensioenMaximeren].str()), "j");
    // The other page shows the same answer, refreshed from the case.
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 1"));
    EXPECT_EQ(cell("kgMaximPensMan"), "Ja");
    type("kgMaximPensMan", QStringLiteral("n"));
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 2"));
    EXPECT_EQ(LowerCaseAscii(Kar1[kar1::PensioenMaximeren].str()), "n");
    EXPECT_EQ(cell("kgMaximPensVrouw"), "Nee");
}

TEST_F(PersonaliaTest, ImputationAboveThePartnerExemptionLeavesTheMinimum)
{
    typeParents(true);
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 2"));
    type("kgPensioenLijfrV", QStringLiteral("250000"));
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_GT(OuderWaarden[ouder::Ouder2][ouderwaarde::Imputatie].get(), VrijstellingEchtgenoot());
    // The remainder is never below the partner minimum: the exemption the survivor's tax is computed with.
    EXPECT_EQ(OuderWaarden[ouder::Ouder2][ouderwaarde::VrijstellingNaImputatie].get(),
              GeindexeerdeBedragen[giPartnerMinOvl1]);
    EXPECT_GT(GeindexeerdeBedragen[giPartnerMinOvl1], 0);
    // The heading names parent 1.
    EXPECT_EQ(Cp1252FromQt(find<QLabel>("lblVooroverlijdenOuder1")->text()), "Bij vooroverlijden Jan");
    std::string shown = label("clVrijNaImpOuder2");
    std::erase(shown, '.');
    EXPECT_EQ(shown, std::to_string(GeindexeerdeBedragen[giPartnerMinOvl1]));
}

TEST_F(PersonaliaTest, Page0MayNotBeLeftWithoutSexAndBirthDateOfParent1)
{
    typeParents(true);
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Verwachtingen ouder 2"));
    ASSERT_TRUE(main->GotoTocPath("\\Personalia\\Personen"));
    type("kgGeslachtP1", QString());
    ASSERT_TRUE(Str40[str40::GeslachtOuder1].empty());

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"tree", [this] { main->GotoTocPath("\\Personalia\\Verwachtingen ouder 1"); }},
        {"tab", [this] { form->NextTab(); }},
        {"button", [this] { form->NextPage(); }},
        {"history", [this] { main->GoBack(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        boxes.Clear();
        leave();
        settle();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Vul geslacht \xE9n geboortedatum ouder1 in!"});
        EXPECT_EQ(form->PagNr, TfPersonalia::kPersonen);
        EXPECT_EQ(main->CurrentPageForm(), form);
    }
    type("kgGeslachtP1", QStringLiteral("m"));
    boxes.Clear();
    form->NextPage();
    settle();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form->PagNr, TfPersonalia::kVerwachtingenOuder2);
}

TEST_F(PersonaliaTest, CaseFileRoundTripAndACorruptFile)
{
    typeParents(true);
    type("kgGegevensKinderen", QStringLiteral("Piet"), 1, 0);
    type("kgGegevensKinderen", QStringLiteral("10101985"), 2, 0);
    TheMainWindow->SetCurrentDocument((dir.path() / "Jansen").string());
    main->WriteDocumentData();
    ASSERT_TRUE(fs::exists(dir.path() / "Jansen.S22V"));

    const TMvarsData saved = Mvars;
    ClearCase();
    main->ReadDocumentData();
    EXPECT_EQ(Str40[str40::NaamOuder1].view(), "Jan");
    EXPECT_EQ(Str40[str40::NaamOuder2].view(), "Marie");
    EXPECT_EQ(Str40[str40::GebDatumOuder2].view(), saved.Str40[str40::GebDatumOuder2].view());
    EXPECT_EQ(Kinderen[1].Naam.view(), "Piet");
    // The age is a figure of the calculation, not of the file: the page's pass gives it again.
    form->CalcPagina();
    EXPECT_EQ(LeeftijdOuder1, saved.LeeftijdOuder1);

    // A file cut short: EOpenFout, and the case in memory stays as it was.
    {
        std::ofstream out(dir.path() / "Kapot.S22V", std::ios::binary);
        out << "nonsense";
    }
    TheMainWindow->SetCurrentDocument((dir.path() / "Kapot").string());
    EXPECT_THROW(main->ReadDocumentData(), EOpenFout);
    EXPECT_EQ(Str40[str40::NaamOuder1].view(), "Jan");
    // A folder that does not exist cannot be written either.
    TheMainWindow->SetCurrentDocument((dir.path() / "geen" / "Jansen").string());
    EXPECT_THROW(main->WriteDocumentData(), EOpenFout);
    TheMainWindow->SetCurrentDocument({});
}

TEST_F(PersonaliaTest, NewClearsTheCaseAndThePage)
{
    typeParents(true);
    // What "&Nieuw" does once the save question is answered.
    main->ResetAlles();
    form->UpdateDispatch();
    settle();
    EXPECT_TRUE(Str40[str40::NaamOuder1].empty());
    EXPECT_TRUE(Str40[str40::GebDatumOuder2].empty());
    EXPECT_EQ(cell("kgNaamMan"), "");
    EXPECT_EQ(cell("kgGebDatVrouw"), "/  /"); // an empty date
    EXPECT_EQ(tabTexts(), std::vector<std::string>{"Personen"});
    EXPECT_FALSE(treeShows("Verwachtingen ouder 1"));
}

TEST_F(PersonaliaTest, BindingsFollowThePageOrder)
{
    TVarList* list = &form->Bindings();
    ASSERT_NE(list, nullptr);
    // Labels first, then the grids and the radio group from top to bottom, the children column by column.
    EXPECT_EQ(list->Entry(1).Control.data(), find<TCalcLabel>("clLeeftijdMan"));
    EXPECT_EQ(list->Entry(4).Control.data(), find<TCalcLabel>("clLevensVerwVrouw"));
    EXPECT_EQ(list->Entry(5).Control.data(), find("kgDatBerek"));
    EXPECT_EQ(list->Entry(12).Control.data(), find("kgGebDatVrouw"));
    EXPECT_EQ(list->Entry(13).Control.data(), find<TVynRadioGroup>("ergGGofHV"));
    EXPECT_EQ(list->Entry(16).Control.data(), find("kgGegevensKinderen"));
    EXPECT_EQ(list->Entry(16 + 8).Column, 1);
    EXPECT_EQ(list->Entry(16 + 39).Row, 7);
    EXPECT_EQ(list->Entry(16 + 40).Control.data(), find("kgDerdeVerkrijgers"));
    EXPECT_EQ(list->UsedCount(), 16 + 41);
}

// Every page fits the page area; the pictures go to /tmp for a look.
TEST_F(PersonaliaTest, PagesFitThePageAreaAndArePictured)
{
    const auto check = [this](const char* path, const char* file) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(main->GotoTocPath(path));
        settle();
        QWidget* shown = form->Notebook->currentWidget();
        const QSize needed = shown->layout()->minimumSize();
        EXPECT_LE(needed.width(), 660);
        EXPECT_LE(needed.height(), 426);
        for (QWidget* child : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                EXPECT_TRUE(shown->rect().contains(child->geometry())) << child->objectName().toStdString();
            }
        }
        form->grab().save(QString::fromLatin1(file));
    };
    typeParents(true);
    check("\\Personalia\\Personen", "/tmp/hpers_personen_zonder_kinderen.png"); // with the row of other heirs
    EXPECT_TRUE(find("kgDerdeVerkrijgers")->isVisible());
    type("kgGegevensKinderen", QStringLiteral("Piet"), 1, 0);
    type("kgGegevensKinderen", QStringLiteral("10101985"), 2, 0);
    type("kgGegevensKinderen", QStringLiteral("Klaas (+)"), 1, 1);
    type("kgGegevensKinderen", QStringLiteral("2"), 3, 1);
    check("\\Personalia\\Personen", "/tmp/hpers_personen.png");
    check("\\Personalia\\Verwachtingen ouder 2", "/tmp/hpers_verwachtingen2.png");
    check("\\Personalia\\Verwachtingen ouder 1", "/tmp/hpers_verwachtingen1.png");
}

// The start builds this page before its first paint and measures the children's headers there: in the font the
// window's walk draws them in, so no font is loaded for that measure alone and the walk finds nothing to resize.
// The main window the page is made in: the framework's double as a widget, so the page finds it as its host.
class HostWindow final : public QWidget, public TestMainWindowBase
{
public:
    [[nodiscard]] QWidget* Window() override { return this; }
    [[nodiscard]] IDataForm* DataForm() override { return nullptr; }
};

TEST(PersonaliaStartTest, TheChildrensHeadersAreMeasuredInTheFontTheyAreDrawnIn)
{
    HostWindow program;
    const ScopedMainWindow installed(&program);
    TVynSubForm* page = CreatePersonaliaPage(&program, ProgramDocument());
    ASSERT_NE(page, nullptr);
    auto* grid = apptest::FindChild<TKolomGrid>(page, "kgGegevensKinderen");
    ASSERT_NE(grid, nullptr);
    const auto widths = [grid] {
        std::vector<int> w;
        for (int c = 0; c < grid->KolomCount(); ++c)
            w.push_back(grid->ColWidth(c));
        return w;
    };
    const std::vector<int> built = widths();
    const QFont measured = grid->FixedFont();
    StyleGrid(grid, program.FontName());
    EXPECT_EQ(grid->FixedFont().key().toStdString(), measured.key().toStdString());
    EXPECT_EQ(widths(), built);
}

} // namespace
