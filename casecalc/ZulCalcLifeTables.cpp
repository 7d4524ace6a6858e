#include "casecalc/ZulCalcLifeTables.h"

#include "base/FileUtils.h"
#include "casecalc/CalcError.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTableData.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace {

using Row = std::array<Ext, 2>; // man, woman
using Table = std::vector<Row>;

// One table of the published series: used from fromYear on (until the next newer entry), its file name, its
// number of rows and whether its row is the floor (F) or the ceiling (R) of the age.
struct Entry
{
    std::int32_t fromYear;
    char fileLetter;
    std::int32_t fileYear;
    int rows;
    bool floorIndex;
};

// Newest first; the first entry whose fromYear is not above the year wins.
constexpr Entry kCohort[] = {
    {2022, 'q', 2022, 121, false}, {2021, 'q', 2021, 121, false}, {2020, 'q', 2020, 121, false},
    {2019, 'q', 2019, 121, false}, {2017, 'q', 2017, 100, false}, {2016, 'q', 2016, 100, false},
};
constexpr Entry kPeriod[] = {
    {2022, 'p', 2022, 121, false}, {2021, 'p', 2021, 121, false}, {2020, 'p', 2020, 121, false},
    {2019, 'p', 2019, 121, false}, {2017, 'p', 2017, 100, false}, {2016, 'p', 2016, 100, false},
};
constexpr Entry kStatistics[] = {
    {2022, 'c', 2022, 100, false}, {2021, 'c', 2021, 100, false}, {2020, 'c', 2020, 100, false},
    {2019, 'c', 2019, 100, false}, {2018, 'c', 2018, 100, false}, {2017, 'c', 2017, 100, false},
    {2016, 'c', 2016, 100, false}, {2015, 'c', 2015, 100, false}, {2014, 'c', 2014, 100, false},
    {2013, 'c', 2013, 100, false}, {2012, 'c', 2012, 100, false}, {2011, 'c', 2011, 100, false},
    {2010, 'c', 2010, 100, false},
};
constexpr Entry kTaxOffice[] = {
    {2022, 'b', 2022, 121, true}, {2021, 'b', 2021, 121, true},  {2020, 'b', 2020, 121, true},
    {2019, 'b', 2019, 121, true}, {2018, 'b', 2018, 100, false}, {2016, 'b', 2016, 100, false},
};
// "a" 2016-2018 is the same table as "p" 2016.
constexpr Entry kActuarial[] = {
    {2022, 'a', 2022, 121, true},  {2019, 'a', 2019, 121, true},  {2016, 'p', 2016, 100, false},
    {2013, 'a', 2013, 100, false}, {2007, 'a', 2007, 100, false}, {2002, 'a', 2002, 100, false},
    {1997, 'a', 1997, 100, false}, {1992, 'a', 1992, 100, false}, {1987, 'a', 1987, 100, false},
};

