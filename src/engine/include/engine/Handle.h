// A weak, generation-checked reference to an engine object. It reads as null once the object is
// destroyed, so code that keeps scene objects or components (C++ or Lua) never sees a dead one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        // Asked of the engine object itself: a type may have its own IsAlive of another meaning
        // (a particle system's "still emitting"), which would hide this one.
        if (object != nullptr && static_cast<const Object*>(object)->IsAlive()) {
            slot_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        }
    }
    Handle(T& object) : Handle(&object) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : slot_(other.Slot()), generation_(other.Generation()) {}

    // The object, or null when it never was or is no longer alive.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Handle holds engine objects");
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { slot_ = 0; generation_ = 0; }

    // Two handles are equal when they name the same object; every dead handle equals null.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return IsNull(); }

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

using ObjectRef = Handle<Object>;

// A handle of a derived type when the object is one, else null.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& handle) {
    return Handle<T>(dynamic_cast<T*>(handle.Get()));
}

}  // namespace engine
