/*
 * Builds and runs the print settings dialog. Its controls cover the report font, margins, currency
 * sign, line styles, headings and five text levels, all bound to the StoredPrintSettings of a
 * TProgramPrinting. The constructor builds every widget and registers it under its settings group
 * in m_groups; through BoundControls it also records which settings field each control edits. The
 * binding lambda made there runs in InitVarList and needs the printing to be set first, either by
 * SetPrinting or by Initialiseer's param. Font and heading texts are edited in members, copied
 * into the record by TextsToRecord and back by TextsFromRecord. UpdateTekst shows each group as
 * the record's Groups say, draws the font samples and the storage area, and ends the initialising
 * phase.
 */
#include "printing/WinPrInsDlg.h"
#include "printing/ProgramPrinting.h"

#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "controls/KolSGrid32.h"
#include "controls/VynCombo.h"
#include "controls/VynComps.h"
#include "controls/VynRBgrp.h"
#include "framework/StartingMainWindow.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynMainLink.h"
#include "framework/VynResults.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Captions here are Windows-1252 std::strings; this turns one into a QString for a widget.
QString Q(const std::string& cp1252) { return QtFromCp1252(cp1252); }

using G = PrintSettingsGroup;
// m_groups and the array groupAdder takes both hold 17 lists, one per group, so the build stops if
// the enum gains or loses a group.
static_assert(static_cast<int>(G::Count) == 17);

// The main window the dialog was started from (through its owner), as the program's main window.
TVynHoofdForm* MainWindow(QWidget* dialog) { return dynamic_cast<TVynHoofdForm*>(StartingMainWindow(dialog)); }

// A one-cell integer grid limited to minimum..maximum; two characters are enough for every range
// used here, the largest being 15. Loaded is called only after the column is fully set up.
TKolomGrid* IntGrid(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* grid = new TKolomGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetKolomCount(1);
    grid->SetRijCount(1);
    grid->Column(0).SetValidatie(valInt);
    grid->Column(0).SetMaxKars(2);
    grid->Column(0).SetMinValueStr(std::to_string(minimum));
    grid->Column(0).SetMaxValueStr(std::to_string(maximum));
    grid->Column(0).SetDisplayNul(true);
    grid->Loaded();
    return grid;
}

// The group is sized before BestFit at 20 pixels per item plus 8, so three items start at 120 by
// 68 and four at 120 by 88. The size BestFit leaves becomes the minimum.
TVynRadioGroup* Radio(QWidget* parent, const char* name, const std::vector<std::string>& items)
{
    auto* group = new TVynRadioGroup(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->SetItems(items);
    group->SetArrangement(baVertical);
    group->resize(120, 20 * static_cast<int>(items.size()) + 8);
    group->BestFit();
    group->setMinimumSize(group->size()); // the buttons are placed by the group, not by a layout
    return group;
}

TVynCheckBox* Check(QWidget* parent, const char* name, const std::string& caption)
{
    auto* box = new TVynCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setText(Q(caption));
    return box;
}

// Dark red marks text that needs attention (no usable folder, a setting shared by all users); navy
// is the normal colour. Only the WindowText role changes.
void SetStyle(QLabel* label, bool attention)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, attention ? QColor(192, 0, 0) : QColor(0, 0, 128));
    label->setPalette(p);
}

// Adds widgets to a group's list: a group is shown, hidden or enabled as one.
auto groupAdder(std::array<std::vector<QWidget*>, 17>& groups)
{
    // The lambda holds a reference to the array, so it must not outlive m_groups; widgets are
    // appended, so one group can collect widgets from several calls.
    return [&groups](G group, std::initializer_list<QWidget*> widgets) {
        auto& list = groups[static_cast<std::size_t>(group)];
        list.insert(list.end(), widgets);
    };
}

} // namespace

// m_initialising stays true until the first UpdateTekst, so a currency change seen by CalcPagina
// raises no question while the form fills. BuildForm touches no settings; it only stores the
// bindings.
TfrmPrIns::TfrmPrIns(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner)
{
    setObjectName(QStringLiteral("frmPrIns"));
    setWindowTitle(QStringLiteral("Afdrukinstellingen"));
    m_initialising = true;
    BuildForm();
}

