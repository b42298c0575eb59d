/*
 * Runs one post effect's life: Init builds its material from a shader, Render draws through it,
 * and Destroy releases it and lets Init run again.
 */
#include "fx/post/PostProcessItem.h"

#include "core/NiloDebuger.h"
#include "engine/render/Graphics.h"
#include "fx/post/PostProcessChain.h"

namespace client::PostProcess {

void PostProcessItem::Init(PostProcessChain* parent, std::string_view shader_name) {
  if (_inited) return;
  _parent = parent;
  _shader = PostProcessChain::GetShader(shader_name);
  if (_shader) _material = engine::Material::FromShader(_shader);
  if (!_material) NiloDebuger::LogErrorFormat("PostProcessItem Init Failed: {0}", shader_name);
  OnInit();
  // Set even when no material was made, so Render falls back to a plain copy instead of retrying.
  _inited = true;
}

void PostProcessItem::Destroy() {
  if (!_inited) return;
  OnDestroy();
  _material.reset();
  _shader.reset();
  _inited = false;
}

void PostProcessItem::Render(engine::RenderTexture& src, engine::RenderTexture& dest) {
  if (!_material && !GuardsMissingMaterial()) {
    engine::Graphics::Blit(src, dest);
    return;
  }
  OnRenderImage(src, dest);
}

}  // namespace client::PostProcess
