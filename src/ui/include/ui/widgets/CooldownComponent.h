// A running cooldown on a skill or item image: the fill drains (or fills, reversed) with the time
// left on the game clock, an optional label counts the whole seconds down, and at the end the
// label and the widget hide and the script's function is called once.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scripting/LuaValue.h"

namespace client {

class CooldownComponent : public engine::Component {
 public:
  void SetParam(float max, float remaining, engine::SceneObject* timeLabel, LuaFunctionPtr callback, bool reverse);

 protected:
  void Start() override { _Sprite = GetSceneObject().GetComponent<engine::ui::Image>(); }
  void OnEnable() override { _Sprite = GetSceneObject().GetComponent<engine::ui::Image>(); }
  void Update() override;

 private:
  engine::Handle<engine::ui::Image> _Sprite;
  float _MaxTime = 0.0f;
  double _EndTime = 0.0;
  LuaFunctionPtr _OnFinish;
  engine::Handle<engine::ui::Text> _CDTimeTxt;
  int _LastSeceond = 0;
  bool _IsReverse = false;
};

}  // namespace client
