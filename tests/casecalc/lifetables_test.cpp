/*
 * Checks the life-expectancy lookup against the built-in tables and against folders of CSV tables
 * that replace them. A letter and a year pick a table slot and the file actually read. The slot's
 * row count decides how an age is rounded to a row, and values come back exactly as published. The
 * LifeTables fixture starts every test from the built-in tables through a default
 * LifeTableOverrides. writeTable makes an override file with a comment line and a header, so the
 * row for age N is file line N + 3, and a broken or non-regular override file must raise a Dutch
 * CalcError that names it while other tables keep working.
 */
#include "casecalc/ZulCalcLifeTables.h"

#include "casecalc/CalcError.h"
#include "tests/casecalc/casefixture.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sys/stat.h>

using ::testing::HasSubstr;

namespace {

// The built-in tables, unless a test gives `tables` a folder of its own.
class LifeTables : public CaseTest
{
protected:
    // Built by default, it reads only the built-in tables; assigning {} later returns to them.
    LifeTableOverrides tables;
};

// A table file of `rows` rows, every value `value` except the row `special`.
void writeTable(const std::filesystem::path& file, int rows, const std::string& value, int special = -1,
                const std::string& specialValue = "")
{
    // Binary, so the "\r\n" line ends reach the file as written.
    std::ofstream out(file, std::ios::binary);
    out << "# test table\r\nleeftijd;man;vrouw\r\n";
    for (int age = 0; age < rows; ++age) {
        // special defaults to -1, an age no row has, so every row then takes value.
        const std::string& v = age == special ? specialValue : value;
        // Age, then the same value for man and woman.
        out << age << ';' << v << ';' << v << "\r\n";
    }
}

} // namespace

TEST_F(LifeTables, PublishedRowsComeOutExactly)
{
    struct Case
    {
        const char* letter;
        Ext age;
        Ext man, woman;
    };
    // The empty letter reads the tax office table: its age 65 matches the "b" row.
    const Case kCases[] = {
        // AG Prognosetafel AG2020, cohort, prognosis year 2022
        {"q", 0, 89.368L, 91.792L},
        {"q", 40, 45.654L, 48.479L},
        {"q", 65, 20.128L, 22.974L},
        {"q", 99, 2.121L, 2.162L},
        {"q", 120, 0.500L, 0.500L},
        // AG2020, period 2022
        {"p", 0, 80.790L, 83.942L},
        {"p", 40, 41.578L, 44.570L},
        {"p", 65, 18.996L, 21.607L},
        {"p", 99, 2.126L, 2.160L},
        {"p", 120, 0.500L, 0.500L},
        // tax office 2022
        {"b", 0, 80.79L, 83.94L},
        {"b", 40, 41.58L, 44.57L},
        {"b", 65, 19.00L, 21.61L},
        {"b", 99, 2.13L, 2.16L},
        {"b", 120, 0.50L, 0.50L},
        {"", 65, 19.00L, 21.61L},
        // AG GBMV Periodetafel 2015-2020 and CBS 2020 (approximated tables; these rows are published)
        {"a", 0, 80.076L, 83.314L},
        {"a", 40, 41.080L, 44.024L},
        {"a", 65, 18.532L, 21.049L},
        {"a", 99, 1.933L, 2.067L},
        {"a", 120, 0, 0},
        {"c", 0, 79.670L, 83.080L},
        {"c", 40, 41.160L, 44.310L},
        {"c", 65, 18.520L, 21.150L},
        {"c", 99, 1.990L, 2.120L},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.letter) + " " + std::to_string(static_cast<int>(c.age)));
        // Compared with ==, so the decimal text of a table must turn into exactly the long double
        // of the literal.
        EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, c.letter, 2022, c.age), c.man);
        EXPECT_EQ(LifeExpectancyForYear(tables, lvVrouw, c.letter, 2022, c.age), c.woman);
    }
}

