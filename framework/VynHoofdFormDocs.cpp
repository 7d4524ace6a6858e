// The main window's one open document: the save question, new, open, save and save as, the recent files, the
// caption, the read-only state, the autosave, and closing with its record for crash recovery.
#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/StrTypesText.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/ZulIO.h"
#include "framework/VynForms.h"
#include "gui/ControlWalkContract.h"
#include "gui/ProgramState.h"
#include "platform/Beep.h"
#include "platform/EventGuard.h"
#include "platform/FileDialogs.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace {

std::string lowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool sameTextCi(const std::string& a, const std::string& b) { return lowerText(a) == lowerText(b); }

// Stops the autosave timer and counts a document operation for as long as it lives.
class DocumentOperation
{
public:
    DocumentOperation(QTimer* timer, int& count) : m_timer(timer), m_count(count), m_wasActive(timer->isActive())
    {
        m_timer->stop();
        ++m_count;
    }
    ~DocumentOperation()
    {
        --m_count;
        if (m_wasActive)
            m_timer->start();
    }
    DocumentOperation(const DocumentOperation&) = delete;
    DocumentOperation& operator=(const DocumentOperation&) = delete;

private:
    QTimer* m_timer;
    int& m_count;
    bool m_wasActive;
};

} // namespace

std::string TVynHoofdForm::DocumentExtension() const { return m_ini != nullptr ? m_ini->DocExtensie : "S22V"; }

std::string TVynHoofdForm::StripDocumentExtension(const std::string& path) const
{
    const std::string suffix = "." + DocumentExtension();
    if (path.size() >= suffix.size() && sameTextCi(path.substr(path.size() - suffix.size()), suffix))
        return path.substr(0, path.size() - suffix.size());
    return path;
}

void TVynHoofdForm::VulCaption()
{
    StartupTrace("TVynHoofdForm.VulCaption");
    std::string caption;
    if (m_ini != nullptr)
        caption = ExpandMacros(m_ini->VolledigeNaam, this) + " " + m_ini->pc_Versienummer;
    caption += CurrentDocument().empty() ? std::string("  (naamloos)") : "  " + CurrentDocument();
    if (m_readOnlyDocument)
        caption += " (Vergrendeld)";
    setWindowTitle(QtFromCp1252(caption));
}

bool TVynHoofdForm::AskSaveChanges()
{
    UsageClock();
    TVynSubForm* page = CurrentPageForm();
    if (m_readOnlyDocument && page != nullptr && page->GetReadOnly())
        return true;
    if (ActieveDialoog() != nullptr) {
        MessageBeep();
        return false;
    }
    if (page != nullptr && !page->ValidateActiveInput())
        return false;
    bool result = true;
    if (!DocumentModified) {
        result = true;
    } else if (m_autosaveOn) {
        result = Save() && !DocumentModified;
    } else {
        const std::string name = m_ini != nullptr ? m_ini->VolledigeNaam : std::string();
        switch (ShowMessageBox(name + " : U heeft gegevens gewijzigd" + "\n\r" +
                                   "maar het bestand nog niet opgeslagen." + "\n\r" + "Wilt u het bestand opslaan?",
                               TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, FileHelpContext())) {
        case mrYes:
            result = Save() && !DocumentModified;
            if (!result)
                DocumentModified = true;
            break;
        case mrNo:
            DocumentModified = false;
            result = true;
            break;
        default:
            result = false;
            break;
        }
    }
    if (result && !CurrentDocument().empty())
        DocumentReleased(CurrentDocument());
    // The page stays: its input no longer counts as taken, as after a pass, so the next edit's pass does not set
    // its bindings (and undo list) up anew as for a page entered.
    if (!result) {
        refreshPutOffPage();
        if (TVynSubForm* current = CurrentPageForm(); current != nullptr)
            current->TakeBackInput();
    }
    return result;
}

