// What the report core asks of its host: the output of a run, a picture file and a repaint after every line.
// Without a host the core makes no output and reads no picture; the run fails or goes on without the picture.
#include "base/ScopedOverride.h"
#include "printing/core/ReportHost.h"
#include "printing/core/WinPrIns.h"
#include "tests/printing/TmAfdrukFixture.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class ReportHostTest : public ReportBuilderTest
{
protected:
    ReportHost& Host() { return m_host; }
    // Installs Host() for the rest of the test; without an output of its own it keeps the test's recording one.
    void Install()
    {
        if (!m_host.MakeOutput)
            m_host.MakeOutput = PrintEngine().Host.MakeOutput;
        m_installed.emplace(PrintEngine().Host, m_host);
    }

private:
    ReportHost m_host;
    std::optional<ScopedOverride<ReportHost>> m_installed;
};

} // namespace

TEST_F(ReportHostTest, WithoutAHostARunHasNoOutput)
{
    const ScopedOverride<ReportHost> none(PrintEngine().Host, ReportHost{});
    LoadSample();
    EXPECT_FALSE(RunSection(1));
    EXPECT_FALSE(PrintEngine().Output);
}

TEST_F(ReportHostTest, TheHostMakesTheOutputOfEveryRun)
{
    prtest::RecordingOutput::Log hostLog;
    int made = 0;
    Host().MakeOutput = [&](TPrintEngine&) {
        ++made;
        return std::make_unique<prtest::RecordingOutput>(hostLog);
    };
    Install();
    LoadSample();
    EXPECT_TRUE(RunSection(1));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(hostLog.opens, 1);
    EXPECT_EQ(hostLog.closes, 1);
    EXPECT_FALSE(hostLog.pages.front().empty());
}

TEST_F(ReportHostTest, EveryLineSentLetsTheWindowRepaint)
{
    int repaints = 0;
    Host().LineSent = [&repaints] { ++repaints; };
    Install();
    LoadSample();
    EXPECT_TRUE(RunSection(1));
    int lines = 0;
    for (const auto& page : RawPages())
        lines += static_cast<int>(page.size());
    EXPECT_GT(lines, 0);
    EXPECT_EQ(repaints, lines);
}

TEST_F(ReportHostTest, TheChartPictureIsAskedForByItsPathOnlyWhenTheFileIsThere)
{
    std::vector<std::string> asked;
    Host().LoadPicture = [&asked](const std::string& path) -> std::shared_ptr<const ReportPicture> {
        asked.push_back(path);
        return nullptr;
    };
    Install();
    LoadSample();
    testsupport::TempDir dir;
    TReportBuilderState& b = ReportBuilder();
    b.TextsFolder = dir.path().string() + "/";
    b.ChartInConclusionsFlag = true;
    EXPECT_TRUE(RunScenarioSection(true));
    const std::vector<std::string> without = Lines();
    EXPECT_TRUE(asked.empty());

    // A file the host cannot read: the conclusions print as they did, without a picture.
    std::ofstream(b.TextsFolder + b.ChartExportFileName) << "geen plaatje";
    m_log->pages = {{}};
    EXPECT_TRUE(RunScenarioSection(true));
    EXPECT_EQ(asked, std::vector<std::string>{b.TextsFolder + b.ChartExportFileName});
    EXPECT_EQ(Lines(), without);
}
