// The hooks a camera component gets from the camera's render: a call before the camera renders,
// and the image-effect call that turns the camera's rendered image into the next one. A component
// takes part by also deriving from this; only enabled components of an enabled camera are called.
#pragma once

namespace engine {

class RenderTexture;

// A camera component that only needs the call before the camera renders (one that keeps a
// second camera in step with the first), without taking part in the image chain.
class CameraPreRenderHook {
public:
    virtual ~CameraPreRenderHook() = default;
    virtual void OnPreRender() {}
};

class ImageEffect : public CameraPreRenderHook {
public:
    // Must write `destination` in full; `source` may be used as scratch.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
