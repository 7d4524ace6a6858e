/*
 * Tests the reading of almanac link files and the almanac list the program builds from them.
 * QmtWriter writes a link file as a row of typed values, each a type byte followed by its payload,
 * and linkFile puts together a whole file from them. ParseQmt is checked against every string form
 * and against cut or malformed streams. AlmanakTest points the program folder, home and data
 * folders into a temporary folder and writes registry keys to the registry store file, so each
 * TVynAlmanak built in a test sees only the files that test wrote.
 */
#include "app/TmMainLink.h"
#include "app/dialogs/QmtFile.h"
#include "app/dialogs/VynAlmanak.h"
#include "app/dialogs/VynPdfReader.h"
#include "base/cp1252.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "platform/RegistryStore.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Writes the typed values of a link file.
class QmtWriter
{
public:
    // Writes the type byte, then the string in the form it selects. Type 6 has a one-byte length,
    // so Str("ab") gives 06 02 61 62. Type 12 has a four-byte little-endian length. Type 20 uses
    // that same length form, but holds the cp1252 text converted to UTF-8 and counts UTF-8 bytes.
    // Type 18 gives a four-byte count of characters, then two bytes per character. Any other type
    // writes the type byte alone.
    QmtWriter& Str(const std::string& s, int type = 6)
    {
        m_bytes.push_back(static_cast<char>(type));
        switch (type) {
        case 6:
            m_bytes.push_back(static_cast<char>(s.size()));
            m_bytes += s;
            break;
        case 12:
            Le(static_cast<std::uint32_t>(s.size()), 4);
            m_bytes += s;
            break;
        case 20: {
            const std::string utf8 = cp1252ToUtf8(s);
            Le(static_cast<std::uint32_t>(utf8.size()), 4);
            m_bytes += utf8;
            break;
        }
        case 18:
            // The count is in characters, not bytes: "ab" as type 18 gives 12 02 00 00 00 61 00 62
            // 00.
            Le(static_cast<std::uint32_t>(s.size()), 4);
            for (char c : s) { // cp1252 below 0x80 and Latin-1 letters are their own code point
                m_bytes.push_back(c);
                m_bytes.push_back('\0');
            }
            break;
        default:
            break;
        }
        return *this;
    }
    QmtWriter& Int(std::int32_t v)
    {
        // Type byte 4, then the 32-bit pattern little-endian, so Int(-1) writes 04 FF FF FF FF.
        m_bytes.push_back(4);
        Le(static_cast<std::uint32_t>(v), 4);
        return *this;
    }
    QmtWriter& Date()
    {
        // A date has no value here: type byte 17 and eight zero bytes.
        m_bytes.push_back(17);
        m_bytes.append(8, '\0');
        return *this;
    }
    QmtWriter& Bool(bool b)
    {
        // A bool has no payload; its value is the type byte itself, 9 for true and 8 for false.
        m_bytes.push_back(b ? 9 : 8);
        return *this;
    }
    QmtWriter& Raw(const std::string& bytes)
    {
        // Appends bytes with no type byte, for streams the typed writers cannot produce.
        m_bytes += bytes;
        return *this;
    }
    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }

private:
    void Le(std::uint32_t v, int n)
    {
        // Writes the low n bytes of v, least significant first: v = 0xFF00 with n = 4 gives 00 FF
        // 00 00.
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string m_bytes;
};

// A whole link file of one almanac with the given topics (title, page key for "zorpa").
std::string linkFile(const std::string& code, const std::vector<std::string>& topics, int stringType = 6)
{
    QmtWriter w;
    // Only the launcher, code, title and topic titles take stringType; every other string stays
    // type 6, so one file mixes string forms. The colour 0xFF00 is followed by two zero ints, then
    // the program-code count with its codes, then the topic count.
    w.Str("QMT2").Str("launcher", stringType).Date().Str(code, stringType).Str("Almanak " + code, stringType);
    w.Str("reserve").Str("ID-").Str("").Str("").Str("").Int(0xFF00).Int(0).Int(0);
    w.Int(2).Str("zorpa").Str("ploxan");
    w.Int(static_cast<std::int32_t>(topics.size()));
    for (const std::string& t : topics)
        w.Bool(true).Str(t, stringType).Str("sub").Str("42").Str("q").Str("lt").Int(2).Str("\\Personalia").Str("");
    return w.Bytes();
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    // Binary mode keeps every byte as given, including CR LF and zero bytes.
    std::ofstream(file, std::ios::binary) << bytes;
}

class AlmanakTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every folder the code under test finds is set here, before ResetDataDirDiscovery, so the
        // lookup it resets runs under this environment and never reaches the real home.
        env.set("ZORPA_ROOT", dir.path().string());
        env.set("HOME", (dir.path() / "home").string());
        env.unset("XDG_DATA_HOME");
        env.unset("XDG_CONFIG_HOME");
        ResetDataDirDiscovery();
        fs::create_directories(program);
        // The program folder is kept with a trailing slash.
        ProgramFolder() = program.string() + "/";
        fs::create_directories(GetDataDir());
        fs::create_directories(GetInstellingenDir());
    }
    void TearDown() override
    {
        EXPECT_EQ(boxes.Count(), 0); // start-up goes on without a message
        // Cleared, and discovery reset, so that the next test starts from its own environment.
        ProgramFolder().clear();
        ResetDataDirDiscovery();
    }
    // A registry key of the almanacs' folders.
    void registryKey(const std::string& subKey, const fs::path& folder)
    {
        // Appends, so several keys can share one store file; each key is a section with a default
        // value "@=" naming the folder.
        std::ofstream(RegistryStoreFileName(), std::ios::app)
            << "[Software\\Korvadin\\NfoPath\\" << subKey << "]\r\n@=" << folder.string() << "\r\n";
    }
    std::vector<std::string> titles(TVynAlmanak& a, int i)
    {
        std::vector<std::string> out;
        for (const TQmtRecord& r : a.LinkInfo(i).Topics())
            out.push_back(r.Title);
        return out;
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv env;
    FakeMessageBox boxes;
    // Declared after dir: members are built in order of declaration, so dir.path() already exists
    // here.
    fs::path program = dir.path() / "opt" / "zorpa";
};

} // namespace

TEST(QmtFile, StringTypesReadTheSame)
{
    for (int type : {6, 12, 18, 20}) {
        SCOPED_TRACE(type);
        QmtLinkData data;
        // The title holds cp1252 é and ë; it must read back the same from the UTF-8 of type 20 and
        // the two-byte form of type 18.
        ASSERT_EQ(ParseQmt(linkFile("qel2022", {"Erfrecht \xE9\xEB"}, type), data), QmtReadResult::Ok);
        EXPECT_EQ(data.AlmanacCode, "qel2022");
        EXPECT_EQ(data.Title, "Almanak qel2022");
        EXPECT_EQ(data.Colour, 0xFF00);
        EXPECT_EQ(data.ProgramCodes, (std::vector<std::string>{"zorpa", "ploxan"}));
        ASSERT_EQ(data.Topics.size(), 1u);
        EXPECT_EQ(data.Topics[0].Title, "Erfrecht \xE9\xEB");
        EXPECT_TRUE(data.Topics[0].Flag);
        EXPECT_EQ(data.Topics[0].PageKeys, (std::vector<std::string>{"\\Personalia", ""}));
    }
}

