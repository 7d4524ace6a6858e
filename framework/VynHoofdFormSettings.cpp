// The main window's settings: the settings object and the network settings file, the keys read at start, the
// option switches, and the colour schemes.
#include "framework/VynHoofdForm.h"

#include "base/EditionTexts.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/StrTypesText.h"
#include "base/VynErrors.h"
#include "base/VynSHFolder.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "framework/FormMetrics.h"
#include "framework/NbTabset.h"
#include "framework/VynDirDlg.h"
#include "framework/VynForms.h"
#include "framework/VynPalette.h"
#include "framework/VynTreeView.h"
#include "gui/ControlWalk.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "platform/EventGuard.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QMetaObject>
#include <QPalette>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

// Set at the end of VerwerkIniBestand from Dir_DitJaar through ReadFolderSetting; without a usable
// setting it is the per-user documents root plus ProgramName.
std::string DocumentFolder;
// Set from Dir_VorigJaar in the same step; empty when neither the network file nor the local
// settings name a folder.
std::string PreviousYearFolder;

namespace {

// The error text for a failed write to the settings file; it names the path and asks whether the
// file is read-only.
std::string writeFailure(const std::string& path)
{
    return "Fout bij schrijven naar " + path + "\n\r" + "Is het bestand soms Alleen-lezen (Read-only)?";
}

} // namespace

// --- start-up trace ---

void TVynHoofdForm::StartupTrace(const std::string& step)
{
    // TraceOn comes from the LogTime key read in CreateIniBestanden, so steps before that read are
    // recorded only if it was already on.
    if (!TraceOn)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Each call stamps the previous entry with the milliseconds since that entry's mark. Example:
    // step A marked at 0 ms and step B at 12.4 ms turns A into "      12  A". The last step stays
    // unstamped.
    if (!m_trace.empty()) {
        const double ms = std::chrono::duration<double, std::milli>(now - m_traceMark).count();
        char buffer[16];
        // The time is rounded to whole milliseconds and right-aligned in eight characters, so the
        // column lines up in the trace.
        std::snprintf(buffer, sizeof buffer, "%8lld", static_cast<long long>(std::llround(ms)));
        m_trace.back() = std::string(buffer) + "  " + m_trace.back();
    }
    m_trace.push_back(step);
    m_traceMark = now;
}

// --- settings object ---

TKorvadinINI& TVynHoofdForm::IniBestand() const
{
    // Any use before CreateIniBestanden, or after m_ini is reset, throws instead of dereferencing
    // null.
    if (m_ini == nullptr)
        throw EVynFouten("Inibestand nog niet gecreeerd");
    return *m_ini;
}

std::string TVynHoofdForm::VersionText() const { return IniBestand().pc_Versienummer; }

std::string TVynHoofdForm::Section() const { return IniBestand().Toepassing; }

// The network file is opened first, then the local settings object is created and hooked up.
// InitIniConst must run before the checks, because it fills the version number. The LogTime switch
// is read last, so the trace of this step follows the earlier TraceOn.
void TVynHoofdForm::CreateIniBestanden()
{
    StartupTrace("TVynHoofdForm.CreateIniBestanden");
    SetNetworkIniFile(GetKorvadinNetwerkIniNaam());
    m_ini = std::make_unique<TKorvadinINI>();
    // A New or Open writes the record of the open case: the window does not wait for the disk for it. A write that
    // failed is told here on the window's thread; the end waits for what is on its way.
    m_ini->WriteBehind([this] {
        // The write-behind callback does not report directly; it queues the report onto the
        // window's thread through the Qt event loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                RunGuarded("TVynHoofdForm.ReportWriteFailure", [this] {
                    // By the time the queued call runs, m_ini may already be gone, so it is
                    // checked again here.
                    if (m_ini != nullptr)
                        m_ini->ReportWriteFailure();
                });
            },
            Qt::QueuedConnection);
    });
    // The folder dialogs share this settings object without owning it; m_ini keeps ownership.
    DirDlgSettings = m_ini.get();
    InitIniConst();
    // These checks only report. The start goes on with an empty name or version.
    if (ProgramName.empty())
        ShowErrorMessageFrom("InitIniConst", "De instellingen van het programma zijn onvolledig: de naam van het "
                                             "programma ontbreekt.");
    if (m_ini->pc_Versienummer.empty())
        ShowErrorMessageFrom("InitIniConst", "De instellingen van het programma zijn onvolledig: het versienummer "
                                             "ontbreekt.");
    TraceOn = m_ini->ReadBool(m_ini->Toepassing, "LogTime", false);
    AfterIniCreated();
}

