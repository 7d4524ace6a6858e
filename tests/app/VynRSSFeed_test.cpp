/*
 * Tests for the feed code. They check how RSS bytes become text and then a list of items, and how
 * each item is matched against a keyword filter. They also cover how a list and the last-seen
 * title give an outcome code, how an announced version is read from item titles and kept in shared
 * state, how dates are rewritten with Dutch names, and which links count as web links. The helpers
 * build small RSS 2.0 documents as text. The fixture clears the announced version around each test
 * that records one.
 */
#include "app/feed/VynRSSFeed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::Field;

namespace {

// Puts the declaration in front of a fixed channel and inserts the item markup without changing
// it, so a test can pass broken markup or a different declaration.
QByteArray feedOf(const std::string& items, const std::string& declaration = "<?xml version=\"1.0\"?>")
{
    return QByteArray::fromStdString(declaration + "<rss version=\"2.0\"><channel><title>Nieuws</title>" + items +
                                     "</channel></rss>");
}

// Anything in extra goes after the link inside the item, for example a date or keyword-code
// element.
std::string item(const std::string& title, const std::string& link, const std::string& extra = {})
{
    return "<item><title>" + title + "</title><link>" + link + "</link>" + extra + "</item>";
}

// Keeps titles in document order so ElementsAre can check both which items were kept and their
// order.
std::vector<std::string> titlesOf(const TRSSParseResult& r)
{
    std::vector<std::string> out;
    for (const auto& i : r.items)
        out.push_back(i.title);
    return out;
}

// The announced version is set and read through free functions, so it persists across tests unless
// it is reset both before and after each one.
struct FeedVersionState : ::testing::Test
{
    void SetUp() override { ResetAnnouncedVersion(); }
    void TearDown() override { ResetAnnouncedVersion(); }
};

} // namespace

TEST(FeedParse, ReadsItemsWithDateAndLinkAsPlainText)
{
    // Escaped markup in the title comes back as literal angle brackets. The upper-case PUBDATE
    // element is still read as the date.
    const auto r = ParseFeed(feedOf(item("A &lt;b&gt;vet&lt;/b&gt;", "https://x.nl/a",
                                         "<PUBDATE>Sat, 05 Mar 2022 10:30:00 +0100</PUBDATE>") +
                                    item("B", "https://x.nl/b")),
                             "", "");
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].title, "A <b>vet</b>");
    EXPECT_EQ(r.items[0].link, "https://x.nl/a");
    EXPECT_EQ(r.items[0].date, "Za 05 Maa 2022 10:30");
    // With no date element the date stays empty. With an empty filter every item matches.
    EXPECT_EQ(r.items[1].date, "");
    EXPECT_TRUE(r.items[1].matchesFilter);
}

TEST(FeedParse, BrokenDocumentsGiveNoItemsAndAMissingLinkStopsTheList)
{
    EXPECT_TRUE(ParseFeed("geen xml", "", "").items.empty());
    EXPECT_TRUE(ParseFeed("<rss><nochannel/></rss>", "", "").items.empty());
    // One unclosed item makes the whole document fail, so even the valid item A before it is
    // dropped.
    EXPECT_TRUE(ParseFeed(feedOf(item("A", "l") + "<item><title>", ""), "", "").items.empty()); // not well-formed
    // An item without a link ends the list: A and B are kept, D after it is not, and complete is
    // false.
    const auto r = ParseFeed(
        feedOf(item("A", "l1") + item("B", "l2") + "<item><title>C</title></item>" + item("D", "l4")), "", "");
    EXPECT_FALSE(r.complete);
    EXPECT_THAT(titlesOf(r), ElementsAre("A", "B"));
}

TEST(FeedParse, ADocumentTypeIsRefusedNotExpanded)
{
    // A document type with entity definitions makes the parse fail completely, so no item is
    // produced.
    const QByteArray bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
        "<rss><channel><item><title>&b;</title><link>l</link></item></channel></rss>";
    const auto r = ParseFeed(bomb, "", "");
    EXPECT_TRUE(r.items.empty());
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(FeedOutcomeOf(r.items, false, "").code, rssNothing);
}

