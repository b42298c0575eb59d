#include "engine/Component.h"

#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroying_) return;
    enabled_ = enabled;
    if (!owner_->ActiveInHierarchy() || !awoken_) return;
    if (enabled) {
        GetEngine().EnableNow(*this);
    } else {
        GetEngine().DisableNow(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && !destroying_ && owner_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroying_ || !IsAlive()) {
        Log::Error("Routine '" + Name() + "' couldn't be started because the component is destroyed");
        return 0;
    }
    return GetEngine().GetRoutines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetEngine().GetRoutines().Stop(id); }

void Component::StopAllRoutines() { GetEngine().GetRoutines().StopAllOf(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    GetEngine().GetDelayedCalls().Add(*this, std::move(name), delay, 0.0f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call) {
    GetEngine().GetDelayedCalls().Add(*this, std::move(name), delay, rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { GetEngine().GetDelayedCalls().Cancel(*this, name); }

void Component::CancelInvoke() { GetEngine().GetDelayedCalls().CancelAll(*this); }

bool Component::IsInvoking(std::string_view name) const {
    return GetEngine().GetDelayedCalls().IsPending(*this, name);
}

void Component::DestroyDeferred() {
    if (dynamic_cast<Transform*>(this) != nullptr) {
        Log::Error("Destroying the transform component is not permitted. Destroy the scene object instead.");
        return;
    }
    if (pendingDestroy_ || destroying_) return;
    pendingDestroy_ = true;
    GetEngine().DestroyLater(*this);
}

void Component::DestroyNow() {
    if (dynamic_cast<Transform*>(this) != nullptr && !owner_->destroying_) {
        Log::Error("Destroying the transform component is not permitted. Destroy the scene object instead.");
        return;
    }
    GetEngine().DestroyComponentNow(*this);
}

}  // namespace engine
