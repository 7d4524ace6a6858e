/*
 * Tests the input checks for typed fields. CheckValueText maps a text and a value type to a result
 * code. FindIllegalChar gives the position of the last character outside a type's allowed set,
 * AllowedChars exposes those sets, and NormalizeInputText cleans pasted text before it is checked.
 * Input built with utf8ToCp1252 carries a character that has no cp1252 byte; it must survive
 * normalizing and then be rejected with kCheckIllegalChar. CheckMessages is pinned to its exact
 * wording.
 */
#include "base/cp1252.h"
#include "base/wtAlgAllCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckValueText, Codes)
{
    struct Case
    {
        const char* text;
        TvalType type;
        int expected;
    };
    // Each row gives a text, a type and the code CheckValueText must return, with 0 meaning
    // accepted. Empty or blank numbers and empty date or period masks pass. The 32-bit types
    // reject both 2147483648 and -2147483648, so they accept only -2147483647 to 2147483647, while
    // valExt takes 3000000000.
    const Case kCases[] = {
        {"", valInt, 0},
        {"   ", valInt, 0},
        // 32-bit range
        {"2147483648", valInt, 7},
        {"2147483647", valInt, 0},
        {"-2147483647", valInt, 0},
        {"-2147483648", valInt, 7},
        {"3000000000", valJaarInt, 7},
        {"3000000000", valPosInt, 7},
        {"3000000000", valExt, 0},
        // 64-bit range: a larger number would be stored as 0
        {"9223372036854775807", valInt64, 0},
        {"-9223372036854775807", valInt64, 0},
        {"9223372036854775808", valInt64, 7},
        {"-9223372036854775808", valInt64, 7},
        {"99999999999999999999", valPosInt64, 7},
        {"-99999999999999999999", valPosInt64, 4}, // a later finding replaces an earlier one
        {"12345678901", valPosInt64, 0},
        // decimals: at most 18 digits before the comma, beyond that the text would be exponent form
        {"999999999999999999", valExt, 0},
        {"1000000000000000000", valExt, 7},
        {"-1000000000000000000,5", valPercExt, 7},
        {"2222222222222222222222222", valPosExt, 7},
        // sign and decimal separator
        {"12,5", valInt, 5},
        {"-3", valPosExt, 4},
        {"-3", valPosInt, 4},
        {"-3,5", valPosInt, 5},
        {"-3,5", valExt, 0},
        {"1.234", valExt, 5}, // a thousands dot is no valid input
        {"abc", valExt, 5},
        {"1e3", valExt, 0},
        // dates
        {"31/04/21", valDatum, 2},
        {"1/5/95", valDatum, 0},
        {"29/02/2000", valDatumEE, 0},
        {"29/02/1900", valDatumEE, 9},
        {"  /  /  ", valDatum, 0},
        {"  /  /    ", valDatumEE, 0},
        // periods, validated against a leap year
        {"29/02-01/03", valPeriode, 0},
        {"01/06-01/03", valPeriode, 6},
        {"01/03-01/03", valPeriode, 0},
        {"31/04-01/05", valPeriode, 3},
        {"  /  -  /  ", valPeriode, 0},
        // no check for texts
        {"anything", valTekst, 0},
        {"x", valJaarStr, 0},
        {"x", valPerc_, 0},
    };
    for (const Case& c : kCases) {
        // Naming the text and the type's enum value in the trace tells which of the many rows
        // failed.
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(int(c.type)));
        EXPECT_EQ(CheckValueText(c.text, c.type), c.expected);
    }
}

TEST(CheckValueText, CharacterWithoutCp1252ByteIsRejected)
{
    // The conversion must put kUnmappableByte where the arrow was; the assertion below confirms
    // this before the checks rely on it.
    const std::string pasted = utf8ToCp1252("pijl \u2192 hier"); // U+2192 has no cp1252 byte
    ASSERT_NE(pasted.find(kUnmappableByte), std::string::npos);
    EXPECT_EQ(CheckValueText(pasted, valTekst), kCheckIllegalChar);
    EXPECT_EQ(CheckValueText(pasted, valTekstMetAcc), kCheckIllegalChar);
    // "pijl " is five characters, so the replaced arrow sits at 1-based position 6.
    EXPECT_EQ(FindIllegalChar(pasted, "", valTekstMetAcc), 6);
    // Also when a field's own set would let the byte through.
    EXPECT_EQ(FindIllegalChar("a\x81", "a\x81", val1KarStr), 2);
}

