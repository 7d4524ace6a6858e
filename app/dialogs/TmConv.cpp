/*
 * Converts a case file of the previous edition into one of the current edition through a modal
 * dialog. Converteren asks the save question, then runs the dialog with the address of a
 * TConvertRun on its stack as the start parameter. Initialiseer keeps that address, FormShown
 * clears the fields and picks the folder the source browser starts in, and the browse buttons fill
 * in the source and target. bStartClick checks both names before ConvertCaseFile writes a
 * converted copy of the case in memory. On success the target travels back in
 * TConvertRun::Converted, and Converteren opens it once the dialog is gone.
 */
#include "app/dialogs/TmConv.h"

#include "app/TmMainLink.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "casecalc/ZulIO.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynSubForm.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "platform/FileDialogs.h"
#include "platform/QtText.h"
#include "programcase/ProgramCaseDocument.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// The editions shown in captions and messages, the wildcard the source starts as, and the
// extensions CaseFileName adds to the source and target names without extension.
constexpr const char* kLastYear = "2021";
constexpr const char* kThisYear = "2022";
constexpr const char* kOldPattern = "*.S21V";
constexpr const char* kOldExt = "S21V";
constexpr const char* kNewExt = "S22V";
// The settings section of the previous edition; FormShown asks it for its own-year folder when
// this edition has no previous-year folder stored.
constexpr const char* kPreviousSection = "Zorpa2021";

// A modal message with only an OK button; its answer is discarded.
void information(const std::string& text) { (void)ShowMessageBox(text, TMsgDlgType::mtInformation, mbOK, 0); }

