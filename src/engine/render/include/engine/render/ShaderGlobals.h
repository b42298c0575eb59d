// The values every shader can read without a material: floats, ints, vectors (colours too) and
// textures by property id, and the global keywords that switch shader variants on. Property ids
// come from names, as the game's shared id table takes them once. Process-wide; main thread.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/bundles/Asset.h"

namespace engine {

class ShaderGlobals {
public:
    using Value = std::variant<std::monostate, float, int, glm::vec4, std::shared_ptr<Asset>>;

    // The same id for the same name for the life of the process.
    static int PropertyToID(std::string_view name);

    static void SetFloat(int id, float value) { Store(id, value); }
    static void SetInt(int id, int value) { Store(id, value); }
    static void SetVector(int id, const glm::vec4& value) { Store(id, value); }
    // A null texture clears the slot, as the engine draws it with none.
    static void SetTexture(int id, std::shared_ptr<Asset> texture) { Slot(id) = std::move(texture); }

    static std::optional<float> GetFloat(std::string_view name);
    static std::optional<int> GetInt(std::string_view name);
    static std::optional<glm::vec4> GetVector(std::string_view name);
    // Null both when never set and when set to none.
    static std::shared_ptr<Asset> GetTexture(std::string_view name);

    static void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword) { return keywords_.find(keyword) != keywords_.end(); }

    // Forgets every value and keyword (ids stay).
    static void Reset();

private:
    static const Value* Find(std::string_view name);
    // Ids count up from 1, so the values sit in a table indexed by id: a set is one store.
    static Value& Slot(int id) {
        const auto index = static_cast<size_t>(id);
        if (index >= values_.size()) [[unlikely]] values_.resize(index + 1);
        return values_[index];
    }
    // The blender sets some forty values a frame, each of the kind it already holds: a plain store.
    template <typename T>
    static void Store(int id, const T& value) {
        Value& slot = Slot(id);
        if (T* held = std::get_if<T>(&slot)) {
            *held = value;
        } else {
            slot = value;
        }
    }

    static inline std::vector<Value> values_;
    static inline std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
