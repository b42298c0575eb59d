// The holder object developers switch on to draw the lightmap regions of a scene: one object
// named "LigthObj" with a mesh renderer (off until shown) and an empty region mesh. The game never
// calls it; a debug command would.
#pragma once

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class LightMapDebug : public Singleton<LightMapDebug> {
 public:
  // Finds or makes the holder and gives it its renderer and region mesh; answers true.
  bool CreateLightObj();
  // Makes the holder when it is missing, then switches its drawing. Nothing fills the region
  // mesh, so switching it on draws nothing yet.
  void ShowLightMap(bool show);
  void OnDebugCmd(bool show) { ShowLightMap(show); }

  static inline engine::Handle<engine::SceneObject> _LightMapDebugObj;
};

}  // namespace client
