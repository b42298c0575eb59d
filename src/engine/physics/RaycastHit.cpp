/*
 * Reaches the object and transform behind a hit through its collider, giving null when there is
 * none.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit::Object() const { return collider == nullptr ? nullptr : &collider->GetSceneObject(); }

Transform* RaycastHit::GetTransform() const { return collider == nullptr ? nullptr : &collider->GetTransform(); }

}  // namespace engine
