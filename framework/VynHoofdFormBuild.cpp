// The main window's build sequence, the command line, the hand-over by settings keys and the activation check;
// with the stand-ins of the results viewer, the folder dialog and the feed reader.
#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/StrTypes.h"
#include "base/VynSHFolder.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "framework/FormMetrics.h"
#include "framework/VynDirDlg.h"
#include "framework/VynResults.h"
#include "gui/ProgramState.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// A function-local static is created on first use, so a hook can be set before any other static
// exists. An empty hook means the built-in results viewer is used.
ResultsListHook& resultsHook()
{
    static ResultsListHook hook;
    return hook;
}

// Empty until SetVraagDirHook is called; while it stays empty, VraagDir runs the real folder
// dialog.
VraagDirHook& vraagDirHook()
{
    static VraagDirHook hook;
    return hook;
}

// Answers every call with "nothing done": no start, no running worker, every version counted as
// newest. createFeedReader puts it in place whenever no real reader is made, so m_feedReader is
// never null.
class NoFeedReader final : public IFeedReader
{
public:
    bool StartForProgram(int, bool, const std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
    [[nodiscard]] bool IsNewestVersion(const std::string&) const override { return true; }
    [[nodiscard]] bool WorkerRunning() const override { return false; }
    void ShowItems(QWidget*, const std::string&) override {}
};

FeedReaderFactory& feedFactory()
{
    static FeedReaderFactory factory;
    return factory;
}

// A document named relative to the folder the program was started in, as a full path: the path is kept as the
// open document and in the recent files, and must still lead to it from elsewhere.
std::string absoluteFromWorkingFolder(const std::string& file)
{
    // An empty name, or one that already starts at the root with "/", is returned unchanged.
    if (file.empty() || file.front() == '/')
        return file;
    // The name is resolved against the current folder, and cleanPath removes "." and ".." parts.
    // The text is converted to Qt and back so the result stays in the program's CP1252 path form.
    return Cp1252PathFromQt(QDir::cleanPath(QDir::current().absoluteFilePath(QtPathFromCp1252(file))));
}

// A switch is exactly two characters after trimming, such as "/s" or "/g". "/home/a.doc" is
// therefore a path, not a switch.
bool isSwitch(const std::string& part) { return part.size() == 2 && part[0] == '/'; }

std::string lowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // The length runs from the first to the last non-blank character, inclusive. For "  ab \r\n",
    // first is 2 and last is 3, which gives "ab".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A stored hand-over time: the date-time as a number of days, or "dd-mm-yyyy hh:nn:ss"; 0 when unreadable.
double parseHandOverTime(const std::string& text)
{
    std::string number = text;
    // A decimal comma is accepted by turning it into a point, so "45123,5" reads as 45123.5 days.
    std::replace(number.begin(), number.end(), ',', '.');
    char* end = nullptr;
    const double days = std::strtod(number.c_str(), &end);
    // The value counts as a number only when strtod consumed the whole text. "12-03-2020 10:00:00"
    // stops at the first "-" and falls through to the date form.
    if (end != number.c_str() && *end == '\0')
        return days;
    const auto blank = text.find(' ');
    try {
        // The date part and the time part are split at the first blank. Without a blank, "0000"
        // stands in as the time. A parse exception yields 0, which ReadNewAangifteUitINI then
        // rejects.
        return ParseDateTimeStr(text.substr(0, blank), blank == std::string::npos ? "0000" : text.substr(blank + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

constexpr char kProgramOnDesktop[] =
    "Het programma-bestand staat op het bureaublad. \r\n\r\nMogelijk heeft u abusievelijk het programma hierheen "
    "verplaatst \r\nin de veronderstelling een snelkoppeling te maken. In dat geval \r\nkunnen er storingen "
    "optreden. \r\n\r\nU maakt een snelkoppeling door tijdens het slepen en neerzetten\r\nzowel de Ctrl-toets als "
    "de Shift-toets ingedrukt te houden.\r\nMaak een goede snelkoppeling aan en start het programma via\r\ndeze "
    "snelkoppeling. Controleer a.d.h.v. het versienummer of een\r\nupdate opnieuw moet worden ge\xEFnstalleerd.";

// Must be called only from inside a catch block: the bare "throw;" rethrows the exception being
// handled, and outside a handler it ends the program.
std::string exceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Onbekende fout";
    }
}

} // namespace

// Returns the previous hook, so a caller can put it back later.
ResultsListHook SetResultsListHook(ResultsListHook hook) { return std::exchange(resultsHook(), std::move(hook)); }

void ShowResultsList(const std::string& title, const std::vector<std::string>& lines)
{
    // The hook takes the title first, while ShowResults takes the lines first.
    if (resultsHook())
        resultsHook()(title, lines);
    else
        ShowResults(lines, title);
}

VraagDirHook SetVraagDirHook(VraagDirHook hook) { return std::exchange(vraagDirHook(), std::move(hook)); }

bool VraagDir(std::string& folder, const std::string& caption, const std::string& defaultFolder)
{
    // The argument order differs: the hook gets the folder first, the dialog gets the caption
    // first.
    return vraagDirHook() ? vraagDirHook()(folder, caption, defaultFolder)
                          : RunDirDialog(caption, folder, defaultFolder);
}

FeedReaderFactory SetFeedReaderFactory(FeedReaderFactory factory)
{
    return std::exchange(feedFactory(), std::move(factory));
}

// --- build sequence ---

void TVynHoofdForm::createFeedReader()
{
    // The timer is parented to the form, so Qt deletes it with the form. It fires every 100 ms
    // once started, but it is not started here.
    m_feedTimer = new QTimer(this);
    m_feedTimer->setInterval(100);
    connect(m_feedTimer, &QTimer::timeout, this, [this] { OnRSSTimer(); });
    auto callback = [this](const std::string& title, int code) { FeedResult(title, code); };
    // The factory may be empty or may return null; both cases end with NoFeedReader.
    m_feedReader = feedFactory() ? feedFactory()(callback) : nullptr;
    if (m_feedReader == nullptr)
        m_feedReader = std::make_unique<NoFeedReader>();
}

// The order matters. Screen metrics and the font come before the page forms; the settings files
// are created before the write batch can wrap them; the start's settings are read before the
// previous session is handled. The cursor, the feed and the trace come last.
void TVynHoofdForm::BouwVyn()
{
    StartupTrace("TVynHoofdForm.BouwVyn");
    TheMainWindow = this;
    // Both folders get a trailing slash before the comparison, so a folder written with or without
    // its final "/" still counts as the same one. Only a warning is shown; the start goes on
    // either way.
    if (SamePath(IncludeTrailingSlash(ExtractDirPart(ProgramFileName())), IncludeTrailingSlash(GetDesktopDir())))
        ShowMessageBox(kProgramOnDesktop, TMsgDlgType::mtWarning, mbOK, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorSet = true;
    // Restores the wait cursor on an early return, such as the one when the application is closing
    // down. cursorSet is cleared after the explicit restore further on, so the cursor is never
    // restored twice.
    ScopeExit restoreCursor([&cursorSet] {
        if (cursorSet)
            QApplication::restoreOverrideCursor();
    });
    const ScreenInfo screen = CurrentScreenInfo();
    SetScreenMetrics(ScreenMetrics, ScreenClass, screen.ppi, screen.width);
    setWindowFont(FontName(), FontSize());
    BuildPageForms();
    const std::string className = metaObject()->className();
    // The start writes a dozen settings: they reach the file in one write when the start is done.
    std::optional<TKorvadinINI::WriteBatch> settingsBatch;
    try {
        CreateIniBestanden();
        // Emplaced only after CreateIniBestanden, because the batch needs *m_ini to exist. Leaving
        // the scope, or the reset further on, ends the batch.
        settingsBatch.emplace(*m_ini);
        VerwerkIniBestand();
        // Reading the settings can start a shutdown. Returning here skips the rest of the start,
        // and m_started stays false.
        if (QCoreApplication::closingDown())
            return;
        HaalBestandsNamen();
        HaalPersoonlijkeInstellingen(Section());
        SetOpslagPrinter();
        StartupTrace("WinPrinterLees");
        if (m_printSettings != nullptr)
            m_printSettings->ReadPrintSettings();
        StartupTrace(className + ".InitInfoBalk");
        InitInfoBalk();
        VulCaption();
        // Changes the system's end of the last session did not let a save reach: said plainly, with the case.
        const auto lostText = [this](const std::string& document) {
            return IniBestand().VolledigeNaam + kChangesNotSaved +
                   (document.empty() ? std::string("\r\nHet bestand had nog geen naam.")
                                     : "\r\nHet bestand: \r\n" + document);
        };
        // lost stays empty unless the previous run lost changes; the branches below test it to
        // pick their message.
        const std::string lost = PreviousRunLostChanges ? lostText(DocumentLeftOpen) : std::string();
        // Three cases follow. In the first, the last run ended normally or a document was named on
        // the command line. In the second, the run ended uncleanly with a document left open. In
        // the third, it ended uncleanly with no document open.
        if (PreviousRunEndedNormally || !commandLineFile().empty()) {
            // After an unclean end the document asked for is opened; the one left open is only named.
            if (!lost.empty())
                ShowMessageBox(lost + (DocumentLeftOpen.empty() ? std::string()
                                                                : "\r\nHet staat bij de recente bestanden, zoals het "
                                                                  "het laatst is opgeslagen."),
                               TMsgDlgType::mtWarning, mbOK, 0);
            else if (!PreviousRunEndedNormally && !DocumentLeftOpen.empty())
                ShowMessageBox(
                    IniBestand().VolledigeNaam + kNotCorrectlyClosed + "\r\n" +
                        "Het bestand dat toen open was: " + "\r\n" + DocumentLeftOpen + "\r\n" +
                        "Controleer of er gegevens verloren zijn gegaan; het staat bij de recente bestanden.",
                    TMsgDlgType::mtWarning, mbOK, 0);
            // When no document was opened from the command line, an empty entry is put first in
            // the recent files before the file menu is rebuilt.
            if (!OpenDocumentViaParameter()) {
                m_recentFiles.insert(m_recentFiles.begin(), std::string());
                StartupTrace(className + ".WijzigBestandsMenu");
                WijzigBestandsMenu();
            }
        } else if (!DocumentLeftOpen.empty()) {
            ShowMessageBox(!lost.empty()
                               ? lost + "\r\nHet wordt nu heropend zoals het het laatst is opgeslagen."
                               : IniBestand().VolledigeNaam + kNotCorrectlyClosed + "\r\n" +
                                     "Het desbetreffende bestand wordt nu heropend: " + "\r\n" + DocumentLeftOpen +
                                     "\r\n" + "Controleer of er gegevens verloren zijn gegaan.",
                           TMsgDlgType::mtWarning, mbOK, 0);
            ReopenDocument(DocumentLeftOpen);
        } else {
            if (!lost.empty())
                ShowMessageBox(lost, TMsgDlgType::mtWarning, mbOK, 0);
            // No case is opened again: the recent files are offered as after a normal end.
            m_recentFiles.insert(m_recentFiles.begin(), std::string());
            WijzigBestandsMenu();
        }
        // A copy that ran beside this one's previous run and was ended with changes no save reached: the same words,
        // and its case is only named.
        for (const std::string& document : std::exchange(CopiesLostChanges, {}))
            ShowMessageBox(lostText(document) +
                               (document.empty() ? std::string()
                                                 : "\r\nHet staat bij de recente bestanden, zoals het het laatst is "
                                                   "opgeslagen."),
                           TMsgDlgType::mtWarning, mbOK, 0);
        // Set only after every report about the previous run has been shown.
        PreviousRunEndedNormally = true;
        StartHetProgramma();
        // An exception in the start skips this line, so the autosave timer runs only after a start
        // that succeeded.
        m_autosaveTimer->start();
    } catch (...) {
        // No error box is shown while the application is shutting down.
        if (!QCoreApplication::closingDown())
            ShowErrorMessage("Fout bij opstarten:\r\n" + exceptionText(), false);
    }
    // Called before settingsBatch is reset, so the held batch is opened while the start's own
    // batch is still open.
    if (m_deferPageForms && !QCoreApplication::closingDown())
        holdStartSettingsUntilFirstPaint();
    settingsBatch.reset();
    QApplication::restoreOverrideCursor();
    cursorSet = false;
    // When no document was opened automatically, pending events are handled first. The feed reader
    // then gets the program's full name, stripped of either of two fixed leading prefixes; rfind
    // at position 0 tests whether the name starts with a prefix.
    if (!CheckAutoOpenBestand()) {
        QCoreApplication::processEvents();
        std::string program = m_ini != nullptr ? m_ini->VolledigeNaam : std::string();
        for (const char* maker : {"Korvadin ", "Paldrim Desktop "})
            if (program.rfind(maker, 0) == 0)
                program.erase(0, std::string(maker).size());
        startFeedWhenIdle(program);
    }
    // Starts the interval that OldApplicationActivate measures from the end of the build.
    m_lastActivationCheck = NowDateTime();
    m_started = true;
    StartupTrace("");
    // Tracing is switched off before the collected trace is shown, so the list is shown only once.
    if (TraceOn) {
        TraceOn = false;
        ShowResultsList("Opstartresultaten", m_trace);
    }
}

void TVynHoofdForm::holdStartSettingsUntilFirstPaint()
{
    // The window maps without waiting for a disk: the defaults and the document the start wrote follow its first
    // paint in one write (the marker of an unfinished session is on disk already).
    if (m_ini == nullptr || m_startSettingsHeld)
        return;
    m_ini->BeginWriteBatch();
    m_startSettingsHeld = true;
    afterFirstPaint([this] { writeStartSettings(); });
}

void TVynHoofdForm::writeStartSettings()
{
    // Does nothing unless a batch was held, so a second call, or a call without a hold, leaves the
    // settings untouched. m_ini is non-null here, because a hold starts only when it exists.
    if (!m_startSettingsHeld)
        return;
    m_startSettingsHeld = false;
    m_ini->EndWriteBatch();
}

void TVynHoofdForm::StartHetProgramma()
{
    StartupTrace("TVynHoofdForm.StartHetProgramma");
    StartFirstSubForm();
}

// --- command line ---

bool TVynHoofdForm::OpenDocumentViaParameter()
{
    if (CommandLineArguments.empty())
        return false;
    StartupTrace("BouwVyn.OpenDocumentViaParameter");
    std::string file = commandLineFile();
    const std::string extension = "." + DocumentExtension();
    // The joined arguments count as a file when they exist either as written or with the document
    // extension added.
    const bool exists = !file.empty() && (FileExists(file) || FileExists(file + extension));
    if (!exists)
        file = CommandLineArguments.front();
    // An empty name or a two-character switch opens nothing, and the start then fills the recent
    // files instead.
    if (file.empty() || (file.size() == 2 && file[0] == '/'))
        return false;
    // A name containing "~" is taken to be in short form and is expanded to its long name first.
    if (file.find('~') != std::string::npos)
        file = KorteNaarLangeNaam(file);
    // The name is made absolute before the extension is stripped, so Leesgegevens gets a full path
    // without the extension.
    return Leesgegevens(StripDocumentExtension(absoluteFromWorkingFolder(file)));
}

std::string TVynHoofdForm::commandLineFile() const { return CommandLineFile(CommandLineArguments); }

std::string CommandLineFile(const std::vector<std::string>& arguments)
{
    // Switches are whole arguments: a path keeps its "/". The document is the arguments before the first switch.
    std::string file;
    for (const std::string& argument : arguments) {
        const std::string part = trimmed(argument);
        if (isSwitch(part))
            break;
        if (part.empty())
            continue;
        file += (file.empty() ? "" : " ") + part;
    }
    return file;
}

bool TVynHoofdForm::CheckAutoOpenBestand()
{
    StartupTrace("TVynHoofdForm.CheckAutoOpenBestand");
    try {
        // While a modal window is open, this reports success without opening anything. Callers
        // then skip the feed start or the page form's activation.
        if (QApplication::activeModalWidget() != nullptr)
            return true;
        // Only a first argument of "/s", in any case and with blanks ignored, asks for an
        // automatic open.
        if (CommandLineArguments.empty() || lowerText(trimmed(CommandLineArguments.front())) != "/s")
            return false;
        std::string file;
        std::string pageForm;
        std::string page;
        // "/s name" opens name, resolved to a full path. "/s /g" leaves the file empty, so
        // AutoOpen only returns true and the window is brought forward. A lone "/s" reads the
        // hand-over from the settings.
        if (CommandLineArguments.size() > 1) {
            if (lowerText(trimmed(CommandLineArguments[1])) != "/g")
                file = absoluteFromWorkingFolder(CommandLineArguments[1]);
        } else if (!ReadNewAangifteUitINI(file, pageForm, page)) {
            return false;
        }
        if (!AutoOpen(file, pageForm, 0, page))
            return false;
        ForceForeground();
        return true;
    } catch (...) {
        ShowErrorMessage("Fout bij het openen van het bestand bij de start\r\n" + exceptionText(), false);
        return false;
    }
}

bool TVynHoofdForm::ReadNewAangifteUitINI(std::string& file, std::string& pageForm, std::string& page)
{
    try {
        TKorvadinINI& ini = IniBestand();
        const std::string section = ini.Toepassing;
        file = ini.ReadString(section, "OpenAangifteBestand", "");
        const double time = parseHandOverTime(ini.ReadString(section, "OpenAangifteTijd", "0"));
        pageForm = ini.ReadString(section, "SubformNaam", "");
        page = ini.ReadString(section, "PaginaNaam", "");
        (void)ini.ReadInteger(section, "Kenmerk", 0);
        // All five keys are deleted whether the read succeeded or not, so a hand-over is used at
        // most once.
        for (const char* key : {"OpenAangifteBestand", "OpenAangifteTijd", "SubformNaam", "PaginaNaam", "Kenmerk"})
            ini.DeleteKey(section, key);
        // Accepted only when the time is readable and less than 60 seconds old. The difference is
        // in days and is turned into seconds: a time stored 30 seconds ago gives 30/86400 × 86400
        // = 30, which is below 60.
        return time != 0 && (NowDateTime() - time) * 24 * 60 * 60 < 60;
    } catch (...) {
        ShowErrorMessage("Fout bij het lezen van de instellingen: \r\n" + exceptionText(), false);
        return false;
    }
}

bool TVynHoofdForm::AutoOpen(const std::string& file, const std::string& pageForm, int nr, const std::string& page)
{
    try {
        // An empty name opens nothing and counts as success.
        if (file.empty())
            return true;
        // A name that leads to no file must not cost the open document: checked before anything is closed.
        const std::string path = StripDocumentExtension(file);
        // The file is looked for with the extension as given and with its lower-case form.
        if (!FileExists(path + "." + DocumentExtension()) && !FileExists(path + "." + lowerText(DocumentExtension()))) {
            ShowMessageBox("Bestand " + path + "." + DocumentExtension() + " niet gevonden", TMsgDlgType::mtError, mbOK,
                           0);
            return false;
        }
        // If the user cancels saving the open document, nothing is opened.
        if (!AskSaveChanges())
            return false;
        const bool opened = Leesgegevens(file);
        // The page form is updated even when reading failed.
        if (CurrentPageForm() != nullptr)
            CurrentPageForm()->UpdateDispatch();
        if (!opened)
            return false;
        // Pending events are handled before a page form is started. Without a named page form, the
        // first one is started.
        QCoreApplication::processEvents();
        if (pageForm.empty())
            StartFirstSubForm();
        else
            StartSubForm(pageForm, page, nr);
        return true;
    } catch (...) {
        ShowErrorMessage("Fout bij het automatisch openen\r\n" + exceptionText(), false);
        return false;
    }
}

void TVynHoofdForm::ForceForeground()
{
    show();
    raise();
    activateWindow();
}

void TVynHoofdForm::OldApplicationActivate()
{
    // Activations before the build has finished are ignored.
    if (!m_started)
        return;
    const double now = NowDateTime();
    // The threshold is in days: 0.000115740740 × 86400 is about 10 seconds, so checks come at most
    // once per ten seconds.
    if (now - m_lastActivationCheck < 0.000115740740)
        return;
    m_lastActivationCheck = now;
    // The page form gets the activation only when no document was opened automatically.
    if (!CheckAutoOpenBestand() && CurrentPageForm() != nullptr)
        CurrentPageForm()->DoApplicationActivate();
}

void TVynHoofdForm::OnApplicationDeActivate()
{
    // Errors from committing the page form are shown, not passed on, so leaving the window never
    // throws out of this handler.
    try {
        if (CurrentPageForm() != nullptr)
            CurrentPageForm()->CommitOnLeave();
    } catch (...) {
        ShowErrorMessage("Fout bij het verlaten van het programmavenster: \r\n" + exceptionText(), false);
    }
}