TEST_F(LifeTables, RowIndexBoundsAndRounding)
{
    const auto q = [this](Ext age) { return LifeExpectancyForYear(tables, lvMan, "q", 2022, age); };
    const auto b = [this](Ext age) { return LifeExpectancyForYear(tables, lvMan, "b", 2022, age); };
    const auto c = [this](Ext age) { return LifeExpectancyForYear(tables, lvMan, "c", 2022, age); };
    // Letters are read without regard to case.
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "Q", 2022, 65), q(65));
    EXPECT_EQ(q(65.2L), q(66)) << "q rounds the age up";
    EXPECT_EQ(b(65.2L), b(65)) << "121-row b rounds down";
    EXPECT_EQ(c(65.2L), c(66)) << "100-row tables round up";
    // Ages past the last row read the last row: 130 reads row 120.
    EXPECT_EQ(q(130), q(120));
    EXPECT_EQ(q(105), 1.563L) << "121-row q tables read beyond row 99";
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "p", 2022, 99.5L), 2.004L)
        << "rounded up to row 100, not bounded at 99";
    // 100-row tables stop at row 99.
    EXPECT_EQ(c(130), c(99));
    EXPECT_EQ(c(105), c(99));
    // Negative ages read row 0.
    EXPECT_EQ(q(-3), q(0));
    EXPECT_EQ(b(-0.5L), b(0));
    // 64.999999 + 0.00001 = 65.000009, which floors to 65.
    EXPECT_EQ(b(64.999999L), b(65)) << "floor after adding 1e-5";

    // Only lvMan and lvVrouw are sex indexes; 2, -1 and a NaN age each throw a RangeError.
    EXPECT_THAT(messageOf<RangeError>([this] { (void)LifeExpectancyForYear(tables, 2, "q", 2022, 65); }),
                HasSubstr("sex index 2"));
    EXPECT_THROW((void)LifeExpectancyForYear(tables, -1, "q", 2022, 65), RangeError);
    EXPECT_THROW((void)LifeExpectancyForYear(tables, lvMan, "q", 2022, std::numeric_limits<Ext>::quiet_NaN()),
                 RangeError);
}

TEST_F(LifeTables, TableByYear)
{
    struct Case
    {
        const char* letter;
        std::int32_t year;
        bool applies;
        const char* tableFile;
        const char* usedFile;
        int rows;
    };
    // tableFile is the slot for the year, usedFile the file actually read, and rows the slot's row
    // count: q 2018 falls in a 100-row slot but reads levenstafel_q2021.csv, so ages round as in a
    // 100-row table. applies is false before a letter's first slot.
    const Case kCases[] = {
        {"q", 2030, true, "levenstafel_q2022.csv", "levenstafel_q2022.csv", 121},
        {"q", 2021, true, "levenstafel_q2021.csv", "levenstafel_q2021.csv", 121},
        {"q", 2019, true, "levenstafel_q2019.csv", "levenstafel_q2021.csv", 121},
        {"q", 2018, true, "levenstafel_q2017.csv", "levenstafel_q2021.csv", 100},
        {"q", 2015, false, "", "", 0},
        {"p", 2016, true, "levenstafel_p2016.csv", "levenstafel_p2021.csv", 100},
        {"p", 2015, false, "", "", 0},
        {"c", 2010, true, "levenstafel_c2010.csv", "levenstafel_c2022.csv", 100},
        {"c", 2009, false, "", "", 0},
        {"", 2021, true, "levenstafel_b2021.csv", "levenstafel_b2021.csv", 121},
        {"b", 2018, true, "levenstafel_b2018.csv", "levenstafel_b2021.csv", 100},
        {"b", 2017, true, "levenstafel_b2016.csv", "levenstafel_b2021.csv", 100},
        {"b", 2015, false, "", "", 0},
        {"a", 2020, true, "levenstafel_a2019.csv", "levenstafel_a2022.csv", 121},
        {"a", 2017, true, "levenstafel_p2016.csv", "levenstafel_a2022.csv", 100},
        {"a", 2015, true, "levenstafel_a2013.csv", "levenstafel_a2022.csv", 100},
        {"x", 1987, true, "levenstafel_a1987.csv", "levenstafel_a2022.csv", 100},
        {"a", 1986, false, "", "", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.letter) + " " + std::to_string(c.year));
        const LifeTableSource s = LifeTableSourceFor(tables, c.letter, c.year);
        EXPECT_EQ(s.applies, c.applies);
        EXPECT_EQ(s.tableFile, c.tableFile);
        EXPECT_EQ(s.usedFile, c.usedFile);
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_FALSE(s.fromOverride);
        // A positive value comes back exactly when the table applies.
        const Ext value = LifeExpectancyForYear(tables, lvVrouw, c.letter, c.year, 65);
        EXPECT_EQ(value > 0, c.applies);
    }
    // "a" 2015 reads the 2013-2015 slot: a 100-row table, so the age is rounded up.
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "a", 2015, 65.2L),
              LifeExpectancyForYear(tables, lvMan, "a", 2022, 66));
    // The letter "x" reads the "a" tables: 18.532 is a's published value at age 65.
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "x", 2022, 65), 18.532L);
}

