/*
 * Checks the print settings file. WinPrinterLees reads it into a StoredPrintSettings, and Apply
 * copies the Settings into the engine. WinPrinterCalc then derives fonts, indent, shading, rule
 * character and texts from them. Out-of-range values are clamped only in the engine; writing back
 * with WritePrintSettingsFile keeps them, along with unknown keys and the keys of groups switched
 * off. A save replaces the file with a single rename, and a failure to save is reported in a
 * message box. Each test gets its own engine, temporary folder and captured message boxes.
 */
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

class PrintSettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Aims stored at the temporary folder and file name, so PrintSettingsPath(stored) is the
        // file WriteFile writes.
        stored.Folder = dir.path().string();
        stored.FileName = "Zorpa2022.prs";
    }
    // Binary mode so the \r\n line ends reach the file as written.
    void WriteFile(const std::string& text) { std::ofstream(dir.path() / "Zorpa2022.prs", std::ios::binary) << text; }
    std::string FileText()
    {
        std::string bytes;
        // EXPECT rather than ASSERT because the helper returns a value; on failure it returns an
        // empty string.
        EXPECT_TRUE(ReadWholeFile(PrintSettingsPath(stored), bytes));
        return bytes;
    }
    // Reads the file and applies it, as a report section does.
    TPrintEngine& Apply()
    {
        // Order matters: WinPrinterCalc works on the engine's Settings, so the read values must be
        // copied in before it runs.
        WinPrinterLees(stored);
        PrintEngine().Settings = stored.Settings;
        WinPrinterCalc(PrintEngine());
        return guard.Engine();
    }
    TPrintEngine& PrintEngine() { return guard.Engine(); }

    prtest::OwnEngine guard;
    // The print settings of the test's own.
    StoredPrintSettings stored;
    testsupport::TempDir dir;
    // Every message box shown during the test lands here; checking a count of 0 shows that nothing
    // was reported.
    FakeMessageBox boxes;
};

TEST_F(PrintSettingsFile, NoFileGivesTheDefaults)
{
    // A missing file is not an error: the defaults apply and no box is shown.
    const TPrintEngine& e = Apply();
    EXPECT_EQ(stored.Settings.HetFont, "Arial");
    EXPECT_EQ(e.StandardFont.name, "Arial");
    EXPECT_EQ(e.StandardFont.size, 10);
    EXPECT_EQ(e.IndentText, std::string(8, ' '));
    EXPECT_EQ(e.ShadeLevel, 224);
    EXPECT_TRUE(e.CurrencySigns);
    EXPECT_EQ(CurrencySymbol(PrintEngine(), 1), "\x80");
    EXPECT_EQ(e.NihilText, "NIHIL");
    EXPECT_EQ(stored.Settings.RKopIB, "Toelichting inkomen 2021");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PrintSettingsFile, ReadsEveryKeyAndIgnoresOthers)
{
    // NulAfdruk=0 turns ZeroBlank on and Nihilprint=0 makes the nil text "0". LijnSoort=2 gives
    // '=', and the unknown key Onbekend is skipped without a message.
    WriteFile("[Printer]\r\nValSymAfdruk=1\r\nHetFont=Courier New\r\nNulAfdruk=0\r\nNihilprint=0\r\nLijnSoort=2\r\n"
              "SubKopKapitaal=1\r\nOnbekend=5\r\nRKopVB=Tweede kop\r\n");
    TPrintEngine& e = Apply();
    EXPECT_EQ(CurrencySymbol(PrintEngine(), 1), "E");
    EXPECT_EQ(e.StandardFont.name, "Courier New");
    EXPECT_TRUE(e.ZeroBlank);
    EXPECT_EQ(e.NihilText, "0");
    EXPECT_EQ(e.LineChar, '=');
    EXPECT_TRUE(e.SubHeadingCapitals);
    EXPECT_EQ(stored.Settings.RKopVB, "Tweede kop");
    // The indent is cleared so the check looks only at the amount line's own fields, where the
    // symbol "E" must appear as a field.
    e.IndentText.clear();
    AddLabelAmount(PrintEngine(), "Bedrag", 10, 7);
    EXPECT_NE(e.PendingLines.back().find("\x02\x0E"
                                         "E\x0F"),
              std::string::npos);
}

