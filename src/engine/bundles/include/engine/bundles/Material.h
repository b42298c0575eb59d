// A material as the headless engine keeps it: the shader's name, the property values and the shader
// keywords. Effects change copies of materials at run time (see-through buildings, entity effects,
// progress bars); a copy keeps the source's shader, properties and keywords under a name of its own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/bundles/Asset.h"

namespace engine {

class Shader;

// A property value: a number, a vector (colours too) or the name of a texture.
using MaterialValue = std::variant<float, glm::vec4, std::string>;

class Material final : public Asset {
public:
    Material(std::string name, std::string shader) : Asset(std::move(name)), shader_(std::move(shader)) {}
    AssetKind Kind() const override { return AssetKind::Material; }

    // A new material with the source's shader, properties and keywords, named as the source.
    static std::shared_ptr<Material> CopyOf(const Material& source);
    // A material from its JSON form (see BundleFile.h); nothing (and `error` set) when malformed.
    static std::shared_ptr<Material> FromJson(std::string name, const nlohmann::json& json, std::string& error);
    // The blank material "EmptyMat" that run-time copies are reset to.
    static std::shared_ptr<Material> MakeEmpty();

    // A material of `shader` with its render queue, as effects make theirs at run time.
    static std::shared_ptr<Material> FromShader(const std::shared_ptr<engine::Shader>& shader);

    const std::string& Shader() const { return shader_; }
    // False for a material whose shader is gone (authored as a null shader).
    bool HasShader() const { return !shader_.empty() || shaderRef_ != nullptr; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    // The shader itself, when the material was made from one (bundle materials name theirs only).
    const std::shared_ptr<engine::Shader>& ShaderRef() const { return shaderRef_; }
    // Passes of the shader; 1 when the material only names its shader.
    int PassCount() const;
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // Replaces every property and keyword by those of `source` (the shader stays).
    void CopyPropertiesFromMaterial(const Material& source);

    bool HasProperty(std::string_view name) const { return properties_.find(name) != properties_.end(); }
    void SetFloat(std::string_view name, float value) { properties_[std::string(name)] = value; }
    // Integer properties are kept as numbers, as the engine's shaders read them.
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, const glm::vec4& value) { properties_[std::string(name)] = value; }
    void SetTexture(std::string_view name, std::string texture) { properties_[std::string(name)] = std::move(texture); }
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<glm::vec4> GetVector(std::string_view name) const;
    std::optional<std::string> GetTexture(std::string_view name) const;
    // The same by property id (Shader::PropertyToID); a value that is set again keeps its slot,
    // so a pass that writes its properties every frame allocates nothing.
    bool HasProperty(int id) const;
    void SetFloat(int id, float value);
    void SetVector(int id, const glm::vec4& value);
    void SetTexture(int id, std::string_view texture);
    std::optional<float> GetFloat(int id) const;
    std::optional<glm::vec4> GetVector(int id) const;
    std::optional<std::string> GetTexture(int id) const;
    // Matrices are set by id only, by the full-screen effects that hand a camera's matrix on.
    void SetMatrix(int id, const glm::mat4& value);
    std::optional<glm::mat4> GetMatrix(int id) const;
    const std::map<std::string, MaterialValue, std::less<>>& Properties() const { return properties_; }

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }
    const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

private:
    template <class V>
    void Store(int id, V&& value);

    std::string shader_;
    std::shared_ptr<engine::Shader> shaderRef_;
    int renderQueue_ = 2000;
    std::map<std::string, MaterialValue, std::less<>> properties_;
    std::set<std::string, std::less<>> keywords_;
    std::map<int, glm::mat4> matrices_;
};

}  // namespace engine
