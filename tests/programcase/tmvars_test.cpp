/*
 * Checks the case record's layout and its typed fields. Rows and strings must lie at the byte
 * offsets of the case file. Packed integers are stored little-endian and refuse overflow, NaN and
 * out-of-range indexes with exceptions. ClearCase resets every record to the state a fresh record
 * gets from InitRecordDefaults, while InitCaseDefaults and ClearFormResults reset only a part.
 * KindVeld maps a result block and a child number 1..8 to a field number.
 */
#include "programcase/ProgramCase.h"

#include "casecalc/CaseFields.h"
#include "casecalc/VormVelden.h"
#include "tests/casecalc/casefixture.h"

#include <cstring>
#include <limits>
#include <memory>

using ::testing::HasSubstr;

namespace {

using CaseRecords = CaseTest;

std::ptrdiff_t offsetIn(const void* record, const void* field)
{
    // Subtracting the two addresses as byte pointers gives the distance in bytes, whatever the
    // field's type.
    return static_cast<const std::uint8_t*>(field) - static_cast<const std::uint8_t*>(record);
}

} // namespace

TEST_F(CaseRecords, NestedRowsLieAtTheCaseFileOffsets)
{
    const TUitgangssituatie& u = Uitgangssituatie;
    for (int g = 1; g <= kBezitGroups; ++g)
        for (int i = 1; i <= kBezitRows; ++i) {
            SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(i));
            // Rows are 43 bytes apart and groups 860, which is 20 rows. For example,
            // Bezit[2][3].Waarde lies at 605 + 860 + 86 = 1551, and its Groei 12 bytes further.
            EXPECT_EQ(offsetIn(&u, &u.Bezit[g][i].Waarde), 605 + 860 * (g - 1) + 43 * (i - 1));
            EXPECT_EQ(offsetIn(&u, &u.Bezit[g][i].Groei), 605 + 860 * (g - 1) + 43 * (i - 1) + 12);
        }
    for (int p = 0; p <= 1; ++p) {
        // The two parent records are 74 bytes apart, starting at 61.
        EXPECT_EQ(offsetIn(&u, &u.Ouders[p].Kinderen), 61 + 74 * p);
        EXPECT_EQ(offsetIn(&u, &u.Ouders[p].GezamenlijkeKinderen), 65 + 74 * p);
    }
    // Child entries are 56 bytes and the first index is 1, so Kinderen[3] starts 2 * 56 bytes in,
    // and its Kleinkinderen lie 52 bytes into it.
    EXPECT_EQ(offsetIn(&Kinderen, &Kinderen[3].Kleinkinderen), 2 * 56 + 52);
    // The standalone rows are 32 bytes each, not 43. Bezit[2][1] comes after the 20 rows of group
    // 1, so its Groei lies at 640 + 12 = 652.
    EXPECT_EQ(offsetIn(&Bezit, &Bezit[2][1].Groei), 20 * 32 + 12);
    // Result entries are 4 bytes each, 154 to a block of 616 bytes. [1][2] is 11 blocks from the
    // start, and entry 154 adds 153 * 4, for a total of 6776 + 612 = 7388.
    EXPECT_EQ(offsetIn(&VormResultaten, &VormResultaten[1][2][154]), (10 + 1) * 616 + 153 * 4);
    EXPECT_EQ(offsetIn(&OuderWaarden, &OuderWaarden[ouder::Ouder2][ouderwaarde::Correctie]), 400);
    // Each string takes 41 bytes, and Berekeningsdatum is the tenth, at 369.
    EXPECT_EQ(offsetIn(&Str40, &Str40[str40::Berekeningsdatum]), 9 * 41);
}

