#pragma once

#include "casecalc/TMvars.h"

#include <type_traits>

// The elements of the case arrays Str40, Kar1, Str79, Getallen and OuderWaarden by name. The case file stores
// these arrays whole, so an index is part of the file layout: never renumber. Elements without a name are spare;
// the file carries them and nothing else uses them.

// Str40: texts of the case.
namespace str40 {
enum : int {
    NaamOuder1 = 1,
    Reserve2 = 2, // spare
    GebDatumOuder1 = 3, // "ddmmyyyy"
    GeslachtOuder1 = 4, // "m" or "v"
    Adres = 5,
    PostcodePlaats = 6,
    NaamOuder2 = 7,
    GebDatumOuder2 = 9, // not empty: the case has a partner
    Berekeningsdatum = 10, // the (fictitious) date of the first death; today in a new case
    Sterftetafel = 11, // life-table letter
    GeslachtOuder2 = 27,
    GebDatumKind = 32, // Ik-opa testament: the child
    GebDatumPartnerKind = 33, // Ik-opa testament: the child's partner
};
} // namespace str40

// Str79: twenty longer texts that only the case file carries.
namespace str79 {
enum : int {
    Eerste = 1,
    Derde = 3,
    Laatste = 20, // the last
};
} // namespace str79

// Kar1: one-letter choices.
namespace kar1 {
enum : int {
    Huwelijksregime = 1, // "g" community of property, "h" prenuptial agreement
    PremiesBetaaldOuder1 = 2, // "j": parent 1's premiums paid (also) by parent 2
    PremiesBetaaldOuder2 = 3, // the same for parent 2
    WieEerst = 4, // who dies first: "1" or "2"
    Gewist5 = 5, // cleared by every recalculation; nothing reads it
    PensioenMaximeren = 12, // anything but "n" maximises the pension imputation
    AfvulOptimalisatie = 15, // top-up legacy: "t" tariff, "v" exemption, else none
    RenteSoort = 16, // claim interest: "e" simple, "s" compound (either case)
    ErfbelDoorKinderen = 17, // "j": the children pay the inheritance tax
};
} // namespace kar1

// Getallen: integers of the case.
namespace getal {
enum : int {
    KinderenOuder1 = 1, // children who inherit from parent 1 (joint and own)
    JarenTussen = 2, // years between the deaths the calculation uses
    ErfgenamenOvl1 = 3, // children at the first death + 1
    Reserve5 = 5, // spare
    WaardeGezamenlijk = 8, // present value of the joint assets (group 1)
    WaardeGezamenlijkNaGroei = 9,
    LaagsteBelastingOvl1 = 10, // lowest tax at the first death over all forms and regimes
    DeelLangstlevende = 11, // DeelLangstlevendePerc x 1000, written with the file
    VorderingsRente = 12, // claim interest percentage x 100
    OprentPercentage = 13, // x 100
    DerdeTotaalGezamenlijk = 15,
    LevensverwachtingLangstlevende = 17, // whole years plus the correction, at least 0
    JarenTussenIngevoerd = 18, // 0: take JarenTotTweedeOverlijden
    TotaalSchenkingen = 19, // yearly gifts over the years between the deaths
    SchenkingPerKind = 20, // yearly gift per child between the deaths
    SchenkingenMetGroei = 21,
    OprentingSchenkbelasting = 22,
    TotaalSchenkbelasting = 23,
    SchenkingenPerJaar = 24, // to all children
    SchenkbelastingPerJaar = 25, // of all children
    InteringPerJaar = 26, // the survivor's yearly consumption
    InteringMetGroei = 27,
    PartnervrijstellingVorm7 = 28, // the reduced partner exemption of form 7
    BlootEigendomVorm7H = 29, // form 7: bare ownership per child, regime 0 (prenuptial agreement)
    BlootEigendomVorm7G = 30, // the same under regime 1 (community of property)

    // The Ik-opa testament.
    IkOpaLeeftijdKind = 31,
    IkOpaLeeftijdPartner = 32,
    IkOpaAantalKleinkinderen = 33, // input
    IkOpaBezitGrootouder = 34, // input
    IkOpaVerkrijgingKleinkind = 35,
    IkOpaVerkrijgingKind = 36,
    IkOpaTariefKind = 41, // whole percent
    IkOpaTariefKleinkind = 42, // tenths of a percent
    IkOpaBelastingKind = 45,
    IkOpaBelastingKleinkind = 46,
    IkOpaBelastingTotaal = 48,
    IkOpaDrempel0 = 50, // bracket thresholds 50..53; IkOpaSchijf holds the number of the one above the estate
    IkOpaDrempel1 = 51,
    IkOpaDrempel2 = 52,
    IkOpaDrempel3 = 53,
    IkOpaSchijf = 61,
    IkOpaBelastingKleinkinderen = 62,
    IkOpaLegaatKleinkind = 63,
    IkOpaLegatenKleinkinderen = 64,

    // The most favourable testament form (1..7).
    BesteVormG = 71, // lowest total tax under community of property
    BesteVormGOprenting = 72, // lowest total with oprenting under community of property
    BesteVormH = 73, // the same under the prenuptial agreement
    BesteVormHOprenting = 74,

