/*
 * Covers the screen with a mask that fades in before a cut-scene and out once it starts. The first
 * Show loads the template and parks its callback in pending_ until Arrived creates the object;
 * later calls reuse that object. Both ways lead to FadeIn, which runs the callback when the
 * image's fade completes. Hide leaves the object inactive for the next Show.
 */
#include "cutscene/CGMask.h"

#include "core/NiloDebuger.h"
#include "cutscene/CutsceneServices.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/tween/TweenManager.h"

namespace client {

namespace {

void FadeAlpha(engine::ui::Graphic& graphic, float to, float seconds, std::function<void()> done) {
  engine::Handle<engine::ui::Graphic> handle(&graphic);
  // The graphic may be destroyed during the fade, so both functions go through the handle: the
  // getter then gives 0 and the setter does nothing.
  auto get = [handle] { return handle.Get() != nullptr ? handle.Get()->Color().a : 0.0f; };
  auto set = [handle](const float& alpha) {
    if (engine::ui::Graphic* g = handle.Get()) {
      glm::vec4 color = g->Color();
      color.a = alpha;
      g->SetColor(color);
    }
  };
  engine::tween::Tween tween =
      engine::tween::TweenManager::Of(graphic.GetEngine()).To(get, set, to, seconds).SetTarget(engine::ObjectRef(&graphic));
  if (done) tween.OnComplete(std::move(done));
}

void SetAlpha(engine::ui::Graphic& graphic, float alpha) {
  glm::vec4 color = graphic.Color();
  color.a = alpha;
  graphic.SetColor(color);
}

}  // namespace

void CGMask::Show(std::function<void()> cb) {
  if (_MaskGameObject.Get() == nullptr) {
    // A second Show during the load replaces the waiting callback and starts no new load, so only
    // the latest caller is answered.
    pending_ = std::move(cb);
    if (loading_) return;
    loading_ = true;
    CutsceneServices::Current().LoadAsset(CgMaskPath, "cg", [this](engine::Object* asset) {
      loading_ = false;
      Arrived(asset, std::exchange(pending_, nullptr));
    });
    return;
  }
  engine::SceneObject& mask = *_MaskGameObject.Get();
  mask.SetActive(true);
  mask.GetTransform().SetLocalScale(glm::vec3(1.0f));
  // Earlier fades left their own alpha values behind, so each fade-in starts again from those
  // Arrived recorded.
  if (engine::ui::Image* image = _ImageComp.Get()) SetAlpha(*image, _ImageBenginAlpha);
  if (engine::ui::Text* text = _TextComp.Get()) SetAlpha(*text, _TextBenginAlpha);
  FadeIn(std::move(cb));
}

void CGMask::Arrived(engine::Object* asset, std::function<void()> cb) {
  const auto* templateAsset = dynamic_cast<const engine::TemplateAsset*>(asset);
  engine::Engine* engine = engine::Engine::Current();
  if (templateAsset == nullptr || engine == nullptr) {
    NiloDebuger::LogErrorFormat("CGMask: {0} could not be loaded", CgMaskPath);
    // Still called without a mask, otherwise the cut-scene waiting for it would never start.
    if (cb) cb();
    return;
  }
  engine::SceneObject& mask = templateAsset->Template().Instantiate(*engine);
  _MaskGameObject = &mask;
  mask.GetTransform().SetLocalScale(glm::vec3(1.0f));
  engine::Transform* image = mask.GetTransform().Find("Canvas/Image");
  engine::Transform* text = mask.GetTransform().Find("Canvas/Text");
  _ImageComp = image != nullptr ? image->GetSceneObject().GetComponent<engine::ui::Image>() : nullptr;
  _TextComp = text != nullptr ? text->GetSceneObject().GetComponent<engine::ui::Text>() : nullptr;
  // Recorded before FadeIn changes the colours.
  if (engine::ui::Image* i = _ImageComp.Get()) _ImageBenginAlpha = i->Color().a;
  if (engine::ui::Text* t = _TextComp.Get()) _TextBenginAlpha = t->Color().a;
  FadeIn(std::move(cb));
}

void CGMask::FadeIn(std::function<void()> cb) {
  if (engine::ui::Text* text = _TextComp.Get()) FadeAlpha(*text, 1.0f, kFadeSeconds, nullptr);
  if (engine::ui::Image* image = _ImageComp.Get()) {
    // The image alone reports completion; the text fades over the same time without a callback.
    FadeAlpha(*image, 1.0f, kFadeSeconds, std::move(cb));
  } else {
    NiloDebuger::LogErrorFormat("CGMask: {0} has no image at Canvas/Image", CgMaskPath);
    if (cb) cb();
  }
}

void CGMask::Hide() {
  engine::SceneObject* mask = _MaskGameObject.Get();
  engine::ui::Image* image = _ImageComp.Get();
  if (mask == nullptr || image == nullptr) return;
  engine::Handle<engine::SceneObject> handle(mask);
  // The object is switched off only when the fade completes, so the fade stays visible.
  FadeAlpha(*image, 0.0f, kFadeSeconds, [handle] {
    if (engine::SceneObject* m = handle.Get()) m->SetActive(false);
  });
}

void CGMask::HideText() {
  if (engine::ui::Text* text = _TextComp.Get()) FadeAlpha(*text, 0.0f, 1.0f, nullptr);
}

void CGMask::Destroy() {
  if (engine::SceneObject* mask = _MaskGameObject.Get()) engine::Object::Destroy(mask);
  _MaskGameObject = nullptr;
}

}  // namespace client
