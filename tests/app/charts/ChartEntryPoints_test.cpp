// The pages' chart buttons: each chart runs modally through the main window and closes with Esc; the timeline
// buttons sweep first and set the bottom-axis title.

#include "app/charts/ChartEntryPoints.h"

#include "app/charts/ChartData.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "framework/VynHoofdForm.h"
#include "gui/ProgramState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/charts/ChartTestSupport.h"
#include "tests/casecalc/ContextBytes.h"
#include "tests/support/testsupport.h"

#include <QBarSet>
#include <QGuiApplication>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace charttest;

namespace {

// Two parents, three children, assets in every group, four scenarios.
void LoadCase()
{
    apptest::SetTwoParents("e");
    apptest::SetThreeJointChildren();
    Bezit[1][5].Waarde = 450000;
    Bezit[2][6].Waarde = 150000;
    Bezit[3][8].Waarde = 90000;
    Bezit[4][10].Waarde = 60000;
    Getallen[getal::JarenTussenIngevoerd] = 20;
    RentePercVordering = 6.0L;
    ProgramCase().CalcTestamentFormsStart();
    const char* letters[] = {"W", "Z", "V", "T"};
    for (int s = 1; s <= 4; ++s) {
        Scenarios[s] = TScenarioRecord{};
        Scenarios[s].TestamentLetter = letters[s - 1];
        Scenarios[s].RentePercVorderingKinderen = 4.0L;
        Scenarios[s].RenteSoort = "s";
    }
    Scenarios[2].JaarSchenkingVoorOvl2 = 4000;
    ProgramCase().CopyAssetsToScenarios();
    ProgramCase().CalcScenarios();
}

class ChartEntryPointsTest : public ChartWindowTest
{
protected:
    ChartEntryPointsTest()
    {
        LoadCase();
        main = CreateTwoPhase<ChartMain>();
        main->show();
        QCoreApplication::processEvents();
    }
    ~ChartEntryPointsTest() override
    {
        DestroyTwoPhase(main);
        QCoreApplication::processEvents();
    }
    // Runs a button's chart, hands the open window to `look`, then closes it with Esc.
    template <typename D>
    void RunAndLook(const std::function<void()>& start, const std::function<void(D&)>& look)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (d == nullptr) {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            seen = true;
            look(*d);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        start();
        EXPECT_TRUE(seen);
    }

    ChartMain* main = nullptr;
};

// The idle preparation of the first chart draws off the screen: no window comes or stays, the case, the modified
// flag and the program's context are as they were, and a chart after it opens as ever.
TEST_F(ChartEntryPointsTest, PreparingTheChartsWhileIdleLeavesNothingBehind)
{
    DocumentModified = false;
    const TMvarsData before = Mvars;
    const std::vector<unsigned char> context = ContextBytes(CurrentCalc());
    const QWidgetList windows = QApplication::topLevelWidgets();
    const qsizetype platformWindows = QGuiApplication::allWindows().size();
    PrepareCharts(document);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows.size());
    EXPECT_EQ(QGuiApplication::allWindows().size(), platformWindows);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(std::memcmp(&Mvars, &before, sizeof(TMvarsData)), 0);
    EXPECT_EQ(ContextBytes(CurrentCalc()), context);
    EXPECT_FALSE(DocumentModified);
    RunAndLook<TfrmGrafiek>([this] { ShowTestamentChart(*main, document); }, [](TfrmGrafiek&) {});
}

