/*
 * Turns a case record (TMvarsData) into the byte image of a case file and back, and finds, reads,
 * writes and rechecks those files. CaseFileBytes writes ten blocks in a fixed order: three text
 * arrays, then raw copies of the structures, with four percentages stored as scaled integers in
 * the numbers block. ReadCaseFileBytes reads the same blocks through Reader, which throws
 * CaseFileError when the bytes end early or a length is off. It then converts the older scenario
 * layout when needed and bounds the raw values. ReadCaseFile wraps this in a size-limited read and
 * keeps a file signature that CaseFileUnchanged compares later.
 */
#include "casecalc/ZulIO.h"

#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// Largest file image a case can have: every text at full length.
constexpr std::size_t kMaxCaseFileSize = 64 * 1024;

template <typename T>
void appendRaw(std::string& out, const T& value)
{
    // Only types whose bytes fully describe them can be copied this way; the image carries their
    // in-memory layout as is.
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <int N, int Count>
void appendTexts(std::string& out, const Arr1<ShortStr<N>, Count>& texts)
{
    for (const ShortStr<N>& s : texts) {
        // An empty text is a single zero byte; any other text is its length twice, then its
        // characters, and Reader::texts checks the pair. "ab" becomes 2, 2, 'a', 'b'.
        const auto len = static_cast<char>(s.length());
        out += len;
        if (s.length() > 0) {
            out += len;
            out.append(s.view());
        }
    }
}

class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    // Copies the next size bytes into target, failing with the block name in the message when
    // fewer remain.
    void raw(void* target, std::size_t size, const char* block)
    {
        need(size, block);
        std::memcpy(target, m_bytes.data() + m_pos, size);
        m_pos += size;
    }

    std::uint8_t byte(const char* block)
    {
        need(1, block);
        return static_cast<std::uint8_t>(m_bytes[m_pos++]);
    }

    template <int N, int Count>
    void texts(Arr1<ShortStr<N>, Count>& target, const char* block)
    {
        // Arr1 is indexed from 1, so the loop runs from 1 through Count.
        for (int i = 1; i <= Count; ++i) {
            const std::uint8_t len = byte(block);
            if (len == 0) {
                target[i].clear();
                continue;
            }
            // A length above the capacity N is refused before anything is copied.
            if (len > N)
                corrupt(std::string("tekst ") + std::to_string(i) + " van blok " + block + " is te lang");
            if (byte(block) != len)
                corrupt(std::string("tekst ") + std::to_string(i) + " van blok " + block +
                        " heeft een ongeldige lengte");
            need(len, block);
            target[i].assign(m_bytes.substr(m_pos, len));
            m_pos += len;
        }
    }

    [[nodiscard]] bool atEnd() const { return m_pos == m_bytes.size(); }

    [[noreturn]] static void corrupt(const std::string& why)
    {
        throw CaseFileError("Het bestand is beschadigd: " + why + ".", true);
    }

private:
    void need(std::size_t size, const char* block) const
    {
        // m_pos never passes the end, so the subtraction cannot wrap.
        if (m_bytes.size() - m_pos < size)
            throw CaseFileError(std::string("Het bestand is onvolledig: het houdt op in blok ") + block + ".", true);
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

template <int N>
void clampText(ShortStr<N>& s)
{
    // A length byte copied in with a raw block can exceed the capacity; cutting it to N keeps
    // views of the text inside the buffer.
    if (s.len > N)
        s.len = static_cast<std::uint8_t>(N);
}

void requireFiniteStored(const Ext10& value, const char* field)
{
    // get throws RangeError for a stored value that is not finite; that becomes a damaged-file
    // error naming the block.
    try {
        (void)value.get();
    } catch (const RangeError&) {
        Reader::corrupt(std::string("het getal in ") + field + " is geen eindig getal");
    }
}

void clampI32(I32& value, std::int32_t low, std::int32_t high) { value = std::clamp<std::int32_t>(value, low, high); }

// Raw blocks are taken byte for byte; what later code indexes, divides by or loops over is made safe here.
void sanitizeRawBlocks(TMvarsData& d)
{
    for (auto& group : d.Bezit) {
        for (TBezitRegel& row : group) {
            requireFiniteStored(row.Groei, "Bezit");
            requireFiniteStored(row.DerdePerc, "Bezit");
        }
    }
    for (int i = 1; i <= kChildren; ++i) {
        TKindRecord& kind = d.Kinderen[i];
        clampText(kind.Naam);
        clampText(kind.GebDatum);
        clampI32(kind.Kleinkinderen, 0, 9999);
        // A child is joint (0) or of parent 1 or 2 alone; no other code has a reading, so the file cannot be
        // trusted. An empty row holds no child and keeps no code.
        if (kind.GebDatum.empty())
            kind.ErftVan = 0;
        else if (kind.ErftVan < 0 || kind.ErftVan > 2)
            Reader::corrupt("kind " + std::to_string(i) + " erft van een onbekende ouder (code " +
                            std::to_string(kind.ErftVan.get()) + ")");
    }
    TUitgangssituatie& u = d.Uitgangssituatie;
    clampText(u.Berekeningsdatum);
    for (auto& group : u.Bezit) {
        for (TUitgangsBezitRegel& row : group)
            requireFiniteStored(row.Groei, "de uitgangssituatie");
    }
    requireFiniteStored(u.WettelijkeRente, "de uitgangssituatie");
    requireFiniteStored(u.JaarlijkseKorting, "de uitgangssituatie");
    // Both are bounded to 0 or 1.
    u.EersteStervende = std::min<std::uint8_t>(u.EersteStervende, 1);
    u.Langstlevende = std::min<std::uint8_t>(u.Langstlevende, 1);
    for (TScenarioRecord& s : d.Scenarios) {
        clampText(s.Omschrijving);
        clampText(s.OmschrijvingRapport);
        clampText(s.TestamentLetter);
        clampText(s.AfvullegaatOptimalisatie);
        clampText(s.LLBetaaltErfbelasting);
        clampText(s.RenteSoort);
        clampText(s.LegaatTlvOvl1);
        clampText(s.LegaatTlvOvl2);
        clampText(s.RenteOptimalisatie);
        clampText(s.EenmaligeSchenkingVrijstelling);
        clampText(s.OpheffenHuwVoorwaarden);
        requireFiniteStored(s.Ongebruikt86, "een scenario");
        requireFiniteStored(s.PercVolEigendomLL, "een scenario");
        requireFiniteStored(s.RentePercVorderingKinderen, "een scenario");
        s.TestamentCode = std::min<std::uint8_t>(s.TestamentCode, 9);
        clampI32(s.SchenkingOpPapierMethode, 0, 2);
    }
    // Years between the deaths as entered, the life-expectancy corrections and the grandchildren of the
    // grandparent testament bound loops of the calculation.
    clampI32(d.Getallen[getal::JarenTussenIngevoerd], 0, 120);
    clampI32(d.Getallen[getal::IkOpaAantalKleinkinderen], 0, 9999);
    for (int p = 1; p <= kParents; ++p)
        clampI32(d.OuderWaarden[p][ouderwaarde::Correctie], -120, 120);
}

// Rounded away from zero by the same margin on both sides, so a negative value survives save and load.
std::int32_t scaled(Ext value, Ext factor)
{
    // A percentage of 0.07 times 100 may come out just below 7. Adding 0.001 before truncation
    // gives 7, and subtracting it for -0.07 gives -7 rather than -6.
    const Ext x = value * factor;
    return truncToI32(x < 0 ? x - 0.001L : x + 0.001L);
}

// Byte ranges of a scenario record that both editions share.
struct FieldRange
{
    std::size_t offset;
    std::size_t size;
};
// Offset and length pairs copied from an older record into a current one; bytes outside them, the
// gaps included, stay zero.
constexpr FieldRange kSharedScenarioFields[] = {
    {0, 41},  {41, 41}, {82, 4},   {86, 10}, {96, 4},  {100, 4}, {108, 4}, {112, 2}, {114, 1}, {115, 4},  {119, 2},
    {121, 4}, {129, 4}, {137, 10}, {147, 4}, {151, 4}, {155, 4}, {159, 4}, {163, 4}, {167, 4}, {171, 4},  {175, 4},
    {179, 4}, {183, 4}, {187, 2},  {189, 4}, {193, 4}, {197, 4}, {201, 4}, {209, 4}, {213, 4}, {217, 10}, {227, 2},
    {229, 4}, {233, 4}, {241, 2},  {243, 2}, {245, 4}, {249, 4}, {253, 4}, {257, 2}, {259, 2},
};

} // namespace

std::string CaseFileBytes(const TMvarsData& data)
{
    // This is a copy, so the caller's Getallen stay as they are; the percentages go in as integers
    // scaled by 1000 or 100, and ReadCaseFile divides by the same factors.
    Arr1<I32, 150> getallen = data.Getallen;
    getallen[11] = scaled(data.DeelLangstlevendePerc, 1000);
    getallen[12] = scaled(data.RentePercVordering, 100);
    getallen[13] = scaled(data.OprentingsPerc, 100);
    getallen[82] = scaled(data.WettelijkeRentePerc, 100);

    std::string out;
    out.reserve(32 * 1024);
    appendTexts(out, data.Str40);
    appendTexts(out, data.Str79);
    appendTexts(out, data.Kar1);
    appendRaw(out, data.Bezit);
    appendRaw(out, getallen);
    // The two parents' values are interleaved per index, parent 1 first, and the reader keeps the
    // same order.
    for (int i = 1; i <= ouderwaarde::Laatste; ++i) {
        appendRaw(out, data.OuderWaarden[ouder::Ouder1][i]);
        appendRaw(out, data.OuderWaarden[ouder::Ouder2][i]);
    }
    appendRaw(out, data.Kinderen);
    appendRaw(out, data.Uitgangssituatie);
    appendRaw(out, data.Scenarios);
    appendRaw(out, data.VormResultaten);
    return out;
}

void ReadCaseFileBytes(std::string_view bytes, bool current, TMvarsData& data)
{
    // The block names "1" to "10" only label error messages; the order of reads must match
    // CaseFileBytes exactly.
    Reader in(bytes);
    in.texts(data.Str40, "1");
    in.texts(data.Str79, "2");
    in.texts(data.Kar1, "3");
    in.raw(&data.Bezit, sizeof data.Bezit, "4");
    in.raw(&data.Getallen, sizeof data.Getallen, "5");
    for (int i = 1; i <= ouderwaarde::Laatste; ++i) {
        in.raw(&data.OuderWaarden[ouder::Ouder1][i], sizeof(I32), "6");
        in.raw(&data.OuderWaarden[ouder::Ouder2][i], sizeof(I32), "6");
    }
    in.raw(&data.Kinderen, sizeof data.Kinderen, "7");
    in.raw(&data.Uitgangssituatie, sizeof data.Uitgangssituatie, "8");
    // An older file has its older scenario block and no block 10, so VormResultaten keep what the
    // record held before this call.
    if (current) {
        in.raw(&data.Scenarios, sizeof data.Scenarios, "9");
        in.raw(&data.VormResultaten, sizeof data.VormResultaten, "10");
    } else {
        in.raw(&data.VorigeScenarios, sizeof data.VorigeScenarios, "9");
        ConvertOldScenarioRecords(data);
    }
    // Nothing is ever written after the last block: more bytes mean another layout (an "S22V" file renamed
    // "S21V") or damage.
    if (!in.atEnd())
        Reader::corrupt("het is langer dan een dossier van deze versie");
    // This runs only after the length check, so a file with extra bytes is refused before any
    // value is bounded.
    sanitizeRawBlocks(data);
}

void ConvertOldScenarioRecords(TMvarsData& data)
{
    for (int s = 1; s <= kScenarios; ++s) {
        // Each scenario is rebuilt by zeroing it and copying the shared ranges from its older
        // counterpart at the same offsets.
        auto* target = reinterpret_cast<unsigned char*>(&data.Scenarios[s]);
        const auto* source = reinterpret_cast<const unsigned char*>(&data.VorigeScenarios[s]);
        std::memset(target, 0, sizeof(TScenarioRecord));
        for (const FieldRange& f : kSharedScenarioFields)
            std::memcpy(target + f.offset, source + f.offset, f.size);
    }
}

std::string CaseFileName(std::string_view baseName, std::string_view extension)
{
    // An exact name wins; otherwise the folder is searched for a name that differs only in ASCII
    // case.
    const std::string exact = std::string(baseName) + "." + std::string(extension);
    std::error_code ec;
    const std::filesystem::path exactPath = FsPath(exact);
    if (std::filesystem::exists(exactPath, ec))
        return exact;
    const std::filesystem::path folder = exactPath.has_parent_path() ? exactPath.parent_path() : ".";
    const std::string wanted = LowerCaseAscii(exactPath.filename().string());
    std::filesystem::directory_iterator it(folder, ec);
    // When the folder cannot be listed, the exact name is returned, and a later read or write
    // reports the problem.
    if (ec)
        return exact;
    std::string best;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // Of several names that differ only in case, the lexicographically smallest is taken, so
        // the choice does not depend on listing order.
        if (LowerCaseAscii(name) == wanted && (best.empty() || name < best))
            best = name;
    }
    if (best.empty())
        return exact;
    return FromFsPath(folder / best);
}

