// The case file on a record of the test's own: layout byte for byte, round trips, the previous edition, damaged or
// unwritable files. (The program's open case and the load that takes over what the open's check read:
// tests/programcase/ProgramCaseFile_test.cpp.)
#include "base/FileUtils.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "tests/casecalc/CaseFileImage.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <thread>

using ::testing::HasSubstr;
using namespace casefileimage;

namespace {

// A case record of the test's own, cleared at a fixed today, and a folder for its files.
class CaseFileTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the clock is already fixed when ClearCaseRecord
    // fills the new case, and the calculation date it gives is the same on every run.
    CaseFileTest() { ClearCaseRecord(data); }

    // A case path without extension: the read and write calls add ".S22V" or ".S21V" themselves,
    // which is why the tests read back m_dir/"dossier.S22V".
    std::string base(const char* name = "dossier") const { return FromFsPath(m_dir.path() / name); }
    // The record's raw bytes, compared before and after a failed load or save to show that the
    // record kept every byte.
    std::string image() const { return std::string(reinterpret_cast<const char*>(&data), sizeof data); }

    testsupport::TempDir m_dir;
    // Holds the fixed test moment for the whole test, so dates the case code takes from today do
    // not depend on when the test runs.
    ScopedClock m_clock{testsupport::defaultTestMoment()};
    // data below must stay declared after m_case: members initialise in declaration order, and the
    // reference binds to the record m_case already owns.
    std::unique_ptr<TMvarsData> m_case = std::make_unique<TMvarsData>();
    TMvarsData& data = *m_case;
};

} // namespace

TEST_F(CaseFileTest, EmptyCaseLayout)
{
    // Taken from the freshly cleared record, which still has its date; the record is then cleared
    // again with the date emptied, so the next size is that of a case whose texts are all empty.
    const std::string bytes = CaseFileBytes(data);
    ClearCaseRecord(data);
    data.Str40[str40::Berekeningsdatum].clear();
    EXPECT_EQ(CaseFileBytes(data).size(), kEmptyCaseSize);
    // An empty text takes one byte and the 8-character date takes 10 (its length twice, then the
    // characters), hence 9 more.
    EXPECT_EQ(bytes.size(), kEmptyCaseSize + 9); // the calculation date "12122022" of a new case

    data.Str40[str40::Reserve2] = std::string(40, 'a');
    data.Kar1[kar1::PremiesBetaaldOuder2] = "j";
    const std::string withTexts = CaseFileBytes(data);
    // A filled text adds a second copy of its length byte plus its characters to the one byte an
    // empty text takes: 40 characters add 41, "j" adds 2.
    EXPECT_EQ(withTexts.size(), kEmptyCaseSize + 41 + 2); // 42 bytes for 40 characters, 3 for "j"
    // Reserve2 follows one empty one-byte Str40 entry, so its two length bytes, both 40 (0x28),
    // sit at offsets 1 and 2.
    EXPECT_EQ(withTexts.substr(1, 2), std::string("\x28\x28", 2));
    // 50 Str40 bytes plus Reserve2's extra 41, 20 empty Str79 entries and two empty Kar1 entries
    // put PremiesBetaaldOuder2 at 113: length 1 twice, then 'j' (0x6A).
    EXPECT_EQ(withTexts.substr(50 + 41 + 20 + 2, 3), std::string("\x01\x01\x6A", 3));
}

