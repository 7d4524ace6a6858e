// A scenario section of the realistic case through the outside readers: as RTF converted by LibreOffice and as
// PDF output, read back with poppler. Each column of amounts keeps its right edge within 0.5 pt.
#include "base/FileUtils.h"
#include "base/ScopeGuard.h"
#include "platform/IdleWork.h"
#include "printing/PdfPageDevice.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/printing/OutsideTools.h"
#include "tests/printing/ProgramReportFixture.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using prtest::RunTool;
using prtest::Tool;

// Right edges of the amounts with thousands separators, clustered by column (edges more than 3 pt apart are
// other columns); every column of several amounts keeps its edge within 0.5 pt.
void ExpectAmountColumns(const QString& pdftotext, const fs::path& pdf, const fs::path& html)
{
    RunTool(pdftotext,
            {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QString::fromStdString(html.string())});
    std::string text;
    ASSERT_TRUE(ReadWholeFile(html.string(), text));
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">"
                       "(-?[0-9.]+)</word>"));
    std::vector<double> xs;
    auto it = word.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.captured(2).contains(QLatin1Char('.')))
            xs.push_back(match.captured(1).toDouble());
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_GT(xs.size(), 50u);
    int columns = 0;
    for (std::size_t start = 0; start < xs.size();) {
        std::size_t end = start + 1;
        while (end < xs.size() && xs[end] - xs[end - 1] <= 3.0)
            ++end;
        if (end - start >= 5) {
            ++columns;
            EXPECT_LE(xs[end - 1] - xs[start], 0.5) << "right edges from " << xs[start] << " to " << xs[end - 1];
        }
        start = end;
    }
    EXPECT_GE(columns, 3);
}

// A PDF's bytes with the moments of writing zeroed.
std::string UndatedBytes(const fs::path& pdf)
{
    std::string read;
    EXPECT_TRUE(ReadWholeFile(pdf.string(), read));
    for (const char* key : {"/CreationDate (D:", "/ModDate (D:"})
        for (std::size_t at = read.find(key); at != std::string::npos; at = read.find(key, at + 1))
            for (std::size_t digit = at + std::strlen(key); digit < read.size() && read[digit] != ')'; ++digit)
                if (read[digit] >= '0' && read[digit] <= '9')
                    read[digit] = '0';
    return read;
}

} // namespace

class ReportRoundTrip : public ProgramReportTest
{
protected:
    ReportRoundTrip()
    {
        ProgramPrintSettings().Folder = dir.path().string();
        ProgramPrintSettings().FileName = "Zorpa2022.prs";
        m_engine.Outputs() = nullptr;
        LoadSample();
    }
    FakeMessageBox boxes;
    ScopedFakePrinterService printers;
    testsupport::TempDir dir;
};

TEST_F(ReportRoundTrip, ScenarioSectionAsPdf)
{
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (pdftotext.isEmpty())
        return;
    const fs::path pdf = dir.path() / "scenarios.pdf";
    m_engine.Engine().PrintOutputKind = OutputPdf;
    m_engine.Engine().OutputFileName = pdf.string();
    ASSERT_TRUE(RunScenarioSection(false));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    ExpectAmountColumns(pdftotext, pdf, dir.path() / "scenarios.html");
}

TEST_F(ReportRoundTrip, ScenarioSectionAsRtfThroughLibreOffice)
{
    const QString soffice = Tool("soffice", "libreoffice-writer-nogui");
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        return;
    const fs::path rtf = dir.path() / "scenarios.rtf";
    m_engine.Engine().PrintOutputKind = OutputRtf;
    m_engine.Engine().OutputFileName = rtf.string();
    ASSERT_TRUE(RunScenarioSection(false));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    const fs::path pdf = prtest::ConvertRtfToPdf(soffice, rtf, "soffice-profile-reports");
    ASSERT_TRUE(fs::exists(pdf));
    ExpectAmountColumns(pdftotext, pdf, dir.path() / "scenarios.html");
}

