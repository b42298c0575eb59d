// The base of every behaviour attached to a scene object: the engine's transforms and, later,
// cameras, UI widgets, effects, sound emitters and the game's own components. The engine calls
// the lifecycle hooks below; a component overrides the ones it needs.
//
// Lifecycle on an object that is active in the hierarchy:
//   Awake (once, when the object is first active, even while the component is disabled),
//   OnEnable (each time it becomes enabled and active), Start (once, right before its first
//   per-frame call; a component enabled during a frame starts on the next one), Update and
//   LateUpdate (each frame while enabled and active), OnDisable, and OnDestroy (once, if it woke).
// Application events (pause, quit, low memory) and text messages reach every awake component of
// an active object, enabled or not.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentTypeId.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *owner_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    ComponentTypeId TypeId() const { return typeId_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    // The same once the caller knows the object is active and the component alive: the passes
    // that visit every component of an active widget test its object once, not per component.
    bool IsEnabledOnActiveObject() const { return enabled_ && !destroying_; }

    // Step routines of this component: they end when it is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls by name, in scaled game time; a repeating call with a rate of 0 or less runs once.
    void Invoke(std::string_view name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Searches on the owning scene object (see SceneObject).
    template <class T>
    T* GetComponent() const;

    // Whether the engine calls Update and LateUpdate on it (the transform never ticks).
    virtual bool TicksEachFrame() const { return true; }

    // Components are kept side by side, each size with its own kind: a frame's passes then walk
    // memory in order instead of hopping between the other allocations made with each object.
    static void* operator new(std::size_t size);
    static void operator delete(void* at, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    // The unsized forms below: clang leaves the sized global ones undeclared by default.
    static void operator delete(void* at, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(at, alignment);
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update and LateUpdate only note that the component has no such hook, so the engine
    // stops visiting it for that pass; an override never needs to call them.
    virtual void Update() { missingHooks_ |= kMissingUpdate; }
    virtual void LateUpdate() { missingHooks_ |= kMissingLateUpdate; }
    // Draws with the engine's immediate-mode GUI (Engine::GetGui), once a frame after LateUpdate.
    virtual void OnGUI() { missingHooks_ |= kMissingOnGUI; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}
    // A text message sent to the object by name (SceneObject::SendMessage, Engine::PostMessage).
    virtual void OnMessage(std::string_view method, std::string_view text) {
        (void)method;
        (void)text;
    }

    void DestroyDeferred() override;
    void DestroyNow() override;

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    ComponentTypeId typeId_ = kNoComponentType;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not run since
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    static constexpr unsigned char kMissingUpdate = 1;
    static constexpr unsigned char kMissingLateUpdate = 2;
    static constexpr unsigned char kMissingOnGUI = 4;
    unsigned char missingHooks_ = 0;
    size_t tickIndex_ = static_cast<size_t>(-1);
    // Positions in the engine's per-hook lists.
    size_t updateIndex_ = static_cast<size_t>(-1);
    size_t lateUpdateIndex_ = static_cast<size_t>(-1);
    size_t guiIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine

#include "engine/SceneObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
