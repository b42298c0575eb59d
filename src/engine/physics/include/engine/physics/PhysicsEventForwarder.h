// Passes the trigger and contact events of the colliders on its object (a model's child) on to a
// receiving component elsewhere, typically the entity component on the model's root. Without a
// live target the events are dropped.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/physics/PhysicsEvents.h"

namespace engine {

class PhysicsEventForwarder : public Component, public PhysicsEventReceiver {
public:
    bool TicksEachFrame() const override { return false; }

    // `target` must be a component that derives from PhysicsEventReceiver; another is logged and
    // the link cleared.
    void Link(Component* target);
    Component* Target() const { return target_.Get(); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    PhysicsEventReceiver* Receiver() const;

    Handle<Component> target_;
};

}  // namespace engine
