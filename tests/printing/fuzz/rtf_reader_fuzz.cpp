// Fuzz harness of the RTF reader: any input is read without crashing, within the reader's limits, and what it
// reads is written and read back to the same text. Replayed over corpus/ by printing_tests; linked with
// libFuzzer when ZORPA_FUZZ is on.
#include "printing/RtfReader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// QTextDocument needs fonts, so a GUI application on the offscreen platform.
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureApplication();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    RtfContent content;
    std::string error;
    if (!ReadRtf(input, content, &error)) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const std::string written = WriteRtf(content);
    RtfContent again;
    if (!ReadRtf(written, again, &error))
        std::abort();
    if (again.body->toPlainText() != content.body->toPlainText() ||
        again.header->toPlainText() != content.header->toPlainText())
        std::abort();
    if (size < 65536)
        (void)RtfPageCount(content);
    return 0;
}
