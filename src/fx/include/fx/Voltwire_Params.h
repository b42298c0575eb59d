// Shape data authored beside some arcs; the client keeps it so those templates load, and reads none
// of it.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class Voltwire_Params : public engine::Component {
 public:
  Voltwire_Params() { RegisterType(); }
  bool TicksEachFrame() const override { return false; }

  std::vector<engine::Handle<engine::SceneObject>> ShapeTransforms;
  std::vector<int> ShapePoints;
  float LifeTime = 1.0f;

  static void DeclareFields(engine::FieldList<Voltwire_Params>& fields);
  static void RegisterType();
};

}  // namespace client
