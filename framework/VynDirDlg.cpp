/*
 * Runs a folder picker whose edit box is the one route to the chosen folder. Clicks in the tree
 * write the edit, and clicks in the history move the tree. A 400 ms timer hands the edit's text to
 * SetDirectory, which sets SelectedDir, moves the tree and pushes the previous folder onto the
 * shown history. m_updating stops SetDirectory from re-entering itself and keeps its own tree
 * moves from writing back into the edit. LoadHistory fills the list before showing, done checks
 * the edit and saves the history on OK, and RunDirDialog runs these steps for a caller.
 */
#include "framework/VynDirDlg.h"

#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "framework/VynForms.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

IniFile* DirDlgSettings = nullptr;

namespace {

constexpr char kSection[] = "Directories";
constexpr char kPlace[] = "DirDlg";

std::string historyKey(int digit) { return "PrevDir" + std::to_string(digit); }

// The text the history list shows for a folder; UpdateHistory finds and removes entries by this
// shown form.
std::string displayForm(const std::string& folder) { return DriveRootPath(DisplayPath(Trim(folder))); }

// Folds only ASCII a-z; every other byte, including accented Windows-1252 letters, must match
// exactly.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Needs equal lengths and equal bytes after that folding, so "C:\Data" and "c:\DATA" match but
// "C:\Data" and "C:\Data\" do not.
bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

TDirDlg::TDirDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DirDlg"));
    setWindowTitle(QStringLiteral("Selecteer opslaggebied"));
    resize(592, 566);
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("ESelectedDir"));
    layout->addWidget(m_edit);
    layout->addWidget(new QLabel(QStringLiteral("Opslaggebied"), this));
    m_model = new QFileSystemModel(this);
    // Lists folders and drives only, without "." and ".."; hidden folders stay out until
    // SetDirectory adds QDir::Hidden for a path inside one.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("cxShellTreeView1"));
    m_tree->setModel(m_model);
    // Only the name column stays, and with the header hidden the tree reads as a plain folder
    // list.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    layout->addWidget(m_tree, 3);
    layout->addWidget(new QLabel(QStringLiteral("Vorige opslaggebieden"), this));
    m_history = new QListWidget(this);
    m_history->setObjectName(QStringLiteral("lbHist"));
    layout->addWidget(m_history, 1);
    auto* buttons = new QHBoxLayout;
    m_default = new QPushButton(QStringLiteral("Standaardwaarde"), this);
    m_default->setObjectName(QStringLiteral("btnDefault"));
    // Stays hidden until SetDefaultDir gets a usable folder.
    m_default->setVisible(false);
    buttons->addWidget(m_default);
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("btnAnnuleren"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFocusProxy(ok);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(kTimerInterval);
    connect(m_timer, &QTimer::timeout, this, &TDirDlg::TakeOverEdit);
    // The timer runs for the dialog's whole life until done stops it, so typed text is taken over
    // within one interval without a text-changed hook.
    m_timer->start();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_default, &QPushButton::clicked, this, [this] { SetDirectory(m_defaultDir); });
    // A tree move by the user writes the edit, and the timer then takes it over; during
    // SetDirectory the m_updating guard stops its own tree move from echoing back into the edit.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_updating)
            m_edit->setText(QtFromCp1252(TreeDirectory()));
    });
    // The model reads folders in the background: keep the current folder in view as they arrive.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (m_tree->currentIndex().isValid())
            m_tree->scrollTo(m_tree->currentIndex());
    });
    // A history click only moves the tree; the edit and SelectedDir follow through the tree's
    // handler and the timer.
    connect(m_history, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SetTreePath(Cp1252PathFromQt(item->text())); });
}

TDirDlg::~TDirDlg() = default;

void TDirDlg::SetDefaultDir(const std::string& folder)
{
    // An empty or unusable folder becomes "", which also hides the button.
    m_defaultDir = !folder.empty() && IsUsableDir(folder, false) ? folder : std::string();
    m_default->setVisible(!m_defaultDir.empty());
}

std::string TDirDlg::TreeDirectory() const
{
    const QModelIndex current = m_tree->currentIndex();
    return current.isValid() ? Cp1252PathFromQt(m_model->filePath(current)) : std::string();
}