// The window system loads a cursor the first time a window shows it: every cursor a chart window's own widgets
// show is one the idle preparation has it load, so that the first chart does not wait for that.
TEST_F(ChartEntryPointsTest, EveryCursorOfAChartWindowIsOneThePreparationLoads)
{
    const std::vector<Qt::CursorShape> prepared = PreparedChartCursors();
    const auto cursors = [&prepared](QWidget& d) {
        int set = 0;
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (!w->testAttribute(Qt::WA_SetCursor))
                continue;
            ++set;
            EXPECT_NE(std::find(prepared.begin(), prepared.end(), w->cursor().shape()), prepared.end())
                << w->metaObject()->className() << " " << w->cursor().shape();
        }
        EXPECT_GT(set, 0); // the size grip's at least
    };
    RunAndLook<TfrmGrafiek>([this] { ShowTestamentChart(*main, document); },
                            [&cursors](TfrmGrafiek& d) { cursors(d); });
    RunAndLook<TfrmStaafDiagramOvl1Ovl2enOvl12>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn8"); },
                                                [&cursors](TfrmStaafDiagramOvl1Ovl2enOvl12& d) { cursors(d); });
    RunAndLook<TfrmGrafisch>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn1"); },
                             [&cursors](TfrmGrafisch& d) { cursors(d); });
}

TEST_F(ChartEntryPointsTest, EveryButtonOpensItsChartAndEscLeavesTheCaseAsItWas)
{
    DocumentModified = false;
    const TMvarsData before = Mvars;
    RunAndLook<TfrmGrafiek>([this] { ShowTestamentChart(*main, document); },
                            [](TfrmGrafiek& d) {
                                ChartWindowTest::Grab(d, "entry_grafiek");
                                QTest::mouseClick(d.cbxVorm[4], Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
                                EXPECT_TRUE(DocumentModified);
                            });
    for (const char* button : {"SpecBtn2", "SpecBtn3"})
        RunAndLook<TfrmStaafDiagramOvl1>(
            [this, button] { EXPECT_TRUE(ShowScenarioChart(*main, document, reportState, button)); },
            [](TfrmStaafDiagramOvl1& d) { EXPECT_EQ(Canvas(d).Bars->count(), 4); });
    RunAndLook<TfrmStaafDiagramOvl2>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn6"); },
                                     [](TfrmStaafDiagramOvl2& d) { EXPECT_EQ(Canvas(d).Bars->count(), 4); });
    RunAndLook<TfrmStaafDiagramOvl1Ovl2enOvl12>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn8"); },
                                                [](TfrmStaafDiagramOvl1Ovl2enOvl12& d) {
                                                    EXPECT_EQ(Canvas(d).Sets[2]->count(), 4);
                                                    EXPECT_EQ(GrafiekTitel, kConclusionAxisTitle);
                                                });
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(std::memcmp(&before.ScenarioResultaten, &Mvars.ScenarioResultaten, sizeof before.ScenarioResultaten), 0);
    EXPECT_FALSE(ShowScenarioChart(*main, document, reportState, "SpecBtn5"));
}

TEST_F(ChartEntryPointsTest, TimelinesSweepSetTheirTitleAndLeaveTheScenarioResults)
{
    std::vector<std::int32_t> conclusion;
    const auto totals = [&conclusion](TfrmStaafDiagramOvl1Ovl2enOvl12& d) {
        conclusion.clear();
        for (int i = 0; i < Canvas(d).Sets[2]->count(); ++i)
            conclusion.push_back(static_cast<std::int32_t>(Canvas(d).Sets[2]->at(i)));
    };
    RunAndLook<TfrmStaafDiagramOvl1Ovl2enOvl12>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn8"); },
                                                totals);
    const std::vector<std::int32_t> alone = conclusion;
    ASSERT_EQ(alone.size(), 4u);

    RunAndLook<TfrmGrafisch>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn4"); },
                             [](TfrmGrafisch& d) {
                                 ChartWindowTest::Grab(d, "entry_tijdlijn1");
                                 EXPECT_EQ(GrafiekTitel.str().rfind("Aantal jaar na 2022 van eerste overlijden (bij "
                                                                    "tweede overlijden in ",
                                                                    0),
                                           0u);
                                 EXPECT_GT(Canvas(d).Lines()[0]->count(), 1);
                             });
    RunAndLook<TfrmGrafisch>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn1"); },
                             [](TfrmGrafisch& d) {
                                 EXPECT_EQ(GrafiekTitel, kYearsBetweenAxisTitle);
                                 EXPECT_EQ(Canvas(d).Lines()[0]->count(), 40);
                                 EXPECT_EQ(d.ChartTitle(),
                                           QStringLiteral("Totaal te betalen erf-/schenkbelasting: Jan / Marie"));
                             });
    RunAndLook<TfrmStaafDiagramOvl1Ovl2enOvl12>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn8"); },
                                                totals);
    EXPECT_EQ(conclusion, alone);
}

