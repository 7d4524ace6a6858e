/*
 * A dialog in which the user ticks report sections of a case and sends them to a screen preview,
 * the printer, the built-in RTF editor, an external editor or PDF files. Each button collects the
 * ticked boxes and the expanded scenario list into the shared TProgramPrinting builder.
 * MakeDocuments then runs the sections one at a time: PDFs are composed into temporaries beside
 * their targets and renamed once the batch finishes, and RTF sections pass through one scratch
 * file into the editor, which is made on first use. Existing target files are asked about once per
 * run, and m_running keeps the dialog open while a run lets events through.
 */
#include "printing/AfdrukDlg.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/Shell.h"
#include "base/StrTypesText.h"
#include "base/wtAlg32.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/KolSGrid32.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "platform/Beep.h"
#include "platform/Fonts.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"
#include "printing/ProgramPrinting.h"
#include "printing/SchermAf.h"
#include "printing/WinPrInsDlg.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "printing/rtf_Editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace {

QString Q(const std::string& cp1252) { return QtFromCp1252(cp1252); }

// While it lives, the error boxes of a run of several files are held back (each text once), so that the run can
// say in one message what was not written; questions still reach the user. Boxes may come from the painting thread.
class HeldErrorBoxes
{
public:
    // SetMessageBoxHandler hands back the handler it replaces; the lambda forwards to it and the
    // destructor installs it again.
    HeldErrorBoxes()
        : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& request) {
              // Only a plain error box is held: mtError whose buttons are OK alone, with Help
              // allowed. Any other box goes to the earlier handler, or gets the default result
              // when there was none.
              if (request.type != TMsgDlgType::mtError ||
                  (request.buttons & ~static_cast<TMsgDlgButtons>(mbHelp)) != mbOK)
                  return m_previous ? m_previous(request) : DefaultModalResult(request.buttons);
              const std::lock_guard lock(m_mutex);
              // Duplicate texts are kept once, so ten files failing on the same full disk give one
              // reason, not ten.
              if (std::find(m_texts.begin(), m_texts.end(), request.text) == m_texts.end())
                  m_texts.push_back(request.text);
              return mrOk;
          }))
    {}
    ~HeldErrorBoxes() { SetMessageBoxHandler(m_previous); }
    HeldErrorBoxes(const HeldErrorBoxes&) = delete;
    HeldErrorBoxes& operator=(const HeldErrorBoxes&) = delete;
    // Returns a copy taken under the lock, because painting threads may still be adding to the
    // list.
    [[nodiscard]] std::vector<std::string> Texts()
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    MessageBoxHandler m_previous;
};

struct SectionNames
{
    const char* rtfTitle;
    const char* pdfEnding;
};

// The PDF name of section 3 ends in "Wv", its RTF title in "WV": both as users know them.
constexpr std::array<SectionNames, kReportSections + 1> kSectionNames{{
    {"", ""},
    {"WetVerdel", " WetVerdel.pdf"},
    {"GelijkErf", " GelijkErf.pdf"},
    {"OudBvWV", " OudBvWv.pdf"},
    {"OudBvP", " OudBvP.pdf"},
    {"Vruchtgebruik", " Vruchtgebruik.pdf"},
    {"VruchtgebruikP", " VruchtgebruikP.pdf"},
    {"IkVader", " IkVader.pdf"},
    {"Samenvatting", " Samenvatting.pdf"},
    {"IkOpa", " IkOpa.pdf"},
    {"Scenarios", " Scenarios.pdf"},
    {"Scenarios - conclusie", " Scenarios - conclusie.pdf"},
}};

// Indexed by section number like kSectionNames; entry 0 is unused, so section s sits at index s.
constexpr const char* kBoxNames[kReportSections + 1] = {"",       "cbSel1", "cbSel2",         "cbSel3",
                                                        "cbSel4", "cbSel5", "cbSel6",         "cbSel7",
                                                        "cbSel8", "cbSel9", "cbSelScenarios", "cbSelScenSamenvatting"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The forms, their summary and the scenarios of a couple follow from who dies first: until that is chosen they
// cannot be ticked, and the dialog says where to choose it.
constexpr char kChooseFirstToDie[] =
    "Vul bij Testament, Varianten of bij Scenarios, Start in wie \"op papier\" als eerste overlijdt (1 of 2): "
    "daarna zijn de testamentvormen, de samenvatting en de scenario's af te drukken.";
constexpr char kChooseFirstToDieForScenarios[] =
    "Vul bij Testament, Varianten of bij Scenarios, Start in wie \"op papier\" als eerste overlijdt (1 of 2): "
    "daarna zijn de scenario's af te drukken.";
// The Ik-opa testament works out the estate of a grandparent, whatever the order of the parents' deaths.
constexpr char kNoGrandparentEstate[] = "Vul bij Testament, Ik-opa de waarde van het bezit van de grootouder in: "
                                        "daarna is het Ik-opa-testament af te drukken.";

// Null data does not count as missing an order: there is no case to ask it of.
bool OrderOfDeathsMissing(const TMvarsData* data)
{
    return data != nullptr && FirstToDie(*data) == WhoDiesFirst::NotChosen;
}

// Why a section cannot be ticked for the case. Each reason has its own line in the dialog.
enum class Blocked : std::uint8_t { None, NoForms, NoOrder, NoGrandparentEstate };

// Ik-opa is blocked only for lacking the grandparent's estate, whatever the order of deaths. Every
// other section is blocked first for having no forms and only then for a missing order.
Blocked blockedBy(const TMvarsData& data, int section)
{
    if (section == aoIkOpa)
        return SectionApplies(data, section) ? Blocked::None : Blocked::NoGrandparentEstate;
    if (!SectionApplies(data, section))
        return Blocked::NoForms;
    return OrderOfDeathsMissing(&data) ? Blocked::NoOrder : Blocked::None;
}

} // namespace

