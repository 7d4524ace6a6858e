#pragma once

#include <array>
#include <cstdint>
#include <string>

// The print settings: one program-wide record kept in an INI file of its own (section "Printer"), and the step
// that turns it into the print engine's fonts and options. Values read from the file are kept as they stand and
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

// The program's record, the groups (all on at start) and the file's place. The folder comes from the settings key
// "Afdrukinstellingen"; the name is "printer.prs" until start-up sets "Zorpa2022.prs".
extern PrintSettings ThePrintSettings;
extern std::array<bool, static_cast<int>(PrintSettingsGroup::Count)> PrintSettingsGroups;
extern std::string PrintSettingsFolder; // cp1252
extern std::string PrintSettingsFileName; // cp1252
// The default of "RKopIB": the value of "defRKopIB" once read, else "Toelichting inkomen " + the base year.
extern std::string DefaultRKopIB;

// The path of the settings file: the folder with a trailing "/" + the name.
[[nodiscard]] std::string PrintSettingsPath();
void SetPrintSettingsDefaults();
// Reads the file into the record (every key with its default); the defaults when there is no file.
void ReadPrintSettingsFile();
// Writes "Wysiwyg" and the keys of every group that is on. Throws std::runtime_error with EnsureDir's message when
// the folder cannot be made or written, IniFileError when the file cannot be written.
void WritePrintSettingsFile();
// WritePrintSettingsFile; an error is shown ("Fout bij opslag afdrukinstellingen:").
void SavePrintSettings();
// Reads the settings file into the engine; a failure is shown ("Fout bij inlezen afdrukinstellingen:") and the
// record keeps what it held.
void WinPrinterLees();
// Applies the record to the print engine (fonts, margins, currency, shading, rules).
void WinPrinterCalc(TPrintEngine& e);

// What the main-window base uses of the print settings. The framework's stand-ins take these when the application
// installs them (the main window is not built yet, so there is nothing to install into here).
struct PrintSettingsLink
{
    void (*winPrinterLees)();
    std::string* folder;
    std::string* fileName;
};
[[nodiscard]] PrintSettingsLink RealPrintSettingsLink();