void TVynHoofdForm::ShowingPageAfter(const std::function<void()>& command)
{
    m_pageShownAfter = true;
    m_refreshPutOff = nullptr;
    try {
        command();
    } catch (...) {
        m_pageShownAfter = false;
        refreshPutOffPage();
        throw;
    }
    m_pageShownAfter = false;
    refreshPutOffPage();
}

void TVynHoofdForm::refreshOrPutOff()
{
    TVynSubForm* page = CurrentPageForm();
    if (page == nullptr)
        return;
    if (!m_pageShownAfter) {
        page->UpdateDispatch();
        return;
    }
    // Marked as not up to date: its next recalculation request, entry or leave refreshes it whole.
    page->MarkStale();
    PagesOutOfDate();
    if (m_refreshPutOff != page) {
        m_refreshPutOff = page;
        m_putOffPassCount = page->PassCount();
    }
}

void TVynHoofdForm::refreshPutOffPage()
{
    TVynSubForm* page = std::exchange(m_refreshPutOff, nullptr);
    if (page != nullptr && page == CurrentPageForm() && page->PassCount() == m_putOffPassCount)
        page->UpdateDispatch();
}

bool TVynHoofdForm::NewDocument()
{
    DocumentOperation operation(m_autosaveTimer, m_documentOperations);
    if (!AskSaveChanges())
        return false;
    ResetAlles();
    refreshOrPutOff();
    UpdateRecentFiles();
    return true;
}

void TVynHoofdForm::ResetAlles()
{
    // An edit still queued belongs to the case that goes.
    DropQueuedEdits();
    TakeUsageSample();
    PagesOutOfDate();
    SetCurrentDocument({});
    DocumentModified = false;
    VulCaption();
    ClearHistory();
    SetReadOnly(false);
    ClearDocumentData();
    for (const auto& [name, form] : CreatedPageForms()) {
        form->ReadOnly = false;
        form->ResetPage();
    }
    try {
        if (OwnsCrashRecord) {
            // Both in one write of the file.
            const TKorvadinINI::WriteBatch batch(IniBestand());
            IniBestand().WriteString(Section(), "Huidige_Bestand", "");
            IniBestand().WriteInteger(Section(), "Huidig_DocumentID", 0);
        }
    } catch (const std::exception& e) {
        ShowErrorMessageFrom("ResetAlles",
                             std::string("Fout bij bijwerken van het instellingenbestand:\r\n") + e.what());
    }
    // The marks of the previous document must not stay on the contents of the next.
    m_tocWarnings.PersistentWarnings.ClearAll();
    m_tocWarnings.ClearTocWarnings(m_toc);
}

bool TVynHoofdForm::CheckFile(const std::string& file)
{
    try {
        if (!FileExists(file)) {
            ShowMessageBox("Bestand " + file + " niet gevonden", TMsgDlgType::mtError, mbOK, 0);
            return false;
        }
        if (!IsReadOnlyFile(file)) {
            SetReadOnly(false);
        } else {
            ShowMessageBox(file + "\r\n" + "Dit is een alleen-lezen bestand." + "\r\n" +
                               "Veranderingen die u maakt kunnen niet worden opgeslagen. ",
                           TMsgDlgType::mtWarning, mbOK, 0);
            SetReadOnly(true);
        }
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij controle bestand:\r\n") + e.what(), false);
        return false;
    }
}

void TVynHoofdForm::SetReadOnly(bool on)
{
    if (on == m_readOnlyDocument)
        return;
    m_readOnlyDocument = on;
    PagesOutOfDate();
    for (const auto& [name, form] : CreatedPageForms())
        form->SetReadOnly(on);
    VulCaption();
}

