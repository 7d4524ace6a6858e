/*
 * Tests the text helpers: padding, trimming, filtering, word and position search, line splitting,
 * percent encoding and version comparison. It also tests TcodeString, which hands out delimited
 * tokens one call at a time, and TIDstringlist, which keeps an integer id next to each string. The
 * cases fix edge behaviour: empty input, out-of-range indexes, trailing delimiters, and what each
 * search returns when nothing is found.
 */
#include "base/CodeString.h"
#include "base/IDstringlist.h"
#include "base/StrTypesText.h"
#include "base/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

TEST(TextRoutines, PaddingNeverCuts)
{
    EXPECT_EQ(AlignRight("abcdef", 4), "abcdef");
    EXPECT_EQ(AlignRight("ab", 4), "  ab");
    EXPECT_EQ(AlignLeft("ab", 4), "ab  ");
    EXPECT_EQ(PadLeft("7", '0', 3), "007");
    EXPECT_EQ(PadRight("7", '0', 3), "700");
    // Width is a minimum, so a shorter width or a negative count never cuts the text and only adds
    // nothing.
    EXPECT_EQ(PadRight("7", '0', -1), "7");
    EXPECT_EQ(RepeatChar('-', 3), "---");
    EXPECT_EQ(RepeatChar('-', 0), "");
    EXPECT_EQ(Spaces(-2), "");
}

TEST(TextRoutines, TrimOnlyBlanks)
{
    // Only spaces are trimmed, so the tabs stay.
    EXPECT_EQ(TrimSpaces("\t a \t "), "\t a \t");
    EXPECT_EQ(TrimLeftSpaces("  a  "), "a  ");
    EXPECT_EQ(TrimRightSpaces("  a  "), "  a");
    EXPECT_EQ(TrimSpaces("   "), "");
}

TEST(TextRoutines, FiltersAndCase)
{
    EXPECT_EQ(KeepChars("a1-b2", "ab"), "ab");
    EXPECT_EQ(KeepDigits("a1-b2"), "12");
    // The pattern comes first. Only the first match is removed, and it is matched without regard
    // to case, so "abc" goes but "ABC" stays.
    EXPECT_EQ(RemoveText("ABC", "xabcyABC"), "xyABC");
    EXPECT_EQ(RemoveText("q", "abc"), "abc");
    EXPECT_EQ(RemoveText("", "abc"), "abc");
    // Bytes above ASCII are left unchanged.
    EXPECT_EQ(UpCaseText("ab\xE9z"), "AB\xE9Z");
    EXPECT_EQ(CapitalizeFirst("abc"), "Abc");
    EXPECT_EQ(CapitalizeFirst(""), "");
    EXPECT_EQ(UnderscoresToSpaces("Mijn_pagina_"), "Mijn pagina ");
    EXPECT_EQ(SpacesToUnderscores("Mijn pagina"), "Mijn_pagina");
    EXPECT_TRUE(IsJa("ja"));
    // A leading blank is not skipped, while lower case "ja" is accepted.
    EXPECT_FALSE(IsJa(" J"));
    EXPECT_EQ(JaNeeText("J"), "Ja");
    EXPECT_EQ(JaNeeText(""), "Nee");
    EXPECT_FALSE(HasNonBlankLine({"", "  "}));
    EXPECT_TRUE(HasNonBlankLine({"", " x "}));
}

TEST(TextRoutines, WordsAndPositions)
{
    // Words are counted from 1, and a run of delimiters counts as one. Index 0 or one past the
    // last word gives "".
    EXPECT_EQ(ExtractWord(2, " 1/5 / 95", " /"), "5");
    EXPECT_EQ(ExtractWord(3, " 1/5 / 95", " /"), "95");
    EXPECT_EQ(ExtractWord(4, " 1/5 / 95", " /"), "");
    EXPECT_EQ(ExtractWord(0, "a b", " "), "");
    // PosOf and LastPos both count from 1, but a miss gives -1 from PosOf and 0 from LastPos.
    EXPECT_EQ(PosOf("b", "abcb"), 2);
    EXPECT_EQ(PosOf("x", "abcb"), -1);
    EXPECT_EQ(PosOf("", "abcb"), -1);
    EXPECT_EQ(LastPos("b", "abcb"), 4);
    EXPECT_EQ(LastPos("x", "abcb"), 0);
    EXPECT_EQ(LastPos("", "abcb"), 0);
    EXPECT_EQ(LastPos("b", ""), 0);
}

