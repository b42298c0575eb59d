// The base of every effect script. An effect instance is parked and replayed many times, so the
// effect system never creates or destroys its scripts: it starts and stops them through SetActive
// when the level of detail that lists them is switched on or off. A script drives itself while it
// is enabled: its own frame callbacks call Tick and LateTick; the effect system never does.
//
// The contract every script keeps: SetActive(true) initialises once, restarts its state and ends
// enabled (the effect system only calls it on a disabled script); SetActive(false) stops its
// visible work, restores what it promised to, and ends disabled.
#pragma once

#include "engine/Component.h"

namespace client {

class ReusableFx : public engine::Component {
 public:
  virtual void SetActive(bool active) { SetEnabled(active); }
  virtual void Tick(float delta) { (void)delta; }
  virtual void LateTick(float delta) { (void)delta; }
};

}  // namespace client
