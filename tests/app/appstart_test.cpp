#include "app/AppStart.h"

#include <gtest/gtest.h>

#include <QMainWindow>

TEST(AppStart, TheMainWindowCarriesTheProgramTitle)
{
    const auto window = CreateMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quilvaart 2022"));
    EXPECT_FALSE(window->isVisible());
}
