// dynamic_cast of a component to one of the UI's interfaces (layout source, layout controller,
// graphic, ray-cast filter ...), remembered per concrete type. The layout and ray-cast passes ask
// this of every component of every widget each time they run; a failed dynamic_cast walks the
// class graph comparing type names, which made those passes cost microseconds per widget.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine::ui {

template <class T>
T* ComponentCast(std::conditional_t<std::is_const_v<T>, const Component*, Component*> component) {
    if (component == nullptr) return nullptr;
    // Within one concrete type every base sits at the same place, so the step from the
    // component to its T part (or its lack of one) holds for all objects of that type.
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;
        bool isT;
    };
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*component);
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    for (const Known& k : known) {
        if (k.type != type) continue;
        return k.isT ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + k.offset) : nullptr;
    }
    T* cast = dynamic_cast<T*>(component);
    known.push_back({type, cast != nullptr ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(component) : 0,
                     cast != nullptr});
    return cast;
}

}  // namespace engine::ui
