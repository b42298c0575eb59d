// The application's packaged resources: text assets and object templates shipped with the
// application, below one root folder ("<data>/app"), loaded by path without extension.
//   Text "listfile" is the file "listfile", else "listfile.txt", ".bytes", ".xml" or ".json".
//   Template "UI/Panel_MessageBox" is the file "UI/Panel_MessageBox.json".
// Paths use '/', are relative, and may not leave the root ("..", absolute paths are refused).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Engine;
class ObjectTemplate;
class SceneObject;
class Transform;

class Resources {
public:
    explicit Resources(Engine& engine) : engine_(engine) {}

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root);

    // The text asset's bytes, or nothing when absent or refused.
    std::optional<std::string> LoadText(std::string_view path) const;
    // The parsed template (kept for later loads), or null when absent or bad (logged).
    std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);
    // An instance of the template under `parent`, keeping its authored local pose; null when absent.
    SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    SceneObject* Instantiate(std::string_view path, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    // Forgets the kept templates (files changed on disk).
    void ClearCache() { templates_.clear(); }

private:
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension) const;

    Engine& engine_;
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates_;
};

}  // namespace engine
