// What an adviser reads and does on the pages of the real main window: a share of an estate of nothing, the Ik-opa
// page's division of the estate, the print dialog's selection, and a click on a computed figure of the children.
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"
#include "tests/doubles/FakePrinterService.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct BoxState
{
    bool ticked = false;
    bool enabled = false;
};

class AdviserReadingTest : public mainkit::MainWindowKit
{
protected:
    static void WaitForNoDialog()
    {
        for (int i = 0; i < 250 && mainkit::AnyDialogShown(); ++i)
            QTest::qWait(20);
    }
    std::string Shows(const char* label) const
    {
        auto* shown = Control<TCalcLabel>(label);
        return shown == nullptr ? std::string("?") : Trim(shown->Caption());
    }
    static std::string CellText(TKolomGrid* grid, int column, int dataRow)
    {
        return Trim(grid->Cells(column, dataRow + grid->FixedRows()));
    }
    // Types a value into a cell and confirms it with Enter.
    void Enter(TKolomGrid* grid, int column, int dataRow, const QString& text)
    {
        ClickCell(grid, column, dataRow);
        Type(text);
        Press(Qt::Key_Return);
    }

    // Opens the print dialog with Ctrl+P, clicks "Alles selecteren" and, when it cannot be ticked and `tickIkOpa`
    // says so, the Ik-opa box; the boxes as they are then. `also` looks at the dialog before it is closed.
    std::map<std::string, BoxState> SelectAllInThePrintDialog(bool tickIkOpa = true,
                                                              const std::function<void(QWidget*)>& also = {})
    {
        std::map<std::string, BoxState> seen;
        mainkit::DialogWalker walker;
        walker.inside["TAfdrukDlg"] = [&](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("spAllesSel")), Qt::LeftButton);
            auto* ikOpa = dialog->findChild<QCheckBox*>(QStringLiteral("cbSel9"));
            if (tickIkOpa && !ikOpa->isEnabled())
                QTest::mouseClick(ikOpa, Qt::LeftButton, {}, QPoint(6, ikOpa->height() / 2));
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->objectName().startsWith(QStringLiteral("cbSel")))
                    seen[box->objectName().toStdString()] = {box->isChecked(), box->isEnabled()};
            if (also)
                also(dialog);
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbSluiten")), Qt::LeftButton);
        };
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Press(Qt::Key_P, Qt::ControlModifier);
        WaitForNoDialog();
        apptest::settle();
        return seen;
    }

    ScopedFakePrinterService printers;
};

} // namespace

// A couple whose debts are above their assets: the tax as a share of the present assets reads "n.v.t." on the
// results pages, and the inheritance at the first death stops at zero.
TEST_F(AdviserReadingTest, AShareOfAnEstateOfNothingReadsNotApplicableAndAnInheritanceStopsAtZero)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    constexpr int kOtherDebts = 11;
    Enter(Grid("kgWaardeGez"), 0, kOtherDebts, QStringLiteral("1000000"));
    ASSERT_EQ(Bezit[bgGezamenlijk][12].Waarde.get(), 1000000);
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    ASSERT_EQ(static_cast<int>(Scenarios[1].TestamentCode), 1);
    ASSERT_LT(Uitgangssituatie.HuidigBezit.get(), 0);
    ASSERT_LT(Scenarios[1].ErfenisOvl1.get(), 0) << "the calculation's own figure";
    EXPECT_EQ(Shows("clOvl1_Erfenis1"), "0");

    ShowPage("Scenarios/Tweede ovl");
    EXPECT_EQ(CellText(Grid("kgOvl2ResultaatPerc1"), 0, 0), "n.v.t.");
    ShowPage("Scenarios/Resultaten");
    TKolomGrid* results = Grid("kgResultaten");
    EXPECT_EQ(CellText(results, 4, 0), "n.v.t.");
    // A scenario without a letter has no figures at all.
    for (int s = 1; s < 8; ++s)
        EXPECT_EQ(CellText(results, 4, s), "") << s;
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    // With the debts gone the share is a percentage again.
    ShowPage("Bezit/Gezamenlijk vermogen");
    Enter(Grid("kgWaardeGez"), 0, kOtherDebts, QStringLiteral("0"));
    ShowPage("Scenarios/Resultaten");
    EXPECT_NE(CellText(Grid("kgResultaten"), 4, 0).find('%'), std::string::npos) << CellText(results, 4, 0);
}

