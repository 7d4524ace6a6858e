/*
 * Tests the warnings dialog TdlgTmLetOp, which collects findings from the case of the document it
 * is handed into a check list. Each item has an image letter, a text and possibly a link into the
 * page tree. Case-level findings come first; each scenario with findings then gets one heading
 * followed by its findings, and a case with nothing to report gives the single item "Geen
 * meldingen". Tests set case variables and rebuild the dialog before collecting. Others drive its
 * buttons, its printing, its links into a main window, and ShowWarnings, which recalculates, asks
 * the save question for a modified case and shows the dialog modally.
 */
#include "app/pages/TmLetOp.h"
#include "tests/support/ProgramDocumentAccess.h"

#include "app/pages/Pages.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/InfoBar.h"
#include "controls/VynCheckList.h"
#include "controls/VynLabel.h"
#include "framework/NbTabset.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynTreeView.h"
#include "platform/TwoPhase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/casecalc/casefixture.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// The dialog on its own over an empty case: the rules read the case variables as the tests set them.
class LetOpTest : public CaseTest
{
protected:
    LetOpTest()
    {
        // The case is cleared before the dialog is built, so a test starts from an empty case: the
        // one that raises the two findings of the first test.
        ClearCase();
        dialog = CreateTwoPhase<TdlgTmLetOp>(nullptr, ProgramDocument());
    }
    ~LetOpTest() override { DestroyTwoPhase(dialog); }

    // Each item as its export letter, a blank, its text and, when linked, " -> " and the link.
    std::vector<std::string> collect()
    {
        // CollectWarnings fills the check list and items reads it back, for example "X Nog geen
        // kinderen ingevuld ? -> Personalia\\Personen".
        dialog->CollectWarnings();
        return items();
    }
    std::vector<std::string> items() const
    {
        std::vector<std::string> out;
        TVynCheckList* list = dialog->CheckList();
        for (int i = 0; i < list->Count(); ++i) {
            const TCheckItem* item = list->Item(i);
            // The letter comes from ExportChar of the item's image index; the expectations use X,
            // ! and i.
            out.push_back(std::string(1, TVynCheckList::ExportChar(item->ImageIndex)) + " " + item->Text +
                          (item->Hyperlink.empty() ? "" : " -> " + item->Hyperlink));
        }
        return out;
    }
    // A case that raises none of the case-level findings.
    static void quietCase()
    {
        // Two children at the first death and "1" as who dies first silence both findings a new
        // case raises, so each test case starts with none.
        AantalKinderenOvl1 = 2;
        Kar1[kar1::WieEerst] = "1";
    }
    // Liquid assets: 1000 jointly, 2000 of parent 1, 4000 of parent 2 (who does not die first).
    static void liquidAssets()
    {
        // Parent 1 dies first. The liquid assets counted are the joint ones plus those of the
        // first to die: 1000 + 2000 = 3000, the amount each "Te weinig liquide middelen" finding
        // below names.
        Uitgangssituatie.EersteStervende = 0;
        Uitgangssituatie.Bezit[bgGezamenlijk][9].Waarde = 1000;
        Uitgangssituatie.Bezit[bgOuder1][9].Waarde = 2000;
        Uitgangssituatie.Bezit[bgOuder2][9].Waarde = 4000;
        // Parent 1's private holding is not counted: the findings name 3000, not 11000.
        Uitgangssituatie.Bezit[bgOuder1Prive][9].Waarde = 8000;
    }

    fwtest::StateGuard state;
    FakeMessageBox boxes;
    TdlgTmLetOp* dialog = nullptr;
};

} // namespace

TEST_F(LetOpTest, NewCaseAsksForChildrenAndWhoDiesFirstWithoutHeadings)
{
    EXPECT_THAT(collect(), ElementsAre("X Nog geen kinderen ingevuld ? -> Personalia\\Personen",
                                       "X Wie overlijdt \"op papier\" als eerste? ? -> Testament\\Varianten"));
    EXPECT_EQ(dialog->WarningCount(), 2);
}

