// The floating combat text of the HUD: damage, healing and the like rise from the characters in
// one of 27 styles the game picks by id. The manager sits on the HUD panel, whose child 0 is the
// normal layer and child 1 the top layer; it keeps a pool of texts and the styles it has read.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "assets/EngineObjectPool.h"
#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "ui/hud/GBMFontAndMotionTextModel.h"

namespace client {

class HUDText;

class HUDTextMan : public engine::Component, public ComponentSingleton<HUDTextMan> {
 public:
  static constexpr int kStyleCount = 27;
  static constexpr int kIdleTexts = 10;
  static constexpr const char* kHudTextPath = "UI/HUDText";
  // Where a text goes when it waits in the pool: far off the screen.
  static constexpr float kParkedX = 10000.0f;
  using StyleList = std::array<std::string, kStyleCount>;

  // The user's language code (the start-up's); "CN" unless set.
  static inline std::function<std::string()> UserLanguageCode;

  HUDTextMan() { RegisterType(); }
  bool TicksEachFrame() const override { return false; }

  StyleList FontConfigFiles, KRFontConfigFiles, TWFontConfigFiles;

  void Init();
  void ShowText(const std::string& text, const glm::vec3& pos, int configId);
  glm::vec3 TranslatePosToUIPos(const glm::vec3& pos) const;
  void RecycleText(HUDText& hudtext);
  void Clear();

  // The list the language code picks.
  const StyleList& ConfigFilesFor(const std::string& languageCode) const;
  // The style of an id, read from `path` and kept on first use (kept absent too); null when there
  // is none.
  const GBMFontAndMotionTextModel* StyleOf(int configId, const std::string& path);
  bool IsStyleCached(int configId) const { return _ModelCache.count(configId) != 0; }
  int IdleTexts() const { return _HudTextPool ? _HudTextPool->WaitingCount() : 0; }
  bool IsInitialized() const { return _HudTextPool != nullptr; }

  static void RegisterType();

 protected:
  void OnDestroy() override;

 private:
  static std::shared_ptr<const GBMFontAndMotionTextModel> LoadStyle(engine::Engine& engine, const std::string& path);
  engine::Transform* Layer(bool top) const;

  std::map<int, std::shared_ptr<const GBMFontAndMotionTextModel>> _ModelCache;
  std::unique_ptr<EngineObjectPool> _HudTextPool;
  engine::Handle<engine::SceneObject> _PoolTemplate;
  engine::Handle<engine::ui::RectTransform> _rectTransform;
};

}  // namespace client
