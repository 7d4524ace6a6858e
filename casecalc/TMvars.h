#pragma once

#include "base/arr1.h"
#include "base/numeric.h"
#include "base/shortstr.h"
#include "casecalc/PackedTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

// The case records. Pages bind controls to the fields of the program's case by address, the calculation reads and
// writes the record it is given, and the case file stores several of them byte for byte, so every stored record
// keeps its file layout (checked below) and stays trivially copyable.
//
// Regime index of the testament-form results: 0 prenuptial agreement ("h"), 1 community of property ("g").
// Parent index: 0 parent 1 (the man), 1 parent 2.

// The dimensions of the case records' arrays, each by one name: the declarations below and every loop over them use
// it. The case file stores the arrays whole, so each is part of its layout (checked at the end): never change one.
inline constexpr int kParents = 2; // parent number 1..2 (OuderWaarden), parent index 0..1 (Uitgangssituatie.Ouders)
inline constexpr int kChildren = 8; // child rows 1..8 (Kinderen) and the per-child values of a scenario's results
inline constexpr int kBezitGroups = 5; // asset groups 1..5 (BezitGroep)
inline constexpr int kBezitRows = 20; // rows 1..20 of an asset group (bezitrij)
inline constexpr int kScenarios = 8; // scenarios 1..8
inline constexpr int kRegimes = 2; // regime index 0..1 of the testament-form results
inline constexpr int kFormSlots = 10; // form records 1..10 per regime; the calculation fills forms 1..kForms
inline constexpr int kForms = 7; // testament forms computed: 1..7
inline constexpr int kFormFields = 154; // values 1..154 of a form record (VormVeld)
inline constexpr int kTimelinePoints = 40; // timeline points 1..40 of a scenario
inline constexpr int kChartPoints = 21; // chart points 1..21 of a form
inline constexpr int kIkOpaFields = 7; // values 1..7 of an Ik-opa line (ikopa)
inline constexpr int kIndexedAmounts = 7; // GeindexeerdeBedragen 1..7 (GeindexeerdIndex)

// One child (56 bytes). A child exists when its birth date is not empty.
struct TKindRecord
{
    I32 ErftVan; // 0 joint child, 1 child of parent 1 only, 2 child of parent 2 only
    ShortStr<20> Naam; //
    ShortStr<8> GebDatum; // "ddmmyyyy" or "ddmmyy"
    I32 LeeftijdOvl1; // whole years at the calculation date; -1 without a birth date
    I32 LeeftijdOvl2; // LeeftijdOvl1 + Getallen[getal::JarenTussen]; -1 without a birth date
    std::uint8_t Reserve[10]; //
    I32 Kleinkinderen; // grandchildren through this child
};

// One asset row (32 bytes).
struct TBezitRegel
{
    I32 Waarde; // value today
    I32 WaardeNaGroei; // value after one year of growth (computed)
    std::uint8_t Reserve[4]; //
    Ext10 Groei; // growth percentage per year
    Ext10 DerdePerc; // third percentage; only a case file sets it
};

// Asset row of the base situation (43 bytes).
struct TUitgangsBezitRegel
{
    I32 Waarde; // row 20 holds the group total
    std::uint8_t Werk1[8];
    Ext10 Groei;
    std::uint8_t Werk2[21];
};

// Children per parent in the base situation (74 bytes).
struct TUitgangsOuder
{
    I32 Kinderen; // children of the parent, joint children included
    I32 GezamenlijkeKinderen; //
    std::uint8_t Werk[66];
};

// The base situation shared by all scenarios (5077 bytes). The Werk blocks are working storage of the scenario
// evaluation.
struct TUitgangssituatie
{
    ShortStr<8> Berekeningsdatum;
    std::uint8_t Werk1[52];
    Arr1<TUitgangsOuder, kParents, 0> Ouders;
    std::uint8_t Werk2[396];
    Arr1<Arr1<TUitgangsBezitRegel, kBezitRows>, kBezitGroups> Bezit; // [group 1..5][row 1..20]
    std::uint8_t EersteStervende; // parent index of the first to die
    std::uint8_t Langstlevende; // parent index of the survivor
    I32 HuidigBezit;
    I32 JarenTotOvl1; // years to the first death
    I32 JarenTussenOvl; // years between the deaths
    I32 KinderenOvl1; // children at the first death
    I32 KinderenOvl2; // children at the second death
    Ext10 WettelijkeRente;
    std::uint8_t Werk3[4];
    I32 AantalVerkrijgers; // number of other acquirers
    Ext10 JaarlijkseKorting; // yearly reduction percentage; only a case file sets it
    std::uint8_t Werk4[122];
};

