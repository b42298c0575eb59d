/*
 * Holds the graphics quality levels and turns them into engine settings and effect switches.
 * Setting a level only marks its item as changed; ApplyChange then runs the function of each
 * changed item. Init has to come first, since it creates the items. The single instance is made on
 * first use, and some settings keep a local value for when no engine or scene manager exists.
 */
#include "fx/post/GFXConfig.h"

#include <algorithm>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/bundles/Shader.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "fx/FxServices.h"
#include "world/ScenesManager.h"

namespace client {
namespace {

std::unique_ptr<GFXConfig>& Slot() {
  static std::unique_ptr<GFXConfig> instance;
  return instance;
}

// The frame-rate cap while no engine runs (tools, tests before the engine starts).
int& OfflineFrameRate() {
  static int fps = -1;
  return fps;
}

// A null cullingMask means the light keeps the mask it has.
void SetLightShadows(engine::SceneObject* object, engine::LightShadows shadows, const int* cullingMask) {
  if (object == nullptr) return;
  auto* light = object->GetComponent<engine::Light>();
  if (light == nullptr) return;
  light->SetShadows(shadows);
  if (cullingMask != nullptr) light->SetCullingMask(*cullingMask);
}

}  // namespace

ConfigItem::ConfigItem(std::string name, int level, int max, std::function<void()> function)
    : _name(std::move(name)), _max(max), _level(std::clamp(level, 0, max)), _function(std::move(function)) {}

// Marks the item as changed even if the level stays the same, so setting a level again forces it
// to be reapplied. A level of 5 on an item with a maximum of 2 is stored as 2.
void ConfigItem::SetLevel(int level) {
  _dirty = true;
  _level = std::clamp(level, 0, _max);
}

void ConfigItem::Apply() {
  if (!_dirty) return;
  if (_function) _function();
  _dirty = false;
}

// Creates the object but doesn't call Init, so its items are null until someone does.
GFXConfig& GFXConfig::Instance() {
  if (!Slot()) Slot() = std::make_unique<GFXConfig>();
  return *Slot();
}

void GFXConfig::CreateGFXConfig() { (void)Instance(); }

void GFXConfig::Reset() { Slot().reset(); }

// The functions capture this, which holds because the object owns the items and they go with it.
void GFXConfig::Init() {
  _postprocess_level = std::make_unique<ConfigItem>("PostProcessLevel", 0, 3, [this] { ApplyPostProcessLevel(); });
  _shadow_level = std::make_unique<ConfigItem>("ShadowLevel", 0, 2, [this] { ApplyShadowLevel(); });
  _character_level = std::make_unique<ConfigItem>("CharacterLevel", 0, 2, [this] { ApplyCharacterLevel(); });
  _scenedetail_level = std::make_unique<ConfigItem>("ScenesDetailLevel", 0, 2, [this] { ApplySceneDetailLevel(); });
  // No function is needed here: GetFxLODLevel works out its answer from the level whenever it is
  // asked.
  _fx_level = std::make_unique<ConfigItem>("FxLevel", 0, 2, nullptr);
  SetIsEnableWaterReflection(false);
  SetIsEnableDOF(false);
  SetIsUsePostProcessFog(false);
  SetIsUseWeatherEffect(true);
  IsUseDetailFootStepSound = true;
  // HSV stays forbidden until a post-process level is applied.
  IsEnableShadowMidtoneHighlights = true;
  IsEnableBloomHD = true;
  IsEnableMotionBlur = true;
  IsEnableRadialBlur = true;
  IsEnableBrightnessContrastGamma = true;
  SetFPSLimit(30);
}

std::array<const ConfigItem*, 5> GFXConfig::Items() const {
  return {_postprocess_level.get(), _shadow_level.get(), _character_level.get(), _scenedetail_level.get(),
          _fx_level.get()};
}

// Reads as level 0 before Init, whereas SetLevelOf logs an error and drops the value.
int GFXConfig::LevelOf(const ConfigItem* item) const { return item != nullptr ? item->Level() : 0; }

void GFXConfig::SetLevelOf(ConfigItem* item, int level) {
  if (item == nullptr) {
    NiloDebuger::LogError("GFXConfig: a quality level was set before GFXConfig.Init");
    return;
  }
  item->SetLevel(level);
}

void GFXConfig::ApplyChange() {
  for (ConfigItem* item : {_postprocess_level.get(), _shadow_level.get(), _character_level.get(),
                           _scenedetail_level.get(), _fx_level.get()}) {
    if (item != nullptr) item->Apply();
  }
}

void GFXConfig::SetIsUsePostProcessFog(bool on) {
  _IsUsePostProcessFog = on;
  OnConfigChanged();
}

void GFXConfig::SetIsEnableDOF(bool on) {
  _IsEnableDOF = on;
  OnConfigChanged();
}

void GFXConfig::SetIsEnableWaterReflection(bool on) {
  _IsEnableWaterReflection = on;
  if (ScenesManager::HasInstance()) ScenesManager::Instance()->UpdateWaterReflection();
}

// The scene manager's own flag wins while it exists; the local copy answers otherwise.
bool GFXConfig::IsUseWeatherEffect() const {
  return ScenesManager::HasInstance() ? ScenesManager::Instance()->IsUseWeatherEffect : weatherEffectWithoutScenes_;
}

void GFXConfig::SetIsUseWeatherEffect(bool on) {
  weatherEffectWithoutScenes_ = on;
  if (ScenesManager::HasInstance()) ScenesManager::Instance()->IsUseWeatherEffect = on;
}

int GFXConfig::FPSLimit() const {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetApplication().TargetFrameRate() : OfflineFrameRate();
}

// The cap is recorded even with no engine, so FPSLimit can report it; it reaches the application
// only if an engine is running now.
void GFXConfig::SetFPSLimit(int fps) {
  OfflineFrameRate() = fps;
  if (engine::Engine* engine = engine::Engine::Current()) engine->GetApplication().SetTargetFrameRate(fps);
}

void GFXConfig::OnConfigChanged() {
  if (FxHooks().onGfxConfigPostProcessChanged) FxHooks().onGfxConfigPostProcessChanged();
}

// Effect level 2 maps to L3, so L2 is never returned.
EFxLODLevel GFXConfig::GetFxLODLevel() const {
  switch (FxLevel()) {
    case 0:
      return EFxLODLevel::L0;
    case 1:
      return EFxLODLevel::L1;
    default:
      return EFxLODLevel::L3;
  }
}

float GFXConfig::GetDynamicBoneDistance() const {
  switch (CharacterLevel()) {
    case 0:
      return 0.0f;
    case 1:
      return 10.0f;
    default:
      return 20.0f;
  }
}

// Level 3 is the lowest setting, not the highest: it turns off all six switches. Level 0 keeps
// only the colour effects, level 1 adds bloom and radial blur, and level 2 adds motion blur as
// well.
void GFXConfig::ApplyPostProcessLevel() {
  const int level = PostProcessLevel();
  const bool colour = level != 3;
  IsEnableHSV = colour;
  IsEnableBrightnessContrastGamma = colour;
  IsEnableShadowMidtoneHighlights = colour;
  IsEnableBloomHD = level == 1 || level == 2;
  IsEnableRadialBlur = level == 1 || level == 2;
  IsEnableMotionBlur = level == 2;
  OnConfigChanged();
}

void GFXConfig::ApplyShadowLevel() {
  const int level = ShadowLevel();
  // Distance and resolution are set before the light is looked up, so they change even when there
  // is no player light.
  engine::QualitySettings::shadowDistance = level == 2 ? 12.0f : 10.0f;
  engine::QualitySettings::shadowResolution =
      level == 2 ? engine::ShadowResolution::High : engine::ShadowResolution::Medium;
  engine::SceneObject* playerLight = Main::PlayerLight();
  if (playerLight == nullptr || playerLight->GetComponent<engine::Light>() == nullptr) return;
  const engine::LightShadows shadows = level == 0 ? engine::LightShadows::None : engine::LightShadows::Hard;
  const int mask = level == 2 ? CEngineUtil::LayerMaskShadows_L2 : CEngineUtil::LayerMaskShadows_L0;
  SetLightShadows(playerLight, shadows, &mask);
  // The UI light follows the shadow type only and keeps its culling mask. It is reached only when
  // the player light exists.
  SetLightShadows(Main::UILight(), shadows, nullptr);
}

namespace {
GFXConfig::SpringBoneWalk springBoneWalk = nullptr;
}  // namespace

// Only stores the function; it is first called at the next ApplyCharacterLevel.
void GFXConfig::SetSpringBoneWalk(SpringBoneWalk walk) { springBoneWalk = walk; }

// Level 0 gives bone distance 0, two bones and shader LOD 200; level 1 gives 10, four bones and
// 400; level 2 gives 20, four bones and 600.
void GFXConfig::ApplyCharacterLevel() {
  if (springBoneWalk != nullptr) springBoneWalk(GetDynamicBoneDistance());
  const int level = CharacterLevel();
  engine::QualitySettings::skinWeights = level == 0 ? engine::SkinWeights::TwoBones : engine::SkinWeights::FourBones;
  engine::Shader::SetGlobalMaximumLOD(level == 0 ? 200 : level == 1 ? 400 : 600);
}

void GFXConfig::ApplySceneDetailLevel() {
  // Levels 0 to 2 are passed on as 1 to 3.
  if (ScenesManager::HasInstance()) ScenesManager::Instance()->ChangeDetailLevel(SceneDetailLevel() + 1);
}

}  // namespace client