// "Conclusie" hands the chart the report's state it was given: its export for the conclusions report is recorded
// there, in the state's texts folder (the bare main window has none of its own).
TEST_F(ChartEntryPointsTest, TheConclusionChartRecordsItsExportInTheReportStateItIsHanded)
{
    const testsupport::TempDir texts;
    const std::string folder = texts.path().string() + "/";
    reportState.TextsFolder = folder;
    RunAndLook<TfrmStaafDiagramOvl1Ovl2enOvl12>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn8"); },
                                                [](TfrmStaafDiagramOvl1Ovl2enOvl12& d) {
                                                    ChartWindowTest::Click(d.chkBoxPrinten);
                                                    ChartWindowTest::Click(d.spbSluiten);
                                                });
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(reportState.ChartInConclusionsFlag);
    EXPECT_EQ(reportState.TextsFolder, folder);
    EXPECT_TRUE(std::filesystem::exists(texts.path() / reportState.ChartExportFileName));
}

// A timeline sweep runs on a copy of the case in a context of its own: the live case keeps every byte but the
// timeline it draws, which is the one a sweep of a copy gives, and the program's context is as it was.
TEST_F(ChartEntryPointsTest, ASweepLeavesTheCaseAndTheProgramContextAsTheyWere)
{
    const auto context = ContextBytes(CurrentCalc());
    for (const char* button : {"SpecBtn4", "SpecBtn1"}) {
        SCOPED_TRACE(button);
        const auto before = std::make_unique<TMvarsData>(Mvars);
        const auto expected = std::make_unique<TMvarsData>(Mvars);
        auto own = std::make_unique<CalcContext>(CurrentCalc());
        std::int32_t horizon = 0;
        if (std::string_view(button) == "SpecBtn4")
            CaseCalc{*expected, *own}.SweepDeathSplit(horizon);
        else
            CaseCalc{*expected, *own}.SweepYearsBetweenDeaths();
        RunAndLook<TfrmGrafisch>(
            [this, button] { ShowScenarioChart(*main, document, reportState, button); },
            [&expected](TfrmGrafisch& d) {
                EXPECT_EQ(std::memcmp(&d.Swept().Tijdlijn, &expected->Tijdlijn, sizeof expected->Tijdlijn), 0);
                for (int s = 1; s <= kScenarios; ++s) {
                    const auto points = TimelinePoints(*expected, s, d.Amounts());
                    ASSERT_EQ(Canvas(d).Lines()[static_cast<std::size_t>(s - 1)]->count(),
                              static_cast<int>(points.size()))
                        << s;
                }
            });
        EXPECT_EQ(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0);
        EXPECT_TRUE(ContextBytes(CurrentCalc()) == context);
    }
}

