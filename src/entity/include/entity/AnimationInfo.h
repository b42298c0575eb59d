// The animation clips that belong to a model: asset paths below "Assets/Characters/", each ending
// in "/<clip name>.anim". The animation unit loads the clips the model does not carry from these.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace client {

class AnimationInfo : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<AnimationInfo>& fields) {
    fields.Add("animationPaths", &AnimationInfo::animationPaths);
  }

  std::vector<std::string> animationPaths;
};

}  // namespace client