bool TVynHoofdForm::Leesgegevens(const std::string& file)
{
    DocumentOperation operation(m_autosaveTimer, m_documentOperations);
    StartupTrace("TVynHoofdForm.Leesgegevens");
    m_openKeptDocument = false;
    PagesOutOfDate();
    const std::string path = StripDocumentExtension(file);
    // The file as it is on disk, in whatever letter case its extension has.
    std::string tested = path + "." + DocumentExtension();
    if (!FileExists(tested)) {
        const std::string lowerCase = path + "." + lowerText(DocumentExtension());
        if (FileExists(lowerCase))
            tested = lowerCase;
    }
    // A file that is missing or cannot be read whole leaves the open document as it was.
    if (!FileExists(tested)) {
        ShowMessageBox("Bestand " + tested + " niet gevonden", TMsgDlgType::mtError, mbOK, 0);
        m_openKeptDocument = true;
        return false;
    }
    if (const std::string why = DocumentFileError(tested); !why.empty()) {
        ShowErrorMessage(why, false);
        m_openKeptDocument = true;
        return false;
    }
    ResetAlles();
    if (!CheckFile(tested) || !MayOpenDocument(path)) {
        forgetClosedDocument();
        return false;
    }
    DocumentFolder = IncludeTrailingSlash(ExtractDirPart(path));
    SetCurrentDocument(path);
    try {
        OpenAllesEnRekenDoor();
        return true;
    } catch (const std::exception& e) {
        DocumentReleased(CurrentDocument());
        ShowErrorMessage("Fout bij openen van " + tested + "\r\n" + e.what(), false);
        ResetAlles();
        VulCaption();
        forgetClosedDocument();
        return false;
    }
}

void TVynHoofdForm::forgetClosedDocument()
{
    // The document closed by a failed open is no longer entry 0 (the open one, never shown): it moves down the
    // recent files, where it can be chosen again.
    try {
        UpdateRecentFiles();
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij bijwerken recente bestanden\r\n") + e.what(), false);
    }
}

void TVynHoofdForm::LoadAllPages()
{
    ReadDocumentData();
    for (const auto& [name, form] : CreatedPageForms())
        form->ReadDocument();
}

void TVynHoofdForm::OpenAllesEnRekenDoor()
{
    StartupTrace("TVynHoofdForm.OpenAllesEnRekenDoor");
    LoadAllPages();
    Calchoofdform();
    if (TVynSubForm* page = CurrentPageForm())
        page->CalcPagina();
    UpdateRecentFiles();
}

bool TVynHoofdForm::recheckDocument(const std::string& previous)
{
    std::string file = previous + "." + DocumentExtension();
    if (!FileExists(file) && FileExists(previous + "." + lowerText(DocumentExtension())))
        file = previous + "." + lowerText(DocumentExtension());
    if (CheckFile(file) && MayOpenDocument(previous))
        return true;
    ResetAlles();
    forgetClosedDocument();
    return false;
}

bool TVynHoofdForm::OpenWithDialog()
{
    const std::string previous = CurrentDocument();
    const bool wasModified = DocumentModified;
    if (!AskSaveChanges())
        return false;
    DocumentOperation operation(m_autosaveTimer, m_documentOperations);
    const std::string ext = DocumentExtension();
    FileDialogRequest request;
    request.initialDir = DocumentFolder;
    request.description = (m_ini != nullptr ? m_ini->KorteNaam : std::string()) + " (*." + ext + ") ";
    request.pattern = "*." + ext;
    request.defaultExt = ext;
    bool result = false;
    bool opened = false;
    bool reset = false;
    for (;;) {
        const std::string chosen = CurrentFileDialogs().ChooseOpenFile(request);
        if (chosen.empty()) {
            if (!previous.empty())
                reset = !recheckDocument(previous);
            break;
        }
        if (!sameTextCi(FileExtWithoutDot(chosen), ext)) {
            ShowMessageBox("Bestandsnaam moet eindigen op '." + ext + "'", TMsgDlgType::mtWarning, mbOK,
                           FileHelpContext());
            continue;
        }
        result = Leesgegevens(chosen);
        opened = !m_openKeptDocument;
        if (!result && opened)
            ResetAlles();
        break;
    }
    // No to the save question and then Cancel: the edits are still there, so they still count as unsaved.
    if (!opened && !reset && wasModified)
        DocumentModified = true;
    if (CurrentPageForm() != nullptr)
        CurrentPageForm()->UpdateDispatch();
    AfterOpenDialog();
    return result;
}

