// Invisible hit areas: graphics that build no geometry and draw nothing, and only take the
// pointer hits of their rectangle (button tints pass them over). GRayCastPoly narrows the hits to
// the flat polygon collider on its object, for controls whose art is not a rectangle.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Handle.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace client {

class GRayCastRect : public engine::ui::Graphic {
 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};

class GRayCastPoly : public GRayCastRect, public engine::ui::RaycastFilter {
 public:
  // Without a polygon every hit of the rectangle counts. On a canvas without an event camera
  // (screen overlay) the screen point is the world point, as the overlay places its objects.
  bool IsRaycastLocationValid(const glm::vec2& screenPoint, const engine::Camera* eventCamera) const override;

 private:
  mutable engine::Handle<engine::PolygonCollider2D> _polygon;
  mutable bool polygonLooked_ = false;
};

}  // namespace client