TEST_F(CaseFileTest, ScaledPercentagesAreTruncatedIntoTheFileOnly)
{
    struct Case
    {
        Ext deel, claim;
        std::int32_t storedDeel, storedClaim;
    };
    // The file keeps the share in thousandths and the rate in hundredths, cut toward zero: 6.255
    // gives 625.5 and is stored as 625, while 33.333 gives 33333.
    const Case cases[] = {{0.5L, 6.25L, 500, 625}, {1.0L, 6.255L, 1000, 625}, {33.333L, 0.0L, 33333, 0}};
    // One byte per empty text entry (50 Str40, 20 Str79, 40 Kar1) and the 3200-byte Bezit block,
    // plus 9 bytes for the date, lead to the Getallen block; its four-byte slots 10 and 11 hold
    // the share and the rate.
    const std::size_t getallen = 50 + 20 + 40 + 3200 + 1; // Str40[str40::Berekeningsdatum] holds 8 characters
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedClaim);
        data.DeelLangstlevendePerc = c.deel;
        data.RentePercVordering = c.claim;
        data.Getallen[getal::VorderingsRente] = 1;
        const std::string bytes = CaseFileBytes(data);
        std::int32_t deel = 0;
        std::int32_t claim = 0;
        std::memcpy(&deel, bytes.data() + getallen + 8 + 10 * 4, 4);
        std::memcpy(&claim, bytes.data() + getallen + 8 + 11 * 4, 4);
        EXPECT_EQ(deel, c.storedDeel);
        EXPECT_EQ(claim, c.storedClaim);
        EXPECT_EQ(data.Getallen[getal::VorderingsRente], 1); // saving leaves the case as it is
    }
}

TEST_F(CaseFileTest, NegativePercentagesSurviveSaveAndLoad)
{
    struct Case
    {
        Ext value;
        std::int32_t storedRate, storedShare;
    };
    // Negative values are cut toward zero like positive ones: -5.99 is -599 hundredths and -5990
    // thousandths, and -33.333 gives -3333.3 hundredths, stored as -3333.
    const Case cases[] = {{-6.0L, -600, -6000}, {-25.0L, -2500, -25000},   {-5.99L, -599, -5990},
                          {-0.01L, -1, -10},    {-33.333L, -3333, -33333}, {6.0L, 600, 6000}};
    // The 8 date bytes are already counted here, so Getallen slot i lies at getallen + 4 * i.
    const std::size_t getallen = 50 + 20 + 40 + 3200 + 1 + 8; // Str40[str40::Berekeningsdatum] holds 8 characters
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        data.RentePercVordering = c.value;
        data.OprentingsPerc = c.value;
        data.WettelijkeRentePerc = c.value;
        data.DeelLangstlevendePerc = c.value;
        std::string first;
        // Three save-and-load rounds must give the same bytes: a value read back as stored/100 or
        // stored/1000 has to scale to the same integer again, or the file would change by a unit
        // each round.
        for (int round = 0; round < 3; ++round) {
            WriteCaseRecord(data, base());
            const std::string bytes = readFile(m_dir.path() / "dossier.S22V");
            if (round == 0)
                first = bytes;
            EXPECT_EQ(bytes, first) << "round " << round;
            ReadCaseRecord(data, base(), true);
        }
        std::int32_t stored[4] = {};
        // Slot 10 is the share, scaled by 1000; slots 11, 12 and 81 hold the three rates, scaled
        // by 100, all given the same value here.
        for (int i = 0; i < 3; ++i)
            std::memcpy(&stored[i], first.data() + getallen + (10 + i) * 4, 4);
        std::memcpy(&stored[3], first.data() + getallen + 81 * 4, 4);
        EXPECT_EQ(stored[0], c.storedShare);
        EXPECT_EQ(stored[1], c.storedRate);
        EXPECT_EQ(stored[2], c.storedRate);
        EXPECT_EQ(stored[3], c.storedRate);
        // After the load the record holds the stored value, not the typed one: -33.333 comes back
        // as -33.33 for the rate but stays -33.333 for the share.
        EXPECT_EQ(data.RentePercVordering, static_cast<Ext>(c.storedRate) / 100);
        EXPECT_EQ(data.DeelLangstlevendePerc, static_cast<Ext>(c.storedShare) / 1000);
    }
}

TEST_F(CaseFileTest, OldNegativePercentagesReadAsStored)
{
    // Files of the original hold a negative rate already drifted toward zero (-6 saved as -599); it reads as
    // it stands and is written back unchanged.
    GoldenFile g = goldenFile();
    // Slot 11 is the rate in hundredths and slot 10 the share in thousandths, as the reads below
    // show.
    putI32(g.bytes, g.getallen + 11 * 4, -599);
    putI32(g.bytes, g.getallen + 10 * 4, -24999);
    writeFile(m_dir.path() / "dossier.S22V", g.bytes);
    ReadCaseRecord(data, base(), true);
    EXPECT_EQ(data.RentePercVordering, -599.0L / 100);
    EXPECT_EQ(data.DeelLangstlevendePerc, -24999.0L / 1000);
    WriteCaseRecord(data, base("terug"));
    // The write must turn -5.99 back into -599 and -24.999 into -24999, and must not cut a product
    // that lands just short of them to one unit lower.
    EXPECT_EQ(readFile(m_dir.path() / "terug.S22V"), g.bytes);
}

