#include "engine/bundles/ObjectCensus.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ObjectTable.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/TemplateAsset.h"

namespace engine {
namespace {

std::string FullTypeName(const std::type_index& type) {
    std::string name = type.name();
    int status = 0;
    if (char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status)) {
        if (status == 0) name = demangled;
        std::free(demangled);
    }
    return name;
}

std::string FullTypeName(ComponentTypeId id) {
    const ComponentTypeInfo* info = ComponentTypeRegistry::Instance().Info(id);
    return info == nullptr ? std::string() : FullTypeName(info->type);
}

// The full name of a template's component type, or "" when this build has no such type: the
// instance would be made without it, so the template holds an empty slot there.
std::string TemplateTypeName(const std::string& type) {
    const ComponentTypeId id = ComponentTypeRegistry::Instance().Find(type);
    return id == kNoComponentType ? std::string() : FullTypeName(id);
}

int NodeSlots(const TemplateNode& node) {
    int count = 2 + static_cast<int>(node.components.size());  // the node and its transform
    for (const TemplateNode& child : node.children) count += NodeSlots(child);
    return count;
}

// Template nodes are no objects, yet each census must name them by the same ids: a block is
// kept per template asset for as long as the process runs.
int FirstTemplateId(const TemplateAsset& asset) {
    static auto* blocks = new std::unordered_map<int, int>();
    auto [it, added] = blocks->try_emplace(asset.InstanceId(), 0);
    if (added) it->second = ObjectTable::ReserveInstanceIds(NodeSlots(asset.Template().Root()));
    return it->second;
}

void AddNode(ObjectCensus& census, const TemplateNode& node, int parent, int& nextId) {
    const int index = static_cast<int>(census.objects.size());
    census.objects.push_back(CensusObject{nextId++, node.name, parent});
    census.components.push_back(CensusComponent{nextId++, TemplateTypeName(node.transformType), node.name, index});
    for (const TemplateComponent& component : node.components) {
        census.components.push_back(CensusComponent{nextId++, TemplateTypeName(component.type), node.name, index});
    }
    for (const TemplateNode& child : node.children) AddNode(census, child, index, nextId);
}

}  // namespace

std::string TextureFormatName(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return "Alpha8";
        case TextureFormat::ARGB4444: return "ARGB4444";
        case TextureFormat::RGB24: return "RGB24";
        case TextureFormat::RGBA32: return "RGBA32";
        case TextureFormat::ARGB32: return "ARGB32";
        case TextureFormat::RGB565: return "RGB565";
        case TextureFormat::DXT1: return "DXT1";
        case TextureFormat::DXT5: return "DXT5";
        case TextureFormat::ETC_RGB4: return "ETC_RGB4";
        case TextureFormat::ETC2_RGBA8: return "ETC2_RGBA8";
    }
    return std::to_string(static_cast<uint32_t>(format));
}

ObjectCensus ObjectCensus::Take() {
    // Scene objects are kept with their ids, so the sort below compares numbers at hand instead
    // of reaching into 100,000 objects scattered over the heap.
    std::vector<std::pair<int, SceneObject*>> byCreation;
    std::vector<const TemplateAsset*> templates;
    ObjectCensus census;
    ObjectTable::ForEachLive([&](Object& object) {
        // Scene objects and components are nearly all of the table: the exact type test and one
        // cast settle them before the rarer kinds are asked for.
        if (typeid(object) == typeid(SceneObject)) {
            byCreation.emplace_back(object.InstanceId(), static_cast<SceneObject*>(&object));
        } else if (dynamic_cast<const Component*>(&object) != nullptr) {
            return;
        } else if (auto* texture = dynamic_cast<Texture2D*>(&object)) {
            census.textures.push_back(CensusTexture{texture->InstanceId(), texture->Name(), texture->Format(),
                                                    texture->Width(), texture->Height()});
        } else if (auto* material = dynamic_cast<Material*>(&object)) {
            census.materials.push_back(CensusMaterial{material->InstanceId(), material->Name()});
        } else if (auto* asset = dynamic_cast<TemplateAsset*>(&object)) {
            templates.push_back(asset);
        }
    });
    // Slots are reused, so their order says nothing; creation order is what a reader expects.
    std::sort(byCreation.begin(), byCreation.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto byId = [](const auto* a, const auto* b) { return a->InstanceId() < b->InstanceId(); };
    std::sort(templates.begin(), templates.end(), byId);
    const auto byRecordId = [](const auto& a, const auto& b) { return a.instanceId < b.instanceId; };
    std::sort(census.textures.begin(), census.textures.end(), byRecordId);
    std::sort(census.materials.begin(), census.materials.end(), byRecordId);

    std::vector<SceneObject*> sceneObjects;
    sceneObjects.reserve(byCreation.size());
    // An object's index by its table slot: a parent is found by one array read.
    std::vector<int> indexOfSlot(ObjectTable::SlotCount(), -1);
    census.objects.reserve(byCreation.size());
    for (const auto& [id, object] : byCreation) {
        indexOfSlot[object->SlotIndex()] = static_cast<int>(census.objects.size());
        census.objects.push_back(CensusObject{id, object->Name(), -1});
        sceneObjects.push_back(object);
    }
    // Demangling is the costly step per component and a world holds few types: one per type.
    std::unordered_map<std::type_index, std::string> typeNames;
    const auto typeNameOf = [&typeNames](const Component& component) -> const std::string& {
        const std::type_index type = typeid(component);
        auto it = typeNames.find(type);
        if (it == typeNames.end()) it = typeNames.emplace(type, FullTypeName(type)).first;
        return it->second;
    };
    census.components.reserve(sceneObjects.size() * 2);
    for (size_t i = 0; i < sceneObjects.size(); ++i) {
        if (const SceneObject* parent = sceneObjects[i]->ParentObject()) {
            // The slot of a parent already gone may hold another object now: it must be the same.
            const int index = parent->SlotIndex() < indexOfSlot.size() ? indexOfSlot[parent->SlotIndex()] : -1;
            if (index >= 0 && sceneObjects[static_cast<size_t>(index)] == parent) census.objects[i].parent = index;
        }
        for (const Component* component : sceneObjects[i]->Components()) {
            census.components.push_back(CensusComponent{component->InstanceId(), typeNameOf(*component),
                                                        sceneObjects[i]->Name(), static_cast<int>(i)});
        }
    }
    for (const TemplateAsset* asset : templates) {
        int nextId = FirstTemplateId(*asset);
        AddNode(census, asset->Template().Root(), -1, nextId);
    }
    return census;
}

}  // namespace engine