TEST_F(CaseRecords, PackedScalarsStoreLittleEndianAndCheckTheirArithmetic)
{
    // The lowest byte is stored first: bytes[0] holds 0x04 and bytes[3] holds 0x01.
    Getallen[getal::WaardeGezamenlijk] = 0x01020304;
    EXPECT_EQ(Getallen[getal::WaardeGezamenlijk].bytes[0], 0x04);
    EXPECT_EQ(Getallen[getal::WaardeGezamenlijk].bytes[3], 0x01);
    // 2147483640 + 7 reaches INT32_MAX exactly. One more throws, and the message names both
    // operands.
    Getallen[getal::WaardeGezamenlijk] = 2147483640;
    Getallen[getal::WaardeGezamenlijk] += 7;
    EXPECT_EQ(Getallen[getal::WaardeGezamenlijk], 2147483647);
    EXPECT_THAT(messageOf<IntOverflowError>([] { Getallen[getal::WaardeGezamenlijk] += 1; }),
                HasSubstr("2147483647 + 1"));
    Getallen[getal::WaardeGezamenlijkNaGroei] = std::numeric_limits<std::int32_t>::min();
    EXPECT_THROW(Getallen[getal::WaardeGezamenlijkNaGroei] -= 1, IntOverflowError);
    EXPECT_EQ(Getallen[getal::WaardeGezamenlijkNaGroei], std::numeric_limits<std::int32_t>::min())
        << "unchanged after the failure";

    // Groei holds an Ext. Writing a NaN is refused, and so is reading one, since a file can carry
    // NaN bytes that never passed the setter.
    Bezit[1][5].Groei = 2.5L;
    EXPECT_EQ(static_cast<Ext>(Bezit[1][5].Groei), 2.5L);
    EXPECT_THROW(Bezit[1][5].Groei = std::numeric_limits<Ext>::quiet_NaN(), RangeError);
    std::memset(Bezit[1][6].Groei.bytes, 0xFF, 10); // NaN from a damaged file
    EXPECT_THROW((void)Bezit[1][6].Groei.get(), RangeError);
    // Indexes past the last member, or before the first, throw RangeError.
    EXPECT_THROW((void)Getallen[getal::Laatste + 1], RangeError);
    EXPECT_THROW((void)OuderWaarden[ouder::Ouder1 - 1][ouderwaarde::Correctie], RangeError);
}

TEST_F(CaseRecords, NewCaseClearsEveryRecord)
{
    // Every kind of record gets a value that differs from its default before the clear.
    Str40[str40::NaamOuder1] = "Jansen";
    Str79[str79::Laatste] = "lange tekst";
    Kar1[kar1::Huwelijksregime] = "g";
    Getallen[getal::JarenTussenIngevoerd] = 12;
    OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 5000;
    Bezit[5][20].Waarde = 99;
    Kinderen[8].Naam = "Piet";
    VormResultaten[1][10][154] = 7;
    Scenarios[3].Omschrijving = "Vorige";
    Uitgangssituatie.HuidigBezit = 1234;
    Afvullegaten[0][1] = 55;
    Grafiekdata[1][7][21].Totaal = 66;
    RentePercVordering = 4.0L;
    WettelijkeRentePerc = 9.0L;
    DeelLangstlevendePerc = 50.0L;
    OprentingsPerc = 3.0L;
    RentePercSamengesteld = 5.5L;
    OprentingVorderingenPerc = 3.0L;
    LeeftijdOuder1 = 70;

    ClearCase();

    EXPECT_TRUE(Str40[str40::NaamOuder1].empty());
    EXPECT_EQ(Str40[str40::Berekeningsdatum], "12122022") << "today, from the clock in use";
    EXPECT_TRUE(Str79[str79::Laatste].empty());
    EXPECT_TRUE(Kar1[kar1::Huwelijksregime].empty());
    EXPECT_EQ(Getallen[getal::JarenTussenIngevoerd], 0);
    // The fields with a default that is not zero get that default back: 600 here, and 6.0, 2.0 and
    // 1.0 below.
    EXPECT_EQ(Getallen[getal::VorderingsRente], 600);
    EXPECT_EQ(OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente], 0);
    EXPECT_EQ(Bezit[5][20].Waarde, 0);
    EXPECT_TRUE(Kinderen[8].Naam.empty());
    EXPECT_EQ(VormResultaten[1][10][154], 0);
    EXPECT_EQ(RentePercVordering, 6.0L);
    EXPECT_EQ(WettelijkeRentePerc, 2.0L);
    EXPECT_EQ(DeelLangstlevendePerc, 1.0L);
    EXPECT_EQ(OprentingsPerc, 0.0L);

    // Nothing of the previous case stays for the next client.
    EXPECT_TRUE(Scenarios[3].Omschrijving.empty());
    EXPECT_EQ(Uitgangssituatie.HuidigBezit, 0);
    EXPECT_EQ(Afvullegaten[0][1], 0);
    EXPECT_EQ(Grafiekdata[1][7][21].Totaal, 0);
    EXPECT_EQ(RentePercSamengesteld, 0.0L);
    EXPECT_EQ(OprentingVorderingenPerc, 0.0L);
    EXPECT_EQ(LeeftijdOuder1, 0);
    // The empty case is the one a start has.
    auto fresh = std::make_unique<TMvarsData>();
    InitRecordDefaults(*fresh);
    fresh->Str40[str40::Berekeningsdatum] = "12122022";
    fresh->Getallen[getal::VorderingsRente] = 600;
    fresh->RentePercVordering = 6.0L;
    EXPECT_EQ(std::memcmp(&Mvars, fresh.get(), sizeof(TMvarsData)), 0);
}