TEST_F(LetOpTest, CaseLevelRules)
{
    struct Case
    {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> expected;
    };
    const std::string oprent = "! Oprenting schenk-/erfbelasting meer dan 3% ?\r\nVanaf 2010 ruim onder de 2% gebleven "
                               "-> Testament\\Varianten";
    const std::string wettelijk = "! Wettelijke rente meer dan 3% ?\r\nIn 2019 staat die op 2% -> Testament\\Varianten";
    // The thresholds are strict: 3 raises nothing, while 3,01 raises the finding. A child at
    // either death satisfies the children rule. With both rates above 3, the oprenting finding
    // comes before the statutory one.
    const Case cases[] = {
        {"nothing", [] {}, {"i Geen meldingen"}},
        {"children at the second death only",
         [] { AantalKinderenOvl1 = 0, AantalKinderenOvl2 = 1; },
         {"i Geen meldingen"}},
        {"oprenting exactly 3", [] { OprentingsPerc = 3.0L; }, {"i Geen meldingen"}},
        {"oprenting 3,01", [] { OprentingsPerc = 3.01L; }, {oprent}},
        {"statutory 3", [] { WettelijkeRentePerc = 3.0L; }, {"i Geen meldingen"}},
        {"statutory 3,01", [] { WettelijkeRentePerc = 3.01L; }, {wettelijk}},
        {"both, in order", [] { WettelijkeRentePerc = 4, OprentingsPerc = 5; }, {oprent, wettelijk}},
        // A damaged letter is no choice, as the calculation reads it.
        {"who dies first damaged",
         [] { Kar1[kar1::WieEerst] = "3"; },
         {"X Wie overlijdt \"op papier\" als eerste? ? -> Testament\\Varianten"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCase();
        quietCase();
        c.set();
        // Each case gets a fresh dialog over its own settings, and the whole collected list is
        // compared.
        DestroyTwoPhase(dialog);
        dialog = CreateTwoPhase<TdlgTmLetOp>(nullptr, ProgramDocument());
        EXPECT_EQ(collect(), c.expected);
    }
}

TEST_F(LetOpTest, ScenarioRules)
{
    const std::string few = "i Te weinig liquide middelen (3000) om ";
    struct Case
    {
        const char* what;
        std::function<void(TScenarioRecord&, TScenarioResultaat&)> set;
        std::vector<std::string> findings; // after the heading of scenario 3
    };
    // The gifts and tax cases show that the comparison is strict: 3000 against liquid assets of
    // 3000 raises nothing, while 3001 raises the finding with both amounts.
    const Case cases[] = {
        {"gifts equal to the liquid assets", [](auto&, auto& R) { R.Ovl1.Schenkingen = 3000; }, {}},
        {"gifts above them before the first death",
         [](auto&, auto& R) { R.Ovl1.Schenkingen = 3001; },
         {few + "schenkingsplan  (3001) tot eerste overlijden vol te houden!"}},
        {"gifts above them before the second death",
         [](auto&, auto& R) { R.Ovl2.Schenkingen = 5000; },
         {few + "schenkingsplan  (5000) tot tweede overlijden vol te houden!"}},
        {"tax above them",
         [](auto&, auto& R) { R.Ovl1.Erfbelasting = 3001; },
         {few + "erfbelasting bij eerste overlijden (3001) te betalen!"}},
        {"tax equal", [](auto&, auto& R) { R.Ovl1.Erfbelasting = 3000; }, {}},
        {"Ik-opa with a legacy",
         [](auto& S, auto&) { S.TestamentCode = stIkOpa, S.LegaatKleinkinderenOvl1 = 1; },
         {"! Ik-opa testament \xE9n daarbij apart legaten aan kleinkinderen ??"}},
        // The testament takes the children's shares: legacies the children bear are left out, and the report says so
        // in the same words.
        {"Ik-opa with legacies borne by the children",
         [](auto& S, auto&) { S.TestamentCode = stIkOpa, S.LegaatKleinkinderenOvl1 = 25000, S.LegaatTlvOvl1 = "k"; },
         {"! Ik-opa testament \xE9n daarbij apart legaten aan kleinkinderen ??\r\nDe legaten tlv kinderen (\x80 25.000 "
          "per "
          "kleinkind) zijn niet meegerekend"}},
        {"Ik-opa without one", [](auto& S, auto&) { S.TestamentCode = stIkOpa; }, {}},
        {"two optimisations",
         [](auto& S, auto&) { S.RenteOptimalisatie = "J", S.AfvullegaatOptimalisatie = "t"; },
         {"! Tegelijk meerdere vormen van optimalisatie? -> Scenarios\\Eerste"}},
        {"interest optimisation alone", [](auto& S, auto&) { S.RenteOptimalisatie = "j"; }, {}},
        // Borne by the estate, a represented grandchild's legacy and its part of the share are one acquisition.
        {"substitution with a legacy at the second death",
         [](auto& S, auto&) {
             Plaatsvervulling[plaats::Kleinkinderen] = 1, S.LegaatKleinkinderenOvl2 = 1, S.LegaatTlvOvl2 = "n";
         },
         {}},
        // Borne by the children, the legacies are computed per branch.
        {"substitution with legacies borne by the children",
         [](auto& S, auto&) {
             Plaatsvervulling[plaats::Kleinkinderen] = 1, S.LegaatKleinkinderenOvl1 = 1, S.LegaatTlvOvl1 = "k",
             S.LegaatKleinkinderenOvl2 = 1, S.LegaatTlvOvl2 = "k";
         },
         {}},
        // Three grandchildren (2 + 1; a negative count is none) at 1001 each: 3003 above 3000.
        {"legacies above the liquid assets at the first death",
         [](auto& S, auto&) { S.LegaatKleinkinderenOvl1 = 1001, S.LegaatTlvOvl1 = "n"; },
         {few + "legaten aan kleinkinderen  (3003) bij eerste overlijden uit te betalen!"}},
        {"legacies equal to them", [](auto& S, auto&) { S.LegaatKleinkinderenOvl1 = 1000; }, {}},
        {"legacies borne by the children",
         [](auto& S, auto&) { S.LegaatKleinkinderenOvl1 = 5000, S.LegaatTlvOvl1 = "k"; },
         {}},
        // The legacies are paid to the grandchildren of each death's heirs: Carla's at the second death only.
        {"legacies above them at the second death",
         [](auto& S, auto&) { Kinderen[3].Kleinkinderen = 1, S.LegaatKleinkinderenOvl2 = 2000; },
         {few + "legaten aan kleinkinderen  (6000) bij tweede overlijden uit te betalen!"}},
        {"a grandchild of the survivor's child only has no legacy at the first death",
         [](auto& S, auto&) { Kinderen[3].Kleinkinderen = 5, S.LegaatKleinkinderenOvl1 = 1000, S.LegaatTlvOvl1 = "n"; },
         {}},
        // Anna (joint) and Bert (of parent 1, who dies first) inherit at the first death, Carla (of parent 2) not.
        {"negative inheritance at the first death",
         [](auto&, auto& R) {
             // Negative amounts count only with LegaatTlvKinderen set; the next case shows that
             // the same amounts without it raise nothing.
             R.Ovl1.LegaatTlvKinderen = 1;
             for (int j = 1; j <= 3; ++j)
                 R.Ovl1.ErfenisPerKind[j] = -10 * j;
         },
         {"i Anna ontvangt bij eerste overlijden negatieve erfenis (-10)",
          "i Bert ontvangt bij eerste overlijden negatieve erfenis (-20)"}},
        {"negative amounts without the per-child flag",
         [](auto&, auto& R) { R.Ovl1.ErfenisPerKind[1] = -10, R.Ovl2.ErfenisPerKind[1] = -10; },
         {}},
        // At the second death Bert (of the first to die only) does not inherit.
        {"negative inheritance at the second death",
         [](auto&, auto& R) {
             // Anna gets -10, Bert -20 and Carla -30. At the second death only Anna (joint) and
             // Carla (of the surviving parent 2) inherit, so Bert's amount is not reported.
             R.Ovl2.LegaatTlvKinderen = 1;
             for (int j = 1; j <= 3; ++j)
                 R.Ovl2.ErfenisPerKind[j] = -10 * j;
         },
         {"i Anna ontvangt bij tweede overlijden negatieve erfenis (-10)",
          "i Carla ontvangt bij tweede overlijden negatieve erfenis (-30)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCase();
        ProgramCase().ClearScenarios();
        ProgramCase().ClearScenarioResults();
        Plaatsvervulling[plaats::Kleinkinderen] = 0;
        quietCase();
        liquidAssets();
        const char* names[] = {"Anna", "Bert", "Carla"};
        // ErftVan 0, 1 and 2 make Anna a child of both parents, Bert of parent 1 and Carla of
        // parent 2, as the findings for each death show.
        for (int j = 1; j <= 3; ++j) {
            Kinderen[j].Naam = names[j - 1];
            Kinderen[j].GebDatum = "01011990";
            Kinderen[j].ErftVan = j - 1;
        }
        // First-death heirs Anna and Bert have 2 + 1 grandchildren, so legacies of 1000 each total
        // 3000, equal to the liquid assets. Second-death heirs Anna and Carla, with Carla set to
        // 1, at 2000 each give 6000.
        Kinderen[1].Kleinkinderen = 2;
        Kinderen[2].Kleinkinderen = 1;
        // A negative count means no grandchildren, so Carla adds nothing until a case sets her
        // count.
        Kinderen[3].Kleinkinderen = -1;
        // The cases change scenario 3 only; its heading "Scenario 3 (Wettelijk)" is expected just
        // when it has findings.
        Scenarios[3].Omschrijving = "Wettelijk";
        c.set(Scenarios[3], ScenarioResultaten[3]);
        DestroyTwoPhase(dialog);
        dialog = CreateTwoPhase<TdlgTmLetOp>(nullptr, ProgramDocument());
        std::vector<std::string> expected;
        // With no findings the list is the single "Geen meldingen" item, and no heading appears.
        if (c.findings.empty()) {
            expected.push_back("i Geen meldingen");
        } else {
            expected.push_back("i Scenario 3 (Wettelijk)");
            expected.insert(expected.end(), c.findings.begin(), c.findings.end());
        }
        EXPECT_EQ(collect(), expected);
    }
}

TEST_F(LetOpTest, OneHeadingPerScenarioBeforeAllItsFindings)
{
    // No quietCase here, so the two case-level findings of a new case come first. WarningCount is
    // then 2 + 3 findings = 5, with the two headings left out.
    liquidAssets();
    // Scenario 2 has two findings and still gets only one heading before both.
    Scenarios[2].Omschrijving = "Twee";
    ScenarioResultaten[2].Ovl1.Schenkingen = 5000;
    ScenarioResultaten[2].Ovl2.Schenkingen = 6000;
    Scenarios[5].Omschrijving = "Vijf";
    ScenarioResultaten[5].Ovl1.Erfbelasting = 7000;
    EXPECT_THAT(
        collect(),
        ElementsAre(
            HasSubstr("Nog geen kinderen"), HasSubstr("op papier"), "i Scenario 2 (Twee)",
            "i Te weinig liquide middelen (3000) om schenkingsplan  (5000) tot eerste overlijden vol te houden!",
            "i Te weinig liquide middelen (3000) om schenkingsplan  (6000) tot tweede overlijden vol te houden!",
            "i Scenario 5 (Vijf)",
            "i Te weinig liquide middelen (3000) om erfbelasting bij eerste overlijden (7000) te betalen!"));
    // The headings are not counted.
    EXPECT_EQ(dialog->WarningCount(), 5);
}

TEST_F(LetOpTest, ParentTwoDyingFirstCountsTheLiquidAssetsOfParentTwo)
{
    liquidAssets();
    // With parent 2 dying first, the counted assets are 1000 + 4000 = 5000, so gifts of 5001 just
    // exceed them.
    Uitgangssituatie.EersteStervende = 1;
    quietCase();
    Scenarios[1].Omschrijving = "Een";
    ScenarioResultaten[1].Ovl1.Schenkingen = 5001;
    EXPECT_THAT(collect(), ElementsAre("i Scenario 1 (Een)", HasSubstr("middelen (5000) om schenkingsplan  (5001)")));
}

// The rules read the case of the document the dialog is handed, whatever the program's own case holds.
TEST_F(LetOpTest, RulesReadTheCaseOfTheDocumentTheDialogIsHanded)
{
    // The record and its calculation context are separate from the program's own case, and the
    // document wraps both.
    const auto record = std::make_unique<TMvarsData>();
    const auto context = std::make_unique<CalcContext>();
    ProgramCaseDocument document(*record, *context);
    ClearCaseRecord(*record);
    // This record is quiet at case level and has no liquid assets, so a tax of 1 already exceeds
    // 0.
    record->AantalKinderenOvl1 = 2;
    record->Kar1[kar1::WieEerst] = "1";
    record->Scenarios[3].Omschrijving = "Drie";
    record->ScenarioResultaten[3].Ovl1.Erfbelasting = 1;
    // The program's case would raise the two case-level findings and none of a scenario.
    ASSERT_EQ(AantalKinderenOvl1, 0);
    DestroyTwoPhase(dialog);
    // The dialog is built over the separate document, not ProgramDocument().
    dialog = CreateTwoPhase<TdlgTmLetOp>(nullptr, document);
    EXPECT_THAT(collect(),
                ElementsAre("i Scenario 3 (Drie)",
                            "i Te weinig liquide middelen (0) om erfbelasting bij eerste overlijden (1) te betalen!"));
}

TEST_F(LetOpTest, OverflowOfALegacyProductStopsTheCollectionAndIsReported)
{
    liquidAssets();
    Kinderen[1].GebDatum = "01011990";
    // Three grandchildren of child 1 times the legacy of 1000000000 in scenario 2 is the product
    // that overflows.
    Kinderen[1].Kleinkinderen = 3;
    Scenarios[1].Omschrijving = "Een";
    // Scenario 1 is handled before the overflow: its heading and tax finding, with the two
    // case-level findings, make the four items that stay. Scenario 3's equal tax is never reached.
    ScenarioResultaten[1].Ovl1.Erfbelasting = 9000;
    Scenarios[2].Omschrijving = "Twee";
    Scenarios[2].LegaatKleinkinderenOvl1 = 1000000000;
    ScenarioResultaten[3].Ovl1.Erfbelasting = 9000;
    EXPECT_THROW(dialog->CollectWarnings(), IntOverflowError);
    EXPECT_EQ(items().size(), 4u) << "the findings before the overflow stay";

    // Through the dialog's start: reported, and what was found before it is shown.
    DestroyTwoPhase(dialog);
    dialog = CreateTwoPhase<TdlgTmLetOp>(nullptr, ProgramDocument());
    // Initialiseer(0) reports the overflow as one message starting "Er is een fout opgetreden:"
    // without the dialog's class name, and the items found so far stay in the list.
    dialog->Initialiseer(0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts().front(), StartsWith("Er is een fout opgetreden:"));
    EXPECT_THAT(boxes.Texts().front(), Not(HasSubstr("TdlgTmLetOp")));
    EXPECT_EQ(items().size(), 4u);
    EXPECT_EQ(items().back(),
              "i Te weinig liquide middelen (3000) om erfbelasting bij eerste overlijden (9000) te betalen!");
}

TEST_F(LetOpTest, ModeZeroShowsOnlyClose)
{
    // InitParam carries the address of param as an integer, and show reads the mode from it.
    TLetOpParam param;
    param.Mode = 0;
    dialog->InitParam = reinterpret_cast<std::intptr_t>(&param);
    dialog->show();
    // Showing collects the findings: the empty case gives its two.
    EXPECT_EQ(dialog->CheckList()->Count(), 2);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Waarschuwingen"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("bbTerug"))->isVisible());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("bbOk"))->isVisible());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("bbCancel"))->isVisible());
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("sbPrint"))->text(), QStringLiteral("Afdrukken"));
    // A picture of the dialog is written to look at; nothing checks it.
    dialog->grab().save(QStringLiteral("/tmp/hstart_letop.png"));
    // Escape closes the dialog as rejected.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    // A second dialog in mode 1 shows Ok instead of Terug.
    auto* other = CreateTwoPhase<TdlgTmLetOp>(nullptr, ProgramDocument());
    param.Mode = 1;
    other->InitParam = reinterpret_cast<std::intptr_t>(&param);
    other->show();
    EXPECT_FALSE(other->findChild<QPushButton*>(QStringLiteral("bbTerug"))->isVisible());
    EXPECT_TRUE(other->findChild<QPushButton*>(QStringLiteral("bbOk"))->isVisible());
    DestroyTwoPhase(other);
}

TEST_F(LetOpTest, PrintStartsWithAnEmptyLineAndTheDate)
{
    collect();
    // The print lines are a blank line, the print date, then each item's letter and text without
    // its link, each followed by a blank line.
    EXPECT_THAT(dialog->PrintLines(), ElementsAre("", "Datum afdruk: 12-12-2022", "X Nog geen kinderen ingevuld ?", "",
                                                  "X Wie overlijdt \"op papier\" als eerste? ?", ""));

    // "Afdrukken" prints them on the default printer; without one the printing reports it and nothing else happens.
    ScopedFakePrinterService printers;
    // The fake printer counts one request, and the single message names the default printer
    // ("standaardprinter").
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("sbPrint")), Qt::LeftButton);
    EXPECT_EQ(printers.Fake().requests, 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts().front(), HasSubstr("standaardprinter"));
}