TEST_F(CaseFileTest, GoldenFileLoadsAndWritesBackTheSameBytes)
{
    const GoldenFile g = goldenFile();
    // The golden case over the empty one: "Jan" adds 4, the date 9, the Str79 text "x" 2, and the
    // two one-character Kar1 texts 2 each.
    ASSERT_EQ(g.bytes.size(), kEmptyCaseSize + 4 + 9 + 2 + 2 + 2);
    writeFile(m_dir.path() / "dossier.S22V", g.bytes);

    // The last argument picks the current edition, read from .S22V; false reads the previous
    // edition's .S21V, as the conversion test does.
    ReadCaseRecord(data, base(), true);
    EXPECT_EQ(data.Str40[str40::NaamOuder1], "Jan");
    EXPECT_EQ(data.Str40[str40::Berekeningsdatum], "15032022");
    EXPECT_EQ(data.Str79[str79::Laatste], "x");
    EXPECT_EQ(data.Kar1[kar1::Huwelijksregime], "g");
    EXPECT_EQ(data.Kar1[kar1::WieEerst], "1");
    EXPECT_EQ(data.Bezit[1][1].Waarde, 250000);
    EXPECT_EQ(data.Bezit[1][1].Groei, 2.5L);
    EXPECT_EQ(data.Bezit[5][20].Waarde, 7);
    EXPECT_EQ(data.Getallen[getal::JarenTussenIngevoerd], 12);
    EXPECT_EQ(data.Getallen[getal::Laatste], -1);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente], 12000);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente], 8000);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::Laatste], 3);
    EXPECT_EQ(data.Kinderen[2].Naam, "Piet");
    EXPECT_EQ(data.Kinderen[2].GebDatum, "01012000");
    EXPECT_EQ(data.Kinderen[2].Kleinkinderen, 2);
    EXPECT_EQ(data.Uitgangssituatie.WettelijkeRente, 2.0L);
    EXPECT_EQ(data.Scenarios[3].Omschrijving, "Basis");
    EXPECT_EQ(data.Scenarios[3].TestamentLetter, "W");
    EXPECT_EQ(data.Scenarios[3].RentePercVorderingKinderen, 4.5L);
    EXPECT_EQ(data.VormResultaten[1][7][19], 123456);
    EXPECT_EQ(data.DeelLangstlevendePerc, 0.5L);
    EXPECT_EQ(data.RentePercVordering, 6.25L);
    EXPECT_EQ(data.OprentingsPerc, 1.5L);
    EXPECT_EQ(data.WettelijkeRentePerc, 2.0L);

    // Writing the loaded case to a new file must repeat every byte, so a load followed by a save
    // loses or rewrites no field.
    WriteCaseRecord(data, base("kopie"));
    EXPECT_EQ(readFile(m_dir.path() / "kopie.S22V"), g.bytes);
}