char lowerLetter(std::string_view letter)
{
    if (letter.empty())
        return 'b';
    const char c = letter.front();
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::span<const Entry> seriesFor(std::string_view letter)
{
    switch (lowerLetter(letter)) {
    case 'q':
        return kCohort;
    case 'p':
        return kPeriod;
    case 'c':
        return kStatistics;
    case 'b':
        return kTaxOffice;
    default:
        return kActuarial;
    }
}

std::string fileNameOf(const Entry& e)
{
    return "levenstafel_" + std::string(1, e.fileLetter) + std::to_string(e.fileYear) + ".csv";
}

// --- Reading a table text ---

[[noreturn]] void fail(const std::string& origin, int line, const std::string& what)
{
    throw CalcError("Fout in levenstafel " + origin + (line > 0 ? ", regel " + std::to_string(line) : "") + ": " +
                    what);
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Digits with at most one "." or ","; exact to the nearest extended value.
std::optional<Ext> parseDecimal(std::string_view s)
{
    if (s.empty() || s.size() > 30)
        return std::nullopt;
    Ext mantissa = 0;
    Ext scale = 1;
    bool point = false;
    int digits = 0;
    for (const char c : s) {
        if (c == '.' || c == ',') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            if (point)
                scale *= 10;
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || digits > 18)
        return std::nullopt;
    return mantissa / scale;
}

std::optional<int> parseAge(std::string_view s)
{
    if (s.empty() || s.size() > 3)
        return std::nullopt;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

Table parseTable(std::string_view text, int rows, const std::string& origin)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Table table;
    bool headerAllowed = true;
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        std::string_view fields[3];
        int n = 0;
        for (std::string_view rest = line;; ++n) {
            const std::size_t sep = rest.find(';');
            if (n < 3)
                fields[n] = trim(rest.substr(0, sep));
            if (sep == std::string_view::npos)
                break;
            rest = rest.substr(sep + 1);
        }
        ++n; // fields counted
        const std::optional<int> age = parseAge(fields[0]);
        if (!age && headerAllowed) {
            headerAllowed = false;
            continue;
        }
        headerAllowed = false;
        if (n != 3)
            fail(origin, lineNo, "verwacht drie velden \"leeftijd;man;vrouw\"");
        if (!age || *age != static_cast<int>(table.size()))
            fail(origin, lineNo, "verwacht leeftijd " + std::to_string(table.size()));
        if (static_cast<int>(table.size()) >= rows)
            fail(origin, lineNo,
                 "de tabel heeft meer dan " + std::to_string(rows) + " regels (leeftijd 0 tot en met " +
                     std::to_string(rows - 1) + ")");
        Row row{};
        for (int i = 0; i < 2; ++i) {
            const std::optional<Ext> v = parseDecimal(fields[i + 1]);
            if (!v || *v > 150)
                fail(origin, lineNo, "\"" + std::string(fields[i + 1]) + "\" is geen levensverwachting in jaren");
            row[static_cast<std::size_t>(i)] = *v;
        }
        table.push_back(row);
    }
    if (static_cast<int>(table.size()) != rows)
        fail(origin, 0,
             "de tabel heeft " + std::to_string(table.size()) + " regels, verwacht " + std::to_string(rows) +
                 " (leeftijd 0 tot en met " + std::to_string(rows - 1) + ")");
    return table;
}

int rowsOf(std::string_view text)
{
    // Built-in tables carry their own length; they were checked when they were added.
    int rows = 0;
    bool header = true;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (header && !parseAge(line.substr(0, line.find(';')))) {
            header = false;
            continue;
        }
        header = false;
        ++rows;
    }
    return rows;
}

// --- The tables in use ---

// Guards the built-in tables parsed so far and what every override folder read.
std::mutex s_mutex;

} // namespace

struct LifeTableFolder
{
    struct File
    {
        FileSignature signature;
        int rows;
        std::shared_ptr<const std::vector<std::array<Ext, 2>>> table;
    };
    std::filesystem::path dir;
    std::map<std::string, File> files; // by path
    std::map<std::string, FileSignature> looked; // every path looked up, with the state of the file used
};