TEST_F(LetOpTest, ClickingALinkGoesThereAndClosesTheDialog)
{
    // The fake main window records each page path it is asked to go to.
    fwtest::FakeMainWindow main;
    ScopedMainWindow installed(&main);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    TCheckItem* item = dialog->CheckList()->Item(0);
    ASSERT_EQ(item->Hyperlink, "Personalia\\Personen");
    // The click lands at (5, 5) inside the item's text label, where the link is followed.
    QTest::mouseClick(item->TextLabel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_THAT(main.tocSubstrings, ElementsAre("Personalia\\Personen"));
    EXPECT_FALSE(dialog->isVisible());
    // Following a link closes the dialog as rejected, not accepted.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

namespace {

// The framework's main window without page forms: ShowWarnings needs only its save question and dialog host.
class WarningsMain final : public TVynHoofdForm
{
public:
    // The fixed size gives the modal dialog a host window of known size.
    explicit WarningsMain(const TwoPhaseKey& key) : TVynHoofdForm(key) { resize(600, 400); }
    void NotesDialog() override {}
};

// Two parents, three joint children with two grandchildren each, 120000 in cash of the joint group; scenario 1
// gives 50000 a year per child for ten years before the first death.
void LoadFamily()
{
    // Both parents are set before the children, which all inherit jointly (ErftVan 0).
    apptest::SetTwoParents("e");
    const char* names[] = {"Anna", "Bert", "Carla"};
    for (int i = 1; i <= 3; ++i) {
        Kinderen[i].ErftVan = 0;
        Kinderen[i].Naam = names[i - 1];
        Kinderen[i].GebDatum = "01011985";
        Kinderen[i].Kleinkinderen = 2;
    }
    Bezit[1][5].Waarde = 450000;
    Bezit[1][9].Waarde = 120000;
    Getallen[getal::JarenTussenIngevoerd] = 20;
    ProgramCase().ClearScenarios();
    Scenarios[1].Omschrijving = "Schenken";
    Scenarios[1].TestamentLetter = "W";
    Scenarios[1].JaarSchenkingVoorOvl1 = 50000;
    // Written past the document: it is told, so its recalculation does not take an earlier test's case for this one.
    ProgramDocument().InputsWritten();
    ProgramDocument().ScenariosWritten();
}

} // namespace

TEST_F(LetOpTest, ShowWarningsRecalculatesAndShowsTheFindingsModally)
{
    LoadFamily();
    auto* main = CreateTwoPhase<WarningsMain>();
    main->show();
    std::vector<std::string> shown;
    bool closeOnly = false;
    bool wholeList = false;
    // The callback runs inside ShowWarnings' modal loop. It records what the dialog shows before
    // closing it with Terug; the modal dialog offers Terug and not Ok.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TdlgTmLetOp*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        closeOnly = d->findChild<QPushButton*>(QStringLiteral("bbTerug"))->isVisible() &&
                    !d->findChild<QPushButton*>(QStringLiteral("bbOk"))->isVisible();
        d->grab().save(QStringLiteral("/tmp/hstart_letop2.png"));
        // True when the list's visible height covers the height of all its items, so no scrolling
        // is needed.
        wholeList = d->CheckList()->height() >= d->CheckList()->TotalHeight();
        for (int i = 0; i < d->CheckList()->Count(); ++i)
            shown.push_back(d->CheckList()->Item(i)->Text);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("bbTerug")), Qt::LeftButton);
    });
    ShowWarnings(*main, ProgramDocument());
    EXPECT_TRUE(closeOnly);
    EXPECT_TRUE(wholeList) << "the dialog is as high as its list";
    // The case was recalculated: children counted, the scenario evaluated with its gifts.
    EXPECT_EQ(AantalKinderenOvl1, 3);
    // The recalculated gifts before the first death exceed the 120000 of cash, which raises the
    // liquidity finding checked next.
    ASSERT_GT(ScenarioResultaten[1].Ovl1.Schenkingen, 120000);
    ASSERT_GE(shown.size(), 2u);
    // Text holds no letter, unlike items(). The scenario heading comes first because this family
    // raises no case-level findings.
    EXPECT_EQ(shown[0], "Scenario 1 (Schenken)");
    EXPECT_EQ(shown[1], "Te weinig liquide middelen (120000) om schenkingsplan  (" +
                            std::to_string(ScenarioResultaten[1].Ovl1.Schenkingen.get()) +
                            ") tot eerste overlijden vol te houden!");
    EXPECT_EQ(boxes.Count(), 0);

    // A modified case asks the save question first; Cancel shows no dialog.
    DocumentModified = true;
    boxes.Answer(mrCancel);
    bool opened = false;
    // If a dialog opened, the callback runs in its loop; if not, ShowWarnings has returned and
    // processEvents runs it before opened is checked.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() != nullptr) {
            opened = true;
            QApplication::activeModalWidget()->close();
        }
    });
    ShowWarnings(*main, ProgramDocument());
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    // The only message is the save question, and Cancel ends ShowWarnings there.
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts().front(), HasSubstr("Wilt u het bestand opslaan?"));
    DestroyTwoPhase(main);
}

