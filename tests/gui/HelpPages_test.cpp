// The help pages in app/help/: every help keyword and help context that the program's sources set has a page,
// every link between the pages leads to a page (and anchor) that is there, every page can be reached from the
// contents, and the pages are stored as ASCII with entities, as the viewer reads them.

#include "platform/HelpViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceDir = ZORPA_SOURCE_DIR;
const fs::path kHelpDir = kSourceDir / "app" / "help";
// A help file name whose page folder is app/help/ (the folder beside it, named without the extension).
const std::string kHelpFile = (kSourceDir / "app" / "help.chm").string();

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int lineOf(const std::string& text, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The places where help is asked for, as the program's sources set them. Anything that sets a help keyword or a
// help context in a way the scan cannot resolve is listed in `unresolved`, so a new way of asking for help is
// never missed silently.
struct HelpUses
{
    std::map<std::string, std::string> keywords; // keyword -> where
    std::map<int, std::string> contexts; // context -> where
    std::vector<std::string> unresolved;
};

std::vector<std::string> splitArguments(const std::string& args)
{
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (quoted) {
            current += c;
            if (c == '\\' && i + 1 < args.size())
                current += args[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(' || c == '{')
            ++depth;
        else if (c == ')' || c == '}')
            --depth;
        if (c == ',' && depth == 0) {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    out.push_back(current);
    for (std::string& arg : out) {
        const std::size_t first = arg.find_first_not_of(" \t\r\n");
        const std::size_t last = arg.find_last_not_of(" \t\r\n");
        arg = first == std::string::npos ? std::string() : arg.substr(first, last - first + 1);
    }
    return out;
}

// The arguments of the call whose "(" is at `open`.
std::string callArguments(const std::string& text, std::size_t open)
{
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return {};
}

bool isStringLiteral(const std::string& arg) { return arg.size() >= 2 && arg.front() == '"' && arg.back() == '"'; }

// A context given as a number, or as a named constant of the sources ("kHelpContext = 2022").
int resolveContext(const std::string& arg, const std::map<std::string, int>& constants)
{
    if (!arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::stoi(arg);
    const std::size_t colon = arg.rfind("::");
    const auto it = constants.find(colon == std::string::npos ? arg : arg.substr(colon + 2));
    return it == constants.end() ? -1 : it->second;
}

std::vector<fs::path> programSources()
{
    std::vector<fs::path> files;
    for (const char* folder : {"app", "base", "casecalc", "controls", "framework", "platform", "printing"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

HelpUses scanSources()
{
    const std::vector<fs::path> files = programSources();
    std::map<std::string, int> constants;
    const std::regex constant(R"(constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    for (const fs::path& file : files) {
        const std::string text = readFile(file);
        if (text.find("constexpr int") == std::string::npos)
            continue;
        for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
            constants[(*it)[1].str()] = std::stoi((*it)[2].str());
    }

    HelpUses uses;
    // Every call that sets the main window's keyword: a literal, or a literal prefix joined to the names of a loop
    // over literals in the same function ("Quilvaart__" + each page form's name). The setter's own declarations
    // take a named or unnamed std::string.
    const std::regex assignment(R"(\bSetCurrentHelpKeyword\s*\()");
    const std::regex declaration(R"(std::string(\s+\w+|\s*/\*\s*\w+\s*\*/)?)");
    const std::regex literal(R"re(^"([^"]*)"$)re");
    const std::regex prefixed(R"re(^std::string\("([^"]*)"\)\s*\+\s*(\w+)$)re");
    // Pass-throughs: the keyword comes from a caller, whose literal the AddItem scan below checks.
    const std::set<std::string> passThrough = {"keyword", "helpKeyword"};
    const std::regex contextProperty(R"(kHelpContextProperty\s*,\s*([\w:]+)\s*\))");
    const std::regex showCall(R"(\b(ShowKeyword|ShowTopic|ShowContext)\s*\()");
    const std::regex addItem(R"(\bAddItem(Ex)?\s*\()");
    const std::regex fileContext(R"(\bSetFileHelpContext\s*\()");

    for (const fs::path& file : files) {
        const std::string text = readFile(file);
        if (text.find("Help") == std::string::npos && text.find("AddItem") == std::string::npos)
            continue;
        const std::string name = fs::relative(file, kSourceDir).generic_string();
        auto where = [&](std::size_t offset) { return name + ":" + std::to_string(lineOf(text, offset)); };

        for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it) {
            const std::size_t at = static_cast<std::size_t>(it->position(0));
            const std::string value =
                splitArguments(callArguments(text, at + static_cast<std::size_t>(it->length(0)) - 1)).front();
            if (std::regex_match(value, declaration))
                continue;
            std::smatch m;
            if (std::regex_match(value, m, literal)) {
                uses.keywords.emplace(m[1].str(), where(at));
            } else if (std::regex_match(value, m, prefixed)) {
                const std::regex loop("for\\s*\\(\\s*const\\s+char\\s*\\*\\s*" + m[2].str() + "\\s*:\\s*\\{([^}]*)\\}");
                std::smatch names;
                const std::string before = text.substr(0, at);
                if (std::regex_search(before, names, loop)) {
                    for (const std::string& item : splitArguments(names[1].str())) {
                        std::smatch lit;
                        if (std::regex_match(item, lit, literal))
                            uses.keywords.emplace(m[1].str() + lit[1].str(), where(at));
                    }
                } else {
                    uses.unresolved.push_back(where(at) + ": SetCurrentHelpKeyword(" + value + ")");
                }
            } else if (value != "{}" && !passThrough.count(value)) { // {} clears it
                uses.unresolved.push_back(where(at) + ": SetCurrentHelpKeyword(" + value + ")");
            }
        }

        for (std::sregex_iterator it(text.begin(), text.end(), contextProperty), end; it != end; ++it) {
            const std::size_t at = static_cast<std::size_t>(it->position(0));
            const int context = resolveContext((*it)[1].str(), constants);
            if (context > 0)
                uses.contexts.emplace(context, where(at));
            else if (context < 0)
                uses.unresolved.push_back(where(at) + ": help context " + (*it)[1].str());
        }

        for (std::sregex_iterator it(text.begin(), text.end(), fileContext), end; it != end; ++it) {
            const std::size_t at = static_cast<std::size_t>(it->position(0));
            const std::string value =
                splitArguments(callArguments(text, at + static_cast<std::size_t>(it->length(0)) - 1)).front();
            if (value == "context" || value.rfind("int ", 0) == 0)
                continue; // put back after a command that set it aside, or the setter's declaration
            const int context = resolveContext(value, constants);
            if (context > 0)
                uses.contexts.emplace(context, where(at));
            else if (context < 0)
                uses.unresolved.push_back(where(at) + ": SetFileHelpContext(" + value + ")");
        }

        // Direct requests to the viewer; the viewer itself and its declarations are not requests.
        if (name.rfind("platform/HelpViewer", 0) != 0) {
            for (std::sregex_iterator it(text.begin(), text.end(), showCall), end; it != end; ++it) {
                const std::size_t at = static_cast<std::size_t>(it->position(0));
                const std::vector<std::string> args =
                    splitArguments(callArguments(text, at + static_cast<std::size_t>(it->length(0)) - 1));
                const std::string kind = (*it)[1].str();
                if (args.size() < 2)
                    continue;
                if (kind == "ShowContext") {
                    const int context = resolveContext(args[1], constants);
                    if (context > 0)
                        uses.contexts.emplace(context, where(at));
                    else if (args[1] != "context")
                        uses.unresolved.push_back(where(at) + ": ShowContext(" + args[1] + ")");
                } else if (isStringLiteral(args[1])) {
                    std::string keyword = args[1].substr(1, args[1].size() - 2);
                    if (kind == "ShowTopic" && args.size() > 2 && isStringLiteral(args[2]) && args[2].size() > 2)
                        keyword += "#" + args[2].substr(1, args[2].size() - 2);
                    uses.keywords.emplace(keyword, where(at));
                } else if (args[1] != "shownKeyword" && args[1].find("shownKeyword.substr") != 0 &&
                           args[1] != "CurrentHelpKeyword()") { // the keyword set above
                    uses.unresolved.push_back(where(at) + ": " + kind + "(" + args[1] + ")");
                }
            }
        }

        // Check-list items carry a help keyword as their third argument ("Meer info in de help ...").
        if (name.rfind("controls/VynCheckList", 0) != 0) {
            for (std::sregex_iterator it(text.begin(), text.end(), addItem), end; it != end; ++it) {
                const std::size_t at = static_cast<std::size_t>(it->position(0));
                const std::vector<std::string> args =
                    splitArguments(callArguments(text, at + static_cast<std::size_t>(it->length(0)) - 1));
                if (args.size() < 5)
                    continue; // a combo box's AddItem(text)
                if (args[2] == "\"\"")
                    continue;
                if (isStringLiteral(args[2]))
                    uses.keywords.emplace(args[2].substr(1, args[2].size() - 2), where(at));
                else
                    uses.unresolved.push_back(where(at) + ": check-list help keyword " + args[2]);
            }
        }
    }
    return uses;
}

// The page a keyword leads to, with the anchor after "#" when there is one.
std::pair<fs::path, std::string> pageOfKeyword(const std::string& keyword)
{
    const std::size_t hash = keyword.find('#');
    if (hash == std::string::npos)
        return {fs::path(HelpKeywordPath(kHelpFile, keyword)), {}};
    return {fs::path(HelpTopicPath(kHelpFile, keyword.substr(0, hash), "")), keyword.substr(hash + 1)};
}

std::set<std::string> anchorsOf(const std::string& page)
{
    std::set<std::string> anchors;
    const std::regex name(R"re(<a\s+name="([^"]+)")re");
    for (std::sregex_iterator it(page.begin(), page.end(), name), end; it != end; ++it)
        anchors.insert((*it)[1].str());
    return anchors;
}

std::vector<std::string> linksOf(const std::string& page)
{
    std::vector<std::string> links;
    const std::regex href(R"re(href="([^"]+)")re");
    for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it)
        links.push_back((*it)[1].str());
    return links;
}

std::vector<fs::path> helpPages()
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(kHelpDir))
        if (entry.is_regular_file() && entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace

TEST(HelpPages, EveryKeywordAndContextThatTheProgramSetsHasAPage)
{
    const HelpUses uses = scanSources();
    EXPECT_TRUE(uses.unresolved.empty()) << "help asked for in a way this test cannot follow:\n"
                                         << [&] {
                                                std::string all;
                                                for (const std::string& line : uses.unresolved)
                                                    all += "  " + line + "\n";
                                                return all;
                                            }();

    // The scan must see the known ways in: page forms through the main window, dialogs, the calculator and search.
    for (const char* keyword :
         {"Inhoud", "Contents", "Quilvaart__Personalia", "Quilvaart__Bezit", "Quilvaart__Testament",
          "Quilvaart__Scenarios", "Quilvaart__Afdrukken", "Converteren", "Opmaak_lettertypen"})
        EXPECT_TRUE(uses.keywords.count(keyword)) << keyword;
    for (int context : {102, 2013, 2022})
        EXPECT_TRUE(uses.contexts.count(context)) << context;

    for (const auto& [keyword, where] : uses.keywords) {
        const auto [page, anchor] = pageOfKeyword(keyword);
        ASSERT_TRUE(fs::is_regular_file(page))
            << "no page " << page << " for keyword \"" << keyword << "\" (" << where << ")";
        if (!anchor.empty()) {
            EXPECT_TRUE(anchorsOf(readFile(page)).count(anchor))
                << "no anchor \"" << anchor << "\" in " << page << " (" << where << ")";
        }
    }
    for (const auto& [context, where] : uses.contexts)
        EXPECT_TRUE(fs::is_regular_file(HelpContextPath(kHelpFile, context)))
            << "no page for help context " << context << " (" << where << ")";
}

TEST(HelpPages, LinksLeadToPagesAndAnchorsThatExist)
{
    for (const fs::path& page : helpPages()) {
        const std::string text = readFile(page);
        for (const std::string& link : linksOf(text)) {
            const std::size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            ASSERT_EQ(file.find(':'), std::string::npos) << page.filename() << " links outside the help: " << link;
            const fs::path target = file.empty() ? page : kHelpDir / file;
            ASSERT_TRUE(fs::is_regular_file(target)) << page.filename() << " links to a missing page: " << link;
            if (hash != std::string::npos) {
                EXPECT_TRUE(anchorsOf(readFile(target)).count(link.substr(hash + 1)))
                    << page.filename() << " links to a missing anchor: " << link;
            }
        }
    }
}

TEST(HelpPages, EveryPageIsReachableFromTheContentsAndLeadsBackToIt)
{
    std::set<std::string> reached = {kHelpContentsPage};
    std::deque<std::string> queue = {kHelpContentsPage};
    while (!queue.empty()) {
        const std::string page = queue.front();
        queue.pop_front();
        for (const std::string& link : linksOf(readFile(kHelpDir / page))) {
            const std::string file = link.substr(0, link.find('#'));
            if (!file.empty() && reached.insert(file).second)
                queue.push_back(file);
        }
    }
    // A page stored under a second name (the contents as "Contents", the print settings under their help context)
    // counts as reached with its twin.
    std::set<std::string> reachedTexts;
    for (const std::string& name : reached)
        reachedTexts.insert(readFile(kHelpDir / name));
    for (const fs::path& page : helpPages()) {
        const std::string name = page.filename().string();
        EXPECT_TRUE(reached.count(name) || reachedTexts.count(readFile(page)))
            << name << " cannot be reached from " << kHelpContentsPage;
        EXPECT_NE(readFile(page).find("href=\"Inhoud.htm\""), std::string::npos) << name << " has no way back";
    }
}

TEST(HelpPages, PagesAreDutchHtmlInAsciiWithATitle)
{
    const std::vector<fs::path> pages = helpPages();
    ASSERT_GE(pages.size(), 17u);
    for (const fs::path& page : pages) {
        const std::string text = readFile(page);
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << page.filename() << ": characters outside ASCII are written as entities";
        EXPECT_NE(text.find("<html lang=\"nl\">"), std::string::npos) << page.filename();
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << page.filename();
        EXPECT_TRUE(std::regex_search(text, std::regex("<title>[^<]+</title>"))) << page.filename();
    }
}

// Where a help text once said other than its screen does: what it says now, and what it no longer says.
TEST(HelpPages, TheTextsSayWhatTheScreensDo)
{
    struct Case
    {
        const char* page;
        const char* says;
        const char* notSays;
    };
    const Case cases[] = {
        // The average growth leaves the always-private assets out.
        {"Quilvaart__Bezit.htm", "\"Altijd priv&#233;\" telt daarin niet mee", "groei van het hele vermogen"},
        // Above twice the limit the grandchildren get the limit each and the child the rest.
        {"Quilvaart__Testament.htm", "dan krijgt elk kleinkind G en het kind de rest",
         "het kind krijgt zoveel als in de laagste\ntariefschijf past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string text = readFile(kHelpDir / c.page);
        EXPECT_NE(text.find(c.says), std::string::npos);
        EXPECT_EQ(text.find(c.notSays), std::string::npos);
    }
}