// Legacies per grandchild above what the first to die leaves are cut to it: "Eerste ovl" says so in the words of the
// report, with the amount each grandchild is paid, for the shown scenario whose legacies are cut and no other.
TEST_F(AdviserReadingTest, TheFirstDeathPageSaysWhereLegaciesAreCutToTheEstate)
{
    Start();
    constexpr int kGrandchildren = 3;
    Enter(Grid("kgGegevensKinderen"), kGrandchildren, 0, QStringLiteral("2"));
    ASSERT_EQ(Kinderen[1].Kleinkinderen.get(), 2);
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    Enter(Grid("kgOvl1Testament2"), 0, 0, QStringLiteral("O"));
    ShowPage("Scenarios/Eerste ovl");
    auto* line = Control<QLabel>("lblLegatenBeperkt");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible());

    // Two legacies of 1 000 000 in scenario 2 and of 10 000 in scenario 1, out of the first to die's half of the
    // couple's 350 000 (and what it grew to).
    Enter(Grid("kgOvl1BedragLegaatKk2"), 0, 0, QStringLiteral("1000000"));
    Enter(Grid("kgOvl1BedragLegaatKk1"), 0, 0, QStringLiteral("10000"));
    const std::int32_t left = Scenarios[2].ErfenisOvl1.get();
    ASSERT_GT(left, 20000);
    ASSERT_LT(left, 2000000);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text().toStdString(), "Scenario 2: (legaten beperkt tot de erfenis: \u20AC " +
                                              GroupThousands(std::to_string(left / 2)) + " per kleinkind)");

    // Two such scenarios: a line each, both in full.
    Enter(Grid("kgOvl1BedragLegaatKk1"), 0, 0, QStringLiteral("1000000"));
    EXPECT_EQ(line->text().count(QLatin1Char('\n')), 1) << line->text().toStdString();
    EXPECT_GE(line->height(), 2 * line->fontMetrics().lineSpacing());

    // Within the estate the line goes.
    Enter(Grid("kgOvl1BedragLegaatKk1"), 0, 0, QStringLiteral("10000"));
    Enter(Grid("kgOvl1BedragLegaatKk2"), 0, 0, QStringLiteral("20000"));
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// The same at the second death: "Tweede ovl" names the scenario whose legacies the survivor's estate cannot pay in
// full, with what each grandchild is paid.
TEST_F(AdviserReadingTest, TheSecondDeathPageSaysWhereLegaciesAreCutToTheEstate)
{
    Start();
    Enter(Grid("kgGegevensKinderen"), 3, 0, QStringLiteral("2"));
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    ShowPage("Scenarios/Tweede ovl");
    auto* line = Control<QLabel>("lblLegatenBeperktOvl2");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible());

    Enter(Grid("kgOvl2LegaatTlv_1"), 0, 0, QStringLiteral("N"));
    Enter(Grid("kgOvl2LegaatKleinkk_1"), 0, 0, QStringLiteral("9000000"));
    const std::int32_t paid = ScenarioResultaten[1].Ovl2.LegaatKleinkind.get();
    ASSERT_GT(paid, 0);
    ASSERT_LT(paid, 9000000);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text().toStdString(), "Scenario 1: (legaten beperkt tot de erfenis: \u20AC " +
                                              GroupThousands(std::to_string(paid)) + " per kleinkind)");

    Enter(Grid("kgOvl2LegaatKleinkk_1"), 0, 0, QStringLiteral("1000"));
    EXPECT_EQ(ScenarioResultaten[1].Ovl2.LegaatKleinkind.get(), 1000);
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// Under the Ik-opa testament every child pays its own tax at the first death: with one child that is the tax per
// child the page shows, as under the legal division beside it.
TEST_F(AdviserReadingTest, UnderTheIkOpaTestamentTheFirstDeathShowsTheChildsOwnTax)
{
    Start();
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("P"));
    Enter(Grid("kgOvl1Testament2"), 0, 0, QStringLiteral("W"));
    ASSERT_EQ(static_cast<int>(Scenarios[1].TestamentCode), 9);
    ShowPage("Scenarios/Eerste ovl");
    ASSERT_GT(ScenarioResultaten[1].Ovl1.IkOpaBelastingKind[1].get(), 0);
    EXPECT_EQ(CellText(Grid("kgOvl1Resultaten1"), 0, 0),
              GroupThousands(std::to_string(ScenarioResultaten[1].Ovl1.IkOpaBelastingKind[1].get())));
    EXPECT_NE(CellText(Grid("kgOvl1Resultaten1"), 0, 2), "");
    ASSERT_GT(ScenarioResultaten[2].Ovl1.ErfbelastingPerKind.get(), 0);
    EXPECT_NE(CellText(Grid("kgOvl1Resultaten2"), 0, 0), "");
}

