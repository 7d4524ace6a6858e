/*
 * Reads, writes and applies the print settings kept in an INI file. kIntKeys ties each integer key
 * to its PrintSettings member, its default and its group. The reader loads every entry, while the
 * writer stores only those whose group is switched on in the stored Groups. The page geometry has
 * its own section: it is read with the settings but written separately by WritePrinterPage.
 * WinPrinterCalc turns a PrintSettings into the engine's margins, fonts, currency symbols, shading
 * and line characters, using the Effective helpers to bound stored values.
 */
#include "printing/core/WinPrInsSettings.h"

#include "base/EditionTexts.h"
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/wtAlg32.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinRtf.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr const char* kSection = "Printer";
constexpr const char* kPageSection = "Printerpagina";

// One integer setting: its key in the Printer section, the PrintSettings member it fills, the
// default passed when reading it, and the group that decides whether it is written.
struct IntKey
{
    const char* key;
    std::int32_t PrintSettings::*field;
    std::int32_t defaultValue;
    PrintSettingsGroup group;
};

// In the order in which the reader reads them (after "Wysiwyg", "defRKopIB", "Nihilprint", "HetFont" and the two
// symbols, which it reads first).
const IntKey kIntKeys[] = {
    {"LinkerM", &PrintSettings::LinkerM, 8, PrintSettingsGroup::LeftMargin},
    {"BovenM", &PrintSettings::BovenM, 4, PrintSettingsGroup::TopMargin},
    {"OnderM", &PrintSettings::OnderM, 4, PrintSettingsGroup::BottomMargin},
    {"LijnSoort", &PrintSettings::LijnSoort, 1, PrintSettingsGroup::Lines},
    {"LijnOnderGetal", &PrintSettings::LijnOnderGetal, 1, PrintSettingsGroup::LinesUnderTotals},
    {"RasterZ", &PrintSettings::RasterZ, 2, PrintSettingsGroup::Shading},
    {"StandaardGr", &PrintSettings::StandaardGr, 10, PrintSettingsGroup::StandardText},
    {"Kop1Gr", &PrintSettings::Kop1Gr, 10, PrintSettingsGroup::Heading1},
    {"Kop2Gr", &PrintSettings::Kop2Gr, 10, PrintSettingsGroup::Heading2},
    {"SubKopGr", &PrintSettings::SubKopGr, 12, PrintSettingsGroup::SubHeading},
    {"PaginaKopGr", &PrintSettings::PaginaKopGr, 10, PrintSettingsGroup::PageHeader},
    {"Kop1Vet", &PrintSettings::Kop1Vet, 1, PrintSettingsGroup::Heading1},
    {"Kop2Vet", &PrintSettings::Kop2Vet, 1, PrintSettingsGroup::Heading2},
    {"SubKopVet", &PrintSettings::SubKopVet, 1, PrintSettingsGroup::SubHeading},
    {"PaginaKopVet", &PrintSettings::PaginaKopVet, 0, PrintSettingsGroup::PageHeader},
    {"Kop1Cursief", &PrintSettings::Kop1Cursief, 0, PrintSettingsGroup::Heading1},
    {"Kop2Cursief", &PrintSettings::Kop2Cursief, 0, PrintSettingsGroup::Heading2},
    {"SubKopCursief", &PrintSettings::SubKopCursief, 1, PrintSettingsGroup::SubHeading},
    {"PaginaKopCursief", &PrintSettings::PaginaKopCursief, 1, PrintSettingsGroup::PageHeader},
    {"Kop1Onderstreept", &PrintSettings::Kop1Onderstreept, 0, PrintSettingsGroup::Heading1},
    {"Kop2Onderstreept", &PrintSettings::Kop2Onderstreept, 1, PrintSettingsGroup::Heading2},
    {"SubKopOnderstreept", &PrintSettings::SubKopOnderstreept, 0, PrintSettingsGroup::SubHeading},
    {"PaginaKopOnderstreept", &PrintSettings::PaginaKopOnderstreept, 0, PrintSettingsGroup::PageHeader},
    {"SubKopRechts", &PrintSettings::SubKopRechts, 1, PrintSettingsGroup::SubHeading},
    {"SubKopKapitaal", &PrintSettings::SubKopKapitaal, 0, PrintSettingsGroup::SubHeading},
    {"ValSymAfdruk", &PrintSettings::ValSymAfdruk, 2, PrintSettingsGroup::Currency},
    {"NulAfdruk", &PrintSettings::NulAfdruk, 1, PrintSettingsGroup::ZeroAmounts},
    {"KantNaamErboven", &PrintSettings::KantNaamErboven, 1, PrintSettingsGroup::OfficeName},
};

