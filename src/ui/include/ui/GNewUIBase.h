// The two bases of the widget layer. GNewUIBase initialises its widget exactly once, whichever
// comes first: the engine waking it, or a script calling into it before that. GBase carries a
// data object and the button callbacks of items and simple widgets.
#pragma once

#include <any>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace client {

// The own rect transform, added when the object still has a plain transform.
inline engine::ui::RectTransform& EnsureOwnRect(engine::SceneObject& object) { return engine::ui::EnsureRectTransform(object); }

class GNewUIBase : public engine::ui::UIBehaviour {
 public:
  engine::Transform& Trans() const { return GetTransform(); }
  engine::ui::RectTransform& RectTrans() const { return EnsureOwnRect(GetSceneObject()); }
  bool IsInited() const { return _IsInited; }
  // The flag is set before OnSafeInit runs, so a SafeInit from inside it does nothing.
  void SafeInit() {
    if (_IsInited) return;
    _IsInited = true;
    OnSafeInit();
  }

 protected:
  void Awake() override { SafeInit(); }
  virtual void OnSafeInit() {}

 private:
  bool _IsInited = false;
};

class GBase : public engine::ui::UIBehaviour {
 public:
  engine::Transform& Trans() const { return GetTransform(); }
  engine::ui::RectTransform& RectTrans() const { return EnsureOwnRect(GetSceneObject()); }
  virtual void SetData(std::any data) { Data = std::move(data); }
  virtual void OnButtonClickHandler(engine::SceneObject* object) { (void)object; }
  virtual void OnButtonSelectHandler(engine::SceneObject* object) { (void)object; }

  std::any Data;
};

}  // namespace client
