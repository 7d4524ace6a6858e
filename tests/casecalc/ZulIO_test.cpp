// The case file: layout byte for byte, round trips, the previous edition, damaged or unwritable files, and the load
// that takes over what the open's check read.
#include "base/FileUtils.h"
#include "base/ext10.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

constexpr std::size_t kEmptyCaseSize = 25763;

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void putI32(std::string& bytes, std::size_t at, std::int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

void putExt(std::string& bytes, std::size_t at, Ext v)
{
    const Ext10Bytes b = encodeExt10(v);
    std::memcpy(bytes.data() + at, b.data(), 10);
}

// A hand-made "S22V" image: the blocks laid out one after another as the format defines them.
struct GoldenFile
{
    std::string bytes;
    // Offsets of the raw blocks within `bytes`.
    std::size_t bezit, getallen, ouders, kinderen, uitgang, scenarios, vorm;
};

GoldenFile goldenFile()
{
    GoldenFile g;
    std::string& b = g.bytes;
    // Block 1, the 50 texts of Str40: NaamOuder1 "Jan", Berekeningsdatum "15032022", the rest empty.
    for (int i = 1; i <= 50; ++i) {
        if (i == str40::NaamOuder1)
            b += std::string("\x03\x03Jan", 5);
        else if (i == str40::Berekeningsdatum)
            b += std::string("\x08\x08"
                             "15032022",
                             10);
        else
            b += '\0';
    }
    // Block 2, the 20 texts of Str79: the last "x".
    b += std::string(19, '\0') + std::string("\x01\x01x", 3);
    // Block 3, the 40 choices of Kar1: Huwelijksregime "g", WieEerst "1".
    b += std::string("\x01\x01g", 3) + std::string(2, '\0') +
         std::string("\x01\x01"
                     "1",
                     3) +
         std::string(36, '\0');
    // Block 4, Bezit: group 1 row 1 worth 250000 growing 2.5 %; group 5 row 20 worth 7.
    g.bezit = b.size();
    b += std::string(3200, '\0');
    putI32(b, g.bezit, 250000);
    putExt(b, g.bezit + 12, 2.5L);
    putI32(b, g.bezit + (4 * 20 + 19) * 32, 7);
    // Block 5, Getallen: [11] 500 (share 0.5), [12] 625 (6.25 %), [13] 150, [18] 12, [82] 200, [150] -1.
    g.getallen = b.size();
    b += std::string(600, '\0');
    putI32(b, g.getallen + 10 * 4, 500);
    putI32(b, g.getallen + 11 * 4, 625);
    putI32(b, g.getallen + 12 * 4, 150);
    putI32(b, g.getallen + 17 * 4, 12);
    putI32(b, g.getallen + 81 * 4, 200);
    putI32(b, g.getallen + 149 * 4, -1);
    // Block 6, OuderWaarden interleaved: parent 1 [4] 12000, parent 2 [4] 8000, parent 2 [100] 3.
    g.ouders = b.size();
    b += std::string(800, '\0');
    putI32(b, g.ouders + (3 * 2) * 4, 12000);
    putI32(b, g.ouders + (3 * 2 + 1) * 4, 8000);
    putI32(b, g.ouders + (99 * 2 + 1) * 4, 3);
    // Block 7, Kinderen: child 2 "Piet", born 01012000, joint, 2 grandchildren.
    g.kinderen = b.size();
    b += std::string(448, '\0');
    const std::size_t child2 = g.kinderen + 56;
    b[child2 + 4] = 4;
    std::memcpy(b.data() + child2 + 5, "Piet", 4);
    b[child2 + 25] = 8;
    std::memcpy(b.data() + child2 + 26, "01012000", 8);
    putI32(b, child2 + 52, 2);
    // Block 8, the base situation: statutory interest 2 % at offset 4927.
    g.uitgang = b.size();
    b += std::string(5077, '\0');
    putExt(b, g.uitgang + 4927, 2.0L);
    // Block 9, Scenarios: scenario 3 described "Basis", testament letter "W" at 112, claim rate 4.5 at 217.
    g.scenarios = b.size();
    b += std::string(3208, '\0');
    const std::size_t sc3 = g.scenarios + 2 * 401;
    b[sc3] = 5;
    std::memcpy(b.data() + sc3 + 1, "Basis", 5);
    b[sc3 + 112] = 1;
    b[sc3 + 113] = 'W';
    putExt(b, sc3 + 217, 4.5L);
    // Block 10, VormResultaten: regime 1, form 7, field 19 = 123456.
    g.vorm = b.size();
    b += std::string(12320, '\0');
    putI32(b, g.vorm + ((1 * 10 + 6) * 154 + 18) * 4, 123456);
    return g;
}

std::string mvarsImage() { return std::string(reinterpret_cast<const char*>(&Mvars), sizeof Mvars); }

// Counts the opens of one file by this process since the watch began, as the kernel reports them.
class OpenCounter
{
public:
    explicit OpenCounter(const std::filesystem::path& file) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, file.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { ::close(m_fd); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    int opens()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return m_opens;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                m_opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_opens = 0;
};

class CaseFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = std::make_unique<TMvarsData>(Mvars);
        ClearCase();
    }
    void TearDown() override { Mvars = *m_saved; }

    std::string base(const char* name = "dossier") const { return FromFsPath(m_dir.path() / name); }

    testsupport::TempDir m_dir;
    ScopedClock m_clock{testsupport::defaultTestMoment()};

private:
    std::unique_ptr<TMvarsData> m_saved;
};

} // namespace

