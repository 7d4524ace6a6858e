/*
 * Builds and runs the warnings dialog: plausibility rules over the case record and each of its
 * scenarios, with every finding shown as one line of an icon check list and the buttons below it.
 * Initialiseer copies the start parameter, picks the buttons by mode, runs CollectWarnings under
 * RunGuarded and then fits the height to the list. AddWarning writes a scenario heading before the
 * first finding of each scenario; m_scenario and m_lastHeading carry that state between the rule
 * loop and AddWarning. A clicked link opens a page through the main window and closes the dialog.
 * ShowWarnings validates the current page, recalculates, asks to save and opens the dialog modally
 * in mode 0.
 */
#include "app/pages/TmLetOp.h"

#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "base/StrTypes.h"
#include "base/numeric.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/VynCheckList.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynMainLink.h"
#include "gui/StrTypesPrint.h"
#include "platform/DialogPlacement.h"
#include "platform/EventGuard.h"
#include "programcase/ProgramCaseDocument.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The status icons: a coloured disc with the image's export letter.
QPixmap statusIcon(int index)
{
    // Colour and letter of one disc; every index without a case below keeps the grey disc with a
    // blank letter.
    struct Look
    {
        QColor colour;
        char letter;
    };
    Look look{QColor(128, 128, 128), ' '};
    // The constructor asks for indices 0 to 10, so 0, 5 and 10 get the grey default; 1 and 9 share
    // red, 2 and 4 share blue, 3 and 8 share orange.
    switch (index) {
    case 1:
    case 9:
        look = {QColor(200, 30, 30), 'X'};
        break;
    case 2:
    case 4:
        look = {QColor(30, 90, 200), 'i'};
        break;
    case 3:
    case 8:
        look = {QColor(230, 140, 0), '!'};
        break;
    case 7:
        look = {QColor(120, 120, 120), '?'};
        break;
    case 6:
        look = {QColor(40, 150, 60), 'c'};
        break;
    default:
        break;
    }
    QPixmap icon(20, 20);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look.colour);
    // The disc sits one pixel inside the 20 by 20 transparent pixmap, and the letter is centred
    // over the whole pixmap.
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString(QLatin1Char(look.letter)));
    return icon;
}

// Plain decimal text with a minus sign for negatives, without thousands separators.
std::string amountText(std::int32_t value) { return std::to_string(value); }

bool isLetter(const ShortStr<1>& text, char lower)
{
    // True only for a one-character text equal to `lower` or its capital; the capital is derived
    // by ASCII offset, so `lower` must be a lowercase ASCII letter, e.g. 'j' matches "j" and "J".
    return text.length() == 1 && (text.view()[0] == lower || text.view()[0] == lower - 'a' + 'A');
}

} // namespace

