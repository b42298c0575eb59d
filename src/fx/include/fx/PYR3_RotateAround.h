// Spins an effect part about its own axes for a while, starting each play from the pose it was
// authored in.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "fx/ReusableFx.h"

namespace client {

class PYR3_RotateAround : public ReusableFx {
 public:
  PYR3_RotateAround() { RegisterType(); }

  glm::vec3 RotateVector{0.0f, 0.0f, 1.0f};  // degrees per second
  float LifeTime = 1.0f;                     // 0 or less: spins for ever

  void SetActive(bool active) override;
  void Tick(float delta) override;

  static void DeclareFields(engine::FieldList<PYR3_RotateAround>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override;

 private:
  bool isInitialized_ = false;
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float clock_ = 0.0f;
};

}  // namespace client
