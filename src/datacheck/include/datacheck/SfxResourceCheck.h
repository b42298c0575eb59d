// The effect check: the materials of every effect template's particle renderers, mesh renderers
// and of the renderers its particle systems emit from.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "datacheck/TemplateResourceCheck.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

namespace client {

class SfxResourceCheck : public Singleton<SfxResourceCheck>, public TemplateResourceRecord {
 public:
  SfxResourceCheck() { TextureLimit = 256; }

  void Init(int32_t textureLimit);
  // The scan of one template copy (null for an asset that is no template); a frame ends it.
  engine::Routine DoCheckParticleSystem(std::string templateName, const engine::SceneObject* root);
  // The three passes of the scan; a material reported in one pass is not reported again in a later one.
  void ScanParticleSystems(const std::string& templateName, const engine::SceneObject* root);
  // An effect that lowers its detail by key objects needs every one of them.
  engine::Routine DoCheckFxLOD(std::string templateName, const engine::SceneObject* root);
};

}  // namespace client
