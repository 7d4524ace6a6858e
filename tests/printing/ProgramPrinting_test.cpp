// What the program keeps of printing between runs, and the page writer each run has of its own.
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "tests/printing/ProgramReportFixture.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ProgramPrintingTest : public ProgramReportTest
{
protected:
    ProgramPrintingTest()
    {
        ProgramPrintSettings().Folder = dir.path().string() + "/";
        ProgramPrintSettings().FileName = "Zorpa2022.prs";
        ReadProgramPrintSettings();
        LoadSample();
        NameSample();
    }

    testsupport::TempDir dir;
};

TEST_F(ProgramPrintingTest, EveryRunPrintsOnAWriterOfItsOwnWhichEndsWithItsOutputClosed)
{
    std::vector<const TPrintEngine*> printedOn;
    m_engine.Outputs() = [this, &printedOn](TPrintEngine& e) {
        printedOn.push_back(&e);
        EXPECT_EQ(m_engine.RunInProgress(), &e);
        return std::make_unique<prtest::RecordingOutput>(*m_log);
    };
    ASSERT_TRUE(::RunSection(aoWettelijkeVerdeling));
    const int pagesOfTheFirst = m_engine.Ended().at(0).PagesStarted;
    ASSERT_TRUE(::RunSummarySection());

    const std::vector<EndedWriter>& ended = m_engine.Ended();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(printedOn, (std::vector<const TPrintEngine*>{ended[0].Writer, ended[1].Writer}));
    EXPECT_EQ(m_engine.RunInProgress(), nullptr);
    for (const EndedWriter& writer : ended) {
        EXPECT_FALSE(writer.Output);
        EXPECT_FALSE(writer.Outputopen);
        EXPECT_FALSE(writer.ReportOpen);
        EXPECT_EQ(writer.PrintOutputKind, OutputPrinter);
    }
    EXPECT_EQ(ended[0].PagesStarted, pagesOfTheFirst);
    EXPECT_GE(pagesOfTheFirst, 1);
}

// The builder's state is the program's: a run takes it as it is and what the run sets of it comes back, also for a
// writer kept over several runs (the preview's).
TEST_F(ProgramPrintingTest, WhatARunSetsOfTheBuilderComesBackAndAKeptWriterTakesItAnew)
{
    ReportBuilder().ScenarioSelection.clear();
    ASSERT_TRUE(::RunScenarioSection(true));
    EXPECT_EQ(ReportBuilder().ScenarioSelection, "1,2,3,4,5,6,7,8");
    EXPECT_TRUE(ReportBuilder().ConclusionsOnly);
    ASSERT_TRUE(::RunFormSection(aoOudBvWV));
    EXPECT_EQ(ReportBuilder().CurrentFormSection, aoOudBvWV);

    const std::unique_ptr<TPrintEngine> kept = ProgramPrinting().NewWriter();
    ReportBuilder().ScenarioSelection = "2";
    ASSERT_TRUE(ProgramPrinting().RunSection(*kept, aoScenarios));
    EXPECT_EQ(kept->Builder.ScenarioSelection, "2");
    EXPECT_FALSE(ReportBuilder().ConclusionsOnly);
    ReportBuilder().ScenarioSelection = "3";
    ASSERT_TRUE(ProgramPrinting().RunSection(*kept, aoScenarioConclusie));
    EXPECT_EQ(kept->Builder.ScenarioSelection, "3");
    EXPECT_TRUE(ReportBuilder().ConclusionsOnly);
    // The two runs on writers of their own ended them; the kept writer, given the host anew for its second run, goes
    // on.
    EXPECT_EQ(m_engine.Ended().size(), 2u);
}

// The settings dialog edits the program's settings in place: the next run on a kept writer prints with the edit.
TEST_F(ProgramPrintingTest, ASettingsEditReachesTheNextRunOnAKeptWriter)
{
    const std::unique_ptr<TPrintEngine> kept = ProgramPrinting().NewWriter();
    for (const int size : {9, 12}) {
        ProgramPrintSettings().Settings.StandaardGr = size;
        ASSERT_TRUE(ProgramPrinting().RunSection(*kept, aoIkOpa));
        EXPECT_EQ(kept->StandardFont.size, size);
    }
}

} // namespace