// The eleven sections of the realistic case painted side by side read as when made one by one, and every file is
// whole as qpdf checks it (cross references, streams, fonts).
TEST_F(ReportRoundTrip, ElevenSectionsPaintedSideBySideReadAsWhenMadeOneByOne)
{
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    const QString qpdf = Tool("qpdf", "qpdf");
    if (pdftotext.isEmpty() || qpdf.isEmpty())
        return;
    const auto file = [this](const char* kind, int section) {
        return dir.path() / (std::string(kind) + std::to_string(section) + ".pdf");
    };
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    for (int section = 1; section <= 11; ++section) {
        e.OutputFileName = file("los", section).string();
        ASSERT_TRUE(RunSection(section)) << section;
    }
    std::map<std::string, bool> made;
    {
        TPdfBatch batch;
        for (int section = 1; section <= 11; ++section) {
            e.OutputFileName = file("samen", section).string();
            ASSERT_TRUE(RunSection(section)) << section;
            EXPECT_FALSE(fs::exists(file("samen", section))) << "in place before the batch is finished";
        }
        made = batch.Finish();
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    ASSERT_EQ(made.size(), 11u);
    for (int section = 1; section <= 11; ++section) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(made[file("samen", section).string()]);
        std::string one;
        std::string side;
        for (const auto& [kind, text] : {std::pair{"los", &one}, std::pair{"samen", &side}}) {
            const fs::path txt = file(kind, section).replace_extension(".txt");
            RunTool(pdftotext, {QStringLiteral("-layout"), QString::fromStdString(file(kind, section).string()),
                                QString::fromStdString(txt.string())});
            ASSERT_TRUE(ReadWholeFile(txt.string(), *text));
        }
        EXPECT_GT(one.size(), 100u);
        EXPECT_EQ(side, one);
        for (const char* kind : {"los", "samen"})
            EXPECT_TRUE(RunTool(qpdf, {QStringLiteral("--check"), QString::fromStdString(file(kind, section).string())})
                            .contains(QStringLiteral("No syntax or stream encoding errors found")));
    }

    // A batch left unfinished leaves nothing behind.
    {
        TPdfBatch batch;
        e.OutputFileName = (dir.path() / "weg.pdf").string();
        ASSERT_TRUE(RunSection(1));
    }
    EXPECT_FALSE(fs::exists(dir.path() / "weg.pdf"));
}

// The painting threads prepared while the program is idle (the report's fonts loaded, a page written to nowhere)
// write a batch's files byte for byte as the files made one by one, the moment of writing aside.
TEST_F(ReportRoundTrip, ABatchOnThreadsPreparedWhileIdleWritesTheSameBytes)
{
    const auto file = [this](const char* kind, int section) {
        return dir.path() / (std::string(kind) + std::to_string(section) + ".pdf");
    };
    const auto bytes = UndatedBytes;
    constexpr std::array kSections = {1, 4, 9};
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    for (const int section : kSections) {
        e.OutputFileName = file("los", section).string();
        ASSERT_TRUE(RunSection(section)) << section;
    }
    PreparePdfPainting(e);
    std::map<std::string, bool> made;
    {
        TPdfBatch batch;
        for (const int section : kSections) {
            e.OutputFileName = file("samen", section).string();
            ASSERT_TRUE(RunSection(section)) << section;
        }
        made = batch.Finish();
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    for (const int section : kSections) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(made[file("samen", section).string()]);
        const std::string one = bytes(file("los", section));
        EXPECT_GT(one.size(), 1000u);
        EXPECT_TRUE(bytes(file("samen", section)) == one);
    }
}

