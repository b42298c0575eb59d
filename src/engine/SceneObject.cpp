/*
 * Holds a node of the scene tree: its components, its active state and its links through the
 * transform. Activation runs in two phases: the flags of the whole subtree are updated first, then
 * components are woken, enabled or disabled through the engine. Those callbacks may change or
 * destroy nearly anything, so loops that run them work on handles gathered beforehand and check
 * the state again after each step. Changes to the tree, its active state or its components call
 * HierarchyChanged, which makes cached lookups rebuild.
 */
#include "engine/SceneObject.h"

#include <string>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "HookGuard.h"

namespace engine {

// Needs a current engine. Without one the process is aborted, since the function returns a
// reference and has no way to report failure.
SceneObject& SceneObject::Create(std::string name) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        // No engine means no scene to put it in; this is a programming error of the caller.
        Log::Error("SceneObject::Create called with no engine");
        std::abort();
    }
    return engine->CreateObject(std::move(name));
}

// The transform is made here and takes the first slot of components_, which owns it; transform_ is
// a plain pointer to the same object. ReplaceTransform relies on that slot.
SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform->typeId_ = ComponentTypeRegistry::Instance().IdOf<Transform>();
    transform->SetName(Name());
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

// The root's scene_ is the one that counts, so the walk goes up first. Moving a root to another
// scene thus needs no update of its descendants.
Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (SceneObject* parent = root->ParentObject()) root = parent;
    return root->scene_;
}

SceneObject* SceneObject::ParentObject() const {
    Transform* parent = transform_->Parent();
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
}

// An object is active when its own switch is on and its parent is active. The parent's flag must
// be up to date before the children are visited, so the recursion runs from the top down.
void SceneObject::RefreshActiveInHierarchy() {
    const SceneObject* parent = ParentObject();
    const bool active = activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    // The children already agree with this object's state (every change of it comes through
    // here), so they need a walk only when it changes.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (size_t i = 0; i < transform_->ChildCount(); ++i) transform_->GetChild(i)->GetSceneObject().RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    // Under an inactive parent the object is inactive before and after the switch, so its
    // components get no callbacks. They get them when the parent is activated.
    const bool parentActive = ParentObject() == nullptr || ParentObject()->ActiveInHierarchy();
    activeSelf_ = active;
    // Before any callback runs, so each of them reads the whole subtree's new state.
    RefreshActiveInHierarchy();
    HierarchyChanged();
    if (parentActive) OnHierarchyActivationChanged(active);
}

void SceneObject::OnHierarchyActivationChanged(bool nowActive) {
    // Objects under an inactive child keep their state, so they are left out. Gathered first, as
    // handles: a callback may change the hierarchy or destroy what comes after it.
    Scratch<Handle<SceneObject>> affected;
    {
        Scratch<const SceneObject*> stack;
        stack->push_back(this);
        while (!stack->empty()) {
            const SceneObject* o = stack->back();
            stack->pop_back();
            affected->emplace_back(const_cast<SceneObject*>(o));
            // Children are pushed last to first so that they are popped first to last: for
            // children B and C the order is this object, B with all its descendants, then C.
            for (size_t i = o->transform_->ChildCount(); i-- > 0;) {
                const SceneObject& child = o->transform_->GetChild(i)->GetSceneObject();
                if (child.activeSelf_) stack->push_back(&child);
            }
        }
    }
    for (const auto& handle : *affected) {
        SceneObject* o = handle.Get();
        if (o == nullptr || o->destroying_) continue;
        Scratch<Handle<Component>> components;
        for (const auto& c : o->components_) components->emplace_back(c.get());
        for (const auto& ch : *components) {
            Component* c = ch.Get();
            if (c == nullptr || c->destroying_) continue;
            // A callback may have switched the object back already.
            if (o->ActiveInHierarchy() != nowActive) break;
            if (nowActive) {
                // An object created inactive has components that were not woken yet, so that is
                // made up for here. Waking can destroy or disable the component or switch the
                // object off, hence the fresh checks before enabling.
                if (!c->awoken_) engine_->Wake(*c);
                if (c->IsAlive() && c->enabled_ && !c->enableCalled_ && o->ActiveInHierarchy()) engine_->EnableNow(*c);
            } else if (c->enableCalled_) {
                // Just those components that were enabled before are disabled, so enable and
                // disable callbacks stay paired.
                engine_->DisableNow(*c);
            }
        }
    }
}

void SceneObject::SetStatic(bool isStatic) {
    if (isStatic == isStatic_) return;
    isStatic_ = isStatic;
    if (!watched_) return;
    transform_->poseWatched_ = isStatic;
    TellWatch();
}

// Keeps the rule that poseWatched_ is set exactly when the object is both watched and static;
// SetStatic holds to it from the other side.
void SceneObject::SetWatched(bool watched) {
    watched_ = watched;
    // Moving objects are read afresh by their watcher whenever it needs them.
    transform_->poseWatched_ = watched && isStatic_;
}

void SceneObject::TellWatch() {
    if (watchHook_ != nullptr) watchHook_(*this);
}

// A layer outside 0 to 31 is logged and the old one is kept.
void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A scene object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

