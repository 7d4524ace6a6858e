#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The print settings: a record kept in an INI file of its own (section "Printer"), and the step that turns it into
// the print engine's fonts and options. The program loads one at start and passes it on (StoredPrintSettings). Values read from the file are kept as they stand and
// written back unchanged; out-of-range values are brought into range where they are used (left margin 0..15,
// shading 0..3, a size of 0 or below counts as its level's default). Tested in tests/printing/core.

struct TPrintEngine;

struct PrintSettings
{
    std::string HetFont = "Arial"; // empty: not read yet
    std::string RKopIB;
    std::string RKopVB;
    std::int32_t Wysiwyg = 1;
    std::int32_t Nihilprint = 1;
    std::string EuroSymbool = "\x80";
    std::string GuldenSymbool = "\x83";
    std::int32_t RasterZ = 2;
    std::int32_t LinkerM = 8;
    std::int32_t BovenM = 4;
    std::int32_t OnderM = 4;
    std::int32_t StandaardGr = 10;
    std::int32_t Kop1Gr = 10;
    std::int32_t Kop2Gr = 10;
    std::int32_t SubKopGr = 12;
    std::int32_t PaginaKopGr = 10;
    std::int32_t LijnSoort = 1;
    std::int32_t LijnOnderGetal = 1;
    std::int32_t Kop1Vet = 1;
    std::int32_t Kop2Vet = 1;
    std::int32_t SubKopVet = 1;
    std::int32_t PaginaKopVet = 0;
    std::int32_t Kop1Cursief = 0;
    std::int32_t Kop2Cursief = 0;
    std::int32_t SubKopCursief = 1;
    std::int32_t PaginaKopCursief = 1;
    std::int32_t Kop1Onderstreept = 0;
    std::int32_t Kop2Onderstreept = 1;
    std::int32_t SubKopOnderstreept = 0;
    std::int32_t PaginaKopOnderstreept = 0;
    std::int32_t SubKopRechts = 1;
    std::int32_t SubKopKapitaal = 0;
    std::int32_t ValSymAfdruk = 2;
    std::int32_t NulAfdruk = 1;
    std::int32_t KantNaamErboven = 1;
};

// Clamped views of the record, as every user of it reads them.
[[nodiscard]] int EffectiveLeftMargin(const PrintSettings& s); // 0..15
[[nodiscard]] int EffectiveShading(const PrintSettings& s); // min(|RasterZ|, 3)
// A size of 0 or below counts as the level's default; a size above kMaxFontSize counts as kMaxFontSize.
inline constexpr std::int32_t kMaxFontSize = 72;
// The bold sub-heading is this many points larger than the sub-heading.
inline constexpr std::int32_t kBoldSubHeadingExtra = 2;
[[nodiscard]] int EffectiveSize(std::int32_t size, std::int32_t levelDefault);

// Which settings the settings dialog shows and the writer writes.
enum class PrintSettingsGroup : int {
    Font,
    LeftMargin,
    TopMargin,
    BottomMargin,
    Currency,
    ZeroAmounts,
    OfficeName,
    NilText,
    Shading,
    Lines,
    LinesUnderTotals,
    StandardText,
    ReportHeadings,
    Heading1,
    Heading2,
    SubHeading,
    PageHeader,
    Count
};

using PrintSettingsGroupSet = std::array<bool, static_cast<int>(PrintSettingsGroup::Count)>;

// The default of "RKopIB" before a file names one: "Toelichting inkomen " + the base year.
[[nodiscard]] std::string BaseDefaultRKopIB();
// The record of a missing file: every default, "RKopIB" the default heading.
[[nodiscard]] PrintSettings DefaultPrintSettings(const std::string& defaultRKopIB = BaseDefaultRKopIB());

// The page of the printer last printed on: its resolution and its printable area in its pixels. The preview and the
// editor output lay their pages out by it, so showing a report never starts the system's printing support.
struct PrinterPage
{
    int resolution = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool landscape = false;
    friend bool operator==(const PrinterPage&, const PrinterPage&) = default;
};
// A resolution of 72 to 10000 dpi, no negative margin and a printable area.
[[nodiscard]] bool IsUsablePrinterPage(const PrinterPage& page);

// The print settings as the program keeps them: the record, the groups the writer writes (all on at start) and the
// file's place. The folder comes from the settings key "Afdrukinstellingen"; the name is "printer.prs" until
// start-up sets "Zorpa2022.prs".
struct StoredPrintSettings
{
    // Not read yet: an empty font name (ReadIfUnread).
    PrintSettings Settings = [] {
        PrintSettings unread;
        unread.HetFont.clear();
        return unread;
    }();
    PrintSettingsGroupSet Groups = [] {
        PrintSettingsGroupSet all{};
        all.fill(true);
        return all;
    }();
    std::string Folder; // cp1252
    std::string FileName = "printer.prs"; // cp1252
    // The default of "RKopIB": the value of "defRKopIB" once read.
    std::string DefaultRKopIB = BaseDefaultRKopIB();
    // Section "Printerpagina" of the file; none before the first print.
    std::optional<PrinterPage> Page;
};

// The path of the settings file: the folder with a trailing "/" + the name.
[[nodiscard]] std::string PrintSettingsPath(const StoredPrintSettings& stored);
void SetPrintSettingsDefaults(StoredPrintSettings& stored);
// Reads the file into the record (every key with its default); the defaults when there is no file.
void ReadPrintSettingsFile(StoredPrintSettings& stored);
// Writes "Wysiwyg" and the keys of every group that is on. Throws std::runtime_error with EnsureDir's message when
// the folder cannot be made or written, IniFileError when the file cannot be written.
void WritePrintSettingsFile(const StoredPrintSettings& stored);
// Writes the section "Printerpagina" (stored.Page) alone. Throws as WritePrintSettingsFile does.
void WritePrinterPage(const StoredPrintSettings& stored);
// WritePrintSettingsFile; an error is shown ("Fout bij opslag afdrukinstellingen:").
void SavePrintSettings(const StoredPrintSettings& stored);
// Reads the settings file into the record; a failure is shown ("Fout bij inlezen afdrukinstellingen:") and the
// record keeps what it held.
void WinPrinterLees(StoredPrintSettings& stored);
// WinPrinterLees when the record was not read yet.
void ReadIfUnread(StoredPrintSettings& stored);
// Applies the engine's record (TPrintEngine::Settings) to the engine (fonts, margins, currency, shading, rules).
void WinPrinterCalc(TPrintEngine& e);
