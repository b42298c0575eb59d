// Full-screen draws and screen clears. Nothing is shaded: a draw copies its source image into its
// destination unchanged and appends a command to the frame's log (source, destination, material,
// pass), which is how the flow of textures through the image effects is followed and checked.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/bundles/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct DrawCommand {
    enum class Kind { Copy, Pass, AllPasses, Clear };
    Kind kind = Kind::Copy;
    const RenderTexture* source = nullptr;
    const RenderTexture* destination = nullptr;  // the screen's image when drawn to the screen
    const Material* material = nullptr;
    int pass = -1;                               // the shader pass of Kind::Pass
    glm::vec4 clearColor{0.0f};                  // Kind::Clear
    float clearDepth = 0.0f;
};

class Graphics {
public:
    // A plain copy.
    static void Blit(const RenderTexture& source, RenderTexture& destination);
    // A draw with shader pass `pass` of `material`; a pass of -1 draws every pass in turn.
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass);

    // Clears the active target (the screen when none): its colour to `color` when `clearColor`, and
    // its depth (to `depth`) when `clearDepth`.
    static void Clear(bool clearDepth, bool clearColor, const glm::vec4& color, float depth);

    // The commands since the last ClearCommandLog; the camera pass clears it as a frame starts.
    static const std::vector<DrawCommand>& CommandLog();
    static void ClearCommandLog();
};

}  // namespace engine