// The inputs and working fields of one scenario (401 bytes).
struct TScenarioRecord
{
    ShortStr<40> Omschrijving;
    ShortStr<40> OmschrijvingRapport; // for the report
    I32 JaarSchenkingVoorOvl1; // yearly gift per child before the first death
    Ext10 Ongebruikt86; // kept for the case file and the conversion only
    I32 JaarInkomstenVoorOvl1;
    I32 JaarUitgavenVoorOvl1;
    I32 NettoSparenVoor;
    I32 BezitOvl1;
    ShortStr<1> TestamentLetter;
    std::uint8_t TestamentCode; // TScenarioTestament
    I32 ErfenisOvl1;
    ShortStr<1> AfvullegaatOptimalisatie; // "t" tariff, "v" exemption
    I32 AfvullegaatBedrag;
    I32 LegaatKleinkinderenOvl1;
    I32 AfvulGebruikt;
    I32 Reserve133;
    Ext10 PercVolEigendomLL;
    I32 ErfdeelLLTeller;
    I32 ErfdeelLLNoemer;
    I32 ErfdeelLL;
    I32 VolEigendomLL;
    I32 BezitLLNaOvl1;
    I32 BezitLLTussenstand;
    I32 BezitLLNaBelasting;
    I32 ErfdeelKindTeller;
    I32 ErfdeelKindNoemer;
    I32 VorderingKinderen;
    ShortStr<1> LLBetaaltErfbelasting; // "j" the survivor pays the children's tax
    I32 Reserve189;
    I32 JaarSchenkingVoorOvl2;
    I32 JaarInkomstenVoorOvl2;
    I32 JaarUitgavenVoorOvl2;
    I32 NettoSparenTussen;
    I32 BezitLLLopend;
    I32 BezitOvl2;
    Ext10 RentePercVorderingKinderen;
    ShortStr<1> RenteSoort; // "e" simple, "s" compound
    I32 RenteVordering;
    I32 LegaatKleinkinderenOvl2;
    I32 Reserve237;
    ShortStr<1> LegaatTlvOvl1;
    ShortStr<1> LegaatTlvOvl2;
    I32 SchenkingOpPapierBedrag;
    I32 SchenkingOpPapierMethode; // 0..2
    I32 EenmaligeSchenking;
    ShortStr<1> RenteOptimalisatie; // "j"
    ShortStr<1> EenmaligeSchenkingVrijstelling; // exemption kind of the one-time gift
    std::uint8_t Reserve261[4];
    ShortStr<1> OpheffenHuwVoorwaarden; // "j": lift the prenuptial agreement
    std::uint8_t Reserve267[134];
};

