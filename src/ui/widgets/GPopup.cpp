#include "ui/widgets/GPopup.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "ui/GNewUITools.h"

namespace client {

namespace tw = engine::tween;

void GPopup::DeclareFields(engine::FieldList<GPopup>& fields) {
  fields.Add<int>(
      "_easeType", [](const GPopup& p) { return static_cast<int>(p._easeType); },
      [](GPopup& p, const int& ease) { p._easeType = static_cast<tw::Ease>(ease); });
}

void GPopup::OnEnable() {
  if (_holder.Get() == nullptr) _holder = GNewUITools::SecureComponetInParent<InteractableUIHolder>(&GetTransform());
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  // A pop still running from an earlier show restarts from nothing.
  if (pop_.IsActive()) pop_.Kill();
  pop_ = tw::DoScale(tw::TweenManager::Of(GetEngine()), GetTransform(), glm::vec3(0.0f), kPopSeconds);
  pop_.From().SetEase(_easeType).SetUpdate(tw::UpdateType::Scaled);
}

void GPopup::OnDisable() {
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  if (pop_.IsActive()) pop_.Kill();
}

}  // namespace client