TEST(QmtFile, MalformedStreamsAreRefused)
{
    const std::string good = linkFile("qel2022", {"Erfrecht", "Schenken"});
    QmtLinkData data;
    // data is filled by a good read first, so the empty Topics below show that a refused read
    // leaves none behind.
    ASSERT_EQ(ParseQmt(good, data), QmtReadResult::Ok);

    // Every cut of a good file is refused, never read past its end.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        const QmtReadResult r = ParseQmt(good.substr(0, n), data);
        EXPECT_NE(r, QmtReadResult::Ok);
        EXPECT_TRUE(data.Topics.empty());
    }

    struct Case
    {
        const char* what;
        std::string bytes;
        QmtReadResult expected;
    };
    QmtWriter head;
    // A valid header whose colour is 1. Each case adds to a copy of it where the program-code
    // count would stand.
    head.Str("QMT2").Str("k").Date().Str("c").Str("t").Str("s").Str("p").Str("").Str("").Str("").Int(1).Int(0).Int(0);
    const Case cases[] = {
        {"no signature", QmtWriter().Str("QMT1").Bytes() + good.substr(6), QmtReadResult::NoSignature},
        {"a code that leads elsewhere", linkFile("../../etc/qel2022", {"x"}), QmtReadResult::Malformed},
        {"a code with a separator", linkFile("qel/2022", {"x"}), QmtReadResult::Malformed},
        {"a code with a blank", linkFile("qel 2022", {"x"}), QmtReadResult::Malformed},
        {"empty file", "", QmtReadResult::Malformed},
        {"count of 2^31-1", QmtWriter(head).Int(0x7FFFFFFF).Bytes(), QmtReadResult::Malformed},
        {"negative count", QmtWriter(head).Int(-1).Bytes(), QmtReadResult::Malformed},
        {"length past the end", QmtWriter(head).Int(1).Raw(std::string("\x0C\xFF\xFF\xFF\x7F", 5)).Bytes(),
         QmtReadResult::Malformed},
        {"wide length past the end", QmtWriter(head).Int(1).Raw(std::string("\x12\x02\0\0\0ab", 7)).Bytes(),
         QmtReadResult::Malformed},
        {"unknown type byte", QmtWriter(head).Raw("\x07").Bytes(), QmtReadResult::Malformed},
        {"string where an integer stands", QmtWriter(head).Str("x").Bytes(), QmtReadResult::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseQmt(c.bytes, data), c.expected);
        EXPECT_TRUE(data.Topics.empty());
    }
    // One byte over the size limit is refused whatever the bytes are.
    EXPECT_EQ(ParseQmt(std::string(kMaxQmtFileSize + 1, '\0'), data), QmtReadResult::Malformed);
}

TEST(Almanak, ProgramCode)
{
    // The folder, the digits and the suffix all drop away, and the code comes out in lower case.
    EXPECT_EQ(ProgramCodeOf("/opt/zorpa/zorpa"), "zorpa");
    EXPECT_EQ(ProgramCodeOf("Zorpa2022.beta"), "zorpa");
    EXPECT_EQ(ProgramCodeOf("Zorpa2022"), "zorpa");
}

TEST_F(AlmanakTest, NoLinkFilesNoLinks)
{
    TVynAlmanak almanak(nullptr, "Zorpa2022");
    EXPECT_EQ(almanak.LinkCount(), 0);
    EXPECT_FALSE(almanak.PdfAvailable());
    EXPECT_EQ(almanak.ServerPath(), "Z:\\Almanak link server");
    // An empty name falls back to the default name.
    almanak.SetXMLInhoudName("");
    EXPECT_EQ(almanak.XMLInhoudName(), "inhoud7.xml");
}

