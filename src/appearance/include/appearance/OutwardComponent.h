// Dresses a character model: the player's hair and skin colours, the flake colours of a dress
// material, which of the face and hair parts show, and whether the effects under the dress show.
// Every colour is written into a run-time copy that this component owns, one per renderer, so
// the model's shared materials stay as authored and a later change reuses the copy.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/bundles/Material.h"
#include "engine/animation/DynamicBone.h"
#include "engine/bundles/Asset.h"
#include "engine/render/MeshRenderer.h"
#include "appearance/OutwardRecords.h"

namespace client {

struct OutwardColorInfo {
  bool IsValid = false;
  glm::vec4 Color{0.0f};
};

struct EmbroiderySetting {
  bool IsValid = false;
  std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// A part's look before its first change: mesh, material and bone list together.
struct OutwardRenderInfo {
  std::shared_ptr<engine::Mesh> SharedMesh;
  std::shared_ptr<engine::Material> Mat;
  std::optional<std::vector<engine::Handle<engine::Transform>>> Bones;
  bool operator==(const OutwardRenderInfo& other) const = default;
};

class OutwardComponent : public engine::Component, public IRecyclable {
 public:
  // Shared with Lua as numbers; Body, Face and Hair are the parts an outward asset can replace.
  enum class OutwardPart : std::int32_t { Body = 0, Face = 1, Hair = 2, Count = 3, Hand = 3, Leg = 4, MaxCount = 5 };

  static constexpr std::array<std::string_view, 3> PartNames{"body", "face", "hair"};
  static constexpr std::string_view ExtraBodyNames = "body2";

  // Loads an asset of `path` from `bundle` (not instantiated) and hands it over later, or null
  // when it cannot be had. Tests put their own in place; by default the bundle manager loads.
  using AssetLoader = std::function<void(const std::string& path, std::string_view bundle,
                                         std::function<void(std::shared_ptr<engine::Asset>)> done)>;
  static inline AssetLoader LoadAsset;
  static constexpr std::string_view kOutwardBundle = "outward";
  static constexpr std::string_view kSfxBundle = "sfx";

  static void RegisterToMan(OutwardComponent* component);
  static void UnregisterFromMan(OutwardComponent* component);
  static const std::vector<OutwardComponent*>& GetAll();

  // The part's renderer: from the model's SMRInfos when it has one, else its child named after
  // the part (Body, Face and Hair only). Looked up once.
  engine::MeshRenderer* GetSkinnedMeshRenderer(OutwardPart part);

  // Dresses a part (Body, Face or Hair) in the outward asset at `assetPath`, or puts its default
  // look back for an empty path; `callback` runs once the change shows. Other parts are refused.
  bool ChangeOutward(OutwardPart part, const std::string& assetPath, std::function<void()> callback);
  // Puts the part's default look back and forgets its last path, without calling back.
  void ResetOutward(OutwardPart part);
  // The transform at `path` under the model root; missing steps are made with the given pose.
  // `createdRoot` gets the first step that had to be made, if any.
  engine::Transform* FindBone(std::string_view path, const glm::vec3& position, const glm::vec3& rotation,
                              const glm::vec3& scale, bool update, engine::Transform** createdRoot = nullptr);
  void ChangeArmorEmbroidery(const std::string& path);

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
  // The spring-bone components applied per loadable part (the quality settings set their distance).
  std::array<std::vector<engine::Handle<engine::DynamicBone>>, 3>& DynamicBonesCompList() { return _DynamicBonesCompList; }
  const std::optional<std::string>& CurAssetPath(OutwardPart part) const { return _CurAssetPathPaths[Index(part)]; }
  bool IsLoading(OutwardPart part) const { return _CurAssetLoadingState[Index(part)]; }
  const OutwardRenderInfo& DefaultOutward(OutwardPart part) const { return _DefaultOutwards[Index(part)]; }
  bool HasPendingCallback(OutwardPart part) const { return static_cast<bool>(_OnFinishCallbackRefs[Index(part)]); }
  const std::vector<engine::Handle<engine::Transform>>& ExtraTransforms(OutwardPart part) const {
    return _ExtraTransDic.at(static_cast<std::int32_t>(part));
  }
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

  static std::size_t Index(OutwardPart part) { return static_cast<std::size_t>(part); }
  static bool IsLoadable(OutwardPart part) { return Index(part) < Index(OutwardPart::Count); }
  void OnOutwardLoaded(OutwardPart part, const std::string& path, const std::shared_ptr<engine::Asset>& asset);
  bool UpdateFashionInfo(engine::MeshRenderer& renderer, OutwardPart part, const OutwardRecords& records, const std::string& path);
  void UpdateOutwardInfo(engine::MeshRenderer& renderer, OutwardPart part, const OutwardRecords& records, const std::string& path);
  void SetSmrPropertyByFashionInfo(OutwardPart part, engine::MeshRenderer* renderer, const FashionOutward& fashion);
  void SaveDefaultOutward(OutwardPart part, engine::MeshRenderer& renderer);
  void RestoreDefault(OutwardPart part);
  void CleanupExtraInfo(OutwardPart part);
  void LoadOutwardGfx(OutwardPart part, const OutwardSfx& sfx, const std::string& path);
  void UpdateDynamicBoneInfo(OutwardPart part, const std::optional<std::vector<DynamicBoneInfo>>& infos);
  void OnChangeEnd(OutwardPart part);
  // Shows `copy` on the body renderer in place of the copy it showed before.
  void ShowBodyCopy(engine::MeshRenderer& body, std::shared_ptr<engine::Material> copy);
  void Load(const std::string& path, std::string_view bundle, std::function<void(std::shared_ptr<engine::Asset>)> done);

  std::array<engine::Handle<engine::MeshRenderer>, 5> _Renderers;
  std::array<OutwardRenderInfo, 3> _DefaultOutwards;
  std::array<std::function<void()>, 3> _OnFinishCallbackRefs;
  std::array<std::optional<std::string>, 3> _CurAssetPathPaths;
  std::array<bool, 3> _CurAssetLoadingState{};
  std::array<std::vector<engine::Handle<engine::DynamicBone>>, 3> _DynamicBonesCompList;
  std::map<std::int32_t, std::vector<engine::Handle<engine::Transform>>> _ExtraTransDic{
      {0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}};
  std::array<bool, 5> _RendererLooked{};
  OutwardColorInfo _HairColorInfo;
  OutwardColorInfo _SkinColorInfo;
  EmbroiderySetting _EmbroiderySetting;
  bool _IsHidRootSfx = false;
  std::vector<engine::Handle<engine::SceneObject>> _RootSfxList;
  std::vector<OwnedCopy> _OwnedCopies;
};

}  // namespace client