// Twenty grandchildren share what the child's part leaves of 810.000: the child's part and the legacies together
// are the whole estate, and grandchildren who pay nothing have no marginal rate.
TEST_F(AdviserReadingTest, TheIkOpaPageDividesTheWholeEstateAndGivesNoRateToGrandchildrenWhoPayNothing)
{
    Start();
    ShowPage("Testament/Ik-opa");
    Enter(Grid("kgBezitGrootouder"), 0, 0, QStringLiteral("810000"));
    Enter(Grid("kgAantalKlein"), 0, 0, QStringLiteral("20"));
    ASSERT_EQ(Getallen[getal::IkOpaAantalKleinkinderen].get(), 20);
    EXPECT_EQ(Getallen[getal::IkOpaVerkrijgingKind] + Getallen[getal::IkOpaLegatenKleinkinderen], 810000);
    EXPECT_EQ(Shows("clNomWK"), "658.000");
    EXPECT_EQ(Shows("clVerkrKind"), "152.000");
    ASSERT_GT(Getallen[getal::IkOpaBelastingKleinkind].get(), 0);
    EXPECT_EQ(Control<QLabel>("lContVordM")->text(), QStringLiteral("18,0%"));

    // Forty grandchildren each take less than their exemption.
    Enter(Grid("kgAantalKlein"), 0, 0, QStringLiteral("40"));
    EXPECT_EQ(Getallen[getal::IkOpaVerkrijgingKind] + Getallen[getal::IkOpaLegatenKleinkinderen], 810000);
    ASSERT_EQ(Getallen[getal::IkOpaBelastingKleinkind].get(), 0);
    EXPECT_EQ(Control<QLabel>("lContVordM")->text(), QStringLiteral("0,0%"));
}

// "Alles selecteren" ticks only the sections with figures for the case; the others' boxes cannot be ticked.
TEST_F(AdviserReadingTest, SelectAllTicksOnlyTheSectionsWithFiguresAndTheOthersCannotBeTicked)
{
    Start(mainkit::KitFamily::WithoutChildren);
    ASSERT_EQ(Getallen[getal::IkOpaBezitGrootouder].get(), 0);
    std::map<std::string, BoxState> seen = SelectAllInThePrintDialog();
    ASSERT_EQ(seen.size(), 11U);
    for (const char* form :
         {"cbSel1", "cbSel2", "cbSel3", "cbSel4", "cbSel5", "cbSel6", "cbSel7", "cbSel8", "cbSel9"}) {
        EXPECT_FALSE(seen[form].ticked) << form;
        EXPECT_FALSE(seen[form].enabled) << form;
    }
    EXPECT_TRUE(seen["cbSelScenarios"].ticked);

    // With a child and a grandparent's estate on the Ik-opa page every section has figures.
    Start();
    ShowPage("Testament/Ik-opa");
    Enter(Grid("kgBezitGrootouder"), 0, 0, QStringLiteral("600000"));
    seen = SelectAllInThePrintDialog();
    for (const auto& [name, box] : seen) {
        EXPECT_TRUE(box.enabled) << name;
        EXPECT_TRUE(box.ticked) << name;
    }
}

// A section that cannot be ticked looks so: its caption is drawn grey, lighter than that of a section that can.
TEST_F(AdviserReadingTest, ASectionThatCannotBeTickedIsDrawnGrey)
{
    Start(mainkit::KitFamily::WithoutChildren);
    int disabledDarkest = -1;
    int enabledDarkest = -1;
    mainkit::DialogWalker walker;
    walker.inside["TAfdrukDlg"] = [&](QWidget* dialog) {
        // The darkest grey of the box's caption, right of its indicator.
        const auto darkest = [](QCheckBox* box) {
            const QImage image = box->grab().toImage();
            int least = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 22; x < image.width(); ++x)
                    least = std::min(least, qGray(image.pixel(x, y)));
            return least;
        };
        auto* form = dialog->findChild<QCheckBox*>(QStringLiteral("cbSel1"));
        auto* scenarios = dialog->findChild<QCheckBox*>(QStringLiteral("cbSelScenarios"));
        if (form != nullptr && scenarios != nullptr && !form->isEnabled() && scenarios->isEnabled()) {
            disabledDarkest = darkest(form);
            enabledDarkest = darkest(scenarios);
        }
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbSluiten")), Qt::LeftButton);
    };
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Press(Qt::Key_P, Qt::ControlModifier);
    WaitForNoDialog();
    apptest::settle();
    ASSERT_GE(disabledDarkest, 0) << "the first form's section could be ticked";
    EXPECT_LT(enabledDarkest, 60) << "a section that can be ticked reads black";
    EXPECT_GT(disabledDarkest, 100) << "a section that cannot be ticked reads grey";
}

