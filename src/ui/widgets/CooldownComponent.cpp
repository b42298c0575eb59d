/*
 * Shows a running cooldown as an image fill and a number of whole seconds. SetParam stores an
 * absolute end time, and Update derives everything from it each frame until it clears the label,
 * calls the finish function and deactivates the object.
 */
#include "ui/widgets/CooldownComponent.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "scripting/LuaFunction.h"

namespace client {

void CooldownComponent::SetParam(float max, float remaining, engine::SceneObject* timeLabel, LuaFunctionPtr callback,
                                 bool reverse) {
  _IsReverse = reverse;
  _MaxTime = max;
  // Zero forces the first number to be written, since a running cooldown shows at least 1.
  _LastSeceond = 0;
  _EndTime = GetEngine().GetTime().GameTimeExact() + remaining;
  _CDTimeTxt = timeLabel != nullptr ? timeLabel->GetComponent<engine::ui::Text>() : nullptr;
  // The replaced function goes now: it would otherwise stay referenced until the next end.
  _OnFinish = std::move(callback);
}

void CooldownComponent::Update() {
  const double now = GetEngine().GetTime().GameTimeExact();
  const double left = _EndTime - now;
  // A total of nothing shows as empty instead of dividing by zero; it ends below at once.
  const float p = _MaxTime > 0.0f ? static_cast<float>(left / _MaxTime) : 0.0f;
  if (engine::ui::Image* image = _Sprite.Get()) image->SetFillAmount(_IsReverse ? 1.0f - p : p);
  const double r = std::fabs(left);
  engine::ui::Text* label = _CDTimeTxt.Get();
  if (r <= 0.01 || now > _EndTime || _MaxTime <= 0.0f) {
    if (label != nullptr && label->GetSceneObject().ActiveSelf()) {
      label->SetText("");
      label->GetSceneObject().SetActive(false);
    }
    // Moved out before the call, so it runs once and a function set during the call is not
    // overwritten.
    if (LuaFunctionPtr finish = std::move(_OnFinish)) {
      _OnFinish = nullptr;
      finish->Call();
    }
    GetSceneObject().SetActive(false);
    return;
  }
  if (label == nullptr) return;
  if (!label->GetSceneObject().ActiveSelf()) label->GetSceneObject().SetActive(true);
  // Rounds up, so 2.3 seconds left reads 3. The label is rewritten when this number changes, not
  // every frame.
  const int whole = static_cast<int>(std::ceil(r));
  if (whole != _LastSeceond) {
    _LastSeceond = whole;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    label->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
}

}  // namespace client
