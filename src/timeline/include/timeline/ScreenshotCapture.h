// Records every frame as a numbered PNG under the persistent-data folder, for making trailers of
// cut-scenes. The folder stays inside the persistent-data folder whatever the template says.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace client::Storyreel {

class ScreenshotCapture : public engine::Component {
 public:
  std::string Folder = "CaptureOutput";
  int FrameRate = 25;

  int FramesWritten() const { return frameCount_; }
  static void DeclareFields(engine::FieldList<ScreenshotCapture>& fields);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool folderOk_ = false;
  int frameCount_ = 0;
};

}  // namespace client::Storyreel