TEST_F(CaseFileTest, EmptyCaseLayout)
{
    const std::string bytes = CaseFileBytes(Mvars);
    ClearCase();
    Str40[str40::Berekeningsdatum].clear();
    EXPECT_EQ(CaseFileBytes(Mvars).size(), kEmptyCaseSize);
    EXPECT_EQ(bytes.size(), kEmptyCaseSize + 9); // the calculation date "12122022" of a new case

    Str40[str40::Reserve2] = std::string(40, 'a');
    Kar1[kar1::PremiesBetaaldOuder2] = "j";
    const std::string withTexts = CaseFileBytes(Mvars);
    EXPECT_EQ(withTexts.size(), kEmptyCaseSize + 41 + 2); // 42 bytes for 40 characters, 3 for "j"
    EXPECT_EQ(withTexts.substr(1, 2), std::string("\x28\x28", 2));
    EXPECT_EQ(withTexts.substr(50 + 41 + 20 + 2, 3), std::string("\x01\x01\x6A", 3));
}

TEST_F(CaseFileTest, ScaledPercentagesAreTruncatedIntoTheFileOnly)
{
    struct Case
    {
        Ext deel, claim;
        std::int32_t storedDeel, storedClaim;
    };
    const Case cases[] = {{0.5L, 6.25L, 500, 625}, {1.0L, 6.255L, 1000, 625}, {33.333L, 0.0L, 33333, 0}};
    const std::size_t getallen = 50 + 20 + 40 + 3200 + 1; // Str40[str40::Berekeningsdatum] holds 8 characters
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedClaim);
        DeelLangstlevendePerc = c.deel;
        RentePercVordering = c.claim;
        Getallen[getal::VorderingsRente] = 1;
        const std::string bytes = CaseFileBytes(Mvars);
        std::int32_t deel = 0;
        std::int32_t claim = 0;
        std::memcpy(&deel, bytes.data() + getallen + 8 + 10 * 4, 4);
        std::memcpy(&claim, bytes.data() + getallen + 8 + 11 * 4, 4);
        EXPECT_EQ(deel, c.storedDeel);
        EXPECT_EQ(claim, c.storedClaim);
        EXPECT_EQ(Getallen[getal::VorderingsRente], 1); // saving leaves the case as it is
    }
}