TEST_F(CaseFileTest, FullCaseRoundTripIsExact)
{
    // A fixed seed gives the same case on every run, so a failure repeats.
    std::mt19937 rng(20221212);
    // Amounts from -1000000 to 999999, negative ones included.
    auto amount = [&rng] { return static_cast<std::int32_t>(rng() % 2000000) - 1000000; };
    for (int i = 1; i <= 50; ++i)
        data.Str40[i] = std::string(rng() % 41, static_cast<char>('A' + i % 26));
    for (int i = 1; i <= str79::Laatste; ++i)
        data.Str79[i] = std::string(rng() % 80, '\xE9');
    for (int i = 1; i <= 40; ++i)
        data.Kar1[i] = std::string(rng() % 2, 'j');
    for (int g = 1; g <= kBezitGroups; ++g) {
        for (int r = 1; r <= kBezitRows; ++r) {
            data.Bezit[g][r].Waarde = amount();
            // Dividing by 7 leaves fractions that need every bit of the extended value; the byte
            // comparison of Bezit below checks that they survive exactly.
            data.Bezit[g][r].Groei = static_cast<Ext>(amount()) / 7;
        }
    }
    for (int i = 1; i <= 150; ++i)
        data.Getallen[i] = amount();
    // The load clamps the years between the deaths to 120 (see the clamp test), so a random value
    // here would not come back as written; both counts get values that do.
    data.Getallen[getal::JarenTussenIngevoerd] = 30;
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 4;
    for (int p = 1; p <= kParents; ++p) {
        for (int i = ouderwaarde::Correctie + 1; i <= ouderwaarde::Laatste; ++i)
            data.OuderWaarden[p][i] = amount();
    }
    for (int k = 1; k <= kChildren; ++k) {
        data.Kinderen[k].Naam = "Kind" + std::to_string(k);
        data.Kinderen[k].LeeftijdOvl1 = amount();
    }
    data.Scenarios[8].OmschrijvingRapport = "Laatste";
    data.Scenarios[8].PercVolEigendomLL = 12.125L;
    data.VormResultaten[0][10][154] = amount();
    data.DeelLangstlevendePerc = 2.5L;
    data.RentePercVordering = 5.5L;
    data.OprentingsPerc = 4.0L;
    data.WettelijkeRentePerc = 8.0L;

    WriteCaseRecord(data, base());
    const std::string first = readFile(m_dir.path() / "dossier.S22V");
    const auto before = std::make_unique<TMvarsData>(data);
    // Clearing first means every field compared below was put there by the load and not left over
    // from before.
    ClearCaseRecord(data);
    ReadCaseRecord(data, base(), true);
    // Saving the loaded record again yields the file it came from.
    EXPECT_EQ(CaseFileBytes(data), first);
    // Children and Bezit are compared byte for byte, so amounts and growth fractions must come
    // back bit-exact.
    EXPECT_EQ(std::memcmp(&data.Kinderen, &before->Kinderen, sizeof data.Kinderen), 0);
    EXPECT_EQ(std::memcmp(&data.Bezit, &before->Bezit, sizeof data.Bezit), 0);
    EXPECT_EQ(data.Str79[str79::Derde], before->Str79[str79::Derde]);
    EXPECT_EQ(data.WettelijkeRentePerc, 8.0L);
    EXPECT_EQ(data.DeelLangstlevendePerc, 2.5L);
}

TEST_F(CaseFileTest, PreviousEditionIsConvertedWithoutLeftovers)
{
    // The open case's scenarios are full of sentinel bytes; none may survive the conversion.
    for (TScenarioRecord& s : data.Scenarios)
        std::memset(&s, 0xAB, sizeof s);
    // The previous edition has no block 10, so these results must be emptied rather than kept from
    // the open case.
    data.VormResultaten[0][1][5] = 99;
    const std::string before = image();

    GoldenFile g = goldenFile();
    // A previous-edition file ends where the golden file's block 10 (VormResultaten) starts.
    g.bytes.resize(g.vorm); // blocks 1 to 9 only
    std::string& b = g.bytes;
    const std::size_t sc1 = g.scenarios;
    // The first scenario's description: one length byte, then its characters.
    b[sc1] = 3;
    std::memcpy(b.data() + sc1 + 1, "Oud", 3);
    putI32(b, sc1 + 104, 555); // not shared by the editions
    // Offset 121 of an old scenario becomes AfvullegaatBedrag, checked below as 4000.
    putI32(b, sc1 + 121, 4000);
    putI32(b, sc1 + 125, 777); // not shared
    // The starting situation's statutory interest and Getallen slot 81 are both changed, yet
    // WettelijkeRentePerc must still read 2.0 after the conversion.
    putExt(b, g.uitgang + 4927, 3.0L);
    putI32(b, g.getallen + 81 * 4, 300);
    writeFile(m_dir.path() / "oud.S21V", b);

    ReadCaseRecord(data, base("oud"), false);
    EXPECT_EQ(data.WettelijkeRentePerc, 2.0L);
    EXPECT_EQ(data.VormResultaten[0][1][5], 0);
    EXPECT_EQ(data.Scenarios[1].Omschrijving, "Oud");
    EXPECT_EQ(data.Scenarios[1].AfvullegaatBedrag, 4000);
    EXPECT_EQ(data.Scenarios[3].Omschrijving, "Basis");
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(data.Scenarios[s].NettoSparenVoor, 0);
        EXPECT_EQ(data.Scenarios[s].LegaatKleinkinderenOvl1, 0);
        EXPECT_EQ(data.Scenarios[s].Reserve133, 0);
        EXPECT_EQ(data.Scenarios[s].NettoSparenTussen, 0);
        EXPECT_EQ(data.Scenarios[s].Reserve237, 0);
        // From offset 261, each scenario's last 140 bytes must be zero, so no sentinel byte is
        // left where the old layout has nothing.
        const auto* tail = reinterpret_cast<const unsigned char*>(&data.Scenarios[s]) + 261;
        EXPECT_EQ(std::count(tail, tail + 140, 0), 140);
    }
    // Unlike a failed load, a successful conversion does change the record.
    EXPECT_NE(image(), before);
}

