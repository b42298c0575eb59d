/*
 * Keeps a table of component types, with lookups by C++ type and by name, and uses it to create
 * components, walk base types and list declared fields. A type's id is its position in the table,
 * so entries are added or filled in but not removed. A type first met through an instance gets an
 * automatic entry, which a later registration completes under the same id. Ids already handed out
 * therefore stay valid.
 */
#include "engine/ComponentTypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {

ComponentTypeId ComponentTypeIdOf(const std::type_info& type) {
    return ComponentTypeRegistry::Instance().IdOf(std::type_index(type));
}

// Succeeds only for an array of exactly `count` numbers. Elements are written as they are checked:
// for [1, 2, "x"] with a count of 3, two floats are stored before it returns false.
bool ReadFloats(const nlohmann::json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace detail

ComponentTypeRegistry& ComponentTypeRegistry::Instance() {
    // Never freed, like the type information it describes.
    static auto* registry = new ComponentTypeRegistry();
    return *registry;
}

ComponentTypeRegistry::ComponentTypeRegistry() {
    // Component must be added first: the table is still empty, so it keeps no base and gets id 0,
    // which Add uses as the default base.
    Add("Component", typeid(Component), kNoComponentType, {}, {});
    FieldList<Transform> transformFields;
    Transform::DeclareFields(transformFields);
    Add("Transform", typeid(Transform), IdOf(typeid(Component)), {}, transformFields.Take());
}

// Returns the type's id, adding an entry if there is none. Registering a known type again changes
// nothing and returns its id; a name held by another type is refused with kNoComponentType.
ComponentTypeId ComponentTypeRegistry::Add(std::string name, std::type_index type, ComponentTypeId base,
                                           std::function<std::unique_ptr<Component>()> factory,
                                           std::vector<FieldInfo> fields, bool automatic) {
    if (base == kNoComponentType && !types_.empty()) base = 0;
    if (const auto it = byType_.find(type); it != byType_.end()) {
        ComponentTypeInfo& known = types_[static_cast<size_t>(it->second)];
        if (!known.automatic || automatic) return known.id;
        // Met before it was registered: it takes its proper name, base and fields now.
        const auto taken = byName_.find(name);
        if (taken != byName_.end() && taken->second != known.id) {
            Log::Error("Component type name '" + name + "' is already registered for another type");
            return kNoComponentType;
        }
        // The erase has to come before the emplace below: with an unchanged name, emplace would
        // keep the old entry and a later erase would remove it.
        byName_.erase(known.name);
        known.name = name;
        known.base = base;
        known.factory = std::move(factory);
        known.fields = std::move(fields);
        known.automatic = false;
        byName_.emplace(std::move(name), known.id);
        return known.id;
    }
    if (byName_.find(name) != byName_.end()) {
        Log::Error("Component type name '" + name + "' is already registered for another type");
        return kNoComponentType;
    }
    // The next free index becomes the id. Info reads the table by it, so entries must not be
    // reordered.
    const ComponentTypeId id = static_cast<ComponentTypeId>(types_.size());
    types_.push_back(ComponentTypeInfo{id, name, base, type, std::move(factory), std::move(fields), automatic});
    byType_.emplace(type, id);
    byName_.emplace(std::move(name), id);
    return id;
}

ComponentTypeId ComponentTypeRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? kNoComponentType : it->second;
}

ComponentTypeId ComponentTypeRegistry::IdOf(const std::type_index& type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? kNoComponentType : it->second;
}

// Goes by the dynamic type, so a base reference to a derived object gives the derived type's id.
// An unknown type is added under Component without factory or fields, so Create refuses it until
// it is registered.
ComponentTypeId ComponentTypeRegistry::IdOfInstance(const Component& component) {
    const std::type_index type(typeid(component));
    const ComponentTypeId id = IdOf(type);
    if (id != kNoComponentType) return id;
    // A readable C++ name ("game::Door") for the logs.
    std::string name = type.name();
    int status = 0;
    if (char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status)) {
        if (status == 0) name = demangled;
        // The demangler allocates its result with malloc, so it is given back with free.
        std::free(demangled);
    }
    while (byName_.find(name) != byName_.end()) name += "_";
    return Add(std::move(name), type, 0, {}, {}, true);
}

// Null for a negative or too large id. The walks along base types rely on this to stop after
// Component, whose base is kNoComponentType.
const ComponentTypeInfo* ComponentTypeRegistry::Info(ComponentTypeId id) const {
    if (id < 0 || static_cast<size_t>(id) >= types_.size()) return nullptr;
    return &types_[static_cast<size_t>(id)];
}

const std::string& ComponentTypeRegistry::Name(ComponentTypeId id) const {
    // An unknown id still needs a string that outlives the call, as a reference is returned.
    static const std::string none;
    const ComponentTypeInfo* info = Info(id);
    return info != nullptr ? info->name : none;
}

ComponentTypeId ComponentTypeRegistry::Base(ComponentTypeId id) const {
    const ComponentTypeInfo* info = Info(id);
    return info != nullptr ? info->base : kNoComponentType;
}

bool ComponentTypeRegistry::DerivesFrom(ComponentTypeId id, ComponentTypeId base) const {
    if (base == kNoComponentType) return false;
    // The walk starts at the type itself, so a type counts as deriving from itself.
    for (const ComponentTypeInfo* info = Info(id); info != nullptr; info = Info(info->base)) {
        if (info->id == base) return true;
    }
    return false;
}

std::unique_ptr<Component> ComponentTypeRegistry::Create(ComponentTypeId id) const {
    const ComponentTypeInfo* info = Info(id);
    if (info == nullptr) {
        Log::Error("Can't add component: unknown component type id " + std::to_string(id));
        return nullptr;
    }
    if (!info->factory) {
        Log::Error("Can't add component '" + info->name + "' because it cannot be created by name");
        return nullptr;
    }
    return info->factory();
}

std::vector<const FieldInfo*> ComponentTypeRegistry::Fields(ComponentTypeId id) const {
    std::vector<const ComponentTypeInfo*> chain;
    for (const ComponentTypeInfo* info = Info(id); info != nullptr; info = Info(info->base)) chain.push_back(info);
    std::vector<const FieldInfo*> fields;
    // The chain was gathered from derived to base, so reading it backwards puts the base's fields
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const FieldInfo& f : (*it)->fields) fields.push_back(&f);
    }
    return fields;
}

const FieldInfo* ComponentTypeRegistry::FindField(ComponentTypeId id, std::string_view name) const {
    // Instantiating a template asks this for every field it sets, so it walks the chain in place
    // rather than listing it; a base's field comes first, as in Fields.
    const ComponentTypeInfo* info = Info(id);
    if (info == nullptr) return nullptr;
    if (const FieldInfo* inBase = FindField(info->base, name)) return inBase;
    for (const FieldInfo& f : info->fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace engine
