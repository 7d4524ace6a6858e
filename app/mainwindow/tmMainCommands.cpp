// The main window's framework operations, commands, page history, storage folders and caption.
#include "app/mainwindow/tmMain.h"

#include "app/charts/ChartEntryPoints.h"
#include "app/feed/VynUpdate.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "app/pages/TmBezit.h"
#include "app/pages/TmScenarios.h"
#include "app/pages/TmTestament.h"
#include "app/tools/ToolDialog.h"
#include "base/EditionTexts.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/Shell.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "base/cp1252.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/GraphBtn.h"
#include "controls/InfoBar.h"
#include "framework/NbTabset.h"
#include "framework/VynFrameworkErrors.h"
#include "framework/VynSubForm.h"
#include "framework/VynTree.h"
#include "framework/VynTreeView.h"
#include "framework/VynZoek.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "platform/HelpViewer.h"
#include "platform/IdleWork.h"
#include "platform/QtText.h"
#include "printing/ProgramPrinting.h"
#include "printing/SchermAf.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "programcase/ProgramCaseDocument.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// The first preview's font, the PDF painting threads with the report's fonts, the first chart's code and fonts and
// the pages not entered yet load while the user does nothing: once the window is on the screen and the pages it
// builds after the start are there, or after some seconds without them, in slices that wait for a second without
// input and give way to input between them.
void PrepareWhenIdle(QPointer<TfTmMain> window, QPointer<IdleWork> idle, TProgramPrinting* printing,
                     ProgramCaseDocument* document, int turnsLeft)
{
    QTimer::singleShot(20, window, [window, idle, printing, document, turnsLeft] {
        if (window == nullptr || idle == nullptr || window->MainClosing)
            return;
        const bool shown = window->windowHandle() != nullptr && window->windowHandle()->isExposed();
        if ((!shown || !window->AllPageFormsCreated()) && turnsLeft > 0) {
            PrepareWhenIdle(window, idle, printing, document, turnsLeft - 1);
            return;
        }
        const auto open = [window] { return window != nullptr && !window->MainClosing; };
        idle->Add("TfTmMain.PreparePreview", [open] {
            if (open())
                PreparePreview();
        });
        // The threads load the fonts beside the program; this slice only starts them.
        idle->Add("TfTmMain.PreparePdfPainting", [open, printing] {
            if (open())
                printing->PreparePdfPaintingThreads();
        });
        // What the drawing freed stays in the heap: the first chart's window lands in those pages. Given back, the
        // first chart faulted them in anew and took two to three times a later chart; the chart window gives them
        // back a second after it closes, as it does after every chart.
        for (std::function<void()>& slice : ChartPreparationSlices(*document))
            idle->Add("TfTmMain.PrepareCharts", [open, slice = std::move(slice)] {
                if (open())
                    slice();
            });
        // The pages not entered yet, one part a slice: the first visit of a page then shows it at once instead of
        // making its controls first (a Scenarios page took 15 ms of CPU).
        for (const auto& [name, form] : window->CreatedPageForms())
            for (int part = 0; part < form->LatePartsLeft(); ++part)
                idle->Add("TfTmMain.BuildPages", [open, page = QPointer<TVynSubForm>(form)] {
                    if (open() && page != nullptr)
                        page->BuildNextLatePart();
                });
    });
}