// Hand-edited values: used within range, kept in the file as they stand.
TEST_F(PrintSettingsFile, OutOfRangeValuesAreClampedWhereUsed)
{
    // LinkerM=20 keeps LeftMargin at 20 but caps the indent at 15 spaces, and RasterZ=-7 gives
    // 192. Sizes of 0 or below fall back to 10, 10 and 12, and the bold sub heading is 2 above the
    // sub heading, 14.
    WriteFile("[Printer]\r\nLinkerM=20\r\nRasterZ=-7\r\nStandaardGr=0\r\nKop1Gr=-4\r\nSubKopGr=0\r\n");
    const TPrintEngine& e = Apply();
    EXPECT_EQ(e.IndentText, std::string(15, ' '));
    EXPECT_EQ(e.LeftMargin, 20);
    EXPECT_EQ(e.ShadeLevel, 192);
    EXPECT_EQ(e.StandardFont.size, 10);
    EXPECT_EQ(e.Heading1Font.size, 10);
    EXPECT_EQ(e.SubHeadingFont.size, 12);
    EXPECT_EQ(e.BoldSubHeadingFont.size, 14);

    // A negative margin gives no indent; RasterZ=9 also gives 192.
    WriteFile("[Printer]\r\nLinkerM=-2\r\nRasterZ=9\r\n");
    EXPECT_EQ(Apply().IndentText, "");
    EXPECT_EQ(guard.Engine().ShadeLevel, 192);

    // Written back, the file still holds -2 and 9 as they were read.
    WritePrintSettingsFile(stored);
    IniFile file(PrintSettingsPath(stored));
    EXPECT_EQ(file.ReadInteger("Printer", "LinkerM", 0), -2);
    EXPECT_EQ(file.ReadInteger("Printer", "RasterZ", 0), 9);
}

// Hostile sizes in a hand-edited file: the largest 32-bit numbers give the largest font, never an overflow.
TEST_F(PrintSettingsFile, HugeFontSizesAreClampedWhereUsed)
{
    // Sizes up to the largest 32-bit value all end at kMaxFontSize, 73 does too, and 72 stays 72
    // for the page heading. The bold sub heading is kMaxFontSize + 2.
    WriteFile("[Printer]\r\nStandaardGr=1073741824\r\nKop1Gr=2147483647\r\nKop2Gr=73\r\nSubKopGr=2147483647\r\n"
              "PaginaKopGr=72\r\n");
    const TPrintEngine& e = Apply();
    EXPECT_EQ(e.StandardFont.size, kMaxFontSize);
    EXPECT_EQ(e.Heading1Font.size, kMaxFontSize);
    EXPECT_EQ(e.Heading2Font.size, kMaxFontSize);
    EXPECT_EQ(e.SubHeadingFont.size, kMaxFontSize);
    EXPECT_EQ(e.BoldSubHeadingFont.size, kMaxFontSize + 2);
    EXPECT_EQ(e.PageHeadingFont.size, 72);
    EXPECT_EQ(boxes.Count(), 0);

    // The file keeps what it held.
    WritePrintSettingsFile(stored);
    EXPECT_EQ(IniFile(PrintSettingsPath(stored)).ReadInteger("Printer", "SubKopGr", 0), 2147483647);
}

TEST_F(PrintSettingsFile, ShadingAndRules)
{
    struct Case
    {
        const char* file;
        int shade;
        char lineChar;
    };
    // RasterZ 0, 1 and 3 give 255, 240 and 192, while -2 gets the default 224. LijnSoort 0 and -1
    // give a space, 1 gives '-' and 2 gives '='.
    const Case cases[] = {
        {"RasterZ=0\r\nLijnSoort=0", 255, ' '},
        {"RasterZ=1\r\nLijnSoort=-1", 240, ' '},
        {"RasterZ=3\r\nLijnSoort=1", 192, '-'},
        {"RasterZ=-2\r\nLijnSoort=2", 224, '='},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(std::string("[Printer]\r\n") + c.file + "\r\n");
        const TPrintEngine& e = Apply();
        EXPECT_EQ(e.ShadeLevel, c.shade);
        EXPECT_EQ(e.LineChar, c.lineChar);
    }
}

// With ReportHeadings and OfficeName off, their keys keep the file's values despite the changes in
// memory, while LinkerM, changed to 3, is written. Wysiwyg is written as 1 although the old file
// lacked it.
TEST_F(PrintSettingsFile, GroupsOffLeaveTheirKeys)
{
    WriteFile("[Printer]\r\nRKopIB=Eigen kop\r\nRKopVB=Tweede\r\ndefRKopIB=Standaard\r\nKantNaamErboven=0\r\n");
    WinPrinterLees(stored);
    stored.Settings.RKopIB = "Gewijzigd";
    stored.Settings.RKopVB = "Ook";
    stored.Settings.KantNaamErboven = 1;
    stored.Settings.LinkerM = 3;
    stored.Groups[static_cast<int>(PrintSettingsGroup::ReportHeadings)] = false;
    stored.Groups[static_cast<int>(PrintSettingsGroup::OfficeName)] = false;
    WritePrintSettingsFile(stored);
    IniFile file(PrintSettingsPath(stored));
    EXPECT_EQ(file.ReadString("Printer", "RKopIB", ""), "Eigen kop");
    EXPECT_EQ(file.ReadString("Printer", "RKopVB", ""), "Tweede");
    EXPECT_EQ(file.ReadString("Printer", "defRKopIB", ""), "Standaard");
    EXPECT_EQ(file.ReadInteger("Printer", "KantNaamErboven", 9), 0);
    EXPECT_EQ(file.ReadInteger("Printer", "LinkerM", 0), 3);
    EXPECT_EQ(file.ReadInteger("Printer", "Wysiwyg", 0), 1);
}