bool TVynHoofdForm::OpenByName(const std::string& file)
{
    const bool wasModified = DocumentModified;
    if (!AskSaveChanges())
        return false;
    const bool result = Leesgegevens(file);
    // No to the save question, then a file that cannot be read: the edits are still there, still unsaved.
    if (!result && m_openKeptDocument && wasModified)
        DocumentModified = true;
    refreshOrPutOff();
    return result;
}

bool TVynHoofdForm::Save()
{
    TVynSubForm* page = CurrentPageForm();
    if (page != nullptr && !page->ValidateActiveInput())
        return false;
    ScopeExit refresh([this] { refreshOrPutOff(); });
    if (CurrentDocument().empty())
        return SaveAs();
    if (m_readOnlyDocument && page != nullptr && page->GetReadOnly()) {
        ShowMessageBox("Dit is een alleen-lezen bestand en kan niet worden opgeslagen", TMsgDlgType::mtWarning, mbOK,
                       0);
        return false;
    }
    try {
        SaveDocument();
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage("Fout bij het opslaan van " + CurrentDocument() + "\n\r" + e.what(), false);
        return false;
    }
}

bool TVynHoofdForm::SaveAs()
{
    TVynSubForm* page = CurrentPageForm();
    if (page != nullptr && !page->VerlaatPagOk())
        return false;
    DocumentOperation operation(m_autosaveTimer, m_documentOperations);
    ScopeExit refresh([this] {
        if (CurrentPageForm() != nullptr)
            CurrentPageForm()->UpdateDispatch();
    });
    const std::string previousDocument = CurrentDocument();
    const std::string previousFile = m_currentDocumentFile;
    const std::string previousFolder = DocumentFolder;
    const std::string ext = DocumentExtension();
    FileDialogRequest request;
    request.description = (m_ini != nullptr ? m_ini->KorteNaam : std::string()) + " (*." + ext + ")";
    request.pattern = "*." + ext;
    request.defaultExt = ext;
    request.fileName =
        (previousDocument.empty() ? std::string("Naamloos") : ExtractNamePart(previousDocument)) + "." + ext;
    request.initialDir = DocumentFolder;
    for (;;) {
        const std::string chosen = CurrentFileDialogs().ChooseSaveFile(request);
        // A cancel leaves the edits unsaved, named or not: closing must still ask.
        if (chosen.empty())
            return false;
        // The choice is only a candidate until it has been written.
        const std::string folder = IncludeTrailingSlash(ExtractDirPart(chosen));
        request.initialDir = folder;
        request.fileName = ExtractNamePart(chosen);
        if (!CheckNewFileName(StripDocumentExtension(chosen)))
            continue;
        // A file whose name differs only in letter case is the same case to the user ("jansen.s22v" for
        // "Jansen.S22V"): the question names that file, and it is the one written, decided here once.
        const std::string file = CaseFileName(StripDocumentExtension(chosen), ext);
        const std::string name = StripDocumentExtension(file);
        WriteTarget target;
        if (!AskReplaceFile(file, target))
            continue;
        const bool renamed = !sameTextCi(name, previousDocument);
        if (renamed && !MayOpenDocument(name))
            continue;
        SetCurrentDocument(name);
        m_currentDocumentFile = file;
        DocumentFolder = folder;
        try {
            const DecidedWriteTarget decided(file, std::move(target));
            SetReadOnly(false);
            SaveDocument();
        } catch (const std::exception& e) {
            ShowErrorMessage("Fout bij het opslaan van " + CurrentDocument() + "\n\r" + e.what(), false);
            if (renamed)
                DocumentReleased(name);
            SetCurrentDocument(previousDocument);
            m_currentDocumentFile = previousFile;
            DocumentFolder = previousFolder;
            continue;
        }
        if (renamed && !previousDocument.empty())
            DocumentReleased(previousDocument);
        UpdateRecentFiles();
        VulCaption();
        return true;
    }
}