TEST(FeedText, LeadingBytesZeroByteAndEncodings)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"byte-order mark", QByteArray("\xEF\xBB\xBF<a>\xC3\xA9</a>"), QString::fromUtf8("<a>\xC3\xA9</a>")},
        {"blanks first", QByteArray("  \r\n<a/>"), QStringLiteral("<a/>")},
        {"zero byte ends", QByteArray("<a/>\0rest", 9), QStringLiteral("<a/>")},
        {"no declaration, cp1252", QByteArray("<a>\xE9\x80</a>"), QString::fromUtf8("<a>\xC3\xA9\xE2\x82\xAC</a>")},
        {"declared windows-1252", QByteArray("<?xml version='1.0' encoding='Windows-1252'?><a>\xE9</a>"),
         QString::fromUtf8("<?xml version='1.0' encoding='Windows-1252'?><a>\xC3\xA9</a>")},
        {"declared latin-1", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"),
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>")},
        {"unknown encoding", QByteArray("<?xml version=\"1.0\" encoding=\"x-nonsense\"?><a/>"), QString()},
        {"no <", QByteArray("nothing"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FeedTextFromBytes(c.bytes), c.expected);
    }
    // A declared encoding survives the parse: the title comes back as cp1252.
    const auto r = ParseFeed(feedOf(item("Caf\xE9", "l"), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"), "", "");
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].title, "Caf\xE9");
}

TEST(FeedFilter, KeywordsWordByWordInTitleOrKeywordCode)
{
    // Entries are separated by ';' and empty entries are skipped. An empty filter or "Alles"
    // matches everything, but ";;;" matches nothing. Case, accents and a missing space inside a
    // keyword do not stop a match. The keyword code is only checked when the third argument is
    // true.
    const std::string filter = ";quilvaart 2022;Dolvak2022;";
    EXPECT_TRUE(FeedFilterMatches("", "iets", false, ""));
    EXPECT_TRUE(FeedFilterMatches("Alles", "iets", false, ""));
    EXPECT_TRUE(FeedFilterMatches(filter, "Nieuw in Quilvaart 2022", false, ""));
    EXPECT_TRUE(FeedFilterMatches(filter, "Dolvák 2022 beschikbaar", false, ""));
    EXPECT_FALSE(FeedFilterMatches(filter, "Ander programma", false, ""));
    EXPECT_TRUE(FeedFilterMatches(filter, "Ander bericht", true, "dolvak2022;x"));
    EXPECT_FALSE(FeedFilterMatches(filter, "Ander bericht", false, "dolvak2022"));
    EXPECT_FALSE(FeedFilterMatches(";;;", "Ander bericht", false, ""));

    // Only the second item carries a keyword-code element, and that element alone makes it match.
    const auto r =
        ParseFeed(feedOf(item("Algemeen", "l1") + item("Ander", "l2", "<trefwoordcode>Quilvaart 2022</trefwoordcode>")),
                  filter, "");
    EXPECT_THAT(r.items, ElementsAre(Field(&TRSSData::matchesFilter, false), Field(&TRSSData::matchesFilter, true)));
}

