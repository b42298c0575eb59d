// Keeps a look's scene effect object (rain or snow particles) where the host player is.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace client {

class FollowHostPlayer : public engine::Component {
 public:
  void Update() override {}
  void LateUpdate() override;

  engine::Handle<engine::Transform> HostPlayer;
};

}  // namespace client