void TVynHoofdForm::SaveDocument()
{
    DocumentOperation operation(m_autosaveTimer, m_documentOperations);
    if (TVynSubForm* page = CurrentPageForm())
        page->CalcPagina();
    Calchoofdform();
    if (!m_readOnlyDocument)
        WriteDocumentData();
    DocumentModified = false;
}

void TVynHoofdForm::UpdateRecentFiles()
{
    auto& list = m_recentFiles;
    if (!CurrentDocument().empty()) {
        if (!list.empty() && list.front().empty())
            list.front() = CurrentDocument();
        else
            list.insert(list.begin(), CurrentDocument());
    } else if (!list.empty() && !list.front().empty()) {
        list.insert(list.begin(), std::string());
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = list.size() - 1; j > i; --j)
            if (sameTextCi(list[j], list[i]))
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
    WijzigBestandsMenu();
    TKorvadinINI& ini = IniBestand();
    const TKorvadinINI::WriteBatch batch(ini);
    const std::string section = ini.Toepassing;
    for (std::size_t i = 0; i < 10; ++i)
        ini.WriteString(section, "Bestandsnaam" + std::to_string(i), i < list.size() ? list[i] : std::string());
    if (!DocumentFolder.empty() && DirectoryExists(DocumentFolder))
        ini.WriteDirectory(section, "Dir_DitJaar", NormalizeDirPath(DocumentFolder));
    if (OwnsCrashRecord) {
        ini.WriteString(section, "Huidige_Bestand", CurrentDocument());
        ini.WriteInteger(section, "Huidig_DocumentID", 0);
    }
    VulCaption();
}

void TVynHoofdForm::HaalBestandsNamen()
{
    StartupTrace("TVynHoofdForm.HaalBestandsNamen");
    for (int i = 0; i < 10; ++i) {
        const std::string name = IniBestand().ReadString(Section(), "Bestandsnaam" + std::to_string(i), "");
        if (!name.empty())
            m_recentFiles.push_back(name);
    }
}

void TVynHoofdForm::ReopenDocument(const std::string& file)
{
    if (file.empty())
        return;
    DocumentReleased(file);
    // A document that cannot be opened again is no longer the one left open: a later unclean end must not
    // name it again.
    if (!Leesgegevens(file) && CurrentDocument().empty())
        forgetClosedDocument();
}

bool TVynHoofdForm::autosaveBlocked() const
{
    if (m_documentOperations > 0 || RecalcRuns() || QApplication::activeModalWidget() != nullptr)
        return true;
    const TVynSubForm* page = m_currentPageForm.data();
    // A recalculation, a validation, a page whose input was taken and not yet left or refreshed, and a pass are
    // under way.
    if (page == nullptr)
        return false;
    const TPageState state = page->State();
    return page->RecalcRuns() || state == TPageState::Validating || state == TPageState::Stale ||
           state == TPageState::InPass;
}

bool TVynHoofdForm::Autosave()
{
    UsageClock();
    if (m_readOnlyDocument || MainClosing)
        return false;
    if (autosaveBlocked()) {
        // Qt's nested loops deliver the message inside a save or a message box: try again when idle.
        if (!m_autosavePending) {
            m_autosavePending = true;
            QTimer::singleShot(100, this, [this] {
                m_autosavePending = false;
                PostVynMessage(this, UM_AUTOSAVE);
            });
        }
        return false;
    }
    DocumentOperation operation(m_autosaveTimer, m_documentOperations);
    if (!DocumentModified || !m_autosaveOn || CurrentDocument().empty())
        return false;
    try {
        SaveDocument();
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage("Fout bij het opslaan van " + CurrentDocument() + "\n\r" + e.what(), false);
        return false;
    }
}

// --- closing ---