// Truncates to the given length, then strips trailing blanks and tabs. Text that is already short
// enough comes back untouched, blanks included. For example, cutting "ab cd" to 3 gives "ab".
std::string Cut(std::string text, std::size_t length)
{
    if (text.size() > length) {
        text.resize(length);
        // A cut after a blank would end in blanks that the file does not keep.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
    }
    return text;
}

bool GroupOn(const StoredPrintSettings& stored, PrintSettingsGroup group)
{
    // Groups is indexed by the enum value of the group.
    return stored.Groups[static_cast<std::size_t>(group)];
}

ReportFont MakeFont(const std::string& name, int size, std::int32_t bold, std::int32_t italic, std::int32_t underline)
{
    // Any nonzero stored flag counts as on.
    return ReportFont{name, size, bold != 0, italic != 0, underline != 0};
}

} // namespace

// Stored margins are bounded to 0..15: -3 gives 0 and 40 gives 15.
int EffectiveLeftMargin(const PrintSettings& s) { return std::clamp<std::int32_t>(s.LinkerM, 0, 15); }

int EffectiveShading(const PrintSettings& s)
{
    // Widening to 64 bits keeps the absolute value of the most negative int32 representable. The
    // cap of 3 keeps the result a valid index into the four shade levels: -2 gives 2 and 9 gives
    // 3.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(s.RasterZ));
    return static_cast<int>(std::min<std::int64_t>(magnitude, 3));
}

// A zero or negative size falls back to the level's default: a stored 0 with default 12 gives 12.
int EffectiveSize(std::int32_t size, std::int32_t levelDefault)
{
    // A hand-edited file may hold any 32-bit number; sizes beyond kMaxFontSize would overflow the half points and
    // the "+ 2" of the bold sub-heading.
    return std::min<std::int32_t>(size > 0 ? size : levelDefault, kMaxFontSize);
}

// The whole text is cut to 40 characters, the same length the reader allows.
std::string BaseDefaultRKopIB() { return std::string("Toelichting inkomen ").append(BaseYearText).substr(0, 40); }

bool IsUsablePrinterPage(const PrinterPage& page)
{
    // The reader's fallback values of resolution 0, origin -1 and size 0 all fail this test, so a
    // file without a page section yields no page.
    return page.resolution >= 72 && page.resolution <= 10000 && page.left >= 0 && page.top >= 0 && page.width > 0 &&
           page.height > 0;
}

PrintSettings DefaultPrintSettings(const std::string& defaultRKopIB)
{
    // Every member other than RKopIB keeps the value a default-built PrintSettings has.
    PrintSettings s;
    s.RKopIB = defaultRKopIB;
    return s;
}

std::string PrintSettingsPath(const StoredPrintSettings& stored)
{
    return IncludeTrailingSlash(stored.Folder) + stored.FileName;
}

void SetPrintSettingsDefaults(StoredPrintSettings& stored)
{
    stored.Settings = DefaultPrintSettings(stored.DefaultRKopIB);
}

void ReadPrintSettingsFile(StoredPrintSettings& stored)
{
    const std::string path = PrintSettingsPath(stored);
    // A missing file gives default settings and no page. Otherwise every field is read afresh,
    // with the default used for each absent key, and the result replaces the stored settings as a
    // whole.
    if (!FileExists(path)) {
        SetPrintSettingsDefaults(stored);
        stored.Page.reset();
        return;
    }
    IniFile file(path);
    PrintSettings s;
    s.Wysiwyg = file.ReadInteger(kSection, "Wysiwyg", 1);
    // Read before RKopIB because it is RKopIB's fallback. It goes straight into
    // stored.DefaultRKopIB, not into the settings being built.
    stored.DefaultRKopIB = Cut(file.ReadString(kSection, "defRKopIB", stored.DefaultRKopIB), 40);
    s.Nihilprint = file.ReadInteger(kSection, "Nihilprint", 1);
    s.HetFont = Cut(file.ReadString(kSection, "HetFont", "Arial"), 40);
    // Each symbol keeps only its first byte.
    s.EuroSymbool = Cut(file.ReadString(kSection, "EuroSymbool", "\x80"), 1);
    s.GuldenSymbool = Cut(file.ReadString(kSection, "GuldenSymbool", "\x83"), 1);
    // Values are taken as stored; the Effective helpers bound them later where WinPrinterCalc uses
    // them.
    for (const IntKey& k : kIntKeys)
        s.*k.field = file.ReadInteger(kSection, k.key, k.defaultValue);
    s.RKopIB = Cut(file.ReadString(kSection, "RKopIB", stored.DefaultRKopIB), 40);
    s.RKopVB = Cut(file.ReadString(kSection, "RKopVB", ""), 40);
    stored.Settings = s;
    // A page that cannot be a printer's counts as none: the standard page is used until the next print.
    PrinterPage page;
    page.resolution = file.ReadInteger(kPageSection, "Resolutie", 0);
    page.left = file.ReadInteger(kPageSection, "Links", -1);
    page.top = file.ReadInteger(kPageSection, "Boven", -1);
    page.width = file.ReadInteger(kPageSection, "Breedte", 0);
    page.height = file.ReadInteger(kPageSection, "Hoogte", 0);
    page.landscape = file.ReadInteger(kPageSection, "Liggend", 0) != 0;
    // The page is kept only if it passes IsUsablePrinterPage; otherwise it is replaced with none.
    stored.Page = IsUsablePrinterPage(page) ? std::optional<PrinterPage>(page) : std::nullopt;
}

