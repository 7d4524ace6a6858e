#pragma once

#include <utility>

// Runs an action when the block ends, however it ends (a flag reset, a cursor restored, an object destroyed):
//
//   busy = true;
//   ScopeExit done([&busy] { busy = false; });
template <typename F>
class [[nodiscard]] ScopeExit
{
public:
    explicit ScopeExit(F action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_action;
};
