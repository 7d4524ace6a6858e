// Writes the seed cases of the case-file and calculation corpora: the test kit's realistic case in its
// variants, one case per testament letter, a single parent, an empty case and a previous-edition file.
// Usage: fuzz_seed_cases <folder>

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"
#include "tests/tools/SampleCase.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kFormResultsSize = 2 * 10 * 616;

void write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void realistic(const char* mode, bool interestSearch)
{
    LoadRealisticCase(mode);
    AddSampleScenarios(interestSearch);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);

    ClearCase();
    Str40[str40::Berekeningsdatum].clear();
    write(dir, "empty.S22V", CaseFileBytes(Mvars));

    for (const char* mode : {"t", "v", "n"}) {
        realistic(mode, false);
        write(dir, std::string("realistic_") + mode + ".S22V", CaseFileBytes(Mvars));
    }
    realistic("t", true);
    Str40[str40::Berekeningsdatum] = "01072032";
    write(dir, "future_interest_search.S22V", CaseFileBytes(Mvars));

    for (const char* letter : {"W", "Z", "G", "O", "V", "T", "A", "I", "P"}) {
        realistic("t", false);
        for (int s = 1; s <= kScenarios; ++s) {
            Scenarios[s].TestamentLetter = letter;
            Scenarios[s].TestamentCode = TestamentCodeOf(letter);
        }
        write(dir, std::string("letter_") + letter + ".S22V", CaseFileBytes(Mvars));
    }

    realistic("t", false);
    Str40[str40::NaamOuder2].clear(); // parent 2: name and birth date
    Str40[str40::GebDatumOuder2].clear();
    Kinderen[3].ErftVan = 0;
    write(dir, "single_parent.S22V", CaseFileBytes(Mvars));

    // The previous edition has the same blocks without the form results; its scenarios lie at the same offsets.
    realistic("t", false);
    const std::string current = CaseFileBytes(Mvars);
    write(dir, "previous_edition.S21V", current.substr(0, current.size() - kFormResultsSize));
    return 0;
}
