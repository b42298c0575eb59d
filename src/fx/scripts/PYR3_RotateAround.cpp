/*
 * Turns the object by RotateVector per second until LifeTime has passed, and puts it back to its
 * first rotation at each activation.
 */
#include "fx/PYR3_RotateAround.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"

namespace client {

void PYR3_RotateAround::DeclareFields(engine::FieldList<PYR3_RotateAround>& fields) {
  fields.Add("RotateVector", &PYR3_RotateAround::RotateVector).Add("LifeTime", &PYR3_RotateAround::LifeTime);
}

void PYR3_RotateAround::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<PYR3_RotateAround>("PYR3_RotateAround"), true);
  (void)registered;
}

void PYR3_RotateAround::SetActive(bool active) {
  if (active) {
    if (!isInitialized_) {
      isInitialized_ = true;
      // Read once, before any turning, so a replay does not start from where the last one stopped.
      startRotation_ = GetTransform().LocalRotation();
    }
    GetTransform().SetLocalRotation(startRotation_);
    clock_ = 0.0f;
  }
  ReusableFx::SetActive(active);
}

void PYR3_RotateAround::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_RotateAround::Tick(float delta) {
  // A LifeTime of about zero turns without end. The step that crosses the limit is still made in
  // full: with a LifeTime of 1 and steps of 0.3, four are taken.
  if (LifeTime > 0.0001f && clock_ >= LifeTime) return;
  GetTransform().Rotate(RotateVector * delta, false);
  clock_ += delta;
}

}  // namespace client