TEST_F(LifeTables, CurrentYearComesFromTheFiscalParameters)
{
    const auto data = std::make_unique<TMvarsData>();
    CalcContext context;
    const CaseCalc calc{*data, context};
    // The year comes from context.fiscal: for 2015 "b" has no table and gives 0, for 2022 it gives
    // the published 19.00.
    LoadFiscalYear(context.fiscal, 2015);
    EXPECT_EQ(calc.LifeExpectancy(lvMan, "b", 65), 0.0L);
    LoadFiscalYear(context.fiscal, 2022);
    EXPECT_EQ(calc.LifeExpectancy(lvMan, "b", 65), 19.00L);
}

TEST_F(LifeTables, Names)
{
    struct Case
    {
        const char* letter;
        std::int32_t year;
        const char* name;
    };
    const Case kCases[] = {
        {"q", 2022, "AG prognosetafel 2020 cohortlevensverwachting, prognosejaar 2022"},
        {"Q", 2025, "AG prognosetafel 2020 cohortlevensverwachting, prognosejaar 2025"},
        {"p", 2022, "AG prognosetafel 2020 periodelevensverwachting, prognosejaar 2022"},
        {"a", 2022, "AG GBMV Periodetafel 2015-2020"},
        {"q", 2021, "AG prognosetafel 2020 cohortlevensverwachting, prognosejaar 2021"},
        {"A", 2021, "AG GBMV Periodetafel 2012-2017"},
        {"q", 2020, "AG prognosetafel 2018 cohortlevensverwachting, prognosejaar 2020"},
        {"p", 2019, "AG prognosetafel 2018 periodelevensverwachting, prognosejaar 2019"},
        {"a", 2019, "AG prognosetafel 2018 periodelevensverwachting, prognosejaar 2019"},
        {"q", 2018, "AG prognosetafel 2014 cohortlevensverwachting"},
        {"a", 2016, "AG prognosetafel 2014 periodelevensverwachting"},
        {"p", 2015, "AG GBM/GBV 2005-2010"},
        {"a", 2013, "AG GBM/GBV 2005-2010"},
        {"a", 2012, "AG GBM/GBV 2000-2005"},
        {"q", 2007, "AG GBM/GBV 2000-2005"},
        {"a", 2006, ""},
        {"c", 2010, "CBS 2008"},
        {"C", 2021, "CBS 2019"},
        {"c", 2022, "CBS 2020"},
        {"c", 2030, "CBS 2020"},
        {"c", 2009, "CBS "},
        {"b", 2022, "Belastingdienst 2022"},
        {"", 2021, "Belastingdienst 2021"},
        {"x", 2022, "Belastingdienst 2022"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.letter) + " " + std::to_string(c.year));
        // Names depend on both letter and year, with the letter read without regard to case.
        EXPECT_EQ(LifeTableName(c.letter, c.year), c.name);
    }
}

TEST_F(LifeTables, OverrideFolderReplacesBuiltInAndMissingTables)
{
    testsupport::TempDir dir;
    // Row 65 holds "30,25", written with a decimal comma; every other row holds 1.500.
    writeTable(dir.path() / "levenstafel_q2022.csv", 121, "1.500", 65, "30,25");
    // A 100-row file for the b2018 slot, which otherwise reads the built-in levenstafel_b2021.csv.
    writeTable(dir.path() / "levenstafel_b2018.csv", 100, "2.000");
    tables = LifeTableOverrides(dir.path());
    EXPECT_EQ(tables.Dir(), dir.path());

    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "q", 2022, 65), 30.25L) << "decimal comma accepted";
    EXPECT_EQ(LifeExpectancyForYear(tables, lvVrouw, "q", 2022, 64), 1.5L);
    EXPECT_TRUE(LifeTableSourceFor(tables, "q", 2022).fromOverride);
    // A year without a file of its own falls back to the nearest later table, here the replaced one.
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "q", 2030, 65), 30.25L);
    EXPECT_NE(LifeExpectancyForYear(tables, lvMan, "q", 2021, 65), 30.25L) << "q2021 is built in";

    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "b", 2018, 65), 2.0L);
    EXPECT_EQ(LifeTableSourceFor(tables, "b", 2018).usedFile, "levenstafel_b2018.csv");
    EXPECT_EQ(LifeTableSourceFor(tables, "b", 2019).usedFile, "levenstafel_b2021.csv") << "b2019 is missing";
    // A slot with no override file reads its built-in fallback, not the override folder.
    EXPECT_FALSE(LifeTableSourceFor(tables, "b", 2019).fromOverride);

    // A changed file is read again.
    writeTable(dir.path() / "levenstafel_q2022.csv", 121, "1.5000", 65, "31.5");
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "q", 2022, 65), 31.5L);

    // An empty overrides object brings back the published 20.128.
    tables = {};
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "q", 2022, 65), 20.128L);
}