// Both members are reset first, so an empty or missing file name leaves no network file and
// nothing writable.
void TVynHoofdForm::SetNetworkIniFile(const std::string& fileName)
{
    m_networkWritable = false;
    m_networkIni.reset();
    try {
        if (fileName.empty() || !FileExists(fileName))
            return;
        m_networkWritable = CanWriteToIniFile(fileName);
        m_networkIni = std::make_unique<IniFile>(fileName);
        // The authentication value is consulted only when ProviderType is set. A value of 3 or 4
        // then makes the file read-only for this program, even when the disk would allow writing.
        if (!m_networkIni->ReadString("Algemeen", "ProviderType", "").empty()) {
            const int authentication = m_networkIni->ReadInteger("Algemeen", "dbAuthentication", 0);
            if (authentication == 3 || authentication == 4)
                m_networkWritable = false;
        }
    } catch (const std::exception& e) {
        // On any failure the network file is dropped completely and only a warning is shown; the
        // start continues on local settings.
        m_networkIni.reset();
        m_networkWritable = false;
        ShowMessageBox(std::string("Fout bij cre") + '\xEB' + "ren KorvadinNetwerk.ini:\r\n" + e.what(),
                       TMsgDlgType::mtWarning, mbOK, 0);
    }
}

// Only the first 20 characters of the file version are kept.
void TVynHoofdForm::InitIniConst() { IniBestand().pc_Versienummer = GetFileVersion().substr(0, 20); }

std::string TVynHoofdForm::UserDocumentsRoot() const
{
    // The per-user documents folder, then a fixed subfolder and the edition year, always ending in
    // a slash.
    return IncludeTrailingSlash(GetMyDocumentsDir()) + "Korvadin/" + std::string(EditionYearText) + "/";
}

// No trailing slash is added after ProgramName, unlike the values ReadFolderSetting returns from
// the network file.
std::string TVynHoofdForm::DefaultDocumentFolder() const { return NormalizeDirPath(UserDocumentsRoot()) + ProgramName; }

// The network file wins only with a non-empty value that names an existing folder; that value gets
// a trailing slash. The local value is not checked for existence. An empty local value yields
// defaultValue.
std::string TVynHoofdForm::ReadFolderSetting(const std::string& section, const std::string& key,
                                             const std::string& defaultValue) const
{
    if (m_networkIni != nullptr) {
        const std::string network = m_networkIni->ReadString(section, key, "");
        if (!network.empty() && DirectoryExists(network))
            return IncludeTrailingSlash(network);
    }
    const std::string local = IniBestand().ReadDirectory(section, key);
    return local.empty() ? defaultValue : local;
}

