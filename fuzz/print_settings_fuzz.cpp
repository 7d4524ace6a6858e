// The print-settings file: whatever it holds is read and applied to the print engine without overflow; the
// record written to a new file reads back as the same record, and the RTF writer takes it.

#include "fuzz/FuzzSupport.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "printing/core/WinRtf.h"

#include <filesystem>
#include <memory>
#include <tuple>

namespace {

constexpr const char* kHarness = "print_settings";

auto fields(const PrintSettings& s)
{
    return std::tie(s.HetFont, s.RKopIB, s.RKopVB, s.Wysiwyg, s.Nihilprint, s.EuroSymbool, s.GuldenSymbool, s.RasterZ,
                    s.LinkerM, s.BovenM, s.OnderM, s.StandaardGr, s.Kop1Gr, s.Kop2Gr, s.SubKopGr, s.PaginaKopGr,
                    s.LijnSoort, s.LijnOnderGetal, s.Kop1Vet, s.Kop2Vet, s.SubKopVet, s.PaginaKopVet, s.Kop1Cursief,
                    s.Kop2Cursief, s.SubKopCursief, s.PaginaKopCursief, s.Kop1Onderstreept, s.Kop2Onderstreept,
                    s.SubKopOnderstreept, s.PaginaKopOnderstreept, s.SubKopRechts, s.SubKopKapitaal, s.ValSymAfdruk,
                    s.NulAfdruk, s.KantNaamErboven);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetUpOnce();
    TPrintEngine engine;
    // The default heading is read from the file; every input starts from the program's own.
    StoredPrintSettings stored;
    stored.Folder = FuzzScratchDir().string();
    stored.FileName = "bron.prs";
    FuzzWriteFile(FuzzScratchDir() / "bron.prs", std::string_view(reinterpret_cast<const char*>(data), size));
    WinPrinterLees(stored);
    engine.Settings = stored.Settings;
    WinPrinterCalc(engine);
    const PrintSettings first = stored.Settings;

    TWinRtf rtf;
    rtf.SetSettings(first);
    rtf.SetLayout(RtfMetrics{120, 240, 240, 240}, 6, 4, false);
    rtf.SetSink([](const std::string&) {});
    rtf.StartDocument();
    rtf.SpacingLine();
    for (char code : {1, 6, 29, 30, 31})
        rtf.AddStyleCode(code);
    rtf.WriteHeader({"Kop"}, 4);

    stored.FileName = "kopie.prs";
    std::error_code ec;
    std::filesystem::remove(FuzzScratchDir() / "kopie.prs", ec);
    WritePrintSettingsFile(stored);
    WinPrinterLees(stored);
    FUZZ_CHECK(kHarness, fields(stored.Settings) == fields(first), "the written settings read back otherwise");
    return 0;
}