TEST(FeedOutcome, CodesAndTitles)
{
    // The outcome title is the first item that matches, so "Oud" is skipped. With onlyNew set, the
    // code is rssNothing if that title equals last and rssNewItem if it differs.
    const std::vector<TRSSData> items = {{"", "Oud", "l", false}, {"", "Eerste", "l", true}, {"", "Tweede", "l", true}};
    const struct
    {
        const char* name;
        bool onlyNew;
        const char* last;
        TRssResultCode code;
        const char* title;
    } cases[] = {
        {"all items", false, "", rssItems, "Eerste"},
        {"only new, seen", true, "Eerste", rssNothing, "Eerste"},
        {"only new, new", true, "Tweede", rssNewItem, "Eerste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto o = FeedOutcomeOf(items, c.onlyNew, c.last);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.title, c.title);
    }
    // When no item matches, the previous title passed in is returned unchanged.
    EXPECT_EQ(FeedOutcomeOf({}, true, "vorige").code, rssNothing);
    EXPECT_EQ(FeedOutcomeOf({}, true, "vorige").title, "vorige");
    EXPECT_EQ(FeedOutcomeOf({{"", "x", "l", false}}, false, "vorige").title, "vorige");
}

TEST(FeedVersion, AnnouncementsNameTheProgram)
{
    // The program name is compared without regard to case or a trailing blank, and leading blanks
    // in the title are allowed. The title must start with "update", and an empty program name
    // yields nothing.
    EXPECT_EQ(AnnouncedVersionIn("update 22.1.4 quilvaart 2022", "Quilvaart 2022 "), "22.1.4");
    EXPECT_EQ(AnnouncedVersionIn("  Update 22.1.4 Quilvaart 2022", "quilvaart 2022"), "22.1.4");
    EXPECT_EQ(AnnouncedVersionIn("update 22.1.4 quilvaart 2022", ""), "");
    EXPECT_EQ(AnnouncedVersionIn("nieuw 22.1.4 quilvaart 2022", "quilvaart 2022"), "");
    EXPECT_EQ(AnnouncedVersionIn("update 2 quilvaart 2022", "quilvaart 2022"), ""); // name before position 12
}

TEST_F(FeedVersionState, TheHighestAnnouncedVersionIsKeptAndComparedNumberByNumber)
{
    // The highest version found across all items is kept, not the last one: 22.1.4.
    const auto r =
        ParseFeed(feedOf(item("update 22.1.4 quilvaart 2022", "l") + item("update 22.1.2 quilvaart 2022", "l") +
                         item("update 22.1.3 quilvaart 2022", "l")),
                  "", "quilvaart 2022");
    EXPECT_EQ(r.announcedVersion, "22.1.4");

    // Versions are compared part by part as numbers, so 22.1.10 and 22.2 both rank above 22.1.9.
    // An equal version also counts as newest.
    EXPECT_TRUE(IsNewestVersion("1.0")); // none announced
    RecordAnnouncedVersion("22.1.9");
    RecordAnnouncedVersion("22.1.8"); // lower: kept as is
    EXPECT_EQ(AnnouncedVersion(), "22.1.9");
    EXPECT_TRUE(IsNewestVersion("22.1.10"));
    EXPECT_TRUE(IsNewestVersion("22.2"));
    EXPECT_TRUE(IsNewestVersion("22.1.9"));
    EXPECT_FALSE(IsNewestVersion("22.1.8"));
}

TEST(FeedDate, DutchNamesAndShortTexts)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"05-03-2022", "05 maa 2022"},
        {"05-05-2022", "05 mei 2022"},
        {"05-14-2022", "05  2022"},
        {"05--1-2022", "05  2022"},
        {"05-xx-2022", "05  2022"},
        {"05-13-2022", "05 jan 2022"},
        {"5", "5  "},
        {"", "  "},
        {"Sat, 05 Mar 2022 10:30:00 +0100", "Za 05 Maa 2022 10:30"},
        {"Sun, 01 May 2022 09:00:00 GMT", "Zo 01 Mei 2022 09:00"},
        {"Mon, 03 Oct 2022 08:15:00 GMT", "Ma 03 Okt 2022 08:15"},
        {"Tue, 04 Jan 20", "Di 04 Jan 20 "},
        {"Xyz, 04 Feb 2022 1", "Xyz 04 Feb 2022 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatRssDate(c.text), c.expected);
    }
}

TEST(FeedLinks, OnlyWebAddressesOpen)
{
    // Only the http or https scheme passes, in any case. It needs a host right after "//" and no
    // blank in the address.
    for (const char* ok : {"http://x.nl", "HTTPS://x.nl/a?b=c"})
        EXPECT_TRUE(IsWebLink(ok)) << ok;
    for (const char* bad : {"javascript:x", "file:///x", "https://", "https:///x", "http://x y", "ftp://x.nl", ""})
        EXPECT_FALSE(IsWebLink(bad)) << bad;
}
