/*
 * Shows floating texts on the HUD for positions in the 3D world. ShowText picks the style file by
 * id and language, loads it through a cache, takes an object from the pool, hangs it on one of two
 * layers and starts it at the converted position. When its time is up, the static callback
 * installed by Init brings it back through RecycleText. Init has to run first, since it fills the
 * style lists and creates the pool; until then ShowText shows nothing.
 */
#include "ui/hud/HUDTextMan.h"

#include <algorithm>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/Camera.h"
#include "ui/hud/HUDText.h"

namespace client {

namespace {

// The style names by id; ids 9 to 14 have language variants ("_kr", "_tw"). The names are the
// packaged files' own, spelling included.
constexpr const char* kStyleNames[HUDTextMan::kStyleCount] = {
    "attack_normal",       "attack_crit",         "under_attack_crit",       "under_attack_normal",
    "heal",                "hitrecoverey",        "get_coin",                "get_exp",
    "get_exp_profession",  "attack_xishou",       "attack_gedang",           "under_attack_xishou",
    "under_attack_gedang", "attack_daduan",       "under_attack_daduan",     "attack_elem_light",
    "attack_elem_dark",    "attack_elem_ice",     "attack_elem_fire",        "attack_elem_wind",
    "attack_elem_thunder", "attack_elem_light_c", "attack_elem_dark_c",      "attack_elem_ice_c",
    "attack_elem_fire_c",  "attack_elem_wind_c",  "attack_elem_thunder_c",
};
// Both bounds are inclusive and index kStyleNames, so inserting a name before or among these
// entries means moving them too.
constexpr int kFirstLocalised = 9;
constexpr int kLastLocalised = 14;

// With suffix "_kr", id 9 becomes "MotionConfig/attack_xishou_kr", while id 4 stays
// "MotionConfig/heal" in every list.
HUDTextMan::StyleList MakeList(const char* suffix) {
  HUDTextMan::StyleList list;
  for (int id = 0; id < HUDTextMan::kStyleCount; ++id) {
    list[static_cast<std::size_t>(id)] = std::string("MotionConfig/") + kStyleNames[id];
    if (id >= kFirstLocalised && id <= kLastLocalised) list[static_cast<std::size_t>(id)] += suffix;
  }
  return list;
}

}  // namespace

void HUDTextMan::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<HUDTextMan, engine::Component>("HUDTextMan");
    return true;
  }();
  (void)registered;
}

// The component and asset types are registered before the packaged object is instantiated, because
// that object carries a HUDText.
void HUDTextMan::Init() {
  HUDText::RegisterType();
  GBMFontAndMotionTextModel::RegisterAssetType();
  FontConfigFiles = MakeList("");
  KRFontConfigFiles = MakeList("_kr");
  TWFontConfigFiles = MakeList("_tw");
  _rectTransform = &engine::ui::EnsureRectTransform(GetSceneObject());

  // A second Init starts from a fresh pool of the (possibly changed) packaged object.
  _HudTextPool.reset();
  // The pool goes before the template it copies from. The template is kept across scene loads, so
  // it has to be destroyed explicitly.
  if (engine::SceneObject* old = _PoolTemplate.Get()) engine::Object::Destroy(old);
  engine::Engine& engine = GetEngine();
  engine::SceneObject* model = engine.GetResources().Instantiate(kHudTextPath);
  if (model == nullptr) {
    NiloDebuger::LogError(std::string("HUDTextMan: the packaged object ") + kHudTextPath + " is missing");
  } else {
    // The pool copies this one; it waits switched off and outlives scene loads with the HUD.
    model->SetActive(false);
    engine.GetSceneManager().DontDestroyOnLoad(*model);
  }
  _PoolTemplate = model;
  // The pool is created even when the model is missing; ShowText then relies on its null check of
  // the object it gets.
  _HudTextPool = std::make_unique<EngineObjectPool>(model, kIdleTexts);
  const engine::Handle<HUDTextMan> self(this);
  // OnComplete is static and shared by all texts, so the latest Init decides which manager
  // receives them. It captures a handle because a text can finish after its manager is gone.
  HUDText::OnComplete = [self](HUDText& text) {
    if (HUDTextMan* man = self.Get()) {
      man->RecycleText(text);
    } else {
      engine::Object::Destroy(&text.GetSceneObject());  // no pool to go back to
    }
  };
}

void HUDTextMan::OnDestroy() {
  _HudTextPool.reset();
  if (engine::SceneObject* model = _PoolTemplate.Get()) engine::Object::Destroy(model);
}

// Any code other than "KR" and "TW" gets the list without suffixes, including the "CN" that
// ShowText assumes when no language source is set.
const HUDTextMan::StyleList& HUDTextMan::ConfigFilesFor(const std::string& languageCode) const {
  if (languageCode == "KR") return KRFontConfigFiles;
  if (languageCode == "TW") return TWFontConfigFiles;
  return FontConfigFiles;
}