bool TVynHoofdForm::CloseQuery()
{
    bool allowed = FormCloseQuery(AskSaveChanges());
    for (const auto& [name, form] : CreatedPageForms())
        allowed = form->CloseQuery() && allowed;
    return allowed;
}

void TVynHoofdForm::AtClose()
{
    m_autosaveTimer->stop();
    if (m_ini == nullptr)
        return;
    {
        const TKorvadinINI::WriteBatch batch(*m_ini);
        // Closed before its first paint: what the start held goes in the close's one write.
        writeStartSettings();
        SaveFormPosition(this, *m_ini, m_ini->Toepassing);
        try {
            if (OwnsCrashRecord && !m_changesLostAtEnd) {
                m_ini->WriteBool(m_ini->Toepassing, "Correct_afgesloten", true);
                if (m_ini->ValueExists(m_ini->Toepassing, "Wijzigingen_niet_opgeslagen"))
                    m_ini->DeleteKey(m_ini->Toepassing, "Wijzigingen_niet_opgeslagen");
            }
            closeCopyRecord(m_changesLostAtEnd);
        } catch (const std::exception& e) {
            ShowErrorMessage(e.what(), true);
        }
    }
    // The end is on disk before the program goes.
    m_ini->WaitForWrites();
    PreviousRunEndedNormally = true;
}

void TVynHoofdForm::closeEvent(QCloseEvent* event)
{
    if (MainClosing) {
        event->accept();
        return;
    }
    bool allowed = false;
    {
        m_aboutToClose = true;
        const ScopeExit asked([this] { m_aboutToClose = false; });
        RunGuarded("TVynHoofdForm.CloseQuery", [&] { allowed = CloseQuery(); });
    }
    if (!allowed) {
        event->ignore();
        return;
    }
    TVynHoofdFormBase::closeEvent(event);
    RunGuarded("TVynHoofdForm.AtClose", [this] { AtClose(); });
    MainClosing = true;
    for (const auto& [name, form] : CreatedPageForms())
        form->Closing = true;
    QCoreApplication::sendPostedEvents();
    event->accept();
}

void TVynHoofdForm::EndSession()
{
    if (MainClosing)
        return;
    m_aboutToClose = true;
    // The mark goes to disk before anything that can wait for the user (a refused entry, a failed save shows a
    // box the system may kill us in): until the end is recorded as normal, the next start names the lost changes.
    if (m_ini != nullptr && OwnsCrashRecord) {
        RunGuarded("TVynHoofdForm.EndSession", [this] {
            {
                const TKorvadinINI::WriteBatch batch(*m_ini);
                m_ini->WriteBool(m_ini->Toepassing, "Correct_afgesloten", false);
                m_ini->WriteBool(m_ini->Toepassing, "Wijzigingen_niet_opgeslagen", true);
            }
            m_ini->WaitForWrites();
        });
    }
    RunGuarded("TVynHoofdForm.EndSession", [this] {
        // What was typed and not yet left is taken first, as a save takes it.
        TVynSubForm* page = CurrentPageForm();
        if (page != nullptr && m_activeDialog == nullptr && !(m_readOnlyDocument && page->GetReadOnly()))
            (void)page->ValidateActiveInput();
        if (DocumentModified && m_autosaveOn && !CurrentDocument().empty() && !m_readOnlyDocument &&
            m_documentOperations == 0) {
            DocumentOperation operation(m_autosaveTimer, m_documentOperations);
            SaveDocument();
        }
    });
    // Changes no save reached, of a named case or not, are lost: the mark stays and the next start says so.
    m_changesLostAtEnd = DocumentModified;
    RunGuarded("TVynHoofdForm.AtClose", [this] { AtClose(); });
    if (m_changesLostAtEnd)
        PreviousRunEndedNormally = false;
    MainClosing = true;
    for (const auto& [name, form] : CreatedPageForms())
        form->Closing = true;
    // The window closing ends the program, and with it the loops of any dialog or box still open.
    close();
}