bool TDirDlg::ShowsHidden() const { return m_model->filter().testFlag(QDir::Hidden); }

void TDirDlg::SetTreePath(const std::string& path)
{
    // A path the model gives no valid index for leaves the tree as it was.
    const QModelIndex index = m_model->index(QtPathFromCp1252(path));
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void TDirDlg::SetDirectory(const std::string& path)
{
    // Re-entry guard: while a call runs, further calls from the timer, the button or tree signals
    // are dropped.
    if (m_updating)
        return;
    m_updating = true;
    try {
        const std::string trimmed = Trim(path);
        if (trimmed.empty()) {
            SelectedDir.clear();
            m_edit->clear();
            m_tree->setCurrentIndex({});
        } else if (IsUsableDir(trimmed, false)) {
            const std::string full = UNCPathNoSlash(trimmed);
            // The comparison ignores letter case, so a path that differs from SelectedDir only in
            // case changes nothing and leaves the history alone.
            if (!sameText(full, SelectedDir)) {
                // The folder being left goes to the top of the shown list; on the first call
                // SelectedDir is empty and UpdateHistory ignores it.
                UpdateHistory(SelectedDir);
                // When the path came from the tree, the tree already shows it and is not moved
                // again.
                if (!SamePath(TreeDirectory(), full)) {
                    if (IsHiddenPath(full) && !ShowsHidden())
                        m_model->setFilter(m_model->filter() | QDir::Hidden);
                    SetTreePath(UNCToDrivePath(full));
                }
                SelectedDir = full;
                // A path taken from the edit differs from it only by surrounding spaces, so the
                // user's text is rewritten just to drop those spaces or when the path came from
                // elsewhere.
                if (Cp1252PathFromQt(m_edit->text()) != trimmed)
                    m_edit->setText(QtFromCp1252(trimmed));
            }
        }
    } catch (const std::exception& e) {
        ShowErrorMessageFrom("SetDirectory", std::string("Deze map kan niet worden gekozen:\r\n") + e.what());
    }
    // Cleared after the catch, so a std::exception raised inside still lets later calls through.
    m_updating = false;
}

void TDirDlg::TakeOverEdit()
{
    if (!m_updating)
        SetDirectory(Cp1252PathFromQt(m_edit->text()));
}

void TDirDlg::UpdateHistory(const std::string& folder)
{
    // Only the list widget changes here; PrevDirs stays as loaded until SaveHistory.
    if (folder.empty() || !IsUsableDir(folder, false))
        return;
    const QString shown = QtFromCp1252(displayForm(folder));
    // Qt::MatchFixedString compares without letter case, so every earlier entry for the folder, in
    // any case, is removed before it goes to row 0.
    const QList<QListWidgetItem*> found = m_history->findItems(shown, Qt::MatchFixedString);
    for (QListWidgetItem* item : found)
        delete m_history->takeItem(m_history->row(item));
    m_history->insertItem(0, shown);
}

void TDirDlg::LoadHistory()
{
    PrevDirs.clear();
    m_history->clear();
    if (DirDlgSettings == nullptr)
        return;
    // Keys PrevDir0..PrevDir9 are read in order; empty or unusable ones are skipped, so the list
    // can be shorter than ten and later entries move up at the next save.
    for (int digit = 0; digit < kHistorySize; ++digit) {
        const std::string value = DirDlgSettings->ReadString(kSection, historyKey(digit), "");
        if (value.empty() || !IsUsableDir(value, false))
            continue;
        PrevDirs.push_back(UNCPathNoSlash(value));
        m_history->addItem(QtFromCp1252(displayForm(PrevDirs.back())));
    }
}

void TDirDlg::SaveHistory()
{
    if (SelectedDir.empty() || !IsUsableDir(SelectedDir, false))
        return;
    // The chosen folder moves to the front and any case-insensitive duplicate is dropped; this
    // happens in memory even without settings.
    std::erase_if(PrevDirs, [this](const std::string& dir) { return sameText(dir, SelectedDir); });
    PrevDirs.insert(PrevDirs.begin(), SelectedDir);
    if (DirDlgSettings == nullptr)
        return;
    // PrevDirs can hold eleven entries (ten loaded plus the new one), but only the first ten are
    // written. With three entries, PrevDir0..PrevDir2 are written and any stored
    // PrevDir3..PrevDir9 are deleted.
    const int count = std::min(kHistorySize, static_cast<int>(PrevDirs.size()));
    for (int digit = 0; digit < kHistorySize; ++digit) {
        if (digit < count)
            DirDlgSettings->WriteString(kSection, historyKey(digit), PrevDirs[static_cast<std::size_t>(digit)]);
        else if (DirDlgSettings->ValueExists(kSection, historyKey(digit)))
            DirDlgSettings->DeleteKey(kSection, historyKey(digit));
    }
}

bool TDirDlg::CheckEditOnOk()
{
    const std::string typed = Trim(Cp1252PathFromQt(m_edit->text()));
    if (typed.empty()) {
        ShowMessageBox("Geen geldig opslaggebied gekozen", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    // An existing folder is accepted as typed; TakeOverEdit in done has just handed it to
    // SetDirectory.
    if (DirectoryExists(typed))
        return true;
    if (ShowMessageBox("Map " + typed + " bestaat niet. Map aanmaken?", TMsgDlgType::mtConfirmation, mbOK | mbCancel,
                       0) != mrOk)
        return false;
    try {
        // The error_code overload reports failure through `error` instead of throwing, and the
        // folder's existence is checked again afterwards.
        std::error_code error;
        std::filesystem::create_directories(FsPath(typed), error);
        if (error || !DirectoryExists(typed)) {
            ShowMessageBox("Kan map " + typed + " niet maken.", TMsgDlgType::mtError, mbOK, 0);
            return false;
        }
        // Set directly rather than through SetDirectory, so the tree and the shown history are
        // left as they were.
        SelectedDir = UNCPathNoSlash(typed);
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Fout bij maken opslaggebied:\r\n") + e.what(), TMsgDlgType::mtError, mbOK, 0);
        return false;
    }
}

void TDirDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        // The edit as it stands now, not as the timer last saw it.
        TakeOverEdit();
        // Returning without calling QDialog::done keeps the dialog open for another try.
        if (!CheckEditOnOk())
            return;
        // A failure to store the history is reported but does not stop the dialog from closing.
        try {
            SaveHistory();
        } catch (const std::exception& e) {
            ShowMessageBox(std::string("Fout bij opslaan van de vorige opslaggebieden:\r\n") + e.what(),
                           TMsgDlgType::mtError, mbOK, 0);
        }
    }
    // Reached for OK and Cancel alike: the timer stops and the dialog's place is saved either way.
    m_timer->stop();
    if (DirDlgSettings != nullptr)
        SaveFormPosition(this, *DirDlgSettings, kPlace);
    QDialog::done(result);
}

void TDirDlg::showEvent(QShowEvent* event)
{
    // The stored place is applied before the window first appears.
    if (DirDlgSettings != nullptr)
        RestoreFormPosition(this, *DirDlgSettings, kPlace);
    QDialog::showEvent(event);
    // The zero-delay timer defers the centring scroll until after the show has been processed.
    if (m_tree->currentIndex().isValid())
        QTimer::singleShot(0, this,
                           [this] { m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter); });
}

bool RunDirDialog(const std::string& question, std::string& folder, const std::string& defaultDir)
{
    try {
        TDirDlg dialog(QApplication::activeWindow());
        dialog.setWindowTitle(QtFromCp1252(question));
        dialog.SetDefaultDir(defaultDir);
        dialog.LoadHistory();
        // The start folder goes by precedence: the caller's folder when usable, else the default
        // (already checked by SetDefaultDir), else the current directory.
        const std::string start = IsUsableDir(folder, false)     ? folder
                                  : !dialog.DefaultDir().empty() ? dialog.DefaultDir()
                                                                 : CurrentDirectory();
        // SelectedDir is still empty here, so this first SetDirectory adds nothing to the history.
        dialog.SetDirectory(start);
        // On Cancel, `folder` keeps its value.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        folder = dialog.SelectedDir;
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox("Fout bij opvragen opslaggebied\n\r" + folder + "\n\r" + e.what(), TMsgDlgType::mtError, mbOK,
                       0);
        return false;
    }
}
