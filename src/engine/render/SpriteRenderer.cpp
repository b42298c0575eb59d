/*
 * Registers the sprite renderer once and exposes its colour as an authored field.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void SpriteRenderer::DeclareFields(FieldList<SpriteRenderer>& fields) {
    // Bound through the accessors, so an authored colour passes through SetColor.
    fields.Add<glm::vec4>("color", &SpriteRenderer::Color, &SpriteRenderer::SetColor);
}

void SpriteRenderer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<SpriteRenderer>("SpriteRenderer");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
