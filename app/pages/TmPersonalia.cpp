/*
 * Builds the personal-data form: a notebook with a page of persons and two pages of expectations,
 * one per parent, whose cells are bound to fields of the document's case record. The persons page
 * is built at once; the constructor hands each expectation page's building to BuildPart. Each page
 * has a PageBuilder in m_builders under its page number, which keeps the page's binding lambdas;
 * InitVarList registers those of the current page only. UpdateTekst, AfterUpdateControls and the
 * page-availability methods adapt the shown page to the case, e.g. hiding parent 2's values and
 * closing the expectation pages when there is no second parent.
 */
#include "app/pages/TmPersonalia.h"

#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "base/MessageBox.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "controls/VynKoppel.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/VynForms.h"
#include "framework/VynFrameworkErrors.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynMainLink.h"
#include "framework/VynTreeView.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "programcase/ProgramCase.h"
#include "programcase/ProgramCaseDocument.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Shown by PageMayBeLeft when parent 1's sex or birth date is empty.
constexpr char kLeaveMessage[] = "Vul geslacht \xE9n geboortedatum ouder1 in!";
// Visible rows of the children's grid; the grid holds kChildren rows in all.
constexpr int kChildrenShown = 6;

// A one-cell grid of one value type; `maxKars` 0 keeps the type's width.
TKolomGrid* oneCell(QWidget* parent, TvalType type, int maxKars = 0, std::string_view letters = {})
{
    // Column 0 is the grid's only column; every setting is made before Loaded, which ends the
    // setup.
    auto* grid = new TKolomGrid(parent);
    grid->Column(0).SetValidatie(type);
    if (maxKars > 0)
        grid->Column(0).SetMaxKars(maxKars);
    // Any non-empty `letters` becomes the column's special string, e.g. "MVmv" for the sex cells.
    if (!letters.empty())
        grid->Column(0).SetSpecStr(letters);
    grid->Loaded();
    return grid;
}

// A computed-value label as wide as the widest value of its type.
TCalcLabel* calcLabel(QWidget* parent, TvalType type, int maxLength, int decimals = 0)
{
    auto* label = new TCalcLabel(parent);
    label->SetHetType(type);
    label->SetMaxLength(maxLength);
    label->SetDecimalen(decimals);
    label->SetAutoSize(false);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The widest sample of the type: for valPosExt with maxLength 6 it is "999999,999", for other
    // types with maxLength 3 it is "-999"; the label is that text's advance plus 8 pixels wide.
    const std::string sample = type == valPosExt ? std::string(static_cast<std::size_t>(maxLength), '9') + ",999"
                                                 : "-" + std::string(static_cast<std::size_t>(maxLength), '9');
    // Fixed in both directions, a new value does not lay out the page again. The two parents' labels of a type
    // share the sample's measure.
    label->setFixedSize(MeasuredAdvance(label->font(), QString::fromLatin1(sample)) + 8, label->sizeHint().height());
    return label;
}

} // namespace

TfPersonalia::TfPersonalia(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document)
    : TVynSubForm(key, parent), m_document(document)
{
    setObjectName(QStringLiteral("Personalia"));
    // The notebook's page order sets the page numbers the other methods test: persons first, then
    // the two expectation pages.
    auto* notebook = new TVynNb(this);
    notebook->setObjectName(QStringLiteral("nbPersonalia"));
    // The notebook fills the form, at whatever size the screen gives it.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(notebook);
    // The persons page is built at once; the expectation pages go through BuildPart below.
    buildPersonen(notebook->AddPage("Personen"));
    // Parent 2's expectation page is added before parent 1's, matching the order of the page
    // numbers.
    for (const auto& [caption, pageNr] : {std::pair{"Verwachtingen ouder 2", kVerwachtingenOuder2},
                                          std::pair{"Verwachtingen ouder 1", kVerwachtingenOuder1}}) {
        QWidget* page = notebook->AddPage(caption);
        // The init-capture copies the page number into the lambda, so it no longer refers to the
        // loop's binding.
        BuildPart(*page, [this, page, nr = pageNr] { buildVerwachtingen(page, nr); });
    }
}

TfPersonalia::~TfPersonalia() = default;