TEST_F(CaseFileTest, NegativePercentagesSurviveSaveAndLoad)
{
    struct Case
    {
        Ext value;
        std::int32_t storedRate, storedShare;
    };
    const Case cases[] = {{-6.0L, -600, -6000}, {-25.0L, -2500, -25000},   {-5.99L, -599, -5990},
                          {-0.01L, -1, -10},    {-33.333L, -3333, -33333}, {6.0L, 600, 6000}};
    const std::size_t getallen = 50 + 20 + 40 + 3200 + 1 + 8; // Str40[str40::Berekeningsdatum] holds 8 characters
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        RentePercVordering = c.value;
        OprentingsPerc = c.value;
        WettelijkeRentePerc = c.value;
        DeelLangstlevendePerc = c.value;
        std::string first;
        for (int round = 0; round < 3; ++round) {
            SaveCase(base(), "");
            const std::string bytes = readFile(m_dir.path() / "dossier.S22V");
            if (round == 0)
                first = bytes;
            EXPECT_EQ(bytes, first) << "round " << round;
            LoadCase(base(), "", true);
        }
        std::int32_t stored[4] = {};
        for (int i = 0; i < 3; ++i)
            std::memcpy(&stored[i], first.data() + getallen + (10 + i) * 4, 4);
        std::memcpy(&stored[3], first.data() + getallen + 81 * 4, 4);
        EXPECT_EQ(stored[0], c.storedShare);
        EXPECT_EQ(stored[1], c.storedRate);
        EXPECT_EQ(stored[2], c.storedRate);
        EXPECT_EQ(stored[3], c.storedRate);
        EXPECT_EQ(RentePercVordering, static_cast<Ext>(c.storedRate) / 100);
        EXPECT_EQ(DeelLangstlevendePerc, static_cast<Ext>(c.storedShare) / 1000);
    }
}

TEST_F(CaseFileTest, OldNegativePercentagesReadAsStored)
{
    // Files of the original hold a negative rate already drifted toward zero (-6 saved as -599); it reads as
    // it stands and is written back unchanged.
    GoldenFile g = goldenFile();
    putI32(g.bytes, g.getallen + 11 * 4, -599);
    putI32(g.bytes, g.getallen + 10 * 4, -24999);
    writeFile(m_dir.path() / "dossier.S22V", g.bytes);
    LoadCase(base(), "", true);
    EXPECT_EQ(RentePercVordering, -599.0L / 100);
    EXPECT_EQ(DeelLangstlevendePerc, -24999.0L / 1000);
    SaveCase(base("terug"), "");
    EXPECT_EQ(readFile(m_dir.path() / "terug.S22V"), g.bytes);
}

TEST_F(CaseFileTest, GoldenFileLoadsAndWritesBackTheSameBytes)
{
    const GoldenFile g = goldenFile();
    ASSERT_EQ(g.bytes.size(), kEmptyCaseSize + 4 + 9 + 2 + 2 + 2);
    writeFile(m_dir.path() / "dossier.S22V", g.bytes);

    LoadCase(base(), "", true);
    EXPECT_EQ(Str40[str40::NaamOuder1], "Jan");
    EXPECT_EQ(Str40[str40::Berekeningsdatum], "15032022");
    EXPECT_EQ(Str79[str79::Laatste], "x");
    EXPECT_EQ(Kar1[kar1::Huwelijksregime], "g");
    EXPECT_EQ(Kar1[kar1::WieEerst], "1");
    EXPECT_EQ(Bezit[1][1].Waarde, 250000);
    EXPECT_EQ(Bezit[1][1].Groei, 2.5L);
    EXPECT_EQ(Bezit[5][20].Waarde, 7);
    EXPECT_EQ(Getallen[getal::JarenTussenIngevoerd], 12);
    EXPECT_EQ(Getallen[getal::Laatste], -1);
    EXPECT_EQ(OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente], 12000);
    EXPECT_EQ(OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente], 8000);
    EXPECT_EQ(OuderWaarden[ouder::Ouder2][ouderwaarde::Laatste], 3);
    EXPECT_EQ(Kinderen[2].Naam, "Piet");
    EXPECT_EQ(Kinderen[2].GebDatum, "01012000");
    EXPECT_EQ(Kinderen[2].Kleinkinderen, 2);
    EXPECT_EQ(Uitgangssituatie.WettelijkeRente, 2.0L);
    EXPECT_EQ(Scenarios[3].Omschrijving, "Basis");
    EXPECT_EQ(Scenarios[3].TestamentLetter, "W");
    EXPECT_EQ(Scenarios[3].RentePercVorderingKinderen, 4.5L);
    EXPECT_EQ(VormResultaten[1][7][19], 123456);
    EXPECT_EQ(DeelLangstlevendePerc, 0.5L);
    EXPECT_EQ(RentePercVordering, 6.25L);
    EXPECT_EQ(OprentingsPerc, 1.5L);
    EXPECT_EQ(WettelijkeRentePerc, 2.0L);

    SaveCase(base("kopie"), "");
    EXPECT_EQ(readFile(m_dir.path() / "kopie.S22V"), g.bytes);
}