// One half of a scenario's results (1573 bytes); the field order is fixed, the tail is spare.
struct TScenarioHelft
{
    I32 Groei;
    Arr1<Arr1<I32, kBezitRows>, kBezitGroups> Bezitswaarden;
    I32 Schenkingen;
    I32 SchenkbelastingPapier;
    I32 TotaalPapier;
    I32 RentePapier;
    I32 TotaalEenmalig;
    I32 Schenkbelasting;
    I32 Intering;
    I32 AandeelLL;
    I32 VorderingKorting;
    I32 VruchtgebruikWaarde;
    I32 VerkrijgingLL;
    I32 VrijstellingLL;
    I32 BelastbaarLL;
    I32 TariefLL;
    I32 ErfbelastingLL;
    I32 VorderingenKinderen;
    I32 AandeelPerKind;
    I32 IkVaderBedrag;
    I32 IkVaderRest;
    I32 VerkrijgingPerKind;
    I32 RenteBovenmatigPerKind;
    I32 PapierVordering;
    Arr1<I32, kChildren> IkOpaDeelKind;
    Arr1<I32, kChildren> ErfenisPerKind;
    I32 VrijstellingKind;
    I32 BelastbaarKind;
    Arr1<I32, kChildren> IkOpaBelastbaar;
    Arr1<I32, 9> KindWaardenVrij; // unused values 27..35 of the per-child block (PapierVordering = value 0)
    I32 TariefKind;
    I32 ErfbelastingPerKind;
    I32 BelastingKindVoorPapier;
    I32 BelastingKindNaPapier;
    Arr1<I32, kChildren> IkOpaBelastingKind;
    Arr1<I32, kChildren> BelastingKind;
    I32 BelastingKinderen;
    I32 BelastingKleinkind;
    I32 BelastingKleinkinderen;
    I32 Erfbelasting;
    I32 ErfbelastingInclSchenk;
    Ext10 PercentageBezit;
    I32 TotaalBeideOverlijdens;
    Ext10 PercentageHuidigBezit;
    std::uint8_t LegaatTlvKinderen; // 1: the children's tax of this death was computed child by child
    // Per child 1..8 represented at this death: its grandchildren, what each acquires and pays, and the branch's
    // tax; 0 for any other child.
    Arr1<I32, kChildren> TakKleinkinderen;
    Arr1<I32, kChildren> TakVerkrijgingKleinkind;
    Arr1<I32, kChildren> TakBelastingKleinkind;
    Arr1<I32, kChildren> TakBelasting;
    // Of what each grandchild of the branch acquires: the legacy the estate leaves it beside its part of the share.
    Arr1<I32, kChildren> TakLegaatKleinkind;
    // The legacies as paid: what each grandchild legatee receives, the entered legacy cut to what the estate ("n")
    // or its parent's share ("k", as far as the last such share reaches, beside BelastingKleinkind) holds; and
    // what the heirs' shares pay their children in all ("k").
    I32 LegaatKleinkind;
    I32 LegatenTlvKinderen;
    std::uint8_t Reserve[648];
};

// The results of one scenario: [0] the first death and the years before it, [1] the years between the deaths
// and the second death.
struct TScenarioResultaat
{
    TScenarioHelft Ovl1;
    TScenarioHelft Ovl2;
};

// The result record of one testament form under one regime: values 1..154.
using TVormResultaat = Arr1<I32, kFormFields>;

struct TTijdlijnPunt
{
    std::uint8_t Gevuld;
    I32 Totaal;
    Ext10 Percentage;
};

struct TGrafiekPunt
{
    I32 Totaal;
    Ext10 Percentage;
};

// Every record of the case, in the order of the original unit. The program's own case is one of them (Mvars of
// programcase/ProgramCase.h); the calculation is given the record it works on.
struct TMvarsData
{
    // Calculation scalars.
    Ext RentePercVordering; // claim interest as entered; stored as Getallen[getal::VorderingsRente]
    Ext RentePercEnkelvoudig; // as a simple rate
    Ext RentePercSamengesteld; // as a compound rate
    Ext WettelijkeRentePerc; // statutory interest; stored as Getallen[getal::WettelijkeRente]
    Ext OprentingVorderingenPerc; // max(0, WettelijkeRentePerc - 6)
    std::uint8_t HuwVoorwaardenKolom; // 1 when a parent's group value is not 0
    std::int32_t Rekenjaar; // tax year of the calculation
    std::int32_t FactorKapitalisatie;
    Ext RentePercSamengesteldKopie;
    Ext RentePercAndereVorm;
    Ext FictiefVruchtgebruikPerc;
    Ext DeelVruchtgebruikPerc;
    Ext FictiefVruchtgebruikScenarioPerc;
    Ext DeelLangstlevendePerc; // survivor's share in full ownership, percent; stored as Getallen[getal::DeelLangstlevende]
    Ext OprentingsPerc; // stored as Getallen[getal::OprentPercentage]
    Ext RentePercZonderFictief;
    Ext GemWaardeOntwikkelingPerc;
    Ext Ongebruikt1;
    Ext Ongebruikt2;
    Ext Ongebruikt3;
    Ext PercentageDerdeTotaal;
    std::int32_t EersteStervendeIndex; // parent index of the first to die
    std::int32_t LangstlevendeIndex; // parent index of the survivor
    std::int32_t AantalKinderen;
    std::int32_t AantalKinderenOvl1;
    std::int32_t AantalKinderenOvl2;
    std::int32_t GezamenlijkeKinderen;
    std::int32_t KindIndexOvl1;
    std::int32_t KindIndexOvl2;
    std::int32_t TotaalBezitNu;
    std::int32_t TotaalBezitLater;
    std::int32_t TotaalBezitDerde;
    std::int32_t PensioenLangstlevende;
    std::int32_t LeeftijdOuder1;
    std::int32_t LeeftijdOuder2;
    Ext LevensverwachtingOuder1;
    Ext LevensverwachtingOuder2;
    Ext LevensverwachtingEersteStervende;
    Ext JarenTotTweedeOverlijden;
    std::uint8_t PensioenMaximeren;
    std::int32_t GrafiekMidden;
    std::int32_t FactorUitvoeringsbesluit;
    std::int32_t IkOpaKleinkinderen;