// Takes ownership; a refused component is destroyed on return and the result is null. The cast
// also catches classes derived from Transform. On an inactive object the component is just stored,
// and OnHierarchyActivationChanged wakes it when the object first becomes active.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (destroying_) {
        Log::Error("Cannot add a component to scene object '" + Name() + "' while it is being destroyed");
        return nullptr;
    }
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        Log::Error("Cannot add a second transform to scene object '" + Name() + "'");
        return nullptr;
    }
    Component* c = component.get();
    c->owner_ = this;
    c->typeId_ = ComponentTypeRegistry::Instance().IdOfInstance(*c);
    if (c->Name().empty()) c->SetName(Name());
    components_.push_back(std::move(component));
    engine_->CountTickable(*c, true);
    HierarchyChanged();
    if (ActiveInHierarchy()) {
        const Handle<Component> handle(c);
        engine_->Wake(*c);
        // The handle shows whether the component survived its own waking. It must be tested first,
        // because c may no longer be read if it did not.
        if (handle && c->enabled_ && !c->enableCalled_ && ActiveInHierarchy()) engine_->EnableNow(*c);
    }
    return c;
}

Component* SceneObject::AddComponent(ComponentTypeId type) {
    auto component = ComponentTypeRegistry::Instance().Create(type);
    if (!component) return nullptr;
    return Attach(std::move(component));
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    const ComponentTypeId type = ComponentTypeRegistry::Instance().Find(typeName);
    if (type == kNoComponentType) {
        Log::Error("Can't add component because class '" + std::string(typeName) + "' doesn't exist!");
        return nullptr;
    }
    return AddComponent(type);
}

// Matches derived types too, and returns the first live match in the order of attachment, with the
// transform in front.
Component* SceneObject::GetComponent(ComponentTypeId type) const {
    const auto& registry = ComponentTypeRegistry::Instance();
    for (const auto& c : components_) {
        if (c->IsAlive() && registry.DerivesFrom(c->typeId_, type)) return c.get();
    }
    return nullptr;
}

std::vector<Component*> SceneObject::GetComponents(ComponentTypeId type) const {
    const auto& registry = ComponentTypeRegistry::Instance();
    std::vector<Component*> found;
    for (const auto& c : components_) {
        if (c->IsAlive() && registry.DerivesFrom(c->typeId_, type)) found.push_back(c.get());
    }
    return found;
}

size_t SceneObject::ChildCount() const { return transform_->ChildCount(); }

const SceneObject& SceneObject::Child(size_t index) const { return transform_->GetChild(index)->GetSceneObject(); }

bool SceneObject::IsOfType(const Component& component, ComponentTypeId type) {
    return ComponentTypeRegistry::Instance().DerivesFrom(component.TypeId(), type);
}

Component* SceneObject::GetComponentInChildren(ComponentTypeId type, bool includeInactive) const {
    // The scripts search for a component under an object every frame.
    Component* found = nullptr;
    // The visitor returns false at the first match, which ends the walk without building a list.
    VisitTree(includeInactive, [&](const SceneObject& o) {
        found = o.GetComponent(type);
        return found == nullptr;
    });
    return found;
}

std::vector<Component*> SceneObject::GetComponentsInChildren(ComponentTypeId type, bool includeInactive) const {
    std::vector<Component*> found;
    ForEachComponentInChildren(type, includeInactive, [&](Component* c) { found.push_back(c); });
    return found;
}

// Starts with this object and climbs to the root. Inactive objects are passed over but do not end
// the climb: an object switched off under an active parent is skipped, and the parent is still
// searched.
Component* SceneObject::GetComponentInParent(ComponentTypeId type, bool includeInactive) const {
    for (const SceneObject* o = this; o != nullptr; o = o->ParentObject()) {
        if (includeInactive || o->ActiveInHierarchy()) {
            if (Component* c = o->GetComponent(type)) return c;
        }
    }
    return nullptr;
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> out;
    for (const auto& c : components_) {
        if (c->IsAlive()) out.push_back(c.get());
    }
    return out;
}

// Reaches components that have been woken, even disabled ones, since enabled_ is not checked here.
// An inactive object receives nothing.
void SceneObject::SendMessage(std::string_view method, std::string_view text) {
    if (!ActiveInHierarchy() || destroying_) return;
    // Handles taken first: a component's answer may add or destroy components.
    Scratch<Handle<Component>> targets;
    for (const auto& c : components_) targets->emplace_back(c.get());
    for (const auto& handle : *targets) {
        Component* c = handle.Get();
        if (c != nullptr && c->awoken_ && !c->destroying_) {
            CallGuardedAs([c] { return ComponentTypeRegistry::Instance().Name(c->TypeId()) + ".OnMessage"; },
                          [&] { c->OnMessage(method, text); });
        }
    }
}

// The new transform must not be null. It takes over parent and children before the old one leaves
// its slot. The old one is moved out first, because assigning over it would delete it at once; it
// is marked as destroying and handed to the engine instead. Pointers to the old transform should
// not be kept past this call.
Transform& SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform& fresh = *transform;
    fresh.owner_ = this;
    fresh.typeId_ = ComponentTypeRegistry::Instance().IdOfInstance(fresh);
    fresh.SetName(Name());
    fresh.AdoptHierarchyOf(*transform_);
    std::unique_ptr<Component> old = std::move(components_.front());
    components_.front() = std::move(transform);
    transform_ = &fresh;
    HierarchyChanged();
    if (ActiveInHierarchy()) engine_->Wake(fresh);
    old->destroying_ = true;
    engine_->Bury(std::move(old));
    return fresh;
}

// The flag is set before the engine is told, so repeated requests queue the object once.
void SceneObject::DestroyDeferred() {
    if (pendingDestroy_ || destroying_) return;
    pendingDestroy_ = true;
    engine_->DestroyLater(*this);
}

void SceneObject::DestroyNow() { engine_->DestroyObjectNow(*this); }

}  // namespace engine
