#include "camera/CameraWorldPlaceholders.h"

namespace client {

void CEnvTransparentEffectMan::RayAdjustBuildings(const glm::vec3& vStart, const glm::vec3& vDelta) {
  ++RequestCount;
  LastRequest = {vStart, vDelta};
}

void CameraDepthOfField::EnableDepthOfField(bool enable, float distance, float range, float bokeh) {
  ++RequestCount;
  LastRequest = {enable, distance, range, bokeh};
}

}  // namespace client
