// The base of the chain's full-screen passes: the chain it belongs to, the pass shader found by
// name and the material made from it. A pass renders from an input image into an output image.
#pragma once

#include <memory>
#include <string_view>

#include "engine/bundles/Material.h"
#include "engine/bundles/Shader.h"
#include "engine/render/RenderTexture.h"

namespace client {

class PostProcessChain;

namespace PostProcess {

class PostProcessItem {
 public:
  virtual ~PostProcessItem() = default;

  // Once only: finds the shader, makes the material, runs OnInit. A missing shader is logged and
  // the pass is still inited, without a material.
  void Init(PostProcessChain* parent, std::string_view shader_name);
  void Destroy();
  bool Inited() const { return _inited; }
  const std::shared_ptr<engine::Material>& Material() const { return _material; }

  // The chain's call. A pass without a material copies its input, so the images that follow it
  // still hold the frame; a pass that guards itself decides on its own.
  void Render(engine::RenderTexture& src, engine::RenderTexture& dest);

 protected:
  virtual void OnInit() {}
  virtual void OnDestroy() {}
  virtual void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) {
    (void)src;
    (void)dest;
  }
  virtual bool GuardsMissingMaterial() const { return false; }

  PostProcessChain* _parent = nullptr;
  std::shared_ptr<engine::Shader> _shader;
  std::shared_ptr<engine::Material> _material;
  bool _inited = false;
};

}  // namespace PostProcess
}  // namespace client