// Used when no dialog host passes the printing as param; the text members are loaded at once
// because the font and heading controls bind to them.
void TfrmPrIns::SetPrinting(TProgramPrinting& printing)
{
    m_printing = &printing;
    TextsFromRecord();
}

// Every access to the record goes through here, so a binding or handler run before SetPrinting or
// Initialiseer fails with logic_error.
TProgramPrinting& TfrmPrIns::Printing() const
{
    if (m_printing == nullptr)
        throw std::logic_error("TfrmPrIns: no printing given");
    return *m_printing;
}

StoredPrintSettings& TfrmPrIns::Stored() const { return Printing().Settings; }

// The controls the bindings reach, filled in by the builders.
struct TfrmPrIns::BoundControls
{
    TVynCheckBox* wysiwyg = nullptr;
    // Each grid paired with the PrintSettings field it edits, as a member pointer; the field is
    // reached through Stored() only when the bindings run.
    std::vector<std::pair<TKolomGrid*, std::int32_t PrintSettings::*>> marginGrids;
    TVynCheckBox* zero = nullptr;
    TVynCheckBox* office = nullptr;
    TVynCheckBox* nihil = nullptr;
    // Each pair holds the group box that is shown or hidden and the radio group bound to the
    // setting.
    std::pair<QGroupBox*, TVynRadioGroup*> lines{};
    std::pair<QGroupBox*, TVynRadioGroup*> totals{};
    std::pair<QGroupBox*, TVynRadioGroup*> shading{};
    std::vector<std::pair<TKolomGrid*, std::int32_t PrintSettings::*>> sizeGrids;
    // The level style boxes with their fields, in the order BuildLevels creates them.
    std::vector<std::pair<TVynCheckBox*, std::int32_t PrintSettings::*>> flagBoxes;
};

// The grid has three columns: the general settings fill columns 0 and 1, and the levels run down
// column 2. bound is local, but BindControls copies it into the binding lambda, so it need not
// outlive this call.
void TfrmPrIns::BuildForm()
{
    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(12);
    BoundControls bound;
    BuildGeneral(layout, bound);
    BuildLineStyles(layout, bound);
    BuildLevels(layout, bound);
    BuildStorageAndButtons(layout);
    BindControls(bound);
}

// Font, margins, currency sign and the three check boxes.
void TfrmPrIns::BuildGeneral(QGridLayout* layout, BoundControls& bound)
{
    // Each control is registered under the group whose visibility UpdateTekst sets from the
    // record.
    const auto add = groupAdder(m_groups);
    auto* fontLabel = new QLabel(QStringLiteral("Lettertype"), this);
    fontLabel->setObjectName(QStringLiteral("LLettertype"));
    m_fontBox = new TVynComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("cmBxLettertype"));
    m_fontBox->SetHetType(valTekst);
    m_fontBox->setMinimumWidth(180);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(m_fontBox, 1);
    layout->addLayout(fontRow, 0, 0);
    add(G::Font, {fontLabel, m_fontBox});

    auto* general = new QGroupBox(QStringLiteral("Algemeen"), this);
    general->setObjectName(QStringLiteral("gbAlgemeen"));
    auto* generalLayout = new QGridLayout(general);
    // The check box takes row 0 of the group box; the three margins fill rows 1 to 3 below it.
    auto* wysiwyg = bound.wysiwyg = Check(general, "cbWysiwyg", "De papierafmetingen van de printer gebruiken");
    generalLayout->addWidget(wysiwyg, 0, 0, 1, 2);
    struct Margin
    {
        const char* name;
        const char* caption;
        int maximum;
        G group;
        std::int32_t PrintSettings::*field;
    };
    // The left margin goes up to 15, the top and bottom margins up to 10; all three accept 0.
    const Margin margins[] = {{"kgLinkerM", "Linkermarge", 15, G::LeftMargin, &PrintSettings::LinkerM},
                              {"kgBovenM", "Bovenmarge", 10, G::TopMargin, &PrintSettings::BovenM},
                              {"kgOnderM", "Ondermarge", 10, G::BottomMargin, &PrintSettings::OnderM}};
    auto& marginGrids = bound.marginGrids;
    int row = 1;
    for (const Margin& m : margins) {
        auto* label = new QLabel(Q(m.caption), general);
        label->setObjectName(QString::fromLatin1(m.name) + QStringLiteral("Label"));
        auto* grid = IntGrid(general, m.name, 0, m.maximum);
        generalLayout->addWidget(label, row, 0);
        generalLayout->addWidget(grid, row, 1, Qt::AlignLeft);
        add(m.group, {label, grid});
        marginGrids.emplace_back(grid, m.field);
        ++row;
    }
    layout->addWidget(general, 1, 0);

    auto* currencyBox = new QGroupBox(QStringLiteral("Valutateken"), this);
    currencyBox->setObjectName(QStringLiteral("gbValuta"));
    auto* currencyLayout = new QVBoxLayout(currencyBox);
    m_currency = Radio(currencyBox, "ergValuta", {"&Niet", "&Letter", "&Symbool"});
    currencyLayout->addWidget(m_currency);
    add(G::Currency, {currencyBox});
    // These three boxes belong to the form rather than a group box; they stack under the currency
    // box in column 1.
    auto* zero = bound.zero = Check(this, "cbNulAfdruk", "Druk nul af");
    auto* office = bound.office = Check(this, "cbKantNaam", "Kantoornaam boven rapport");
    auto* nihil = bound.nihil = Check(this, "cbNihilPrint", "Tekst \"NIHIL\" afdrukken");
    add(G::ZeroAmounts, {zero});
    add(G::OfficeName, {office});
    add(G::NilText, {nihil});
    auto* checks = new QVBoxLayout;
    checks->addWidget(currencyBox);
    checks->addWidget(zero);
    checks->addWidget(office);
    checks->addWidget(nihil);
    checks->addStretch();
    layout->addLayout(checks, 1, 1);
}