// The painting threads prepared while the user does nothing, the module's load on the GUI thread included, wait
// while the user types: they start only once a quiet second has passed.
TEST_F(ReportRoundTrip, PdfPaintingPreparedWhileIdleWaitsWhileTheUserTypes)
{
    if (PdfPaintingPrepared())
        GTEST_SKIP() << "prepared by an earlier test of this process";
    const IdleWork input(nullptr);
    QWidget typedInto;
    PreparePdfPainting(m_engine.Engine());
    QElapsedTimer typing;
    typing.start();
    // From the last key typed: a busy machine may stretch the waits between keys.
    QElapsedTimer quiet;
    while (typing.elapsed() < 1500) {
        QTest::keyClick(&typedInto, Qt::Key_A);
        quiet.start();
        QTest::qWait(100);
        // Only a stall longer than the quiet time lets it begin between two keys.
        if (PdfPaintingPrepared()) {
            ASSERT_GE(quiet.elapsed(), IdleWork::kQuietMs - 150) << "after " << typing.elapsed() << " ms of typing";
            break;
        }
    }
    while (!PdfPaintingPrepared() && quiet.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(PdfPaintingPrepared());
    EXPECT_GE(quiet.elapsed(), IdleWork::kQuietMs - 150);
}

// A batch's files are painted on the kept painting threads, taking each file as it is composed: a batch of more files
// than threads still gives every file as when made one by one, and a batch right after it (before the idle turn that
// follows a batch) too.
TEST_F(ReportRoundTrip, MoreFilesInABatchThanPaintingThreadsAllArrive)
{
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (pdftotext.isEmpty())
        return;
    const auto text = [&pdftotext](const fs::path& pdf) {
        const fs::path txt = fs::path(pdf).replace_extension(".txt");
        RunTool(pdftotext, {QStringLiteral("-layout"), QString::fromStdString(pdf.string()),
                            QString::fromStdString(txt.string())});
        std::string read;
        EXPECT_TRUE(ReadWholeFile(txt.string(), read));
        return read;
    };
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    e.OutputFileName = (dir.path() / "los.pdf").string();
    ASSERT_TRUE(RunSection(9));
    const std::string one = text(dir.path() / "los.pdf");
    ASSERT_GT(one.size(), 100u);
    for (int batchNumber = 1; batchNumber <= 2; ++batchNumber) {
        SCOPED_TRACE(batchNumber);
        constexpr int kFiles = 14;
        const auto file = [this, batchNumber](int n) {
            return dir.path() / ("batch" + std::to_string(batchNumber) + "-" + std::to_string(n) + ".pdf");
        };
        TPdfBatch batch;
        for (int n = 1; n <= kFiles; ++n) {
            e.OutputFileName = file(n).string();
            ASSERT_TRUE(RunSection(9)) << n;
        }
        const std::map<std::string, bool> made = batch.Finish();
        ASSERT_EQ(made.size(), static_cast<std::size_t>(kFiles));
        for (int n = 1; n <= kFiles; ++n) {
            EXPECT_TRUE(made.at(file(n).string())) << n;
            EXPECT_EQ(text(file(n)), one) << n;
        }
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
}

// A file of a batch that cannot be put in place (its folder went while the batch ran) is reported under its own
// name with the system's reason, and the other files of the batch are in place all the same.
TEST_F(ReportRoundTrip, AFileOfABatchThatCannotBePutInPlaceLeavesTheOthers)
{
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    fs::create_directories(dir.path() / "twee");
    const std::vector<fs::path> files{dir.path() / "een.pdf", dir.path() / "twee" / "twee.pdf",
                                      dir.path() / "drie.pdf"};
    std::map<std::string, bool> made;
    {
        TPdfBatch batch;
        for (const fs::path& file : files) {
            e.OutputFileName = file.string();
            ASSERT_TRUE(RunSection(9)) << file;
        }
        fs::rename(dir.path() / "twee", dir.path() / "weg");
        made = batch.Finish();
    }
    ASSERT_EQ(made.size(), files.size());
    EXPECT_TRUE(made.at(files[0].string()));
    EXPECT_FALSE(made.at(files[1].string()));
    EXPECT_TRUE(made.at(files[2].string()));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text,
              "Bestand niet aangemaakt: \r\n" + files[1].string() + "\r\n" + SysErrorMessage(ENOENT));
    for (const fs::path& file : {files[0], files[2]}) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(file.string(), bytes)) << file;
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << file;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "weg" / "twee.pdf"));
}

