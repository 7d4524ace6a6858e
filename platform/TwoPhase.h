#pragma once

#include <concepts>
#include <memory>
#include <utility>

// Two-phase construction. C++ runs no override from a constructor, so objects whose construction calls virtual
// steps (the forms' AfterCreate, the main window's build sequence) are made by CreateTwoPhase: the constructor
// builds the object, then AfterConstruction runs the virtual steps. DestroyTwoPhase runs BeforeDestruction
// while the whole object still exists, then deletes it.
//
// Every constructor of such an object takes a TwoPhaseKey first. Only CreateTwoPhase can make a key, so an object
// that would skip its second phase (a plain `new`, a member, a local) does not compile.
template <typename T>
concept TwoPhaseObject = requires(T& t)
{
    t.AfterConstruction();
    t.BeforeDestruction();
};

template <TwoPhaseObject T, typename... Args>
[[nodiscard]] T* CreateTwoPhase(Args&&... args);

// Handed by CreateTwoPhase to the constructor (and by a constructor to its base's); it cannot be made or copied
// anywhere else.
class TwoPhaseKey
{
public:
    TwoPhaseKey(const TwoPhaseKey&) = delete;
    TwoPhaseKey& operator=(const TwoPhaseKey&) = delete;

private:
    TwoPhaseKey() = default;

    template <TwoPhaseObject T, typename... Args>
    friend T* CreateTwoPhase(Args&&... args);
};

// Constructs and runs AfterConstruction; when that throws the object is deleted and the exception goes on.
template <TwoPhaseObject T, typename... Args>
T* CreateTwoPhase(Args&&... args)
{
    auto object = std::make_unique<T>(TwoPhaseKey{}, std::forward<Args>(args)...);
    object->AfterConstruction();
    return object.release();
}

// Runs BeforeDestruction and deletes the object, also when BeforeDestruction throws (the exception goes on).
template <TwoPhaseObject T>
void DestroyTwoPhase(T* object)
{
    if (object == nullptr)
        return;
    std::unique_ptr<T> owner(object);
    owner->BeforeDestruction();
}

// Owns a two-phase object and ends it with DestroyTwoPhase (tests, owners without a Qt parent).
struct TwoPhaseDeleter
{
    template <TwoPhaseObject T>
    void operator()(T* object) const
    {
        DestroyTwoPhase(object);
    }
};
template <typename T>
using TwoPhasePtr = std::unique_ptr<T, TwoPhaseDeleter>;