// The three line and shading groups and the report headings.
void TfrmPrIns::BuildLineStyles(QGridLayout* layout, BoundControls& bound)
{
    const auto add = groupAdder(m_groups);
    // Makes a captioned group box holding one radio group. The box, not the radio, is registered
    // in the group, so hiding the group hides the caption too. The objects are named name plus
    // Box, and name.
    auto radioBox = [&](const char* caption, const char* name, const std::vector<std::string>& items, G group) {
        auto* box = new QGroupBox(Q(caption), this);
        box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
        auto* boxLayout = new QVBoxLayout(box);
        TVynRadioGroup* radio = Radio(box, name, items);
        boxLayout->addWidget(radio);
        add(group, {box});
        return std::make_pair(box, radio);
    };
    auto lines = bound.lines = radioBox("Lijnen", "ergLijnen", {"&Geen", "&Dun", "&Vet"}, G::Lines);
    auto totals = bound.totals =
        radioBox("Lijnen onder totalen", "ErgAfln", {"Geen", "Dun", "Vet"}, G::LinesUnderTotals);
    auto shading = bound.shading =
        radioBox("Raster op aangiftebiljet", "ergRaster", {"Geen", "Licht", "Normaal", "Donker"}, G::Shading);
    // The three boxes share one row spanning columns 0 and 1.
    auto* radios = new QHBoxLayout;
    radios->addWidget(lines.first);
    radios->addWidget(totals.first);
    radios->addWidget(shading.first);
    layout->addLayout(radios, 2, 0, 1, 2);

    auto* headingLabel = new QLabel(QStringLiteral("Kopje boven rapport en Jaarrekening"), this);
    headingLabel->setObjectName(QStringLiteral("LKopjeRappIB"));
    // Two rows of up to 40 characters: row 0 is bound to m_headingIB and row 1 to m_headingVB.
    m_headings = new TKolomGrid(this);
    m_headings->setObjectName(QStringLiteral("kgKopjeRappIB"));
    m_headings->SetKolomCount(1);
    m_headings->SetRijCount(2);
    m_headings->Column(0).SetValidatie(valTekst);
    m_headings->Column(0).SetMaxKars(40);
    m_headings->Loaded();
    layout->addWidget(headingLabel, 3, 0, 1, 2);
    layout->addWidget(m_headings, 4, 0, 1, 2, Qt::AlignLeft);
    add(G::ReportHeadings, {headingLabel, m_headings});
}

