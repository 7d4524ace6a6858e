// The names of the case array elements: each index is part of the case file's layout, so a name must never
// move to another element.

#include "casecalc/CaseFields.h"
#include "programcase/ProgramCase.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One expected pairing of a named constant with the element index it must keep; the test lists
// write each pair as {name, index}.
struct Field
{
    // The value of the named constant under test, taken as a plain int.
    int name;
    // The index written out as a literal, so that a renumbered constant no longer matches it.
    int index;
};

// Checks each listed name against its literal, and against the array's own idea of its bounds
// through `inRange`; any array type with that member can be passed, including one row of a nested
// array.
template <typename Array>
void expectFields(const Array& array, std::initializer_list<Field> fields)
{
    // Names already seen in this list. It only catches repeats within one call, not across arrays.
    std::set<int> seen;
    for (const Field& f : fields) {
        // Tags any failure with the expected index, so a broken entry in a long list can be found
        // without counting.
        SCOPED_TRACE(f.index);
        // The core check: a name that moved to another element makes this fail. For example,
        // `str40::Berekeningsdatum` must still equal 10.
        EXPECT_EQ(f.name, f.index);
        // A name can equal its literal and still fall outside the array, if the array's bounds
        // shrank.
        EXPECT_TRUE(array.inRange(f.name));
        // `insert` returns false in `.second` when the value is already in the set, so two
        // constants sharing one value fail here.
        EXPECT_TRUE(seen.insert(f.name).second) << "two names for one element";
    }
}

} // namespace

// Only the listed elements are pinned. Gaps such as Str40 index 8 are not checked by this test.
TEST(CaseFields, Str40)
{
    expectFields(Str40, {
                            {str40::NaamOuder1, 1},
                            {str40::Reserve2, 2},
                            {str40::GebDatumOuder1, 3},
                            {str40::GeslachtOuder1, 4},
                            {str40::Adres, 5},
                            {str40::PostcodePlaats, 6},
                            {str40::NaamOuder2, 7},
                            {str40::GebDatumOuder2, 9},
                            {str40::Berekeningsdatum, 10},
                            {str40::Sterftetafel, 11},
                            {str40::GeslachtOuder2, 27},
                            {str40::GebDatumKind, 32},
                            {str40::GebDatumPartnerKind, 33},
                        });
}

// Besides the listed names, Str79's last name must be its upper bound.
TEST(CaseFields, Str79)
{
    expectFields(Str79, {{str79::Eerste, 1}, {str79::Derde, 3}, {str79::Laatste, 20}});
    // Ties `Laatste` to the array's `high`, so growing or shrinking the array without moving
    // `Laatste` fails.
    EXPECT_EQ(str79::Laatste, Str79.high);
}

TEST(CaseFields, Kar1)
{
    expectFields(Kar1, {
                           {kar1::Huwelijksregime, 1},
                           {kar1::PremiesBetaaldOuder1, 2},
                           {kar1::PremiesBetaaldOuder2, 3},
                           {kar1::WieEerst, 4},
                           {kar1::Gewist5, 5},
                           {kar1::PensioenMaximeren, 12},
                           {kar1::AfvulOptimalisatie, 15},
                           {kar1::RenteSoort, 16},
                           {kar1::ErfbelDoorKinderen, 17},
                       });
}

// Getallen has many named slots, with long runs of unnamed indices between them (for example 86 to
// 149). Only the listed ones are fixed.
TEST(CaseFields, Getallen)
{
    expectFields(Getallen, {
                               {getal::KinderenOuder1, 1},
                               {getal::JarenTussen, 2},
                               {getal::ErfgenamenOvl1, 3},
                               {getal::Reserve5, 5},
                               {getal::WaardeGezamenlijk, 8},
                               {getal::WaardeGezamenlijkNaGroei, 9},
                               {getal::LaagsteBelastingOvl1, 10},
                               {getal::DeelLangstlevende, 11},
                               {getal::VorderingsRente, 12},
                               {getal::OprentPercentage, 13},
                               {getal::DerdeTotaalGezamenlijk, 15},
                               {getal::LevensverwachtingLangstlevende, 17},
                               {getal::JarenTussenIngevoerd, 18},
                               {getal::TotaalSchenkingen, 19},
                               {getal::SchenkingPerKind, 20},
                               {getal::SchenkingenMetGroei, 21},
                               {getal::OprentingSchenkbelasting, 22},
                               {getal::TotaalSchenkbelasting, 23},
                               {getal::SchenkingenPerJaar, 24},
                               {getal::SchenkbelastingPerJaar, 25},
                               {getal::InteringPerJaar, 26},
                               {getal::InteringMetGroei, 27},
                               {getal::PartnervrijstellingVorm7, 28},
                               {getal::BlootEigendomVorm7H, 29},
                               {getal::BlootEigendomVorm7G, 30},
                               {getal::IkOpaLeeftijdKind, 31},
                               {getal::IkOpaLeeftijdPartner, 32},
                               {getal::IkOpaAantalKleinkinderen, 33},
                               {getal::IkOpaBezitGrootouder, 34},
                               {getal::IkOpaVerkrijgingKleinkind, 35},
                               {getal::IkOpaVerkrijgingKind, 36},
                               {getal::IkOpaTariefKind, 41},
                               {getal::IkOpaTariefKleinkind, 42},
                               {getal::IkOpaBelastingKind, 45},
                               {getal::IkOpaBelastingKleinkind, 46},
                               {getal::IkOpaBelastingTotaal, 48},
                               {getal::IkOpaDrempel0, 50},
                               {getal::IkOpaDrempel1, 51},
                               {getal::IkOpaDrempel2, 52},
                               {getal::IkOpaDrempel3, 53},
                               {getal::IkOpaSchijf, 61},
                               {getal::IkOpaBelastingKleinkinderen, 62},
                               {getal::IkOpaLegaatKleinkind, 63},
                               {getal::IkOpaLegatenKleinkinderen, 64},
                               {getal::BesteVormG, 71},
                               {getal::BesteVormGOprenting, 72},
                               {getal::BesteVormH, 73},
                               {getal::BesteVormHOprenting, 74},
                               {getal::TotaalIntering, 81},
                               {getal::WettelijkeRente, 82},
                               {getal::AfvulBedrag, 83},
                               {getal::KinderenOuder2, 84},
                               {getal::ErfgenamenOvl2, 85},
                               {getal::Laatste, 150},
                           });
    // Same bound check as for Str79: `getal::Laatste` (150) must be the top index of Getallen.
    EXPECT_EQ(getal::Laatste, Getallen.high);
}