// A couple for whom nobody chose who dies first: "Alles selecteren" (Ctrl+P) ticks neither the testament forms,
// their summary nor the scenarios, all drawn as sections that cannot be ticked, and the dialog says where to choose;
// once chosen they can be ticked and the line is gone.
TEST_F(AdviserReadingTest, SectionsThatFollowFromWhoDiesFirstWaitForThatChoice)
{
    Start();
    auto* first = Control<QWidget>("Scenarios")->findChild<TKolomGrid*>(QStringLiteral("kgWieEerst"));
    ASSERT_NE(first, nullptr);
    ShowPage("Scenarios/Start");
    ClickCell(first, 0, 0);
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    ASSERT_EQ(Kar1[kar1::WieEerst].str(), "");
    const char* const waiting[] = {"cbSel1", "cbSel2", "cbSel3", "cbSel4",         "cbSel5",
                                   "cbSel6", "cbSel7", "cbSel8", "cbSelScenarios", "cbSelScenSamenvatting"};
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "not chosen");
        if (chosen) {
            Main().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
            ShowPage("Scenarios/Start");
            Enter(first, 0, 0, QStringLiteral("1"));
            ASSERT_EQ(Kar1[kar1::WieEerst].str(), "1");
        }
        QString reason;
        bool reasonShown = false;
        const std::map<std::string, BoxState> seen = SelectAllInThePrintDialog(false, [&](QWidget* dialog) {
            if (auto* line = dialog->findChild<QLabel*>(QStringLiteral("LKiesWieEerst"))) {
                reason = line->text();
                reasonShown = line->isVisible();
            }
        });
        for (const char* name : waiting) {
            ASSERT_EQ(seen.count(name), 1u) << name;
            EXPECT_EQ(seen.at(name).enabled, chosen) << name;
            EXPECT_EQ(seen.at(name).ticked, chosen) << name;
        }
        EXPECT_EQ(reasonShown, !chosen);
        if (!chosen) {
            EXPECT_TRUE(
                reason.startsWith(QStringLiteral("Vul bij Testament, Varianten of bij Scenarios, Start in wie")))
                << reason.toStdString();
        }
    }
}

// A couple for whom nobody chose who dies first, with an empty Ik-opa page: Ik-opa-testament does not wait for the
// order of the deaths. Its box says its own reason on a line of its own, the boxes that wait for the order say
// theirs, and a grandparent's estate makes Ik-opa-testament printable while the order is still open.
TEST_F(AdviserReadingTest, EachSectionThatCannotBeTickedSaysItsOwnReason)
{
    Start();
    ShowPage("Scenarios/Start");
    auto* first = Control<QWidget>("Scenarios")->findChild<TKolomGrid*>(QStringLiteral("kgWieEerst"));
    ASSERT_NE(first, nullptr);
    ClickCell(first, 0, 0);
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    ASSERT_EQ(Kar1[kar1::WieEerst].str(), "");
    ASSERT_EQ(Getallen[getal::IkOpaBezitGrootouder].get(), 0);

    struct Seen
    {
        std::map<std::string, QString> tips; // the boxes that cannot be ticked
        std::map<std::string, QString> lines; // the reason lines shown
    };
    const auto look = [this] {
        Seen seen;
        SelectAllInThePrintDialog(false, [&seen](QWidget* dialog) {
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->objectName().startsWith(QStringLiteral("cbSel")) && !box->isEnabled())
                    seen.tips[box->objectName().toStdString()] = box->toolTip();
            for (const char* name : {"LGeenTestamentvormen", "LKiesWieEerst", "LGeenIkOpa"})
                if (auto* line = dialog->findChild<QLabel*>(QString::fromLatin1(name)); line && line->isVisible())
                    seen.lines[name] = line->text();
        });
        return seen;
    };
    Seen seen = look();
    ASSERT_EQ(seen.lines.count("LKiesWieEerst"), 1u);
    ASSERT_EQ(seen.lines.count("LGeenIkOpa"), 1u);
    EXPECT_EQ(seen.lines.count("LGeenTestamentvormen"), 0u);
    EXPECT_EQ(seen.lines["LGeenIkOpa"].toStdString(),
              "Vul bij Testament, Ik-opa de waarde van het bezit van de grootouder in: daarna is het "
              "Ik-opa-testament af te drukken.");
    EXPECT_EQ(seen.tips.size(), 11u);
    for (const auto& [box, tip] : seen.tips)
        EXPECT_EQ(tip, seen.lines[box == "cbSel9" ? "LGeenIkOpa" : "LKiesWieEerst"]) << box;

    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    ShowPage("Testament/Ik-opa");
    Enter(Grid("kgBezitGrootouder"), 0, 0, QStringLiteral("600000"));
    seen = look();
    EXPECT_EQ(seen.tips.count("cbSel9"), 0u) << "Ik-opa-testament can be ticked";
    EXPECT_EQ(seen.lines.count("LGeenIkOpa"), 0u);
    EXPECT_EQ(seen.tips.size(), 10u);
    EXPECT_EQ(seen.lines.count("LKiesWieEerst"), 1u);
}