    // Records.
    TUitgangssituatie Uitgangssituatie;
    Arr1<std::int32_t, kChildren + 2, 0> Plaatsvervulling; // [plaats::Kinderen, child 1..8, plaats::Kleinkinderen]
    Arr1<Arr1<Arr1<std::int32_t, kIkOpaFields>, kChildren + 1, 0>, kScenarios>
        IkOpaRegels; // [scenario][line 0..8][1..7]
    Arr1<TScenarioRecord, kScenarios> VorigeScenarios; // previous edition's scenarios, from "S21V" files
    Arr1<TScenarioRecord, kScenarios> Scenarios;
    Arr1<TScenarioResultaat, kScenarios> ScenarioResultaten;
    Arr1<Arr1<TTijdlijnPunt, kTimelinePoints>, kScenarios> Tijdlijn;
    Arr1<Arr1<TBezitRegel, kBezitRows>, kBezitGroups> Bezit; // [group 1..5][row 1..20]
    Arr1<Arr1<TVormResultaat, kFormSlots>, kRegimes, 0> VormResultaten; // [regime 0..1][form 1..10]
    Arr1<Arr1<std::int32_t, kFormSlots>, kRegimes, 0> Afvullegaten;
    Arr1<Arr1<Arr1<TGrafiekPunt, kChartPoints>, kFormSlots>, kRegimes, 0> Grafiekdata;
    Arr1<ShortStr<1>, 40> Kar1;
    Arr1<ShortStr<40>, 50> Str40;
    Arr1<ShortStr<79>, 20> Str79;
    Arr1<I32, 150> Getallen;
    Arr1<Arr1<I32, 100>, kParents> OuderWaarden; // [parent 1..2][1..100]
    Arr1<TKindRecord, kChildren> Kinderen;
    Arr1<std::int32_t, kIndexedAmounts> GeindexeerdeBedragen;
};

// The indices of GeindexeerdeBedragen.
enum GeindexeerdIndex : int {
    giPartnerOvl1 = 1, // partner exemption at the first death
    giPartnerMinOvl1 = 2, // partner minimum at the first death
    giKindOvl1 = 3, // child exemption at the first death
    giKindOvl2 = 4, // child exemption at the second death
    giOverigOvl2 = 5, // other-acquirer exemption at the second death
    giSchijfOvl1 = 6, // bracket limit at the first death
    giSchijfOvl2 = 7, // bracket limit at the second death
};

// Bezit groups.
enum BezitGroep : int {
    bgGezamenlijk = 1,
    bgOuder1 = 2,
    bgOuder2 = 3,
    bgOuder1Prive = 4,
    bgOuder2Prive = 5,
};

// Clears the derived extended scalars and sets WettelijkeRentePerc 2.0 and DeelLangstlevendePerc 1.0. RentePercVordering,
// RentePercSamengesteld, RentePercAndereVorm and OprentingVorderingenPerc keep their values.
void InitRecordDefaults(TMvarsData& data);