TEST_F(CaseFileTest, DamagedFilesChangeNothing)
{
    const GoldenFile g = goldenFile();
    struct Damage
    {
        std::string name;
        std::string bytes;
        std::string message;
    };
    std::vector<Damage> damages;
    // Ends of the text blocks: Str40 at 63, Str79 at 85, Kar1 at g.bezit.
    const std::size_t boundaries[] = {0,        63,         85,        g.bezit,     g.getallen,
                                      g.ouders, g.kinderen, g.uitgang, g.scenarios, g.vorm};
    // Each file is cut at a block boundary and 3 bytes past it, so both a missing block and a
    // half-read value are reported as incomplete; a cut at 0 gives an empty file.
    for (std::size_t cut : boundaries) {
        damages.push_back({"cut at " + std::to_string(cut), g.bytes.substr(0, cut), "onvolledig"});
        damages.push_back({"cut after " + std::to_string(cut + 3), g.bytes.substr(0, cut + 3), "onvolledig"});
    }
    // Even a single missing last byte must be noticed.
    damages.push_back({"cut one byte short", g.bytes.substr(0, g.bytes.size() - 1), "onvolledig"});
    auto patched = [&g](std::size_t at, std::string_view with) {
        std::string b = g.bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    // Both length bytes say 41 (0x29), one over a Str40's 40 characters.
    damages.push_back({"Str40 too long", patched(0, "\x29\x29"), "te lang"});
    // The two length bytes of a text must agree; 3 against 4 is refused.
    damages.push_back({"Str40 second length differs", patched(0, "\x03\x04"), "ongeldige lengte"});
    // Offset 82 is the last Str79 entry, "x" (63 plus 19 empty one-byte entries); a length of 80
    // is one over its limit.
    damages.push_back({"Str79 too long", patched(82, std::string("\x50\x50", 2)), "te lang"});
    // Offset 85 is the first Kar1 entry, which holds at most one character.
    damages.push_back({"Kar1 too long", patched(85, std::string("\x02\x02", 2)), "te lang"});
    // Bytes after the last block make the file damaged, not merely longer.
    damages.push_back({"a byte after the last block", g.bytes + '\0', "beschadigd"});
    // Ten 0xFF bytes laid over a 10-byte extended value, which the load must refuse as not a
    // finite number.
    std::string nan(10, '\xFF');
    damages.push_back({"NaN growth", patched(g.bezit + 12, nan), "geen eindig getal"});
    damages.push_back({"NaN statutory interest", patched(g.uitgang + 4927, nan), "geen eindig getal"});
    damages.push_back({"NaN scenario rate", patched(g.scenarios + 217, nan), "geen eindig getal"});
    // A child's parent code other than joint (0), parent 1 (1) or parent 2 (2) has no reading.
    for (const std::int32_t code : {3, -1, 1000}) {
        std::string b = g.bytes;
        // Child rows are 56 bytes with the parent code first, so offset 56 is the code of child 2,
        // the row named Piet that the message refers to.
        putI32(b, g.kinderen + 56, code);
        damages.push_back({"parent code " + std::to_string(code), b,
                           "kind 2 erft van een onbekende ouder (code " + std::to_string(code) + ")"});
    }

    // A record full of the current client: a load that writes anything before it fails would
    // change image().
    data.Str40[str40::NaamOuder1] = "Huidige klant";
    data.VormResultaten[1][2][3] = 42;
    const std::string before = image();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        writeFile(m_dir.path() / "kapot.S22V", d.bytes);
        try {
            ReadCaseRecord(data, base("kapot"), true);
            ADD_FAILURE() << "loaded";
        } catch (const CaseFileError& e) {
            EXPECT_THAT(e.what(), HasSubstr(d.message));
        }
        EXPECT_EQ(image(), before);
    }
    // A current file renamed to the previous edition's extension is too long for that layout.
    writeFile(m_dir.path() / "hernoemd.S21V", g.bytes);
    EXPECT_THROW(ReadCaseRecord(data, base("hernoemd"), false), CaseFileError);
    EXPECT_EQ(image(), before);
    // A missing file is a CaseFileError too, and leaves the record alone.
    EXPECT_THROW(ReadCaseRecord(data, base("bestaat-niet"), true), CaseFileError);
    EXPECT_EQ(image(), before);
}

