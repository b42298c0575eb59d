#include "camera/CameraWorldPlaceholders.h"

#include "world/DynamicEffectManager.h"

namespace client {

void CameraDepthOfField::EnableDepthOfField(bool enable, float distance, float range, float bokeh) {
  ++RequestCount;
  LastRequest = {enable, distance, range, bokeh};
  DynamicEffectManager::Instance().EnableDepthOfField(enable, distance, range, bokeh);
}

}  // namespace client