void TVynHoofdForm::VerwerkIniBestand()
{
    StartupTrace("TVynHoofdForm.VerwerkIniBestand");
    TKorvadinINI& ini = IniBestand();
    const std::string section = ini.Toepassing;
    const std::string current = ini.pc_Versienummer;
    // The stored version defaults to the current one, so a first run compares equal and shows no
    // warning.
    const std::string stored = ini.ReadString(section, "Versie", current);
    // A warning appears only when the running version compares lower than the one stored; a newer
    // version passes silently.
    if (stored != current && CompareVersions(NormalizeVersion(current + "..."), NormalizeVersion(stored + "...")) < 0)
        ShowMessageBox("Het versienummer is lager dan dat van de laatst gebruikte of \r\nge\xEFnstalleerde versie van "
                       "dit programma. \r\n\r\nControleer of het programmabestand  niet twee keer op deze \r\n"
                       "computer voorkomt, bijvoorbeeld doordat de gebruikte \r\nsnelkoppeling geen echte "
                       "snelkoppeling is maar een kopie van \r\nhet programmabestand.  ",
                       TMsgDlgType::mtWarning, mbOK, 0);
    const ScreenInfo screen = CurrentScreenInfo();
    try {
        // Versie is written only after the comparison above, so the next start compares against
        // this run's version.
        ini.WriteString(section, "Naam", ini.VolledigeNaam);
        ini.WriteString(section, "Programma_naam", ProgramFileName());
        ini.WriteInteger(section, "SchermPPI", screen.ppi);
        ini.WriteString(section, "SchermAfmeting", Cp1252FromQt(ScreenSizeText()));
        ini.WriteString(section, "Versie", current);
    } catch (const std::exception&) {
        // A failed write is reported with the file help context and the start continues.
        ShowMessageBox(writeFailure(ini.FileName()), TMsgDlgType::mtError, mbOK, FileHelpContext());
    }
    // The record of an unclean end belongs to the copy holding the lock: one beside it neither reads nor resets it.
    PreviousRunEndedNormally = !OwnsCrashRecord || ini.ReadBool(section, "Correct_afgesloten", true);
    DocumentLeftOpen = OwnsCrashRecord ? ini.ReadString(section, "Huidige_Bestand", "") : std::string();
    DocumentNumberLeftOpen = OwnsCrashRecord ? ini.ReadInteger(section, "Huidig_DocumentID", 0) : 0;
    // Lost changes count only after an unclean end.
    PreviousRunLostChanges = !PreviousRunEndedNormally && ini.ReadBool(section, "Wijzigingen_niet_opgeslagen", false);
    // Temporary files are cleaned up only for a document left open by an unclean end, under its
    // document extension.
    if (!PreviousRunEndedNormally && !DocumentLeftOpen.empty())
        RemoveLeftTempFiles(DocumentLeftOpen + "." + DocumentExtension());
    // The copies that ran beside it have records of their own.
    if (OwnsCrashRecord)
        readCopyRecords();
    else
        openCopyRecord();
    try {
        if (OwnsCrashRecord) {
            // Written false at every owning start, so if this run dies the next start reads false
            // at the PreviousRunEndedNormally step.
            ini.WriteBool(section, "Correct_afgesloten", false);
            // Said once: a later unclean end is reported on its own.
            if (ini.ValueExists(section, "Wijzigingen_niet_opgeslagen"))
                ini.DeleteKey(section, "Wijzigingen_niet_opgeslagen");
        }
    } catch (const std::exception&) {
        ShowMessageBox(writeFailure(ini.FileName()), TMsgDlgType::mtError, mbOK, FileHelpContext());
    }
    // The marker must be on disk before anything can go wrong: a start that dies from here on is reported at the
    // next one. The keys above go along in the same write; the rest of the start's writes wait for its end.
    ini.WriteBatchNow();
    SetHelpBestand();
    // The printer and both folders are read after the help step, once the settings writes above
    // are on disk.
    SelectSavedPrinter();
    DocumentFolder = ReadFolderSetting(section, "Dir_DitJaar", DefaultDocumentFolder());
    PreviousYearFolder = ReadFolderSetting(section, "Dir_VorigJaar", "");
}

// The help is a folder of pages beside the help file name; either counts as the help being there.
static bool helpExists(const std::string& helpFile)
{
    // An empty name always counts as missing.
    return !helpFile.empty() && (FileExists(helpFile) || DirectoryExists(HelpFolderOf(helpFile)));
}

