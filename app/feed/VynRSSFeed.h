#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The news feed as plain data: the downloaded bytes become items, the items are filtered, version announcements
// are found and dates are put in Dutch. No thread and no screen; tested in tests/app/VynRSSFeed_test.cpp. Texts
// are cp1252, like every text the program keeps.

// One feed item.
struct TRSSData
{
    std::string date; // FormatRssDate of "pubDate"; empty without one
    std::string title;
    std::string link;
    bool matchesFilter = false;
};

// Handed to the owner's callback: 0 nothing to show, 2 items of a check of all items, 3 a new first matching
// item in an only-new check. The main window also knows 1 and 4, which the reader never produces.
using TRssResultCode = std::uint8_t;
inline constexpr TRssResultCode rssNothing = 0;
inline constexpr TRssResultCode rssItems = 2;
inline constexpr TRssResultCode rssNewItem = 3;

// Downloads above this size are refused (the feed is a few kilobytes).
inline constexpr std::int64_t kMaxFeedBytes = 2 * 1024 * 1024;

// What a parse found.
struct TRSSParseResult
{
    std::vector<TRSSData> items;
    // The highest version announced for the program; empty when none.
    std::string announcedVersion;
    // False when the text was no feed, held a DTD, or an item lacked its title or link; the items read before
    // that stay.
    bool complete = false;
};

// The feed's XML as text: the bytes before the first "<" are dropped (a byte-order mark, blanks), a zero byte
// ends it; the encoding named by the XML declaration decides, without one UTF-8 when the bytes are valid UTF-8,
// else cp1252. Empty when the encoding is unknown or there is no "<".
[[nodiscard]] QString FeedTextFromBytes(const QByteArray& bytes);

// Whether an item matches the ";"-separated keywords: an empty filter or "Alles" matches all; otherwise one
// keyword must occur (KeyOccursIn) in the title or, when the item has one, in its "trefwoordcode".
[[nodiscard]] bool FeedFilterMatches(std::string_view filter, std::string_view title, bool hasKeywordCode,
                                     std::string_view keywordCode);

// The version of an announcement "update <version> <program>" (title lower-cased and trimmed, program lower-cased
// and trimmed and found at position 12 or later), digits and dots only; empty when the title announces none.
[[nodiscard]] std::string AnnouncedVersionIn(std::string_view title, std::string_view programName);

// Parses the feed: rss/channel/item with title, link and the optional pubDate and trefwoordcode (element names
// without regard to case). A document with a DTD is refused. `programName` lower-cased and trimmed, or empty.
[[nodiscard]] TRSSParseResult ParseFeed(const QByteArray& bytes, std::string_view filter, std::string_view programName);

// "dd-mm-yyyy" (at most 10 characters) as "dd maa yyyy"; a longer text as an RFC 822 date with Dutch day and
// month names: "Sat, 05 Mar 2022 10:30:00 +0100" gives "Za 05 Maa 2022 10:30". A month number outside 0 to 13
// gives the empty name. Never reads past the text.
[[nodiscard]] std::string FormatRssDate(std::string_view text);

// The callback's code and title for a parsed list: 0 without items; 3 with only-new, else 2; with 3, 0 again when
// the first matching item's title equals the last seen title. The title is the first matching item's, or the
// last seen title when none matches.
struct TRSSOutcome
{
    TRssResultCode code = rssNothing;
    std::string title;
};
[[nodiscard]] TRSSOutcome FeedOutcomeOf(const std::vector<TRSSData>& items, bool onlyNew, std::string_view lastTitle);

// Whether a link may be opened: "http://" or "https://" (any case) and a host, no blanks or control characters.
[[nodiscard]] bool IsWebLink(std::string_view link);

// The program-wide announced version (GUI thread only) and the comparison the support mail makes with it: true
// when nothing was announced or the announced version is not higher than `version`, number by number.
[[nodiscard]] const std::string& AnnouncedVersion();
// Keeps the higher of the version held and `version`; an empty text changes nothing. "" resets (tests).
void RecordAnnouncedVersion(std::string_view version);
void ResetAnnouncedVersion();
[[nodiscard]] bool IsNewestVersion(std::string_view version);
