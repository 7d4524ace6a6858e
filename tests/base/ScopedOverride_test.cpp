/*
 * Tests the scope helpers: ScopedOverride puts a variable back when its block ends, even on an
 * exception. ScopedFake installs a replacement object through an installer function and puts the
 * previous object back. ScopeExit runs a callable on exit. CheckRange reports a value outside
 * inclusive bounds.
 */
#include "base/ScopeGuard.h"
#include "base/ScopedOverride.h"
#include "base/errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

int g_value = 1;
std::unique_ptr<std::string> g_service;

// The installer takes the new owner and returns the old one, and ScopedFake relies on that to
// restore it later.
std::unique_ptr<std::string> SetService(std::unique_ptr<std::string> service)
{
    return std::exchange(g_service, std::move(service));
}

} // namespace

TEST(ScopedOverride, PutsTheVariableBackAlsoWhenTheBlockThrows)
{
    try {
        ScopedOverride<int> changed(g_value, 7);
        EXPECT_EQ(g_value, 7);
        EXPECT_EQ(changed.Previous(), 1);
        throw std::runtime_error("weg");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(g_value, 1);
    {
        // With one argument the current value is only saved, and it is written back when the block
        // ends.
        ScopedOverride<int> kept(g_value);
        g_value = 42;
    }
    EXPECT_EQ(g_value, 1) << "a saved value comes back after the block changed it";
}

TEST(ScopedOverride, InstallsThroughAnInstallerAndNestsInOrder)
{
    g_service = std::make_unique<std::string>("echt");
    {
        ScopedFake<std::string, SetService> outer("buiten");
        EXPECT_EQ(*g_service, "buiten");
        // Fake() gives the installed object itself, so this change is visible through g_service.
        outer.Fake() += "!";
        {
            ScopedFake<std::string, SetService> inner("binnen");
            EXPECT_EQ(*g_service, "binnen");
        }
        EXPECT_EQ(*g_service, "buiten!");
    }
    EXPECT_EQ(*g_service, "echt");
}

TEST(ScopeExit, RunsWhenTheBlockEnds)
{
    int runs = 0;
    try {
        ScopeExit done([&] { ++runs; });
        throw std::runtime_error("weg");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 1);
}

TEST(CheckRange, NamesTheValueOutsideItsBounds)
{
    // Both bounds are inclusive: 255 passes and 256 throws.
    EXPECT_NO_THROW(CheckRange("row", 255, 0, 255));
    try {
        CheckRange("row", 256, 0, 255);
        FAIL() << "no RangeError";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "Range check error: row 256");
    }
}
