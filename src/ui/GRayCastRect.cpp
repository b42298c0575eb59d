#include "ui/GRayCastRect.h"

#include "engine/ui/VertexHelper.h"

namespace client {

void GRayCastRect::OnPopulateMesh(engine::ui::VertexHelper& vh) { vh.Clear(); }

}  // namespace client
