// The arc request an effect slot carries: the two transforms a lightning arc joins. Handles, so a
// request whose end was destroyed with its entity reads as invalid instead of dangling.
#pragma once

#include "engine/Handle.h"
#include "engine/Transform.h"

namespace client {

struct VoltwireInfo {
  engine::Handle<engine::Transform> StartTrans;
  engine::Handle<engine::Transform> EndTrans;

  void Set(engine::Transform* start, engine::Transform* end) {
    StartTrans = start;
    EndTrans = end;
  }
  bool IsValid() const { return StartTrans && EndTrans; }
};

}  // namespace client