// Empty text means all eight scenarios, and a lone "-" passes unchanged. A dash with a digit on
// each side is filled in from those two single digits: "2-5,7" gives "2,3,4," then "5,7", so
// "2,3,4,5,7". A dash without a digit on both sides is dropped, so "3-" gives "3".
std::string ExpandScenarioList(const std::string& text)
{
    if (text.empty())
        return "1,2,3,4,5,6,7,8";
    if (text == "-")
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '-') {
            out += c;
            continue;
        }
        const bool range = i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size() && IsDigit(text[i + 1]);
        if (!range)
            continue;
        const int a = text[i - 1] - '0';
        const int b = text[i + 1] - '0';
        for (int n = a + 1; n <= b - 1; ++n)
            out += "," + std::to_string(n);
        out += ",";
    }
    return out;
}

std::string SectionPdfEnding(int section)
{
    // Section 0 and out-of-range numbers give an empty ending.
    return section >= 1 && section <= kReportSections ? kSectionNames[static_cast<std::size_t>(section)].pdfEnding : "";
}

std::string SectionRtfTitle(int section)
{
    return section >= 1 && section <= kReportSections ? kSectionNames[static_cast<std::size_t>(section)].rtfTitle : "";
}

namespace {

// A section's file: "<case> WetVerdel.pdf"; an unnamed case's file name starts with the section, not a blank.
std::string sectionFile(const std::string& folder, const std::string& caseName, const std::string& ending)
{
    // With folder "/t/" and case "Jan" this gives "/t/Jan WetVerdel.pdf"; with no case name it
    // gives "/t/WetVerdel.pdf". The folder is joined exactly as given.
    return folder + (caseName.empty() ? TrimLeftSpaces(ending) : caseName + ending);
}

} // namespace

TRTFEdit* TAfdrukEditor::Get()
{
    // m_made is set before creation, so the editor is made at most once. When that creation
    // throws, or the editor has been deleted since, later calls give null, which callers check.
    if (!m_made) {
        m_made = true;
        // The editor belongs to the main window (it is a window of its own); it goes with the dialog.
        QWidget* main = m_context.Main != nullptr ? m_context.Main->Window() : nullptr;
        m_editor = CreateTwoPhase<TRTFEdit>(main);
    }
    return m_editor.data();
}

TAfdrukEditor::operator QPointer<TRTFEdit>() { return Get(); }

// Unlike Get, this never creates an editor: it gives null when none was made or it is gone.
TRTFEdit* TAfdrukEditor::Made() const { return m_editor.data(); }