namespace {

// The program's own table of a file name, parsed when it is first asked for (a case uses one or two of them); null
// when the program has none. Called with s_mutex held.
const Table* builtInTable(std::string_view fileName)
{
    static std::map<std::string, Table, std::less<>> parsed;
    if (const auto it = parsed.find(fileName); it != parsed.end())
        return &it->second;
    for (const EmbeddedLifeTable& t : EmbeddedLifeTables())
        if (t.fileName == fileName) {
            const std::string name(t.fileName);
            return &parsed.emplace(name, parseTable(t.text, rowsOf(t.text), name)).first->second;
        }
    return nullptr;
}

// The override table of a file name, read again when the file changed; null when there is none. Called with
// s_mutex held.
std::shared_ptr<const Table> overrideTable(LifeTableFolder* folder, const std::string& fileName, int rows)
{
    if (folder == nullptr || folder->dir.empty())
        return nullptr;
    const std::filesystem::path path = folder->dir / fileName;
    std::error_code ec;
    // Only a name that is not there means "no table of the user's": anything else under it is read or reported.
    const std::string key = path.string();
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        folder->looked.insert_or_assign(key, FileSignature{});
        return nullptr;
    }
    if (const auto it = folder->files.find(key); it != folder->files.end() && it->second.rows == rows &&
                                                 it->second.signature.exists &&
                                                 it->second.signature == FileSignatureOf(key)) {
        folder->looked.insert_or_assign(key, it->second.signature);
        return it->second.table;
    }
    // One bounded read of one descriptor, whose own signature says which state of the file was read.
    std::string text;
    std::string error;
    FileSignature signature;
    switch (ReadFileLimited(key, 1'000'000, text, &error, &signature)) {
    case ReadFileResult::Ok:
        break;
    case ReadFileResult::TooLarge:
        fail(key, 0, "het bestand is te groot voor een levenstafel");
    case ReadFileResult::NotRegularFile:
        fail(key, 0, "dit is geen gewoon bestand (maar bijvoorbeeld een map of pijp)");
    case ReadFileResult::Failed:
        fail(key, 0, "het bestand is niet te lezen (" + error + ")");
    }
    auto table = std::make_shared<const Table>(parseTable(text, rows, key));
    folder->files[key] = LifeTableFolder::File{signature, rows, table};
    folder->looked.insert_or_assign(key, signature);
    return table;
}

struct Resolved
{
    const Entry* entry = nullptr; // the table asked for; null: none applies
    const Entry* used = nullptr; // the table whose figures are used
    std::shared_ptr<const Table> overrideData;
    const Table* data = nullptr;
};

Resolved resolve(LifeTableFolder* folder, std::string_view letter, std::int32_t year)
{
    Resolved r;
    const std::span<const Entry> series = seriesFor(letter);
    std::size_t index = 0;
    while (index < series.size() && series[index].fromYear > year)
        ++index;
    if (index == series.size())
        return r;
    r.entry = &series[index];
    // From the table asked for toward newer ones: the first that the override folder or the program has.
    for (std::size_t i = index + 1; i-- > 0;) {
        const Entry& candidate = series[i];
        const std::string name = fileNameOf(candidate);
        if ((r.overrideData = overrideTable(folder, name, candidate.rows))) {
            r.used = &candidate;
            r.data = r.overrideData.get();
            return r;
        }
        if (const Table* builtIn = builtInTable(name)) {
            r.used = &candidate;
            r.data = builtIn;
            return r;
        }
    }
    return r;
}

} // namespace

LifeTableOverrides::LifeTableOverrides(const std::filesystem::path& dir)
    : m_folder(std::make_shared<LifeTableFolder>(LifeTableFolder{dir, {}, {}}))
{}

std::filesystem::path LifeTableOverrides::Dir() const { return m_folder ? m_folder->dir : std::filesystem::path(); }

LifeTableOverrides::Lookups LifeTableOverrides::LookedUp() const
{
    if (!m_folder)
        return {};
    const std::lock_guard lock(s_mutex);
    return {m_folder->looked.begin(), m_folder->looked.end()};
}

bool LifeTableOverrides::Unchanged(const Lookups& lookups)
{
    for (const auto& [name, signature] : lookups) {
        if (!signature.exists) {
            // As the lookup tells "none" (symlink_status's not_found, without building a path): any entry under
            // the name, even one that cannot be read, is a change.
            struct stat entry
            {};
            if (::lstat(name.c_str(), &entry) == 0 || (errno != ENOENT && errno != ENOTDIR))
                return false;
        } else if (FileSignatureOf(name) != signature) {
            return false;
        }
    }
    return true;
}

