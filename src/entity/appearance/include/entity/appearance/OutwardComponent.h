// Dresses a character model: the player's hair and skin colours, the flake colours of a dress
// material, which of the face and hair parts show, and whether the effects under the dress show.
// Every colour is written into a run-time copy that this component owns, one per renderer, so
// the model's shared materials stay as authored and a later change reuses the copy.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"

namespace client {

struct OutwardColorInfo {
  bool IsValid = false;
  glm::vec4 Color{0.0f};
};

struct EmbroiderySetting {
  bool IsValid = false;
  std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

class OutwardComponent : public engine::Component, public IRecyclable {
 public:
  // Shared with Lua as numbers; Body, Face and Hair are the parts an outward asset can replace.
  enum class OutwardPart : std::int32_t { Body = 0, Face = 1, Hair = 2, Count = 3, Hand = 3, Leg = 4, MaxCount = 5 };

  static constexpr std::array<std::string_view, 3> PartNames{"body", "face", "hair"};
  static constexpr std::string_view ExtraBodyNames = "body2";

  static void RegisterToMan(OutwardComponent* component);
  static void UnregisterFromMan(OutwardComponent* component);
  static const std::vector<OutwardComponent*>& GetAll();

  // The part's renderer: from the model's SMRInfos when it has one, else its child named after
  // the part (Body, Face and Hair only). Looked up once.
  engine::MeshRenderer* GetSkinnedMeshRenderer(OutwardPart part);

  void ChangeHairColor(const glm::vec4& color);
  void ChangeSkinColor(const glm::vec4& color);
  void ChangeDressColor(std::string_view matName, std::int32_t channel, const glm::vec4& color, bool set);
  void EnableOutwardPart(OutwardPart part, bool enable);
  void EnableRootSfx(bool enable);
  void OnRecycle() override;

  const OutwardColorInfo& HairColorInfo() const { return _HairColorInfo; }
  const OutwardColorInfo& SkinColorInfo() const { return _SkinColorInfo; }
  const EmbroiderySetting& GetEmbroiderySetting() const { return _EmbroiderySetting; }
  bool IsHidRootSfx() const { return _IsHidRootSfx; }
  std::vector<engine::Handle<engine::SceneObject>>& RootSfxList() { return _RootSfxList; }
  // The copy this component gave the renderer, or null.
  const engine::Material* OwnedCopyOf(const engine::MeshRenderer& renderer) const;
  bool TicksEachFrame() const override { return false; }

 protected:
  void OnDestroy() override;

 private:
  struct OwnedCopy {
    engine::Handle<engine::MeshRenderer> renderer;
    std::shared_ptr<engine::Material> copy;
  };

  // Shows `renderer`'s material through a fresh copy with `property` set to `color`, tells the
  // effect component, and gives the copy it replaces back to the pool.
  void ShowTinted(engine::MeshRenderer& renderer, std::string_view property, const glm::vec4& color);
  std::shared_ptr<engine::Material> TakeOwnedCopy(engine::MeshRenderer& renderer);
  void KeepOwnedCopy(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> copy);
  void TellEffectComponent(engine::MeshRenderer& renderer);

  std::array<engine::Handle<engine::MeshRenderer>, 5> _Renderers;
  std::array<bool, 5> _RendererLooked{};
  OutwardColorInfo _HairColorInfo;
  OutwardColorInfo _SkinColorInfo;
  EmbroiderySetting _EmbroiderySetting;
  bool _IsHidRootSfx = false;
  std::vector<engine::Handle<engine::SceneObject>> _RootSfxList;
  std::vector<OwnedCopy> _OwnedCopies;
};

}  // namespace client