std::string TVynHoofdForm::GetHelpBestandsNaam()
{
    const std::string name = ProgramName + ".chm";
    // The help file beside the program is tried first. The stored Helpbestand is taken as is,
    // without checking that it exists.
    std::string candidate = IncludeTrailingSlash(ProgramDir()) + name;
    if (!helpExists(candidate))
        candidate = IniBestand().ReadString(Section(), "Helpbestand", "");
    // The user is asked to search only when both sources are empty. A No, or a cancelled file
    // choice, returns an empty name.
    if (candidate.empty() && ShowMessageBox("Kan het helpbestand niet vinden. \r\nWilt u het helpbestand zelf zoeken? ",
                                            TMsgDlgType::mtWarning, mbYes | mbNo, 0) == mrYes) {
        candidate = ChooseFile(name, "Helpbestand", "chm", 0, ProgramDir());
        // Only a chosen file is stored, so the next start finds it without asking.
        if (!candidate.empty())
            IniBestand().WriteString(Section(), "Helpbestand", candidate);
    }
    return candidate;
}

bool TVynHoofdForm::AskLocalHelpFolder(std::string& folder)
{
    TKorvadinINI& ini = IniBestand();
    const std::string defaultFolder = GetHelpDir();
    // HelpDir from the common section, else the default help folder.
    folder = ini.ReadDirectory("Algemeen", "HelpDir");
    if (folder.empty())
        folder = defaultFolder;
    // The loop ends on a cancelled folder dialog (false), on a local fixed drive, or on a Yes to
    // using a non-local folder; a No asks for a folder again.
    for (;;) {
        if (!VraagDir(folder, "Lokaal opslaggebied helpbestand", defaultFolder))
            return false;
        // Cleared on every choice, so IgnoreNetwerkHelp is set only when the user accepts a
        // non-local folder.
        ini.DeleteKey("Algemeen", "IgnoreNetwerkHelp");
        if (IsFixedDrive(folder))
            break;
        if (ShowMessageBox("Het gekozen opslaggebied bevindt zich niet op een lokale schijf. \r\n(" + folder + ")" +
                               "\r\n" + "De help kan dan alleen worden gebruikt in combinatie met een " + "\r\n" +
                               "speciale systeeminstelling. Wil u dit opslaggebied gebruiken? ",
                           TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes) {
            ini.WriteBool("Algemeen", "IgnoreNetwerkHelp", true);
            break;
        }
    }
    // A folder equal to the default is not stored; the key is deleted, so later calls follow
    // GetHelpDir.
    if (SamePath(folder, defaultFolder))
        ini.DeleteKey("Algemeen", "HelpDir");
    else
        ini.WriteDirectory("Algemeen", "HelpDir", folder);
    return true;
}

void TVynHoofdForm::SetHelpBestand()
{
    try {
        std::string help = GetHelpBestandsNaam();
        // A help file that is missing or already on a local fixed drive is used as found.
        if (help.empty() || IsFixedDrive(help)) {
            m_helpOnNetwork = false;
        } else {
            m_helpOnNetwork = true;
            TKorvadinINI& ini = IniBestand();
            // The target folder is tried in order: HelpDir, then the folder of the stored
            // Helpbestand, then GetHelpDir.
            std::string folder = ini.ReadDirectory("Algemeen", "HelpDir");
            if (folder.empty()) {
                const std::string chosen = ini.ReadString(Section(), "Helpbestand", "");
                folder = chosen.empty() ? std::string() : ExtractDirPart(chosen);
            }
            if (folder.empty())
                folder = GetHelpDir();
            const std::string name = ExtractNamePart(help);
            // Copying happens without asking when the folder is local or the user earlier accepted
            // a network folder.
            if (IsFixedDrive(folder) || ini.ReadBool("Algemeen", "IgnoreNetwerkHelp", false)) {
                help = CopyIfNewer(help, folder);
            } else {
                ShowMessageBox("Om de help te kunnen raadplegen moet het helpbestand (" + name + ") " + "\r\n" +
                                   "op een lokale schijf staan. Selecteer in het volgende scherm een lokaal " + "\r\n" +
                                   "opslaggebied waarheen het helpbestand kan worden verplaatst. ",
                               TMsgDlgType::mtInformation, mbOK, 0);
                // When the folder question is cancelled, help keeps pointing at the network file.
                if (AskLocalHelpFolder(folder))
                    help = CopyIfNewer(help, folder);
            }
        }
        SetHelpFileName(help);
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Fout bij het instellen van de hulp:\r\n") + e.what() + "\r\n" +
                           "Geen hulp beschikbaar.",
                       TMsgDlgType::mtError, mbOK, 0);
        SetHelpFileName({});
    }
}

