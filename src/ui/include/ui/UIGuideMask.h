// The tutorial's masks. UIGuideMaskTrsSet aims the hole of a mask image at the control the player
// must touch next, optionally closing in on it from the whole screen; UIGuideMask is a full-screen
// mask graphic whose visible rectangle is authored as edge offsets and which never takes a touch,
// so the controls beneath it still work. Both hand the mask shader its rectangle as "_Rect".
// UIImgMover scrolls the texture of a raw image endlessly, for sweeps and glints on the art.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/bundles/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIBehaviour.h"

namespace client {

class UIGuideMaskTrsSet : public engine::ui::UIBehaviour {
 public:
  bool TicksEachFrame() const override { return true; }

  float _MaxTime = 1.0f;
  bool IsLerp = false;

  void SetMaskTrs(engine::SceneObject* target);
  void MaskTrsReset();
  // The value last handed to the shader.
  glm::vec4 Rect() const;
  const glm::vec4& TargetValue() const { return _TarV4; }

  static void DeclareFields(engine::FieldList<UIGuideMaskTrsSet>& fields);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Write(const glm::vec4& value);

  std::shared_ptr<engine::Material> mask;
  float _CurTime = 0.0f;
  glm::vec4 _CurV4{0.0f};
  glm::vec4 _TarV4{0.0f};
};

class UIGuideMask : public engine::ui::Graphic {
 public:
  glm::vec2 LeftOffset{0.0f}, RightOffset{0.0f}, TopOffset{0.0f}, BottomOffset{0.0f};
  glm::vec2 DesignResolution{1.0f, 1.0f};

  void UpdateMaterialRect();
  glm::vec4 Rect() const;
  bool Raycast(const glm::vec2& screenPoint, const engine::Camera* eventCamera) const override;

  static void DeclareFields(engine::FieldList<UIGuideMask>& fields);

 protected:
  void Awake() override;
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

 private:
  void RecomputeRect();

  std::shared_ptr<engine::Material> material_;
  bool RectDirtyFlag = true;
};

class UIImgMover : public engine::ui::UIBehaviour {
 public:
  bool TicksEachFrame() const override { return false; }

  engine::ui::Rect StartValue{1.0f, 0.0f, 1.0f, 1.0f};
  engine::ui::Rect EndValue{-1.0f, 0.0f, 1.0f, 1.0f};
  float Duration = 2.0f;
  engine::tween::LoopType LoopEType = engine::tween::LoopType::Restart;

  void StartUp(engine::tween::LoopType loop, const engine::ui::Rect& start, const engine::ui::Rect& end, float duration);
  void Stop();
  bool IsMoving() const { return tween_.IsActive(); }

  static void DeclareFields(engine::FieldList<UIImgMover>& fields);

 protected:
  void OnEnable() override { StartUp(LoopEType, StartValue, EndValue, Duration); }
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  engine::Handle<engine::ui::RawImage> image_;
  bool imageLooked_ = false;
  engine::tween::Tween tween_;
};

}  // namespace client