// OuderWaarden is nested. The outer level is indexed by parent, the inner level by the value kind.
TEST(CaseFields, OuderWaarden)
{
    expectFields(OuderWaarden, {{ouder::Ouder1, 1}, {ouder::Ouder2, 2}});
    // Checks the inner names on parent 1's row only; the names are shared by both rows.
    expectFields(OuderWaarden[ouder::Ouder1], {
                                                  {ouderwaarde::Correctie, 1},
                                                  {ouderwaarde::Levensverwachting, 2},
                                                  {ouderwaarde::Leeftijd, 3},
                                                  {ouderwaarde::PensioenLijfrente, 4},
                                                  {ouderwaarde::LevensVerzekering, 5},
                                                  {ouderwaarde::WaardeGroep, 7},
                                                  {ouderwaarde::WaardeGroepNaGroei, 8},
                                                  {ouderwaarde::LevensVerzekeringKopie, 10},
                                                  {ouderwaarde::DerdeTotaalGroep, 11},
                                                  {ouderwaarde::KapitaalLijfrente, 12},
                                                  {ouderwaarde::KapitaalLijfrenteDeel, 13},
                                                  {ouderwaarde::FictieveVerkrijgingG, 14},
                                                  {ouderwaarde::FictieveVerkrijgingH, 15},
                                                  {ouderwaarde::PensioenKapitaal, 16},
                                                  {ouderwaarde::PensioenFactor, 17},
                                                  {ouderwaarde::Imputatie, 18},
                                                  {ouderwaarde::NodigVermogen, 19},
                                                  {ouderwaarde::VrijstellingNaImputatie, 20},
                                                  {ouderwaarde::WaardePrive, 21},
                                                  {ouderwaarde::Laatste, 100},
                                              });
    // The upper bound is taken from parent 2's row, so the check also covers the second row having
    // the same extent.
    EXPECT_EQ(ouderwaarde::Laatste, OuderWaarden[ouder::Ouder2].high);
}

// Pins the arithmetic that maps a parent to its asset groups, alongside the named group constants.
TEST(CaseFields, ParentsAndTheirAssetGroups)
{
    // Compile-time checks: the build itself fails if a mapping changes. `OuderNr` turns a
    // zero-based position into the one-based parent number, so 0 gives 1 and 1 gives 2.
    static_assert(OuderNr(0) == 1 && OuderNr(1) == 2);
    // The parent's own group is its number plus one: Ouder1 (1) gives group 2 and Ouder2 (2) gives
    // group 3.
    static_assert(BezitGroepOuder(ouder::Ouder1) == 2 && BezitGroepOuder(ouder::Ouder2) == 3);
    // The private group is the parent's number plus three: Ouder1 (1) gives 4 and Ouder2 (2) gives
    // 5.
    static_assert(BezitGroepPrive(ouder::Ouder1) == 4 && BezitGroepPrive(ouder::Ouder2) == 5);
    // Runtime checks tie the computed groups to the named constants used elsewhere: Ouder2 gives
    // 3, which must equal `bgOuder2`.
    EXPECT_EQ(BezitGroepOuder(ouder::Ouder2), bgOuder2);
    // Likewise, Ouder1's private group 4 must equal `bgOuder1Prive`.
    EXPECT_EQ(BezitGroepPrive(ouder::Ouder1), bgOuder1Prive);
}
