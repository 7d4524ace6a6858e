// The texts the program can show in a message say what went wrong in the adviser's words: no routine or class name
// of the program ("Fout in OptimiseTopUpLegacy", "StrTypes.PrintStrings()", "Inibestand.pc_Versienummer"). Scans
// every program source for the string literals passed to the message boxes, the error helpers and the exceptions
// whose text reaches a box; where it happened goes to the error log (the first argument of ShowErrorMessageFrom).
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kShowers[] = {"ShowMessageBox",  "ShowErrorMessage", "ErrorMessage",  "ShowErrorMessageFrom",
                                    "ReportFileError", "CalcError",        "runtime_error", "EvalFout"};

struct Shown
{
    std::size_t line;
    std::string text;
};

// A literal's text with its escapes read (a \x byte becomes '#': only names matter here).
std::string decoded(std::string_view literal)
{
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 >= literal.size()) {
            out += literal[i];
            continue;
        }
        const char e = literal[++i];
        if (e == 'x') {
            while (i + 1 < literal.size() && std::isxdigit(static_cast<unsigned char>(literal[i + 1])) != 0)
                ++i;
            out += '#';
        } else {
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
    }
    return out;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The literals in the arguments of every call of a message shower in `src` (comments skipped); the first argument
// of ShowErrorMessageFrom is the log's alone.
std::vector<Shown> shownTexts(const std::string& src)
{
    std::vector<Shown> out;
    const std::size_t n = src.size();
    std::size_t line = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n')
                ++i;
            --i;
            continue;
        }
        if (c == '"' || c == '\'') { // a literal outside a call
            for (++i; i < n && src[i] != c; ++i)
                i += src[i] == '\\' ? 1 : 0;
            continue;
        }
        if (!identifierChar(c) || (i > 0 && identifierChar(src[i - 1])))
            continue;
        std::size_t end = i;
        while (end < n && identifierChar(src[end]))
            ++end;
        const std::string word = src.substr(i, end - i);
        std::size_t open = end;
        while (open < n && src[open] == ' ')
            ++open;
        bool shower = false;
        for (const char* name : kShowers)
            shower = shower || word == name;
        if (!shower || open >= n || src[open] != '(') {
            i = end - 1;
            continue;
        }
        int depth = 1;
        int argument = 0;
        std::size_t j = open + 1;
        for (; j < n && depth > 0; ++j) {
            const char d = src[j];
            if (d == '\n') {
                ++line;
            } else if (d == '(') {
                ++depth;
            } else if (d == ')') {
                --depth;
            } else if (d == ',' && depth == 1) {
                ++argument;
            } else if (d == '\'') {
                for (++j; j < n && src[j] != '\''; ++j)
                    j += src[j] == '\\' ? 1 : 0;
            } else if (d == '"') {
                std::size_t k = j + 1;
                while (k < n && src[k] != '"')
                    k += src[k] == '\\' ? 2 : 1;
                if (!(word == "ShowErrorMessageFrom" && argument == 0))
                    out.push_back({line, decoded(std::string_view(src).substr(j + 1, k - j - 1))});
                j = k;
            }
        }
        i = j - 1;
    }
    return out;
}

// The routine and class names in a text: an identifier with a capital inside ("InitIniConst"), with an underscore
// ("pc_Versienummer"), a call ("PrintStrings()") or a member of a class ("StrTypes.PrintStrings"). A file's name
// ("KorvadinNetwerk.ini") is what the user finds on disk.
std::vector<std::string> namesIn(const std::string& text)
{
    static const std::regex name(
        R"(\b[A-Za-z]*[a-z][A-Z][A-Za-z0-9]*|\b[A-Za-z]+_[A-Za-z0-9_]+|\b\w+\(\)|\b[A-Z]\w*\.[A-Z]\w*)");
    static const std::regex fileName(R"(^\.(ini|pdf|rtf|chm|htm|log|prs|exe)\b)", std::regex::icase);
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        const std::string after = text.substr(static_cast<std::size_t>(it->position() + it->length()));
        if (!std::regex_search(after, fileName))
            found.push_back(it->str());
    }
    return found;
}

} // namespace

TEST(MessageTextsTest, NoRoutineOrClassNameInATextTheProgramCanShow)
{
    const fs::path root = ZORPA_SOURCE_ROOT;
    std::vector<std::string> found;
    std::size_t texts = 0;
    for (const char* folder : {"app", "base", "casecalc", "controls", "framework", "gui", "platform", "printing"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream source;
            source << in.rdbuf();
            for (const Shown& shown : shownTexts(source.str())) {
                ++texts;
                for (const std::string& name : namesIn(shown.text))
                    found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(shown.line) + " " +
                                    name);
            }
        }
    }
    EXPECT_GT(texts, 200U);
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(MessageTextsTest, TheScanFindsTheNamesAndPassesTheAdvisersWords)
{
    const std::string source = R"src(
        ShowMessageBox("Fout in OptimiseTopUpLegacy", TMsgDlgType::mtError, mbOK, 0); // "NotThis()"
        ShowErrorMessage(std::string("GetOpslaggebied: ") + e.what(), false);
        throw std::runtime_error("PrintText: geen uitvoer");
        ShowMessageBox("De variabele Inibestand.pc_Versienummer \x65n", mtError, f("x"), 0);
        ShowErrorMessageFrom("CalcFontSize", "De lettergrootte kan niet worden bepaald");
        ShowMessageBox(std::string("Kan KorvadinNetwerk.ini niet lezen") + "\r\nNeem contact op", mtError, mbOK, 0);
        const char* other = "ResetAlles";
    )src";
    std::vector<std::string> names;
    for (const Shown& shown : shownTexts(source))
        for (const std::string& name : namesIn(shown.text))
            names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"OptimiseTopUpLegacy", "GetOpslaggebied", "PrintText", "pc_Versienummer"}));
}