TEST_F(LifeTables, BrokenOverrideFileIsReportedNotUsed)
{
    testsupport::TempDir dir;
    tables = LifeTableOverrides(dir.path());
    struct Case
    {
        const char* name;
        int rows;
        std::string value;
        int special;
        std::string specialValue;
        const char* message;
    };
    const Case kCases[] = {
        {"too few rows", 120, "1.5", -1, "", "de tabel heeft 120 regels, verwacht 121"},
        {"too many rows", 122, "1.5", -1, "", "regel 124: de tabel heeft meer dan 121 regels"},
        {"not a number", 121, "1.5", 10, "abc", "regel 13: \"abc\" is geen levensverwachting in jaren"},
        {"negative", 121, "1.5", 10, "-1", "\"-1\" is geen levensverwachting"},
        {"four fields", 121, "1.5", 7, "1;1", "regel 10: verwacht drie velden"},
        {"empty field", 121, "1.5", 3, "", "regel 6: \"\" is geen levensverwachting"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same p2022 file, so every lookup meets a freshly broken table.
        writeTable(dir.path() / "levenstafel_p2022.csv", c.rows, c.value, c.special, c.specialValue);
        const std::string msg =
            messageOf<CalcError>([this] { (void)LifeExpectancyForYear(tables, lvMan, "p", 2022, 65); });
        EXPECT_THAT(msg, HasSubstr("Fout in levenstafel "));
        EXPECT_THAT(msg, HasSubstr("levenstafel_p2022.csv"));
        EXPECT_THAT(msg, HasSubstr(c.message));
    }
    {
        std::ofstream out(dir.path() / "levenstafel_p2022.csv", std::ios::binary);
        out << "0;1;1\n2;1;1\n";
    }
    EXPECT_THAT(messageOf<CalcError>([this] { (void)LifeExpectancyForYear(tables, lvMan, "p", 2022, 65); }),
                HasSubstr("regel 2: verwacht leeftijd 1"));
    // Other tables are not affected.
    EXPECT_EQ(LifeExpectancyForYear(tables, lvMan, "q", 2022, 65), 20.128L);
}

// The folder belongs to the context a calculation is given: another context, the program's among them, keeps the
// built-in tables, and a copy of the context (a report's, a chart's) reads the same folder.
TEST_F(LifeTables, TheOverrideFolderIsTheContexts)
{
    testsupport::TempDir dir;
    writeTable(dir.path() / "levenstafel_b2022.csv", 121, "12.5");
    const auto data = std::make_unique<TMvarsData>();
    CalcContext own;
    own.lifeTables = LifeTableOverrides(dir.path());
    // The copy reads the same folder as own; a fresh context and the program's CurrentCalc() read
    // the built-in 19.00.
    CalcContext copy = own;
    CalcContext other;
    EXPECT_EQ((CaseCalc{*data, own}.LifeExpectancy(lvMan, "b", 65)), 12.5L);
    EXPECT_EQ((CaseCalc{*data, copy}.LifeExpectancy(lvMan, "b", 65)), 12.5L);
    EXPECT_EQ((CaseCalc{*data, other}.LifeExpectancy(lvMan, "b", 65)), 19.00L);
    EXPECT_EQ((CaseCalc{*data, CurrentCalc()}.LifeExpectancy(lvMan, "b", 65)), 19.00L);
}

// Under a life table's name only a readable regular file is a table: a FIFO (never waited for), a folder or a
// link to nothing is reported in Dutch, not passed over for the built-in table.
TEST_F(LifeTables, AnOverrideNameThatIsNoRegularFileIsReported)
{
    testsupport::TempDir dir;
    tables = LifeTableOverrides(dir.path());
    // The three names are a FIFO, a folder and a link to the missing weg.csv.
    ASSERT_EQ(::mkfifo((dir.path() / "levenstafel_b2022.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "levenstafel_q2022.csv");
    std::filesystem::create_symlink(dir.path() / "weg.csv", dir.path() / "levenstafel_p2022.csv");
    struct Case
    {
        const char* letter;
        const char* message;
    };
    // The dangling link is reported as unreadable, the FIFO and the folder as not being regular
    // files.
    const Case kCases[] = {
        {"b", "levenstafel_b2022.csv: dit is geen gewoon bestand"},
        {"q", "levenstafel_q2022.csv: dit is geen gewoon bestand"},
        {"p", "levenstafel_p2022.csv: het bestand is niet te lezen"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.letter);
        const std::string msg =
            messageOf<CalcError>([&] { (void)LifeExpectancyForYear(tables, lvMan, c.letter, 2022, 65); });
        EXPECT_THAT(msg, HasSubstr("Fout in levenstafel "));
        EXPECT_THAT(msg, HasSubstr(c.message));
    }
}