TEST_F(CaseFileTest, FullCaseRoundTripIsExact)
{
    std::mt19937 rng(20221212);
    auto amount = [&rng] { return static_cast<std::int32_t>(rng() % 2000000) - 1000000; };
    for (int i = 1; i <= 50; ++i)
        Str40[i] = std::string(rng() % 41, static_cast<char>('A' + i % 26));
    for (int i = 1; i <= 20; ++i)
        Str79[i] = std::string(rng() % 80, '\xE9');
    for (int i = 1; i <= 40; ++i)
        Kar1[i] = std::string(rng() % 2, 'j');
    for (int g = 1; g <= 5; ++g) {
        for (int r = 1; r <= 20; ++r) {
            Bezit[g][r].Waarde = amount();
            Bezit[g][r].Groei = static_cast<Ext>(amount()) / 7;
        }
    }
    for (int i = 1; i <= 150; ++i)
        Getallen[i] = amount();
    Getallen[getal::JarenTussenIngevoerd] = 30;
    Getallen[getal::IkOpaAantalKleinkinderen] = 4;
    for (int p = 1; p <= 2; ++p) {
        for (int i = ouderwaarde::Correctie + 1; i <= 100; ++i)
            OuderWaarden[p][i] = amount();
    }
    for (int k = 1; k <= 8; ++k) {
        Kinderen[k].Naam = "Kind" + std::to_string(k);
        Kinderen[k].LeeftijdOvl1 = amount();
    }
    Scenarios[8].OmschrijvingRapport = "Laatste";
    Scenarios[8].PercVolEigendomLL = 12.125L;
    VormResultaten[0][10][154] = amount();
    DeelLangstlevendePerc = 2.5L;
    RentePercVordering = 5.5L;
    OprentingsPerc = 4.0L;
    WettelijkeRentePerc = 8.0L;

    SaveCase(base(), "");
    const std::string first = readFile(m_dir.path() / "dossier.S22V");
    const auto before = std::make_unique<TMvarsData>(Mvars);
    ClearCase();
    LoadCase(base(), "", true);
    EXPECT_EQ(CaseFileBytes(Mvars), first);
    EXPECT_EQ(std::memcmp(&Mvars.Kinderen, &before->Kinderen, sizeof Mvars.Kinderen), 0);
    EXPECT_EQ(std::memcmp(&Mvars.Bezit, &before->Bezit, sizeof Mvars.Bezit), 0);
    EXPECT_EQ(Str79[str79::Derde], before->Str79[str79::Derde]);
    EXPECT_EQ(WettelijkeRentePerc, 8.0L);
    EXPECT_EQ(DeelLangstlevendePerc, 2.5L);
}