TEST_F(AlmanakTest, ReadsLinksAndSkipsBrokenOnes)
{
    writeFile(program / "QEL2022.qmt", linkFile("qel2022", {"Erfrecht"}));
    // Cut to 40 bytes: it stays in the list with key "kapot" but has no topics, and the ".QMT"
    // extension counts regardless of case, while geen.txt does not count.
    writeFile(program / "kapot.QMT", linkFile("kapot", {"x"}).substr(0, 40));
    writeFile(program / "geen.txt", linkFile("geen", {"x"}));
    TVynAlmanak almanak(nullptr, "Zorpa2022");
    ASSERT_EQ(almanak.LinkCount(), 2);
    // Sorted by name: "QEL2022.qmt" before "kapot.QMT".
    EXPECT_EQ(almanak.LinkKey(0), "qel2022");
    EXPECT_EQ(titles(almanak, 0), (std::vector<std::string>{"Erfrecht"}));
    EXPECT_EQ(almanak.LinkKey(1), "kapot");
    EXPECT_TRUE(almanak.LinkInfo(1).Topics().empty());
    EXPECT_EQ(almanak.OwnProgramCode(), "zorpa");
    // The broken file is in the error log; start-up asked nothing.
    std::ifstream log(GetLogFileName(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("kapot.QMT"), std::string::npos);
}

TEST_F(AlmanakTest, NewerCopyInTheAlmanacFolderReplacesTheTopics)
{
    const fs::path own = program / "qel2022.qmt";
    const fs::path folder = dir.path() / "almanak";
    const fs::path copy = folder / "qel2022.qmt";
    writeFile(own, linkFile("qel2022", {"Oud"}));
    writeFile(copy, linkFile("qel2022", {"Nieuw"}));
    registryKey("NET_qel2022", folder);
    const auto now = fs::last_write_time(own);
    struct Case
    {
        const char* what;
        std::chrono::seconds copyAge;
        const char* topic;
    };
    for (const Case& c :
         {Case{"newer", std::chrono::seconds(-100), "Nieuw"}, Case{"older", std::chrono::seconds(100), "Oud"},
          Case{"equally old", std::chrono::seconds(0), "Oud"}}) {
        SCOPED_TRACE(c.what);
        // now minus copyAge: -100 s makes the copy 100 s newer. Only a strictly newer copy
        // replaces the topics; an equal time keeps them.
        fs::last_write_time(copy, now - c.copyAge);
        TVynAlmanak almanak(nullptr, "Zorpa2022");
        ASSERT_EQ(almanak.LinkCount(), 1);
        EXPECT_EQ(titles(almanak, 0), (std::vector<std::string>{c.topic}));
    }
}

TEST_F(AlmanakTest, FolderOfQelAlmanacsUnderJup)
{
    writeFile(program / "qel2022.qmt", linkFile("qel2022", {"a"}));
    writeFile(program / "qel.qmt", linkFile("qel", {"b"}));
    // Keys without a NET_ prefix: qel2022.qmt gets the folder of jup2022, and qel.qmt that of jup.
    registryKey("jup2022", dir.path() / "j2022");
    registryKey("jup", dir.path() / "j");
    TVynAlmanak almanak(nullptr, "Zorpa2022");
    ASSERT_EQ(almanak.LinkCount(), 2);
    // "qel.qmt" sorts before "qel2022.qmt", so link 0 is qel with folder j.
    EXPECT_EQ(almanak.LinkInfo(0).AlmanakFolder(), (dir.path() / "j").string());
    EXPECT_EQ(almanak.LinkInfo(1).AlmanakFolder(), (dir.path() / "j2022").string());
}

TEST_F(AlmanakTest, LibraryIsFoundButNeverLoaded)
{
    const fs::path folder = dir.path() / "almanak";
    writeFile(program / "qel2022.qmt", linkFile("qel2022", {"a"}));
    registryKey("qel2022", folder);
    // Not a library at all: loading it would fail loudly; finding it must not.
    writeFile(folder / "qel2022.dll", "MZ not a library");
    TVynAlmanak almanak(nullptr, "Zorpa2022");
    ASSERT_EQ(almanak.LinkCount(), 1);
    EXPECT_TRUE(almanak.LinkInfo(0).LibraryFound());
    EXPECT_EQ(titles(almanak, 0), (std::vector<std::string>{"a"}));
}

TEST_F(AlmanakTest, PdfDataOnlyFromTheMachineWideSettings)
{
    const fs::path data = dir.path() / "qel2022.pdd";
    writeFile(data, "x");
    const fs::path common = GetCommonIniName();
    const fs::path legacy = GetWindowsIniName();
    writeFile(legacy, "[qel2022]\r\nDatabestand=" + data.string() + "\r\n");
    // On its own the older settings file counts.
    EXPECT_TRUE(PdfDataAvailable("qel2022"));
    // With both present only the machine-wide one counts, even without the section.
    writeFile(common, "[ander]\r\nTitel=x\r\n");
    EXPECT_EQ(OpenAlmanacSettings(), common.string());
    EXPECT_FALSE(PdfDataAvailable("qel2022"));
    writeFile(common, "[qel2022]\r\nDatabestand=" + (dir.path() / "weg.pdd").string() + "\r\n");
    EXPECT_FALSE(PdfDataAvailable("qel2022"));
    // A code of blanks never has data.
    EXPECT_FALSE(PdfDataAvailable("   "));

    writeFile(common, "[qel2022]\r\nDatabestand=" + data.string() + "\r\n");
    writeFile(program / "qel2022.qmt", linkFile("qel2022", {"a"}));
    TVynAlmanak almanak(nullptr, "Zorpa2022");
    // With the section back in the machine-wide file, a link of that almanac carries the PDF flag.
    EXPECT_TRUE(almanak.LinkInfo(0).PdfFlag);
}
