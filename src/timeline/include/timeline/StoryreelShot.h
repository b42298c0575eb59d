// A camera shot of the shot track: its camera is on while the shot runs.
#pragma once

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/physics/Camera.h"

namespace client::Storyreel {

class StoryreelShot : public StoryreelGlobalAction, public Helpers::RevertModes {
 public:
  engine::Handle<engine::Camera> shotCamera;

  void Trigger() override;
  void End() override;

  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  static void DeclareFields(engine::FieldList<StoryreelShot>& fields);
};

}  // namespace client::Storyreel
