// dynamic_cast of a component to a class or interface (a UI layout source, a graphic, a canvas
// ...), remembered per concrete type. Component look-ups by type and the layout and ray-cast
// passes ask this of every component they meet, many times a frame; a failed dynamic_cast walks
// the class graph comparing type names, which made those passes cost microseconds per widget.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

namespace detail {

// What the cast to one class answers for one concrete type: the step from the component to its
// part of that class, or that it has none, or that nobody asked yet. Four bytes, as every class
// cast to keeps one for each registered type.
using KnownCast = std::int32_t;
inline constexpr KnownCast kCastUnasked = std::numeric_limits<KnownCast>::min();
inline constexpr KnownCast kCastNone = kCastUnasked + 1;

// One class's answers, by component type id, for the calling thread.
template <class T>
std::vector<KnownCast>& CastTable() {
    thread_local std::vector<KnownCast> table;
    return table;
}

template <class T>
void ReserveCastTable(std::size_t typeCount) {
    std::vector<KnownCast>& table = CastTable<T>();
    if (table.size() < typeCount) table.resize(typeCount, kCastUnasked);
}

// Every class the program casts components to is linked here before main runs, so the tables can
// be given their room when the component types are registered rather than on the first cast to a
// class, which may come in the middle of play.
struct CastTableLink {
    explicit CastTableLink(void (*reserveFor)(std::size_t)) noexcept;
    void (*reserve)(std::size_t);
    CastTableLink* next;
};
inline CastTableLink* castTables = nullptr;
inline CastTableLink::CastTableLink(void (*reserveFor)(std::size_t)) noexcept : reserve(reserveFor), next(castTables) {
    castTables = this;
}
template <class T>
inline CastTableLink castTableLink{&ReserveCastTable<T>};

}  // namespace detail

// Gives the calling thread's table of every class cast to room for `typeCount` component types,
// so that no cast to a type registered by then grows a table. Called once the types are known.
inline void ReserveComponentCasts(std::size_t typeCount) {
    for (detail::CastTableLink* link = detail::castTables; link != nullptr; link = link->next) link->reserve(typeCount);
}

template <class T>
T* ComponentCast(std::conditional_t<std::is_const_v<T>, const Component*, Component*> component) {
    if (component == nullptr) return nullptr;
    // Within one concrete type every base sits at the same place, so the step from the
    // component to its T part (or its lack of one) holds for all objects of that type.
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    const auto step = [component](detail::KnownCast k) {
        return k != detail::kCastNone ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + k) : nullptr;
    };
    const auto learn = [component] {
        T* cast = dynamic_cast<T*>(component);
        // No object spans the two marks' distance, so a step never reads as one of them.
        return cast != nullptr ? static_cast<detail::KnownCast>(reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(component))
                               : detail::kCastNone;
    };
    // A component on an object carries the number of its concrete type, which indexes the
    // answers directly; one made but never attached has none and is looked up by its type.
    const ComponentTypeId id = component->TypeId();
    if (id >= 0) {
        std::vector<detail::KnownCast>& byId = detail::CastTable<T>();
        const auto index = static_cast<std::size_t>(id);
        // Only a type registered after the tables were given their room, or a thread of its own,
        // finds the table short.
        if (index >= byId.size()) detail::castTableLink<T>.reserve(std::max<std::size_t>({index + 1, byId.size() * 2, 256}));
        if (byId[index] == detail::kCastUnasked) byId[index] = learn();
        return step(byId[index]);
    }
    struct KnownType {
        const std::type_info* type;
        detail::KnownCast known;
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