    TotaalIntering = 81, // consumption over the years between the deaths
    WettelijkeRente = 82, // statutory interest percentage x 100
    AfvulBedrag = 83, // fixed top-up legacy for the survivor; above 0 replaces the search
    KinderenOuder2 = 84, // children who inherit from parent 2 (joint and own)
    ErfgenamenOvl2 = 85, // children at the second death + 1
    Laatste = 150, // spare, the last
};
} // namespace getal

// OuderWaarden[ouder][ouderwaarde]: integers per parent.
namespace ouder {
enum : int {
    Ouder1 = 1, // the man
    Ouder2 = 2,
};
} // namespace ouder

namespace ouderwaarde {
enum : int {
    Correctie = 1, // years added to the life expectancy; only a case file sets it
    Levensverwachting = 2, // whole years, rounded
    Leeftijd = 3, // whole years at the calculation date
    PensioenLijfrente = 4, // yearly pension or annuity
    LevensVerzekering = 5,
    WaardeGroep = 7, // present value of the parent's asset group
    WaardeGroepNaGroei = 8,
    LevensVerzekeringKopie = 10,
    DerdeTotaalGroep = 11,
    KapitaalLijfrente = 12, // capital annuity insurance
    KapitaalLijfrenteDeel = 13, // 70 % of KapitaalLijfrente
    FictieveVerkrijgingG = 14, // under community of property
    FictieveVerkrijgingH = 15, // under the prenuptial agreement
    PensioenKapitaal = 16, // capitalised value of PensioenLijfrente
    PensioenFactor = 17, // capitalisation factor of PensioenKapitaal
    Imputatie = 18, // reduction of the partner exemption for the pension
    NodigVermogen = 19, // yearly consumption needed as survivor
    VrijstellingNaImputatie = 20, // written by the Personalia page
    WaardePrive = 21, // the parent's private asset group
    Laatste = 100, // spare, the last
};
} // namespace ouderwaarde

// The parent number (ouder::Ouder1, ouder::Ouder2) of a parent index (0 parent 1, 1 parent 2).
[[nodiscard]] constexpr int OuderNr(int parentIndex) { return ouder::Ouder1 + parentIndex; }

// The Bezit groups of a parent number: the group private under the prenuptial agreement and the always-private
// group.
[[nodiscard]] constexpr int BezitGroepOuder(int ouderNr) { return bgOuder1 + (ouderNr - ouder::Ouder1); }
[[nodiscard]] constexpr int BezitGroepPrive(int ouderNr) { return bgOuder1Prive + (ouderNr - ouder::Ouder1); }

// The results of the scenario evaluation by name: like the arrays above, the slots are fixed.

// Plaatsvervulling[plaats]: children who died before the first death and are represented by their grandchildren.
namespace plaats {
enum : int {
    Kinderen = 0, // the children (ChildExists) named with "(+)" that have grandchildren
    // 1..8: each such child's grandchildren
    Kleinkinderen = 9, // the sum of those grandchildren
};
} // namespace plaats

// IkOpaRegels[scenario][line][ikopa]: line 1..8 per child; line 0 holds only the total of the grandchildren's tax.
namespace ikopa {
enum : int {
    Factor = 1, // capitalisation factor of the child's usufruct
    Vordering = 2, // nominal claim per grandchild
    Verkrijging = 3, // acquisition per grandchild
    Vrijstelling = 4,
    Belastbaar = 5,
    Belasting = 6, // tax per grandchild
    Totaal = 7, // tax of the child's grandchildren; line 0: of all grandchildren
};
} // namespace ikopa

// The rows of each Bezit group (Bezit[g][bezitrij], Uitgangssituatie.Bezit[g][bezitrij]), as the Bezit page
// captions them; rows 11 and 12 are debts. Row Totaal of the base situation holds the group total.
namespace bezitrij {
enum : int {
    LiquidatiewaardeOV = 1,
    GoingconcernwaardeOV = 2,
    AandeelOV = 3,
    GeconserveerdeWaardeOV = 4,
    EigenWoning = 5,
    OverigeOnroerendeZaken = 6,
    AanmerkelijkBelang = 7,
    OverigeEffecten = 8,
    LiquideMiddelen = 9,
    OverigeBezittingen = 10,
    HypothecaireSchulden = 11,
    OverigeSchulden = 12,
    Totaal = 20,
};
} // namespace bezitrij

// The named slots end where the record's arrays do.
static_assert(decltype(TMvarsData::Getallen)::high == getal::Laatste);
static_assert(decltype(TMvarsData::Str79)::high == str79::Laatste);
static_assert(std::remove_extent_t<decltype(TMvarsData::OuderWaarden.items)>::high == ouderwaarde::Laatste);
static_assert(decltype(TMvarsData::OuderWaarden)::high == ouder::Ouder2 && ouder::Ouder2 == kParents);
static_assert(bgOuder2Prive == kBezitGroups && bezitrij::Totaal == kBezitRows);
static_assert(decltype(TMvarsData::Plaatsvervulling)::high == plaats::Kleinkinderen);
static_assert(ikopa::Totaal == kIkOpaFields && giSchijfOvl2 == kIndexedAmounts);
