// One floating combat text: a number that rises from a character in its style for two seconds
// and then goes back to HUDTextMan's pool. It sits on the pooled copies of the packaged object
// "UI/HUDText" with its label, background picture and fading group.
#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace client {

class GBMFontAndMotionTextModel;
class GImageGroup;

class HUDText : public engine::ui::UIBehaviour {
 public:
  static constexpr float MAX_LIFT_TIME = 2.0f;
  // Called when a text's life ends; HUDTextMan recycles the text here.
  static inline std::function<void(HUDText&)> OnComplete;

  HUDText() { RegisterType(); }

  engine::Handle<engine::ui::Text> Label;
  engine::Handle<engine::SceneObject> _NodeBG;
  engine::Handle<GImageGroup> ImageGrpBG;
  engine::Handle<engine::ui::CanvasGroup> CanvasGrp;

  engine::ui::RectTransform& RectTrans();
  // Starts a life of MAX_LIFT_TIME seconds at HUD point `uipos`, running the style's motions.
  void Show(const std::string& text, const glm::vec3& uipos, const GBMFontAndMotionTextModel& style);
  // The end of a life: every tween of the object stops, the look goes back to rest, OnComplete.
  void OnMotionEnd();
  // Whether the life timer runs.
  bool IsLiving() const;

  static void DeclareFields(engine::FieldList<HUDText>& fields);
  static void RegisterType();

 private:
  void StartMotions(const GBMFontAndMotionTextModel& style);

  engine::Handle<engine::ui::RectTransform> _RectTransform;
};

}  // namespace client