TEST(TextRoutines, LinesOfAFile)
{
    // Both CRLF and LF end a line. Empty middle lines are kept, and a final line ending adds no
    // empty line.
    EXPECT_EQ(SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextRoutines, SplitToList)
{
    std::vector<std::string> list{"eerder"};
    // Items are added after the existing ones. Each item keeps only the allowed characters, is
    // trimmed, and is dropped if empty: " x " becomes "x" and " " disappears.
    SplitToList(" x ; ;y;", ';', list, "abcdefghijklmnopqrstuvwxyz ");
    EXPECT_THAT(list, ElementsAre("eerder", "x", "y"));
    list.clear();
    SplitToList("a1;b2", ';', list, "abc");
    EXPECT_THAT(list, ElementsAre("a", "b"));
}

TEST(TextRoutines, PercentEncode)
{
    EXPECT_EQ(PercentEncodeAll("a b&c"), "a%20b%26c");
    // Tab and the byte above ASCII are dropped. CR, LF and '~' are encoded.
    EXPECT_EQ(PercentEncodeAll("a\tb"), "ab");
    EXPECT_EQ(PercentEncodeAll("r1\r\nr2"), "r1%0D%0Ar2");
    EXPECT_EQ(PercentEncodeAll("caf\xE9~"), "caf%7E");
    EXPECT_EQ(PercentEncode("a b&c", "&"), "a b%26c");
}

TEST(Versions, NormalizeSplitCompare)
{
    // A leading non-digit is dropped and an empty part becomes 0. At most three parts are kept,
    // and trailing text is cut off.
    EXPECT_EQ(NormalizeVersion("r1..2"), "1.0.2");
    EXPECT_EQ(NormalizeVersion("3"), "3");
    EXPECT_EQ(NormalizeVersion("1.2.3.4"), "1.2.3");
    EXPECT_EQ(NormalizeVersion("v22.0.1 beta"), "22.0.1");

    EXPECT_EQ(SplitVersion("1.2.3 beta"), (std::array<std::int32_t, 4>{1, 2, 3, 0}));
    // Digits are read up to the first non-digit in each part, and missing parts are 0.
    EXPECT_EQ(SplitVersion("1.2.3.4b"), (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(SplitVersion(""), (std::array<std::int32_t, 4>{0, 0, 0, 0}));

    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Case kCases[] = {
        {"2.10", "2.9", 1},        {"2.9", "2.10", -1}, {"2.1", "2.1.0", 0}, {"1.2.3 beta", "1.2.3", 0},
        {"22.0.0.1", "22.0.0", 1}, {"3", "2.99", 1},    {"", "0", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(CompareVersions(c.a, c.b), c.expected);
    }
}

std::vector<std::string> tokens(std::string_view text, char delimiter)
{
    TcodeString code(delimiter);
    code.SetText(text);
    std::vector<std::string> out;
    bool atEnd = false;
    // The guard ends the loop if atEnd is never set.
    for (int guard = 0; guard < 100; ++guard) {
        std::string token = code.NextToken(atEnd);
        if (atEnd)
            break;
        out.push_back(token);
    }
    return out;
}

TEST(TcodeString, Tokens)
{
    EXPECT_THAT(tokens("a;;b", ';'), ElementsAre("a", "", "b"));
    // atEnd is set on the call after the last token, so a trailing delimiter gives no empty last
    // token, while a leading one gives an empty first token.
    EXPECT_THAT(tokens("a;", ';'), ElementsAre("a"));
    EXPECT_THAT(tokens(";a", ';'), ElementsAre("", "a"));
    EXPECT_THAT(tokens("", ';'), ElementsAre());
    EXPECT_THAT(tokens("x,y", ','), ElementsAre("x", "y"));
    // SetText starts over.
    TcodeString code(';');
    code.SetText("a;b");
    bool atEnd = false;
    EXPECT_EQ(code.NextToken(atEnd), "a");
    // SetText throws away the rest of "a;b", so "b" is never returned.
    code.SetText("c");
    EXPECT_EQ(code.NextToken(atEnd), "c");
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(code.NextToken(atEnd), "");
    EXPECT_TRUE(atEnd);
}

TEST(TIDstringlist, ItemsKeepTheirIds)
{
    TIDstringlist list;
    EXPECT_EQ(list.AddWithID("een", 10), 0);
    EXPECT_EQ(list.AddWithID("twee", 20), 1);
    EXPECT_EQ(list.AddWithID("drie", -3), 2);
    // Indexes outside 0..Count()-1 are ignored by Delete, so the count stays 3.
    list.Delete(-1);
    list.Delete(3);
    EXPECT_EQ(list.Count(), 3);
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), "drie");
    EXPECT_EQ(list.Id(1), -3);
    EXPECT_EQ(list.Objects(0).id, 10);
    EXPECT_EQ(list.IndexOf("drie"), 1);
    // Id 20 left with "twee", so nothing is found.
    EXPECT_EQ(list.IndexOfId(20), -1);
    // Reading past the end throws, unlike Delete.
    EXPECT_THROW((void)list.Strings(2), RangeError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
