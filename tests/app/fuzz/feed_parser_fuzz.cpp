// Fuzz harness of the news feed parser: any bytes are parsed without crashing, and what comes out keeps the
// parser's promises. Replayed over corpus/ by app_tests; linked with libFuzzer when ZORPA_FUZZ is on.
#include "app/feed/VynRSSFeed.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(kMaxFeedBytes))
        return 0; // the reader never hands over more
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TRSSParseResult result = ParseFeed(bytes, ";quilvaart 2022;Dolvak2022;", "quilvaart 2022");
    if (result.items.size() > 10000)
        std::abort();
    for (const TRSSData& item : result.items)
        if (item.date.size() > 21) // "Za 05 Maa 2022 10:30" is the longest date there is
            std::abort();
    for (char c : result.announcedVersion)
        if (c != '.' && (c < '0' || c > '9'))
            std::abort();
    const TRSSOutcome outcome = FeedOutcomeOf(result.items, true, "vorige");
    if (result.items.empty() && (outcome.code != rssNothing || outcome.title != "vorige"))
        std::abort();
    if (outcome.code == rssItems) // an only-new check never answers 2
        std::abort();
    (void)FormatRssDate(std::string_view(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    return 0;
}
