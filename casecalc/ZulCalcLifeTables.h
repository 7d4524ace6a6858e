#pragma once

#include "base/FileUtils.h"
#include "base/numeric.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Remaining life expectancy from published Dutch life tables, by sex, table letter, year and age.
// Letters (case-insensitive, first character): "q" AG cohort prognosis, "p" AG period prognosis, "c" national
// statistics office, "b" or empty tax office, "a" and any other letter AG period tables.
//
// Each table is a text file "levenstafel_<letter><year>.csv" of lines "age;man;woman" (years of remaining life,
// decimal point or comma; "#" lines are comments; an optional header line). The program carries some of them
// (casecalc/data/). A file of that name in the override folder replaces the built-in table; the year is the
// first year of the table's range (a2013 serves 2013-2015, q2017 serves 2017-2018, b2016 serves 2016-2017,
// a2019 serves 2019-2021; "a" 2016-2018 is p2016). A table that is neither built in nor in the override folder
// is replaced by the nearest later table of its letter that is.
// Tested in tests/casecalc/lifetables_test.cpp.

struct LifeTableFolder;

// The folder whose "levenstafel_*.csv" files replace the built-in tables, with the tables read from it (a file is read
// again when it changed). Part of the context a calculation is given (CalcContext::lifeTables). A default one has no
// folder: the built-in tables only. Copies share the folder and what was read from it.
class LifeTableOverrides
{
public:
    constexpr LifeTableOverrides() = default;
    explicit LifeTableOverrides(const std::filesystem::path& dir);

    // Empty when there is none.
    [[nodiscard]] std::filesystem::path Dir() const;
    // Reads every table file of the folder; the Dutch message (file and line) of each that cannot be used.
    [[nodiscard]] std::vector<std::string> Check() const;
    // The folder and its tables read so far, for the routines below; null without a folder.
    [[nodiscard]] LifeTableFolder* Folder() const { return m_folder.get(); }

    // Every file name looked up in the folder so far, with the state of the file the lookup used (exists false:
    // there was none, so the built-in table served). A calculation run before gives the same figures again while
    // Unchanged holds for what this gave after it. Empty without a folder.
    using Lookups = std::vector<std::pair<std::string, FileSignature>>;
    [[nodiscard]] Lookups LookedUp() const;
    // Whether every file of `lookups` is there as it was, and every name that had none still has none.
    [[nodiscard]] static bool Unchanged(const Lookups& lookups);

private:
    std::shared_ptr<LifeTableFolder> m_folder;
};

// Sex index: 0 man, 1 woman.
inline constexpr int lvMan = 0;
inline constexpr int lvVrouw = 1;

// The value of the table chosen by letter and year at the row for `age` (rounded up for the 100-row tables and
// the "q" and "p" tables, down for the other 121-row tables; bounded to the table). 0 where no table applies
// ("q", "p", "b" before 2016, "c" before 2010, "a" before 1987). Throws RangeError for a sex other than 0 or 1
// or an age that is not finite, and CalcError when an override file is broken.
[[nodiscard]] Ext LifeExpectancyForYear(const LifeTableOverrides& overrides, int sex, std::string_view letter,
                                        std::int32_t year, Ext age);

// The display name of the table in force for a letter and year, as the reports print it.
[[nodiscard]] std::string LifeTableName(std::string_view letter, std::int32_t year);

// Where the figures for a letter and year come from.
struct LifeTableSource
{
    bool applies = false; // false: no table for that year; the life expectancy is 0
    std::string tableFile; // the file name the table has ("levenstafel_q2019.csv")
    std::string usedFile; // the file whose figures are used (a later table when tableFile is missing)
    bool fromOverride = false; // usedFile is read from the override folder
    int rows = 0; // 100 or 121
};
[[nodiscard]] LifeTableSource LifeTableSourceFor(const LifeTableOverrides& overrides, std::string_view letter,
                                                 std::int32_t year);
// Whether the figures for a letter and year are the program's approximation: a built-in table scaled through
// the published rows ("a" and "c" 2022) or a later table standing in for one the program lacks.
[[nodiscard]] bool LifeTableIsApproximation(const LifeTableOverrides& overrides, std::string_view letter,
                                            std::int32_t year);
