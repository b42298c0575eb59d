#include "startup/ComponentTypes.h"

#include "assets/GameObjectPool.h"
#include "companions/CameraBlackMask.h"
#include "companions/CameraFollowTarget.h"
#include "companions/GTopPateCam.h"
#include "companions/ModelRotationComponent.h"
#include "companions/RotationFollowTarget.h"
#include "timeline/Registration.h"
#include "camera/DialogueCameras.h"
#include "camera/input/Joystick.h"
#include "camera/input/NewStandaloneInputModule.h"
#include "camera/shake/CameraShaker.h"
#include "camera/shake/DoShake.h"
#include "cutscene/CutsceneInertItems.h"
#include "cutscene/CutsceneItems.h"
#include "cutscene/CutscenePackageItems.h"
#include "diagnostics/CDebugUIMan.h"
#include "diagnostics/GUIDebugger.h"
#include "diagnostics/WorldObjectStatisticsPanel.h"
#include "engine/ComponentCast.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/DynamicBone.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GUILayer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/AudioSource.h"
#include "engine/video/VideoPlayer.h"
#include "entity/EntityTypes.h"
#include "appearance/AppearanceWrap.h"
#include "appearance/OutwardRecords.h"
#include "fx/CFxFollowTarget.h"
#include "fx/CFxOne.h"
#include "fx/CFxProxy.h"
#include "fx/CustomTrailRenderer.h"
#include "fx/FxComponents.h"
#include "fx/ParticleVortex.h"
#include "fx/PYR3_ParticleTrail.h"
#include "fx/PYR3_Turbulence.h"
#include "fx/ReusableFx.h"
#include "fx/Voltwire_Arc.h"
#include "fx/post/BloomHD.h"
#include "fx/post/ColorGradingEffects.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/ShaderList.h"
#include "fx/qelvo/QelvoComponent.h"
#include "fx/uisfx/UISFxAreaClip.h"
#include "fx/uisfx/UISfxBehaviour.h"
#include "fx/uisfx/UISfxLayer.h"
#include "sound/CSoundMan.h"
#include "sound/WwiseSoundMan.h"
#include "startup/EntryPoint.h"
#include "ui/GButton.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/hud/CHUDFollowTarget.h"
#include "ui/hud/HUDText.h"
#include "ui/hud/HUDTextMan.h"
#include "world/LightingSetting.h"
#include "world/SceneConfig.h"

namespace client {
namespace {

template <class T>
void RegisterAs(const char* name) {
  engine::ComponentTypeRegistry::Instance().Register<T>(name);
}

// One row per registration: a subsystem's own list where it keeps one, else the type itself.
// Bases come before the types derived from them, as the registry needs them known.
constexpr void (*kRegistrations[])() = {
    // The engine's.
    &engine::ui::RegisterUiTypes,
    &engine::Collider::RegisterTypes,
    &engine::Rigidbody2D::RegisterType,
    &engine::PolygonCollider2D::RegisterType,
    &engine::Light::RegisterType,
    &engine::MeshFilter::RegisterType,
    &engine::MeshRenderer::RegisterType,
    &engine::SkinnedMeshRenderer::RegisterType,
    &engine::ParticleSystem::RegisterType,
    &engine::ParticleSystemRenderer::RegisterType,
    &engine::Projector::RegisterType,
    &engine::LineRenderer::RegisterType,
    &engine::TrailRenderer::RegisterType,
    &engine::SpriteRenderer::RegisterType,
    &engine::Terrain::RegisterType,
    &engine::GUILayer::RegisterType,
    &engine::AudioSource::RegisterType,
    &engine::AudioListener::RegisterType,
    &engine::VideoPlayer::RegisterType,
    [] { RegisterAs<engine::Animation>("Animation"); },
    [] { RegisterAs<engine::Animator>("Animator"); },
    [] { RegisterAs<engine::DynamicBone>("DynamicBone"); },
    // The client's.
    [] { RegisterAs<EntryPoint>("EntryPoint"); },
    &RegisterUiFrameworkTypes,
    &GButton::RegisterType,
    &CHUDFollowTarget::RegisterType,
    &HUDText::RegisterType,
    &HUDTextMan::RegisterType,
    &GameObjectPool::RegisterType,
    &Jolter::RegisterShakeTypes,
    &Storyreel::DoShake::RegisterType,
    &Storyreel::RegisterTimelineTypes,
    &Storyreel::RegisterCutsceneTypes,
    &Storyreel::RegisterCutscenePackageTypes,
    &Storyreel::RegisterCutsceneInertTypes,
    &CameraBlackMask::RegisterType,
    &CameraFollowTarget::RegisterType,
    &GTopPateCam::RegisterType,
    &ModelRotationComponent::RegisterType,
    &RotationFollowTarget::RegisterType,
    &NpcCameraPosInfo::RegisterType,
    &Joystick::RegisterType,
    &NewStandaloneInputModule::RegisterType,
    &RegisterSceneConfigTypes,
    &RegisterWeatherTypes,
    &RegisterSoundTypes,
    [] { RegisterAs<CSoundMan>("CSoundMan"); },
    &RegisterFxComponentTypes,
    &RegisterEffectScriptTypes,
    &Qelvo::RegisterQelvoTypes,
    &CFxProxy::RegisterType,
    &CFxOne::RegisterType,
    &CFxFollowTarget::RegisterType,
    &CustomTrailRenderer::RegisterType,
    &ParticleVortex::RegisterType,
    &PYR3_ParticleTrail::RegisterType,
    &PYR3_Turbulence::RegisterType,
    &Voltwire_Arc::RegisterType,
    &UISfxBehaviour::RegisterType,
    &UISFxAreaClip::RegisterType,
    &UISfxLayer::RegisterType,
    &PostProcess::BloomHD::RegisterType,
    &Tintwork::BrightnessContrastGamma::RegisterType,
    &Tintwork::ShadowsMidtonesHighlights::RegisterType,
    &PostProcessChain::RegisterType,
    &ShaderList::RegisterType,
    &EntityTypes::Register,
    &OutwardRecords::RegisterTypes,
    &AppearanceWrap::RegisterTypes,
    &CDebugUIMan::RegisterType,
    &GUIDebugger::RegisterType,
    &WorldObjectStatisticsPanel::RegisterType,
};

}  // namespace

void RegisterComponentTypes() {
  for (void (*registration)() : kRegistrations) registration();
  // Every type is known now: the casts to a class met first in the middle of play find room.
  engine::ReserveComponentCasts(engine::ComponentTypeRegistry::Instance().Count());
}

}  // namespace client
