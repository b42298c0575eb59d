// The frosted background behind a dialog: when enabled, the raw image on the object turns into a
// blurred, down-sampled snapshot of what the UI camera shows, taken once at the end of the frame
// and shown from the end of the next one.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/physics/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"

namespace client {

class GNewUIBlur : public engine::Component {
 public:
  engine::Handle<engine::Camera> _UICamera;
  engine::Handle<engine::ui::RawImage> _Img;
  int Dist = 2;  // size divisor and sample spread of each pass
  int Itr = 2;   // passes
  int FD = 2;    // size divisor of the first down-sampling

  // The snapshot held, or null.
  engine::RenderTexture* Snapshot() const { return _Tex; }
  bool IsShowing() const { return showRoutine_ != 0; }

  // Renders the camera once into a temporary of the rectangle's size and blurs it.
  engine::RenderTexture* CaptureCamera(engine::Camera& camera, const glm::vec4& rect);
  // Down-samples and blurs `texture` (a temporary, released) into another temporary.
  void BlitImage(engine::RenderTexture*& texture, std::string_view shaderName) const;
  // The shader's "_BlurOffsets" for a pass: diagonal on even passes, along the axes on odd ones.
  static glm::vec4 BlurOffsets(int dist, int pass);

  static void DeclareFields(engine::FieldList<GNewUIBlur>& fields);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Show();
  void ReleaseSnapshot();
  void StopShow();

  engine::RenderTexture* _Tex = nullptr;
  engine::RoutineId showRoutine_ = 0;
};

}  // namespace client