// The section of a page form's help that F1 opens at; empty: the top of the help. The Testament's pages are told
// apart by their topic key; the Scenarios pages share one key, so they go by their page number.
std::string_view helpSectionOf(std::string_view form, std::string_view topicKey, int page)
{
    if (form == "Scenarios") {
        static constexpr std::array<std::string_view, 6> kPages = {"Start",      "VoorEerste", "Eerste",
                                                                   "VoorTweede", "Tweede",     "Resultaten"};
        return page >= 0 && page < static_cast<int>(kPages.size()) ? kPages[static_cast<std::size_t>(page)]
                                                                   : std::string_view();
    }
    if (form != "Testament")
        return {};
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSections = {{
        {"Varianten", "Varianten"},
        {"Wettelijke verdeling", "Uitkomsten"},
        {"Ouderlijke boedelverdeling", "Uitkomsten"},
        {"Vruchtgebruik", "Uitkomsten"},
        {"Ik-vader testament", "Uitkomsten"},
        {"Ik-opa testament", "IkOpa"},
    }};
    for (const auto& [key, section] : kSections)
        if (key == topicKey)
            return section;
    return {};
}

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "&" in a file name is shown, not taken as the item's accelerator.
std::string menuText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

} // namespace

// --- the framework's operations ---

void TfTmMain::ClearDocumentData() { m_document.Clear(); }

void TfTmMain::ReadDocumentData() { ReadDocumentCase(m_document, CurrentDocument()); }

void TfTmMain::WriteDocumentData() { WriteDocumentCase(m_document, CurrentDocument(), CurrentDocumentFile()); }

std::string TfTmMain::DocumentFileError(const std::string& file)
{
    try {
        m_document.Check(StripDocumentExtension(file), true);
        return {};
    } catch (const CaseFileError& e) {
        // The user learns first that this is no case of the program; the file's own fault follows for the helpdesk.
        std::string message = "Fout bij openen van " + file + "\r\n";
        if (e.Damaged())
            message += "Dit is geen leesbaar " + IniBestand().KorteNaam + "-bestand.\r\n";
        return message + e.what();
    }
}

void TfTmMain::InitIniConst()
{
    ProgramName = "Zorpa2022";
    TVynHoofdForm::InitIniConst();
    TKorvadinINI& ini = IniBestand();
    ini.KorteNaam = "Quilvaart";
    ini.Toepassing = "Zorpa2022";
    ini.VolledigeNaam = "Quilvaart 2022";
    ini.VorigeToepassing = "Zorpa2021";
    ini.DocExtensie = "S22V";
    ini.pc_Versienummer = ::VersionText();
}

void TfTmMain::VerwerkIniBestand()
{
    TVynHoofdForm::VerwerkIniBestand();
    // The help pages cannot lie in a folder named after the program beside the program file of that name: the
    // build puts them in help/ and the help file name found beside the program leads there.
    const std::string helpHere = ProgramDir() + ProgramName + ".chm";
    const std::string helpFolder = ProgramDir() + "help/" + ProgramName + ".chm";
    if (HelpFileName() == helpHere && DirectoryExists(ProgramDir() + "help/" + ProgramName))
        SetHelpFileName(helpFolder);
    TKorvadinINI& ini = IniBestand();
    const std::string section = Section();
    const std::string texts = ini.ReadString(section, kTextsFolderKey, "");
    m_textsFolder = NormalizeDirPath(texts.empty() ? DocumentFolder : texts);
    // The document folder follows every case opened, into the next start: the reports would follow it there, and
    // a start would write them elsewhere than the one before. The folder taken first stays until the user moves it.
    if (texts.empty() && !m_textsFolder.empty())
        ini.WriteDirectory(section, kTextsFolderKey, m_textsFolder);
    m_officeFolder = NormalizeDirPath(ini.ReadString(section, kOfficeFolderKey, DocumentFolder));
    m_printing.Builder().TextsFolder = m_textsFolder;
    m_printing.Settings.Folder = GetOpslaggebied("Afdrukinstellingen", m_officeFolder, m_printing.Settings.Folder, "");
    // What saves and reports killed half-way left in the program's folders goes now, not at the next save there; a
    // report's temporaries whatever their age when no other copy can be writing one.
    const bool alone = OwnsCrashRecord && !OtherCopyRuns;
    // Temporaries with a name, in any folder, are noted while they live; those of a copy that was killed go now.
    SetWritesInProgressFolder(ExtractDirPart(GetLokaalIniName()) + "Lopende schrijfacties");
    RemoveLeftNotedTempFiles();
    for (const std::string& folder : {ExtractDirPart(GetLokaalIniName()), DocumentFolder, m_textsFolder}) {
        if (alone)
            RemoveLeftReportTempFiles(folder);
        RemoveStaleTempFiles(folder);
    }
}

