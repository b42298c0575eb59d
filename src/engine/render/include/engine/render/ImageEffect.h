// The hooks a camera component gets from the camera's render: a call before the camera renders,
// and the image-effect call that turns the camera's rendered image into the next one. A component
// takes part by also deriving from this; only enabled components of an enabled camera are called.
#pragma once

namespace engine {

class RenderTexture;

class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnPreRender() {}
    // Must write `destination` in full; `source` may be used as scratch.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
