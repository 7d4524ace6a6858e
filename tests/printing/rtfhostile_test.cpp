// The RTF reader with inputs that once went wrong: one format per run of equal characters (not per character),
// font entries without their ";", and the editor opening files that are no RTF files at all.
#include "platform/TwoPhase.h"
#include "printing/RtfReader.h"
#include "printing/rtf_Editor.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/testsupport.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Collects every fragment of every block, in document order, as its text and character format. Qt
// keeps a single fragment for a run of neighbouring characters with the same format, so the tests
// can count runs rather than characters. A block's end also ends a run.
std::vector<std::pair<QString, QTextCharFormat>> Fragments(const QTextDocument& doc)
{
    std::vector<std::pair<QString, QTextCharFormat>> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
    return runs;
}

// The two bold groups "{\b vet}" and "{\b  nog vet}" join into one run: the space after "\b" only
// ends the control word, so the second group's text is " nog vet". The last run's "\b0" finds bold
// already off, so the only changes are plain to bold, back to plain, to Courier and red, and back
// again.
TEST(RtfReaderRuns, EqualCharactersShareOneFragmentAndChangesStartANewOne)
{
    RtfContent content;
    std::string error;
    ASSERT_TRUE(ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "gewoon {\\b vet}{\\b  nog vet} {\\f1\\cf1 rood}\\b0 eind\\par}",
                        content, &error))
        << error;
    const auto runs = Fragments(*content.body);
    // The runs are "gewoon ", "vet nog vet", " ", "rood" and "eind". If each group made its own
    // fragment, the bold text alone would give two.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].first, QStringLiteral("gewoon "));
    EXPECT_EQ(runs[1].first, QStringLiteral("vet nog vet"));
    EXPECT_EQ(runs[1].second.fontWeight(), QFont::Bold);
    // The space between the groups takes the outer format again, so its weight is normal.
    EXPECT_EQ(runs[2].first, QStringLiteral(" "));
    EXPECT_EQ(runs[2].second.fontWeight(), QFont::Normal);
    EXPECT_EQ(runs[3].first, QStringLiteral("rood"));
    // "\f1" picks the font table's entry numbered 1, and "\cf1" picks colour-table entry 1, which
    // is the first one after the leading ";", here 255, 0, 0.
    EXPECT_EQ(runs[3].second.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(runs[3].second.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(runs[4].first, QStringLiteral("eind"));
    // Once the group closes, the font goes back to the outer "\f0", and no colour is set any more.
    EXPECT_EQ(runs[4].second.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // With no colour set, the foreground has no brush, rather than a brush in black.
    EXPECT_EQ(runs[4].second.foreground().style(), Qt::NoBrush);
}

// The three tables give fonts without a closing ";", with trailing spaces, and as entries that are
// not in their own braces. Each document is read, written back with WriteRtf and read again, and
// both reads must give the same runs with the same fonts.
TEST(RtfReaderRuns, FontNameWithoutItsSemicolonSurvivesARoundTrip)
{
    for (const char* table : {"{\\fonttbl{\\f0 Arial   }}", "{\\fonttbl{\\f0 Arial}{\\f1 Courier New  }}",
                              "{\\fonttbl\\f0 Arial \\f1 Courier New;}"}) {
        SCOPED_TRACE(table);
        RtfContent first;
        std::string error;
        ASSERT_TRUE(ReadRtf(std::string("{\\rtf1") + table + "\\f0 een {\\f1 twee}\\par}", first, &error)) << error;
        RtfContent second;
        ASSERT_TRUE(ReadRtf(WriteRtf(first), second, &error)) << error;
        const auto a = Fragments(*first.body);
        const auto b = Fragments(*second.body);
        // Equal counts first, so the loop below can index both lists.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].first, b[i].first);
            EXPECT_EQ(a[i].second.fontFamilies(), b[i].second.fontFamilies());
        }
        // The trailing spaces are not part of the name, so entry 0 reads as "Arial" in every
        // table.
        EXPECT_EQ(a[0].second.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    }
}

// The fakes stand in for the message box, the file dialogs and the printer service. Members are
// built in declaration order and destroyed in reverse, so the editor goes before the fakes.
class RtfEditorHostileFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any PDF the printer fake makes lands in the test's temporary folder.
        printers.Fake().pdfPath = (dir.path() / "printer.pdf").string();
        editor.reset(CreateTwoPhase<TRTFEdit>());
    }
    testsupport::TempDir dir;
    FakeMessageBox boxes;
    ScopedFakeFileDialogs files;
    ScopedFakePrinterService printers;
    TwoPhasePtr<TRTFEdit> editor;
};

// A FIFO without a writer, a device and a huge sparse file: each is refused with a Dutch message before anything
// is read (the FIFO would block, the device and the huge file fill the memory), and no document is added.
TEST_F(RtfEditorHostileFiles, NoRtfFilesAreRefusedAtOnce)
{
    const fs::path fifo = dir.path() / "pijp.rtf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path device = dir.path() / "nul.rtf";
    // The link gives the ".rtf" name to a character device that never reaches its end.
    fs::create_symlink("/dev/zero", device);
    const fs::path huge = dir.path() / "groot.rtf";
    {
        std::ofstream(huge, std::ios::binary) << "{\\rtf1 ";
    }
    // The file is stretched to 1 << 30 bytes (1 GiB) by the truncate call. It has only its first 7
    // bytes written, so it takes almost no disk space but is far above the 8 MB limit.
    ASSERT_EQ(::truncate(huge.c_str(), off_t{1} << 30), 0);
    struct Case
    {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {{fifo, "Dit is geen gewoon bestand (maar bijvoorbeeld een apparaat of pijp)"},
                          {device, "Dit is geen gewoon bestand (maar bijvoorbeeld een apparaat of pijp)"},
                          {huge, "Het bestand is te groot (meer dan 8 MB)"}};
    const std::size_t before = editor->Documents.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // The fake file dialog answers the next open with this path.
        files.Fake().answers.push_back(c.path.string());
        const int shown = boxes.Count();
        editor->OpenDoc1Click();
        // Each refused file shows exactly one message box.
        ASSERT_EQ(boxes.Count(), shown + 1);
        EXPECT_EQ(boxes.Last().text, "Fout bij openen van " + c.path.string() + ": " + c.reason);
        EXPECT_EQ(editor->Documents.size(), before);
    }
}

} // namespace