void TVynHoofdForm::HaalPersoonlijkeInstellingen(const std::string& section)
{
    StartupTrace("TVynHoofdForm.HaalPersoonlijkeInstellingen");
    TKorvadinINI& ini = IniBestand();
    const ScreenInfo screen = CurrentScreenInfo();
    const int storedPpi = ini.ReadInteger(section, "SchermPPI", screen.ppi);
    const std::string storedSize = ini.ReadString(section, "SchermAfmeting", "");
    std::string scheme = ini.ReadString(section, "Kleur", "C");
    std::string fontName = ini.ReadString(section, "Font", ScreenMetrics.FontName);
    int fontSize = ini.ReadInteger(section, "FontGrootte", ScreenMetrics.FontSize);
    const int hintPause = ini.ReadInteger(section, "Hintpauze", 100);
    // The values at start are what the settings hold: the setters then write nothing back.
    m_autosaveOn = ini.ReadBool(section, "Automatische_opslag", false);
    // A missing Hints key keeps the value m_hints already has.
    m_hints = ini.ReadBool(section, "Hints", m_hints);
    m_simpleCurrency = ini.ReadBool(section, "GebruikEenvoudigValutaSymbool", false);
    // The same two currency texts as SetEenvoudigValutaSymbool uses.
    CurrencyText = m_simpleCurrency ? std::string(" ") : std::string("\x80");
    SetOverstrikeMode(ini.ReadBool(section, "Overstrikemode", false));
    // The default depends on the edition year. EditionYear 2009 gives 2008 < 2009, so 1;
    // EditionYear 2010 gives 2.
    m_rssMode = ini.ReadInteger(section, "RSS Productservice mode", EditionYear - 1 < 2009 ? 1 : 2);
    m_gridBorders = ini.ReadBool(section, "KadersOmInvulVelden", false);
    (void)hintPause; // the tool-tip delay is the platform's
    // A missing SchermPPI defaults to the current PPI, so only a stored size that differs, or a
    // PPI that differs, makes the screen count as changed.
    const bool sameScreen = IsSameScreenSize(QtFromCp1252(storedSize)) && storedPpi == screen.ppi;
    // An empty profile has no saved window yet (the start's own screen keys were written before this): centred.
    if (sameScreen && ini.ValueExists(section, "WindowsState")) {
        RestoreFormPosition(this, ini, section);
    } else {
        // Without a restorable position, the window is centred in its normal state and that
        // position is saved at once for the next start.
        setWindowState(Qt::WindowNoState);
        CentreFormOnScreen(this);
        SaveFormPosition(this, ini, section);
    }
    // On a changed screen the stored font is dropped in favour of the screen's default font and
    // size.
    if (!sameScreen) {
        fontName = ScreenMetrics.FontName;
        fontSize = ScreenMetrics.FontSize;
    }
    // Without high colour, scheme G is forced whatever was stored.
    if (!HasHighColour())
        scheme = "G";
    setWindowFont(fontName, fontSize);
    m_fontName = fontName;
    m_fontSize = fontSize;
    // Only the first letter of the stored value is used; an empty value leaves the scheme as it
    // is.
    if (!scheme.empty())
        SetColourScheme(scheme[0]);
    // Schemes W and Z always turn grid borders on, overriding KadersOmInvulVelden.
    if (m_scheme == 'W' || m_scheme == 'Z')
        m_gridBorders = true;
    // Only page forms that already exist are updated here.
    for (const auto& [name, form] : CreatedPageForms())
        SetGridBorderStyleInTree(form, m_gridBorders ? TGridBorderStyle::bsSingle : TGridBorderStyle::bsNone);
}

