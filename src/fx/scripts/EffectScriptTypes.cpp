/*
 * Registers the engine components and effect scripts under their names in one call, and holds the
 * small bodies of two scripts, Voltwire_EmitterDestructor and Voltwire_Params. The first removes
 * its scene object when its particle system has died; the second only declares its fields and
 * registers itself. These two register straight with the component registry instead of going
 * through ReusableFx::RegisterScript.
 */
#include "fx/CustomTrailRenderer.h"
#include "fx/PYR3_CurveScripts.h"
#include "fx/PYR3_ParticleTrail.h"
#include "fx/PYR3_RotateAround.h"
#include "fx/PYR3_TextureScripts.h"
#include "fx/PYR3_TrailRenderer.h"
#include "fx/PYR3_Turbulence.h"
#include "fx/ParticleVortex.h"
#include "fx/ReusableFx.h"
#include "fx/Voltwire_Arc.h"
#include "fx/Voltwire_EmitterDestructor.h"
#include "fx/Voltwire_Params.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"

namespace client {

void RegisterEffectScriptTypes() {
  // The engine parts effect templates are built from, then the scripts on them.
  engine::MeshRenderer::RegisterType();
  engine::MeshFilter::RegisterType();
  engine::LineRenderer::RegisterType();
  engine::ParticleSystem::RegisterType();
  engine::ParticleSystemRenderer::RegisterType();
  engine::Projector::RegisterType();
  PYR3_ScaleCurves::RegisterType();
  PYR3_ShaderFloatCurve::RegisterType();
  PYR3_ShaderColorGradient::RegisterType();
  PYR3_UVAnimation::RegisterType();
  PYR3_UVScroll::RegisterType();
  PYR3_RotateAround::RegisterType();
  PYR3_TrailRenderer::RegisterType();
  PYR3_ParticleTrail::RegisterType();
  PYR3_Turbulence::RegisterType();
  CustomTrailRenderer::RegisterType();
  ParticleVortex::RegisterType();
  Voltwire_Arc::RegisterType();
  Voltwire_EmitterDestructor::RegisterType();
  Voltwire_Params::RegisterType();
}

void Voltwire_EmitterDestructor::RegisterType() {
  // A function-local static is initialised once, on the first call, so calling this again does not
  // register the type twice.
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<Voltwire_EmitterDestructor>("Voltwire_EmitterDestructor");
    return true;
  }();
  (void)registered;
}

void Voltwire_EmitterDestructor::Update() {
  // An unset partSystem counts as nothing to wait for, and the object stays. Otherwise the whole
  // scene object goes, with whatever other components it carries.
  if (partSystem && !partSystem->IsAlive()) engine::Object::Destroy(&GetSceneObject());
}

void Voltwire_Params::DeclareFields(engine::FieldList<Voltwire_Params>& fields) {
  fields.Add("ShapeTransforms", &Voltwire_Params::ShapeTransforms)
      .Add("ShapePoints", &Voltwire_Params::ShapePoints)
      .Add("LifeTime", &Voltwire_Params::LifeTime);
}

void Voltwire_Params::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<Voltwire_Params>("Voltwire_Params");
    return true;
  }();
  (void)registered;
}

}  // namespace client
