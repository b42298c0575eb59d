// Removes a spark emitter left behind by an arc once its last particle has died.
#pragma once

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/render/ParticleSystem.h"

namespace client {

class Voltwire_EmitterDestructor : public engine::Component {
 public:
  Voltwire_EmitterDestructor() { RegisterType(); }

  engine::Handle<engine::ParticleSystem> partSystem;

  static void RegisterType();

 protected:
  void Update() override;
};

}  // namespace client
