// The hand-over message a later start sends over the local socket: anything is read or refused without reading
// past its end; an accepted message holds at most the allowed arguments, and neither a byte more nor a byte less
// is accepted.

#include "app/mainwindow/VynEnkelInst.h"
#include "fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QStringList>

namespace {

constexpr const char* kHarness = "handover";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray message(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments;
    if (!ParseHandOver(message, arguments)) {
        FUZZ_CHECK(kHarness, arguments.isEmpty(), "a refused message gave arguments");
        return 0;
    }
    FUZZ_CHECK(kHarness, arguments.size() <= TSingleInstance::kMaxArguments, "too many arguments");
    QStringList other;
    FUZZ_CHECK(kHarness, !ParseHandOver(message + '\0', other), "a message with a byte after its end is accepted");
    FUZZ_CHECK(kHarness, !ParseHandOver(message.chopped(1), other), "a message cut short is accepted");
    return 0;
}