void TfPersonalia::buildPersonen(QWidget* page)
{
    // Stored under kPersonen, which is where InitVarList looks for the bindings when this page is
    // current.
    auto& b = *(m_builders[kPersonen] = std::make_unique<PageBuilder>(page));
    b.Layout()->setContentsMargins(8, 4, 8, 2);
    b.Layout()->setVerticalSpacing(2);
    b.Layout()->setHorizontalSpacing(6);

    // Labels first, then grids and the radio group in the order of the page; the children column by column.
    // Each part of the page appends the bindings of its own cells.
    b.Bind([this] {
        KoppelCalcLabelInt(m_leeftijdOuder1, Case().LeeftijdOuder1);
        KoppelCalcLabelExt(m_levensverwOuder1, Case().LevensverwachtingOuder1);
        KoppelCalcLabelInt(m_leeftijdOuder2, Case().LeeftijdOuder2);
        KoppelCalcLabelExt(m_levensverwOuder2, Case().LevensverwachtingOuder2);
    });

    // Calculation date and life table, each with its note beside it.
    b.Text("lblDatBerek", "Berekeningsdatum", 0, 0);
    auto* datBerek = b.At("kgDatBerek", oneCell(b.Page(), valDatumEE), 0, 1);
    b.Text("lblDatBerekNoot", "(datum van fictief eerste overlijden) ", 0, 2, 1, 3, TCaptionRole::Note);
    b.Text("lblLvTabel", "Levensverwachtingtabel", 1, 0);
    // The life table is one character, limited to the listed letters in both cases.
    auto* lvTabel = b.At("kgLvTabel", oneCell(b.Page(), val1KarStr, 1, "AaBbCcPpQq"), 1, 1);
    b.Text("lblLvTabelNoot", "(van het AG [A, B, P of Q] of van het CBS [C], zie help)", 1, 2, 1, 3,
           TCaptionRole::Note);
    // Capturing by value copies the grid pointers into the lambda, which outlives these local
    // variables.
    b.Bind([=, this] {
        KoppelGridCelStr(0, 0, datBerek, Case().Str40[str40::Berekeningsdatum]);
        KoppelGridCelStr(0, 0, lvTabel, Case().Str40[str40::Sterftetafel]);
    });

    buildOuders(b);

    // Marriage regime, address, children, other heirs.
    b.Text("lblGGofHV", "Vermogensrecht", 3, 0);
    // ReturnedChars gives the character stored for each item in order: "g" for community of
    // property, "h" for a marriage contract.
    auto* regime = new TVynRadioGroup(b.Page());
    regime->SetItems({"Gemeenschap van goederen", "Huwelijkse voorwaarden"});
    regime->ReturnedChars = "gh";
    regime->SetArrangement(baHorizontal);
    regime->SetGapHorz(12);
    regime->BestFit();
    regime->setMinimumSize(regime->size()); // the group has no size hint of its own
    b.At("ergGGofHV", regime, 3, 1, 1, 4, Qt::AlignLeft | Qt::AlignVCenter);

    // Row 0 holds the address and row 1 the postcode and place, each up to 40 characters.
    auto* adres = new TKolomGrid(b.Page());
    adres->SetRijCount(2);
    adres->Column(0).SetValidatie(valTekst);
    adres->Column(0).SetMaxKars(40);
    adres->Loaded();
    b.Text("lblAdres", "Adres", 4, 0);
    b.Text("lblPostcodePlaats", "Postcode en woonplaats", 5, 0);
    b.At("kgAdresPlaats", adres, 4, 1, 2, 4, Qt::AlignLeft | Qt::AlignTop);
    // The Koppel calls take the column first and then the row, so (0, 1) is the second row of the
    // address grid.
    b.Bind([=, this] {
        KoppelRadioGroupStr(regime, Case().Kar1[kar1::Huwelijksregime]);
        KoppelGridCelStr(0, 0, adres, Case().Str40[str40::Adres]);
        KoppelGridCelStr(0, 1, adres, Case().Str40[str40::PostcodePlaats]);
    });

    buildKinderen(b);
    // Column 4 takes all extra width, so the fields stay at their natural width on the left.
    b.Layout()->setColumnStretch(4, 1);
    b.AddStretch();
}

