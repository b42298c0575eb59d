/*
 * Overrides the scene's ambient light and fog, sends lighting values to global shader properties,
 * and registers the weather component types by name. LightingSetting::Enable keeps a copy of the
 * render settings before it replaces them and puts that copy back when disabled, then goes on to
 * the cube maps, which are either at hand or requested by name. Requested maps arrive later
 * through callbacks that hold a handle to the component. Sun_char works separately and sends its
 * direction and color on each update.
 */
#include "world/LightingSetting.h"

#include "core/NiloText.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "world/DynamicEffectManager.h"
#include "world/FollowHostPlayer.h"
#include "world/NEREA_Reflection.h"
#include "world/Rain.h"
#include "world/Snow.h"
#include "world/Sun.h"

namespace client {

using engine::RenderSettings;
using engine::ShaderGlobals;

namespace {

// The nine render settings an override replaces, read from or written to one set of its fields.
struct LightingFields {
  // These point into a LightingSetting, so one pair of copy routines serves both its own fields
  // and its saved ones. The order here must match the two initializer lists in Enable, where
  // several neighbors share a type and a swap would still compile.
  glm::vec4 *sky, *equator, *ground;
  float* ambient;
  bool* fogOn;
  glm::vec4* fogColor;
  int* fogMode;
  float *fogBegin, *fogEnd;

