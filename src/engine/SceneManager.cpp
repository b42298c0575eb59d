/*
 * Keeps the loaded scenes, builds new ones from registered descriptions and finds objects in them.
 * A load can run at once or be queued until ProcessOperations, and both ways end in Build; unloads
 * are queued by name. One scene is active and receives the objects a description makes, so Build
 * switches it before instantiating. A separate kept scene stays out of the loaded list, which is
 * how its objects outlive scene changes. Lookups walk the loaded scenes first and the kept one
 * last.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

// The kept scene is not put in scenes_, so GetSceneByName, SetActiveScene and a Single load do not
// reach it. An empty scene is loaded from the start so that active_ is set.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    keptScene_ = std::make_unique<Scene>("DontDestroyOnLoad", nextHandle_++);
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
    active_ = scenes_.front().get();
}

SceneManager::~SceneManager() = default;

// A name is registered once: registering it again replaces the description, which affects later
// loads and queued ones, since those look the name up again when they run.
void SceneManager::Register(std::string name, SceneDescription description) {
    for (auto& [known, existing] : descriptions_) {
        if (known == name) {
            existing = std::move(description);
            return;
        }
    }
    descriptions_.emplace_back(std::move(name), std::move(description));
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindDescription(name) != nullptr; }

const SceneDescription* SceneManager::FindDescription(std::string_view name) const {
    for (const auto& [known, description] : descriptions_) {
        if (known == name) return &description;
    }
    return nullptr;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const SceneDescription* description = FindDescription(name);
    if (description == nullptr) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not known to the engine");
        return nullptr;
    }
    return Build(std::string(name), *description, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (FindDescription(name) == nullptr) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not known to the engine");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({true, std::string(name), mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (GetSceneByName(name) == nullptr) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be unloaded because it is not loaded");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({false, std::string(name), LoadSceneMode::Additive, operation});
    return operation;
}

void SceneManager::ProcessOperations() {
    std::vector<Pending> work;
    // The queue is swapped out first, so operations that callbacks queue during this call wait for
    // the next one and cannot disturb the loop.
    work.swap(pending_);
    for (Pending& p : work) {
        if (p.load) {
            const SceneDescription* description = FindDescription(p.name);
            if (description != nullptr) Build(p.name, *description, p.mode);
        } else if (Scene* scene = GetSceneByName(p.name)) {
            if (scenes_.size() > 1) {
                Unload(*scene);
            } else {
                Log::Error("Unloading the last loaded scene '" + p.name + "' is not supported");
            }
        }
        // Completes in every case, even when the scene has gone meanwhile or the unload was
        // refused, so whoever waits on the operation is not left hanging.
        p.operation->Complete();
    }
}

Scene* SceneManager::Build(const std::string& name, const SceneDescription& description, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // The old scenes are listed before the new one is added, because Unload erases from
        // scenes_ and would upset a loop over it. The new scene is not in the list and so
        // survives.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        // The new scene is active before the old ones go, so objects made by OnDestroy land in it.
        scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
        active_ = scenes_.back().get();
        for (Scene* s : old) Unload(*s);
    } else {
        scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
    }
    Scene* scene = scenes_.back().get();
    Scene* previousActive = active_;
    active_ = scene;  // objects of the description go into the new scene
    for (const auto& root : description.roots) {
        if (root) root->Instantiate(engine_);
    }
    if (description.build) description.build(*scene);
    // An additive load leaves the active scene as it was; it was switched just for the time of
    // building.
    if (mode == LoadSceneMode::Additive && previousActive != nullptr) active_ = previousActive;
    return scene;
}

// Destroys the roots, then the scene itself. Handles are used because a destroy callback may
// destroy another root of the list, whose handle then gives null and is skipped.
void SceneManager::Unload(Scene& scene) {
    scene.loaded_ = false;
    // Last root first.
    std::vector<Handle<SceneObject>> handles(scene.roots_.rbegin(), scene.roots_.rend());
    for (const auto& h : handles) {
        if (SceneObject* o = h.Get()) Object::DestroyImmediate(o);
    }
    // Objects that the destroy callbacks moved into this scene go as well.
    while (!scene.roots_.empty()) Object::DestroyImmediate(scene.roots_.back());
    const auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    // Held in a local so that the scene outlives its entry in scenes_ until the end of the
    // function. If it was active, the first remaining scene takes over; with none left a new empty
    // one is made, so active_ does not stay null.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == owned.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    if (active_ == nullptr) {
        scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
        active_ = scenes_.back().get();
    }
}

bool SceneManager::SetActiveScene(Scene& scene) {
    for (auto& s : scenes_) {
        if (s.get() == &scene) {
            active_ = &scene;
            return true;
        }
    }
    Log::Error("SetActiveScene failed: scene '" + scene.Name() + "' is not loaded");
    return false;
}

// Names need not be unique, as the same scene can be loaded additively twice; the one loaded first
// is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

// Moves the object from its scene's root list to the kept scene's. Its children come along without
// being touched, because an object's scene is read from its root. For the same reason a child is
// turned down: its own scene_ is not what counts.
void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    if (object.GetTransform().Parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root scene objects.");
        return;
    }
    if (object.scene_ == keptScene_.get()) return;
    if (object.scene_ != nullptr) object.scene_->RemoveRoot(&object);
    object.scene_ = keptScene_.get();
    keptScene_->AddRoot(&object);
}

std::vector<Scene*> SceneManager::SearchOrder() const {
    std::vector<Scene*> order;
    for (const auto& s : scenes_) order.push_back(s.get());
    order.push_back(keptScene_.get());
    return order;
}

std::vector<SceneObject*> SceneManager::AllObjects(bool includeInactive) const {
    std::vector<SceneObject*> out;
    ForEachObject(includeInactive, [&](SceneObject& o) {
        out.push_back(&o);
        return true;
    });
    return out;
}

// Returns the name index, rebuilt only when the hierarchy or a name has changed since the last
// build. Equal names are sorted by walk order: with two objects called Lamp met as numbers 3 and
// 9, number 3 comes first, and that is the one lower_bound finds in FindObject.
const SceneManager::NameIndex& SceneManager::Names() const {
    NameIndex& index = names_;
    if (index.built && index.hierarchyVersion == SceneObject::HierarchyVersion() &&
        index.nameVersion == Object::NameVersion()) {
        return index;
    }
    // The vector keeps its room, so a rebuild after a change in a steady scene allocates nothing.
    index.entries.clear();
    ForEachObject(false, [&](SceneObject& o) {
        index.entries.push_back({o.Name(), index.entries.size(), &o});
        return true;
    });
    // The first of each name in search order leads its run.
    std::sort(index.entries.begin(), index.entries.end(),
              [](const auto& a, const auto& b) { return a.name != b.name ? a.name < b.name : a.order < b.order; });
    index.hierarchyVersion = SceneObject::HierarchyVersion();
    index.nameVersion = Object::NameVersion();
    index.built = true;
    return index;
}

// Finds active objects. A plain name goes through the index; a path is split at its first inner
// slash, so "/House/Room/Lamp" gives the root "House" and the rest "Room/Lamp". A trailing slash
// as in "House/" leaves an empty rest and gives the root itself.
SceneObject* SceneManager::FindObject(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        const auto& entries = Names().entries;
        const auto it = std::lower_bound(entries.begin(), entries.end(), nameOrPath,
                                         [](const auto& entry, std::string_view name) { return entry.name < name; });
        return it != entries.end() && it->name == nameOrPath ? it->object : nullptr;
    }
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const auto search = [&](const Scene& scene) -> SceneObject* {
        for (SceneObject* root : scene.roots_) {
            // Several roots may share a name. One that lacks the rest of the path, or whose match
            // is inactive, does not end the search.
            if (root->Name() != rootName || !root->ActiveSelf()) continue;
            if (rest.find_first_not_of('/') == std::string_view::npos) return root;
            Transform* found = root->GetTransform().Find(rest);
            if (found != nullptr && found->GetSceneObject().ActiveInHierarchy()) return &found->GetSceneObject();
        }
        return nullptr;
    };
    // The search order without a list of it: the loaded scenes, then the kept one.
    for (const auto& scene : scenes_) {
        if (SceneObject* found = search(*scene)) return found;
    }
    return search(*keptScene_);
}

// The callback returns false once a component is found, which ends the walk, so the first match in
// search order wins.
Component* SceneManager::FindFirstComponent(ComponentTypeId type, bool includeInactive) const {
    Component* found = nullptr;
    ForEachObject(includeInactive, [&](SceneObject& o) {
        found = o.GetComponent(type);
        return found == nullptr;
    });
    return found;
}

void SceneManager::DestroyAll() {
    // Queued operations are dropped without being completed, so no load can bring objects back
    // afterwards.
    pending_.clear();
    for (Scene* scene : SearchOrder()) {
        std::vector<Handle<SceneObject>> handles(scene->roots_.rbegin(), scene->roots_.rend());
        for (const auto& h : handles) {
            if (SceneObject* o = h.Get()) Object::DestroyImmediate(o);
        }
    }
}

}  // namespace engine
