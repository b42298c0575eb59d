/*
 * Provides UI hit areas that draw nothing, since their mesh is left empty; GRayCastPoly also
 * narrows the area to a 2D polygon collider.
 */
#include "ui/GRayCastRect.h"

#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/ui/VertexHelper.h"

namespace client {

void GRayCastRect::OnPopulateMesh(engine::ui::VertexHelper& vh) { vh.Clear(); }

bool GRayCastPoly::IsRaycastLocationValid(const glm::vec2& screenPoint, const engine::Camera* eventCamera) const {
  if (!polygonLooked_) {
    _polygon = GetSceneObject().GetComponent<engine::PolygonCollider2D>();
    polygonLooked_ = true;
  }
  const engine::PolygonCollider2D* polygon = _polygon.Get();
  // Without a collider every point counts as a hit. The lookup is done once, even when it finds
  // nothing.
  if (polygon == nullptr) return true;
  const glm::vec3 world = eventCamera != nullptr
                              ? eventCamera->ViewportToWorldPoint(glm::vec3(eventCamera->ScreenToViewportPoint(screenPoint), 0.0f))
                              : glm::vec3(screenPoint, 0.0f);
  return polygon->OverlapPoint(world);
}

}  // namespace client
