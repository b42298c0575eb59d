// Makes an object pop up from nothing each time it is shown: a short scale tween from zero.
#pragma once

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/GNewUIBase.h"
#include "ui/InteractableUIHolder.h"

namespace client {

class GPopup : public GBase {
 public:
  static constexpr float kPopSeconds = 0.2f;

  engine::tween::Ease _easeType = engine::tween::Ease::OutElastic;

  InteractableUIHolder* Holder() const { return _holder.Get(); }
  bool IsPopping() const { return pop_.IsActive(); }

  static void DeclareFields(engine::FieldList<GPopup>& fields);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<InteractableUIHolder> _holder;
  engine::tween::Tween pop_;
};

}  // namespace client