// Makes the empty case, as the program's start has it: every record and scalar zeroed (the scenarios, their
// results, the timelines, the top-up legacies, the chart data and the base situation included); the calculation
// date (Str40[str40::Berekeningsdatum]) becomes today; claim interest 6 % (Getallen[getal::VorderingsRente] = 600),
// statutory interest 2 %; then InitRecordDefaults.
void ClearCaseRecord(TMvarsData& data);

// Which guard a step of a calculation takes on its record: a copy of its own always, or none while a
// CaseRecordEnclosure on the record promises that every failure reaches a guard that puts the whole record back.
enum class RecordGuard : std::uint8_t { Always, UnlessEnclosed };

// A case record as it was when the guard was made; put back when the guard goes unless commit() was called, so a
// calculation that throws halfway never leaves half-written results. (The program's own case has CaseTransaction,
// programcase/ProgramCase.h.)
class CaseRecordTransaction
{
public:
    explicit CaseRecordTransaction(TMvarsData& data, RecordGuard guard = RecordGuard::Always);
    ~CaseRecordTransaction()
    {
        if (m_saved)
            m_data = *m_saved;
    }
    CaseRecordTransaction(const CaseRecordTransaction&) = delete;
    CaseRecordTransaction& operator=(const CaseRecordTransaction&) = delete;
    void commit() { m_saved.reset(); }
    // Puts the record back as it was when the guard was made, and keeps the guard open. Only for a guard that
    // holds a copy (RecordGuard::Always).
    void restore() { m_data = *m_saved; }

private:
    TMvarsData& m_data;
    std::unique_ptr<TMvarsData> m_saved;
};

// For its life on this thread, every failure of a calculation on `data` reaches a guard that puts the whole
// record back before anything reads it again (an edit's transaction): the steps inside it that take
// RecordGuard::UnlessEnclosed copy nothing. Enclosures nest.
class CaseRecordEnclosure
{
public:
    explicit CaseRecordEnclosure(const TMvarsData& data);
    ~CaseRecordEnclosure();
    CaseRecordEnclosure(const CaseRecordEnclosure&) = delete;
    CaseRecordEnclosure& operator=(const CaseRecordEnclosure&) = delete;
    [[nodiscard]] static bool Encloses(const TMvarsData& data);

private:
    const TMvarsData* m_outer;
};

// What this thread has set aside of case records, to put them back or to compare with them later: whole copies (a
// guard's, a failed scenario evaluation's input) and the bytes of partial ones (a guard of some fields, the
// recalculation memo of the pages). An edit's tests hold it to one copy of the record.
struct CaseRecordCopyCount
{
    std::uint64_t records = 0;
    std::uint64_t partBytes = 0;
};
[[nodiscard]] CaseRecordCopyCount CaseRecordCopies();
// Counts a copy of `bytes` of a case record: a whole one when it is the record's size.
void CountCaseRecordCopy(std::size_t bytes);

// Zeroes VormResultaten and Grafiekdata; the start of every testament-form recalculation.
void ClearRecordFormResults(TMvarsData& data);

// The stored record layouts are those of the case file.
static_assert(sizeof(TKindRecord) == 56);
static_assert(offsetof(TKindRecord, Naam) == 4);
static_assert(offsetof(TKindRecord, GebDatum) == 25);
static_assert(offsetof(TKindRecord, LeeftijdOvl1) == 34);
static_assert(offsetof(TKindRecord, LeeftijdOvl2) == 38);
static_assert(offsetof(TKindRecord, Reserve) == 42);
static_assert(offsetof(TKindRecord, Kleinkinderen) == 52);

static_assert(sizeof(TBezitRegel) == 32);
static_assert(offsetof(TBezitRegel, WaardeNaGroei) == 4);
static_assert(offsetof(TBezitRegel, Groei) == 12);
static_assert(offsetof(TBezitRegel, DerdePerc) == 22);

