// The life-table override reader: a file either gives exactly the figures its lines say, or is refused with a
// CalcError that names the file (and the line, where one is at fault). Never garbage.
//
// The input is the text of an override file; it stands in for a 121-row table ("q" 2022) and a 100-row table
// ("c" 2022). The figures are checked against a plain reading of the same lines.

#include "casecalc/CalcError.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr const char* kHarness = "lifetable";

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A field as a number by the C library: digits with at most one point or comma, at most 18 digits.
std::optional<long double> number(std::string_view field)
{
    const std::string f(trim(field));
    if (f.empty() || f.size() > 30 || f.find_first_not_of("0123456789.,") != std::string::npos)
        return std::nullopt;
    std::string dotted = f;
    int points = 0;
    int digits = 0;
    for (char& c : dotted) {
        if (c == ',' || c == '.') {
            c = '.';
            ++points;
        } else {
            ++digits;
        }
    }
    if (points > 1 || digits == 0 || digits > 18)
        return std::nullopt;
    return std::strtold(dotted.c_str(), nullptr);
}

// The figures of the data lines of a text that a table must accept: comments, blank lines and one leading
// header skipped. Empty when the lines are not all "age;man;woman" in order.
std::vector<std::pair<long double, long double>> plainReading(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::pair<long double, long double>> rows;
    bool first = true;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> fields;
        for (std::size_t start = 0;;) {
            const std::size_t sep = line.find(';', start);
            fields.push_back(line.substr(start, sep == std::string_view::npos ? sep : sep - start));
            if (sep == std::string_view::npos)
                break;
            start = sep + 1;
        }
        const std::string age(trim(fields[0]));
        const bool isAge = !age.empty() && age.size() <= 3 && age.find_first_not_of("0123456789") == std::string::npos;
        if (first && !isAge) {
            first = false;
            continue;
        }
        first = false;
        if (fields.size() != 3 || !isAge || std::stoi(age) != static_cast<int>(rows.size()))
            return {};
        const auto man = number(fields[1]);
        const auto woman = number(fields[2]);
        if (!man || !woman || *man > 150 || *woman > 150)
            return {};
        rows.emplace_back(*man, *woman);
    }
    return rows;
}

void check(const LifeTableOverrides& tables, const std::filesystem::path& file, std::string_view letter, int rows,
           const std::vector<std::pair<long double, long double>>& plain)
{
    const bool good = static_cast<int>(plain.size()) == rows;
    try {
        for (int age = 0; age < rows; ++age) {
            const Ext man = LifeExpectancyForYear(tables, lvMan, letter, 2022, age);
            const Ext woman = LifeExpectancyForYear(tables, lvVrouw, letter, 2022, age);
            FUZZ_CHECK(kHarness, good, "a table the lines do not make was accepted");
            const auto& want = plain[static_cast<std::size_t>(age)];
            FUZZ_CHECK(kHarness,
                       std::fabs(man - want.first) <= 1e-15L * (1 + want.first) &&
                           std::fabs(woman - want.second) <= 1e-15L * (1 + want.second),
                       "age " + std::to_string(age) + " reads other figures than its line holds");
        }
    } catch (const CalcError& e) {
        const std::string what = e.what();
        FUZZ_CHECK(kHarness, !good, "a good table was refused: " + what);
        FUZZ_CHECK(kHarness, what.starts_with("Fout in levenstafel " + file.string()), what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetUpOnce();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path dir = FuzzScratchDir() / "tafels";
    std::filesystem::create_directories(dir);
    const std::filesystem::path q = dir / "levenstafel_q2022.csv";
    const std::filesystem::path c = dir / "levenstafel_c2022.csv";
    FuzzWriteFile(q, text);
    FuzzWriteFile(c, text);
    // A folder of its own has read nothing before, so each input is read afresh.
    const LifeTableOverrides tables(dir);
    const auto plain = plainReading(text);
    check(tables, q, "q", 121, plain);
    check(tables, c, "c", 100, plain);
    return 0;
}
