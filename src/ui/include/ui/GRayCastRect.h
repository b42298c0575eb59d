// An invisible hit area: a graphic that builds no geometry and draws nothing, and only takes the
// pointer hits of its rectangle (button tints pass it over).
#pragma once

#include "engine/ui/Graphic.h"

namespace client {

class GRayCastRect : public engine::ui::Graphic {
 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};

}  // namespace client