namespace {

// A main window with the Personalia page form and the Bezit stand-in, as the program registers them; its
// commands are the framework's own.
apptest::PageWindowOptions linkWindow()
{
    // The window builds the program's Personalia and Bezit page forms over the program's document;
    // the fixed layout keeps the window the same on every run.
    apptest::PageWindowOptions options{
        {{"Personalia", [](QWidget* parent) { return CreatePersonaliaPage(parent, ProgramDocument()); }},
         {"Bezit", [](QWidget* parent) { return CreateBezitPage(parent, ProgramDocument()); }}}};
    options.layout = {{820, 520}, {0, 0, 140, 480}, {150, 0, 600, 24}, {150, 30, 660, 426}, {0, 490, 820, 20}, {}};
    return options;
}

// Lets queued events, such as those of a page change, run before the next check.
void settle() { apptest::processEvents(4); }

} // namespace

TEST_F(LetOpTest, ClickingPersonaliaPersonenClosesTheDialogAndShowsThatPage)
{
    // ZORPA_ROOT points at an empty temporary folder for the window to start from.
    testsupport::TempDir root;
    testsupport::ScopedEnv env;
    env.set("ZORPA_ROOT", root.path().string());
    auto* main = CreateTwoPhase<apptest::PageWindow>(linkWindow());
    main->BuildPageForms();
    main->show();
    main->StartFirstSubForm();
    settle();
    boxes.Clear(); // the window without settings reports that at its start
    // Parent 1 as the page needs him before it may be left.
    Str40[str40::GebDatumOuder1] = "15031955";
    Str40[str40::GeslachtOuder1] = "m";
    // The test starts on a Bezit page, so following the link has a page to leave.
    ASSERT_TRUE(main->GotoTocPath("\\Bezit\\Vermogen ouder 1"));
    settle();
    ASSERT_EQ(apptest::ShownPage(*main), "Bezit/Vermogen ouder 1");

    std::vector<std::string> links;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TdlgTmLetOp*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < d->CheckList()->Count(); ++i)
            links.push_back(d->CheckList()->Item(i)->Hyperlink);
        ASSERT_EQ(d->CheckList()->Item(0)->Hyperlink, "Personalia\\Personen");
        QTest::mouseClick(d->CheckList()->Item(0)->TextLabel, Qt::LeftButton, {}, QPoint(5, 5));
    });
    ShowWarnings(*main, ProgramDocument());
    settle();
    // Both findings of a new case link into the page tree; clicking the first closes the dialog.
    EXPECT_THAT(links, ElementsAre("Personalia\\Personen", "Testament\\Varianten"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window now shows Personalia/Personen, and leaving Bezit needed no message.
    EXPECT_EQ(apptest::ShownPage(*main), "Personalia/Personen");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    DestroyTwoPhase(main);
}
