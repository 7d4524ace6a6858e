#pragma once

#include "base/cp1252.h"
#include "printing/core/WinPrIns.h"

#include <string>
#include <vector>

namespace prtest {

// A recorded run as plain text: every field's text in its columns (UTF-8), a spacing line as an empty line,
// a line with a shaded field marked "<grijs>" at its end, each page opened by a marker.
// Keeps golden files of report sections readable.
inline std::string PlainLine(const std::string& line)
{
    struct Walker final : LineWalker
    {
        std::string out;
        void Spacing() override {}
        void Field(const std::string& text, int first, int /*last*/, bool shaded, char /*align*/) override
        {
            const auto at = static_cast<std::size_t>(first - 1);
            if (out.size() < at + text.size())
                out.resize(at + text.size(), ' ');
            out.replace(at, text.size(), text);
            if (shaded && !text.empty() && text.find_first_not_of(' ') != std::string::npos)
                shadedFields.push_back(text);
        }
        void StyleCode(char /*code*/) override {}
        void EndOfLine() override {}
        std::vector<std::string> shadedFields;
    } walker;
    WalkLine(line, walker);
    std::string text = walker.out;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (!walker.shadedFields.empty())
        text += "   <grijs>";
    return cp1252ToUtf8(text);
}

inline std::string PlainText(const std::vector<std::vector<std::string>>& pages)
{
    std::string out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        out += "=== pagina " + std::to_string(p + 1) + " ===\n";
        for (const std::string& line : pages[p])
            out += PlainLine(line) + "\n";
    }
    return out;
}

} // namespace prtest