std::string TfTmMain::GetOpslaggebied(const std::string& key, const std::string& defaultBase, const std::string& folder,
                                      const std::string& suffix)
{
    std::string result = folder;
    try {
        result = IniBestand().ReadDirectory(Section(), key);
        if (!result.empty() && DirectoryExists(result))
            return result;
        result = NormalizeDirPath(defaultBase) + suffix;
        IniBestand().WriteDirectory(Section(), key, result);
        if (!DirectoryExists(result)) {
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(cp1252ToUtf8(result)), error);
            if (error || !DirectoryExists(result))
                throw std::runtime_error("Kan de map " + result + " niet maken" +
                                         (error ? ": " + error.message() : std::string()));
        }
    } catch (const std::exception& e) {
        ShowErrorMessageFrom("GetOpslaggebied", std::string("De opslagmap kan niet worden ingesteld:\r\n") + e.what());
    }
    return result;
}

void TfTmMain::RegisterSubForms()
{
    // Each page on the window's document.
    RegisterSubForm(
        "Personalia", [this](QWidget* parent) { return CreatePersonaliaPage(parent, m_document); }, m_host);
    RegisterSubForm("Bezit", [this](QWidget* parent) { return CreateBezitPage(parent, m_document); }, m_host,
                    {BezitTocRecs.begin(), BezitTocRecs.end()});
    RegisterSubForm("Testament",
                    [this](QWidget* parent) {
                        TVynSubForm* page = CreateTestamentPage(parent, m_document);
                        if (auto* testament = dynamic_cast<TfTestament*>(page))
                            testament->SetGrafiekHandler([this] { ShowTestamentChart(*this, m_document); });
                        return page;
                    },
                    m_host, {TestamentTocRecs.begin(), TestamentTocRecs.end()});
    RegisterSubForm("Scenarios", [this](QWidget* parent) { return CreateScenariosPage(parent, m_document); }, m_host,
                    {ScenarioTocRecs.begin(), ScenarioTocRecs.end()});
    TVynHoofdForm::RegisterSubForms();
}

void TfTmMain::BouwVyn()
{
    MainTabSet = m_tabSet;
    MainTreeView = m_tree;
    MainInfoBar = m_statusBar;
    TVynHoofdForm::BouwVyn();
    // After the page forms' key previews, so the window's own keys come first.
    if (!m_keyFilterInstalled) {
        qApp->installEventFilter(this);
        m_keyFilterInstalled = true;
    }
    m_update->ProdIDStr = kProductCode;
    m_update->ModuleID = 2;
    m_update->SetVersie(::VersionText());
    updateOptionsMenu();
    layoutControls();
}

void TfTmMain::updateOptionsMenu()
{
    m_actions.at("mOpslaan")->setEnabled(false);
    m_actions.at("mHints")->setChecked(GetHints());
    m_actions.at("mAutoOpslag")->setChecked(AutomatischeOpslag());
    static constexpr std::pair<char, const char*> kColours[] = {
        {'A', "mKleurAqua"},     {'B', "mKleurBlauw"}, {'C', "mKleurCreme"}, {'G', "mKleurGrijs"},
        {'T', "mKleurZeegroen"}, {'W', "mKleurWit"},   {'Z', "mKleurZwart"},
    };
    for (const auto& [letter, name] : kColours)
        m_actions.at(name)->setChecked(false);
    for (const auto& [letter, name] : kColours)
        if (letter == ColourScheme())
            m_actions.at(name)->setChecked(true);
}