TEST_F(CaseFileTest, PreviousEditionIsConvertedWithoutLeftovers)
{
    // The open case's scenarios are full of sentinel bytes; none may survive the conversion.
    for (TScenarioRecord& s : Scenarios)
        std::memset(&s, 0xAB, sizeof s);
    VormResultaten[0][1][5] = 99;
    const std::string before = mvarsImage();

    GoldenFile g = goldenFile();
    g.bytes.resize(g.vorm); // blocks 1 to 9 only
    std::string& b = g.bytes;
    const std::size_t sc1 = g.scenarios;
    b[sc1] = 3;
    std::memcpy(b.data() + sc1 + 1, "Oud", 3);
    putI32(b, sc1 + 104, 555); // not shared by the editions
    putI32(b, sc1 + 121, 4000);
    putI32(b, sc1 + 125, 777); // not shared
    putExt(b, g.uitgang + 4927, 3.0L);
    putI32(b, g.getallen + 81 * 4, 300);
    writeFile(m_dir.path() / "oud.S21V", b);

    LoadCase(base("oud"), "", false);
    EXPECT_EQ(WettelijkeRentePerc, 2.0L);
    EXPECT_EQ(VormResultaten[0][1][5], 0);
    EXPECT_EQ(Scenarios[1].Omschrijving, "Oud");
    EXPECT_EQ(Scenarios[1].AfvullegaatBedrag, 4000);
    EXPECT_EQ(Scenarios[3].Omschrijving, "Basis");
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Scenarios[s].NettoSparenVoor, 0);
        EXPECT_EQ(Scenarios[s].LegaatKleinkinderenOvl1, 0);
        EXPECT_EQ(Scenarios[s].Reserve133, 0);
        EXPECT_EQ(Scenarios[s].NettoSparenTussen, 0);
        EXPECT_EQ(Scenarios[s].Reserve237, 0);
        const auto* tail = reinterpret_cast<const unsigned char*>(&Scenarios[s]) + 261;
        EXPECT_EQ(std::count(tail, tail + 140, 0), 140);
    }
    EXPECT_NE(mvarsImage(), before);
}

TEST_F(CaseFileTest, DamagedFilesChangeNothing)
{
    const GoldenFile g = goldenFile();
    struct Damage
    {
        std::string name;
        std::string bytes;
        const char* message;
    };
    std::vector<Damage> damages;
    // Ends of the text blocks: Str40 at 63, Str79 at 85, Kar1 at g.bezit.
    const std::size_t boundaries[] = {0,        63,         85,        g.bezit,     g.getallen,
                                      g.ouders, g.kinderen, g.uitgang, g.scenarios, g.vorm};
    for (std::size_t cut : boundaries) {
        damages.push_back({"cut at " + std::to_string(cut), g.bytes.substr(0, cut), "onvolledig"});
        damages.push_back({"cut after " + std::to_string(cut + 3), g.bytes.substr(0, cut + 3), "onvolledig"});
    }
    damages.push_back({"cut one byte short", g.bytes.substr(0, g.bytes.size() - 1), "onvolledig"});
    auto patched = [&g](std::size_t at, std::string_view with) {
        std::string b = g.bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    damages.push_back({"Str40 too long", patched(0, "\x29\x29"), "te lang"});
    damages.push_back({"Str40 second length differs", patched(0, "\x03\x04"), "ongeldige lengte"});
    damages.push_back({"Str79 too long", patched(82, std::string("\x50\x50", 2)), "te lang"});
    damages.push_back({"Kar1 too long", patched(85, std::string("\x02\x02", 2)), "te lang"});
    damages.push_back({"a byte after the last block", g.bytes + '\0', "beschadigd"});
    std::string nan(10, '\xFF');
    damages.push_back({"NaN growth", patched(g.bezit + 12, nan), "geen eindig getal"});
    damages.push_back({"NaN statutory interest", patched(g.uitgang + 4927, nan), "geen eindig getal"});
    damages.push_back({"NaN scenario rate", patched(g.scenarios + 217, nan), "geen eindig getal"});

    Str40[str40::NaamOuder1] = "Huidige klant";
    VormResultaten[1][2][3] = 42;
    const std::string before = mvarsImage();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        writeFile(m_dir.path() / "kapot.S22V", d.bytes);
        try {
            LoadCase(base("kapot"), "", true);
            ADD_FAILURE() << "loaded";
        } catch (const CaseFileError& e) {
            EXPECT_THAT(e.what(), HasSubstr(d.message));
        }
        EXPECT_EQ(mvarsImage(), before);
    }
    // A current file renamed to the previous edition's extension is too long for that layout.
    writeFile(m_dir.path() / "hernoemd.S21V", g.bytes);
    EXPECT_THROW(LoadCase(base("hernoemd"), "", false), CaseFileError);
    EXPECT_EQ(mvarsImage(), before);
    EXPECT_THROW(LoadCase(base("bestaat-niet"), "", true), CaseFileError);
    EXPECT_EQ(mvarsImage(), before);
}

