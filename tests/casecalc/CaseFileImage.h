#pragma once

// Case files made by hand for the tests of the case file: a small "S22V" image block by block, the bytes of a file,
// and a count of the opens of a file.

#include "base/ext10.h"
#include "casecalc/CaseFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace casefileimage {

inline constexpr std::size_t kEmptyCaseSize = 25763;

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void putI32(std::string& bytes, std::size_t at, std::int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

inline void putExt(std::string& bytes, std::size_t at, Ext v)
{
    const Ext10Bytes b = encodeExt10(v);
    std::memcpy(bytes.data() + at, b.data(), 10);
}

// A hand-made "S22V" image: the blocks laid out one after another as the format defines them.
struct GoldenFile
{
    std::string bytes;
    // Offsets of the raw blocks within `bytes`.
    std::size_t bezit, getallen, ouders, kinderen, uitgang, scenarios, vorm;
};

inline GoldenFile goldenFile()
{
    GoldenFile g;
    std::string& b = g.bytes;
    // Block 1, the 50 texts of Str40: NaamOuder1 "Jan", Berekeningsdatum "15032022", the rest empty.
    for (int i = 1; i <= 50; ++i) {
        if (i == str40::NaamOuder1)
            b += std::string("\x03\x03Jan", 5);
        else if (i == str40::Berekeningsdatum)
            b += std::string("\x08\x08"
                             "15032022",
                             10);
        else
            b += '\0';
    }
    // Block 2, the 20 texts of Str79: the last "x".
    b += std::string(19, '\0') + std::string("\x01\x01x", 3);
    // Block 3, the 40 choices of Kar1: Huwelijksregime "g", WieEerst "1".
    b += std::string("\x01\x01g", 3) + std::string(2, '\0') +
         std::string("\x01\x01"
                     "1",
                     3) +
         std::string(36, '\0');
    // Block 4, Bezit: group 1 row 1 worth 250000 growing 2.5 %; group 5 row 20 worth 7.
    g.bezit = b.size();
    b += std::string(3200, '\0');
    putI32(b, g.bezit, 250000);
    putExt(b, g.bezit + 12, 2.5L);
    putI32(b, g.bezit + (4 * 20 + 19) * 32, 7);
    // Block 5, Getallen: [11] 500 (share 0.5), [12] 625 (6.25 %), [13] 150, [18] 12, [82] 200, [150] -1.
    g.getallen = b.size();
    b += std::string(600, '\0');
    putI32(b, g.getallen + 10 * 4, 500);
    putI32(b, g.getallen + 11 * 4, 625);
    putI32(b, g.getallen + 12 * 4, 150);
    putI32(b, g.getallen + 17 * 4, 12);
    putI32(b, g.getallen + 81 * 4, 200);
    putI32(b, g.getallen + 149 * 4, -1);
    // Block 6, OuderWaarden interleaved: parent 1 [4] 12000, parent 2 [4] 8000, parent 2 [100] 3.
    g.ouders = b.size();
    b += std::string(800, '\0');
    putI32(b, g.ouders + (3 * 2) * 4, 12000);
    putI32(b, g.ouders + (3 * 2 + 1) * 4, 8000);
    putI32(b, g.ouders + (99 * 2 + 1) * 4, 3);
    // Block 7, Kinderen: child 2 "Piet", born 01012000, joint, 2 grandchildren.
    g.kinderen = b.size();
    b += std::string(448, '\0');
    const std::size_t child2 = g.kinderen + 56;
    b[child2 + 4] = 4;
    std::memcpy(b.data() + child2 + 5, "Piet", 4);
    b[child2 + 25] = 8;
    std::memcpy(b.data() + child2 + 26, "01012000", 8);
    putI32(b, child2 + 52, 2);
    // Block 8, the base situation: statutory interest 2 % at offset 4927.
    g.uitgang = b.size();
    b += std::string(5077, '\0');
    putExt(b, g.uitgang + 4927, 2.0L);
    // Block 9, Scenarios: scenario 3 described "Basis", testament letter "W" at 112, claim rate 4.5 at 217.
    g.scenarios = b.size();
    b += std::string(3208, '\0');
    const std::size_t sc3 = g.scenarios + 2 * 401;
    b[sc3] = 5;
    std::memcpy(b.data() + sc3 + 1, "Basis", 5);
    b[sc3 + 112] = 1;
    b[sc3 + 113] = 'W';
    putExt(b, sc3 + 217, 4.5L);
    // Block 10, VormResultaten: regime 1, form 7, field 19 = 123456.
    g.vorm = b.size();
    b += std::string(12320, '\0');
    putI32(b, g.vorm + ((1 * 10 + 6) * 154 + 18) * 4, 123456);
    return g;
}

// Counts the opens of one file by this process since the watch began, as the kernel reports them.
class OpenCounter
{
public:
    explicit OpenCounter(const std::filesystem::path& file) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, file.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { ::close(m_fd); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    int opens()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return m_opens;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                m_opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_opens = 0;
};

} // namespace casefileimage