TAfdrukDlg::TAfdrukDlg(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner)
{
    setObjectName(QStringLiteral("AfdrukDlg"));
    setWindowTitle(QStringLiteral("Markeer af te drukken onderdelen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont bold = DrawingFont(QStringLiteral("Arial"));
    bold.setBold(true);
    setFont(bold);
    BuildForm();
    m_running = false;
    // Run once here so the printer button matches the external-editor box from the start.
    UseExtEditor1Click();
}

TAfdrukDlg::~TAfdrukDlg()
{
    // The documents still queued print now: the job ends with its window.
    if (TRTFEdit* editor = Editor.Made())
        editor->ReleaseWhenPrinted();
    // The previews and reports of the session are freed with it.
    GiveBackFreeMemoryWhenIdle();
}

void TAfdrukDlg::BuildForm()
{
    auto* layout = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Afdrukselectie"), this);
    heading->setObjectName(QStringLiteral("LAfdrukselectie"));
    layout->addWidget(heading, 0, 0);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("gbSelectie"));
    // A section that cannot be ticked reads grey, whatever the window's colours make of disabled text.
    group->setStyleSheet(QStringLiteral("QCheckBox:disabled { color: #808080; }"));
    auto* boxes = new QVBoxLayout(group);
    boxes->setSpacing(2);
    for (int s = 1; s <= kReportSections; ++s) {
        auto* box = new QCheckBox(Q(SectionCaption(s)), group);
        box->setObjectName(QString::fromLatin1(kBoxNames[s]));

        boxes->addWidget(box);
        // Boxes are stored by section number, so m_boxes[0] is never set or read.
        m_boxes[static_cast<std::size_t>(s)] = box;
    }
    auto* scenarioRow = new QHBoxLayout;
    auto* scenarioLabel = new QLabel(QStringLiteral("Te printen scenario's"), group);
    scenarioLabel->setObjectName(QStringLiteral("LTePrintenScenarios"));
    scenarioRow->addWidget(scenarioLabel);
    m_grid = new TKolomGrid(group);
    m_grid->setObjectName(QStringLiteral("kgNrsScenarios"));
    m_grid->SetKolomCount(1);
    m_grid->SetRijCount(1);
    m_grid->Column(0).SetValidatie(valTekst);
    m_grid->Column(0).SetMaxKars(20);
    // The scenario cell takes up to 20 characters, only digits, dashes and commas: the input
    // ExpandScenarioList understands.
    m_grid->Column(0).SetSpecStr("1234567890-,");
    m_grid->setFont(DrawingFont(QStringLiteral("Courier New"), 10));
    m_grid->Loaded();
    scenarioRow->addWidget(m_grid);
    scenarioRow->addStretch();
    boxes->addLayout(scenarioRow);
    // Each reason line starts hidden; showEvent fills in its text and shows it only when some
    // section is blocked for that reason.
    const auto reasonLine = [&](const char* name) {
        auto* line = new QLabel(group);
        line->setObjectName(QString::fromLatin1(name));
        line->setWordWrap(true);
        line->hide();
        boxes->addWidget(line);
        return line;
    };
    m_formsReason = reasonLine("LGeenTestamentvormen");
    m_reason = reasonLine("LKiesWieEerst");
    m_ikOpaReason = reasonLine("LGeenIkOpa");
    layout->addWidget(group, 1, 0, 2, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    auto button = [&](const char* name, const char* caption, const char* hint, auto handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(Q(caption));
        b->setToolTip(Q(hint));
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(26);
        connect(b, &QToolButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("sbvoorbeeld", "voorbeeld op scherm", "Afdrukvoorbeeld op het scherm", [this] { sbvoorbeeldClick(); });
    button("sbBestand", "afdruk naar &editor", "Bestand voor gebruik in tekstverwerker aanmaken",
           [this] { sbBestandClick(); });
    // Only the printer button is kept, because UseExtEditor1Click enables and disables it.
    m_printer = button("sbPrinter", "direct naar &printer        ", "Afdrukken van de aangevinkte onderdelen",
                       [this] { sbPrinterClick(); });
    button("sbPDF", "maak .pdf bestand", "De aangevinkte onderdelen als pdf-bestand opslaan", [this] { sbPDFClick(); });
    buttons->addSpacing(8);
    button("sbPrinterInst", "printer&instellingen    ", "Printer instellingen, selecteer printer",
           [this] { sbPrinterInstClick(); });
    button("sbOpMaak", "&afdrukinstellingen", "Instellen lettertype, lettergrootte, marge ",
           [this] { sbOpMaakClick(); });
    button("sbHelp", "&help", "Hulp bij dit scherm", [this] { ShowHelp(); });
    buttons->addSpacing(8);
    button("spAllesSel", "Alles &selecteren", "Alles selecteren", [this] { spAllesSelClick(true); });
    button("sbVerwijderVinkjes", "Vinkjes &verwijderen    ", "Verwijdert alle aangebrachte vinkjes",
           [this] { spAllesSelClick(false); });
    buttons->addSpacing(8);
    // A way out that does not depend on the window's title bar.
    button("sbSluiten", "S&luiten", "Venster sluiten", [this] { done(QDialog::Rejected); });
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1);

    m_extEditor = new QCheckBox(QStringLiteral("via externe editor"), this);
    m_extEditor->setObjectName(QStringLiteral("UseExtEditor1"));
    connect(m_extEditor, &QCheckBox::toggled, this, [this] { UseExtEditor1Click(); });
    layout->addWidget(m_extEditor, 3, 0);

    m_printImage = new QLabel(this);
    m_printImage->setObjectName(QStringLiteral("PrintImage"));
    m_printImage->setScaledContents(true);
    m_printImage->setFixedSize(48, 48);
    layout->addWidget(m_printImage, 2, 1, Qt::AlignRight | Qt::AlignBottom);
}

bool TAfdrukDlg::Busy() const
{
    const TRTFEdit* editor = Editor.Made();
    // Made is used so that asking whether the dialog is busy never creates an editor.
    return m_running || (editor != nullptr && editor->MultiDocPrintBusy());
}

void TAfdrukDlg::Initialiseer(std::intptr_t param)
{
    // A nonzero param is the address of a TAfdrukContext, which is copied whole; zero keeps the
    // context already held. A failure to read the settings only shows a message, so the dialog
    // still opens.
    if (param != 0)
        Context = *reinterpret_cast<const TAfdrukContext*>(param);
    try {
        Printing().ReadSettings();
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what(), false);
    }
}

TProgramPrinting& TAfdrukDlg::Printing() const
{
    // Every action goes through here, so a dialog given no printing object throws at its first use
    // rather than dereferencing null.
    if (Context.Printing == nullptr)
        throw std::logic_error("TAfdrukDlg: no printing given");
    return *Context.Printing;
}

void TAfdrukDlg::InitVarList()
{
    TVynDlgForm::InitVarList();
    // Binds the grid's single cell (0,0) to m_scenarioText through the form's variable list.
    KoppelGridCelStr(0, 0, m_grid, m_scenarioText);
}

void TAfdrukDlg::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Afdrukken"); }

void TAfdrukDlg::ShowHelp()
{
    WindowData().SetCurrentHelpKeyword("Quilvaart__Afdrukken");
    TVynDlgForm::ShowHelp();
}

void TAfdrukDlg::showEvent(QShowEvent* event)
{
    TVynDlgForm::showEvent(event);
    // Saved here and restored in hideEvent, so whatever the dialog does to DocumentModified while
    // it is shown does not leave the document marked changed.
    SavedModified = DocumentModified;
    Printing().Builder().TextsFolder = Context.TextsFolder;
    // A section without figures for the case cannot be ticked, and a line says why (its box's tip says it too).
    std::array<Blocked, kReportSections + 1> blocked{};
    // Without a case every entry stays None, so no reason line shows; SectionApplies still
    // disables every box, because it needs a case.
    if (Context.Case != nullptr)
        for (int s = 1; s <= kReportSections; ++s)
            blocked[static_cast<std::size_t>(s)] = blockedBy(*Context.Case, s);
    const auto any = [&blocked](Blocked why) {
        return std::find(blocked.begin(), blocked.end(), why) != blocked.end();
    };
    // The forms reason has one text for a case with a second parent and another for a case without
    // one.
    const bool partner = Context.Case != nullptr && HasSecondParent(*Context.Case);
    m_formsReason->setText(Q(partner ? kFormsWithoutChildren : kFormsWithoutPartner));
    // Where the forms have no figures anyway, the order of the deaths holds back only the scenarios.
    m_reason->setText(Q(any(Blocked::NoForms) ? kChooseFirstToDieForScenarios : kChooseFirstToDie));
    m_ikOpaReason->setText(Q(kNoGrandparentEstate));
    // A blocked box takes the text of its reason's line as its tip; a box that applies gets an
    // empty tip.
    const std::array<std::pair<Blocked, QLabel*>, 3> lines = {{{Blocked::NoForms, m_formsReason},
                                                               {Blocked::NoOrder, m_reason},
                                                               {Blocked::NoGrandparentEstate, m_ikOpaReason}}};
    for (int s = 1; s <= kReportSections; ++s) {
        QCheckBox* box = m_boxes[static_cast<std::size_t>(s)];
        // Unticking a disabled box keeps a tick from an earlier showing out of the run.
        const bool applies = SectionApplies(s);
        box->setEnabled(applies);
        if (!applies)
            box->setChecked(false);
        QString tip;
        for (const auto& [why, line] : lines)
            if (blocked[static_cast<std::size_t>(s)] == why)
                tip = line->text();
        box->setToolTip(tip);
    }
    for (const auto& [why, line] : lines)
        line->setVisible(any(why));
    // The wrapped lines need their height at the dialog's width: it grows to hold them rather than overlap them.
    if (QLayout* whole = layout()) {
        whole->activate();
        const int needed =
            whole->hasHeightForWidth() ? whole->totalHeightForWidth(width()) : whole->totalMinimumSize().height();
        if (height() < needed)
            resize(width(), needed);
    }
    // The PDF painting threads end some minutes after their last batch: while the sections are chosen they are
    // made and warmed again, or kept longer.
    QTimer::singleShot(0, this, [this] { Printing().PreparePdfPaintingThreads(); });
    m_printImage->clear();
    // The chart picture is shown only when the conclusions include a chart and its exported file
    // is in the texts folder; otherwise the image stays empty.
    if (Printing().Builder().ChartInConclusionsFlag) {
        const std::string path = NormalizeDirPath(Context.TextsFolder) + Printing().Builder().ChartExportFileName;
        if (FileExists(path))
            m_printImage->setPixmap(QPixmap(QtPathFromCp1252(path)));
    }
}

void TAfdrukDlg::hideEvent(QHideEvent* event)
{
    TVynDlgForm::hideEvent(event);
    DocumentModified = SavedModified;
}

// An open report run lets events through after every line: the dialog stays until it has ended.
void TAfdrukDlg::done(int result)
{
    if (m_running) {
        MessageBeep();
        return;
    }
    TVynDlgForm::done(result);
}

void TAfdrukDlg::closeEvent(QCloseEvent* event)
{
    // The same rule as done, for the title bar's close: while a run is open the close is ignored
    // with a beep.
    if (m_running) {
        MessageBeep();
        event->ignore();
        return;
    }
    TVynDlgForm::closeEvent(event);
}

void TAfdrukDlg::UseExtEditor1Click() { m_printer->setEnabled(!m_extEditor->isChecked()); }

void TAfdrukDlg::spAllesSelClick(bool select)
{
    // A section that does not apply to the case would print only the line that says so.
    for (int s = 1; s <= kReportSections; ++s)
        m_boxes[static_cast<std::size_t>(s)]->setChecked(select && SectionApplies(s));
}

// One button serves both editors: with the external-editor box ticked, MakeDocuments saves the
// files and opens them outside the program instead of showing the built-in editor.
void TAfdrukDlg::sbBestandClick() { MakeDocuments(false, true, m_extEditor->isChecked()); }

void TAfdrukDlg::sbPrinterInstClick()
{
    // With a main window the printer is chosen there and its current name copied. Otherwise the
    // printer service's dialog is used, and an empty answer keeps the earlier name.
    if (TVynHoofdForm* main = Context.Main) {
        main->PrinterSetup();
        Context.PrinterName = main->HuidigePrinterNaam();
    } else {
        const std::string chosen = CurrentPrinterService().SetupPrinter(this, Context.PrinterName);
        if (!chosen.empty())
            Context.PrinterName = chosen;
    }
}

void TAfdrukDlg::sbOpMaakClick()
{
    // The settings are read again first, so the dialog starts from what is stored.
    Printing().ReadSettings();
    RunPrintSettingsDialog(this, Printing());
}

bool TAfdrukDlg::SectionApplies(int section) const
{
    return Context.Case != nullptr && blockedBy(*Context.Case, section) == Blocked::None;
}

bool TAfdrukDlg::AnyBoxTicked() const
{
    for (int s = 1; s <= kReportSections; ++s)
        if (m_boxes[static_cast<std::size_t>(s)]->isChecked())
            return true;
    return false;
}

bool TAfdrukDlg::CollectSections()
{
    Sections.Selected.fill(0);
    Sections.Current = 0;
    // Walking down from the last section leaves Current at the lowest ticked one: ticks on 3 and 7
    // give Selected[3] = Selected[7] = 1 and Current = 3.
    for (int s = kReportSections; s >= 1; --s)
        if (m_boxes[static_cast<std::size_t>(s)]->isChecked()) {
            Sections.Selected[static_cast<std::size_t>(s)] = 1;
            Sections.Current = s;
        }
    if (Sections.Current == 0) {
        // With nothing ticked Current goes back to 1 rather than staying 0, and the user is told
        // why nothing happens.
        Sections.Current = 1;
        ShowMessageBox("Er is geen onderdeel geselecteerd om af te drukken...", TMsgDlgType::mtError, mbOK, 0);
        return false;
    }
    return true;
}

std::string TAfdrukDlg::ScenarioCellText()
{
    ChildInputAccepted();
    return m_grid->GetCellString(0, 0);
}

void TAfdrukDlg::sbvoorbeeldClick()
{
    if (Busy()) {
        MessageBeep();
        return;
    }
    if (!CollectSections())
        return;
    Printing().Builder().ScenarioSelection = ExpandScenarioList(ScenarioCellText());
    // The documents live on this frame and are handed over by address as an integer, the same way
    // Initialiseer here receives its context.
    const TPreviewDocuments documents{&Printing(), Sections, Context.PrinterName};
    QPointer<TfrmTmSchermAf> preview;
    DoeModaleDialoog(preview, reinterpret_cast<std::intptr_t>(&documents));
}

// pdf, editor and external choose the route; all three false means the printer. The result is
// false when the dialog is busy, a setup step fails, nothing is ticked, or any ticked section was
// kept or not made.
bool TAfdrukDlg::MakeDocuments(bool pdf, bool editor, bool external)
{
    if (Busy()) {
        ShowMessageBox("Het programma/printer is bezig. Wacht even voordat u opnieuw gaat printen.",
                       TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    // No printer is a normal state: one message, and nothing is made for a printer that is not there.
    if (!pdf && !editor && !external && AnyBoxTicked()) {
        const std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
        if (!printer) {
            ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtInformation, mbOK, 0);
            return false;
        }
        // The documents for the printer are laid out on its page, and so is the next preview.
        if (Printing().Settings.Settings.Wysiwyg == 1)
            Printing().RememberPrinterPage(PageOfPrinter(*printer));
    }
    m_running = true;
    // m_running is set before any step that lets events through, and the guard clears it on every
    // return, the early ones included.
    const ScopeExit finished([this] { m_running = false; });
    Printing().Builder().ScenarioSelection = ExpandScenarioList(ScenarioCellText());
    Printing().Builder().TextsFolder = Context.TextsFolder;
    // Documents from an earlier run are dropped, so the editor holds only this run's sections.
    if (TRTFEdit* made = Editor.Made())
        made->ClearDocuments();
    // The report file of each run lives in a folder of our own (mode 0700), removed with everything in it.
    std::unique_ptr<QTemporaryDir> scratch;
    std::string tempFile;
    if (!pdf) {
        scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/TmpDruk-XXXXXX"));
        if (!scratch->isValid()) {
            ShowMessageBox("De tijdelijke map kan niet worden aangemaakt: " + Cp1252FromQt(scratch->errorString()),
                           TMsgDlgType::mtError, mbOK, 0);
            return false;
        }
        // All RTF sections pass through this one scratch file in turn; MakeRtfSection clears it
        // before and after each.
        tempFile = Cp1252PathFromQt(scratch->path()) + "/TmpDruk.~tf";
    }
    const std::string folder = NormalizeDirPath(Context.TextsFolder);
    bool nothingSelected = true;
    bool allMade = true;
    // The sections are files of their own: their PDFs are painted side by side.
    std::optional<TPdfBatch> batch;
    // Composed PDFs waiting for the batch: each holds the target name, its temporary, the resolved
    // path and the temporary's note.
    std::vector<PendingPdf> pending;
    std::set<int> kept;
    std::optional<HeldErrorBoxes> held;
    m_notWritten.clear();
    m_sectionTargets.clear();
    // Only these two routes write report files into the texts folder, so only they ask about
    // overwriting; the printer and the built-in editor skip the question.
    if (pdf || external)
        kept = SectionFilesKept(folder, pdf);
    if (pdf) {
        batch.emplace();
        held.emplace();
    }
    for (int s = 1; s <= kReportSections; ++s) {
        if (!m_boxes[static_cast<std::size_t>(s)]->isChecked())
            continue;
        nothingSelected = false;
        if (pdf) {
            // A section whose existing file the user kept is not remade, yet counts as not made,
            // so no success message follows. It is not listed as not written either.
            if (kept.count(s) != 0) {
                allMade = false;
            } else if (!MakePdfSection(s, folder, pending)) {
                allMade = false;
                m_notWritten.push_back(sectionFile(folder, Context.CaseName, SectionPdfEnding(s)));
            }
            continue;
        }
        if (kept.count(s) != 0)
            allMade = false;
        else if (!MakeRtfSection(s, folder, tempFile))
            allMade = false;
    }
    // Finish gives, per temporary path, whether that file was written; FinishPdfSections renames
    // or removes each temporary by that answer.
    if (batch && !FinishPdfSections(pending, batch->Finish()))
        allMade = false;
    batch.reset();
    if (held) {
        // One message for the run: which files were not written and why (the first reason; the same folder or
        // disk gives every file the same one).
        const std::vector<std::string> reasons = held->Texts();
        // The earlier handler goes back before the summary is shown; otherwise the summary, itself
        // a plain error box, would be held too.
        held.reset();
        if (!reasons.empty()) {
            std::string names;
            for (const std::string& name : m_notWritten)
                names += name + "\r\n";
            // One reason and at most one file: the reason alone. Two files with one reason: a
            // heading, both names, a blank line, then the reason.
            const bool saysItAll = reasons.size() == 1 && m_notWritten.size() <= 1;
            ShowMessageBox(names.empty() || saysItAll
                               ? reasons.front()
                               : (m_notWritten.size() == 1 ? "Dit Pdf-bestand is niet aangemaakt:\r\n"
                                                           : "Deze Pdf-bestanden zijn niet aangemaakt:\r\n") +
                                     names + "\r\n" + reasons.front(),
                           TMsgDlgType::mtError, mbOK, 0);
        }
    }
    // Checked after the held boxes are reported; with no box ticked the loop made nothing, so
    // nothing was held.
    if (nothingSelected) {
        ShowMessageBox("Er is niets geselecteerd om te printen", TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    if (pdf) {
        // The success line is shown only when every ticked section was made, none kept.
        if (allMade)
            ShowMessageBox("Bestand(en) zijn geprint in " + Context.TextsFolder + "\r\n" + "onder de naam " +
                               Context.CaseName + "*.pdf",
                           TMsgDlgType::mtInformation, mbOK, 0);
        return allMade;
    }
    // The editor was made already by any RTF section that reached it; Get makes it here otherwise.
    TRTFEdit* documents = Editor.Get();
    if (documents == nullptr)
        return false;
    if (external) {
        const bool saved = SaveForExternalEditor(folder);
        // Both must hold: a file can fail to save even when every section was made, and the other
        // way round.
        return saved && allMade;
    }
    // No documents means every ticked section failed or was kept: there is nothing to show or
    // print.
    if (documents->Documents.empty())
        return false;
    documents->LoadDocuments();
    if (editor) {
        m_running = false; // the editor is modal; its own print queue counts from here
        documents->ShowEditor();
    } else {
        // Direct printing queues every loaded document; Busy reports the queue until it ends.
        documents->StartMultiDocPrint();
    }
    return allMade;
}

std::set<int> TAfdrukDlg::SectionFilesKept(const std::string& folder, bool pdf)
{
    // Resolves each ticked section's target once into m_sectionTargets, which later steps reuse,
    // so the file asked about is the file written. Only an existing, writable target without a
    // refusal is listed; refusals and read-only files get their own message later.
    std::vector<int> existing;
    std::string names;
    m_sectionTargets.clear();
    for (int s = 1; s <= kReportSections; ++s) {
        if (!m_boxes[static_cast<std::size_t>(s)]->isChecked())
            continue;
        const std::string target = pdf ? sectionFile(folder, Context.CaseName, SectionPdfEnding(s))
                                       : sectionFile(folder, Context.CaseName, " " + SectionRtfTitle(s) + ".rtf");
        const WriteTarget& written = m_sectionTargets[s] = ResolveWriteTarget(target);
        // A refused link and a write-protected file get their own message when their section comes.
        if (written.refused.empty() && FileExists(written.path) && !IsReadOnlyFile(written.path)) {
            existing.push_back(s);
            names += WriteTargetName(written, target) + "\r\n";
        }
    }
    if (existing.empty())
        return {};
    const std::string question =
        existing.size() == 1
            ? (pdf ? "Het Pdf-bestand" : "Het editor bestand") + std::string(" is al aanwezig: \r\n") + names +
                  "Wilt u dit bestand overschrijven? "
            : (pdf ? "De Pdf-bestanden" : "De editor bestanden") + std::string(" zijn al aanwezig: \r\n") + names +
                  "Wilt u deze bestanden overschrijven? ";
    // Yes gives an empty set, so everything is overwritten; No keeps every listed section. With
    // nothing listed there is no question and nothing is kept.
    if (ShowMessageBox(question, TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes)
        return {};
    return {existing.begin(), existing.end()};
}

// A new engine for each section. file is where it writes, possibly a temporary; reportFile is the
// target name the report goes by.
std::unique_ptr<TPrintEngine> TAfdrukDlg::SectionWriter(int kind, const std::string& file,
                                                        const std::string& reportFile) const
{
    std::unique_ptr<TPrintEngine> writer = Printing().NewWriter();
    writer->ChosenPrinter = Context.PrinterName;
    writer->PrintOutputKind = kind;
    writer->OutputFileName = file;
    writer->ReportFileName = reportFile;
    return writer;
}

bool TAfdrukDlg::MakePdfSection(int s, const std::string& folder, std::vector<PendingPdf>& pending)
{
    const std::string target = sectionFile(folder, Context.CaseName, SectionPdfEnding(s));
    const auto decided = m_sectionTargets.find(s);
    // Reuses the resolution made for the overwrite question; without one for this section, it
    // resolves now.
    const WriteTarget written = decided != m_sectionTargets.end() ? decided->second : ResolveWriteTarget(target);
    if (!written.refused.empty()) {
        ShowMessageBox(written.refused, TMsgDlgType::mtError, mbOK, 0);
        return false;
    }
    if (FileExists(written.path) && IsReadOnlyFile(written.path)) {
        ShowMessageBox("Het bestand " + target + " is schrijfbeveiligd.", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    // The old file stays until the new one is complete; a report that is the user's own link is replaced where it
    // leads.
    const std::string side = TempFileBeside(written.path);
    // The note is kept alive in the pending entry until FinishPdfSections has dealt with the
    // temporary.
    auto note = std::make_shared<TempFileNote>(side);
    const bool composed = Printing().RunSection(SectionWriter(OutputPdf, side, target), s);
    // Events are let through after each section, which is why done and closeEvent refuse while
    // m_running is set.
    QCoreApplication::processEvents();
    if (composed)
        pending.push_back({target, side, written.path, std::move(note)});
    else
        RemoveFile(side);
    return composed;
}

namespace {

// Whether the finished temporary is a regular file of the user's own: a link planted at its name is never renamed
// into the report's place.
bool ownRegularFile(const std::string& path)
{
    struct stat st
    {};
    // lstat does not follow a final link, so a link at the name fails S_ISREG; a file owned by
    // another user fails the uid test.
    return ::lstat(FsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

bool TAfdrukDlg::FinishPdfSections(const std::vector<PendingPdf>& pending, const std::map<std::string, bool>& made)
{
    bool allMade = true;
    for (const PendingPdf& file : pending) {
        const auto found = made.find(file.side);
        // A temporary counts only when the batch lists it as written and it is still a regular
        // file of this user.
        bool ok = found != made.end() && found->second && ownRegularFile(file.side);
        // Into the file the question named: the name is not looked up again.
        if (ok && std::rename(FsPath(file.side).c_str(), FsPath(file.written).c_str()) != 0) {
            ShowMessageBox("Bestand niet aangemaakt: \r\n" + file.target, TMsgDlgType::mtError, mbOK, 0);
            ok = false;
        }
        // A failed entry loses its temporary and is listed by its target name for the run's
        // summary.
        if (!ok) {
            RemoveFile(file.side);
            allMade = false;
            m_notWritten.push_back(file.target);
        }
    }
    return allMade;
}

bool TAfdrukDlg::MakeRtfSection(int s, const std::string& folder, const std::string& tempFile)
{
    // Cleared first, so a section that fails to write cannot be read back as the previous
    // section's bytes.
    RemoveFile(tempFile);
    const bool made = Printing().RunSection(
        SectionWriter(OutputRtf, tempFile, sectionFile(folder, Context.CaseName, " " + SectionRtfTitle(s) + ".rtf")),
        s);
    QCoreApplication::processEvents();
    std::string bytes;
    if (!made || !ReadWholeFile(tempFile, bytes))
        return false;
    TRTFEdit* editor = Editor.Get();
    if (editor == nullptr)
        return true;
    TRtfFileInfo* doc = editor->NewDocument();
    doc->Title = SectionRtfTitle(s);
    doc->HeaderOnAllPages = true;
    // The same name SaveForExternalEditor looks up in its decided map and writes to.
    doc->FilePath = sectionFile(folder, Context.CaseName, " " + doc->Title + ".rtf");
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on LF and drops one trailing CR per line, so CRLF and LF give the same lines. A final
    // newline adds no empty last line: "a\r\nb\r\n" gives {"a", "b"}.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    doc->Lines = std::move(lines);
    RemoveFile(tempFile);
    return true;
}

bool TAfdrukDlg::SaveForExternalEditor(const std::string& folder)
{
    // Each document's section, to find what was decided and asked about its file.
    std::map<std::string, WriteTarget> decided;
    // Keyed by the same path MakeRtfSection gives each document, so each document finds the
    // resolution from its overwrite question.
    for (const auto& [s, target] : m_sectionTargets)
        decided.emplace(sectionFile(folder, Context.CaseName, " " + SectionRtfTitle(s) + ".rtf"), target);
    bool allMade = true;
    std::vector<std::string> notOpened;
    for (const auto& doc : Editor->Documents) {
        const auto found = decided.find(doc->FilePath);
        // A document without a recorded resolution is resolved now.
        const WriteTarget target = found != decided.end() ? found->second : ResolveWriteTarget(doc->FilePath);
        if (!target.refused.empty()) {
            ShowMessageBox(target.refused, TMsgDlgType::mtError, mbOK, 0);
            allMade = false;
            continue;
        }
        if (FileExists(target.path) && IsReadOnlyFile(target.path)) {
            ShowMessageBox("Het bestand " + doc->FilePath + " is schrijfbeveiligd.", TMsgDlgType::mtInformation, mbOK,
                           0);
            allMade = false;
            continue;
        }
        // A fresh install has no texts folder yet.
        std::string error;
        if (const std::string dir = ExtractDirPart(doc->FilePath); !dir.empty() && !OKdir(dir, error, false, false)) {
            ShowMessageBox("Fout bij opslaan van " + doc->FilePath + ": " + error, TMsgDlgType::mtError, mbOK, 0);
            allMade = false;
            continue;
        }
        std::string joined;
        // Lines are joined with CRLF, each line ending in one, the last included.
        for (const std::string& line : doc->Lines)
            joined += line + "\r\n";
        // Into the file the question named: the name is not looked up again.
        const DecidedWriteTarget written(doc->FilePath, target);
        if (!WriteFileAtomically(doc->FilePath, joined, &error)) {
            ShowMessageBox("Fout bij opslaan van " + doc->FilePath + ": " + error, TMsgDlgType::mtError, mbOK, 0);
            allMade = false;
            continue;
        }
        // A file that is saved but not opened still counts as made; only the failed opening is
        // reported below.
        if (CurrentShell().OpenDocument(doc->FilePath) != 0)
            notOpened.push_back(doc->FilePath);
    }
    // Without a program for the files the user would find nothing opened and no word why: one message for the run.
    if (!notOpened.empty()) {
        std::string names;
        for (const std::string& name : notOpened)
            names += name + "\r\n";
        ShowMessageBox(notOpened.size() == 1
                           ? "Het bestand is opgeslagen als:\r\n" + names +
                                 "Er is geen programma gevonden dat het opent: open het zelf in een tekstverwerker."
                           : "De bestanden zijn opgeslagen als:\r\n" + names +
                                 "Er is geen programma gevonden dat ze opent: open ze zelf in een tekstverwerker.",
                       TMsgDlgType::mtWarning, mbOK, 0);
    }
    // False when any document was refused, write-protected, had no usable folder or failed to
    // save.
    return allMade;
}