TEST_F(CaseFileTest, ClampsValuesThatBoundLoopsAndTexts)
{
    GoldenFile g = goldenFile();
    // Getallen slot 17 is clamped to 120 years on load.
    putI32(g.bytes, g.getallen + 17 * 4, 100000); // years between the deaths
    putI32(g.bytes, g.kinderen + 56 + 52, -5); // grandchildren
    g.bytes[g.kinderen + 56 + 4] = static_cast<char>(200); // name length beyond its 20 characters
    g.bytes[g.scenarios + 114] = 77; // testament code
    // Row 3 is empty, so its bad parent code is reset to 0 rather than failing the load as row 2's
    // bad code does in the damage test.
    putI32(g.bytes, g.kinderen + 2 * 56, 9); // the parent code of an empty row
    writeFile(m_dir.path() / "dossier.S22V", g.bytes);
    ReadCaseRecord(data, base(), true);
    EXPECT_EQ(data.Getallen[getal::JarenTussenIngevoerd], 120);
    EXPECT_EQ(data.Kinderen[2].Kleinkinderen, 0);
    EXPECT_EQ(data.Kinderen[2].Naam.len, 20);
    EXPECT_EQ(data.Scenarios[1].TestamentCode, 9);
    EXPECT_EQ(data.Kinderen[3].ErftVan, 0);
}

TEST_F(CaseFileTest, RandomCorruptionNeverCrashes)
{
    const GoldenFile g = goldenFile();
    std::mt19937 rng(4711);
    int loaded = 0;
    for (int run = 0; run < 3000; ++run) {
        std::string b = g.bytes;
        // One to eight edits, each of which overwrites a byte, cuts the file short or inserts a
        // byte.
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 3) {
            case 0:
                b[rng() % b.size()] = static_cast<char>(rng());
                break;
            case 1:
                // This may cut the file to nothing, which the check below catches.
                b.resize(rng() % (b.size() + 1));
                break;
            default:
                b.insert(rng() % (b.size() + 1), 1, static_cast<char>(rng()));
                break;
            }
            // An empty file would make rng() % b.size() divide by zero in a following overwrite.
            if (b.empty())
                break;
        }
        try {
            ReadCaseFileBytes(b, true, data); // the record is a scratch here
            ++loaded;
        } catch (const CaseFileError&) {
        }
    }
    // Some corruptions, such as a changed amount, still give a valid file, so at least one load
    // must succeed and the loop covers the loading path as well as the refusals.
    EXPECT_GT(loaded, 0);
}

