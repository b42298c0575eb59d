// The emoji pictures of the client: one packaged set whose sprites share an atlas texture, the
// game's own (system) emoji first and the ones offered to players in chat input after them. Rich
// texts draw from it; the scripts count, show and insert user emoji through GameUtil.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/Singleton.h"
#include "engine/FieldList.h"
#include "engine/bundles/Sprite.h"
#include "engine/bundles/Texture2D.h"

namespace client {

// One emoji of the set. A packaged entry names its sprite and where it sits on the atlas texture
// (x, y, width, height in texels, bottom-left origin); the manager cuts the sprite when it loads.
struct GEmotionAsset {
  std::string IconName;
  glm::vec4 IconRect{0.0f};
  glm::vec2 IconPivot{0.5f};
  std::shared_ptr<const engine::Sprite> IconSprite;

  const std::string& Name() const { return IconName; }
  // (left, bottom, right, top) in texture space; the whole square without a sprite.
  glm::vec4 GetOuterUV() const;

  static void DeclareFields(engine::RecordFieldList<GEmotionAsset>& fields) {
    fields.Add("IconSprite", &GEmotionAsset::IconName).Add("Rect", &GEmotionAsset::IconRect).Add("Pivot", &GEmotionAsset::IconPivot);
  }
};

// The packaged emoji set ("GTextEmotionAssets" data asset). `MainTexture` names the atlas texture
// in the same bundle.
class GTextEmotionAssets {
 public:
  static constexpr int EMOJI_SYSICON_START = 0;
  static constexpr int EMOJI_ICON_START = 1001;

  std::string MainTextureName;
  int _SysEmojiCount = 0;
  std::vector<GEmotionAsset> _EmotionAssets;

  const std::shared_ptr<const engine::Texture2D>& MainTexture() const { return mainTexture_; }
  // Cuts every entry's sprite from `texture` (null leaves the entries without sprites).
  void Bind(std::shared_ptr<const engine::Texture2D> texture);

  int SysEmojiCount() const { return _SysEmojiCount; }
  void SetSysEmojiCount(int count) { _SysEmojiCount = count; }
  void SetEmotionAssets(std::vector<GEmotionAsset> assets) { _EmotionAssets = std::move(assets); }
  int Count() const { return static_cast<int>(_EmotionAssets.size()); }
  int EmojiCount() const { return Count() - _SysEmojiCount; }

  int Index2Id(int index) const;
  int Id2Index(int id) const;
  const GEmotionAsset* GetEmotionAssetAt(int index) const;
  const GEmotionAsset* GetEmotionAssetById(int id) const { return GetEmotionAssetAt(Id2Index(id)); }
  const GEmotionAsset* GetEmotionAssetByName(const std::string& name) const;
  static int EmojiIndex2EmojiID(int index) { return index + EMOJI_ICON_START; }

  static void DeclareFields(engine::RecordFieldList<GTextEmotionAssets>& fields) {
    fields.Add("MainTexture", &GTextEmotionAssets::MainTextureName)
        .Add("_SysEmojiCount", &GTextEmotionAssets::_SysEmojiCount)
        .Add("_EmotionAssets", &GTextEmotionAssets::_EmotionAssets);
  }

 private:
  std::shared_ptr<const engine::Texture2D> mainTexture_;
};

class CEmojiManager : public Singleton<CEmojiManager> {
 public:
  static constexpr const char* kAssetPath = "Assets/Outputs/CommonAtlas/Emotions/EmojiAssets.asset";
  static constexpr const char* kBundle = "commonatlas";
  using Loader = std::function<std::shared_ptr<const GTextEmotionAssets>()>;

  CEmojiManager();

  // The set, loaded at once on first use (and again after a failed load or a Cleanup).
  const GTextEmotionAssets* EmotionAssets();
  int SysEmojiCount();
  int EmojiCount();
  const GEmotionAsset* GetEmotionAssetByName(const std::string& name);
  const GEmotionAsset* GetEmotionAssetById(int id);
  const GEmotionAsset* GetEmotionAssetAt(int index);
  static int EmojiIndex2EmojiID(int index) { return GTextEmotionAssets::EmojiIndex2EmojiID(index); }
  void Cleanup() { _EmotionAssets.reset(); }

  // Where the set comes from: the bundle by default.
  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  static std::shared_ptr<const GTextEmotionAssets> LoadFromBundle();
  // Registers the data-asset type of the packaged set.
  static void RegisterAssetType();

 private:
  std::shared_ptr<const GTextEmotionAssets> _EmotionAssets;
  Loader loader_;
};

}  // namespace client
