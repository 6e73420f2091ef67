#pragma once
// Ref<T>: a non-owning handle to an engine object that reads as absent (false,
// Get() == nullptr) the moment the object is destroyed.
#include <Runtime/Exceptions.hpp>

#include <cstddef>
#include <type_traits>

#include "Engine/Object.hpp"

namespace Engine {

template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept { Assign(object); }
    Ref(T& object) noexcept { Assign(&object); }

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept
        : pointer_(other.Unchecked()), slot_(other.Slot()), generation_(other.Generation()) {}

    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const noexcept {
        return HandleTable::Resolve(slot_, generation_) != nullptr ? pointer_ : nullptr;
    }

    explicit operator bool() const noexcept { return Get() != nullptr; }

    // Dereferencing a destroyed or empty handle throws NullReferenceException.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Another view of the same object, or an empty handle when it is not a U.
    template <typename U>
    Ref<U> As() const noexcept {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() noexcept { *this = Ref(); }

    // Two handles are equal when they name the same object; every handle of a
    // destroyed object equals nullptr.
    template <typename U>
    bool operator==(const Ref<U>& other) const noexcept {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
    bool operator==(const T* object) const noexcept { return Get() == object; }

    T* Unchecked() const noexcept { return pointer_; }
    std::uint32_t Slot() const noexcept { return slot_; }
    std::uint32_t Generation() const noexcept { return generation_; }

private:
    // Liveness is the Object's own: a derived class may declare a member of the same
    // name with another meaning, which must not decide whether the handle is set.
    void Assign(T* object) noexcept {
        if (object != nullptr && static_cast<const Object*>(object)->Object::IsAlive()) {
            pointer_ = object;
            slot_ = object->HandleSlot();
            generation_ = object->HandleGeneration();
        }
    }

    T& Checked() const {
        T* const object = Get();
        if (object == nullptr) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        return *object;
    }

    T* pointer_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// True when the handle names a live object; reads well at call sites.
template <typename T>
bool IsAlive(const Ref<T>& ref) noexcept {
    return static_cast<bool>(ref);
}

}  // namespace Engine