TEST_F(CaseFileTest, ClampsValuesThatBoundLoopsAndTexts)
{
    GoldenFile g = goldenFile();
    putI32(g.bytes, g.getallen + 17 * 4, 100000); // years between the deaths
    putI32(g.bytes, g.kinderen + 56 + 52, -5); // grandchildren
    g.bytes[g.kinderen + 56 + 4] = static_cast<char>(200); // name length beyond its 20 characters
    g.bytes[g.scenarios + 114] = 77; // testament code
    writeFile(m_dir.path() / "dossier.S22V", g.bytes);
    LoadCase(base(), "", true);
    EXPECT_EQ(Getallen[getal::JarenTussenIngevoerd], 120);
    EXPECT_EQ(Kinderen[2].Kleinkinderen, 0);
    EXPECT_EQ(Kinderen[2].Naam.len, 20);
    EXPECT_EQ(Scenarios[1].TestamentCode, 9);
}

TEST_F(CaseFileTest, RandomCorruptionNeverCrashes)
{
    const GoldenFile g = goldenFile();
    std::mt19937 rng(4711);
    int loaded = 0;
    for (int run = 0; run < 3000; ++run) {
        std::string b = g.bytes;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 3) {
            case 0:
                b[rng() % b.size()] = static_cast<char>(rng());
                break;
            case 1:
                b.resize(rng() % (b.size() + 1));
                break;
            default:
                b.insert(rng() % (b.size() + 1), 1, static_cast<char>(rng()));
                break;
            }
            if (b.empty())
                break;
        }
        try {
            ReadCaseFileBytes(b, true, Mvars); // the case is a scratch here; TearDown restores it
            ++loaded;
        } catch (const CaseFileError&) {
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST_F(CaseFileTest, FailedSaveKeepsTheOldFile)
{
    Str40[str40::NaamOuder1] = "Eerste versie";
    SaveCase(base(), "");
    const std::string old = readFile(m_dir.path() / "dossier.S22V");

    Str40[str40::NaamOuder1] = "Tweede versie";
    const std::string before = mvarsImage();
    // A full disk: the process may write no more than 1000 bytes into any file.
    struct sigaction ignore
    {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction
    {};
    sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(SaveCase(base(), ""), CaseFileError);
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_EQ(readFile(m_dir.path() / "dossier.S22V"), old);
    EXPECT_EQ(mvarsImage(), before);
    EXPECT_THROW(SaveCase(FromFsPath(m_dir.path() / "geen-map" / "dossier"), ""), CaseFileError);
}

TEST_F(CaseFileTest, ExtensionFoundWithoutRegardToCase)
{
    writeFile(m_dir.path() / "Klant.s22v", goldenFile().bytes);
    EXPECT_EQ(CaseFileName(base("Klant"), "S22V"), FromFsPath(m_dir.path() / "Klant.s22v"));
    LoadCase(base("Klant"), "", true);
    EXPECT_EQ(Str40[str40::NaamOuder1], "Jan");
    EXPECT_EQ(FileExistsOnDrive("", FromFsPath(m_dir.path() / "Klant.s22v")), 0);
    EXPECT_EQ(FileExistsOnDrive("C", FromFsPath(m_dir.path() / "nee.S22V")), ENOENT);

    // Saved back into the file it came from, not beside it.
    Str40[str40::NaamOuder1] = "Piet";
    SaveCase(base("Klant"), "");
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "Klant.S22V"));
    LoadCase(base("Klant"), "", true);
    EXPECT_EQ(Str40[str40::NaamOuder1], "Piet");
}