std::shared_ptr<const GBMFontAndMotionTextModel> HUDTextMan::LoadStyle(engine::Engine& engine, const std::string& path) {
  const std::optional<std::string> text = engine.GetResources().LoadText(path);
  if (!text) {
    // The log facade drops warnings; lost or refused input still leaves a trace here.
    engine::Log::Warning("HUD text style " + path + " is not packaged");
    return nullptr;
  }
  return GBMFontAndMotionTextModel::FromText(path, *text);
}

// Null results are cached too, so a missing style is looked up and logged once and not for every
// text. The key is the id alone: a style already loaded stays in use, whatever the path, until
// Clear. The cache owns the style, so the returned pointer must not be kept beyond that.
const GBMFontAndMotionTextModel* HUDTextMan::StyleOf(int configId, const std::string& path) {
  auto found = _ModelCache.find(configId);
  if (found == _ModelCache.end()) found = _ModelCache.emplace(configId, LoadStyle(GetEngine(), path)).first;
  return found->second.get();
}

// The first child is the normal layer and the second the top one. Null means that the child does
// not exist, and the text then keeps the parent it has.
engine::Transform* HUDTextMan::Layer(bool top) const {
  const engine::Transform& own = GetTransform();
  const std::size_t index = top ? 1 : 0;
  return own.ChildCount() > index ? own.GetChild(index) : nullptr;
}

void HUDTextMan::ShowText(const std::string& text, const glm::vec3& pos, int configId) {
  const engine::Camera* camera = Main::Main3DCamera.Get();
  // Checked before anything is loaded or taken from the pool: without an active camera there is no
  // screen position to show the text at.
  if (text.empty() || camera == nullptr || !camera->IsActiveAndEnabled()) return;
  const std::string language = UserLanguageCode ? UserLanguageCode() : std::string("CN");
  const StyleList& list = ConfigFilesFor(language);
  if (configId < 0 || configId >= static_cast<int>(list.size())) {
    NiloDebuger::LogWarning("HUD Text Config id is wrong");
    return;
  }
  // The style is resolved before the pool is asked, so a failed load does not leave an object
  // taken out and unused.
  const GBMFontAndMotionTextModel* style = StyleOf(configId, list[static_cast<std::size_t>(configId)]);
  if (style == nullptr || _HudTextPool == nullptr) return;
  engine::SceneObject* object = _HudTextPool->Get();
  if (object == nullptr) return;
  auto* hudText = object->GetComponent<HUDText>();
  if (hudText == nullptr) {
    NiloDebuger::LogError(std::string("HUDTextMan: ") + kHudTextPath + " has no HUDText");
    engine::Object::Destroy(object);
    return;
  }
  // The parent is set before Show, which writes a local position and so depends on the parent.
  if (engine::Transform* layer = Layer(style->_IsOnTopLayer)) object->GetTransform().SetParent(layer, false);
  engine::Random& random = GetEngine().GetRandom();
  const float jitter = style->_XRandomNum;
  // The scatter is applied in world space, on each axis separately, before projection. An
  // _XRandomNum of 0.5 moves the point by up to 0.5 either way, so its spread on screen shrinks
  // with distance under a perspective camera.
  const glm::vec3 jittered = pos + glm::vec3(random.Range(-jitter, jitter), random.Range(-jitter, jitter),
                                             random.Range(-jitter, jitter));
  hudText->Show(text, TranslatePosToUIPos(jittered), *style);
}

// Scales screen pixels to the size of the HUD rect. On a 1920 by 1080 screen with a 1280 by 720
// rect, the pixel (960, 270) becomes (640, 180). Without a camera or rect the result is the
// origin.
glm::vec3 HUDTextMan::TranslatePosToUIPos(const glm::vec3& pos) const {
  const engine::Camera* camera = Main::Main3DCamera.Get();
  const engine::ui::RectTransform* rect = _rectTransform.Get();
  if (camera == nullptr || rect == nullptr) return glm::vec3(0.0f);
  const glm::vec3 screen = camera->WorldToScreenPoint(pos);
  const auto& info = GetEngine().GetSystemInfo();
  const engine::ui::Rect hud = rect->GetRect();
  // The lower bound of 1 keeps a screen size reported as zero from causing a division by zero.
  const float width = static_cast<float>(std::max(1, info.screenWidth));
  const float height = static_cast<float>(std::max(1, info.screenHeight));
  return {screen.x * hud.width / width, screen.y * hud.height / height, 0.0f};
}

// The text is moved to kParkedX before it is released, so an idle one does not rest where it was
// last shown.
void HUDTextMan::RecycleText(HUDText& hudtext) {
  hudtext.RectTrans().SetAnchoredPosition3D({kParkedX, 0.0f, 0.0f});
  if (_HudTextPool != nullptr) {
    _HudTextPool->Release(&hudtext.GetSceneObject());
  } else {
    engine::Object::Destroy(&hudtext.GetSceneObject());
  }
}

// Drops the loaded styles and takes back the texts in use, but keeps the pool and its template.
// ShowText works again at once and reads each style anew on first use.
void HUDTextMan::Clear() {
  _ModelCache.clear();
  if (_HudTextPool != nullptr) _HudTextPool->ReleaseAll();
}

}  // namespace client