// The files of a batch are checked and laid out as each run on its own: a folder that went after a file of the batch
// was begun there is made again for the next file, and a file whose standard font differs from the one before it is
// laid out by its own, byte for byte the file made alone.
TEST_F(ReportRoundTrip, TheFilesOfABatchAreCheckedAndLaidOutAsEachOnItsOwn)
{
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    const fs::path folder = dir.path() / "map";
    const fs::path first = folder / "een.pdf";
    const fs::path second = folder / "twee.pdf";
    std::map<std::string, bool> made;
    {
        TPdfBatch batch;
        e.OutputFileName = first.string();
        ASSERT_TRUE(RunSection(9));
        fs::rename(folder, dir.path() / "weg");
        e.OutputFileName = second.string();
        ASSERT_TRUE(RunSection(9));
        made = batch.Finish();
    }
    EXPECT_FALSE(made.at(first.string()));
    EXPECT_TRUE(made.at(second.string()));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Bestand niet aangemaakt: \r\n" + first.string() + "\r\n" + SysErrorMessage(ENOENT));
    EXPECT_EQ(UndatedBytes(second).substr(0, 5), "%PDF-");
    boxes.Clear();

    const std::array kSizes = {10, 14, 10};
    const auto file = [this](const char* kind, std::size_t n) {
        return dir.path() / (std::string(kind) + std::to_string(n) + ".pdf");
    };
    for (std::size_t n = 0; n < kSizes.size(); ++n) {
        ProgramPrintSettings().Settings.StandaardGr = kSizes[n];
        e.OutputFileName = file("los", n).string();
        ASSERT_TRUE(RunSection(9)) << n;
    }
    {
        TPdfBatch batch;
        for (std::size_t n = 0; n < kSizes.size(); ++n) {
            ProgramPrintSettings().Settings.StandaardGr = kSizes[n];
            e.OutputFileName = file("samen", n).string();
            ASSERT_TRUE(RunSection(9)) << n;
        }
        made = batch.Finish();
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    for (std::size_t n = 0; n < kSizes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(made.at(file("samen", n).string()));
        EXPECT_TRUE(UndatedBytes(file("samen", n)) == UndatedBytes(file("los", n)));
    }
    EXPECT_FALSE(UndatedBytes(file("los", 0)) == UndatedBytes(file("los", 1))) << "the size makes no difference";
}

// A standard font that is not there is asked about for every file of a batch, as for a run on its own: a file whose
// question is cancelled is not made, the others are, in a font that is there.
TEST_F(ReportRoundTrip, AMissingFontIsAskedAboutForEveryFileOfABatch)
{
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    ProgramPrintSettings().Settings.HetFont = "Geen Zulk Lettertype";
    const std::array kFiles = {dir.path() / "een.pdf", dir.path() / "twee.pdf", dir.path() / "drie.pdf"};
    boxes.Answer(mrOk);
    boxes.Answer(mrCancel);
    boxes.Answer(mrOk);
    std::map<std::string, bool> made;
    {
        TPdfBatch batch;
        for (std::size_t n = 0; n < kFiles.size(); ++n) {
            e.OutputFileName = kFiles[n].string();
            EXPECT_EQ(RunSection(9), n != 1) << n;
        }
        made = batch.Finish();
    }
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), kFiles.size());
    for (const std::string& text : texts)
        EXPECT_EQ(text.rfind("Het gekozen lettertype Geen Zulk Lettertype is niet beschikbaar. ", 0), 0u) << text;
    EXPECT_EQ(made.size(), 2u);
    EXPECT_TRUE(made.at(kFiles[0].string()));
    EXPECT_TRUE(made.at(kFiles[2].string()));
    EXPECT_FALSE(fs::exists(kFiles[1]));
}

