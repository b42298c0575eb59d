/*
 * Passes the physics events that reach this component on to one linked component, which may sit on
 * another object. Link checks and stores the target, and each event handler asks Receiver for it
 * at the moment of the event.
 */
#include "engine/physics/PhysicsEventForwarder.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

// A null target unlinks. A target of the wrong kind does the same after logging, so an earlier
// link does not survive a failed one.
void PhysicsEventForwarder::Link(Component* target) {
    if (target != nullptr && dynamic_cast<PhysicsEventReceiver*>(target) == nullptr) {
        Log::Error("PhysicsEventForwarder " + GetSceneObject().Name() + ": the target hears no physics events");
        target = nullptr;
    }
    // A forwarder that targets itself would pass every event back to itself without end.
    if (target == this) target = nullptr;
    target_ = Handle<Component>(target);
}

PhysicsEventReceiver* PhysicsEventForwarder::Receiver() const {
    Component* target = target_.Get();
    // Checked at each event, so disabling the target pauses forwarding and enabling it resumes
    // without a new Link.
    if (target == nullptr || !target->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PhysicsEventReceiver*>(target);
}

void PhysicsEventForwarder::OnTriggerEnter(Collider& other) {
    if (PhysicsEventReceiver* receiver = Receiver()) receiver->OnTriggerEnter(other);
}

void PhysicsEventForwarder::OnTriggerStay(Collider& other) {
    if (PhysicsEventReceiver* receiver = Receiver()) receiver->OnTriggerStay(other);
}

void PhysicsEventForwarder::OnTriggerExit(Collider& other) {
    if (PhysicsEventReceiver* receiver = Receiver()) receiver->OnTriggerExit(other);
}

void PhysicsEventForwarder::OnCollisionEnter(const Collision& collision) {
    if (PhysicsEventReceiver* receiver = Receiver()) receiver->OnCollisionEnter(collision);
}

void PhysicsEventForwarder::OnCollisionStay(const Collision& collision) {
    if (PhysicsEventReceiver* receiver = Receiver()) receiver->OnCollisionStay(collision);
}

void PhysicsEventForwarder::OnCollisionExit(const Collision& collision) {
    if (PhysicsEventReceiver* receiver = Receiver()) receiver->OnCollisionExit(collision);
}

}  // namespace engine