// The two parents side by side: the name above its grid, the other rows caption | value.
void TfPersonalia::buildOuders(PageBuilder& b)
{
    // The parents' panel spans row 2 over all five columns of the page and has its own grid.
    auto* parents = new QWidget(b.Page());
    b.Place("pnlOuders", parents, 2, 0, 1, 5);
    auto* grid = new QGridLayout(parents);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(6);
    // Reparents a widget created on the page into the panel, names it and places it left-aligned
    // in the panel's grid.
    const auto place = [parents, grid](const char* name, QWidget* w, int row, int column, int columnSpan = 1) {
        w->setParent(parents);
        w->setObjectName(QString::fromLatin1(name));
        grid->addWidget(w, row, column, 1, columnSpan, Qt::AlignLeft | Qt::AlignVCenter);
        return w;
    };
    const auto text = [&](const char* name, const char* caption, int row, int column, int columnSpan = 1) {
        return place(name, MakeCaption(TCaptionRole::Caption, caption, parents), row, column, columnSpan);
    };
    text("lblNaamMan", "Naam ouder 1", 0, 0, 2);
    auto* naamMan = static_cast<TKolomGrid*>(place("kgNaamMan", oneCell(b.Page(), valTekst, 40), 1, 0, 2));
    text("lblGeslachtP1", "Geslacht (m/v)", 2, 0);
    auto* geslachtP1 = static_cast<TKolomGrid*>(place("kgGeslachtP1", oneCell(b.Page(), val1KarStr, 1, "MVmv"), 2, 1));
    text("lblGebDatMan", "Geboortedatum", 3, 0);
    auto* gebDatMan = static_cast<TKolomGrid*>(place("kgGebDatMan", oneCell(b.Page(), valDatumEE), 3, 1));
    text("lblLeeftijdMan", "Leeftijd ", 4, 0);
    // The computed labels are kept as members for the bindings, AfterUpdateControls and
    // UpdateTekst.
    m_leeftijdOuder1 = static_cast<TCalcLabel*>(place("clLeeftijdMan", calcLabel(b.Page(), valInt, 3), 4, 1));
    text("lblLevensVerwMan", "Levensverwachting ", 5, 0);
    m_levensverwOuder1 = static_cast<TCalcLabel*>(place("clLevensVerwMan", calcLabel(b.Page(), valPosExt, 6, 3), 5, 1));

    text("lblNaamVrouw", "Naam ouder 2", 0, 3, 2);
    auto* naamVrouw = static_cast<TKolomGrid*>(place("kgNaamVrouw", oneCell(b.Page(), valTekst, 40), 1, 3, 2));
    text("lblGeslachtP2", "Geslacht (m/v)", 2, 3);
    auto* geslachtP2 = static_cast<TKolomGrid*>(place("kgGeslachtP2", oneCell(b.Page(), val1KarStr, 1, "MmVv"), 2, 4));
    text("lblGebDatVrouw", "Geboortedatum", 3, 3);
    auto* gebDatVrouw = static_cast<TKolomGrid*>(place("kgGebDatVrouw", oneCell(b.Page(), valDatumEE), 3, 4));
    // Parent 2's captions are kept as well, so UpdateTekst can hide them together with their
    // values.
    m_leeftijdOuder2Label = text("lblLeeftijdVrouw", "Leeftijd", 4, 3);
    m_leeftijdOuder2 = static_cast<TCalcLabel*>(place("clLeeftijdVrouw", calcLabel(b.Page(), valInt, 3), 4, 4));
    m_levensverwOuder2Label = text("lblLevensVerwVrouw", "Levensverwachting", 5, 3);
    m_levensverwOuder2 =
        static_cast<TCalcLabel*>(place("clLevensVerwVrouw", calcLabel(b.Page(), valPosExt, 6, 3), 5, 4));
    // Column 2 is an empty gap of at least 12 pixels between the two parents; column 5 takes the
    // spare width.
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(5, 1);

    b.Bind([=, this] {
        KoppelGridCelStr(0, 0, naamMan, Case().Str40[str40::NaamOuder1]);
        KoppelGridCelStr(0, 0, geslachtP1, Case().Str40[str40::GeslachtOuder1]);
        KoppelGridCelStr(0, 0, gebDatMan, Case().Str40[str40::GebDatumOuder1]);
        KoppelGridCelStr(0, 0, naamVrouw, Case().Str40[str40::NaamOuder2]);
        KoppelGridCelStr(0, 0, geslachtP2, Case().Str40[str40::GeslachtOuder2]);
        KoppelGridCelStr(0, 0, gebDatVrouw, Case().Str40[str40::GebDatumOuder2]);
    });
}

