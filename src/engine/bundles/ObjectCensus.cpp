#include "engine/bundles/ObjectCensus.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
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
    std::vector<SceneObject*> sceneObjects;
    std::vector<const TemplateAsset*> templates;
    ObjectCensus census;
    ObjectTable::ForEachLive([&](Object& object) {
        if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
            sceneObjects.push_back(sceneObject);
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
    const auto byId = [](const auto* a, const auto* b) { return a->InstanceId() < b->InstanceId(); };
    std::sort(sceneObjects.begin(), sceneObjects.end(), byId);
    std::sort(templates.begin(), templates.end(), byId);
    const auto byRecordId = [](const auto& a, const auto& b) { return a.instanceId < b.instanceId; };
    std::sort(census.textures.begin(), census.textures.end(), byRecordId);
    std::sort(census.materials.begin(), census.materials.end(), byRecordId);

    std::unordered_map<const SceneObject*, int> indexOf;
    indexOf.reserve(sceneObjects.size());
    census.objects.reserve(sceneObjects.size());
    for (SceneObject* object : sceneObjects) {
        indexOf.emplace(object, static_cast<int>(census.objects.size()));
        census.objects.push_back(CensusObject{object->InstanceId(), object->Name(), -1});
    }
    for (size_t i = 0; i < sceneObjects.size(); ++i) {
        if (const SceneObject* parent = sceneObjects[i]->ParentObject()) {
            const auto it = indexOf.find(parent);
            if (it != indexOf.end()) census.objects[i].parent = it->second;
        }
        for (const Component* component : sceneObjects[i]->Components()) {
            census.components.push_back(CensusComponent{component->InstanceId(), FullTypeName(typeid(*component)),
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