// Every chart draws the case of the document it is handed, not the program's: here a document of its own on another
// couple with two scenarios in use, beside the program's case of four. The program's case and context keep every
// byte, and so does the handed document's context (the timeline sweeps a copy).
TEST_F(ChartEntryPointsTest, EveryChartDrawsTheCaseOfTheDocumentItIsHanded)
{
    const auto record = std::make_unique<TMvarsData>(Mvars);
    record->Str40[str40::NaamOuder1] = "Piet";
    record->Str40[str40::NaamOuder2] = "Anna";
    record->Scenarios[3].TestamentCode = 0;
    record->Scenarios[4].TestamentCode = 0;
    const auto context = std::make_unique<CalcContext>(CurrentCalc());
    ProgramCaseDocument own(*record, *context);
    const auto program = std::make_unique<TMvarsData>(Mvars);
    const auto programContext = ContextBytes(CurrentCalc());
    const auto ownContext = ContextBytes(*context);
    ASSERT_NE(FirstDeathTitle(*record), FirstDeathTitle(Mvars));

    RunAndLook<TfrmGrafiek>([this, &own] { ShowTestamentChart(*main, own); },
                            [&record](TfrmGrafiek& d) {
                                EXPECT_EQ(d.ChartTitle().toStdString(), TestamentFormTitle(*record, d.Regime()));
                            });
    RunAndLook<TfrmStaafDiagramOvl1>([this, &own] { ShowScenarioChart(*main, own, reportState, "SpecBtn2"); },
                                     [&record](TfrmStaafDiagramOvl1& d) {
                                         EXPECT_EQ(d.ChartTitle().toStdString(), FirstDeathTitle(*record));
                                         EXPECT_EQ(Canvas(d).Bars->count(), 2);
                                     });
    RunAndLook<TfrmStaafDiagramOvl2>([this, &own] { ShowScenarioChart(*main, own, reportState, "SpecBtn6"); },
                                     [&record](TfrmStaafDiagramOvl2& d) {
                                         EXPECT_EQ(d.ChartTitle().toStdString(), SecondDeathTitle(*record));
                                         EXPECT_EQ(Canvas(d).Bars->count(), 2);
                                     });
    RunAndLook<TfrmStaafDiagramOvl1Ovl2enOvl12>(
        [this, &own] { ShowScenarioChart(*main, own, reportState, "SpecBtn8"); },
        [](TfrmStaafDiagramOvl1Ovl2enOvl12& d) { EXPECT_EQ(Canvas(d).Sets[2]->count(), 2); });
    RunAndLook<TfrmGrafisch>([this, &own] { ShowScenarioChart(*main, own, reportState, "SpecBtn1"); },
                             [&record](TfrmGrafisch& d) {
                                 EXPECT_EQ(d.ChartTitle().toStdString(), TimelineTitle(*record));
                                 EXPECT_TRUE(d.cbxScenario[2]->isVisible());
                                 EXPECT_FALSE(d.cbxScenario[3]->isVisible());
                                 EXPECT_EQ(std::string(d.Swept().Str40[str40::NaamOuder1].view()), "Piet");
                             });
    EXPECT_EQ(std::memcmp(&Mvars, program.get(), sizeof(TMvarsData)), 0);
    EXPECT_TRUE(ContextBytes(CurrentCalc()) == programContext);
    EXPECT_TRUE(ContextBytes(*context) == ownContext);
}

// A parent alone: the timeline names one death and offers no marital property regime to choose; with a partner
// both are back.
TEST_F(ChartEntryPointsTest, TheTimelineOfOneDeathNamesOneDeathAndNoRegime)
{
    Str40[str40::NaamOuder2] = "";
    Str40[str40::GebDatumOuder2] = "";
    Str40[str40::GeslachtOuder2] = "";
    ProgramCase().CalcScenarios();
    RunAndLook<TfrmGrafisch>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn4"); },
                             [](TfrmGrafisch& d) {
                                 EXPECT_EQ(d.windowTitle(),
                                           QStringLiteral("Belasting na overlijden in de loop van de tijd"));
                                 EXPECT_FALSE(d.spbHuwVoorw->isVisible());
                                 EXPECT_FALSE(d.spbGemVanGoed->isVisible());
                             });
    LoadCase();
    RunAndLook<TfrmGrafisch>([this] { ShowScenarioChart(*main, document, reportState, "SpecBtn4"); },
                             [](TfrmGrafisch& d) {
                                 EXPECT_EQ(d.windowTitle(),
                                           QStringLiteral("Belasting na twee overlijdens in de loop van de tijd"));
                                 EXPECT_TRUE(d.spbHuwVoorw->isVisible());
                                 EXPECT_TRUE(d.spbGemVanGoed->isVisible());
                             });
}

} // namespace
