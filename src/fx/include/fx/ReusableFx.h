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
#include "engine/ComponentTypeRegistry.h"

namespace client {

class ReusableFx : public engine::Component {
 public:
  virtual void SetActive(bool active) { SetEnabled(active); }
  virtual void Tick(float delta) { (void)delta; }
  virtual void LateTick(float delta) { (void)delta; }

  // Registers a script type under its name, as a kind of ReusableFx, so the effect system can find
  // every script of an instance by the base type.
  template <class T>
  static void RegisterScript(const char* name) {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<ReusableFx>("ReusableFx");
    registry.Register<T, ReusableFx>(name);
  }
};

// Every effect script type, for templates that name them before any instance exists.
void RegisterEffectScriptTypes();

}  // namespace client
