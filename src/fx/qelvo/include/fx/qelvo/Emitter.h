// Decides how many nodes a layer emits each step (by rate, by the distance the client moved, or
// by a curve over time) and where and in which direction each one starts.
#pragma once

#include <glm/vec3.hpp>

namespace client::Qelvo {

class EffectLayer;
class EffectNode;

class Emitter {
 public:
  explicit Emitter(EffectLayer* layer);

  int GetNodes(float dt);
  void SetEmitPosition(EffectNode& node);
  glm::vec3 GetEmitRotation(EffectNode& node);
  void Reset();

  EffectLayer* Layer;
  float EmitterElapsedTime = 0.0f;
  float EmitLoop = 0.0f;
  float EmitDist = 0.0f;
  bool CurveEmitDone = false;
  bool IsFirstEmit = true;
  glm::vec3 LastClientPos{0.0f};
  float mElapsedTime = 0.0f;
  int m_emitCount = 0;

 private:
  int ByRate(float dt);
  int ByDistance();
  int ByCurve(float dt);
  glm::vec3 RandomRotated(const glm::vec3& v) const;
};

}  // namespace client::Qelvo
