/*
 * Keeps the process-wide shader state in one registry, created on first use: built-in shaders by
 * name, property ids, the LOD limit and the warm-up count. FromJson stands apart, building a
 * shader without registering it.
 */
#include "engine/bundles/Shader.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct ShaderRegistry {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> builtins;
    // `ids` and `names` mirror each other: the id of a name is its index in `names`. Nothing is
    // removed from either, so an id stays valid for the whole run.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
    int maximumLod = 600;
    int warmedVariants = 0;
};

ShaderRegistry& Registry() {
    static ShaderRegistry registry;
    return registry;
}

}  // namespace

std::shared_ptr<Shader> Shader::FromJson(std::string name, const nlohmann::json& json, std::string& error) {
    const int passes = json.value("passCount", 1);
    if (passes < 1 || passes > 64) {
        error = "shader " + name + " has a pass count outside 1..64";
        return nullptr;
    }
    return std::make_shared<Shader>(std::move(name), passes, json.value("renderQueue", 2000));
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    const auto& builtins = Registry().builtins;
    const auto it = builtins.find(name);
    return it == builtins.end() ? nullptr : it->second;
}

void Shader::RegisterBuiltin(std::shared_ptr<Shader> shader) {
    // A later shader of the same name replaces the earlier one; null is ignored.
    if (shader) Registry().builtins[shader->Name()] = std::move(shader);
}

void Shader::ClearBuiltins() { Registry().builtins.clear(); }

int Shader::PropertyToID(std::string_view name) {
    ShaderRegistry& registry = Registry();
    // The next id is the current length of `names`: the first name gets 0, the second 1, and a
    // known name keeps its own.
    const auto [it, added] = registry.ids.try_emplace(std::string(name), static_cast<int>(registry.names.size()));
    if (added) registry.names.emplace_back(name);
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string kNone;
    const auto& names = Registry().names;
    // Ids never handed out, negative ones included, give the empty string. The reference points
    // into `names`, so copy it before PropertyToID can add another name.
    return id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : kNone;
}

int Shader::GlobalMaximumLOD() { return Registry().maximumLod; }
void Shader::SetGlobalMaximumLOD(int lod) { Registry().maximumLod = lod; }

void ShaderVariantCollection::WarmUp() {
    // Each collection counts once, however often it is warmed up.
    if (warmedUp_) return;
    warmedUp_ = true;
    Registry().warmedVariants += variantCount_;
}

int ShaderVariantCollection::WarmedVariantCount() { return Registry().warmedVariants; }

}  // namespace engine
