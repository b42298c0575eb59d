/*
 * Draws the enabled cameras each time the engine raises its after-late-update event, in the order
 * AllEnabledCameras returns them. For one camera, the pre-render hooks on its object run first,
 * then a temporary frame is filled with the background colour, handed through the image effects
 * and copied to the camera's target texture, or to the screen when it has none. Install and
 * Uninstall tie this pass to an engine by an event token.
 */
#include "engine/render/CameraRenderPass.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MainCamera.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// The enabled image-effect components of the camera's object, in component order.
void CollectEffects(const Camera& camera, std::vector<ImageEffect*>& effects) {
    effects.clear();
    camera.GetSceneObject().ForEachComponent([&](Component* component) {
        if (!component->IsActiveAndEnabled()) return;
        if (auto* effect = dynamic_cast<ImageEffect*>(component)) effects.push_back(effect);
    });
}

}  // namespace

Event<>::Token CameraRenderPass::Install(Engine& engine) {
    return engine.AfterLateUpdate().Add([&engine] { RenderAll(engine); });
}

void CameraRenderPass::Uninstall(Engine& engine, Event<>::Token token) { engine.AfterLateUpdate().Remove(token); }

void CameraRenderPass::RenderAll(Engine& engine) {
    // Emptying the log first means that after the pass it holds this pass's commands for all
    // cameras, not those of earlier frames.
    Graphics::ClearCommandLog();
    const SystemInfo& info = engine.GetSystemInfo();
    RenderTexture::SetScreenSize(info.screenWidth, info.screenHeight);
    // A copy: a camera's hooks may enable or disable cameras, which remakes the engine's list.
    static std::vector<Camera*> cameras;
    const std::vector<Camera*>& ordered = AllEnabledCameras(engine);
    cameras.assign(ordered.begin(), ordered.end());
    for (Camera* camera : cameras) Render(*camera);
}

void CameraRenderPass::Render(Camera& camera) {
    // Both lists are static and shared by all calls, so a hook or an effect must not call Render
    // again while they are being walked.
    static std::vector<ImageEffect*> effects;
    static std::vector<CameraPreRenderHook*> hooks;
    hooks.clear();
    camera.GetSceneObject().ForEachComponent([](Component* component) {
        if (!component->IsActiveAndEnabled()) return;
        if (auto* hook = dynamic_cast<CameraPreRenderHook*>(component)) hooks.push_back(hook);
    });
    for (CameraPreRenderHook* hook : hooks) hook->OnPreRender();
    // A pre-render hook may switch effects on or off for this frame.
    CollectEffects(camera, effects);

    RenderTexture* target = camera.TargetTexture();
    RenderTexture& output = target != nullptr ? *target : RenderTexture::Screen();
    const RenderTextureFormat format = camera.AllowHDR() ? RenderTextureFormat::DefaultHDR : RenderTextureFormat::Default;
    RenderTexture* current = RenderTexture::GetTemporary(output.Width(), output.Height(), 24, format, "CameraFrame");
    current->Fill(camera.BackgroundColor());
    // Each effect reads the previous result and writes a new temporary; the old one is released
    // only after it has been read. Two effects A and B give background to A to B to output, and
    // with no effects the background is copied straight to the output.
    for (ImageEffect* effect : effects) {
        RenderTexture* next = RenderTexture::GetTemporary(output.Width(), output.Height(), 0, format, "ImageEffectDest");
        effect->OnRenderImage(*current, *next);
        RenderTexture::ReleaseTemporary(current);
        current = next;
    }
    Graphics::Blit(*current, output);
    RenderTexture::ReleaseTemporary(current);
}

}  // namespace engine
