/*
 * Tests the plain helpers behind the walks and forms: placeholder expansion in texts, the warning
 * list, and the names this system reports about itself.
 */
#include "base/SystemInfo.h"
#include "base/WarningList.h"
#include "gui/ControlWalkContract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A form that knows one placeholder of its own.
class FormWithMacros final : public IMacroTextSource
{
public:
    // Only 'N' has text here. Any other letter returns its own placeholder, so unknown
    // placeholders pass through unchanged.
    std::string MacroText(char letter) const override
    {
        if (letter == 'N')
            return "Quilvaart";
        return std::string("###") + letter;
    }
};

} // namespace

TEST(ExpandMacros, EditionPlaceholders)
{
    const FormWithMacros form;
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // The expected values give "###+" as 2022, "###-" as 2020, "####" as 2021 and "###2" as 2023.
    // "####+" reads as "####" followed by a plain '+'. A "###" with nothing after it, or fewer
    // than three '#', stays as written. Placeholders side by side expand separately.
    const Case cases[] = {
        {"###+", "2022"},
        {"####+", "2021+"},
        {"Erfbelasting ###+ (vorig jaar ###-, basis ####)", "Erfbelasting 2022 (vorig jaar 2020, basis 2021)"},
        {"Tarieven ###2", "Tarieven 2023"},
        {"eind ###", "eind ###"},
        {"##", "##"},
        {"", ""},
        {"###x blijft", "###x blijft"},
        {"Over ###N", "Over Quilvaart"},
        {"###+###+", "20222022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpandMacros(c.text, &form), c.expected);
    }
    // Without a form, letter placeholders are left in the text.
    EXPECT_EQ(ExpandMacros("Over ###N", nullptr), "Over ###N");
}

TEST(WarningListTest, OwnsWarningsAndCodeNineClearsTheSecondFlag)
{
    TWarningList list;
    list.Vlag1 = true;
    list.Vlag2 = true;
    list.AddWarning(3, "let op", 4);
    EXPECT_TRUE(list.Vlag2);
    // Code 9 clears Vlag2 and leaves Vlag1, while code 3 cleared neither. The returned reference
    // is the stored item itself, as the address check below shows.
    const TWaarschuwing& w = list.AddWarning(9, "fout", -1, "tweede", 2, true, "derde");
    EXPECT_FALSE(list.Vlag2);
    EXPECT_TRUE(list.Vlag1);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(&list.GetItem(1), &w);
    EXPECT_EQ(w.Code, 9);
    EXPECT_EQ(w.TocIndex, -1);
    EXPECT_EQ(w.Nummer, 2);
    EXPECT_TRUE(w.Vast);
    EXPECT_EQ(w.Tekst2, "tweede");
    EXPECT_EQ(w.Tekst3, "derde");
    EXPECT_EQ(list.GetItem(0).Tekst, "let op");
    // An index at Count() throws rather than reading past the end.
    EXPECT_THROW((void)list.GetItem(2), std::out_of_range);
    list.ClearAll();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(SystemInfoTest, NamesOfThisSystem)
{
    // The PRETTY_NAME value is taken with or without quotes, and the result is empty when that key
    // is missing.
    EXPECT_EQ(OsReleaseName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(OsReleaseName("PRETTY_NAME=Arch\n"), "Arch");
    EXPECT_EQ(OsReleaseName("ID=x\n"), "");
    EXPECT_THAT(WindowsVersionText(), ::testing::HasSubstr(" build "));
    const std::string name = ComputerName();
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
}