TEST_F(CaseFileTest, FailedSaveKeepsTheOldFile)
{
    data.Str40[str40::NaamOuder1] = "Eerste versie";
    WriteCaseRecord(data, base());
    const std::string old = readFile(m_dir.path() / "dossier.S22V");

    data.Str40[str40::NaamOuder1] = "Tweede versie";
    const std::string before = image();
    // A full disk: the process may write no more than 1000 bytes into any file.
    {
        // While this object lives, the save cannot write its file past 1000 bytes and must throw.
        const testsupport::ScopedFileSizeLimit full(1000);
        EXPECT_THROW(WriteCaseRecord(data, base()), CaseFileError);
    }

    // The failed save must not have emptied or partly overwritten the earlier file.
    EXPECT_EQ(readFile(m_dir.path() / "dossier.S22V"), old);
    // Nor may it change the record it was saving.
    EXPECT_EQ(image(), before);
    // A folder that does not exist makes the save throw as well.
    EXPECT_THROW(WriteCaseRecord(data, FromFsPath(m_dir.path() / "geen-map" / "dossier")), CaseFileError);
}

TEST_F(CaseFileTest, ExtensionFoundWithoutRegardToCase)
{
    writeFile(m_dir.path() / "Klant.s22v", goldenFile().bytes);
    // The file's own lower-case extension is returned, not the upper-case one asked for.
    EXPECT_EQ(CaseFileName(base("Klant"), "S22V"), FromFsPath(m_dir.path() / "Klant.s22v"));
    ReadCaseRecord(data, base("Klant"), true);
    EXPECT_EQ(data.Str40[str40::NaamOuder1], "Jan");
    // 0 when the file exists, ENOENT when it does not.
    EXPECT_EQ(FileExistsOnDrive("", FromFsPath(m_dir.path() / "Klant.s22v")), 0);
    EXPECT_EQ(FileExistsOnDrive("C", FromFsPath(m_dir.path() / "nee.S22V")), ENOENT);

    // Saved back into the file it came from, not beside it.
    data.Str40[str40::NaamOuder1] = "Piet";
    WriteCaseRecord(data, base("Klant"));
    // Saving under the base name writes into Klant.s22v; no second, upper-case file appears.
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "Klant.S22V"));
    ReadCaseRecord(data, base("Klant"), true);
    EXPECT_EQ(data.Str40[str40::NaamOuder1], "Piet");
}

// The read-once check's signature is that of the file whose bytes were read: a name that is a link, pointed at
// another case while the read opens it, never pairs one file's signature with the other's content.
TEST_F(CaseFileTest, TheSignatureIsOfTheFileRead)
{
    const GoldenFile g = goldenFile();
    std::string other = g.bytes;
    // The same length as "Jan", so the other file differs only in the first name and every later
    // offset stays the same.
    other.replace(0, 5,
                  std::string("\x03\x03"
                              "Ans",
                              5));
    const std::filesystem::path jan = m_dir.path() / "jan.S22V";
    const std::filesystem::path ans = m_dir.path() / "ans.S22V";
    writeFile(jan, g.bytes);
    writeFile(ans, other);
    // The inode as FileSignatureOf reports it, used to tell which of the two files a signature
    // describes.
    const auto inodeOf = [](const std::filesystem::path& p) { return FileSignatureOf(FromFsPath(p)).ino; };
    const std::filesystem::path link = m_dir.path() / "dossier.S22V";
    std::filesystem::create_symlink(jan, link);

    std::atomic<bool> stop{false};
    // Flips the link between the two files without letting it vanish: a new link is made beside it
    // and renamed over it.
    std::thread flipper([&] {
        const std::filesystem::path next = m_dir.path() / "volgende";
        for (bool toAns = true; !stop; toAns = !toAns) {
            std::filesystem::create_symlink(toAns ? ans : jan, next);
            std::filesystem::rename(next, link);
        }
    });
    int mismatches = 0;
    // Many reads against the flipping link, so that some of them open it between two flips.
    for (int i = 0; i < 3000; ++i) {
        const CaseFileRead read = ReadCaseFile(base(), true);
        // The first name tells whose bytes were read.
        const bool readAns = read.record->Str40[str40::NaamOuder1].str() == "Ans";
        // The signature must carry the inode of that same file.
        if (read.signature.ino != inodeOf(readAns ? ans : jan))
            ++mismatches;
    }
    // Stopped and joined before the expectation, so the thread no longer touches the folder when
    // the test ends.
    stop = true;
    flipper.join();
    EXPECT_EQ(mismatches, 0);
}
