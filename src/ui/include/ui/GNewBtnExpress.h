// The two-state look of a toggle or button: a colour for each listed graphic when on and another
// when off, and the authored events of each state. The panel binding ties it to the toggle on
// the same object, so the look follows the toggle; scripts switch it directly through GameUtil.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "ui/GNewUIBase.h"

namespace client {

struct ChangeColorItem {
  engine::Handle<engine::ui::Graphic> graphic;
  glm::vec4 color1{1.0f};  // on
  glm::vec4 color2{1.0f};  // off
  static void DeclareFields(engine::RecordFieldList<ChangeColorItem>& f);
};

class GNewBtnExpress : public GNewUIBase {
 public:
  enum class Type { None = 0, Toggle = 1, Button = 2 };
  using BoolCall = engine::ui::ControlEvent<>;

  bool TicksEachFrame() const override { return false; }

  engine::Handle<engine::ui::Selectable> selectable;
  Type btnType = Type::None;
  std::vector<ChangeColorItem> ChangeColors;
  BoolCall CallEvent;
  BoolCall CallEventNot;

  void OnValueChanged(bool on) { _ChnageValue(on, false); }
  // The second argument is kept for the authored calls that pass it; the look always changes at once.
  void _ChnageValue(bool on, bool isInstant);
  void RegisterToToggle(engine::ui::Toggle* toggle);

  static void DeclareFields(engine::FieldList<GNewBtnExpress>& fields);

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::ui::Toggle* BoundToggle() const;
  void Unsubscribe();

  engine::Handle<engine::ui::Toggle> subscribed_;
  engine::ui::ControlEvent<bool>::Token token_ = 0;
};

}  // namespace client