void TVynHoofdForm::SetOpslagPrinter()
{
    StartupTrace("TVynHoofdForm.SetOpslagPrinter");
    const std::string section = Section();
    // Only an empty Afdrukinstellingen falls back to Dir_Kantoor. A non-empty value naming a
    // missing folder goes straight to the default below.
    std::string folder = IniBestand().ReadDirectory(section, "Afdrukinstellingen");
    if (folder.empty())
        folder = IniBestand().ReadDirectory(section, "Dir_Kantoor");
    // The default is the documents root plus Afdrukinstellingen, with a trailing slash; the file
    // name is ProgramName plus .prs.
    if (folder.empty() || !DirectoryExists(folder))
        folder = IncludeTrailingSlash(NormalizeDirPath(UserDocumentsRoot()) + "Afdrukinstellingen");
    if (m_printSettings != nullptr)
        m_printSettings->SetPrintSettingsFile(folder, ProgramName + ".prs");
}

// --- options ---

void TVynHoofdForm::SetAutomatischeOpslag(bool on)
{
    // An unchanged value writes nothing. The same holds for the other setters here, except
    // SetGridBorders.
    if (on == m_autosaveOn)
        return;
    m_autosaveOn = on;
    IniBestand().WriteBool(Section(), "Automatische_opslag", on);
}

void TVynHoofdForm::SetHints(bool on)
{
    if (on == m_hints)
        return;
    m_hints = on;
    IniBestand().WriteBool(Section(), "Hints", on);
}

void TVynHoofdForm::SetEenvoudigValutaSymbool(bool on)
{
    if (on == m_simpleCurrency)
        return;
    m_simpleCurrency = on;
    IniBestand().WriteBool(Section(), "GebruikEenvoudigValutaSymbool", on);
    CurrencyText = on ? std::string(" ") : std::string("\x80");
    // The currency text appears on the pages, so every page is marked stale and the current one is
    // rebuilt in full.
    PagesOutOfDate();
    RefreshCurrentPage(true);
}

void TVynHoofdForm::SetOverstrikeMode(bool on)
{
    if (on == m_overstrike)
        return;
    m_overstrike = on;
    PagesOutOfDate();
    IniBestand().WriteBool(Section(), "Overstrikemode", on);
    // The mode is pushed into the controls of every page form built so far, as 1 or 0.
    for (const auto& [name, form] : CreatedPageForms())
        SetOverwriteModeInTree(form, on ? 1 : 0);
}

void TVynHoofdForm::SetRssMode(int mode)
{
    if (mode == m_rssMode)
        return;
    m_rssMode = mode;
    IniBestand().WriteInteger(Section(), "RSS Productservice mode", mode);
}

void TVynHoofdForm::SetGridBorders(bool on)
{
    // Not written to the settings: at the next start the value comes from KadersOmInvulVelden
    // again, or from a W or Z scheme.
    m_gridBorders = on;
    PagesOutOfDate();
    for (const auto& [name, form] : CreatedPageForms())
        SetGridBorderStyleInTree(form, on ? TGridBorderStyle::bsSingle : TGridBorderStyle::bsNone);
}

void TVynHoofdForm::RefreshCurrentPage(bool full)
{
    PagesOutOfDate();
    if (CurrentPageForm() != nullptr)
        CurrentPageForm()->RefreshForm(full);
}

// --- colour schemes ---

