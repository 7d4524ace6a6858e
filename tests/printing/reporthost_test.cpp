// The program's report host: the standard outputs, pictures read from file and the chart in the conclusions.
// Every test of this program runs with it installed, as the program does.
#include "base/cp1252.h"
#include "printing/ReportCanvasQt.h"
#include "printing/ReportHostQt.h"
#include "printing/core/WinPrIns.h"
#include "programcase/ProgramCase.h"
#include "tests/printing/ProgramReportFixture.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <fstream>
#include <memory>

namespace {

// Installs the host before the first test of the binary runs and, after the last one, sets an
// empty host in its place; the value SetReportHost returns is discarded.
class ReportHostEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { InstallReportHost(); }
    void TearDown() override { static_cast<void>(SetReportHost({})); }
};

// The pointer exists only so the registration runs during static initialisation, before main
// starts the tests; gtest owns the environment object from here on.
[[maybe_unused]] ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new ReportHostEnvironment);

} // namespace

// LoadPicture gets the name in cp1252, while the file on disk was saved under its Unicode name, so
// the host must convert the path before opening it. The other two files show that a file that does
// not decode and a file that is absent both give null, not an empty picture.
TEST(QtReportHostTest, ReadsPicturesByTheirCp1252Path)
{
    TVynPdfWriter pdf;
    const ReportHost host = QtReportHost(pdf);
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    // "grafiek\xE9.bmp" in cp1252 is "grafieké.bmp" on disk.
    ASSERT_TRUE(image.save(QString::fromStdString(folder) + QStringLiteral("grafiek\u00E9.bmp"), "BMP"));
    // This file has a picture's extension but holds text, so loading it must fail on its content,
    // not on its name.
    std::ofstream(folder + "kapot.bmp") << "geen plaatje";

    const std::shared_ptr<const ReportPicture> read = host.LoadPicture(folder + "grafiek\xE9.bmp");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(ImageOf(*read), nullptr);
    EXPECT_EQ(ImageOf(*read)->size(), QSize(20, 10));
    EXPECT_EQ(host.LoadPicture(folder + "kapot.bmp"), nullptr);
    EXPECT_EQ(host.LoadPicture(folder + "ontbreekt.bmp"), nullptr);

    // A texts folder whose name cp1252 lacks is kept with its path escapes.
    const QString greek = QString::fromStdString(folder) + QStringLiteral("\u03A9mega \u6587\u4EF6");
    // SystemPathToCp1252 gives the folder in cp1252, with escapes for the characters cp1252 lacks.
    // LoadPicture must turn those escapes back into the real name to find the picture inside.
    ASSERT_TRUE(QDir().mkpath(greek));
    ASSERT_TRUE(image.save(greek + QStringLiteral("/ChartExport.bmp"), "BMP"));
    const std::shared_ptr<const ReportPicture> escaped =
        host.LoadPicture(SystemPathToCp1252(greek.toStdString()) + "/ChartExport.bmp");
    ASSERT_NE(escaped, nullptr);
    ASSERT_NE(ImageOf(*escaped), nullptr);
    EXPECT_EQ(ImageOf(*escaped)->size(), QSize(20, 10));
}

// Kind 3 is one the host has no output for, so MakeOutput yields null rather than a default
// output.
TEST(QtReportHostTest, MakesNoOutputForAnUnknownKind)
{
    TPrintEngine engine;
    engine.PrintOutputKind = 3;
    TVynPdfWriter pdf;
    EXPECT_EQ(QtReportHost(pdf).MakeOutput(engine), nullptr);
}

// This class has no members. The suite gets its own name, and the sample, engine and builder all
// come from ProgramReportTest.
class ReportSectionTest : public ProgramReportTest
{};

namespace {

// Records pictures besides lines.
class PictureOutput final : public ReportOutput
{
public:
    // Keeps a reference, so the vector must outlive every output the factory makes; the test's
    // local vector does.
    explicit PictureOutput(std::vector<int>& pictures) : m_pictures(pictures) {}
    // A page length is set so the engine can lay out pages; returning true lets the run go on.
    bool Open(TPrintEngine& engine) override
    {
        engine.LinesPerPage = 60;
        return true;
    }
    void RenderLine(const std::string& /*line*/) override {}
    bool Close() override { return true; }
    // Only the percentage is kept. Each call adds one entry, so the vector's size counts the
    // pictures drawn.
    void DrawPicture(int percentage, int /*y*/, const ReportPicture& /*picture*/, double /*scale*/) override
    {
        m_pictures.push_back(percentage);
    }

private:
    std::vector<int>& m_pictures;
};

} // namespace

// Three runs of the same section. With the flag set but no ChartExport.bmp in the texts folder,
// nothing is drawn. Once the file is there, one picture is drawn at 10 percent. With the flag
// cleared the file is ignored, so the count stays at one.
TEST_F(ReportSectionTest, ChartPictureInTheConclusions)
{
    LoadSample();
    testsupport::TempDir dir;
    std::vector<int> pictures;
    // Each run gets a fresh output, but all of them write to the same vector, so entries build up
    // over the three runs.
    m_engine.Outputs() = [&pictures](TPrintEngine&) { return std::make_unique<PictureOutput>(pictures); };
    TReportBuilderState& b = ReportBuilder();
    // The trailing slash matters: the picture's path is the folder with the file name appended, as
    // the save below builds it.
    b.TextsFolder = dir.path().string() + "/";
    b.ChartInConclusionsFlag = true;
    EXPECT_TRUE(RunScenarioSection(true));
    EXPECT_TRUE(pictures.empty());

    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(b.TextsFolder + "ChartExport.bmp"), "BMP"));
    EXPECT_TRUE(RunScenarioSection(true));
    EXPECT_EQ(pictures, std::vector<int>{10});

    b.ChartInConclusionsFlag = false;
    EXPECT_TRUE(RunScenarioSection(true));
    EXPECT_EQ(pictures.size(), 1u);
}
