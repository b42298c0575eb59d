// The scenes of an engine: the scene descriptions known by name, the loaded scenes, the active
// scene (where new objects go), loading and unloading as asynchronous operations completed on the
// next frame, objects kept across loads, and searches among the loaded objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/ComponentTypeId.h"
#include "engine/Scene.h"

namespace engine {

class Component;
class Engine;
class ObjectTemplate;
class SceneObject;

// How a scene is built when it is loaded: the template roots are instantiated in order, then
// `build` runs (either may be empty).
struct SceneDescription {
    std::vector<std::shared_ptr<const ObjectTemplate>> roots;
    std::function<void(Scene&)> build;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, SceneDescription description);
    bool IsRegistered(std::string_view name) const;

    // Loads at once. Single mode first destroys every loaded scene (each one's roots last first),
    // not the objects kept across loads; the new scene becomes the active one. An unknown name
    // logs an error and answers null.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at the start of the next frame; the operation is done from then on. Null (logged)
    // for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene at the start of the next frame. Null (logged) when no such scene is
    // loaded or it is the only one.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    Scene& ActiveScene() const { return *active_; }
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    // The loaded scenes, not counting the one of objects kept across loads.
    size_t SceneCount() const { return scenes_.size(); }
    Scene& GetSceneAt(size_t index) const { return *scenes_[index]; }
    Scene& DontDestroyOnLoadScene() const { return *keptScene_; }

    // Keeps a root object (with its subtree) across scene loads. A child is logged and left alone.
    void DontDestroyOnLoad(SceneObject& object);

    // An active object by name (anywhere in the loaded scenes, depth first) or by a path from a
    // root ("Root/Child", a leading '/' allowed); null when none.
    SceneObject* FindObject(std::string_view nameOrPath) const;
    // The first live component of a type among the loaded objects, scenes in load order.
    Component* FindFirstComponent(ComponentTypeId type, bool includeInactive = false) const;
    template <class T>
    T* FindFirstComponent(bool includeInactive = false) const;
    // Every object of the loaded scenes (kept objects last), depth first.
    std::vector<SceneObject*> AllObjects(bool includeInactive = true) const;
    // Calls `visit(SceneObject&)` for each object in the order of AllObjects, without gathering
    // them, until it answers false; answers whether the walk ran to its end. The visit must leave
    // the hierarchy as it is (no object made, moved, activated or destroyed).
    template <class Visit>
    bool ForEachObject(bool includeInactive, Visit&& visit) const;

    // The engine calls it at the start of each frame: runs the queued loads and unloads.
    void ProcessOperations();
    // The engine calls it at shutdown.
    void DestroyAll();

private:
    struct Pending {
        bool load;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };
    // The active objects' names, each with the first object of that name in search order, sorted
    // by name; rebuilt when the hierarchy or any name has changed since.
    struct NameIndex {
        uint64_t hierarchyVersion = 0;
        uint64_t nameVersion = 0;
        bool built = false;
        struct Entry {
            std::string_view name;
            size_t order;  // place in search order
            SceneObject* object;
        };
        std::vector<Entry> entries;
    };
    const NameIndex& Names() const;
    template <class Visit>
    static bool VisitTree(SceneObject& object, bool includeInactive, Visit& visit);

    const SceneDescription* FindDescription(std::string_view name) const;
    Scene* Build(const std::string& name, const SceneDescription& description, LoadSceneMode mode);
    void Unload(Scene& scene);
    std::vector<Scene*> SearchOrder() const;

    Engine& engine_;
    std::vector<std::pair<std::string, SceneDescription>> descriptions_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keptScene_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
    mutable NameIndex names_;
};

}  // namespace engine

#include "engine/SceneObject.h"

template <class Visit>
bool engine::SceneManager::VisitTree(SceneObject& object, bool includeInactive, Visit& visit) {
    if (!visit(object)) return false;
    const Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        SceneObject& child = transform.GetChild(i)->GetSceneObject();
        if ((includeInactive || child.ActiveSelf()) && !VisitTree(child, includeInactive, visit)) return false;
    }
    return true;
}

template <class Visit>
bool engine::SceneManager::ForEachObject(bool includeInactive, Visit&& visit) const {
    const auto scene = [&](const Scene& s) {
        for (SceneObject* root : s.RootObjects()) {
            if (!includeInactive && !root->ActiveInHierarchy()) continue;
            if (!VisitTree(*root, includeInactive, visit)) return false;
        }
        return true;
    };
    for (const auto& s : scenes_) {
        if (!scene(*s)) return false;
    }
    return scene(*keptScene_);
}

template <class T>
T* engine::SceneManager::FindFirstComponent(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](SceneObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}
