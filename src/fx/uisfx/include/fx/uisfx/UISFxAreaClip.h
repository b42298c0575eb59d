// Clips a UI effect to a rectangle of the UI: the effect's materials are switched, on the
// renderers' own copies, to the UI-clipping variants of their shaders (named as the shader plus
// "_ui2"), and each frame the rectangle's world corners go to their "_ClipArea", so the effect
// follows a scrolling or moving rectangle.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Shader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace client {

class UISFxAreaClip final : public engine::Component {
 public:
  // Clips nothing.
  static constexpr glm::vec4 kDefaultClipArea{-999999.0f, -999999.0f, 999999.0f, 999999.0f};

  void SetRect(engine::ui::RectTransform* rect_clip);
  void UpdateFxObject(bool is_clear);
  void ApplyClipping();
  // Gives the renderers back their shared materials and forgets the copies.
  void Revert();
  // The "_ui2" variant by its name; a missing one is reported to the engine log.
  static std::shared_ptr<engine::Shader> GetShader(std::string_view shader_name);

  const std::vector<std::shared_ptr<engine::Material>>& MaterialList() const { return _MaterialList; }
  engine::ui::RectTransform* ClippingRect() const { return _ClippingRect.Get(); }

  static void RegisterType();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void CacheMaterials();
  void CacheRenderer(engine::MeshRenderer& renderer);
  void WriteArea(const glm::vec4& area);
  void Refresh();

  std::vector<std::shared_ptr<engine::Material>> _MaterialList;
  // The renderer each copy was made for, so the copy can be taken off it again.
  std::vector<engine::Handle<engine::MeshRenderer>> owners_;
  engine::Handle<engine::ui::RectTransform> _ClippingRect;
};

}  // namespace client