// The children's grid and, below it, the number of heirs when there are no children.
void TfPersonalia::buildKinderen(PageBuilder& b)
{
    // Kept in m_kinderen for the bindings and for AfterUpdateControls.
    auto* kinderen = m_kinderen = new TKolomGrid(b.Page());
    // Its headers are measured below, before the first paint: in the font the window's walk gives them, not in one
    // loaded only for that measure.
    if (IVynMainWindow* window = Host())
        SetGridFixedFont(kinderen, window->FontName());
    // One fixed header row above kChildren data rows, of which kChildrenShown are visible.
    kinderen->SetKolomCount(5);
    kinderen->SetFixedRows(1);
    kinderen->SetRijCounts(kChildren, kChildrenShown);
    const struct
    {
        TvalType type;
        int maxKars;
        const char* header;
    } columns[] = {{valPosInt, 2, "Erft van"},
                   {valTekst, 20, "Naam"},
                   {valDatumEE, 0, "GebDatum"},
                   {valInt, 2, "kinderen"},
                   {valInt, 3, "Leeftijd ovl1"}};
    // A maxKars of 0, as for the birth date, keeps the type's own width.
    for (int c = 0; c < 5; ++c) {
        TColObject& column = kinderen->Column(c);
        column.SetValidatie(columns[c].type);
        if (columns[c].maxKars > 0)
            column.SetMaxKars(columns[c].maxKars);
        column.SetKopRegel(columns[c].header);
    }
    // The "Erft van" column takes at most the value 2.
    kinderen->Column(0).SetMaxValueStr("2");
    // The computed age column cannot be edited and shows zero rather than blank; negative ages are
    // blanked by AfterUpdateControls.
    kinderen->Column(4).SetReadonly(true);
    kinderen->Column(4).SetDisplayNul(true);
    kinderen->Loaded();
    // The caption is aligned to the top so it stays beside the grid's header row.
    b.Layout()->setAlignment(b.Text("lblGegevensKinderen", "Gegevens kinderen", 6, 0), Qt::AlignLeft | Qt::AlignTop);
    b.At("kgGegevensKinderen", kinderen, 6, 1, 1, 4, Qt::AlignLeft | Qt::AlignTop);

    auto* heirs = new QWidget(b.Page());
    b.Place("pnlDerdeVerkrijgers", heirs, 7, 0, 1, 5);
    auto* heirsRow = new QHBoxLayout(heirs);
    heirsRow->setContentsMargins(0, 2, 0, 0);
    heirsRow->setSpacing(6);
    m_derdeVerkrijgersLabel = MakeCaption(
        TCaptionRole::Caption, "Aantal verkrijgers (als er bij tweede overlijden geen kinderen zijn):", heirs);
    m_derdeVerkrijgersLabel->setObjectName(QStringLiteral("lblDerdeVerkrijgers"));
    // Created on the page like the other cells, then reparented into the row so the layout holds
    // it.
    m_derdeVerkrijgers = oneCell(b.Page(), valPosInt, 2);
    m_derdeVerkrijgers->setParent(heirs);
    m_derdeVerkrijgers->setObjectName(QStringLiteral("kgDerdeVerkrijgers"));
    heirsRow->addWidget(m_derdeVerkrijgersLabel);
    heirsRow->addWidget(m_derdeVerkrijgers);
    heirsRow->addStretch(1);

    // Grid row r, counted from 0 without the header, binds child r + 1 of the case, whose children
    // are counted from 1.
    b.Bind([this] {
        for (int r = 0; r < kChildren; ++r)
            KoppelGridCelInt(0, r, m_kinderen, Case().Kinderen[r + 1].ErftVan);
        for (int r = 0; r < kChildren; ++r)
            KoppelGridCelStr(1, r, m_kinderen, Case().Kinderen[r + 1].Naam);
        for (int r = 0; r < kChildren; ++r)
            KoppelGridCelStr(2, r, m_kinderen, Case().Kinderen[r + 1].GebDatum);
        for (int r = 0; r < kChildren; ++r)
            KoppelGridCelInt(3, r, m_kinderen, Case().Kinderen[r + 1].Kleinkinderen);
        for (int r = 0; r < kChildren; ++r)
            KoppelGridCelInt(4, r, m_kinderen, Case().Kinderen[r + 1].LeeftijdOvl1);
        KoppelGridCelInt(0, 0, m_derdeVerkrijgers, Case().Uitgangssituatie.AantalVerkrijgers);
    });
}

