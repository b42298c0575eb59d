// A named object of the scene graph: it always has a transform, holds an ordered list of
// components, and carries the activation state, layer (0-31), tag and static flag. Scene objects
// are owned by their engine; game code keeps Handle<SceneObject> or plain pointers within a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentTypeId.h"
#include "engine/Object.h"

namespace engine {

class Component;
class Engine;
class Scene;
class Transform;

class SceneObject final : public Object {
public:
    // Creates a root object in the active scene of the current engine.
    static SceneObject& Create(std::string name);

    ~SceneObject() override;

    Engine& GetEngine() const { return *engine_; }
    Transform& GetTransform() const { return *transform_; }
    // The scene of the object's root.
    Scene* GetScene() const;

    bool ActiveSelf() const { return activeSelf_; }
    // Kept on the object (every change of an own state or of a parent refreshes the subtree):
    // walks of the scene ask it of every object they meet, and a walk to the root each time made
    // ray casts and layout passes cost the depth of the tree per widget.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Changes the object's own active state; the components of every object whose activity in
    // the hierarchy changes get their wake, enable or disable calls.
    void SetActive(bool active);

    int Layer() const { return layer_; }
    // Layers are 0 to 31; another value is logged and ignored.
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    bool IsStatic() const { return isStatic_; }
    void SetStatic(bool isStatic);

    // A layer above that keeps its own copy of where objects are (physics, for the boxes of its
    // colliders) watches them: while an object is watched, the hook hears of its static flag
    // flipping and, while it is static, of every change that may move it (its transform or one
    // above it set, a new parent). Objects nobody watches pay nothing for it. One hook for the
    // process; the watcher finds its own state from the object.
    using WatchHook = void (*)(SceneObject& object);
    static void SetWatchHook(WatchHook hook) { watchHook_ = hook; }
    bool IsWatched() const { return watched_; }
    void SetWatched(bool watched);

    // Adds a component; it wakes and enables at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component of a registered type by id or name; null (logged) when it cannot be made.
    Component* AddComponent(ComponentTypeId type);
    Component* AddComponent(std::string_view typeName);
    Component* Attach(std::unique_ptr<Component> component);

    // The first live component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(ComponentTypeId type) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    std::vector<Component*> GetComponents(ComponentTypeId type) const;

    // Searches this object and its descendants, depth first in child order; inactive objects only
    // when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    Component* GetComponentInChildren(ComponentTypeId type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    std::vector<Component*> GetComponentsInChildren(ComponentTypeId type, bool includeInactive = false) const;
    // Calls `fn` with each component GetComponentsInChildren would give, in the same order,
    // without gathering them: for searches run every frame. `fn` must leave the hierarchy as it
    // is (no object made, moved, activated or destroyed, no component added or removed).
    template <class T, class Fn>
    void ForEachComponentInChildren(bool includeInactive, Fn&& fn) const;
    template <class Fn>
    void ForEachComponentInChildren(ComponentTypeId type, bool includeInactive, Fn&& fn) const;
    // Searches this object and then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponentInParent(ComponentTypeId type, bool includeInactive = false) const;

    // The scene object of the parent transform, or null for a root.
    SceneObject* ParentObject() const;

    // Every live component, the transform first.
    std::vector<Component*> Components() const;
    // Calls `fn` with every live component, the transform first, without copying the list: for
    // hot read-only walks. `fn` must not add or remove components of this object.
    template <class Fn>
    void ForEachComponent(Fn&& fn) const;

    // Delivers a text message to every awake component of the object, in order (the object must
    // be active in the hierarchy; otherwise nothing happens).
    void SendMessage(std::string_view method, std::string_view text = {});

    // For the transform's subtypes (the UI rectangle transform): replaces the object's transform,
    // keeping its local pose, parent, sibling place and children.
    Transform& ReplaceTransform(std::unique_ptr<Transform> transform);

    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Changes whenever a walk of the hierarchy could meet other components or meet them in
    // another order: a component added, enabled, disabled or destroyed, an object activated,
    // deactivated, re-parented, moved among its siblings or destroyed. Lists gathered by such a
    // walk (a canvas's graphics) stay good while it is unchanged. Process-wide, like the object
    // table.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }
    static void HierarchyChanged() { ++hierarchyVersion_; }

protected:
    void DestroyDeferred() override;
    void DestroyNow() override;

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    SceneObject(Engine& engine, std::string name);

    // Calls `visit(const SceneObject&)` for this object and its descendants in depth-first
    // pre-order (active ones only unless asked) until it answers false; answers whether the walk
    // ran to its end. The visit must leave the hierarchy as it is.
    template <class Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const;
    // The objects of the transform's children, for walks in this header (where the transform's
    // class may not be complete yet).
    size_t ChildCount() const;
    const SceneObject& Child(size_t index) const;
    // Whether the component is of the registered type or derives from it.
    static bool IsOfType(const Component& component, ComponentTypeId type);
    void OnHierarchyActivationChanged(bool nowActive);
    // Recomputes the kept activity of this object and its subtree from the own states.
    void RefreshActiveInHierarchy();
    void TellWatch();

    Engine* engine_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // meaningful for roots
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool isStatic_ = false;
    bool watched_ = false;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    size_t storeIndex_ = 0;
    static inline uint64_t hierarchyVersion_ = 0;
    static inline WatchHook watchHook_ = nullptr;
};

}  // namespace engine

#include "engine/ComponentCast.h"
#include "engine/Scratch.h"
#include "engine/Transform.h"

template <class Visit>
bool engine::SceneObject::VisitTree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    Scratch<const SceneObject*> stack;
    stack->push_back(this);
    while (!stack->empty()) {
        const SceneObject* o = stack->back();
        stack->pop_back();
        if (!visit(*o)) return false;
        for (size_t i = o->ChildCount(); i-- > 0;) {
            const SceneObject& child = o->Child(i);
            if (includeInactive || child.activeSelf_) stack->push_back(&child);
        }
    }
    return true;
}

template <class Fn>
void engine::SceneObject::ForEachComponent(Fn&& fn) const {
    for (const auto& c : components_) {
        if (c->IsAlive()) fn(c.get());
    }
}

template <class T>
T* engine::SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (T* t = ComponentCast<T>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> engine::SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (T* t = ComponentCast<T>(c.get())) found.push_back(t);
        }
    }
    return found;
}

template <class T>
T* engine::SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T, class Fn>
void engine::SceneObject::ForEachComponentInChildren(bool includeInactive, Fn&& fn) const {
    VisitTree(includeInactive, [&](const SceneObject& o) {
        o.ForEachComponent([&](Component* c) {
            if (T* t = ComponentCast<T>(c)) fn(t);
        });
        return true;
    });
}

template <class Fn>
void engine::SceneObject::ForEachComponentInChildren(ComponentTypeId type, bool includeInactive, Fn&& fn) const {
    VisitTree(includeInactive, [&](const SceneObject& o) {
        o.ForEachComponent([&](Component* c) {
            if (IsOfType(*c, type)) fn(c);
        });
        return true;
    });
}

template <class T>
std::vector<T*> engine::SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachComponentInChildren<T>(includeInactive, [&](T* t) { found.push_back(t); });
    return found;
}

template <class T>
T* engine::SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o != nullptr;) {
        if (includeInactive || o->ActiveInHierarchy()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        o = o->ParentObject();
    }
    return nullptr;
}