namespace {

// One named colour scheme: its letter and its ten colours.
struct SchemeRow
{
    char letter;
    PaletteColours colours; // BBGGRR, in the order of the comment below (Selected before Panel)
};

// The rows list Selected before Panel; the palette keeps Panel first.
PaletteColours inPaletteOrder(PaletteColours colours)
{
    // Swaps entries 1 and 2, turning the row order (Selected, Panel) into the palette order
    // (Panel, Selected).
    std::swap(colours[1], colours[2]);
    return colours;
}

// Form, Selected, Panel, Button, Text, GrayText, Heading, Link, Attention, Hover.
constexpr SchemeRow kHighColour[] = {
    {'A', {0xFFFF00, 0xFFFF00, 0x808000, 0xFFFFFF, 0x000000, 0x808080, 0x000080, 0x800000, 0x0000FF, 0x0000FF}},
    {'B', {0x800000, 0x800000, 0x808080, 0x808000, 0xFFFFFF, 0x808080, 0xFFFF00, 0x00FFFF, 0x00FF00, 0x0000FF}},
    {'C', {0xF0FBFF, 0xE0F0F0, 0x708070, 0xC0C0C0, 0x000000, 0x808080, 0x650000, 0x800000, 0x000080, 0xFF0000}},
    {'E', {0xAAE0FF, 0xAAE0FF, 0x996633, 0x0099FF, 0x000000, 0x66CCFF, 0xFFFFFF, 0xFF0000, 0x0000FF, 0x0000FF}},
    {'G', {0xB0B0B0, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0x808080, 0x500000, 0x800000, 0x000080, 0xFF0000}},
    {'N', {0xF6F6F6, 0xF6F6F6, 0x500000, 0xC0C0C0, 0x000000, 0x808080, 0x650000, 0xCD0000, 0x3C14DC, 0xFF0000}},
    {'R', {0xE8FFE8, 0xC0DCC0, 0x800000, 0xC0C0C0, 0x000000, 0x808080, 0x800000, 0xFF0000, 0x0000FF, 0x0000FF}},
    {'T', {0x808000, 0x808000, 0xC0C0C0, 0xFFFFFF, 0x000020, 0x000060, 0x00FF00, 0x800000, 0x00FFFF, 0xFF0000}},
    {'W', {0xFFFFFF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x333333, 0xA4A0A0, 0x701919, 0xC44710, 0x4763FF, 0xFF0000}},
    {'Z', {0x505050, 0x000000, 0x808080, 0x800000, 0xF6F6F6, 0xA0A0A0, 0x0099FF, 0x00FFFF, 0x00FF00, 0x00FF00}},
};

// Used without high colour. It has only G, N, W, R and Z; any other letter leaves the palette
// untouched.
constexpr SchemeRow kLowColour[] = {
    {'G', {0xC0C0C0, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0x808080, 0x800000, 0xFF0000, 0x000080, 0x0000FF}},
    {'N', {0xFFFFFF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0x808080, 0x800000, 0xFF0000, 0x0000FF, 0x0000FF}},
    {'W', {0xFFFFFF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0x808080, 0x800000, 0xFF0000, 0x0000FF, 0x0000FF}},
    {'R', {0xFF08FF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0x808080, 0x800000, 0xFF0000, 0x000080, 0xFF0000}},
    {'Z', {0x000000, 0x000000, 0x808080, 0x800000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FFFF, 0x00FF00, 0x0000FF}},
};

TColor fromQColor(const QColor& c)
{
    // Packs red into the low byte and blue into the high byte; for example, Qt red (255, 0, 0)
    // becomes 0x0000FF. toQColor undoes this.
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) | (static_cast<TColor>(c.blue()) << 16);
}

QColor toQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Scheme "S": the system colours, converted now.
PaletteColours systemColours(bool highColour)
{
    const QPalette p = QApplication::palette();
    // The Qt roles are listed in row order (Button as Selected, Mid as Panel), so they get the
    // same swap as the table rows.
    return {fromQColor(p.color(QPalette::Base)),
            fromQColor(p.color(QPalette::Button)),
            fromQColor(p.color(QPalette::Mid)),
            fromQColor(p.color(QPalette::Dark)),
            fromQColor(p.color(QPalette::Text)),
            fromQColor(p.color(QPalette::PlaceholderText)),
            fromQColor(p.color(QPalette::Text)),
            fromQColor(p.color(QPalette::Highlight)),
            0x0000FF,
            highColour ? fromQColor(p.color(QPalette::Link)) : TColor(0xFF0000)};
}