void WriteCaseRecord(const TMvarsData& data, std::string_view baseName)
{
    // A case opened as "x.s22v" is saved back into that file, not into a second "x.S22V" beside it.
    WriteCaseRecordFile(data, CaseFileName(baseName, kCaseExtension));
}

void WriteCaseRecordFile(const TMvarsData& data, const std::string& fileName)
{
    std::string error;
    if (!WriteFileAtomically(fileName, CaseFileBytes(data), &error))
        throw CaseFileError("Het bestand kon niet worden geschreven: " + error);
}

CaseFileRead ReadCaseFile(std::string_view baseName, bool current)
{
    CaseFileRead read;
    // The current and previous editions use different extensions, and the name is resolved
    // case-insensitively.
    read.fileName = CaseFileName(baseName, current ? kCaseExtension : kPreviousCaseExtension);
    read.current = current;
    // Taken of the descriptor that is read, before the read: a change while it reads, or a name pointed elsewhere
    // for the read and back, makes the next check see a different file.
    std::string bytes;
    std::string error;
    // Cases are capped at kMaxCaseFileSize. A larger file gets the same damaged flag as corrupt
    // content, and any other failure is reported with its reason.
    switch (ReadFileLimited(read.fileName, kMaxCaseFileSize, bytes, &error, &read.signature)) {
    case ReadFileResult::Ok:
        break;
    case ReadFileResult::TooLarge:
        throw CaseFileError("Het bestand is te groot voor een dossier.", true);
    default:
        throw CaseFileError("Het bestand kon niet worden gelezen: " + error);
    }

    // ClearCaseRecord sets every byte, so the record needs no zeroing of its own.
    read.record = std::make_unique_for_overwrite<TMvarsData>();
    TMvarsData& record = *read.record;
    ClearCaseRecord(record);
    ReadCaseFileBytes(bytes, current, record);
    // The percentages held as scaled integers go back into their Ext fields; a stored 250 here
    // reads as 2.5.
    record.RentePercVordering = static_cast<Ext>(record.Getallen[getal::VorderingsRente]) / 100;
    record.OprentingsPerc = static_cast<Ext>(record.Getallen[getal::OprentPercentage]) / 100;
    record.WettelijkeRentePerc = static_cast<Ext>(record.Getallen[getal::WettelijkeRente]) / 100;
    record.DeelLangstlevendePerc = static_cast<Ext>(record.Getallen[getal::DeelLangstlevende]) / 1000;
    // For a previous-edition file, WettelijkeRentePerc is fixed at 2 instead of taken from its
    // numbers.
    if (!current)
        record.WettelijkeRentePerc = 2.0L;
    return read;
}

bool CaseFileUnchanged(const CaseFileRead& read, std::string_view baseName, bool current)
{
    // True only when the read gave a record of the same edition from a file that existed, the name
    // still resolves to the same file name, and that file's signature still matches.
    return read.record != nullptr && read.current == current && read.signature.exists &&
           CaseFileName(baseName, current ? kCaseExtension : kPreviousCaseExtension) == read.fileName &&
           FileSignatureOf(read.fileName) == read.signature;
}

void ReadCaseRecord(TMvarsData& data, std::string_view baseName, bool current)
{
    // Copies the record out of a fresh read; errors propagate as from ReadCaseFile.
    data = *ReadCaseFile(baseName, current).record;
}

int FileExistsOnDrive(std::string_view /*drive*/, std::string_view name)
{
    // A FIFO would block the open until someone writes to it.
    const int fd = ::open(FsPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Returns 0 when the name opens for reading, otherwise the errno of the failed open, so a file
    // that exists but cannot be read gives nonzero. The drive argument is not used.
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}
