// The process-wide list of component types: name, numeric id, base type, the factory that makes
// one by name (for templates and the Lua bridge) and the declared fields. Ids are given in
// registration order; "Component" is 0 and "Transform" 1.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentTypeId.h"
#include "engine/FieldList.h"

namespace engine {

struct ComponentTypeInfo {
    ComponentTypeId id = kNoComponentType;
    std::string name;
    ComponentTypeId base = kNoComponentType;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;                          // own fields only
    bool automatic = false;  // registered on first use under its C++ name, not by Register
};

class ComponentTypeRegistry {
public:
    static ComponentTypeRegistry& Instance();

    // Registers T under `name`, derived from the registered type Base. Declares the fields of
    // T::DeclareFields(FieldList<T>&) when T has one. Registering the same type again answers
    // its id (a type first met unregistered takes the name, base and fields given now); a name
    // already taken by another type is logged and answers kNoComponentType.
    template <class T, class Base = Component>
    ComponentTypeId Register(std::string name) {
        static_assert(std::is_base_of_v<Base, T>, "T must derive from Base");
        std::function<std::unique_ptr<Component>()> factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        std::vector<FieldInfo> fields;
        if constexpr (requires(FieldList<T>& list) { T::DeclareFields(list); }) {
            FieldList<T> list;
            T::DeclareFields(list);
            fields = list.Take();
        }
        return Add(std::move(name), typeid(T), IdOf(typeid(Base)), std::move(factory), std::move(fields));
    }

    ComponentTypeId Find(std::string_view name) const;
    // The id of a C++ type, or kNoComponentType when it is not registered.
    ComponentTypeId IdOf(const std::type_index& type) const;
    template <class T>
    ComponentTypeId IdOf() const { return IdOf(typeid(T)); }
    // The id of an instance's own type; an unregistered type is registered on the spot under its
    // C++ type name, derived from "Component".
    ComponentTypeId IdOfInstance(const Component& component);

    const ComponentTypeInfo* Info(ComponentTypeId id) const;
    // The name, or "" for an unknown id.
    const std::string& Name(ComponentTypeId id) const;
    ComponentTypeId Base(ComponentTypeId id) const;
    // True when `id` is `base` or derives from it, directly or not.
    bool DerivesFrom(ComponentTypeId id, ComponentTypeId base) const;
    size_t Count() const { return types_.size(); }

    // A new component of the type, or null (logged) for an unknown or abstract type.
    std::unique_ptr<Component> Create(ComponentTypeId id) const;

    // The fields of the type and of its bases, base fields first.
    std::vector<const FieldInfo*> Fields(ComponentTypeId id) const;
    const FieldInfo* FindField(ComponentTypeId id, std::string_view name) const;

private:
    ComponentTypeRegistry();
    ComponentTypeId Add(std::string name, std::type_index type, ComponentTypeId base,
                        std::function<std::unique_ptr<Component>()> factory, std::vector<FieldInfo> fields,
                        bool automatic = false);

    std::deque<ComponentTypeInfo> types_;
    std::unordered_map<std::type_index, ComponentTypeId> byType_;
    std::map<std::string, ComponentTypeId, std::less<>> byName_;
};

}  // namespace engine
