// A fresh install on an empty home folder: the real main window's texts folder does not exist yet, and the two
// roads that write into it (the print dialog's external editor, the chart's export for the conclusions) make it.
#include "app/charts/ScenarioCharts.h"
#include "app/mainwindow/tmMain.h"
#include "app/printing/TmPrintDialogs.h"
#include "base/FileUtils.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "platform/TwoPhase.h"
#include "printing/AfdrukDlg.h"
#include "printing/core/TmAfdruk.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The real main window; the test binary's own arguments are no document.
class FreshHomeMain final : public TfTmMain
{
public:
    explicit FreshHomeMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
};

void ClickBox(QWidget* box)
{
    // A failed ASSERT here returns only from ClickBox, so the calling test keeps running after the
    // failure is reported.
    ASSERT_NE(box, nullptr);
    // Clicks 6 pixels from the left edge at half the height, toward the box's indicator rather
    // than its label.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class FreshHomeFoldersTest : public apptest::ProgramWindowTest
{
protected:
    // The case is cleared both before and after, so each test starts from an empty case and leaves
    // none behind.
    FreshHomeFoldersTest() { ClearCase(); }
    ~FreshHomeFoldersTest() override
    {
        // main is null unless start() ran.
        if (main != nullptr)
            DestroyTwoPhase(main);
        // Delivers events still queued by the window before the case is cleared.
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }
    void start()
    {
        main = CreateTwoPhase<FreshHomeMain>();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        // Clicks and keys below need the window to be the active one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        apptest::settle();
    }

    FreshHomeMain* main = nullptr;
};

} // namespace

TEST_F(FreshHomeFoldersTest, ExternalEditorAndChartExportCreateTheTextsFolder)
{
    start();
    LoadRealisticCase();
    AddSampleScenarios(false);
    ProgramCase().RecalcCase(ClaimRates::Derive);
    ProgramCase().CalcScenarios();
    const std::string texts = main->TextsFolder();
    // A starts-with check: the texts folder must lie inside the fresh home folder.
    ASSERT_EQ(texts.rfind(root + "/", 0), 0u) << texts;

    // The print dialog's external-editor road.
    fs::remove_all(texts);
    {
        TwoPhasePtr<TAfdrukDlg> dialog(CreateTwoPhase<TAfdrukDlg>());
        dialog->Context = PrintContextOf(*main, ProgramDocument(), ProgramPrinting());
        dialog->show();
        dialog->SectionBox(8)->setChecked(true);
        ClickBox(dialog->findChild<QCheckBox*>(QStringLiteral("UseExtEditor1")));
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbBestand")), Qt::LeftButton);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        // The fake shell records each file it is asked to open instead of launching an editor, so
        // exactly one file is expected.
        ASSERT_EQ(shell.Fake().opened.size(), 1u);
        const std::string made = shell.Fake().opened.front();
        EXPECT_EQ(made.rfind(texts, 0), 0u) << made;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(made, bytes));
        // The written file must start with the RTF header.
        EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
        // A second click clears the external-editor box again.
        ClickBox(dialog->findChild<QCheckBox*>(QStringLiteral("UseExtEditor1")));
        dialog->hide();
    }
    // Runs deletions deferred while the dialog closed, before the chart window is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The chart's "Printen op conclusie" export.
    fs::remove_all(texts);
    auto* chart = CreateTwoPhase<TfrmStaafDiagramOvl1Ovl2enOvl12>(nullptr, ProgramDocument());
    // The chart is created directly, so the flag and the report builder's address (as an integer)
    // are set here.
    chart->StartedCorrectly = true;
    chart->InitParam = reinterpret_cast<std::intptr_t>(&ReportBuilder());
    chart->show();
    QCoreApplication::processEvents();
    ClickBox(chart->chkBoxPrinten);
    // Closing with the print box ticked is what exports the chart into the texts folder.
    QTest::mouseClick(chart->spbSluiten, Qt::LeftButton);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_TRUE(ReportBuilder().ChartInConclusionsFlag);
    EXPECT_TRUE(fs::exists(fs::path(texts) / ReportBuilder().ChartExportFileName));
    chart->hide();
    DestroyTwoPhase(chart);
    QCoreApplication::processEvents();
}