void TfTmMain::StartHetProgramma()
{
    TVynHoofdForm::StartHetProgramma();
    m_actions.at("Onlineupdatecheck1")->setVisible(true);
    // The start counts as input: nothing prepares within a second of it.
    auto* idle = new IdleWork(this);
    idle->setObjectName(QStringLiteral("IdleWork"));
    PrepareWhenIdle(this, idle, &m_printing, &m_document, 250);
}

std::string TfTmMain::GetProductKeywords() const
{
    std::string keywords = TVynHoofdForm::GetProductKeywords();
    keywords = RemoveText(";Communicatie Module", keywords);
    keywords = RemoveText(";Tqx", keywords);
    return keywords + ";Dolvak" + std::string(EditionYearText) + ";";
}

void TfTmMain::VulCaption()
{
    TVynHoofdForm::VulCaption();
    const std::string document = CurrentDocument().empty() ? std::string("(naamloos)") : CurrentDocument();
    setWindowTitle(QtFromCp1252("Paldrim Desktop Quilvaart 2022 " + ::VersionText() + "   " +
                                Str40[str40::NaamOuder1].str() + "   " + document));
}

void TfTmMain::ResetAlles()
{
    TVynHoofdForm::ResetAlles();
    // The tools' figures belong to the case that goes: the next starts them as the program's start does.
    ResetToolValues(m_document.Context());
}