// The levels: caption, size, sample and style boxes.
void TfrmPrIns::BuildLevels(QGridLayout* layout, BoundControls& bound)
{
    auto& groups = m_groups;
    auto* levels = new QGridLayout;
    levels->setHorizontalSpacing(8);
    struct Level
    {
        const char* caption;
        const char* prefix;
        G group;
        std::int32_t PrintSettings::*size;
        std::vector<std::pair<const char*, std::int32_t PrintSettings::*>> flags;
    };
    using s = PrintSettings;
    // The five levels follow the order of m_samples and of the fonts UpdateTekst reads from the
    // engine, so index 3 is SubKop, whose sample follows its Kapitaal flag.
    const std::vector<Level> levelList = {
        {"Standaardtekst", "Standaard", G::StandardText, &s::StandaardGr, {}},
        {"Kopjes boven vragen bijlage / rapport",
         "Kop1",
         G::Heading1,
         &s::Kop1Gr,
         {{"Vet", &s::Kop1Vet}, {"Cursief", &s::Kop1Cursief}, {"Onderstreept", &s::Kop1Onderstreept}}},
        {"Kopjes boven vragen aangiftebiljet",
         "Kop2",
         G::Heading2,
         &s::Kop2Gr,
         {{"Vet", &s::Kop2Vet}, {"Cursief", &s::Kop2Cursief}, {"Onderstreept", &s::Kop2Onderstreept}}},
        {"Kop hoofdonderdelen bijlage / rapport",
         "SubKop",
         G::SubHeading,
         &s::SubKopGr,
         {{"Vet", &s::SubKopVet},
          {"Cursief", &s::SubKopCursief},
          {"Onderstreept", &s::SubKopOnderstreept},
          {"Kapitaal", &s::SubKopKapitaal},
          {"Rechts plaatsen", &s::SubKopRechts}}},
        {"Paginahoofd",
         "PaginaKop",
         G::PageHeader,
         &s::PaginaKopGr,
         {{"Vet", &s::PaginaKopVet}, {"Cursief", &s::PaginaKopCursief}, {"Onderstreept", &s::PaginaKopOnderstreept}}},
    };
    auto& sizeGrids = bound.sizeGrids;
    auto& flagBoxes = bound.flagBoxes;
    int levelRow = 0;
    for (std::size_t i = 0; i < levelList.size(); ++i) {
        const Level& level = levelList[i];
        const QString prefix = QString::fromLatin1(level.prefix);
        auto* caption = new QLabel(Q(level.caption), this);
        caption->setObjectName(QStringLiteral("L") + prefix);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        auto* sizeLabel = new QLabel(QStringLiteral("Grootte"), this);
        sizeLabel->setObjectName(QStringLiteral("LGrootte") + prefix);
        // Font sizes run from 6 to 14; the grid is named from the prefix, for example kgKop1Gr.
        auto* grid = IntGrid(this, ("kg" + std::string(level.prefix) + "Gr").c_str(), 6, 14);
        auto* sample = new QLabel(QStringLiteral("\"voorbeeld\" "), this);
        sample->setObjectName(QStringLiteral("LVoorbeeld") + prefix);
        sample->setMinimumWidth(120);
        m_samples[i] = sample;
        // The style boxes go under the size, so the dialog fits a screen of 1024 pixels.
        levels->addWidget(caption, levelRow, 0, 1, 3);
        levels->addWidget(sizeLabel, levelRow + 1, 0);
        levels->addWidget(grid, levelRow + 1, 1);
        levels->addWidget(sample, levelRow + 1, 2);
        auto* flagRow = new QHBoxLayout;
        std::vector<QWidget*> widgets{caption, sizeLabel, grid, sample};
        for (const auto& [flagCaption, field] : level.flags) {
            // The name joins prefix and caption and then loses its spaces: SubKop with Rechts
            // plaatsen gives cbSubKopRechtsplaatsen.
            auto* box = Check(this, ("cb" + std::string(level.prefix) + flagCaption).c_str(), flagCaption);
            box->setObjectName(box->objectName().remove(QLatin1Char(' ')));
            flagRow->addWidget(box);
            flagBoxes.emplace_back(box, field);
            widgets.push_back(box);
        }
        flagRow->addStretch();
        // A level without style boxes takes two rows, and its row layout, never given a parent, is
        // deleted; a level with boxes takes three. The rows are Standaard 0-1, Kop1 2-4, Kop2 5-7,
        // SubKop 8-10 and PaginaKop 11-13.
        if (!level.flags.empty())
            levels->addLayout(flagRow, levelRow + 2, 0, 1, 3);
        else
            delete flagRow;
        // Caption, size, sample and style boxes form one group and are hidden together.
        auto& list = groups[static_cast<std::size_t>(level.group)];
        list.insert(list.end(), widgets.begin(), widgets.end());
        sizeGrids.emplace_back(grid, level.size);
        levelRow += level.flags.empty() ? 2 : 3;
    }
    // The levels take column 2 over rows 0 to 4, beside the general settings.
    layout->addLayout(levels, 0, 2, 5, 1);
}

