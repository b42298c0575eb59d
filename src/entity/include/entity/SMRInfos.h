// The five part skinned-mesh renderers of a character model, authored in its template, that the
// outward appearance swaps when the hero changes fashion. The plural names hold one renderer each.
#pragma once

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace client {

class SMRInfos : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<SMRInfos>& fields) {
    fields.Add("HairMeshRenderer", &SMRInfos::HairMeshRenderer)
        .Add("FaceMeshRenderer", &SMRInfos::FaceMeshRenderer)
        .Add("BodyMeshRenderers", &SMRInfos::BodyMeshRenderers)
        .Add("HandMeshRenderers", &SMRInfos::HandMeshRenderers)
        .Add("LegMeshRenderers", &SMRInfos::LegMeshRenderers);
  }

  engine::Handle<engine::Component> HairMeshRenderer;
  engine::Handle<engine::Component> FaceMeshRenderer;
  engine::Handle<engine::Component> BodyMeshRenderers;
  engine::Handle<engine::Component> HandMeshRenderers;
  engine::Handle<engine::Component> LegMeshRenderers;
};

}  // namespace client
