// The trail of one moving object drawn with its line renderer: vertices are laid behind it as it
// moves, drift under gravity, force, drag and noise, live for a while and leave from the old end;
// optionally the line is smoothed through them by Bezier curves.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "fx/PYR3_TrailParameters.h"
#include "fx/ReusableFx.h"

namespace engine {
class LineRenderer;
}

namespace client {

class PYR3_TrailRenderer : public ReusableFx {
 public:
  PYR3_TrailRenderer() { RegisterType(); }

  PYR3_TrailParameters Trail;

  void SetActive(bool active) override;
  void Tick(float delta) override;
  void SetLifeClock(float seconds) { lifeClock_ = seconds; }

  const std::vector<glm::vec3>& VertexPositions() const { return positions_; }
  const std::vector<float>& RemainingLives() const { return currentTimes_; }

  // The points drawn for a vertex list smoothed by cubic Bezier curves through it (at least 3).
  static std::vector<glm::vec3> SmoothedPoints(const std::vector<glm::vec3>& vertices);

  static void DeclareFields(engine::FieldList<PYR3_TrailRenderer>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override;

 private:
  void AddVertex(const glm::vec3& position, float life);
  void AddVerticesTowards(const glm::vec3& position);
  void ApplyForces(float dt);
  void RemoveExpired();

  bool isInitialized_ = false;
  engine::LineRenderer* line_ = nullptr;
  std::vector<glm::vec3> positions_;
  std::vector<float> currentTimes_;
  std::vector<glm::vec3> velocities_;
  float lifeClock_ = 0.0f;
  glm::vec3 previousPosition_{0.0f};
  glm::vec3 startPosition_{0.0f};
  float currentSpeed_ = 0.0f;
  float turbulenceOffset_ = 0.0f;
};

}  // namespace client