  // The const covers the pointers and not what they point to, which is why this can write through
  // them.
  void Save() const {
    *sky = RenderSettings::ambientSkyColor;
    *equator = RenderSettings::ambientEquatorColor;
    *ground = RenderSettings::ambientGroundColor;
    *ambient = RenderSettings::ambientIntensity;
    *fogOn = RenderSettings::fog;
    *fogColor = RenderSettings::fogColor;
    *fogMode = static_cast<int>(RenderSettings::fogMode);
    *fogBegin = RenderSettings::fogStartDistance;
    *fogEnd = RenderSettings::fogEndDistance;
  }
  void Install() const {
    RenderSettings::ambientSkyColor = *sky;
    RenderSettings::ambientEquatorColor = *equator;
    RenderSettings::ambientGroundColor = *ground;
    RenderSettings::ambientIntensity = *ambient;
    RenderSettings::fog = *fogOn;
    RenderSettings::fogColor = *fogColor;
    RenderSettings::fogMode = static_cast<engine::FogMode>(*fogMode);
    RenderSettings::fogStartDistance = *fogBegin;
    RenderSettings::fogEndDistance = *fogEnd;
  }
};

}  // namespace

// Calls may repeat in either direction: a second enable installs the current fields again, and a
// disable without a saved copy leaves the render settings alone.
void LightingSetting::Enable(bool enable) {
  const LightingFields own{&_SkyColor, &_EquatorColor, &_GroundColor, &_AmbientIntensity, &_IsFogOn,
                           &_FogColor, &_FogMode,      &_FogBeginDis, &_FogEndDis};
  const LightingFields saved{&_OldSkyColor, &_OldEquatorColor, &_OldGroundColor, &_OldAmbientIntensity, &_OldIsFogOn,
                             &_OldFogColor, &_OldFogMode,      &_OldFogBeginDis, &_OldFogEndDis};
  if (enable) {
    // Saved only on the first enable. If the scene's fog ends at 100 and the override's at 50, a
    // second enable that saved again would store 50, and disabling could no longer bring back 100.
    if (!_IsSaved) {
      saved.Save();
      _IsSaved = true;
    }
    own.Install();
  } else if (_IsSaved) {
    saved.Install();
    _IsSaved = false;
  }
  // The ids are looked up once, on the first call, and shared by all instances. This part runs for
  // both values of enable.
  static const int addon = ShaderGlobals::PropertyToID("_SunDirchar1"),
                   refColor = ShaderGlobals::PropertyToID("_ReflectionColor"),
                   headlight = ShaderGlobals::PropertyToID("_Addon");
  ShaderGlobals::SetVector(addon, AddonDirection);
  ShaderGlobals::SetVector(refColor, RefColor);
  ShaderGlobals::SetFloat(headlight, HeadlightIntesity);
  ApplyCubeMaps();
}

void LightingSetting::ApplyCubeMaps() {
  // Without a sky nothing below runs, the two environment maps included.
  if (_Sky.Get() == nullptr) return;
  const engine::Handle<LightingSetting> self(this);
  const auto load = [](const std::string& name, std::function<void(std::shared_ptr<engine::Asset>)> arrived) {
    // The callback owns a copy of arrived because it may run after this function has returned. An
    // asset that is no cube map is dropped, and the texture in use stays.
    DynamicEffectManager::RequestAsset(NiloText::FormatLocal(kCubeMapPathFormat, name), [arrived](engine::Object* asset) {
      if (auto map = DynamicEffectManager::AsCubeMap(asset)) arrived(std::move(map));
    }, "scenes");
  };
  // A map with neither a map nor a name leaves the rest as the scene had them.
  if (_CubeMap) {
    _Sky.Get()->SetSkyCubeMap(_CubeMap);
  } else if (!_CubeMapName.empty()) {
    load(_CubeMapName, [self](std::shared_ptr<engine::Asset> map) {
      LightingSetting* setting = self.Get();
      if (setting == nullptr) return;
      // Kept so that the next call takes the branch above and makes no new request.
      setting->_CubeMap = map;
      if (Sky* sky = setting->_Sky.Get()) sky->SetSkyCubeMap(std::move(map));
    });
  }
  // Pointers to members let one loop serve both environment maps, reading the map and its name
  // from this object and storing a late arrival in the right field.
  const struct {
    std::shared_ptr<engine::Asset> LightingSetting::*map;
    std::string LightingSetting::*name;
    const char* global;
  } envMaps[] = {{&LightingSetting::_EnvCubeMapStart, &LightingSetting::_EnvCubeMapNameStart, "_EnvMap1"},
                 {&LightingSetting::_EnvCubeMapEnd, &LightingSetting::_EnvCubeMapNameEnd, "_EnvMap2"}};
  for (const auto& env : envMaps) {
    const int id = ShaderGlobals::PropertyToID(env.global);
    if (this->*env.map) {
      ShaderGlobals::SetTexture(id, this->*env.map);
    } else if (!(this->*env.name).empty()) {
      // The member pointer and the id are copied, since the table is a local that may be gone when
      // the map arrives. The handle decides only whether the map is stored; the global texture is
      // set either way.
      load(this->*env.name, [self, member = env.map, id](std::shared_ptr<engine::Asset> map) {
        if (LightingSetting* setting = self.Get()) setting->*member = map;
        ShaderGlobals::SetTexture(id, std::move(map));
      });
    }
  }
}

// The cube maps are declared by name only; the loaded maps and the saved render settings exist
// just at run time and are left out.
void LightingSetting::DeclareFields(engine::FieldList<LightingSetting>& fields) {
  fields.Add("_SkyColor", &LightingSetting::_SkyColor)
      .Add("_EquatorColor", &LightingSetting::_EquatorColor)
      .Add("_GroundColor", &LightingSetting::_GroundColor)
      .Add("_AmbientIntensity", &LightingSetting::_AmbientIntensity)
      .Add("_IsFogOn", &LightingSetting::_IsFogOn)
      .Add("_FogColor", &LightingSetting::_FogColor)
      .Add("_FogMode", &LightingSetting::_FogMode)
      .Add("_FogBeginDis", &LightingSetting::_FogBeginDis)
      .Add("_FogEndDis", &LightingSetting::_FogEndDis)
      .Add("_Sky", &LightingSetting::_Sky)
      .Add("_CubeMapName", &LightingSetting::_CubeMapName)
      .Add("_EnvCubeMapNameStart", &LightingSetting::_EnvCubeMapNameStart)
      .Add("_EnvCubeMapNameEnd", &LightingSetting::_EnvCubeMapNameEnd)
      .Add("AddonDirection", &LightingSetting::AddonDirection)
      .Add("RefColor", &LightingSetting::RefColor)
      .Add("HeadlightIntesity", &LightingSetting::HeadlightIntesity);
}

void Sun_char::Update() {
  static const int dir = ShaderGlobals::PropertyToID("_SunDirchar"), color = ShaderGlobals::PropertyToID("_SunColorchar");
  const glm::vec3 forward = GetSceneObject().GetTransform().Forward();
  // The shader gets the opposite of the object's forward: an object facing (0, -1, 0) sends (0, 1,
  // 0, 0).
  ShaderGlobals::SetVector(dir, {-forward.x, -forward.y, -forward.z, 0.0f});
  // The fourth component carries the intensity, so the alpha of SunColorchar is not used.
  _Color = {SunColorchar.r, SunColorchar.g, SunColorchar.b, SunColorcharIntensity};
  ShaderGlobals::SetVector(color, _Color);
}

void Sun_char::DeclareFields(engine::FieldList<Sun_char>& fields) {
  fields.Add("SunColorchar", &Sun_char::SunColorchar).Add("SunColorcharIntensity", &Sun_char::SunColorcharIntensity);
}

void RegisterWeatherTypes() {
  // The initializer of a function static runs once, so further calls register nothing again.
  static const bool registered = [] {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<LightingSetting>("LightingSetting");
    registry.Register<Sun_char>("Sun_char");
    registry.Register<Sun>("Sun");
    registry.Register<Sky>("Sky");
    registry.Register<Rain>("Rain");
    registry.Register<Snow>("Snow");
    registry.Register<FollowHostPlayer>("FollowHostPlayer");
    registry.Register<NEREA_Reflection>("NEREA_Reflection");
    registry.Register<NEREA_Visible>("NEREA_Visible");
    return true;
  }();
  (void)registered;
}

}  // namespace client