Ext LifeExpectancyForYear(const LifeTableOverrides& overrides, int sex, std::string_view letter, std::int32_t year,
                          Ext age)
{
    CheckRange("life-table sex index", sex, lvMan, lvVrouw);
    requireFinite(age, "age in the life table");
    const std::lock_guard lock(s_mutex);
    const Resolved r = resolve(overrides.Folder(), letter, year);
    if (!r.entry)
        return 0.0L;
    const int rows = r.entry->rows;
    // Every table is bounded by its own length. The 121-row "q" and "p" tables round the age up but still read
    // rows 100 to 120: bounding them at 99, as the 100-row tables are, would give everyone over 99 the
    // expectancy of a 99-year-old (2.121 years in place of 0.500 at 120).
    Ext bounded = age;
    if (age < 0)
        bounded = 0;
    else if (age > 120)
        bounded = rows == 121 ? 120 : 99;
    else if (age > 99 && rows == 100)
        bounded = 99;
    const std::int32_t row = r.entry->floorIndex ? truncToI32(bounded + 1e-5L) : truncToI32(std::ceil(bounded));
    CheckRange("life-table row", row, 0, std::min(rows, static_cast<int>(r.data->size())) - 1);
    return (*r.data)[static_cast<std::size_t>(row)][static_cast<std::size_t>(sex)];
}

std::string LifeTableName(std::string_view letter, std::int32_t year)
{
    const char c = letter.empty() ? '\0' : lowerLetter(letter);
    const std::string y = std::to_string(year);
    if (c == 'a' || c == 'p' || c == 'q') {
        const std::string cohort = "cohortlevensverwachting, prognosejaar ";
        const std::string period = "periodelevensverwachting, prognosejaar ";
        if (year >= 2021) {
            if (c == 'a')
                return year >= 2022 ? "AG GBMV Periodetafel 2015-2020" : "AG GBMV Periodetafel 2012-2017";
            return "AG prognosetafel 2020 " + (c == 'q' ? cohort : period) + y;
        }
        if (year >= 2019)
            return "AG prognosetafel 2018 " + (c == 'q' ? cohort : period) + y;
        if (year >= 2016)
            return std::string("AG prognosetafel 2014 ") +
                   (c == 'q' ? "cohortlevensverwachting" : "periodelevensverwachting");
        if (year >= 2013)
            return "AG GBM/GBV 2005-2010";
        if (year >= 2007)
            return "AG GBM/GBV 2000-2005";
        return "";
    }
    if (c == 'c') {
        if (year >= 2022)
            return "CBS 2020";
        if (year >= 2010)
            return "CBS " + std::to_string(year - 2);
        return "CBS ";
    }
    return "Belastingdienst " + y;
}

std::vector<std::string> LifeTableOverrides::Check() const
{
    const std::lock_guard lock(s_mutex);
    std::vector<std::string> problems;
    for (const char letter : {'q', 'p', 'c', 'b', 'a'})
        for (const Entry& e : seriesFor(std::string_view(&letter, 1))) {
            const std::string name = fileNameOf(e);
            if (std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(name) != std::string::npos; }))
                continue; // a table that serves two letters is checked once
            try {
                (void)overrideTable(Folder(), name, e.rows);
            } catch (const CalcError& error) {
                problems.emplace_back(error.what());
            }
        }
    return problems;
}

bool LifeTableIsApproximation(const LifeTableOverrides& overrides, std::string_view letter, std::int32_t year)
{
    const LifeTableSource s = LifeTableSourceFor(overrides, letter, year);
    if (!s.applies || s.fromOverride)
        return false;
    // A later table standing in, or a built-in table scaled through the published rows.
    return s.usedFile != s.tableFile || s.usedFile == "levenstafel_a2022.csv" || s.usedFile == "levenstafel_c2022.csv";
}

LifeTableSource LifeTableSourceFor(const LifeTableOverrides& overrides, std::string_view letter, std::int32_t year)
{
    const std::lock_guard lock(s_mutex);
    const Resolved r = resolve(overrides.Folder(), letter, year);
    LifeTableSource s;
    if (!r.entry)
        return s;
    s.applies = true;
    s.tableFile = fileNameOf(*r.entry);
    s.usedFile = r.used ? fileNameOf(*r.used) : std::string();
    s.fromOverride = r.overrideData != nullptr;
    s.rows = r.entry->rows;
    return s;
}