// An open checks the file, then loads it: the load takes what the check read unless the file changed in between or
// the load is for another file; a load takes the check's record once.
TEST_F(CaseFileTest, LoadAfterACheckReadsTheFileOnlyWhenItChanged)
{
    const GoldenFile g = goldenFile();
    std::string otherName = g.bytes;
    otherName.replace(0, 5,
                      std::string("\x03\x03"
                                  "Ans",
                                  5));
    struct Step
    {
        const char* name;
        std::function<void()> between; // after the check, before the load
        const char* loaded; // the name the load gives
        int opens; // of dossier.S22V by the load
    };
    const Step steps[] = {
        {"unchanged", [] {}, "Jan", 0},
        {"saved over by another copy",
         [&] {
             writeFile(m_dir.path() / "nieuw.S22V", otherName);
             std::filesystem::rename(m_dir.path() / "nieuw.S22V", m_dir.path() / "dossier.S22V");
         },
         "Ans", 1},
        {"written over in place, longer", [&] { writeFile(m_dir.path() / "dossier.S22V", g.bytes + "x"); }, nullptr, 1},
        {"loaded before", [this] { LoadCase(base(), "", true); }, "Jan", 1},
        {"another file checked and found bad",
         [&] {
             writeFile(m_dir.path() / "kapot.S22V", "kapot");
             EXPECT_THROW(CheckCaseFile(base("kapot"), true), CaseFileError);
         },
         "Jan", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        writeFile(m_dir.path() / "dossier.S22V", g.bytes);
        ClearCase();
        const std::string empty = mvarsImage();
        CheckCaseFile(base(), true);
        EXPECT_EQ(mvarsImage(), empty);
        step.between();
        ClearCase();
        OpenCounter counter(m_dir.path() / "dossier.S22V");
        if (step.loaded == nullptr) {
            EXPECT_THROW(LoadCase(base(), "", true), CaseFileError);
        } else {
            LoadCase(base(), "", true);
            EXPECT_EQ(Str40[str40::NaamOuder1].str(), step.loaded);
            EXPECT_EQ(Getallen[getal::VorderingsRente], 625);
        }
        EXPECT_EQ(counter.opens(), step.opens);
    }
    // The load of another file than the one checked reads that file.
    writeFile(m_dir.path() / "ander.S22V", otherName);
    CheckCaseFile(base(), true);
    LoadCase(base("ander"), "", true);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Ans");
}

// The read-once check's signature is that of the file whose bytes were read: a name that is a link, pointed at
// another case while the read opens it, never pairs one file's signature with the other's content.
TEST_F(CaseFileTest, TheSignatureIsOfTheFileRead)
{
    const GoldenFile g = goldenFile();
    std::string other = g.bytes;
    other.replace(0, 5,
                  std::string("\x03\x03"
                              "Ans",
                              5));
    const std::filesystem::path jan = m_dir.path() / "jan.S22V";
    const std::filesystem::path ans = m_dir.path() / "ans.S22V";
    writeFile(jan, g.bytes);
    writeFile(ans, other);
    const auto inodeOf = [](const std::filesystem::path& p) { return FileSignatureOf(FromFsPath(p)).ino; };
    const std::filesystem::path link = m_dir.path() / "dossier.S22V";
    std::filesystem::create_symlink(jan, link);

    std::atomic<bool> stop{false};
    std::thread flipper([&] {
        const std::filesystem::path next = m_dir.path() / "volgende";
        for (bool toAns = true; !stop; toAns = !toAns) {
            std::filesystem::create_symlink(toAns ? ans : jan, next);
            std::filesystem::rename(next, link);
        }
    });
    int mismatches = 0;
    for (int i = 0; i < 3000; ++i) {
        const CaseFileRead read = ReadCaseFile(base(), true);
        const bool readAns = read.record->Str40[str40::NaamOuder1].str() == "Ans";
        if (read.signature.ino != inodeOf(readAns ? ans : jan))
            ++mismatches;
    }
    stop = true;
    flipper.join();
    EXPECT_EQ(mismatches, 0);
}
