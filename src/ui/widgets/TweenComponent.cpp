/*
 * Starts and kills tweens on the scene object's transform, image, text, mesh material and slider
 * for script callers, and holds a helper that hides child objects for a while. The Do methods
 * build a tween, then most hand it to Finish for the ease and the script's callback. Kills work by
 * target: the fade and slider tweens are tagged with the component they change, and the DoKill
 * methods look them up by it. Getters and setters capture handles or weak pointers, so a tween may
 * outlive what it animates.
 */
#include "ui/widgets/TweenComponent.h"

#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scripting/LuaFunction.h"

namespace client {

namespace tw = engine::tween;
namespace ui = engine::ui;

namespace {

// The script's function, called at most once and released right after; a killed tween drops
// it uncalled.
tw::TweenCallback Once(LuaFunctionPtr callback) {
  return tw::CallOnce([callback = std::move(callback)] {
    if (callback) callback->Call();
  });
}

}  // namespace

// Takes over the callback; a null one leaves the tween without a completion handler.
void TweenComponent::Finish(tw::Tween& tween, int ease, LuaFunctionPtr callback) {
  tween.SetEase(tw::EaseFromNumber(ease));
  if (callback) tween.OnComplete(Once(std::move(callback)));
}

void TweenComponent::DoMove(const glm::vec3& to, float interval, int ease, float delay, LuaFunctionPtr callback) {
  tw::Tween tween = tw::DoMove(Tweens(), GetTransform(), to, interval);
  tween.SetDelay(delay);
  Finish(tween, ease, std::move(callback));
}

void TweenComponent::DoLocalMove(const glm::vec3& to, float interval, int ease, LuaFunctionPtr callback) {
  tw::Tween tween = tw::DoLocalMove(Tweens(), GetTransform(), to, interval);
  Finish(tween, ease, std::move(callback));
}

void TweenComponent::DoScale(const glm::vec3& to, float interval, int ease, LuaFunctionPtr callback) {
  tw::Tween tween = tw::DoScale(Tweens(), GetTransform(), to, interval);
  Finish(tween, ease, std::move(callback));
}

// Built towards `from` just as DoScale would be, then switched by From() before the ease and
// callback are attached.
void TweenComponent::DoScaleFrom(const glm::vec3& from, float interval, int ease, LuaFunctionPtr callback) {
  tw::Tween tween = tw::DoScale(Tweens(), GetTransform(), from, interval);
  tween.From();
  Finish(tween, ease, std::move(callback));
}

void TweenComponent::DoLocalRotateQuaternion(const glm::quat& to, float interval, int ease, LuaFunctionPtr callback) {
  tw::Tween tween = tw::DoLocalRotateQuaternion(Tweens(), GetTransform(), to, interval);
  Finish(tween, ease, std::move(callback));
}

// Takes no callback, because a tween with -1 loops has no end to report.
void TweenComponent::DoLoopRotate(const glm::vec3& degrees, float interval) {
  tw::DoRotate(Tweens(), GetTransform(), degrees, interval, tw::RotateMode::Fast)
      .SetEase(tw::Ease::Linear)
      .SetLoops(-1, tw::LoopType::Incremental);
}

// Fades whatever the object has among Image, Text and MeshRenderer, each with its own tween. Alpha
// is first forced to 1, so a fade to 0 runs from 1 to 0 even if the last one stopped at 0.3.
void TweenComponent::DoAlpha(float endValue, float interval, LuaFunctionPtr callback) {
  // Must come before the new tweens: it kills by component, so running it later would kill these
  // too, and skipping it would leave an older fade writing the same alpha.
  DoKillAlpha();
  tw::Tween last;
  engine::SceneObject& object = GetSceneObject();
  for (ui::Graphic* graphic : {static_cast<ui::Graphic*>(object.GetComponent<ui::Image>()),
                               static_cast<ui::Graphic*>(object.GetComponent<ui::Text>())}) {
    if (graphic == nullptr) continue;
    glm::vec4 colour = graphic->Color();
    colour.a = 1.0f;
    graphic->SetColor(colour);
    const engine::Handle<ui::Graphic> h(graphic);
    last = Tweens()
               .ToAlpha([h] { return h ? h->Color() : glm::vec4(0.0f); },
                        [h](const glm::vec4& c) {
                          if (h) h->SetColor(c);
                        },
                        endValue, interval)
               .SetTarget(h);
  }
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>(); renderer != nullptr && renderer->SharedMaterial()) {
    // The renderer's own copy, as other objects may draw with the same material.
    if (renderer->SharedMaterial() != ownMaterial_.lock()) {
      auto own = engine::Material::CopyOf(*renderer->SharedMaterial());
      // Recorded before the move below empties `own`.
      ownMaterial_ = own;
      renderer->SetSharedMaterial(std::move(own));
    }
    const std::shared_ptr<engine::Material> material = renderer->SharedMaterial();
    // A material without a "_Color" value is treated as opaque white.
    glm::vec4 colour = material->GetVector("_Color").value_or(glm::vec4(1.0f));
    colour.a = 1.0f;
    material->SetVector("_Color", colour);
    const std::weak_ptr<engine::Material> weak = material;
    last = Tweens()
               .ToAlpha([weak] {
                          const auto m = weak.lock();
                          return m ? m->GetVector("_Color").value_or(glm::vec4(1.0f)) : glm::vec4(0.0f);
                        },
                        [weak](const glm::vec4& c) {
                          if (const auto m = weak.lock()) m->SetVector("_Color", c);
                        },
                        endValue, interval)
               .SetTarget(engine::Handle<engine::MeshRenderer>(renderer));
  }
  // Nothing to fade, so the callback runs at once and a script waiting for it still goes on.
  if (!last) {
    if (callback) callback->Call();
    return;
  }
  last.Restart();
  last.SetEase(tw::Ease::Linear);
  // Attached to one tween only, so an object with both an Image and a Text reports completion
  // once, not twice.
  if (callback) last.OnComplete(Once(std::move(callback)));
}

