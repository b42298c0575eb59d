// dynamic_cast of a component to a class or interface (a UI layout source, a graphic, a canvas
// ...), remembered per concrete type. Component look-ups by type and the layout and ray-cast
// passes ask this of every component they meet, many times a frame; a failed dynamic_cast walks
// the class graph comparing type names, which made those passes cost microseconds per widget.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

template <class T>
T* ComponentCast(std::conditional_t<std::is_const_v<T>, const Component*, Component*> component) {
    if (component == nullptr) return nullptr;
    // Within one concrete type every base sits at the same place, so the step from the
    // component to its T part (or its lack of one) holds for all objects of that type.
    struct Known {
        std::ptrdiff_t offset = 0;
        bool asked = false;
        bool isT = false;
    };
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    const auto step = [component](const Known& k) {
        return k.isT ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + k.offset) : nullptr;
    };
    const auto learn = [component] {
        T* cast = dynamic_cast<T*>(component);
        return Known{cast != nullptr ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(component) : 0, true,
                     cast != nullptr};
    };
    // A component on an object carries the number of its concrete type, which indexes the
    // answers directly; one made but never attached has none and is looked up by its type.
    const ComponentTypeId id = component->TypeId();
    if (id >= 0) {
        thread_local std::vector<Known> byId;
        const auto index = static_cast<std::size_t>(id);
        // Room for every type the client registers before its first frame, so a type first met
        // later does not grow the table then.
        if (index >= byId.size()) byId.resize(std::max<std::size_t>({index + 1, byId.size() * 2, 256}));
        if (!byId[index].asked) byId[index] = learn();
        return step(byId[index]);
    }
    struct KnownType {
        const std::type_info* type;
        Known known;
    };
    thread_local std::vector<KnownType> byType;
    const std::type_info* type = &typeid(*component);
    for (const KnownType& k : byType) {
        if (k.type == type) return step(k.known);
    }
    byType.push_back({type, learn()});
    return step(byType.back().known);
}

}  // namespace engine