void TfTmMain::WijzigBestandsMenu()
{
    const std::vector<std::string>& files = RecentFiles();
    const int count = static_cast<int>(files.size());
    m_recentSeparator->setVisible(count > 1);
    for (int n = 1; n <= 9; ++n) {
        QAction* item = m_recentItems[static_cast<std::size_t>(n - 1)];
        if (n < count) {
            item->setText(QtFromCp1252("&" + std::to_string(n) + ". " + menuText(files[static_cast<std::size_t>(n)])));
            item->setData(n);
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
}

void TfTmMain::Recalculate()
{
    TVynHoofdForm::Recalculate();
    updateSaveItem();
}

bool TfTmMain::StartSubForm(const std::string& name, const std::string& pageName, int nr)
{
    const bool started = TVynHoofdForm::StartSubForm(name, pageName, nr);
    UpdatePageButtons();
    return started;
}

std::uint64_t TfTmMain::CaseRevision() const
{
    // Both only grow: their sum moves whenever either does.
    return m_document.InputRevision() + m_document.ScenarioRevision();
}

// --- ITmMain ---

void TfTmMain::updateSaveItem() { m_actions.at("mOpslaan")->setEnabled(DocumentModified); }

void TfTmMain::UpdatePageButtons()
{
    // Every pass of every edit comes here: the buttons are looked up once, and each is set once, so one that
    // stays as it is is not painted again.
    if (!m_previousPageButton)
        m_previousPageButton = findChild<QToolButton*>(QStringLiteral("spbVorigePagina"));
    if (!m_nextPageButton)
        m_nextPageButton = findChild<QToolButton*>(QStringLiteral("spbVolgendePagina"));
    bool previousOn = true;
    bool nextOn = true;
    if (TVynSubForm* page = CurrentPageForm()) {
        const std::string name = page->DisplayName();
        for (TSpecBtn* button : m_pageButtons)
            if (sameText(button->Caption(), name) && !button->Down())
                button->SetDown(true);
        if (sameText(name, "Personalia") && page->PagNr == 0)
            previousOn = false;
        if (sameText(name, "Scenarios") && page->PagNr == 5)
            nextOn = false;
    }
    m_previousPageButton->setEnabled(previousOn);
    m_nextPageButton->setEnabled(nextOn);
    updateSaveItem();
}

std::string TfTmMain::CaseFileBaseName() const
{
    const std::string name = ExtractNamePart(CurrentDocument());
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    return trimBlanks(name.substr(0, dot));
}

void TfTmMain::OpenCaseFile(const std::string& file)
{
    SetActieveDialoog(nullptr);
    DocumentModified = false;
    m_printing.Builder().ChartInConclusionsFlag = false;
    ShowingPageAfter([this, &file] {
        OpenByName(file);
        gotoFirstPageOfDocument();
    });
    updateSaveItem();
}

void TfTmMain::GotoPagePath(const std::string& path)
{
    // A bookmark to a page that does not belong to the open case: the user hears why it is not shown, as with a
    // search hit, and stays where he is.
    if (!path.empty())
        if (const std::string reason = UnavailablePageReason(path); !reason.empty()) {
            ShowMessageBox(reason, TMsgDlgType::mtInformation, mbOK, 0);
            return;
        }
    GotoTocPath(path.empty() ? kDefaultPagePath : path);
}

void TfTmMain::gotoFirstPageOfDocument()
{
    // The page shows a case just emptied or read, not the user's input: there is no input of the user to take,
    // so its rules for leaving (parent 1's sex and birth date on Personen) do not apply.
    TVynSubForm* page = CurrentPageForm();
    if (page != nullptr && !DocumentModified)
        page->SkipLeaveRulesOnce();
    GotoPagePath({});
    // A jump that went nowhere must not let the next leave skip those rules.
    if (page != nullptr && page == CurrentPageForm())
        page->TakeBackInput();
}

void TfTmMain::WelkeTabSet(const std::string& name) { StartSubForm(name, {}, -1); }

// --- page history ---

void TfTmMain::RecordPageHistory(const HistoryEntry& entry)
{
    if (!m_historyNavigating) {
        if (static_cast<int>(m_history.size()) > kHistoryCap) {
            m_history.erase(m_history.begin() + 1, m_history.begin() + 1 + kHistoryDrop);
            m_historyPosition = static_cast<int>(m_history.size()) - 1;
        }
        if (m_historyPosition + 1 < static_cast<int>(m_history.size()))
            m_history.erase(m_history.begin() + m_historyPosition + 1, m_history.end());
        if (m_history.empty() || !(m_history.back() == entry)) {
            m_history.push_back(entry);
            m_historyPosition = static_cast<int>(m_history.size()) - 1;
        }
    }
    const int count = static_cast<int>(m_history.size());
    findChild<QToolButton*>(QStringLiteral("bUndoBackward1"))->setEnabled(m_historyPosition > 0 && count > 0);
    findChild<QToolButton*>(QStringLiteral("bUndoForward1"))->setEnabled(m_historyPosition < count - 1 && count > 1);
}

void TfTmMain::moveThroughHistory(int step)
{
    if (m_history.empty())
        return;
    m_historyNavigating = true;
    {
        ScopeExit done([this] { m_historyNavigating = false; });
        m_historyPosition = std::clamp(m_historyPosition + step, 0, static_cast<int>(m_history.size()) - 1);
        GotoTocPath(m_history[static_cast<std::size_t>(m_historyPosition)].Path);
        QCoreApplication::processEvents();
    }
    // Only the buttons change: the entry may be the page already shown, so no node is selected.
    m_historyNavigating = true;
    ScopeExit done([this] { m_historyNavigating = false; });
    RecordPageHistory({});
}

void TfTmMain::bUndoBackward1Click() { moveThroughHistory(-1); }

void TfTmMain::bUndoForward1Click() { moveThroughHistory(1); }

void TfTmMain::treeViewNodeClick(TVynTreeNode* node, bool& cancel)
{
    if (node == nullptr || node->Key == m_lastTreePath)
        return;
    // A page that may not be left keeps its node selected.
    if (!GotoTocPath(node->Key) && !node->Key.empty())
        cancel = true;
}

void TfTmMain::treeViewNodeSelect(TVynTreeNode* node)
{
    if (node == nullptr)
        return;
    RecordPageHistory({node->Key, node->Caption});
    if (!node->Key.empty())
        m_lastTreePath = node->Key;
    UpdatePageButtons();
}

// --- commands ---

bool TfTmMain::ValidateAndAskSave()
{
    if (CurrentPageForm() != nullptr && !CurrentPageForm()->ValidateActiveInput())
        return false;
    return AskSaveChanges();
}

void TfTmMain::mNieuwClick()
{
    ShowingPageAfter([this] {
        if (NewDocument()) {
            // A new case starts at its first scenarios, not where the previous case left the columns.
            FirstVisibleScenario = 1;
            gotoFirstPageOfDocument();
        }
    });
    updateSaveItem();
}

void TfTmMain::mOpenenClick()
{
    const int context = FileHelpContext();
    SetFileHelpContext(0);
    ScopeExit restore([this, context] { SetFileHelpContext(context); });
    OpenWithDialog();
    updateSaveItem();
}

void TfTmMain::mOpslaanClick()
{
    Save();
    updateSaveItem();
}

void TfTmMain::mOpslaanAlsClick()
{
    const int context = FileHelpContext();
    SetFileHelpContext(0);
    ScopeExit restore([this, context] { SetFileHelpContext(context); });
    SaveAs();
    updateSaveItem();
}

void TfTmMain::mPrinterinstellingenClick() { PrinterSetup(); }

void TfTmMain::mPrintScreenClick() { PrintMainWindowImage(); }

void TfTmMain::mAfsluitenClick() { close(); }

void TfTmMain::mBestand1Click(int tag)
{
    m_printing.Builder().ChartInConclusionsFlag = false;
    ShowingPageAfter([this, tag] {
        const std::vector<std::string>& files = RecentFiles();
        if (tag >= 0 && tag < static_cast<int>(files.size())) {
            const std::string file = files[static_cast<std::size_t>(tag)];
            if (!OpenByName(file))
                forgetMissingRecentFile(file);
        }
        // Also after a cancelled save question.
        gotoFirstPageOfDocument();
    });
    updateSaveItem();
}

// A recent file that is gone (the open said "niet gevonden") leaves the list, so it is not offered again.
void TfTmMain::forgetMissingRecentFile(const std::string& file)
{
    const std::string path = StripDocumentExtension(file);
    if (path.empty() || FileExists(path + "." + DocumentExtension()) ||
        FileExists(path + "." + LowerCaseAscii(DocumentExtension())))
        return;
    std::vector<std::string>& files = RecentFiles();
    const auto gone = std::remove_if(files.begin(), files.end(), [&file](const std::string& entry) {
        return !entry.empty() && sameText(entry, file);
    });
    if (gone == files.end())
        return;
    files.erase(gone, files.end());
    UpdateRecentFiles();
}

void TfTmMain::mHerstelClick() { UndoCommand(); }

void TfTmMain::mKnippenClick() { CutCommand(); }

void TfTmMain::mKopierenClick() { CopyCommand(); }

void TfTmMain::mPlakkenClick() { PasteCommand(); }

void TfTmMain::mOptiesClick()
{
    const char* name = RssMode() == 0 ? "mRSSberichten0" : RssMode() == 2 ? "mRSSberichten2" : "mRSSberichten1";
    if (RssMode() >= 0 && RssMode() <= 2)
        m_actions.at(name)->setChecked(true);
}

void TfTmMain::mOpslagWijzigTekstbestClick()
{
    ChooseFolder(m_textsFolder, kTextsFolderKey, "Opslaggebied tekstbestanden");
    m_printing.Builder().TextsFolder = m_textsFolder;
}

void TfTmMain::mKleurClick(char letter)
{
    static constexpr std::pair<char, const char*> kItems[] = {
        {'C', "mKleurCreme"}, {'G', "mKleurGrijs"}, {'B', "mKleurBlauw"},    {'Z', "mKleurZwart"},
        {'W', "mKleurWit"},   {'A', "mKleurAqua"},  {'T', "mKleurZeegroen"},
    };
    for (const auto& [itemLetter, name] : kItems)
        if (itemLetter == letter)
            m_actions.at(name)->setChecked(true);
    SetColourScheme(letter);
}

void TfTmMain::mHintsClick()
{
    SetHints(!GetHints());
    m_actions.at("mHints")->setChecked(GetHints());
}

void TfTmMain::mAutoOpslagClick()
{
    SetAutomatischeOpslag(!AutomatischeOpslag());
    m_actions.at("mAutoOpslag")->setChecked(AutomatischeOpslag());
}

void TfTmMain::mRSSberichtenClick(int mode)
{
    m_actions.at("mRSSberichten" + std::to_string(mode))->setChecked(true);
    SetRssMode(mode);
}

void TfTmMain::sbFind1Click() { StartSearch(*this, 1); }

void TfTmMain::mZoekenInhoudClick() { StartSearch(*this, 0); }

void TfTmMain::sbRekenMachineClick() { CalculatorCommand(); }

void TfTmMain::sbWaarschuwingenClick()
{
    if (CurrentPageForm() != nullptr && !CurrentPageForm()->ValidateActiveInput())
        return;
    ShowWarnings(*this, m_document);
}

void TfTmMain::mHelpditschermClick()
{
    SetCurrentHelpKeyword("Contents");
    std::string_view section;
    if (TVynSubForm* page = CurrentPageForm()) {
        const std::string name = page->DisplayName();
        for (const char* form : {"Personalia", "Bezit", "Testament", "Scenarios"})
            if (sameText(name, form)) {
                SetCurrentHelpKeyword(std::string("Quilvaart__") + form);
                section = helpSectionOf(form, CurrentPageTopicKey(), page->PagNr);
            }
    }
    if (HelpFileName().empty()) {
        ShowMessageBox("Geen help beschikbaar", TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    if (section.empty())
        CurrentHelpViewer().ShowKeyword(HelpFileName(), CurrentHelpKeyword());
    else
        CurrentHelpViewer().ShowTopic(HelpFileName(), CurrentHelpKeyword(), std::string(section));
}

void TfTmMain::ShowHelp()
{
    if (ActieveDialoog() != nullptr)
        TVynHoofdForm::ShowHelp();
    else
        mHelpditschermClick();
}

void TfTmMain::mRSSProductserviceClick() { ShowRSSProductService(true, false); }

void TfTmMain::Helpdeskemailen1Click() { MailHelpDesk({"Opslaggebied teksten: " + m_textsFolder}); }

void TfTmMain::Leesmij1Click()
{
    const std::string html = ProgramFolder() + "Leesmij.htm";
    if (FileExists(html) && CurrentShell().OpenDocument(html) == 0)
        return;
    const std::string text = ProgramFolder() + "Leesmij.txt";
    std::string bytes;
    if (FileExists(text) && ReadWholeFile(text, bytes)) {
        ShowResultsList("Leesmij", SplitLines(bytes));
        return;
    }
    ShowMessageBox("Leesmij.txt is niet aanwezig in de programma map (-directory) van Zorpa2022", TMsgDlgType::mtError,
                   mbOK, 0);
}

namespace {

// Without a web browser the shell opens nothing: the user hears why instead of seeing nothing happen.
void siteNotOpened(const std::string& address)
{
    ShowMessageBox("De website " + address +
                       " kan hier niet worden geopend: er is geen webbrowser gevonden die hem kan tonen.\r\n"
                       "Open het adres in een browser op een computer met internet.",
                   TMsgDlgType::mtInformation, mbOK, 0);
}

} // namespace

void TfTmMain::mWebsiteClick()
{
    if (!m_update->OpenWebsite())
        siteNotOpened(kMakerWebsite);
}

void TfTmMain::mKavroluntClick()
{
    if (!m_update->OpenProfessionalSite())
        siteNotOpened(kProfessionalSite);
}

void TfTmMain::Onlineupdatecheck1Click() { m_update->ShowUpdateCheck(); }
