// The client's graphics quality: five quality items the settings screen sets one by one and then
// applies together, feature switches that take effect at once, the post-process chain's per-pass
// permissions that follow from the post-process level, and the engine's frame-rate cap. One
// process-wide object, made at the very start of start-up and initialised before Lua runs.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "fx/EFxLODLevel.h"

namespace client {

// One quality item: a level in [0, max] that marks itself dirty on every assignment, and the
// action that makes it take effect when the settings are applied.
class ConfigItem {
 public:
  ConfigItem(std::string name, int level, int max, std::function<void()> function);

  const std::string& Name() const { return _name; }
  int Max() const { return _max; }
  int Level() const { return _level; }
  // Clamped; dirty also when the value does not change, so applying runs the action again.
  void SetLevel(int level);
  bool Dirty() const { return _dirty; }
  void Apply();

 private:
  std::string _name;
  int _max;
  int _level;
  bool _dirty = false;
  std::function<void()> _function;
};

class GFXConfig {
 public:
  // The one instance, made on first use.
  static GFXConfig& Instance();
  static void CreateGFXConfig();
  // Back to a fresh, uninitialised object (tests; quit).
  static void Reset();

  void Init();
  bool IsInited() const { return _postprocess_level != nullptr; }

  int PostProcessLevel() const { return LevelOf(_postprocess_level.get()); }
  void SetPostProcessLevel(int level) { SetLevelOf(_postprocess_level.get(), level); }
  int ShadowLevel() const { return LevelOf(_shadow_level.get()); }
  void SetShadowLevel(int level) { SetLevelOf(_shadow_level.get(), level); }
  int CharacterLevel() const { return LevelOf(_character_level.get()); }
  void SetCharacterLevel(int level) { SetLevelOf(_character_level.get(), level); }
  int SceneDetailLevel() const { return LevelOf(_scenedetail_level.get()); }
  void SetSceneDetailLevel(int level) { SetLevelOf(_scenedetail_level.get(), level); }
  int FxLevel() const { return LevelOf(_fx_level.get()); }
  void SetFxLevel(int level) { SetLevelOf(_fx_level.get(), level); }
  // The items in apply order, for the settings that list them.
  std::array<const ConfigItem*, 5> Items() const;

  // Runs the actions of the items set since the last apply, in item order.
  void ApplyChange();

  bool IsUsePostProcessFog() const { return _IsUsePostProcessFog; }
  void SetIsUsePostProcessFog(bool on);
  bool IsEnableDOF() const { return _IsEnableDOF; }
  void SetIsEnableDOF(bool on);
  bool IsEnableWaterReflection() const { return _IsEnableWaterReflection; }
  void SetIsEnableWaterReflection(bool on);
  // Kept by the scene manager, which gates the weather changes with it.
  bool IsUseWeatherEffect() const;
  void SetIsUseWeatherEffect(bool on);
  bool IsUseDetailFootStepSound = false;
  int FPSLimit() const;
  void SetFPSLimit(int fps);

  // Asks the weather blender to apply its look again, so the chains pick the permissions up.
  void OnConfigChanged();

  EFxLODLevel GetFxLODLevel() const;
  float GetDynamicBoneDistance() const;
  // The spring bones belong to the appearance layer above this one: it hands in its walk over
  // them when its first component registers, and a character-level change runs it.
  using SpringBoneWalk = void (*)(float distanceToObject);
  static void SetSpringBoneWalk(SpringBoneWalk walk);
  bool IsEnableRealTimeShadow() const { return ShadowLevel() > 0; }
  bool IsUseWeatherLerp() const { return ShadowLevel() > 0; }
  bool IsUseSimpleBloomHD() const { return PostProcessLevel() == 1; }

  // The post-process chain's permissions, written by the post-process level.
  bool IsEnableHSV = false;
  bool IsEnableBloomHD = false;
  bool IsEnableMotionBlur = false;
  bool IsEnableRadialBlur = false;
  bool IsEnableBrightnessContrastGamma = false;
  bool IsEnableShadowMidtoneHighlights = false;

 private:
  int LevelOf(const ConfigItem* item) const;
  void SetLevelOf(ConfigItem* item, int level);
  void ApplyPostProcessLevel();
  void ApplyShadowLevel();
  void ApplyCharacterLevel();
  void ApplySceneDetailLevel();

  bool _IsUsePostProcessFog = false;
  bool _IsEnableWaterReflection = false;
  bool _IsEnableDOF = false;
  // Where the weather switch lives while no scene manager exists yet.
  bool weatherEffectWithoutScenes_ = true;
  std::unique_ptr<ConfigItem> _postprocess_level;
  std::unique_ptr<ConfigItem> _shadow_level;
  std::unique_ptr<ConfigItem> _character_level;
  std::unique_ptr<ConfigItem> _scenedetail_level;
  std::unique_ptr<ConfigItem> _fx_level;
};

}  // namespace client