TEST(CheckMessages, ExactTexts)
{
    // Index 0 is empty and the longer entries hold CRLF breaks, so any change in wording or line
    // ending fails here.
    EXPECT_EQ(CheckMessages[0], "");
    EXPECT_EQ(CheckMessages[1], "U heeft een of meer onacceptabele karakters ingevoerd.");
    EXPECT_EQ(CheckMessages[2], "U heeft een niet-bestaande datum of de datum onjuist ingevoerd.\r\n"
                                "Voer dd/mm/jj formaat in bv.: 01/05/95 voor 1 mei 1995.");
    EXPECT_EQ(CheckMessages[3], "U heeft een niet-bestaande periode of de periode onjuist ingevoerd.\r\n"
                                "Voer dd/mm-dd/mm formaat in bv.: 01/03-10/05 voor \r\n"
                                "1 maart t/m 10 mei. (Ctrl+J geeft u direct 01/01-31/12)");
    EXPECT_EQ(CheckMessages[4], "U mag hier alleen positieve getallen invoeren.");
    EXPECT_EQ(CheckMessages[5], "U heeft het getal niet juist ingevoerd.");
    EXPECT_EQ(CheckMessages[6], "De tweede datum valt voor de eerste datum. Dit is niet juist.\r\n"
                                "(Ctrl+J geeft u direct 01/01-31/12)");
    EXPECT_EQ(CheckMessages[7], "Het getal moet kleiner zijn dan 2,1 miljard. Voer een kleiner getal in AUB.");
    EXPECT_EQ(CheckMessages[8], "Het getal moet vallen binnen het bereik: ");
    EXPECT_EQ(CheckMessages[9], "U heeft een niet-bestaande datum of de datum onjuist ingevoerd.\r\n"
                                "Voer dd/mm/jjjj formaat in bv.: 01/05/1995 voor 1 mei 1995.");
    EXPECT_EQ(CheckMessages[10], "Voldoet niet aan extra validatie");
}

TEST(AllowedChars, Tables)
{
    EXPECT_EQ(AllowedChars(val1KarStr), "");
    EXPECT_EQ(AllowedChars(valJN), "JjNn ");
    EXPECT_EQ(AllowedChars(valInt), "-1234567890");
    EXPECT_EQ(AllowedChars(valPosExt), "1234567890.,");
    EXPECT_EQ(AllowedChars(valExt), "-1234567890.,");
    EXPECT_EQ(AllowedChars(valReal_), " ");
    // The plain text set is checked only by its size, as a sum of character groups; the accented
    // set adds four more groups to it.
    EXPECT_EQ(AllowedChars(valTekst).size(), 10u + 26u + 26u + 1u + 25u);
    EXPECT_EQ(AllowedChars(valTekstMetAcc).size(), AllowedChars(valTekst).size() + 8u + 23u + 31u + 8u);
    // Every accented letter, but not the multiplication and division signs.
    const std::string_view acc = AllowedChars(valTekstMetAcc);
    // These bytes must be in the accented set; streaming the unsigned value names the byte when an
    // expectation fails.
    for (char c : {'\xE9', '\xC0', '\xFF', '\x8A', '\xDF'})
        EXPECT_NE(acc.find(c), std::string_view::npos) << int(static_cast<unsigned char>(c));
    // The two signs named above, plus three further characters with '[' among them, must be
    // absent.
    for (char c : {'\xD7', '\xF7', '\x81', '\x80', '['})
        EXPECT_EQ(acc.find(c), std::string_view::npos) << int(static_cast<unsigned char>(c));
}

