#pragma once

#include <concepts>
#include <memory>
#include <utility>

// Two-phase construction. C++ runs no override from a constructor, so objects whose construction calls virtual
// steps (the forms' AfterCreate, the main window's build sequence) are made by CreateTwoPhase: the constructor
// builds the object, then AfterConstruction runs the virtual steps. DestroyTwoPhase runs BeforeDestruction
// while the whole object still exists, then deletes it.
template <typename T>
concept TwoPhaseObject = requires(T& t) {
    t.AfterConstruction();
    t.BeforeDestruction();
};

// Constructs and runs AfterConstruction; when that throws the object is deleted and the exception goes on.
template <TwoPhaseObject T, typename... Args>
[[nodiscard]] T* CreateTwoPhase(Args&&... args)
{
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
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
