#include "tests/support/testsupport.h"

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zorpa-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

ScopedEnv::~ScopedEnv()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void ScopedEnv::set(const std::string& name, const std::string& value)
{
    remember(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name)
{
    remember(name);
    unsetenv(name.c_str());
}

void ScopedEnv::remember(const std::string& name)
{
    if (m_saved.count(name) != 0)
        return;
    const char* v = std::getenv(name.c_str());
    m_saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
}

} // namespace testsupport
