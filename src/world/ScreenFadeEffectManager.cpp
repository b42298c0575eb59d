/*
 * Fades an image by tweening the alpha of its colour. StartFade sets the first alpha and hands
 * over to FadeTo, which builds the tween; ClearFadeEffect goes through FadeTo as well, to take the
 * shared image to transparent. StartFade makes the image a raycast target for the length of the
 * fade, and the tween's completion step undoes that.
 */
#include "world/ScreenFadeEffectManager.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace client {

engine::ui::Image* ScreenFadeEffectManager::GlobalImage() {
  if (_GlobalImage.Get() == nullptr) _GlobalImage = GetSceneObject().GetComponent<engine::ui::Image>();
  return _GlobalImage.Get();
}

void ScreenFadeEffectManager::FadeTo(engine::ui::Image& image, float to, float duration) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return;
  // The callbacks hold a handle and test it at each call, because the image may be gone before the
  // tween ends.
  const engine::Handle<engine::ui::Image> target(&image);
  _CurTweener = engine::tween::TweenManager::Of(*engine)
                    .To([target] { return target.Get() != nullptr ? target.Get()->Color().a : 0.0f; },
                        [target](const float& alpha) {
                          if (engine::ui::Image* img = target.Get()) {
                            glm::vec4 color = img->Color();
                            color.a = alpha;
                            img->SetColor(color);
                          }
                        },
                        to, duration)
                    .OnComplete([target] {
                      engine::ui::Image* img = target.Get();
                      if (img == nullptr) return;
                      // A fade to 0 ends with the image disabled; a fade to 1 leaves it enabled
                      // and visible.
                      if (img->Color().a < 0.01f) img->SetEnabled(false);
                      img->SetRaycastTarget(false);
                    });
}

void ScreenFadeEffectManager::StartFade(float from, float to, float duration, engine::ui::Image* img) {
  engine::ui::Image* image = img != nullptr ? img : GlobalImage();
  if (image == nullptr) return;
  image->SetEnabled(true);
  glm::vec4 color = image->Color();
  color.a = from;
  image->SetColor(color);
  image->SetRaycastTarget(true);
  FadeTo(*image, to, duration);
}

void ScreenFadeEffectManager::ClearFadeEffect() {
  engine::ui::Image* image = GlobalImage();
  if (image == nullptr) return;
  if (_CurTweener.IsActive() && _CurTweener.IsPlaying()) {
    _CurTweener.Kill(false);
  } else if (image->Color().a > 0.0f) {
    // A finished fade has dropped the raycast flag, so an image resting at alpha 0.6 takes it back
    // before fading out.
    image->SetRaycastTarget(true);
  } else {
    return;
  }
  FadeTo(*image, 0.0f, 0.5f);
}

}  // namespace client
