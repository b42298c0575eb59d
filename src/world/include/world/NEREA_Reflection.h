// The planar water reflection of the scenes' water objects, with the client's full-reflection
// switch (the graphics settings' water-reflection option), and the visibility switch that turns a
// reflection off while its water is seen by no camera.
#pragma once

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/render/MeshRenderer.h"

namespace client {

class NEREA_Reflection : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  // Every shared material of the water's renderer gets "_UseReflections" 1 or 0, and the
  // reflection follows; without a renderer (yet) nothing changes.
  void SetFullReflection(bool bReflection);
  static void DeclareFields(engine::FieldList<NEREA_Reflection>& fields);

 private:
  engine::Handle<engine::MeshRenderer> _Renderer;
};

class NEREA_Visible : public engine::Component, public engine::RendererVisibilityListener {
 public:
  bool TicksEachFrame() const override { return false; }
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  static void DeclareFields(engine::FieldList<NEREA_Visible>& fields);

  engine::Handle<NEREA_Reflection> refelection;
  bool Visible = true;
};

}  // namespace client
