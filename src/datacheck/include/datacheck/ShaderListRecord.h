// The shader list component as the data check knows it: the check reads its "Shaders" entries
// straight from the stored template, so the type only has to be known to the registry for the
// template not to count as referring to a missing script. A build whose rendering layer brings
// the real ShaderList keeps that one.
#pragma once

#include "engine/Component.h"

namespace client {

class ShaderListRecord : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  // Registers the type as "ShaderList" unless the registry knows that name already.
  static void RegisterIfAbsent();
};

}  // namespace client