void setBackground(QWidget* widget, TColor colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    widget->setPalette(p);
    // Without auto-fill, Qt does not paint the palette's Window colour behind the widget.
    widget->setAutoFillBackground(true);
}

} // namespace

void TVynHoofdForm::applyLateFormState(TVynSubForm& form)
{
    // What the settings and the document gave the forms created at start.
    ApplyWindowLook(form, *this);
    setBackground(&form, PaletteForm);
    // This only sets read-only; it never clears it.
    if (m_readOnlyDocument)
        form.SetReadOnly(true);
}

void TVynHoofdForm::ApplySchemePalette()
{
    const bool high = HasHighColour();
    if (m_scheme == 'S') {
        ExchangePalette(inPaletteOrder(systemColours(high)));
    } else {
        bool found = false;
        // The loop does not stop at the first match, so a letter listed twice would leave the last
        // row's colours.
        for (const SchemeRow& row :
             high ? std::span<const SchemeRow>(kHighColour) : std::span<const SchemeRow>(kLowColour))
            if (row.letter == m_scheme) {
                ExchangePalette(inPaletteOrder(row.colours));
                found = true;
            }
        // For an unknown letter neither the palette nor the font is reapplied.
        if (!found)
            return;
    }
    ApplyFont(font(), FontName());
}

void TVynHoofdForm::SetColourScheme(char letter)
{
    if (letter == m_scheme)
        return;
    BeginFormUpdate(this);
    // The old panel colour is captured before the palette changes, so later only panels still in
    // that colour are recoloured.
    const TColor oldPanel = PalettePanel;
    // m_scheme changes even when ApplySchemePalette then finds no row for the letter.
    m_scheme = letter;
    PagesOutOfDate();
    // Scheme R is neither stored nor kept as m_lastScheme, so the next start returns to the
    // previous stored scheme.
    if (letter != 'R') {
        m_lastScheme = letter;
        try {
            IniBestand().WriteString(Section(), "Kleur", std::string(1, letter));
        } catch (const std::exception& e) {
            ShowErrorMessage(e.what(), true);
        }
    }
    ApplySchemePalette();
    setBackground(this, PaletteForm);
    for (const auto& [name, form] : CreatedPageForms())
        setBackground(form, PaletteForm);
    if (centralWidget() != nullptr)
        for (QWidget* panel : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (panel->autoFillBackground() && fromQColor(panel->palette().color(QPalette::Window)) == oldPanel)
                setBackground(panel, PalettePanel);
    if (MainTabSet != nullptr) {
        MainTabSet->SetSelectedColor(PaletteSelected);
        MainTabSet->SetSelectedTextcolor(PaletteText);
        MainTabSet->SetBackgroundColor(PalettePanel);
        MainTabSet->SetUnselectedColor(PaletteButton);
        MainTabSet->update();
    }
    // Colours are set only when the tree allows it, but it is repainted either way.
    if (MainTreeView != nullptr && MainTreeView->CanChangeColors) {
        TVynTreeView& tree = *MainTreeView;
        tree.Color = PalettePanel;
        tree.BackgroundColor = PaletteButton;
        tree.MouseOverItemColor = PaletteButton;
        tree.MouseOverItemFontColor = PaletteHover;
        tree.ExpandedItemColor = PaletteSelected;
        tree.SelectedBackgroundColor = PaletteSelected;
        for (int state : {TVynTreeView::kDisabled, TVynTreeView::kOver, TVynTreeView::kDown, TVynTreeView::kUp})
            tree.SetVSBColor(state, PalettePanel);
        tree.FontColor = PaletteText;
        tree.SelectedFontColor = PaletteText;
        tree.GrayTextColor = PaletteGrayText;
    }
    if (MainTreeView != nullptr)
        MainTreeView->update();
    EndFormUpdate(this);
    // The current page is repainted after EndFormUpdate closes the update bracket.
    if (CurrentPageForm() != nullptr)
        CurrentPageForm()->update();
}