// Without a Slider no tween starts and the callback is not called.
void TweenComponent::DoSlider(float to, float interval, int ease, LuaFunctionPtr callback) {
  ui::Slider* slider = GetSceneObject().GetComponent<ui::Slider>();
  if (slider == nullptr) return;
  tw::Tween tween = TweenExtras::TweenSlider(*slider, to, interval);
  Finish(tween, ease, std::move(callback));
}

void TweenComponent::DoKill() { Tweens().Kill(engine::ObjectRef(&GetTransform())); }

void TweenComponent::DoKillAlpha() {
  engine::SceneObject& object = GetSceneObject();
  if (auto* image = object.GetComponent<ui::Image>()) Tweens().Kill(engine::ObjectRef(image));
  if (auto* text = object.GetComponent<ui::Text>()) Tweens().Kill(engine::ObjectRef(text));
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) Tweens().Kill(engine::ObjectRef(renderer));
}

void TweenComponent::DoKillSlider() {
  if (auto* slider = GetSceneObject().GetComponent<ui::Slider>()) Tweens().Kill(engine::ObjectRef(slider));
}

// Uses the manager of the slider's own engine, so it needs no TweenComponent. The slider is set as
// target, which is what DoKillSlider matches.
tw::Tween TweenExtras::TweenSlider(ui::Slider& slider, float endValue, float duration) {
  const engine::Handle<ui::Slider> h(&slider);
  return tw::TweenManager::Of(slider.GetEngine())
      .To([h] { return h ? h->Value() : 0.0f; },
          [h](const float& v) {
            if (h) h->SetValue(v);
          },
          endValue, duration)
      .SetTarget(h);
}

// ---- Delay ----

void Delay::OnEnable() {
  if (!IsAutoRun) return;
  // Children are gathered on the first enabling only; ones added later are neither hidden nor
  // shown by this component.
  if (!_Collected) {
    _Collected = true;
    engine::Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) _Children.emplace_back(&t.GetChild(i)->GetSceneObject());
  }
  for (const auto& child : _Children) {
    if (engine::SceneObject* o = child.Get(); o != nullptr && o->ActiveSelf()) o->SetActive(false);
  }
  // Scheduled under a name so that OnDisable can cancel it by the same string; the two must stay
  // equal.
  Invoke("DoActivateGo", delayTime, [this] { DoActivateGo(); });
}

void Delay::OnDisable() {
  if (IsAutoRun) CancelInvoke("DoActivateGo");
}

// Shows every gathered child that still exists, including one that was already inactive when
// OnEnable ran.
void Delay::DoActivateGo() {
  for (const auto& child : _Children) {
    if (engine::SceneObject* o = child.Get(); o != nullptr && !o->ActiveSelf()) o->SetActive(true);
  }
}

}  // namespace client