// The shaping a batch keeps for the next while its threads stay never serves a text in a font it was not shaped in:
// batches one after another in other sizes and faces give each file byte for byte as made alone.
TEST_F(ReportRoundTrip, TheShapingKeptForTheNextBatchGivesEachFileAsMadeAlone)
{
    struct Font
    {
        const char* face;
        int size;
    };
    const std::array kFonts = {Font{"Liberation Sans", 10}, Font{"Liberation Sans", 14}, Font{"DejaVu Sans", 10},
                               Font{"DejaVu Serif", 12}, Font{"Liberation Sans", 10}};
    const auto file = [this](const char* kind, std::size_t n) {
        return dir.path() / (std::string(kind) + std::to_string(n) + ".pdf");
    };
    const auto use = [](const Font& font) {
        ProgramPrintSettings().Settings.HetFont = font.face;
        ProgramPrintSettings().Settings.StandaardGr = font.size;
    };
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    LetPdfSharedWorkGo();
    for (std::size_t n = 0; n < kFonts.size(); ++n) {
        use(kFonts[n]);
        e.OutputFileName = file("los", n).string();
        ASSERT_TRUE(RunSection(9)) << n;
    }
    PreparePdfPainting(e);
    for (std::size_t n = 0; n < kFonts.size(); ++n) {
        SCOPED_TRACE(n);
        use(kFonts[n]);
        TPdfBatch batch;
        e.OutputFileName = file("samen", n).string();
        ASSERT_TRUE(RunSection(9));
        EXPECT_TRUE(batch.Finish().at(e.OutputFileName));
        EXPECT_TRUE(UndatedBytes(file("samen", n)) == UndatedBytes(file("los", n)));
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_FALSE(UndatedBytes(file("los", 0)) == UndatedBytes(file("los", 1))) << "the size makes no difference";
    EXPECT_FALSE(UndatedBytes(file("los", 0)) == UndatedBytes(file("los", 2))) << "the face makes no difference";
}

// A batch's painting threads, with the fonts Qt keeps per thread, stay through the idle turns after it for the next
// batch, and end once no batch came for a while.
TEST_F(ReportRoundTrip, APdfBatchsThreadsStayForTheNextBatchAndEndWhenNoneCame)
{
    const auto threads = [] {
        return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    };
    const auto idleTurn = [] {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    };
    KeepPdfPaintingThreadsFor(1000);
    const ScopeExit keptAsInTheProgram([] { KeepPdfPaintingThreadsFor(kPdfPaintingKeptMs); });
    TPrintEngine& e = m_engine.Engine();
    e.PrintOutputKind = OutputPdf;
    const auto batchOf = [&](int files, const std::string& name) {
        TPdfBatch batch;
        for (int n = 1; n <= files; ++n) {
            e.OutputFileName = (dir.path() / (name + std::to_string(n) + ".pdf")).string();
            EXPECT_TRUE(RunSection(9)) << n;
        }
        for (const auto& [file, made] : batch.Finish())
            EXPECT_TRUE(made) << file;
    };
    // What the first run starts once (Qt's own helper threads) stays; its painting thread ends.
    batchOf(1, "eerst");
    for (int turn = 0; turn < 30; ++turn)
        idleTurn();
    const auto before = threads();
    batchOf(6, "samen");
    for (int turn = 0; turn < 3; ++turn)
        idleTurn();
    EXPECT_GT(threads(), before) << "the painting threads are there after the idle turns";
    // An ended thread leaves the system's list a moment after it has been waited for.
    for (int turn = 0; turn < 80 && threads() != before; ++turn)
        idleTurn();
    EXPECT_EQ(threads(), before);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
}
