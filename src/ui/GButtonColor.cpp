/*
 * Adds child tinting and scale animation to the button's effect hooks. StartChildrenColorTween
 * spreads a colour fade from the target graphic to the graphics below it. GButtonColorElastic
 * answers the down, up, select and deselect effects with one shared scale tween, held in _tweener,
 * so a new effect replaces the running one; disabling puts the scale back at rest. GPolygonButton
 * only sets an alpha threshold for hit tests on its image.
 */
#include "ui/GButtonColor.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ComponentCast.h"
#include "ui/GRayCastRect.h"

namespace client {

namespace ui = engine::ui;

void GButtonColor::DeclareFields(engine::FieldList<GButtonColor>& fields) {
  fields.Add("_UseAlpha", &GButtonColor::_UseAlpha).Add("_ColorForAllChildren", &GButtonColor::_ColorForAllChildren);
}

void GButtonColor::StartChildrenColorTween(const glm::vec4& target, bool instant) {
  ui::Graphic* own = TargetGraphic();
  if (GetTransition() != ui::Transition::ColorTint || !_ColorForAllChildren || own == nullptr) return;
  // The child list is collected once, so graphics added under the target later are not tinted.
  // Handles are kept because children may be destroyed after the search.
  if (!childrenCached_) {
    childrenCached_ = true;
    for (ui::Graphic* g : own->GetSceneObject().GetComponentsInChildren<ui::Graphic>(true)) _ChildGraphics.emplace_back(g);
  }
  const float duration = instant ? 0.0f : Colors().fadeDuration;
  for (const auto& h : _ChildGraphics) {
    ui::Graphic* g = h.Get();
    // The toolkit's own transition already tints the target; hit areas have nothing to show.
    if (g == nullptr || g == own || !g->IsActiveAndEnabled() || ui::ComponentCast<GRayCastRect>(g) != nullptr) continue;
    g->CrossFadeColor(target, duration, true, _UseAlpha);
  }
}

void GButtonColorElastic::DeclareFields(engine::FieldList<GButtonColorElastic>& fields) {
  fields.Add("_EnableScale", &GButtonColorElastic::_EnableScale)
      .Add("_ScaleButtonDown", &GButtonColorElastic::_ScaleButtonDown)
      .Add("_ScaleButtonUp", &GButtonColorElastic::_ScaleButtonUp)
      .Add("_ScaleButtonSelect", &GButtonColorElastic::_ScaleButtonSelect)
      .Add("_Time", &GButtonColorElastic::_Time);
}

// Returns null when scaling is off, which makes both TweenScale and the reset in OnDisable do
// nothing. The target is resolved again if its handle has gone dead, and falls back to the
// button's own transform when there is no target graphic.
engine::Transform* GButtonColorElastic::tweenTarget() {
  if (!_EnableScale) return nullptr;
  if (m_tweenTarget.Get() == nullptr) {
    ui::Graphic* graphic = TargetGraphic();
    m_tweenTarget = graphic != nullptr ? &graphic->GetTransform() : &GetTransform();
  }
  return m_tweenTarget.Get();
}

void GButtonColorElastic::KillTween() {
  // Buttons are disabled and destroyed far more often than they punch: with no punch running
  // there is nothing to kill, and asking the tween engine would only log a dead handle.
  if (_tweener.IsActive()) _tweener.Kill(false);
  _tweener = {};
}

void GButtonColorElastic::TweenScale(float to, float time) {
  engine::Transform* target = tweenTarget();
  // A negative _Time switches scaling off as a whole, including the select and deselect tweens
  // that pass a fixed 0.1 instead of _Time.
  if (target == nullptr || _Time < 0.0f) return;
  KillTween();
  const engine::Handle<GButtonColorElastic> self(this);
  _tweener = engine::tween::DoScale(engine::tween::TweenManager::Of(GetEngine()), *target, glm::vec3(to), time)
                 .SetUpdate(engine::tween::UpdateType::Unscaled)
                 .OnKill([self] {
                   // The tween may outlive the component, so the callback goes through a handle
                   // and does nothing once the button is gone.
                   if (GButtonColorElastic* b = self.Get()) b->_tweener = {};
                 });
}

void GButtonColorElastic::ButtonDownEffect() {
  GButtonColor::ButtonDownEffect();
  TweenScale(_ScaleButtonDown, _Time);
}

void GButtonColorElastic::ButtonUpEffect() {
  GButtonColor::ButtonUpEffect();
  TweenScale(_ScaleButtonUp, _Time);
}

void GButtonColorElastic::ButtonSelectEffect() {
  GButtonColor::ButtonSelectEffect();
  TweenScale(_ScaleButtonSelect, 0.1f);
}

void GButtonColorElastic::ButtonDeselectEffect() {
  GButtonColor::ButtonDeselectEffect();
  TweenScale(_ScaleButtonUp, 0.1f);
}

void GButtonColorElastic::OnDisable() {
  GButtonColor::OnDisable();
  engine::Transform* target = tweenTarget();
  if (target == nullptr || _Time < 0.0f) return;
  // The tween must die before the scale is set, or its next step would overwrite the resting
  // value. The button then comes back at _ScaleButtonUp even if it was disabled while pressed.
  KillTween();
  target->SetLocalScale(glm::vec3(_ScaleButtonUp));
}

void GPolygonButton::DeclareFields(engine::FieldList<GPolygonButton>& fields) { fields.Add("Alpha", &GPolygonButton::Alpha); }

void GPolygonButton::Awake() {
  _Image = GetComponent<ui::Image>();
  // A negative Alpha becomes 0: -0.5 gives 0, while 0.3 stays 0.3.
  if (ui::Image* image = _Image.Get()) image->SetAlphaHitTestMinimumThreshold(std::max(0.0f, Alpha));
}

}  // namespace client
