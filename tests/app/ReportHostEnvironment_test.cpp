// The program installs its report host at start; the tests of the main window print through it as well.
#include "printing/ReportHostQt.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <gtest/gtest.h>

namespace {

class ReportHostEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { InstallReportHost(); }
    void TearDown() override { static_cast<void>(SetReportHost({})); }
};

[[maybe_unused]] ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new ReportHostEnvironment);

} // namespace