// Storage folder, the open button, close and help.
void TfrmPrIns::BuildStorageAndButtons(QGridLayout* layout)
{
    m_storageCaption = new QLabel(this);
    m_storageCaption->setObjectName(QStringLiteral("LKopOpslaggebied"));
    m_storageFolder = new QLabel(this);
    m_storageFolder->setObjectName(QStringLiteral("Lopslaggebied"));
    m_storageFolder->setWordWrap(true);
    m_storageButton = new QPushButton(QStringLiteral("&Opslaggebied wijzigen..."), this);
    m_storageButton->setObjectName(QStringLiteral("bbWijzigAanmaakdir"));
    m_openButton = new QPushButton(QStringLiteral("Ophalen uit ander bestand"), this);
    m_openButton->setObjectName(QStringLiteral("bbOpen"));
    m_openButton->setToolTip(QStringLiteral("Afdrukinstellingen in bestand openen"));
    connect(m_storageButton, &QPushButton::clicked, this, [this] { bbWijzigAanmaakdirClick(); });
    connect(m_openButton, &QPushButton::clicked, this, [this] { bbOpenClick(); });
    auto* storage = new QGridLayout;
    storage->addWidget(m_storageCaption, 0, 0, 1, 2);
    storage->addWidget(m_storageFolder, 1, 0, 1, 2);
    storage->addWidget(m_storageButton, 2, 0);
    storage->addWidget(m_openButton, 2, 1);
    layout->addLayout(storage, 5, 0, 1, 2);

    auto* close = new QPushButton(QStringLiteral("&Sluiten"), this);
    close->setObjectName(QStringLiteral("bbClose"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("bbHelp"));
    // Context 2013 is stored on the button and also shown directly by its click handler.
    help->setProperty(kHelpContextProperty, 2013);
    // Close accepts; done then saves the record.
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(help, &QPushButton::clicked, this,
            [] { CurrentHelpViewer().ShowContext(WindowData().HelpFileName(), 2013); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons, 5, 2, Qt::AlignBottom);
}

// Binds nothing yet: the lambda, kept in m_bindings, runs in InitVarList. It captures this and a
// copy of bound, and each Koppel call reaches the record through Stored(), so the printing must be
// set by then. The font and headings bind to members that TextsToRecord copies into the record;
// every other control binds straight to its PrintSettings field.
void TfrmPrIns::BindControls(const BoundControls& bound)
{
    // The bindings, in the order of the form.
    m_bindings = [bound, this] {
        KoppelComboBox(m_fontBox, m_font);
        KoppelCheckBoxInt(bound.wysiwyg, Stored().Settings.Wysiwyg);
        for (const auto& [grid, field] : bound.marginGrids)
            KoppelGridCelInt(0, 0, grid, Stored().Settings.*field);
        KoppelRadioGroupInt(m_currency, Stored().Settings.ValSymAfdruk);
        KoppelCheckBoxInt(bound.zero, Stored().Settings.NulAfdruk);
        KoppelCheckBoxInt(bound.office, Stored().Settings.KantNaamErboven);
        KoppelCheckBoxInt(bound.nihil, Stored().Settings.Nihilprint);
        KoppelRadioGroupInt(bound.lines.second, Stored().Settings.LijnSoort);
        KoppelRadioGroupInt(bound.totals.second, Stored().Settings.LijnOnderGetal);
        KoppelRadioGroupInt(bound.shading.second, Stored().Settings.RasterZ);
        KoppelGridCelStr(0, 0, m_headings, m_headingIB);
        KoppelGridCelStr(0, 1, m_headings, m_headingVB);
        for (const auto& [grid, field] : bound.sizeGrids)
            KoppelGridCelInt(0, 0, grid, Stored().Settings.*field);
        for (const auto& [box, field] : bound.flagBoxes)
            KoppelCheckBoxInt(box, Stored().Settings.*field);
    };
}

// m_lastCurrency takes the stored currency, so only a later change counts in CalcPagina.
void TfrmPrIns::TextsFromRecord()
{
    m_font = Stored().Settings.HetFont;
    m_headingIB = Stored().Settings.RKopIB;
    m_headingVB = Stored().Settings.RKopVB;
    m_lastCurrency = Stored().Settings.ValSymAfdruk;
}

// Needed before each save, because the font and heading controls write only to the members.
void TfrmPrIns::TextsToRecord()
{
    Stored().Settings.HetFont = m_font.str();
    Stored().Settings.RKopIB = m_headingIB.str();
    Stored().Settings.RKopVB = m_headingVB.str();
}

// Refills the font box with the printer's fonts and then sets back the text it had. An empty list
// returns false and leaves the box as it was. An exception shows a message and returns false,
// possibly after the box was cleared.
bool TfrmPrIns::FillPrinterFonts()
{
    try {
        const QStringList fonts = PrinterFontList();
        if (fonts.isEmpty())
            return false;
        const std::string current = m_fontBox->Text();
        m_fontBox->clear();
        for (const QString& f : fonts)
            m_fontBox->AddItem(Cp1252FromQt(f));
        m_fontBox->SetText(current);
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(
            std::string("Fout bij het ophalen van de lijst \r\n met beschikbare lettertypes. \r\n") + e.what(), false);
        return false;
    }
}

// A nonzero param is the address of a TProgramPrinting, as RunPrintSettingsDialog passes it; zero
// keeps the printing given by SetPrinting. The settings are read before the fonts are listed, and
// FontFallback gets the box's items, the configured name and name, which it may change.
void TfrmPrIns::Initialiseer(std::intptr_t param)
{
    if (param != 0)
        m_printing = reinterpret_cast<TProgramPrinting*>(param);
    Printing().ReadSettings();
    FillPrinterFonts();
    std::string name = Stored().Settings.HetFont;
    const std::string configured = name;
    QStringList list;
    for (const std::string& item : m_fontBox->ItemTexts())
        list << Q(item);
    // When FontFallback fails, the rejection is queued for the event loop, so the dialog closes
    // after Initialiseer returns. Otherwise the name it leaves becomes the stored font and,
    // through TextsFromRecord, the font box text.
    if (!FontFallback(list, name, configured)) {
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    } else {
        Stored().Settings.HetFont = name;
    }
    TextsFromRecord();
}

// The bindings are added after the base list; BindControls always stores them during construction.
void TfrmPrIns::InitVarList()
{
    TVynDlgForm::InitVarList();
    if (m_bindings)
        m_bindings();
}

// Example: the record holds 1 (Letter) and the user picks Niet, so the setting becomes 0 and
// differs from m_lastCurrency. m_lastCurrency then takes 0 and ergValutaClick asks about the
// screen. While initialising, the new value is recorded without asking.
void TfrmPrIns::CalcPagina()
{
    TextsToRecord();
    if (Stored().Settings.ValSymAfdruk != m_lastCurrency) {
        m_lastCurrency = Stored().Settings.ValSymAfdruk;
        if (!m_initialising)
            ergValutaClick();
    }
}

void TfrmPrIns::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Opmaak_lettertypen"); }

// A throwaway engine gets the settings applied, so the samples show the fonts a run would use.
// Group visibility comes from Stored().Groups, index for index with m_groups.
void TfrmPrIns::UpdateTekst()
{
    // The samples show the fonts a run would print with.
    TPrintEngine engine;
    Printing().ApplySettings(engine);
    auto& groups = m_groups;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (QWidget* w : groups[g])
            w->setVisible(Stored().Groups[g]);
    const ReportFont* fonts[5] = {&engine.StandardFont, &engine.Heading1Font, &engine.Heading2Font,
                                  &engine.SubHeadingFont, &engine.PageHeadingFont};
    for (int i = 0; i < 5; ++i)
        m_samples[i]->setFont(MakeQFont(*fonts[i]));
    m_samples[3]->setText(Stored().Settings.SubKopKapitaal != 0 ? QStringLiteral("\"VOORBEELD\" ")
                                                                : QStringLiteral("\"voorbeeld\" "));
    m_storageCaption->setText(Q("Bestand afdrukinstellingen (" + Stored().FileName + ")"));
    m_storageCaption->setVisible(true);
    m_storageFolder->setVisible(true);
    m_storageButton->setVisible(true);
    // A usable folder shows its display path in the normal colour; otherwise a prompt appears in
    // the attention colour.
    if (IsUsableDir(Stored().Folder, false)) {
        m_storageFolder->setText(Q(DisplayPath(Stored().Folder)));
        SetStyle(m_storageFolder, false);
    } else {
        m_storageFolder->setText(QStringLiteral("Klik op Opslaggebied wijzigen om een opslaggebied te kiezen"));
        SetStyle(m_storageFolder, true);
    }
    bool network = false;
    // A value Afdrukinstellingen in the main window's section of its network ini file means the
    // storage place is set for all users: the text says so and the change button is disabled. A
    // read error counts as no value, and without a main window or network ini the button stays
    // enabled.
    if (TVynHoofdForm* main = MainWindow(this); main != nullptr && main->NetworkIniFile() != nullptr) {
        try {
            network = main->NetworkIniFile()->ValueExists(main->Section(), "Afdrukinstellingen");
        } catch (const std::exception&) {
            network = false;
        }
    }
    if (network) {
        m_storageFolder->setText(QStringLiteral("Instelling geldt voor alle gebruikers"));
        SetStyle(m_storageFolder, true);
    }
    m_storageButton->setEnabled(!network);
    // From here on, a currency change seen by CalcPagina reaches ergValutaClick.
    m_initialising = false;
}

// Offers to bring the screen's currency sign in line with the printed one. It returns at once
// while initialising or when there is no main window.
void TfrmPrIns::ergValutaClick()
{
    TVynHoofdForm* main = MainWindow(this);
    if (m_initialising || main == nullptr)
        return;
    const int kind = Stored().Settings.ValSymAfdruk;
    // The simple currency symbol is the blank: set, the screen shows no sign.
    const bool screenShowsSign = !main->EenvoudigValutaSymbool();
    // Niet (0) while the screen shows a sign asks to drop the sign on screen too; Letter or
    // Symbool (1 or 2) while the screen shows none asks to show it. Answering No changes nothing.
    if (kind == 0 && screenShowsSign) {
        if (ShowMessageBox("Ook voor de schermweergave en aanbiedingsbrieven \r\ngeen valutateken meer gebruiken?",
                           TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes)
            main->SetEenvoudigValutaSymbool(true);
    } else if ((kind == 1 || kind == 2) && !screenShowsSign) {
        if (ShowMessageBox("Ook voor de schermweergave en aanbiedingsbrieven \r\nhet gekozen valutateken gebruiken?",
                           TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes)
            main->SetEenvoudigValutaSymbool(false);
    }
}

// The chosen file's folder and name are put in the record only for the read. A cancelled choice or
// a file that does not exist reads nothing, and a read error is shown.
void TfrmPrIns::bbOpenClick()
{
    const std::string folder = Stored().Folder;
    const std::string name = Stored().FileName;
    const std::string chosen = ChooseFile("", "Afdrukinstellingen", FileExtWithoutDot(name), 0, folder);
    if (!chosen.empty()) {
        Stored().Folder = ExtractDirPart(chosen);
        Stored().FileName = ExtractNamePart(chosen);
        try {
            if (FileExists(chosen))
                ReadPrintSettingsFile(Stored());
        } catch (const std::exception& e) {
            ShowErrorMessage(std::string("Fout bij inlezen afdrukinstellingen:\r\n") + e.what(), false);
        }
    }
    // What was read is written to the usual file.
    Stored().Folder = folder;
    Stored().FileName = name;
    // The text members are reloaded before FullRefresh, because their controls bind to them rather
    // than to the record.
    TextsFromRecord();
    FullRefresh();
}

// Before switching, pending input is taken in and the settings are saved to the current folder, so
// the current settings are on disk whichever way the choice goes.
void TfrmPrIns::bbWijzigAanmaakdirClick()
{
    ValidateActiveInput();
    TextsToRecord();
    SavePrintSettings(Stored());
    const std::string old = Stored().Folder;
    std::string folder = old;
    TVynHoofdForm* main = MainWindow(this);
    const bool chosen = main != nullptr
                            ? main->ChooseFolder(folder, "Afdrukinstellingen", "Opslaggebied afdrukinstellingen")
                            : VraagDir(folder, "Opslaggebied afdrukinstellingen", old);
    if (chosen) {
        folder = NormalizeDirPath(folder);
        // The question is asked only when a different folder already holds a settings file of the
        // same name; otherwise the new folder is simply taken.
        if (!SamePath(folder, old) && FileExists(folder + Stored().FileName)) {
            const int choice = MaakKeuzeTekst(
                "In het gekozen opslaggebied is een bestand met printerinstellingen aanwezig",
                "Wat wilt u met dit bestand doen?",
                "Openen en deze printerinstellingen gebruiken\rOverschrijven met de huidige instellingen", false);
            // With no choice, the old folder is kept: it is written to the main window's ini file
            // under Afdrukinstellingen, and the record's folder stays unchanged.
            if (choice < 0) {
                if (main != nullptr) {
                    try {
                        main->IniBestand().WriteDirectory(main->Section(), "Afdrukinstellingen", old);
                    } catch (const std::exception& e) {
                        ShowErrorMessage(e.what(), false);
                    }
                }
                FullRefresh();
                return;
            }
            Stored().Folder = folder;
            // Choice 0 reads the file found in the new folder; any other choice overwrites it with
            // the current settings.
            if (choice == 0)
                Printing().ReadSettings();
            else
                SavePrintSettings(Stored());
        } else {
            Stored().Folder = folder;
        }
    }
    TextsFromRecord();
    FullRefresh();
}

// Writes the record at most once per dialog: done and closeEvent both call this, and m_saved turns
// the second call into a no-op.
void TfrmPrIns::Save()
{
    // A dialog that was never given a record has nothing to write.
    if (m_saved || m_printing == nullptr)
        return;
    m_saved = true;
    TextsToRecord();
    SavePrintSettings(Stored());
}

// The save comes before the base done, whatever the result, so a rejection writes the record as
// well.
void TfrmPrIns::done(int result)
{
    ChildInputAccepted();
    Save();
    TVynDlgForm::done(result);
}

void TfrmPrIns::closeEvent(QCloseEvent* event)
{
    Save();
    TVynDlgForm::closeEvent(event);
}

// Sets the office name and report headings groups to false on the record itself, so UpdateTekst
// hides those controls; they stay false afterwards. A dialog or main-window owner gets the
// printing's address as param for Initialiseer. Any other owner gets a dialog made here, given the
// record through SetPrinting, run modally and then destroyed.
void RunPrintSettingsDialog(QWidget* owner, TProgramPrinting& printing)
{
    printing.Settings.Groups[static_cast<int>(G::OfficeName)] = false;
    printing.Settings.Groups[static_cast<int>(G::ReportHeadings)] = false;
    const auto param = reinterpret_cast<std::intptr_t>(&printing);
    QPointer<TfrmPrIns> dialog;
    if (auto* ownerDialog = dynamic_cast<TVynDlgForm*>(owner)) {
        ownerDialog->DoeModaleDialoog(dialog, param);
    } else if (auto* main = dynamic_cast<TVynHoofdForm*>(owner)) {
        main->DoeModaleDialoog(dialog, param);
    } else {
        TfrmPrIns* created = CreateTwoPhase<TfrmPrIns>(owner);
        created->SetPrinting(printing);
        created->exec();
        DestroyTwoPhase(created);
    }
}
