/*
 * Resets the scene-wide render settings and looks up global shader values by name. A process-wide
 * map turns each name into a small id, and that id is the index into values_. The typed getters go
 * through Find and then check which type the slot holds.
 */
#include <map>

#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

void RenderSettings::Reset() {
    // Fog is switched off, but its mode and range are still set, so enabling it later starts from
    // known values.
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientSkyColor = ambientEquatorColor = ambientGroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    ambientIntensity = 1.0f;
}

namespace {
std::map<std::string, int, std::less<>>& PropertyIds() {
    static std::map<std::string, int, std::less<>> ids;
    return ids;
}
}  // namespace

// Entries are never removed here, so size() + 1 is always a new id: the first name gets 1, the
// second 2, and asking for the first again answers 1.
int ShaderGlobals::PropertyToID(std::string_view name) {
    auto& ids = PropertyIds();
    const auto found = ids.find(name);
    if (found != ids.end()) return found->second;
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

// Unlike PropertyToID, a lookup gives an unknown name no id, so reading does not grow the map.
const ShaderGlobals::Value* ShaderGlobals::Find(std::string_view name) {
    const auto& ids = PropertyIds();
    const auto id = ids.find(name);
    if (id == ids.end()) return nullptr;
    const auto index = static_cast<size_t>(id->second);
    // A name can have an id before it has a value, so its index may lie past the end or its slot
    // may hold monostate.
    if (index >= values_.size() || std::holds_alternative<std::monostate>(values_[index])) return nullptr;
    return &values_[index];
}

std::optional<float> ShaderGlobals::GetFloat(std::string_view name) {
    const Value* value = Find(name);
    // There is no conversion between types: a value stored as an int reads as nullopt here.
    if (value == nullptr || !std::holds_alternative<float>(*value)) return std::nullopt;
    return std::get<float>(*value);
}

std::optional<int> ShaderGlobals::GetInt(std::string_view name) {
    const Value* value = Find(name);
    if (value == nullptr || !std::holds_alternative<int>(*value)) return std::nullopt;
    return std::get<int>(*value);
}

std::optional<glm::vec4> ShaderGlobals::GetVector(std::string_view name) {
    const Value* value = Find(name);
    if (value == nullptr || !std::holds_alternative<glm::vec4>(*value)) return std::nullopt;
    return std::get<glm::vec4>(*value);
}

std::shared_ptr<Asset> ShaderGlobals::GetTexture(std::string_view name) {
    const Value* value = Find(name);
    // Null is the answer for an unset name, for another type and for a stored null texture alike.
    if (value == nullptr || !std::holds_alternative<std::shared_ptr<Asset>>(*value)) return nullptr;
    return std::get<std::shared_ptr<Asset>>(*value);
}

void ShaderGlobals::DisableKeyword(std::string_view keyword) {
    const auto found = keywords_.find(keyword);
    if (found != keywords_.end()) keywords_.erase(found);
}

void ShaderGlobals::Reset() {
    // Slots are emptied in place and the id map is left alone, so ids obtained earlier stay valid.
    for (Value& value : values_) value = std::monostate{};
    keywords_.clear();
}

}  // namespace engine