TdlgTmLetOp::TdlgTmLetOp(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TVynDlgForm(key, owner), m_document(document)
{
    setObjectName(QStringLiteral("dlgTmLetOp"));
    setWindowTitle(QStringLiteral("Waarschuwingen"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new TVynCheckList(this);
    m_list->setObjectName(QStringLiteral("VynCheckList1"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->BorderSingle = false;
    m_list->VerticalSpacing = 6;
    // Eleven images, so an image index equals the status number a rule passes (kBlocking 9,
    // kUnusual 8, kInformation 2).
    for (int i = 0; i <= 10; ++i)
        m_list->Images.push_back(statusIcon(i));
    // The hints are listed by image index, starting with an empty one for index 0.
    m_list->ImageHints = {"", "Foutmelding en/of situatie waardoor elektronische aangifte niet mogelijk is",
                          "Waarschuwing", "Ongebruikelijke situatie", "Ter informatie"};
    // The item number is ignored; only the link text decides where followLink goes.
    m_list->OnHyperLinkCall = [this](int, const std::string& link) {
        RunGuarded("TdlgTmLetOp.VynCheckList1HyperLinkCall", [&] { followLink(link); });
    };
    layout->addWidget(m_list, 1);

    auto* panel = new QWidget(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("pnlBottom"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(8, 6, 8, 6);
    // Auto-default is off, so no button becomes the dialog's default when it gets focus and Enter
    // does not press it.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    // All four buttons are created here; Initialiseer shows either "Sluiten" alone or "OK" with
    // "Annuleren".
    m_print = button("sbPrint", "Afdrukken");
    m_close = button("bbTerug", "Sluiten");
    m_ok = button("bbOk", "OK");
    m_cancel = button("bbCancel", "Annuleren");
    buttons->addWidget(m_print);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    layout->addWidget(panel);
    connect(m_print, &QPushButton::clicked, this,
            [this] { RunGuarded("TdlgTmLetOp.sbPrintClick", [this] { PrintList(); }); });
    // "Sluiten" and "Annuleren" both reject; only "OK" accepts.
    connect(m_close, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Starting size; fitHeight later replaces the height with the one the list needs.
    resize(560, 300);
}

TdlgTmLetOp::~TdlgTmLetOp() = default;

void TdlgTmLetOp::Initialiseer(std::intptr_t param)
{
    // A zero parameter keeps the default TLetOpParam, whose Mode 0 gives the close-only buttons;
    // otherwise the pointed-to struct is copied, so it only has to live during this call.
    if (param != 0)
        m_param = *reinterpret_cast<const TLetOpParam*>(param);
    setWindowTitle(QStringLiteral("Waarschuwingen"));
    const bool closeOnly = m_param.Mode == 0;
    m_close->setVisible(closeOnly);
    m_ok->setVisible(!closeOnly);
    m_cancel->setVisible(!closeOnly);
    // An overflow stops the collection at its rule; what was found before it is shown.
    RunGuarded("TdlgTmLetOp.CollectWarnings", [this] { CollectWarnings(); });
    // Fits only after the list is filled, since the wanted height comes from the list's content.
    fitHeight();
}

void TdlgTmLetOp::AddWarning(int statusImage, const std::string& text, const std::string& link)
{
    // A heading is written when the scenario differs from the last heading's. Outside the loop
    // both are 0, so case-level findings get none. E.g. the first finding in scenario 3 writes
    // "Scenario 3 (description)", and later findings of scenario 3 add no heading.
    if (m_scenario != m_lastHeading) {
        const std::string heading = "Scenario " + std::to_string(m_scenario) + " (" +
                                    m_document.Record().Scenarios[m_scenario].Omschrijving.str() + ")";
        // The heading has no link, uses the information image and is not counted in m_count.
        m_list->AddItem(heading, "", "", false, kInformation);
        m_lastHeading = m_scenario;
    }
    m_list->AddItem(text, link, "", false, statusImage);
    // Only findings are counted, so WarningCount excludes headings.
    ++m_count;
}

void TdlgTmLetOp::CollectWarnings()
{
    m_count = 0;
    m_scenario = 0;
    m_lastHeading = 0;
    // The destructor also runs when a rule throws, so m_scenario and m_lastHeading are back at 0
    // after an aborted collection.
    struct ResetScenario
    {
        TdlgTmLetOp* self;
        ~ResetScenario() { self->m_scenario = self->m_lastHeading = 0; }
    } reset{this};
    const TMvarsData& c = m_document.Record();

    // The case-level rules come before the scenario loop, so they appear at the top of the list
    // without a heading.
    if (c.AantalKinderenOvl1 == 0 && c.AantalKinderenOvl2 == 0)
        AddWarning(kBlocking, "Nog geen kinderen ingevuld ?", "Personalia\\Personen");
    if (ChosenFirstToDie(c) == WhoDiesFirst::NotChosen)
        AddWarning(kBlocking, "Wie overlijdt \"op papier\" als eerste? ?", "Testament\\Varianten");
    // Both percentage rules warn only above 3; exactly 3 passes.
    if (c.OprentingsPerc > 3)
        AddWarning(kUnusual, "Oprenting schenk-/erfbelasting meer dan 3% ?\r\nVanaf 2010 ruim onder de 2% gebleven",
                   "Testament\\Varianten");
    if (c.WettelijkeRentePerc > 3)
        AddWarning(kUnusual, "Wettelijke rente meer dan 3% ?\r\nIn 2019 staat die op 2%", "Testament\\Varianten");
    for (int i = 1; i <= kChildren; ++i)
        if (IsLeftOutChild(c.Kinderen[i]))
            AddWarning(kInformation, LeftOutChildLine(c, i), "Personalia\\Personen");

    const TUitgangssituatie& b = c.Uitgangssituatie;
    // EersteStervende 0 selects parent 1's asset group; any other value selects parent 2's.
    const int firstGroup = b.EersteStervende == 0 ? bgOuder1 : bgOuder2;
    for (int n = 1; n <= kScenarios; ++n) {
        m_scenario = n;
        const TScenarioRecord& S = c.Scenarios[n];
        const TScenarioResultaat& R = c.ScenarioResultaten[n];
        // L does not depend on the scenario: it is the joint group's liquid means plus those of
        // the first-dying parent's group, recomputed on each pass.
        const std::int32_t L = add32(b.Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde.get(),
                                     b.Bezit[firstGroup][bezitrij::LiquideMiddelen].Waarde.get());
        // Shared opening of every shortage finding below, e.g. "Te weinig liquide middelen (15000)
        // om ".
        const std::string liquid = "Te weinig liquide middelen (" + amountText(L) + ") om ";

        // The report prints the same lines beside the scenario's legacies.
        if (const std::vector<std::string> ikOpa = IkOpaLegacyLines(c, n); !ikOpa.empty()) {
            std::string text;
            for (const std::string& line : ikOpa)
                text += (text.empty() ? "" : "\r\n") + line;
            AddWarning(kUnusual, text, "");
        }
        // Warns when interest optimisation is "j" or "J" while a filling-legacy optimisation is
        // also set.
        if (isLetter(S.RenteOptimalisatie, 'j') && !S.AfvullegaatOptimalisatie.empty())
            AddWarning(kUnusual, "Tegelijk meerdere vormen van optimalisatie?", "Scenarios\\Eerste");
        // The shortage comparisons are strict: liquid means exactly equal to the amount give no
        // warning.
        if (L < R.Ovl1.Schenkingen)
            AddWarning(kInformation,
                       liquid + "schenkingsplan  (" + amountText(R.Ovl1.Schenkingen) +
                           ") tot eerste overlijden vol te houden!",
                       "");
        // Skipped when the grandchildren's legacies are charged as "k". Otherwise the total is
        // legatees times the amount each, e.g. 4 × 5000 = 20000, which with L = 15000 gives a
        // finding.
        if (S.LegaatKleinkinderenOvl1 > 0 && !(S.LegaatTlvOvl1 == "k")) {
            const std::int32_t product = mul32(LegateesAtFirstDeath(c), S.LegaatKleinkinderenOvl1);
            if (L < product)
                AddWarning(kInformation,
                           liquid + "legaten aan kleinkinderen  (" + amountText(product) +
                               ") bij eerste overlijden uit te betalen!",
                           "");
        }
        if (R.Ovl1.Erfbelasting > L)
            AddWarning(kInformation,
                       liquid + "erfbelasting bij eerste overlijden (" + amountText(R.Ovl1.Erfbelasting) +
                           ") te betalen!",
                       "");
        if (L < R.Ovl2.Schenkingen)
            AddWarning(kInformation,
                       liquid + "schenkingsplan  (" + amountText(R.Ovl2.Schenkingen) +
                           ") tot tweede overlijden vol te houden!",
                       "");
        if (S.LegaatKleinkinderenOvl2 > 0 && !(S.LegaatTlvOvl2 == "k")) {
            const std::int32_t product = mul32(LegateesAtSecondDeath(c), S.LegaatKleinkinderenOvl2);
            if (L < product)
                AddWarning(kInformation,
                           liquid + "legaten aan kleinkinderen  (" + amountText(product) +
                               ") bij tweede overlijden uit te betalen!",
                           "");
        }
        // A child's negative inheritance is reported only when the scenario has a legacy charged
        // to the children at that death and the child acquires at that death.
        if (R.Ovl1.LegaatTlvKinderen != 0)
            for (int j = 1; j <= kChildren; ++j)
                if (AcquiresAtDeath(c, n, 1, j) && R.Ovl1.ErfenisPerKind[j] < 0)
                    AddWarning(kInformation,
                               c.Kinderen[j].Naam.str() + " ontvangt bij eerste overlijden negatieve erfenis (" +
                                   amountText(R.Ovl1.ErfenisPerKind[j]) + ")",
                               "");
        if (R.Ovl2.LegaatTlvKinderen != 0)
            for (int j = 1; j <= kChildren; ++j)
                if (AcquiresAtDeath(c, n, 2, j) && R.Ovl2.ErfenisPerKind[j] < 0)
                    AddWarning(kInformation,
                               c.Kinderen[j].Naam.str() + " ontvangt bij tweede overlijden negatieve erfenis (" +
                                   amountText(R.Ovl2.ErfenisPerKind[j]) + ")",
                               "");
    }
    // Without this reset m_scenario would still hold the last scenario, and the "Geen meldingen"
    // line below would get that scenario's heading.
    m_scenario = 0;
    m_lastHeading = 0;
    // The fallback line goes through AddWarning, so WarningCount is 1 when the rules found
    // nothing.
    if (m_count == 0)
        AddWarning(kInformation, "Geen meldingen", "");
}

std::vector<std::string> TdlgTmLetOp::PrintLines() const
{
    std::vector<std::string> lines;
    // A failed export gives an empty result, and PrintList then prints nothing.
    if (!m_list->ExportText(lines))
        return {};
    // Both lines are inserted at the front, the date first, so the empty line ends up above the
    // date line.
    lines.insert(lines.begin(), "Datum afdruk: " + FormatDateTime("dd-mm-yyyy", NowDateTime()));
    lines.insert(lines.begin(), std::string());
    return lines;
}

void TdlgTmLetOp::PrintList()
{
    const std::vector<std::string> lines = PrintLines();
    if (!lines.empty())
        PrintStrings(lines);
}

void TdlgTmLetOp::followLink(const std::string& link)
{
    // A finding without a link does nothing and leaves the dialog open.
    if (link.empty())
        return;
    // The dialog closes even when there is no main window to navigate.
    if (IVynMainWindow* main = MainForm())
        main->GotoTocSubstring(link);
    done(QDialog::Rejected);
}

void TdlgTmLetOp::fitHeight()
{
    // resize below raises resizeEvent, which calls fitHeight again; the flag stops that nested
    // call.
    if (m_fitting)
        return;
    m_fitting = true;
    const int limit = WorkArea(this).height();
    // The list's content plus what the form holds besides the list (the button panel), from the layout rather
    // than from geometry a pending layout pass has not set yet.
    const QMargins margins = layout()->contentsMargins();
    const int wanted = m_list->TotalHeight() + m_list->frameWidth() * 2 + m_panel->sizeHint().height() +
                       layout()->spacing() + margins.top() + margins.bottom();
    // The height is capped at the work area, e.g. content of 900 pixels in an 800-pixel work area
    // gives 800, and the list scrolls.
    const int target = std::min(limit, wanted);
    // Resizing only on a difference lets the resize event raised by this resize end without
    // another change.
    if (target != height()) {
        resize(width(), target);
        layout()->activate();
    }
    m_fitting = false;
}

void TdlgTmLetOp::showEvent(QShowEvent* event)
{
    TVynDlgForm::showEvent(event);
    fitHeight();
    // Placement happens at the first show only; later shows keep the position the dialog has.
    if (!m_placed) {
        m_placed = true;
        PlaceInWorkArea(this);
    }
}

void TdlgTmLetOp::resizeEvent(QResizeEvent* event)
{
    TVynDlgForm::resizeEvent(event);
    // Any height change, including one made with the size grip, is set back to the fitted height;
    // only the width stays free.
    fitHeight();
}

void ShowWarnings(TVynHoofdForm& main, ProgramCaseDocument& document)
{
    // When the current page rejects its pending input, no recalculation happens and no dialog
    // opens.
    TVynSubForm* page = main.CurrentPageForm();
    if (page != nullptr && !page->ValidateActiveInput())
        return;
    // One transaction: figures the scenarios cannot carry leave the case whole, with a message.
    RecalcPageWithScenarios(document, {}, false);
    // Nothing opens when AskSaveChanges reports false.
    if (!main.AskSaveChanges())
        return;
    // Mode 0 shows "Sluiten" alone; the struct lives on this stack frame for the whole modal call,
    // and Initialiseer copies it through the passed address.
    TLetOpParam param;
    param.Mode = 0;
    QPointer<TdlgTmLetOp> dialog;
    (void)main.DoeModaleDialoog(dialog, reinterpret_cast<std::intptr_t>(&param), document);
}

// Sets the help keyword of this dialog's window data.
void TdlgTmLetOp::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Waarschuwingen"); }