void WritePrintSettingsFile(const StoredPrintSettings& stored)
{
    std::string message;
    // Throws runtime_error carrying EnsureDir's message when the folder cannot be made.
    if (!EnsureDir(stored.Folder, &message))
        throw std::runtime_error(message);
    IniFile file(PrintSettingsPath(stored));
    // Every key in one replacement of the file: a failure leaves the old file whole, never half the new keys.
    file.BeginHold();
    const PrintSettings& s = stored.Settings;
    // Wysiwyg is always written; every other key is written only when its group is on.
    file.WriteInteger(kSection, "Wysiwyg", s.Wysiwyg);
    if (GroupOn(stored, PrintSettingsGroup::Font))
        file.WriteString(kSection, "HetFont", s.HetFont);
    if (GroupOn(stored, PrintSettingsGroup::Currency)) {
        file.WriteInteger(kSection, "ValSymAfdruk", s.ValSymAfdruk);
        file.WriteString(kSection, "EuroSymbool", s.EuroSymbool);
        file.WriteString(kSection, "GuldenSymbool", s.GuldenSymbool);
    }
    if (GroupOn(stored, PrintSettingsGroup::NilText))
        file.WriteInteger(kSection, "Nihilprint", s.Nihilprint);
    // Currency keys are skipped here because ValSymAfdruk was already written together with the
    // symbols above.
    for (const IntKey& k : kIntKeys)
        if (GroupOn(stored, k.group) && k.group != PrintSettingsGroup::Currency)
            file.WriteInteger(kSection, k.key, s.*k.field);
    // The three heading texts are written only as a group.
    if (GroupOn(stored, PrintSettingsGroup::ReportHeadings)) {
        file.WriteString(kSection, "RKopIB", s.RKopIB);
        file.WriteString(kSection, "RKopVB", s.RKopVB);
        file.WriteString(kSection, "defRKopIB", stored.DefaultRKopIB);
    }
    file.EndHold();
}

void WritePrinterPage(const StoredPrintSettings& stored)
{
    // Writes only the Printerpagina section, and nothing when no page is known. It uses the same
    // folder check and held write as the settings.
    if (!stored.Page)
        return;
    std::string message;
    if (!EnsureDir(stored.Folder, &message))
        throw std::runtime_error(message);
    IniFile file(PrintSettingsPath(stored));
    file.BeginHold();
    const PrinterPage& page = *stored.Page;
    file.WriteInteger(kPageSection, "Resolutie", page.resolution);
    file.WriteInteger(kPageSection, "Links", page.left);
    file.WriteInteger(kPageSection, "Boven", page.top);
    file.WriteInteger(kPageSection, "Breedte", page.width);
    file.WriteInteger(kPageSection, "Hoogte", page.height);
    file.WriteInteger(kPageSection, "Liggend", page.landscape ? 1 : 0);
    file.EndHold();
}

void SavePrintSettings(const StoredPrintSettings& stored)
{
    // Writes only the settings, not the page. A failure is shown and swallowed, so the caller
    // cannot tell the save failed.
    try {
        WritePrintSettingsFile(stored);
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij opslag afdrukinstellingen:\r\n") + e.what(), false);
    }
}

void WinPrinterLees(StoredPrintSettings& stored)
{
    TraceMessage("WinPrinterLees");
    // Read errors are shown and swallowed. A failure partway can leave DefaultRKopIB already
    // replaced while Settings still holds the old values.
    try {
        ReadPrintSettingsFile(stored);
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Fout bij inlezen afdrukinstellingen:\r\n") + e.what(), TMsgDlgType::mtError, mbOK,
                       0);
    }
}

