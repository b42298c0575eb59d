// The character check: the material slots of every character-side template's renderers, with
// the body, face and hair of the four player templates kept empty (the game fills them from the
// player's outfit).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/TemplateResourceCheck.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

namespace client {

class CharacterResourceCheck : public Singleton<CharacterResourceCheck>, public TemplateResourceRecord {
 public:
  const std::vector<std::string> _IgnoredPlayerTemplates = {"alipriest_f.prefab", "casassassin_m.prefab",
                                                            "humwarrior_m.prefab", "sprarcher_f.prefab"};
  const std::vector<std::string> _IgnoredParts = {"body", "face", "hair"};

  void Init(int32_t textureLimit);
  // A part the outfit fills on a player template: its slots must stay empty.
  bool IsPlayerPart(const std::string& templateName, const std::string& partName) const;
  // The scan of one template copy (null for an asset that is no template); a frame ends it.
  engine::Routine DoCheckSkinMeshRenderer(std::string templateName, const engine::SceneObject* root);
  // The scan itself: player-part messages are appended to the report as met, the categories after.
  void ScanRenderers(const std::string& templateName, const engine::SceneObject* root);
};

}  // namespace client
