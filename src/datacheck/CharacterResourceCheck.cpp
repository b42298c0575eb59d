/*
 * Scans one character template at a time for material and texture findings. Init sets the texture
 * limit and the list of asset paths, so it has to run before the walk that calls
 * DoCheckSkinMeshRenderer for a path. Player parts must have empty material slots, while other
 * slots go through the shared slot findings.
 */
#include "datacheck/CharacterResourceCheck.h"

#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"

namespace client {

void CharacterResourceCheck::Init(int32_t textureLimit) {
  TextureLimit = textureLimit;
  _AssetPathList = templatescan::AssetPathsOf(templatescan::CharacterBundles());
}

bool CharacterResourceCheck::IsPlayerPart(const std::string& templateName, const std::string& partName) const {
  return templatescan::IsPlayerPart(_IgnoredPlayerTemplates, _IgnoredParts, templateName, partName);
}

engine::Routine CharacterResourceCheck::DoCheckSkinMeshRenderer(std::string templateName,
                                                                const engine::SceneObject* root) {
  ScanRenderers(templateName, root);
  co_await engine::NextFrame{};
}

void CharacterResourceCheck::ScanRenderers(const std::string& templateName, const engine::SceneObject* root) {
  TemplateFindings findings;
  for (const auto& [object, slots] : templatescan::CharacterRenderers(root)) {
    const std::string& name = object->Name();
    for (size_t i = 0; i < slots->size(); ++i) {
      const engine::Material* material = (*slots)[i].get();
      const std::string where = templateName + " material";
      const std::string slot = " 组件名: " + name + " 材质: " + std::to_string(i);
      if (IsPlayerPart(templateName, name)) {
        // Every filled slot is named: each one is a separate fix in the template.
        if (material != nullptr) _ErrorString += templateName + " player部位的material必须为null! 组件名: " + name + "\n";
      } else {
        // An empty slot arrives here as a null material; the rule that a slot must be empty holds
        // for player parts alone.
        findings.AddSlotFindings(material, where, slot, ", shader名称: ");
      }
    }
  }
  // Handed over once per template, after its last renderer has been scanned.
  TakeFindings(findings);
}

}  // namespace client
