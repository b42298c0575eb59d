/*
 * Switches reflections on an object's materials, and turns the reflection component on and off as
 * the object enters or leaves view. SetFullReflection changes both the material property and the
 * component, while the visibility callbacks change only the component.
 */
#include "world/NEREA_Reflection.h"

#include "engine/SceneObject.h"

namespace client {

void NEREA_Reflection::SetFullReflection(bool bReflection) {
  // Looked up again as long as no renderer is held; without one the component's enabled state
  // stays unchanged too.
  if (_Renderer.Get() == nullptr) _Renderer = GetSceneObject().GetComponent<engine::MeshRenderer>();
  engine::MeshRenderer* renderer = _Renderer.Get();
  if (renderer == nullptr) return;
  // These materials are shared, so other objects that use them change as well.
  for (const auto& material : renderer->SharedMaterials()) {
    if (material) material->SetInt("_UseReflections", bReflection ? 1 : 0);
  }
  SetEnabled(bReflection);
}

void NEREA_Reflection::DeclareFields(engine::FieldList<NEREA_Reflection>& /*fields*/) {}

void NEREA_Visible::OnBecameVisible() {
  if (NEREA_Reflection* reflection = refelection.Get()) reflection->SetEnabled(true);
  Visible = true;
}

void NEREA_Visible::OnBecameInvisible() {
  if (NEREA_Reflection* reflection = refelection.Get()) reflection->SetEnabled(false);
  Visible = false;
}

void NEREA_Visible::DeclareFields(engine::FieldList<NEREA_Visible>& fields) {
  fields.Add("refelection", &NEREA_Visible::refelection).Add("Visible", &NEREA_Visible::Visible);
}

}  // namespace client
