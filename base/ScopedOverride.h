#pragma once

// No <concepts>: Qt's moc reads this header through the controls and cannot parse that one.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Gives a program-wide value or service another value for the lifetime of the guard and puts the previous one
// back when it goes. The one way tests (and the program, where it must) change program-wide state:
//
//   ScopedOverride<bool> noRecalc(AutoRecalc, false);          // a variable
//   ScopedOverride<bool> keep(DocumentModified);               // saved now, put back at the end
//   ScopedOverride<std::unique_ptr<Shell>> shell(SetShell, std::make_unique<SpawnShell>()); // an installer
//
// An installer takes the new value and gives back the one it replaced (SetShell, SetHelpViewer, SetPrinterService,
// SetFixedScreenInfo, ...).
template <typename T>
class [[nodiscard]] ScopedOverride
{
public:
    ScopedOverride(T& variable, T value)
        : m_exchange([&variable](T next) { return std::exchange(variable, std::move(next)); }),
          m_previous(m_exchange(std::move(value)))
    {}

    explicit ScopedOverride(T& variable) : ScopedOverride(variable, T(variable)) {}

    template <typename Install>
    requires(!std::is_same_v<std::remove_cvref_t<Install>, T> && std::is_invocable_r_v<T, Install&, T>)
        ScopedOverride(Install install, T value)
        : m_exchange(std::move(install)), m_previous(m_exchange(std::move(value)))
    {}

    ~ScopedOverride() { m_exchange(std::move(m_previous)); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

    // The value that comes back.
    [[nodiscard]] const T& Previous() const { return m_previous; }

private:
    std::function<T(T)> m_exchange;
    T m_previous;
};

// Installs a fake service through its installer for the lifetime of the guard and gives it to the test:
//
//   ScopedFake<FakeShell, SetShell> shell;
//   ... shell.Fake().opened ...
template <typename FakeT, auto Install>
class [[nodiscard]] ScopedFake
{
    using Owner = std::invoke_result_t<decltype(Install), std::nullptr_t>;

public:
    template <typename... Args>
    explicit ScopedFake(Args&&... args) : ScopedFake(std::make_unique<FakeT>(std::forward<Args>(args)...))
    {}

    [[nodiscard]] FakeT& Fake() const { return *m_fake; }

private:
    explicit ScopedFake(std::unique_ptr<FakeT> fake) : m_fake(fake.get()), m_override(Install, Owner(std::move(fake)))
    {}

    FakeT* m_fake;
    ScopedOverride<Owner> m_override;
};
