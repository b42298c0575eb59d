// A loaded scene: a named set of root scene objects (their subtrees belong to it too). Objects
// marked to survive scene loads live in the engine's own "DontDestroyOnLoad" scene.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // A number unique among the scenes of one engine.
    int HandleId() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    // The root objects in order (destroyed ones are gone from the list).
    const std::vector<SceneObject*>& RootObjects() const { return roots_; }
    size_t RootCount() const { return roots_.size(); }

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class Engine;
    void AddRoot(SceneObject* object);
    void RemoveRoot(SceneObject* object);
    // Moves a root to `index` among the roots (clamped).
    void MoveRoot(SceneObject* object, size_t index);

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