void TfPersonalia::buildVerwachtingen(QWidget* page, int pageNr)
{
    // Page 1 holds parent 2's values after parent 1 died first; page 2 the mirror image.
    const bool ouder2 = pageNr == kVerwachtingenOuder2;
    const int p = ouder2 ? ouder::Ouder2 : ouder::Ouder1;
    const std::string self = ouder2 ? "ouder 2" : "ouder 1";
    const std::string other = ouder2 ? "ouder 1" : "ouder 2";
    // The suffix is appended to most object names, e.g. "lblKapWaarde" becomes "lblKapWaardeV" on
    // parent 2's page; a few names are chosen whole per parent.
    const std::string s = ouder2 ? "V" : "M";
    const auto name = [&s](const char* stem) { return std::string(stem) + s; };

    // Stored under the page number, where InitVarList finds it when this page is current.
    auto& b = *(m_builders[static_cast<std::size_t>(pageNr)] = std::make_unique<PageBuilder>(page));
    b.Layout()->setContentsMargins(8, 4, 8, 2);
    b.Layout()->setVerticalSpacing(3);
    b.Layout()->setHorizontalSpacing(6);
    // The bindings below capture this entry by reference and use the widgets stored in it.
    Verwachtingen& v = m_verwachtingen[static_cast<std::size_t>(pageNr)];

    int row = 0;
    // The heading's text is replaced by UpdateTekst with the other parent's name once one is
    // entered.
    v.heading = b.Text(ouder2 ? "lblVooroverlijdenOuder1" : "lblVooroverlijdenOuder2", "Bij vooroverlijden " + other,
                       row++, 0, 1, 5, TCaptionRole::Heading);

    b.Text(name("lblPensioenKop"), "Pensioen / Lijfrente", row++, 0, 1, 5, TCaptionRole::Heading);
    b.Text(name("lblPensioenLijfr"), "Jaarlijks bedrag pensioen / \"nieuwe\" lijfrente " + self, row, 0);
    v.pensioen = b.At(name("kgPensioenLijfr"), oneCell(b.Page(), valInt), row++, 1);
    b.Text(name("lblKapWaarde"), "Gekapitaliseerde waarde", row, 0);
    v.kapWaarde = b.At(name("clKapWaarde"), calcLabel(b.Page(), valInt, 10), row, 1);
    b.Text(name("lblFactorOpen"), "(factor =", row, 2);
    v.factor = b.At(name("clFactor"), calcLabel(b.Page(), valInt, 3), row, 3);
    b.Text(name("lblFactorSluit"), ")", row++, 4);
    b.Text(ouder2 ? "lblMaximPensVrouw" : "lblMaximPensMan", "Maximeren latentie? (ja/nee) ", row, 0);
    // Both expectation pages bind this cell to the same case field, so the answer is shared by the
    // two parents.
    v.maximeren = b.At(ouder2 ? "kgMaximPensVrouw" : "kgMaximPensMan", oneCell(b.Page(), valJN), row++, 1);
    b.Text(name("lblImpVr"), "Imputatie op vrijstelling / resterende vrijstelling", row, 0);
    v.imputatie = b.At(name("clImpVr"), calcLabel(b.Page(), valInt, 10), row, 1);
    // The remaining exemption spans columns 2 to 4, beside the imputation in column 1.
    v.vrijNaImputatie =
        b.At(ouder2 ? "clVrijNaImpOuder2" : "clVrijNaImpOuder1", calcLabel(b.Page(), valInt, 10), row++, 2, 1, 3);

    b.Text(name("lblVerzekeringKop"), "Levensverzekering / Kapitaalverzekering", row++, 0, 1, 5, TCaptionRole::Heading);
    b.Text(name("lblLevensVerz"), "Levensverzekering die " + self + " ontvangt na overlijden " + other, row, 0);
    v.levensVerz = b.At(name("kgLevensVerz"), oneCell(b.Page(), valInt), row++, 1);
    b.Text(name("lblKapLijfr"),
           "Kapitaalverzekering met lijfrenteclause die " + self + "\nontvangt na overlijden " + other, row, 0);
    v.kapLijfr = b.At(name("kgKapLijfr"), oneCell(b.Page(), valInt), row++, 1);
    b.Text(name("lblPremiesBet"), "Zijn de premies (o.a.) door " + other + " betaald?  (j/n)", row, 0);
    v.premiesBetaald = b.At(name("kgPremiesBet"), oneCell(b.Page(), valJN), row++, 1);
    b.Text(name("lblPremiesBetNoot"), "(m.a.w. is er bij huw. voorw. sprake van fictieve verkrijging?)", row++, 0, 1, 5,
           TCaptionRole::Note);
    b.Text(name("lblFictGemGoed"), "Fictieve verkrijging bij gemeenschap van goederen", row, 0);
    v.fictGemGoed = b.At(name("clFictGemGoed"), calcLabel(b.Page(), valInt, 10), row++, 1);
    b.Text(name("lblFictHuw"), "Fictieve verkrijging bij huwelijksvoorwaarden", row, 0);
    v.fictHuw = b.At(name("clFictHuw"), calcLabel(b.Page(), valInt, 10), row++, 1);

    b.Text(name("lblInteringKop"), "Intering na eerste overlijden", row++, 0, 1, 5, TCaptionRole::Heading);
    b.Text(name("lblNodigVerm"), "Jaarlijks door " + self + " benodigd bedrag uit vermogen", row, 0);
    v.nodigVermogen = b.At(name("kgNodigVerm"), oneCell(b.Page(), valInt), row++, 1);
    b.Layout()->setColumnStretch(5, 1);
    b.AddStretch();

    // Each parent's page binds its own premiums-paid field.
    const int premies = ouder2 ? kar1::PremiesBetaaldOuder2 : kar1::PremiesBetaaldOuder1;
    // The first group binds the computed labels, the second the input cells of this parent's
    // values.
    b.Bind([this, &v, p] {
        KoppelCalcLabelInt(v.kapWaarde, Case().OuderWaarden[p][ouderwaarde::PensioenKapitaal]);
        KoppelCalcLabelInt(v.factor, Case().OuderWaarden[p][ouderwaarde::PensioenFactor]);
        KoppelCalcLabelInt(v.imputatie, Case().OuderWaarden[p][ouderwaarde::Imputatie]);
        KoppelCalcLabelInt(v.vrijNaImputatie, Case().OuderWaarden[p][ouderwaarde::VrijstellingNaImputatie]);
        KoppelCalcLabelInt(v.fictGemGoed, Case().OuderWaarden[p][ouderwaarde::FictieveVerkrijgingG]);
        KoppelCalcLabelInt(v.fictHuw, Case().OuderWaarden[p][ouderwaarde::FictieveVerkrijgingH]);
    });
    b.Bind([this, &v, p, premies] {
        KoppelGridCelInt(0, 0, v.pensioen, Case().OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
        KoppelGridCelStr(0, 0, v.maximeren, Case().Kar1[kar1::PensioenMaximeren]);
        KoppelGridCelInt(0, 0, v.levensVerz, Case().OuderWaarden[p][ouderwaarde::LevensVerzekering]);
        KoppelGridCelInt(0, 0, v.kapLijfr, Case().OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
        KoppelGridCelStr(0, 0, v.premiesBetaald, Case().Kar1[premies]);
        KoppelGridCelInt(0, 0, v.nodigVermogen, Case().OuderWaarden[p][ouderwaarde::NodigVermogen]);
    });
}

void TfPersonalia::InitVarList()
{
    TVynSubForm::InitVarList();
    // Only the current page's bindings are registered, and only when its number is in range and
    // its builder exists.
    if (PagNr >= 0 && PagNr < static_cast<int>(m_builders.size()) && m_builders[static_cast<std::size_t>(PagNr)])
        m_builders[static_cast<std::size_t>(PagNr)]->RegisterBindings();
}

// The claim rates are derived in every recalculation, never taken over from an earlier visit of another page.
void TfPersonalia::CalcPagina() { RecalcForPages(m_document); }

void TfPersonalia::AfterUpdateControls()
{
    // A child without a birth date has no age: the calculation keeps -1 there, which is never shown.
    if (PagNr != kPersonen || m_kinderen == nullptr)
        return;
    // Nor has a parent nobody entered (no birth date) an age or a life expectancy.
    if (Case().Str40[str40::GebDatumOuder1].empty())
        for (TCalcLabel* label : {m_leeftijdOuder1, m_levensverwOuder1})
            if (label != nullptr)
                label->SetCaption("");
    // The grid row adds the header rows, e.g. child 1 (r = 0) is written in row 1 of a grid with
    // one fixed row.
    for (int r = 0; r < kChildren; ++r)
        if (Case().Kinderen[r + 1].LeeftijdOvl1.get() < 0)
            m_kinderen->SetCells(4, r + m_kinderen->FixedRows(), "");
}

void TfPersonalia::UpdateTekst()
{
    switch (PagNr) {
    case kPersonen: {
        // The number of other heirs only matters when the survivor of the last scenario evaluation has no children.
        const int survivor = std::clamp<int>(Case().Uitgangssituatie.Langstlevende, 0, 1);
        const bool heirsShown = Case().Uitgangssituatie.Ouders[survivor].Kinderen.get() == 0;
        m_derdeVerkrijgersLabel->setVisible(heirsShown);
        m_derdeVerkrijgers->setVisible(heirsShown);
        // Parent 2's age and life expectancy are shown only when the case has a second parent.
        const bool second = HasSecondParent(m_document.Record());
        for (QWidget* w : {m_leeftijdOuder2Label, static_cast<QWidget*>(m_leeftijdOuder2), m_levensverwOuder2Label,
                           static_cast<QWidget*>(m_levensverwOuder2)})
            w->setVisible(second);
        break;
    }
    case kVerwachtingenOuder2:
    case kVerwachtingenOuder1: {
        // The heading names the other parent, or falls back to "ouder 1" or "ouder 2" when that
        // name is empty.
        const bool ouder2 = PagNr == kVerwachtingenOuder2;
        const auto& otherName = ouder2 ? Case().Str40[str40::NaamOuder1] : Case().Str40[str40::NaamOuder2];
        const std::string text =
            "Bij vooroverlijden " + (otherName.empty() ? std::string(ouder2 ? "ouder 1" : "ouder 2") : otherName.str());
        QWidget* heading = m_verwachtingen[static_cast<std::size_t>(PagNr)].heading;
        // A framework label takes the text as it is; a plain QLabel gets it converted from cp1252.
        if (auto* label = dynamic_cast<TVynCustomLabel*>(heading))
            label->SetCaption(text);
        else if (auto* plain = qobject_cast<QLabel*>(heading))
            plain->setText(QtFromCp1252(text));
        break;
    }
    default:
        break;
    }
}

// The case itself is emptied, read and written by the main window's document (ClearDocumentData and the others of
// app/mainwindow/tmMain.cpp); the page follows what it holds.
void TfPersonalia::ResetPage() { SyncAvailablePages(); }

bool TfPersonalia::PageMayBeLeft()
{
    // Every other page may always be left; the persons page only once parent 1's birth date and
    // sex are both filled.
    if (PagNr != kPersonen ||
        (!Case().Str40[str40::GebDatumOuder1].empty() && !Case().Str40[str40::GeslachtOuder1].empty()))
        return true;
    ShowMessageBox(kLeaveMessage, TMsgDlgType::mtInformation, mbOK, 0);
    return false;
}

bool TfPersonalia::PageAvailable(int page)
{
    // Numbers outside the notebook's range are unavailable; the persons page always, the
    // expectation pages only with a second parent.
    if (page < 0 || page > kVerwachtingenOuder1)
        return false;
    return page == kPersonen || HasSecondParent(m_document.Record());
}

std::string TfPersonalia::PageUnavailableReason(int page)
{
    // For the pages after persons the reason is built from the page's caption; other numbers take
    // the base form's reason.
    return page > kPersonen && page < PageCount() ? PartnerPageReason(PageCaption(page))
                                                  : TVynSubForm::PageUnavailableReason(page);
}

void TfPersonalia::AfterPageChange()
{
    // Refreshes the main window's page buttons when the host is the program's main window.
    if (ITmMain* main = TmMainOf(Host()))
        main->UpdatePageButtons();
}

// Reading a document brings the available pages in line with the case just read.
void TfPersonalia::ReadDocument() { SyncAvailablePages(); }

// A const method that still gives the document's record for writing, as the bindings need.
TMvarsData& TfPersonalia::Case() const { return m_document.Record(); }

// Creates the page through CreateTwoPhase with the document the bindings read.
TVynSubForm* CreatePersonaliaPage(QWidget* parent, ProgramCaseDocument& document)
{
    return CreateTwoPhase<TfPersonalia>(parent, document);
}
