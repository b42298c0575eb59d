/*
 * Exposes a light's colour, intensities and culling mask as named fields that read and write
 * through its accessors, and registers the component type under its name once per process.
 */
#include "engine/render/Light.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void Light::DeclareFields(FieldList<Light>& fields) {
    fields.Add<glm::vec4>("color", &Light::Color, &Light::SetColor)
        .Add<float>("intensity", &Light::Intensity, &Light::SetIntensity)
        .Add<float>("bounceIntensity", &Light::BounceIntensity, &Light::SetBounceIntensity)
        .Add<int>("cullingMask", &Light::CullingMask, &Light::SetCullingMask);
}

void Light::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Light>("Light");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