static_assert(sizeof(TUitgangsBezitRegel) == 43);
static_assert(offsetof(TUitgangsBezitRegel, Groei) == 12);
static_assert(sizeof(TUitgangsOuder) == 74);
static_assert(sizeof(TUitgangssituatie) == 5077);
static_assert(offsetof(TUitgangssituatie, Ouders) == 61);
static_assert(offsetof(TUitgangssituatie, Ouders) + offsetof(TUitgangsOuder, GezamenlijkeKinderen) == 65);
static_assert(offsetof(TUitgangssituatie, Bezit) == 605);
static_assert(sizeof(Arr1<TUitgangsBezitRegel, 20>) == 860);
static_assert(offsetof(TUitgangssituatie, EersteStervende) == 4905);
static_assert(offsetof(TUitgangssituatie, Langstlevende) == 4906);
static_assert(offsetof(TUitgangssituatie, HuidigBezit) == 4907);
static_assert(offsetof(TUitgangssituatie, JarenTotOvl1) == 4911);
static_assert(offsetof(TUitgangssituatie, JarenTussenOvl) == 4915);
static_assert(offsetof(TUitgangssituatie, KinderenOvl1) == 4919);
static_assert(offsetof(TUitgangssituatie, KinderenOvl2) == 4923);
static_assert(offsetof(TUitgangssituatie, WettelijkeRente) == 4927);
static_assert(offsetof(TUitgangssituatie, AantalVerkrijgers) == 4941);
static_assert(offsetof(TUitgangssituatie, JaarlijkseKorting) == 4945);

static_assert(sizeof(TScenarioRecord) == 401);
static_assert(offsetof(TScenarioRecord, OmschrijvingRapport) == 41);
static_assert(offsetof(TScenarioRecord, JaarSchenkingVoorOvl1) == 82);
static_assert(offsetof(TScenarioRecord, Ongebruikt86) == 86);
static_assert(offsetof(TScenarioRecord, JaarInkomstenVoorOvl1) == 96);
static_assert(offsetof(TScenarioRecord, JaarUitgavenVoorOvl1) == 100);
static_assert(offsetof(TScenarioRecord, NettoSparenVoor) == 104);
static_assert(offsetof(TScenarioRecord, BezitOvl1) == 108);
static_assert(offsetof(TScenarioRecord, TestamentLetter) == 112);
static_assert(offsetof(TScenarioRecord, TestamentCode) == 114);
static_assert(offsetof(TScenarioRecord, ErfenisOvl1) == 115);
static_assert(offsetof(TScenarioRecord, AfvullegaatOptimalisatie) == 119);
static_assert(offsetof(TScenarioRecord, AfvullegaatBedrag) == 121);
static_assert(offsetof(TScenarioRecord, LegaatKleinkinderenOvl1) == 125);
static_assert(offsetof(TScenarioRecord, AfvulGebruikt) == 129);
static_assert(offsetof(TScenarioRecord, Reserve133) == 133);
static_assert(offsetof(TScenarioRecord, PercVolEigendomLL) == 137);
static_assert(offsetof(TScenarioRecord, ErfdeelLLTeller) == 147);
static_assert(offsetof(TScenarioRecord, ErfdeelLLNoemer) == 151);
static_assert(offsetof(TScenarioRecord, ErfdeelLL) == 155);
static_assert(offsetof(TScenarioRecord, VolEigendomLL) == 159);
static_assert(offsetof(TScenarioRecord, BezitLLNaOvl1) == 163);
static_assert(offsetof(TScenarioRecord, BezitLLTussenstand) == 167);
static_assert(offsetof(TScenarioRecord, BezitLLNaBelasting) == 171);
static_assert(offsetof(TScenarioRecord, ErfdeelKindTeller) == 175);
static_assert(offsetof(TScenarioRecord, ErfdeelKindNoemer) == 179);
static_assert(offsetof(TScenarioRecord, VorderingKinderen) == 183);
static_assert(offsetof(TScenarioRecord, LLBetaaltErfbelasting) == 187);
static_assert(offsetof(TScenarioRecord, Reserve189) == 189);
static_assert(offsetof(TScenarioRecord, JaarSchenkingVoorOvl2) == 193);
static_assert(offsetof(TScenarioRecord, JaarInkomstenVoorOvl2) == 197);
static_assert(offsetof(TScenarioRecord, JaarUitgavenVoorOvl2) == 201);
static_assert(offsetof(TScenarioRecord, NettoSparenTussen) == 205);
static_assert(offsetof(TScenarioRecord, BezitLLLopend) == 209);
static_assert(offsetof(TScenarioRecord, BezitOvl2) == 213);
static_assert(offsetof(TScenarioRecord, RentePercVorderingKinderen) == 217);
static_assert(offsetof(TScenarioRecord, RenteSoort) == 227);
static_assert(offsetof(TScenarioRecord, RenteVordering) == 229);
static_assert(offsetof(TScenarioRecord, LegaatKleinkinderenOvl2) == 233);
static_assert(offsetof(TScenarioRecord, Reserve237) == 237);
static_assert(offsetof(TScenarioRecord, LegaatTlvOvl1) == 241);
static_assert(offsetof(TScenarioRecord, LegaatTlvOvl2) == 243);
static_assert(offsetof(TScenarioRecord, SchenkingOpPapierBedrag) == 245);
static_assert(offsetof(TScenarioRecord, SchenkingOpPapierMethode) == 249);
static_assert(offsetof(TScenarioRecord, EenmaligeSchenking) == 253);
static_assert(offsetof(TScenarioRecord, RenteOptimalisatie) == 257);
static_assert(offsetof(TScenarioRecord, EenmaligeSchenkingVrijstelling) == 259);
static_assert(offsetof(TScenarioRecord, Reserve261) == 261);
static_assert(offsetof(TScenarioRecord, OpheffenHuwVoorwaarden) == 265);
static_assert(offsetof(TScenarioRecord, Reserve267) == 267);

