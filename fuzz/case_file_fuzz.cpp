// The case-file reader: any bytes either load or are refused with CaseFileError leaving the program-wide case
// byte for byte as it was; a loaded case written and read again gives the same bytes.

#include "base/FileUtils.h"
#include "casecalc/ZulIO.h"
#include "fuzz/FuzzSupport.h"
#include "programcase/ProgramCase.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char* kHarness = "case_file";

std::string image(const TMvarsData& d) { return {reinterpret_cast<const char*>(&d), sizeof d}; }

// Loads `bytes` as a file of the edition; true when it loaded. A refusal must leave the case as it was.
bool load(std::string_view bytes, bool current)
{
    const std::filesystem::path base = FuzzScratchDir() / "dossier";
    FuzzWriteFile(base.string() + (current ? ".S22V" : ".S21V"), bytes);
    const std::string before = image(Mvars);
    try {
        LoadCase(FromFsPath(base), "", current);
        return true;
    } catch (const CaseFileError& e) {
        FUZZ_CHECK(kHarness, image(Mvars) == before, std::string("a refused file changed the case: ") + e.what());
        FUZZ_CHECK(kHarness, std::string_view(e.what()).starts_with("Het bestand is "), e.what());
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetUpOnce();
    static const std::chrono::milliseconds limit = FuzzTimeLimit(std::chrono::milliseconds(2000));
    const auto start = FuzzCpuTime();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A case of some earlier input stays in place, so refusals are checked against a case with content.
    int editions = 0;
    for (const bool current : {true, false}) {
        if (!load(bytes, current))
            continue;
        ++editions;
        const std::string saved = CaseFileBytes(Mvars);
        FUZZ_CHECK(kHarness, load(saved, true), "a saved case does not load");
        FUZZ_CHECK(kHarness, CaseFileBytes(Mvars) == saved, "save, load and save again gives other bytes");
    }
    // The layouts differ in length by more than all texts can make up: no file is a case of both editions.
    FUZZ_CHECK(kHarness, editions < 2, "the same bytes load as both editions");
    const auto elapsed = FuzzCpuTime() - start;
    FUZZ_CHECK(kHarness, elapsed < limit, "took " + std::to_string(elapsed.count()) + " ms of processor time");
    return 0;
}
