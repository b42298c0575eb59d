// The engine UI classes as the scripts reach them: rectangles, canvases, controls, texts and
// images under their engine names, each component crossing with its own class.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scripting/ComponentWrap.h"

namespace client {

class UiClassesWrap {
 public:
  static void Register(lua_State* L);
};

// Each use opens an explicit specialisation of LuaClassOf, so the macro has to expand inside
// namespace client, where that template lives. Wrap is inline and the same for each class: it
// hands the pointer to ComponentWrap::Wrap. Type is only declared here and needs one definition
// per class in a source file.
#define CLIENT_UI_CLASS(Cls)                                                    \
  template <>                                                                   \
  struct LuaClassOf<Cls> {                                                      \
    static const HostClass& Type();                                             \
    static HostObject Wrap(Cls* object) { return ComponentWrap::Wrap(object); } \
  };
// A class added here also needs its Type() defined, or code that uses it fails to link. The
// specialisation must be visible before LuaClassOf is first used with that class.
CLIENT_UI_CLASS(engine::ui::UIBehaviour)
CLIENT_UI_CLASS(engine::ui::RectTransform)
CLIENT_UI_CLASS(engine::ui::Canvas)
CLIENT_UI_CLASS(engine::ui::Selectable)
CLIENT_UI_CLASS(engine::ui::Button)
CLIENT_UI_CLASS(engine::ui::Toggle)
CLIENT_UI_CLASS(engine::ui::Slider)
CLIENT_UI_CLASS(engine::ui::Scrollbar)
CLIENT_UI_CLASS(engine::ui::InputField)
CLIENT_UI_CLASS(engine::ui::Text)
CLIENT_UI_CLASS(engine::ui::Image)
CLIENT_UI_CLASS(engine::ui::GraphicRaycaster)
#undef CLIENT_UI_CLASS

}  // namespace client