static_assert(sizeof(TScenarioHelft) == 1573);
// The per-child block: sixty consecutive values, PapierVordering first.
static_assert(offsetof(TScenarioHelft, TariefKind) - offsetof(TScenarioHelft, PapierVordering) == 36 * 4);
static_assert(offsetof(TScenarioHelft, Erfbelasting) - offsetof(TScenarioHelft, PapierVordering) == 59 * 4);
static_assert(sizeof(TScenarioResultaat) == 3146);
static_assert(sizeof(TVormResultaat) == 154 * 4);
static_assert(sizeof(TTijdlijnPunt) == 15);
static_assert(sizeof(TGrafiekPunt) == 14);
static_assert(sizeof(ShortStr<1>) == 2 && sizeof(ShortStr<40>) == 41 && sizeof(ShortStr<79>) == 80);
static_assert(sizeof(TMvarsData::IkOpaRegels) == 2016);
static_assert(sizeof(TMvarsData::Bezit) == 5 * 20 * 32);
static_assert(sizeof(TMvarsData::VormResultaten) == 2 * 10 * 154 * 4);
static_assert(sizeof(TMvarsData::Scenarios) == 8 * 401 && sizeof(TMvarsData::VorigeScenarios) == 8 * 401);
static_assert(sizeof(TMvarsData::ScenarioResultaten) == 8 * 3146);
static_assert(sizeof(TMvarsData::Tijdlijn) == 8 * 40 * 15);
static_assert(sizeof(TMvarsData::Afvullegaten) == 2 * 10 * 4 && sizeof(TMvarsData::Grafiekdata) == 2 * 10 * 21 * 14);
static_assert(sizeof(TMvarsData::Plaatsvervulling) == 10 * 4 && sizeof(TMvarsData::GeindexeerdeBedragen) == 7 * 4);
static_assert(sizeof(TUitgangssituatie::Ouders) == 2 * 74 && sizeof(TScenarioHelft::Bezitswaarden) == 5 * 20 * 4);
static_assert(sizeof(TMvarsData::Kar1) == 80 && sizeof(TMvarsData::Str40) == 2050 && sizeof(TMvarsData::Str79) == 1600);
static_assert(sizeof(TMvarsData::Getallen) == 600 && sizeof(TMvarsData::OuderWaarden) == 800 &&
              sizeof(TMvarsData::Kinderen) == 448);
static_assert(alignof(TUitgangssituatie) == 1 && alignof(TScenarioRecord) == 1 && alignof(TKindRecord) == 1);
static_assert(std::is_trivially_copyable_v<TMvarsData> && std::is_standard_layout_v<TMvarsData>);
static_assert(std::is_trivially_copyable_v<TUitgangssituatie> && std::is_standard_layout_v<TUitgangssituatie>);
static_assert(std::is_trivially_copyable_v<TScenarioRecord> && std::is_standard_layout_v<TScenarioRecord>);
