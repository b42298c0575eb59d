/*
 * Runs the life of one floating text: Show places and styles it, starts the style's motions as
 * tweens and starts a timer, and when the timer ends the look is reset and the static OnComplete
 * callback takes the text over. Motions have the scene object as their tween target while the
 * timer has the component, so each group can be killed or queried without touching the other. The
 * timer alone decides when the text ends: longer motions are cut off, and after shorter ones the
 * text stays until the time is up.
 */
#include "ui/hud/HUDText.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "ui/GNewUITools.h"
#include "ui/hud/GBMFontAndMotionTextModel.h"
#include "ui/widgets/Images.h"

namespace client {

namespace tw = engine::tween;

// The function-local static makes repeated calls harmless; the manager calls this on every Init.
void HUDText::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<HUDText, engine::ui::UIBehaviour>("HUDText");
    return true;
  }();
  (void)registered;
}

void HUDText::DeclareFields(engine::FieldList<HUDText>& fields) {
  fields.Add("Label", &HUDText::Label)
      .Add("_NodeBG", &HUDText::_NodeBG)
      .Add("ImageGrpBG", &HUDText::ImageGrpBG)
      .Add("CanvasGrp", &HUDText::CanvasGrp);
}

// The handle yields null once the cached transform is gone, and the lookup then runs again.
engine::ui::RectTransform& HUDText::RectTrans() {
  if (engine::ui::RectTransform* cached = _RectTransform.Get()) return *cached;
  engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(GetSceneObject());
  _RectTransform = &rect;
  return rect;
}

// Finds only the life timer, since the motions are registered under the scene object and not under
// this component.
bool HUDText::IsLiving() const {
  return tw::TweenManager::Of(GetEngine()).IsTweening(engine::ObjectRef(const_cast<HUDText*>(this)));
}

void HUDText::Show(const std::string& text, const glm::vec3& uipos, const GBMFontAndMotionTextModel& style) {
  engine::SceneObject& object = GetSceneObject();
  if (!object.ActiveSelf()) object.SetActive(true);
  engine::ui::RectTransform& rect = RectTrans();
  // Position and scale must be set before StartMotions, which takes the current position as the
  // start of every move and path.
  rect.SetLocalPosition(uipos + glm::vec3(style._Offset.x, style._Offset.y, 0.0f));
  rect.SetLocalScale(glm::vec3(1.0f) * style._FontScale);
  if (engine::ui::Text* label = Label.Get()) {
    label->SetFont(style._Font);
    label->SetText(text);
  }
  if (engine::SceneObject* node = _NodeBG.Get()) {
    // A negative _BGType means no background; from 0 up it is the index of the image to show.
    GNewUITools::SetVisible(&node->GetTransform(), style._BGType >= 0);
    if (style._BGType >= 0) {
      if (GImageGroup* group = ImageGrpBG.Get()) group->SetImageIndex(style._BGType);
    }
  }
  StartMotions(style);

  // The timer is the component's own tween, so it outlives the motions that OnMotionEnd kills and
  // goes with the component when its object is destroyed mid-life.
  tw::TweenManager& tweens = tw::TweenManager::Of(GetEngine());
  const engine::ObjectRef self(this);
  // Without this, showing a text again while it lives would leave the earlier timer running, and
  // that one would end the new text too early.
  tweens.Kill(self);
  const engine::Handle<HUDText> handle(this);
  // Nothing is animated here: the setter ignores its value, and the tween serves purely as a clock
  // for MAX_LIFT_TIME.
  tweens.To([] { return 0.0f; }, [](const float&) {}, 1.0f, MAX_LIFT_TIME)
      .SetEase(tw::Ease::Linear)
      .SetTarget(self)
      .OnComplete([handle] {
        if (HUDText* living = handle.Get()) living->OnMotionEnd();
      });
}

// All motions start together and are set apart only by their delays; the list order does not chain
// them.
void HUDText::StartMotions(const GBMFontAndMotionTextModel& style) {
  tw::TweenManager& tweens = tw::TweenManager::Of(GetEngine());
  engine::SceneObject& object = GetSceneObject();
  engine::Transform& transform = object.GetTransform();
  const engine::ObjectRef target(&object);
  // Read once, so every motion is computed from the same point.
  const glm::vec3 start = transform.Position();
  for (const auto& motion : style._MotionList) {
    if (motion == nullptr) continue;
    tw::Tween tween;
    switch (motion->GetMotionType()) {
      case GMotionModel::MotionType::Alpha: {
        const auto& alpha = static_cast<const GMotionAlphaModel&>(*motion);
        // The lambdas hold a handle and not a pointer, so a canvas group destroyed in mid-fade is
        // passed over. Without a group the fade is skipped and the other motions still run.
        const engine::Handle<engine::ui::CanvasGroup> group = CanvasGrp;
        if (group.Get() == nullptr) continue;
        tween = tweens.To([group] { return group ? group->Alpha() : 1.0f; },
                          [group](const float& a) {
                            if (group) group->SetAlpha(a);
                          },
                          alpha._Alpha, motion->_Duration);
        tween.SetDelay(motion->_Delay).SetTarget(target);
        continue;  // the fade keeps the engine's own ease
      }
      case GMotionModel::MotionType::Linear:
        tween = tw::DoMove(tweens, transform, static_cast<const GMotionLinearModel&>(*motion).Destination(start),
                           motion->_Duration);
        break;
      case GMotionModel::MotionType::Scale:
        tween = tw::DoScale(tweens, transform,
                            glm::vec3(1.0f) * static_cast<const GMotionScaleModel&>(*motion).GetScale(style._FontScale),
                            motion->_Duration);
        break;
      case GMotionModel::MotionType::Curve:
        tween = tw::DoPath(tweens, transform, static_cast<const GMotionCurveModel&>(*motion).GetCurvePath(start),
                           motion->_Duration);
        break;
      case GMotionModel::MotionType::ParaCurve:
        tween = tw::DoPath(tweens, transform,
                           static_cast<const GMotionParaCurveModel&>(*motion).GetParaCurvePath(start, GetEngine().GetRandom()),
                           motion->_Duration);
        break;
    }
    // The shared scene object target lets OnMotionEnd stop all motions with a single Kill.
    tween.SetDelay(motion->_Delay).SetEase(motion->_EaseType).SetTarget(target);
  }
}

// The motions are killed first, or one still running would overwrite the scale and alpha being
// reset for the next use.
void HUDText::OnMotionEnd() {
  engine::SceneObject& object = GetSceneObject();
  tw::TweenManager::Of(GetEngine()).Kill(engine::ObjectRef(&object));
  object.GetTransform().SetLocalScale(glm::vec3(1.0f));
  if (engine::ui::Text* label = Label.Get()) label->SetFont(nullptr);
  if (engine::ui::CanvasGroup* group = CanvasGrp.Get()) group->SetAlpha(1.0f);
  // Must stay the last step, because the callback may put the object back into the pool or destroy
  // it.
  if (OnComplete) OnComplete(*this);
}

}  // namespace client