TEST(FindIllegalChar, PositionOfTheLastIllegalCharacter)
{
    // Both 'a' and 'b' fail the integer set, and the result 3 is the later one, counted from 1; 0
    // means nothing was found.
    EXPECT_EQ(FindIllegalChar("a1b", "", valInt), 3);
    EXPECT_EQ(FindIllegalChar("\xE9", "", valTekst), 1);
    EXPECT_EQ(FindIllegalChar("\xE9", "", valTekstMetAcc), 0);
    // With an empty own set, val1KarStr allows nothing, so every character fails and the last one
    // is at 3; with own set "xyz" all pass.
    EXPECT_EQ(FindIllegalChar("xyz", "", val1KarStr), 3);
    EXPECT_EQ(FindIllegalChar("xyz", "xyz", val1KarStr), 0);
    EXPECT_EQ(FindIllegalChar("", "", val1KarStr), 0);
    // The date set lets '-' through, so a dash-separated date passes this character check.
    EXPECT_EQ(FindIllegalChar("1/5-95", "", valDatum), 0);
    EXPECT_EQ(FindIllegalChar("j", "", valJN), 0);
}

TEST(NormalizeInputText, PastedText)
{
    struct Case
    {
        const char* text;
        const char* own;
        TvalType type;
        int decimals;
        int width;
        const char* expected;
    };
    // Columns are pasted text, own character set, type, decimals, width and result. Numbers that
    // parse are rounded to the decimals and written with a decimal comma. Text that does not parse
    // is filtered and cut. For example, "1-2-3-4" as valPosInt does not parse, loses its dashes to
    // leave "1234", and is cut to width 3, giving "123".
    const Case kCases[] = {
        {"2,5", "", valInt, 0, 9, "2"}, // halves to even
        {"3,5", "", valInt, 0, 9, "4"},
        {"-0,4", "", valInt, 0, 9, "0"},
        {"1e3", "", valExt, 2, 11, "1000,00"},
        {"E12", "", valExt, 1, 11, "12,0"}, // a leading exponent letter is dropped
        {"e 1.234,5", "", valPosExt, 2, 11, "1234,50"},
        {"abc", "", valInt, 0, 9, ""},
        {"", "", valInt, 0, 9, ""},
        {"12345678901", "", valInt, 0, 9, "12345678901"}, // parsed numbers are not cut; the check says 7
        {"1-2", "", valInt, 0, 3, "1-2"}, // no number: filtered and cut to 3 + 1
        {"1-2-3-4", "", valPosInt, 0, 3, "123"},
        {"  12 345 678 901 ", "", valInt64, 0, 10, "12345678901"}, // width 10 + 1 for the sign
        {"12 345 678 901", "", valPosInt64, 0, 10, "1234567890"},
        {" Caf\xE9 [au lait] ", "", valTekst, 0, 40, "Cafe au lait"},
        {"Caf\xE9", "", valTekstMetAcc, 0, 3, "Caf"},
        {" 1 / 5 / 1995x", "", valDatumEE, 0, 8, "1 / 5 / 19"}, // width 8 + 2 separators
        {"XyZ", "xyz", val1KarStr, 0, 1, "y"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeInputText(c.text, c.own, c.type, c.decimals, c.width), c.expected);
    }
}

TEST(NormalizeInputText, CharacterWithoutCp1252ByteReachesTheCheck)
{
    // It must neither vanish nor turn into "?" (which a text field would accept).
    const std::string pasted = utf8ToCp1252("a\u2192b");
    // Normalizing keeps the unmappable byte in place, so the text comes back unchanged rather than
    // filtered or replaced.
    const std::string text = NormalizeInputText(pasted, "", valTekst, 0, 40);
    EXPECT_EQ(text, pasted);
    // 'a' is position 1, so the kept byte at position 2 is what the text check reports.
    EXPECT_EQ(FindIllegalChar(text, "", valTekst), 2);

    // The middle character has no cp1252 byte. The expected result keeps it as 0x81 between the
    // digits, so the number is not read as 1000 and the check reports kCheckIllegalChar.
    const std::string number = NormalizeInputText(utf8ToCp1252("1\u202F000"), "", valInt, 0, 9);
    EXPECT_EQ(number, "1\x81"
                      "000");
    EXPECT_EQ(CheckValueText(number, valInt), kCheckIllegalChar);
}

} // namespace
