// The chart module as the program loads it: this test program is linked as the program is, without the charts.
#include "app/charts/ChartModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <link.h>

#include <string>
#include <string_view>

namespace {

bool libraryLoaded(std::string_view name)
{
    struct Search
    {
        std::string_view name;
        bool found = false;
    } search{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::string_view(info->dlpi_name).find(s->name) != std::string_view::npos)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

// One test, in order: the module is loaded once per process.
TEST(ChartModuleTest, QtChartsIsLoadedWithTheModuleOnlyAndAMissingModuleIsReported)
{
    ASSERT_FALSE(libraryLoaded("libQt6Charts")) << "a program without the charts must not load Qt Charts at its start";

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    std::string error;
    EXPECT_EQ(LoadChartModule(empty.path(), error), nullptr);
    EXPECT_NE(error.find(kChartModuleFile), std::string::npos) << error;
    EXPECT_FALSE(libraryLoaded("libQt6Charts"));

    error.clear();
    const TChartModule* module = LoadChartModule(QString::fromUtf8(ZORPA_CHART_MODULE_DIR), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_NE(module->testament, nullptr);
    EXPECT_NE(module->scenario, nullptr);
    EXPECT_NE(module->interest, nullptr);
    EXPECT_TRUE(libraryLoaded("libQt6Charts"));
    EXPECT_EQ(LoadChartModule(empty.path(), error), module) << "loaded once, kept for the run";
}

} // namespace
