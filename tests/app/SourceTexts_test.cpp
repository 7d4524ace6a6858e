// The program's texts are cp1252 bytes: a UTF-8 sequence inside one shows as two wrong letters ("geÃ¯nstalleerde").
// Scans every program source for string literals that hold UTF-8 bytes, raw or written as escapes, outside the
// places that take UTF-8 (QStringLiteral, QString::fromUtf8, u8 literals).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Literal
{
    std::size_t line;
    std::string before; // the source text just before the opening quote
    std::string bytes; // the literal's bytes with its \x, octal and simple escapes decoded
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The string literals of a C++ source; comments and character literals are skipped.
std::vector<Literal> stringLiterals(const std::string& src)
{
    std::vector<Literal> out;
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = src.size();
    // The scan moves one cursor i through the source, and each branch steps i past what it takes.
    // Newlines are counted in this branch, in block comments and in raw literals, so every
    // reported line matches the file.
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            // Stops on the comment's newline and leaves it there, so the newline branch still
            // counts that line.
            while (i < n && src[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i += 2;
            // Newlines inside a block comment are counted here because this loop skips them. The i
            // += 2 after it steps over the closing star and slash.
            while (i + 1 < n && !(src[i] == '*' && src[i + 1] == '/')) {
                line += src[i] == '\n' ? 1 : 0;
                ++i;
            }
            i += 2;
        } else if (c == '\'') {
            // Character literals are skipped so that a quote inside one, as in '"', does not open
            // a string. A backslash takes the character after it along.
            ++i;
            while (i < n && src[i] != '\'') {
                i += src[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else if (c == '"') {
            // Keeps up to 24 characters before the quote, enough for takesUtf8 to match its
            // longest marker, QStringLiteral( of 15 characters. Near the start it keeps what there
            // is: at i = 10 it keeps src[0..9].
            Literal lit{line, src.substr(i >= 24 ? i - 24 : 0, i >= 24 ? 24 : i), {}};
            // An R just before the quote marks a raw literal. This covers u8R"..." too, since R is
            // still the character before the quote.
            const bool raw = i > 0 && src[i - 1] == 'R';
            ++i;
            if (raw) {
                const std::size_t open = src.find('(', i);
                // The delimiter is the text between the quote and the parenthesis: R"x(caf)x"
                // gives the closing )x" and the bytes caf. Raw bytes are kept as written, with no
                // escapes decoded.
                const std::string close = ")" + src.substr(i, open - i) + "\"";
                const std::size_t end = src.find(close, open);
                lit.bytes = src.substr(open + 1, end - open - 1);
                for (char b : lit.bytes)
                    line += b == '\n' ? 1 : 0;
                i = end + close.size();
            } else {
                // An ordinary literal ends at its closing quote or at the end of its line.
                while (i < n && src[i] != '"' && src[i] != '\n') {
                    if (src[i] != '\\') {
                        lit.bytes += src[i++];
                        continue;
                    }
                    const char e = i + 1 < n ? src[i + 1] : '\0';
                    // A \x escape takes every hex digit that follows and keeps the low 8 bits, so
                    // \xC3 gives 0xC3.
                    if (e == 'x') {
                        int value = 0;
                        i += 2;
                        while (i < n && hexValue(src[i]) >= 0)
                            value = value * 16 + hexValue(src[i++]);
                        lit.bytes += static_cast<char>(value & 0xFF);
                    } else if (e >= '0' && e <= '7') {
                        // An octal escape takes at most three digits: \303 gives 3*64 + 0*8 + 3 =
                        // 195 = 0xC3.
                        int value = 0;
                        i += 1;
                        for (int k = 0; k < 3 && i < n && src[i] >= '0' && src[i] <= '7'; ++k)
                            value = value * 8 + (src[i++] - '0');
                        lit.bytes += static_cast<char>(value & 0xFF);
                    } else {
                        // Any other escape keeps the character after the backslash. What matters
                        // is that \" is taken in, so it does not end the literal.
                        lit.bytes += e;
                        i += 2;
                    }
                }
                ++i;
            }
            out.push_back(std::move(lit));
        } else {
            ++i;
        }
    }
    return out;
}

// Whether the bytes hold a complete UTF-8 sequence of two to four bytes. The byte-order mark that readers look
// for is a mark, not a text.
bool holdsUtf8Sequence(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The byte-order mark is stepped over whole: i += 2 plus the loop's ++i passes all three
        // bytes, so its 0xEF lead and continuations are not counted.
        if (bytes.substr(i, 3) == "\xEF\xBB\xBF") {
            i += 2;
            continue;
        }
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the number of continuation bytes. ASCII bytes, continuation bytes,
        // 0xC0, 0xC1 and 0xF5 and up lead nothing.
        const std::size_t follow = lead >= 0xC2 && lead <= 0xDF   ? 1
                                   : lead >= 0xE0 && lead <= 0xEF ? 2
                                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                  : 0;
        // The continuations must lie inside the string. So a lone cp1252 byte at the end, or a
        // lead followed by a plain letter, is no sequence.
        if (follow == 0 || i + follow >= bytes.size())
            continue;
        bool all = true;
        for (std::size_t k = 1; all && k <= follow; ++k)
            all = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (all)
            return true;
    }
    return false;
}

// True when the text just before the quote ends in one of the markers. For a raw u8 literal that
// text ends in u8R, since the quote is not part of it.
bool takesUtf8(const std::string& before)
{
    for (const char* taker : {"QStringLiteral(", "fromUtf8(", "u8", "u8R"})
        if (before.size() >= std::string_view(taker).size() &&
            before.compare(before.size() - std::string_view(taker).size(), std::string::npos, taker) == 0)
            return true;
    return false;
}

TEST(SourceTextsTest, NoUtf8BytesInCp1252Texts)
{
    // Folders that do not exist are skipped. Only .cpp and .h files are read, in binary, so their
    // bytes reach the scanner unchanged.
    const fs::path root = ZORPA_SOURCE_ROOT;
    std::vector<std::string> found;
    std::size_t scanned = 0;
    for (const char* folder :
         {"app", "base", "casecalc", "controls", "framework", "platform", "printing", "tools", "fuzz", "bench"}) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++scanned;
            for (const Literal& lit : stringLiterals(text.str()))
                if (!takesUtf8(lit.before) && holdsUtf8Sequence(lit.bytes))
                    found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(lit.line));
        }
    }
    // Keeps the test from passing with nothing scanned when the root or the folders are wrong.
    EXPECT_GT(scanned, 100U);
    // Comparing with an empty vector makes a failure print every file:line found.
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(SourceTextsTest, TheScanSeesUtf8InEveryForm)
{
    struct Case
    {
        const char* source;
        bool flagged;
    };
    // Each fragment is flagged when any literal in it is. "Cura\xE7" "ao" is split into two
    // literals because \x would otherwise read the a of ao as one more hex digit. That lone \xE7
    // and \xEF before n are single bytes, not sequences.
    const Case cases[] = {
        {"f(\"ge\xC3\xAFnstalleerde\");", true},
        {"f(\"ge\\xC3\\xAFnstalleerde\");", true},
        {"f(\"ge\\303\\257nstalleerde\");", true},
        {"f(\"ge\\xEFnstalleerde\");", false},
        {"f(\"Cura\\xE7\" \"ao\");", false},
        {"f(QStringLiteral(\"Kopi\xC3\xABren\"));", false},
        {"f(QString::fromUtf8(\"caf\\xC3\\xA9\"));", false},
        {"// Kopi\xC3\xABren\nf(\"a\");", false},
        {"/* Kopi\xC3\xABren */ f('\"');", false},
        {"f(R\"x(caf\xC3\xA9)x\");", true},
        {"if (text.starts_with(\"\\xEF\\xBB\\xBF\"))", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        bool flagged = false;
        for (const Literal& lit : stringLiterals(c.source))
            flagged = flagged || (!takesUtf8(lit.before) && holdsUtf8Sequence(lit.bytes));
        EXPECT_EQ(flagged, c.flagged);
    }
}

} // namespace
