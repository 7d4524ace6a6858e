// The feed reader behind the main window takes its address from the setting, the maker's feed while it is empty.

#include "app/feed/AppFeedReader.h"
#include "app/feed/VynRSSReader.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedAddress, TheSettingOrTheMakersFeed)
{
    AppFeedReader reader([](const std::string&, int) {});
    EXPECT_EQ(reader.FeedAddress(), kDefaultFeedAddress);
    reader.SetFeedAddress("https://voorbeeld.nl/nieuws.xml");
    EXPECT_EQ(reader.FeedAddress(), "https://voorbeeld.nl/nieuws.xml");
    EXPECT_EQ(reader.Reader().FeedAddress(), "https://voorbeeld.nl/nieuws.xml");
    reader.SetFeedAddress("");
    EXPECT_EQ(reader.FeedAddress(), kDefaultFeedAddress);
}

} // namespace