// Every key in one replacement of the file, as the program's settings are written: a failure cannot leave old and
// new keys mixed.
TEST_F(PrintSettingsFile, ASaveReplacesTheFileOnce)
{
    WriteFile("[Printer]\r\nEigen=1\r\nLinkerM=9\r\n");
    // Counts IN_MOVED_TO events for the file: exactly one means the save wrote elsewhere and
    // renamed into place once.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO), 0);
    SetPrintSettingsDefaults(stored);
    stored.Groups.fill(true);
    WritePrintSettingsFile(stored);
    int replacements = 0;
    // Aligned for inotify_event so the reinterpret_cast below reads a properly aligned header.
    alignas(inotify_event) char buffer[8192];
    // The descriptor is non-blocking, so read returns -1 once the queued events are drained, which
    // ends the loop.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (std::string(event->name) == "Zorpa2022.prs")
                ++replacements;
            // Events vary in length: the fixed header plus len bytes of name.
            p += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(replacements, 1);
    IniFile file(PrintSettingsPath(stored));
    // The unknown key Eigen survives the save; LinkerM takes the stored value rather than the old
    // 9.
    EXPECT_EQ(file.ReadInteger("Printer", "Eigen", 0), 1);
    EXPECT_EQ(file.ReadInteger("Printer", "LinkerM", 9), stored.Settings.LinkerM);
    EXPECT_EQ(file.ReadString("Printer", "HetFont", ""), "Arial");
}

TEST_F(PrintSettingsFile, WriteToAnUnusableFolderIsReported)
{
    std::ofstream(dir.path() / "gewoon-bestand") << "x";
    // A folder below an ordinary file cannot be created, so saving must fail.
    stored.Folder = (dir.path() / "gewoon-bestand" / "sub").string();
    SetPrintSettingsDefaults(stored);
    SavePrintSettings(stored);
    ASSERT_EQ(boxes.Count(), 1);
    // rfind with position 0 checks that the box text starts with the expected prefix; the full
    // text is printed on failure.
    EXPECT_EQ(boxes.Texts()[0].rfind("Fout bij opslag afdrukinstellingen:\r\n", 0), 0u) << boxes.Texts()[0];
}

} // namespace

// The page of the printer last printed on is kept in a section of its own; a page no printer can have counts as none.
TEST_F(PrintSettingsFile, ThePrinterPageIsKeptBesideTheSettings)
{
    WinPrinterLees(stored);
    // A file without a page section gives no page.
    EXPECT_FALSE(stored.Page.has_value());
    stored.Page = PrinterPage{600, 100, 120, 4700, 6800, true};
    // Only the page is written; reading again returns it unchanged and leaves the settings at
    // their defaults.
    WritePrinterPage(stored);
    WinPrinterLees(stored);
    ASSERT_TRUE(stored.Page.has_value());
    EXPECT_EQ(*stored.Page, (PrinterPage{600, 100, 120, 4700, 6800, true}));
    EXPECT_EQ(stored.Settings.HetFont, "Arial") << "the settings stay as they were";

    // Each of these sections, including one lacking Links and Boven and one with a non-numeric
    // Resolutie, must read as no page and raise no message box.
    const char* const unusable[] = {
        "Resolutie=50\r\nLinks=0\r\nBoven=0\r\nBreedte=100\r\nHoogte=100\r\n",
        "Resolutie=600\r\nLinks=-1\r\nBoven=0\r\nBreedte=100\r\nHoogte=100\r\n",
        "Resolutie=600\r\nLinks=0\r\nBoven=0\r\nBreedte=0\r\nHoogte=100\r\n",
        "Resolutie=600\r\nBreedte=100\r\nHoogte=100\r\n",
        "Resolutie=twaalf\r\nLinks=0\r\nBoven=0\r\nBreedte=100\r\nHoogte=100\r\n",
    };
    for (const char* section : unusable) {
        SCOPED_TRACE(section);
        WriteFile(std::string("[Printer]\r\nWysiwyg=1\r\n[Printerpagina]\r\n") + section);
        WinPrinterLees(stored);
        EXPECT_FALSE(stored.Page.has_value());
    }
    EXPECT_EQ(boxes.Count(), 0);
}
