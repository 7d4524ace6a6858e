// The printing tests write the error log: every folder of the program lies under a temporary ZORPA_ROOT.
#include "tests/support/testsupport.h"

#include "base/wtAlg32Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class PrintingEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_root = std::make_unique<testsupport::TempDir>();
        setenv("ZORPA_ROOT", m_root->path().c_str(), 1);
        ResetDataDirDiscovery();
        std::filesystem::create_directories(GetInstellingenDir());
    }
    void TearDown() override
    {
        unsetenv("ZORPA_ROOT");
        m_root.reset();
    }

private:
    std::unique_ptr<testsupport::TempDir> m_root;
};

[[maybe_unused]] ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new PrintingEnvironment);

} // namespace