void ReadIfUnread(StoredPrintSettings& stored)
{
    // An empty HetFont marks the settings as unread, so a file that stores an empty font is read
    // again on every call.
    if (stored.Settings.HetFont.empty())
        WinPrinterLees(stored);
}

void WinPrinterCalc(TPrintEngine& e)
{
    // Derives the engine's layout from e.Settings. Any exception is shown, and fields set before
    // it keep their new values.
    try {
        const PrintSettings& s = e.Settings;
        // 0 blanks every symbol except index 0 and turns signs off, 1 uses letters, and 2 uses
        // single-byte codes. Any other value leaves the previous symbols and flag untouched.
        switch (s.ValSymAfdruk) {
        case 0:
            e.CurrencySigns = false;
            for (std::size_t k = 1; k < e.CurrencySymbols.size(); ++k)
                e.CurrencySymbols[k] = " ";
            break;
        case 1:
            e.CurrencySigns = true;
            e.CurrencySymbols = {"", "E", "f", "$", "L", "Y", "o"};
            break;
        case 2:
            e.CurrencySigns = true;
            e.CurrencySymbols = {"", "\x80", "\x83", "$", "\xA3", "\xA5", "\xA4"};
            break;
        default:
            break;
        }
        e.LeftMargin = s.LinkerM;
        // Without report margins the page gets a fixed 2 top lines and no bottom lines. OpenOutput
        // still reserves at least the output's own bottom reserve.
        e.TopLines = e.UseReportMargins ? s.BovenM : 2;
        e.BottomLines = e.UseReportMargins ? s.OnderM : 0;
        // LeftMargin takes the stored value as is, but the indent uses the bounded one, so a
        // margin of 40 indents by 15 blanks.
        e.IndentText = Blanks(EffectiveLeftMargin(s));
        // Only exactly 1 turns Wysiwyg on.
        e.Wysiwyg = s.Wysiwyg == 1;
        e.RtfWriter->SetSettings(s);
        e.ZeroBlank = s.NulAfdruk == 0;
        e.NihilText = s.Nihilprint != 0 ? "NIHIL" : "0";
        e.RuleChar = '~';
        static constexpr int kShade[] = {255, 240, 224, 192};
        // Shading 0 to 3 picks 255, 240, 224 or 192; RasterZ -2 gives 224.
        e.ShadeLevel = kShade[EffectiveShading(s)];
        // 1 gives '-', 2 gives '=', and any other value a blank.
        e.LineChar = s.LijnSoort == 1 ? '-' : s.LijnSoort == 2 ? '=' : ' ';
        e.RuleStyle = s.LijnOnderGetal;
        // A size that is not positive falls back to 10 for the standard text, both headings and
        // the page heading, and to 12 for the sub-heading.
        const int standard = EffectiveSize(s.StandaardGr, 10);
        const int sub = EffectiveSize(s.SubKopGr, 12);
        e.ConfiguredFont = s.HetFont;
        e.StandardFont = MakeFont(s.HetFont, standard, 0, 0, 0);
        // The bold sub-heading is kBoldSubHeadingExtra larger than the already bounded sub-heading
        // size.
        e.BoldSubHeadingFont = MakeFont(s.HetFont, sub + kBoldSubHeadingExtra, 1, 0, 0);
        e.Heading1Font = MakeFont(s.HetFont, EffectiveSize(s.Kop1Gr, 10), s.Kop1Vet, s.Kop1Cursief, s.Kop1Onderstreept);
        e.Heading2Font = MakeFont(s.HetFont, EffectiveSize(s.Kop2Gr, 10), s.Kop2Vet, s.Kop2Cursief, s.Kop2Onderstreept);
        e.SubHeadingFont = MakeFont(s.HetFont, sub, s.SubKopVet, s.SubKopCursief, s.SubKopOnderstreept);
        e.PageHeadingFont = MakeFont(s.HetFont, EffectiveSize(s.PaginaKopGr, 10), s.PaginaKopVet, s.PaginaKopCursief,
                                     s.PaginaKopOnderstreept);
        e.SubHeadingCapitals = s.SubKopKapitaal != 0;
        e.SubHeadingRight = s.SubKopRechts != 0;
    } catch (const std::exception& ex) {
        ShowMessageBox(std::string("Fout bij het berekenen van de afdrukindeling\n\r") + ex.what(),
                       TMsgDlgType::mtError, mbOK, 0);
    }
}