TEST_F(CaseRecords, DefaultsAndFormResults)
{
    RentePercVordering = 7.0L;
    RentePercAndereVorm = 7.5L;
    RentePercZonderFictief = 3.0L;
    WettelijkeRentePerc = 5.0L;
    // InitCaseDefaults keeps the two user rates but resets RentePercZonderFictief to 0,
    // WettelijkeRentePerc to 2.0 and DeelLangstlevendePerc to 1.0.
    InitCaseDefaults();
    EXPECT_EQ(RentePercVordering, 7.0L);
    EXPECT_EQ(RentePercAndereVorm, 7.5L);
    EXPECT_EQ(RentePercZonderFictief, 0.0L);
    EXPECT_EQ(WettelijkeRentePerc, 2.0L);
    EXPECT_EQ(DeelLangstlevendePerc, 1.0L);

    VormResultaten[0][8][1] = 3;
    Grafiekdata[0][1][1].Percentage = 12.5L;
    Afvullegaten[0][1] = 9;
    // Form results and chart data go back to zero, but Afvullegaten keeps its 9.
    ClearFormResults();
    EXPECT_EQ(VormResultaten[0][8][1], 0);
    EXPECT_EQ(static_cast<Ext>(Grafiekdata[0][1][1].Percentage), 0.0L);
    EXPECT_EQ(Afvullegaten[0][1], 9);
}

// The named result fields keep the places the pages and reports read, and a child outside 1..8 is refused.
TEST(FormFields, ChildBlocksLieAtTheirFieldNumbers)
{
    // The first and last child of several blocks are checked, and the children 9 and 0 are
    // refused, with the message naming the child.
    EXPECT_EQ(KindVeld(vvBelastbaarKindOvl1, 1), 37);
    EXPECT_EQ(KindVeld(vvBelastingKindOvl1, 8), 52);
    EXPECT_EQ(KindVeld(vvBelastingKindOvl2, 1), 61);
    EXPECT_EQ(KindVeld(vvTariefKindOvl2, 8), 84);
    EXPECT_THAT(messageOf<RangeError>([] { (void)KindVeld(vvTariefKindOvl1, 9); }), HasSubstr("child 9"));
    EXPECT_THROW((void)KindVeld(vvTariefKindOvl1, 0), RangeError);
}