// A sunken, read-only label that shows a path; the user can select the text to copy it.
QLabel* panel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(300);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// autoDefault is off, so a focused button does not become the dialog's default button that Enter
// would press.
QPushButton* button(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool ConvertCaseFile(const TMvarsData& current, const std::string& source, const std::string& target)
{
    // The name without extension plus the previous edition's extension; the source is checked
    // under this full name.
    const std::string sourceFile = CaseFileName(source, kOldExt);
    // Only a regular file is opened: opening a FIFO would wait for a writer that never comes.
    std::FILE* f = IsRegularFile(sourceFile) ? std::fopen(FsPath(sourceFile).c_str(), "rb") : nullptr;
    // The file is opened only to prove it can be read and is closed at once; ReadCaseRecord does
    // the real reading below.
    if (f != nullptr)
        std::fclose(f);
    else {
        ShowMessageBox("Het bestand " + sourceFile + " kon niet worden ingelezen", TMsgDlgType::mtCustom, mbOK, 0);
        return false;
    }
    // Converted beside the case in memory: whatever fails, the user's case stays as it was.
    auto converted = std::make_unique<TMvarsData>(current);
    // Reads the source into the copy. A short or corrupt source is not caught here, so its
    // CaseFileError reaches the caller; only write failures are turned into a message and false.
    ReadCaseRecord(*converted, source, false);
    try {
        WriteCaseRecord(*converted, target);
    } catch (const CaseFileError&) {
        ShowMessageBox("Het bestand " + target + "." + kNewExt + " kon niet worden opgeslagen", TMsgDlgType::mtCustom,
                       mbOK, 0);
        return false;
    }
    return true;
}

// Builds a source group (path panel and browse button), a target group (folder panel, browse
// button, file name field), and Start and Help buttons. Start stays disabled until
// UpdateStartButton finds both names filled in.
TConvertDlg::TConvertDlg(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner)
{
    setObjectName(QStringLiteral("ConvertDlg"));
    setWindowTitle(
        QStringLiteral("Converteren van %1 naar %2").arg(QLatin1String(kLastYear), QLatin1String(kThisYear)));

    auto* voorJaar = new QGroupBox(QStringLiteral("%1 bestand").arg(QLatin1String(kLastYear)), this);
    voorJaar->setObjectName(QStringLiteral("gbVoorJaar"));
    m_source = panel(voorJaar, "pSource");
    auto* sourceButton = button(voorJaar, "Bladeren...", "btnSourceDir");
    auto* sourceRow = new QHBoxLayout(voorJaar);
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(sourceButton);

    auto* ditJaar = new QGroupBox(QStringLiteral("%1 bestand").arg(QLatin1String(kThisYear)), this);
    ditJaar->setObjectName(QStringLiteral("gbDitJaar"));
    m_targetDir = panel(ditJaar, "pTargetDir");
    auto* targetButton = button(ditJaar, "Bladeren...", "btnTargetDir");
    m_targetFile = new QLineEdit(ditJaar);
    m_targetFile->setObjectName(QStringLiteral("eTargetFile"));
    auto* grid = new QGridLayout(ditJaar);
    grid->addWidget(new QLabel(QStringLiteral("Locatie:"), ditJaar), 0, 0);
    grid->addWidget(m_targetDir, 0, 1);
    grid->addWidget(targetButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bestandsnaam:"), ditJaar), 1, 0);
    grid->addWidget(m_targetFile, 1, 1, 1, 2);

    m_start = button(this, "Begin conversie", "bStart");
    m_start->setEnabled(false);
    auto* help = button(this, "Help", "bHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(voorJaar);
    layout->addWidget(ditJaar);
    layout->addLayout(buttons);
    // The size is fixed at the layout's own size, widened to at least 460 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    // Tab order runs from the source browse button through the name field and the target browse
    // button to Start and Help; the path panels are labels and are skipped.
    setTabOrder(sourceButton, m_targetFile);
    setTabOrder(m_targetFile, targetButton);
    setTabOrder(targetButton, m_start);
    setTabOrder(m_start, help);

    connect(sourceButton, &QPushButton::clicked, this,
            Guarded("TConvertDlg.btnSourceDirClick", [this](auto&&...) { btnSourceDirClick(); }));
    connect(targetButton, &QPushButton::clicked, this,
            Guarded("TConvertDlg.btnTargetDirClick", [this](auto&&...) { btnTargetDirClick(); }));
    connect(m_start, &QPushButton::clicked, this,
            Guarded("TConvertDlg.bStartClick", [this](auto&&...) { bStartClick(); }));
    connect(help, &QPushButton::clicked, this, Guarded("TConvertDlg.Help", [this](auto&&...) { ShowHelp(); }));
    // Each edit of the target name checks the Start button again, so clearing the name disables
    // Start.
    connect(m_targetFile, &QLineEdit::textChanged, this,
            Guarded("TConvertDlg.eTargetFileChange", [this](auto&&...) { UpdateStartButton(); }));
}

// The owning form as the main form, or null when the owner is no TVynHoofdForm; callers check for
// null.
TVynHoofdForm* TConvertDlg::Main() const { return dynamic_cast<TVynHoofdForm*>(OwnerForm.data()); }

void TConvertDlg::Initialiseer(std::intptr_t param)
{
    // The parameter is the address of the TConvertRun that Converteren passes. A zero leaves m_run
    // null, which bStartClick treats as nothing to convert.
    m_run = reinterpret_cast<TConvertRun*>(param);
    m_targetDir->setText(QtFromCp1252(DocumentFolder));
}

// Each time the dialog is shown, the source and target name start empty. The start folder is found
// in this order: this edition's "Dir_VorigJaar", then the previous edition's "Dir_DitJaar", then
// DocumentFolder.
void TConvertDlg::FormShown()
{
    m_sourceFile.clear();
    m_source->clear();
    m_targetFile->clear();
    if (TVynHoofdForm* main = Main()) {
        PreviousYearFolder = main->ReadLayered(main->Section(), "Dir_VorigJaar", "");
        if (Trim(PreviousYearFolder).empty())
            PreviousYearFolder = main->ReadLayered(kPreviousSection, "Dir_DitJaar", "");
    }
    if (Trim(PreviousYearFolder).empty())
        PreviousYearFolder = DocumentFolder;
    m_openDir = PreviousYearFolder;
    // The source becomes the folder plus the wildcard, so Start counts it as filled in, but
    // bStartClick refuses it until a real file is chosen.
    m_sourceFile = NormalizeDirPath(PreviousYearFolder) + kOldPattern;
    UpdateStartButton();
    TVynDlgForm::FormShown();
}

void TConvertDlg::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Converteren"); }

void TConvertDlg::btnSourceDirClick()
{
    FileDialogRequest request;
    request.caption = std::string("Selecteer ") + kLastYear + " (bron-)bestand";
    request.initialDir = m_openDir;
    request.description = std::string(kLastYear) + " bestand";
    request.pattern = kOldPattern;
    const std::string chosen = CurrentFileDialogs().ChooseOpenFile(request);
    // A cancelled dialog, or a file that no longer exists, leaves the source, folder and target
    // name as they were.
    if (chosen.empty() || !FileExists(chosen))
        return;
    // The chosen file's folder becomes the start folder for the next browse, and is stored in the
    // settings after a successful conversion.
    PreviousYearFolder = ExtractDirPart(chosen);
    m_openDir = PreviousYearFolder;
    m_sourceFile = chosen;
    m_source->setText(QtFromCp1252(chosen));
    // Proposes the chosen file's name as the target name; its textChanged signal already
    // re-evaluates Start, and the explicit call below covers an unchanged name.
    m_targetFile->setText(QtFromCp1252(RemoveGivenExt(ExtractNamePart(chosen), ".S21")));
    UpdateStartButton();
}

void TConvertDlg::btnTargetDirClick()
{
    std::string folder = Cp1252PathFromQt(m_targetDir->text());
    // The folder panel changes only when VraagDir reports a choice.
    if (VraagDir(folder, "Selecteer quilvaart 2022 opslaggebied", folder))
        m_targetDir->setText(QtFromCp1252(folder));
}

void TConvertDlg::UpdateStartButton()
{
    // Both the source and the target name must be non-blank after trimming; the target folder is
    // not checked here.
    m_start->setEnabled(!Trim(m_sourceFile).empty() && !Trim(Cp1252FromQt(m_targetFile->text())).empty());
}

void TConvertDlg::bStartClick()
{
    // The source as typed or chosen, found in any case of its extension.
    const std::string sourceBase = RemoveGivenExt(m_sourceFile, ".S21");
    // A source that still holds the wildcard means no file was chosen.
    if (m_sourceFile.find('*') != std::string::npos || !FileExists(CaseFileName(sourceBase, kOldExt))) {
        information("Kan bestand " + m_sourceFile + " niet vinden");
        return;
    }
    const std::string target =
        NormalizeDirPath(Cp1252PathFromQt(m_targetDir->text())) + Cp1252PathFromQt(m_targetFile->text());
    // Refuses a target that, trimmed and in ASCII lower case, equals the document now open, so the
    // open case is not overwritten.
    if (LowerCaseAscii(Trim(target)) == LowerCaseAscii(Trim(WindowData().CurrentDocument()))) {
        information("Doel bestand " + target + " is in gebruik. Kies een andere bestandsnaam.");
        return;
    }
    // The question names the file that is really replaced, and the conversion writes that one.
    const std::string targetFile = CaseFileName(target, kNewExt);
    // A non-empty refused text from ResolveWriteTarget stops the conversion with that text as the
    // message.
    WriteTarget written = ResolveWriteTarget(targetFile);
    if (!written.refused.empty()) {
        information(written.refused);
        return;
    }
    // Asks only when the resolved file exists. The question shows the typed target when the
    // resolved path is the plain target file, else the name WriteTargetName gives; any answer but
    // Yes stops.
    if (FileExists(written.path) &&
        ShowMessageBox("Doel bestand " + (written.path == targetFile ? target : WriteTargetName(written, targetFile)) +
                           " bestaat al. Overschrijven?",
                       TMsgDlgType::mtInformation, mbYes | mbNo, 0) != mrYes)
        return;
    TVynHoofdForm* main = Main();
    bool converted = false;
    try {
        // The decided target lives only for this block, which covers the whole conversion.
        const DecidedWriteTarget decided(targetFile, std::move(written));
        // Started without a case (not by Converteren) there is nothing to convert beside.
        converted = m_run != nullptr && m_run->Case != nullptr && ConvertCaseFile(*m_run->Case, sourceBase, target);
    } catch (const CaseFileError& e) {
        // A source that opens but cannot be read ends here with its own message; converted stays
        // false, so the general message below follows it.
        ShowErrorMessage("Fout bij openen van " + CaseFileName(sourceBase, kOldExt) + ": " + e.what(), false);
    }
    if (!converted) {
        information("Kan bestand " + m_sourceFile + " niet converteren.");
        return;
    }
    // The start folder is stored in the settings only after a successful conversion.
    if (main != nullptr)
        main->WriteLayeredFolder(main->Section(), "Dir_VorigJaar", m_openDir);
    // Handed back so Converteren opens the new file after the modal dialog has closed.
    if (m_run != nullptr)
        m_run->Converted = target;
    accept();
}

void Converteren(TVynHoofdForm& main, const ProgramCaseDocument& document)
{
    // Read before the save question, which can change the flag.
    const bool wasModified = DocumentModified;
    if (!main.AskSaveChanges())
        return;
    QPointer<TConvertDlg> dialog;
    TConvertRun run;
    // run lives on this stack until the modal dialog returns, so the address in the start
    // parameter stays valid for the dialog's whole run.
    run.Case = &document.Record();
    (void)main.DoeModaleDialoog(dialog, reinterpret_cast<std::intptr_t>(&run));
    // Opened once the dialog is gone, so the new case starts on a main window without a dialog.
    if (!run.Converted.empty()) {
        // With no ITmMain behind the main form, the converted file is written but not opened.
        if (ITmMain* tm = TmMainOf(&main))
            tm->OpenCaseFile(run.Converted);
        return;
    }
    // Nothing converted: the case the user had stays, and edits kept after "Nee" still count as unsaved, so closing
    // asks again.
    if (wasModified)
        DocumentModified = true;
    // Refreshes the current page after the save question and the dialog.
    if (TVynSubForm* page = main.CurrentPageForm())
        page->UpdateDispatch();
}