// "via externe editor" writes the file of each ticked section and has the desktop open it; where no program opens
// them the user is told, once for the run, which files were written and that none opened them.
TEST_F(AdviserReadingTest, TheExternalEditorSaysWhichFilesNoProgramOpened)
{
    Start();
    struct Run
    {
        int opening; // what the desktop answers to the opening of a file
        std::vector<const char*> ticked;
        const char* says; // how the message starts; none when the files opened
    };
    const std::vector<Run> runs = {
        {0, {"cbSelScenarios"}, nullptr},
        {EIO, {"cbSelScenarios"}, "Het bestand is opgeslagen als:\r\n"},
        {EIO, {"cbSel1", "cbSelScenarios"}, "De bestanden zijn opgeslagen als:\r\n"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.ticked.size());
        SCOPED_TRACE(run.opening);
        boxes.Clear();
        shell.Fake().result = run.opening;
        shell.Fake().opened.clear();
        mainkit::DialogWalker walker;
        walker.inside["TAfdrukDlg"] = [&](QWidget* dialog) {
            const auto tick = [dialog](const char* name) {
                auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
                ASSERT_NE(box, nullptr) << name;
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                EXPECT_TRUE(box->isChecked()) << name;
            };
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbVerwijderVinkjes")), Qt::LeftButton);
            for (const char* name : run.ticked)
                tick(name);
            tick("UseExtEditor1");
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbBestand")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbSluiten")), Qt::LeftButton);
        };
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Press(Qt::Key_P, Qt::ControlModifier);
        WaitForNoDialog();
        apptest::settle();

        const std::vector<std::string> opened = shell.Fake().opened;
        ASSERT_EQ(opened.size(), run.ticked.size());
        if (run.says == nullptr) {
            EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
        } else {
            ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
            const std::string said = boxes.Texts().front();
            EXPECT_EQ(said.rfind(run.says, 0), 0u) << said;
            for (const std::string& file : opened)
                EXPECT_NE(said.find(file + "\r\n"), std::string::npos) << file << " in " << said;
            EXPECT_NE(said.find("Er is geen programma gevonden"), std::string::npos) << said;
        }
        for (const std::string& file : opened) {
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
            std::filesystem::remove(file);
        }
    }
}

// A click on the computed age of a child takes no typing: nothing lands in the cell that had the caret, and the
// next click on a cell that takes input takes the typing again.
TEST_F(AdviserReadingTest, TypingAfterAClickOnAComputedAgeOfTheChildrenGoesNowhere)
{
    Start();
    ShowPage("Personalia/Personen");
    TKolomGrid* children = Grid("kgGegevensKinderen");
    ASSERT_NE(children, nullptr);
    constexpr int kErftVan = 0;
    constexpr int kNaam = 1;
    constexpr int kAge = 4;
    ClickCell(children, kNaam, 0);
    ClickCell(children, kAge, 1);
    Type(QStringLiteral("5"));
    Press(Qt::Key_Tab);
    ClickCell(children, kErftVan, 0);
    ClickCell(children, kAge, 0);
    Type(QStringLiteral("77"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Kinderen[1].Naam.str(), "Anna");
    EXPECT_EQ(Kinderen[1].ErftVan.get(), 0);
    EXPECT_EQ(Kinderen[2].Naam.str(), "");
    EXPECT_EQ(CellText(children, kNaam, 0), "Anna");
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    ClickCell(children, kAge, 1);
    ClickCell(children, kNaam, 1);
    Type(QStringLiteral("Bram"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Kinderen[2].Naam.str(), "Bram");
    EXPECT_EQ(Kinderen[1].Naam.str(), "Anna");
}
