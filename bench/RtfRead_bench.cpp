// The time of reading a large RTF file into the editor's document: paragraphs of plain text with a bold word and
// a coloured word in each, as long reports are, up to the reader's byte limit; one-letter paragraphs up to its
// paragraph limit (the most work per byte), in the body and in the page header; the other worst shapes at the
// limits; and what the editor writes of as many one-letter paragraphs as it takes, read again. Goal: a file at the limits in
// under a second in a Release build.

#include "printing/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// An RTF text of about `bytes` bytes.
std::string LargeRtf(std::size_t bytes)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}\\paperw11909\\paperh16834\\margl1200\\margr1200\n";
    const std::string paragraph = "\\pard\\tx5040\\tqr\\tx6240 Vrijstelling kind {\\b vet} en {\\cf1 rood}\\tab "
                                  "\\'80\\tab 1.234 tekst van een lange regel in het rapport\\par\n";
    rtf.reserve(bytes + paragraph.size() + 2);
    while (rtf.size() + paragraph.size() + 1 < bytes)
        rtf += paragraph;
    rtf += "}";
    return rtf;
}

// `count` one-letter paragraphs, in the body or in the page header.
std::string ShortParagraphs(std::size_t count, bool inHeader)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
    if (inHeader)
        rtf += "{\\header ";
    const std::string paragraph = "a\\par\n";
    rtf.reserve(rtf.size() + count * paragraph.size() + 2);
    for (std::size_t i = 0; i < count; ++i)
        rtf += paragraph;
    rtf += inHeader ? "}}" : "}";
    return rtf;
}

void Read(benchmark::State& state, const std::string& rtf)
{
    for (auto _ : state) {
        RtfContent content;
        std::string error;
        if (!ReadRtf(rtf, content, &error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(content.body.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rtf.size()));
}

// The largest case stays just under the reader's limit.
std::size_t Size(const benchmark::State& state)
{
    return std::min(static_cast<std::size_t>(state.range(0)) << 20, RtfMaxBytes - (64u << 10));
}

void ReadLargeRtf(benchmark::State& state) { Read(state, LargeRtf(Size(state))); }
BENCHMARK(ReadLargeRtf)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

// At the paragraph limit: a file with one paragraph more is refused.
std::size_t Paragraphs(const benchmark::State& state)
{
    return std::min(static_cast<std::size_t>(state.range(0)) * 1000, static_cast<std::size_t>(RtfLimits{}.paragraphs));
}

void ReadShortParagraphs(benchmark::State& state) { Read(state, ShortParagraphs(Paragraphs(state), false)); }
BENCHMARK(ReadShortParagraphs)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadHeaderGroup(benchmark::State& state) { Read(state, ShortParagraphs(Paragraphs(state), true)); }
BENCHMARK(ReadHeaderGroup)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// The other shapes at the limits: 8 MB of paragraphs as long as allowed; empty paragraphs; paragraphs that each
// change the paragraph format; a change of character format on every letter, up to the limit of changes (four in a
// paragraph).
std::string Repeated(const std::string& piece, std::size_t count, const std::string& end = {})
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
    rtf.reserve(rtf.size() + count * piece.size() + end.size() + 1);
    for (std::size_t i = 0; i < count; ++i)
        rtf += piece;
    return rtf + end + "}";
}

void ReadLongParagraphs(benchmark::State& state)
{
    std::string paragraph;
    while (paragraph.size() < static_cast<std::size_t>(RtfLimits{}.paragraphChars))
        paragraph += "Een lange regel tekst zonder einde ";
    paragraph.resize(static_cast<std::size_t>(RtfLimits{}.paragraphChars));
    Read(state, Repeated(paragraph + "\\par\n", (RtfMaxBytes - (64u << 10)) / (paragraph.size() + 5)));
}
BENCHMARK(ReadLongParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadEmptyParagraphs(benchmark::State& state)
{
    Read(state, Repeated("\\par\n", static_cast<std::size_t>(RtfLimits{}.paragraphs)));
}
BENCHMARK(ReadEmptyParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadParagraphFormats(benchmark::State& state)
{
    Read(state, Repeated("\\pard\\qc a\\par\\pard b\\par\n", static_cast<std::size_t>(RtfLimits{}.paragraphs) / 2));
}
BENCHMARK(ReadParagraphFormats)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadFormatChanges(benchmark::State& state)
{
    Read(state, Repeated("\\b a\\b0 b\\b c\\b0 d\\par\n", static_cast<std::size_t>(RtfLimits{}.runs) / 4 - 1));
}
BENCHMARK(ReadFormatChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the editor writes of as many one-letter paragraphs as the reader takes, read again.
void SaveAndReadAgain(benchmark::State& state)
{
    RtfContent content;
    if (!ReadRtf(ShortParagraphs(static_cast<std::size_t>(RtfLimits{}.paragraphs), false), content))
        state.SkipWithError("not read");
    const std::string written = WriteRtf(content);
    state.counters["written_MB"] = static_cast<double>(written.size()) / (1 << 20);
    Read(state, written);
}
BENCHMARK(SaveAndReadAgain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
