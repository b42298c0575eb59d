/*
 * Loads the emoji set on first use and answers lookups by index, id or sprite name. EmotionAssets
 * runs the loader, which copies the record from its bundle, loads the atlas texture and binds one
 * sprite per entry; the other manager calls go through it and give 0 or null when there is no set.
 */
#include "ui/text/CEmojiManager.h"

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "engine/bundles/DataAsset.h"

namespace client {

glm::vec4 GEmotionAsset::GetOuterUV() const {
  // An entry not yet bound covers the whole texture.
  return IconSprite ? IconSprite->OuterUV() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
}

// Must run before GetEmotionAssetByName can find anything, since that compares the names of the
// sprites made here.
void GTextEmotionAssets::Bind(std::shared_ptr<const engine::Texture2D> texture) {
  mainTexture_ = std::move(texture);
  for (GEmotionAsset& entry : _EmotionAssets) {
    entry.IconSprite = std::make_shared<engine::Sprite>(
        entry.IconName, mainTexture_, engine::SpriteRect{entry.IconRect.x, entry.IconRect.y, entry.IconRect.z, entry.IconRect.w},
        entry.IconPivot);
  }
}

// System emoji use their index as id, and user emoji count on from EMOJI_ICON_START: with 10
// system emoji, index 3 is id 3 and index 12 is EMOJI_ICON_START + 2.
int GTextEmotionAssets::Index2Id(int index) const {
  return index < _SysEmojiCount ? index : index - _SysEmojiCount + EMOJI_ICON_START;
}

int GTextEmotionAssets::Id2Index(int id) const {
  if (id > EMOJI_ICON_START - 1) return id + _SysEmojiCount - EMOJI_ICON_START;
  // Ids between the two ranges give -1. A negative id comes back unchanged, so the result needs
  // the range check of GetEmotionAssetAt.
  return id < _SysEmojiCount ? id : -1;
}

const GEmotionAsset* GTextEmotionAssets::GetEmotionAssetAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &_EmotionAssets[static_cast<std::size_t>(index)];
}

const GEmotionAsset* GTextEmotionAssets::GetEmotionAssetByName(const std::string& name) const {
  for (const GEmotionAsset& entry : _EmotionAssets) {
    if (entry.IconSprite && entry.IconSprite->Name() == name) return &entry;
  }
  return nullptr;
}

CEmojiManager::CEmojiManager() : loader_(&CEmojiManager::LoadFromBundle) {}

void CEmojiManager::RegisterAssetType() { engine::DataAssetTypes::Register<GTextEmotionAssets>("GTextEmotionAssets"); }

std::shared_ptr<const GTextEmotionAssets> CEmojiManager::LoadFromBundle() {
  // Kept out of the load cache: the manager holds the set for the whole game.
  const auto asset = CAssetBundleManager::SyncLoadAssetFromBundle<engine::DataAsset>(kAssetPath, kBundle, false);
  const GTextEmotionAssets* record = asset ? asset->Record<GTextEmotionAssets>() : nullptr;
  if (record == nullptr) {
    NiloDebuger::LogError(std::string("The emoji set ") + kAssetPath + " could not be loaded");
    return nullptr;
  }
  // The record is read-only and Bind writes to the entries, so the manager works on its own copy.
  auto set = std::make_shared<GTextEmotionAssets>(*record);
  auto texture = record->MainTextureName.empty()
                     ? nullptr
                     : CAssetBundleManager::SyncLoadAssetFromBundle<engine::Texture2D>(record->MainTextureName, kBundle, false);
  // A missing texture is logged but the set is still returned, so counts and ids keep working.
  if (!texture) NiloDebuger::LogError("The emoji atlas texture " + record->MainTextureName + " could not be loaded");
  set->Bind(std::move(texture));
  return set;
}

const GTextEmotionAssets* CEmojiManager::EmotionAssets() {
  // A failed load leaves the pointer empty, and the next call tries again. The manager owns the
  // set, so callers must not delete it.
  if (!_EmotionAssets && loader_) _EmotionAssets = loader_();
  return _EmotionAssets.get();
}

int CEmojiManager::SysEmojiCount() {
  const GTextEmotionAssets* set = EmotionAssets();
  return set != nullptr ? set->SysEmojiCount() : 0;
}

int CEmojiManager::EmojiCount() {
  const GTextEmotionAssets* set = EmotionAssets();
  return set != nullptr ? set->EmojiCount() : 0;
}

const GEmotionAsset* CEmojiManager::GetEmotionAssetByName(const std::string& name) {
  const GTextEmotionAssets* set = EmotionAssets();
  return set != nullptr ? set->GetEmotionAssetByName(name) : nullptr;
}

const GEmotionAsset* CEmojiManager::GetEmotionAssetById(int id) {
  const GTextEmotionAssets* set = EmotionAssets();
  return set != nullptr ? set->GetEmotionAssetById(id) : nullptr;
}

const GEmotionAsset* CEmojiManager::GetEmotionAssetAt(int index) {
  const GTextEmotionAssets* set = EmotionAssets();
  return set != nullptr ? set->GetEmotionAssetAt(index) : nullptr;
}

}  // namespace client
