// A scene-placed lighting override (a room, a cave): when the scripts switch it on it saves the
// scene's fog and ambient settings once, puts its own in their place, and hands the sky its own
// cube maps, loading them by name where the scene only names them.
#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/bundles/Asset.h"
#include "world/Sky.h"

namespace client {

class LightingSetting : public engine::Component {
 public:
  static constexpr const char* kCubeMapPathFormat = "Assets/Outputs/Scenes/SkySphere/Cubemaps/{0}.cubemap";

  bool TicksEachFrame() const override { return false; }
  void Enable(bool enable);
  static void DeclareFields(engine::FieldList<LightingSetting>& fields);

  glm::vec4 _SkyColor{1.0f}, _EquatorColor{1.0f}, _GroundColor{1.0f};
  float _AmbientIntensity = 1.0f;
  glm::vec4 _OldSkyColor{1.0f}, _OldEquatorColor{1.0f}, _OldGroundColor{1.0f};
  float _OldAmbientIntensity = 1.0f;
  bool _IsFogOn = false;
  glm::vec4 _FogColor{1.0f};
  int _FogMode = 1;
  float _FogBeginDis = 0.0f, _FogEndDis = 0.0f;
  bool _OldIsFogOn = false;
  glm::vec4 _OldFogColor{1.0f};
  int _OldFogMode = 1;
  float _OldFogBeginDis = 0.0f, _OldFogEndDis = 0.0f;
  bool _IsSaved = false;
  engine::Handle<Sky> _Sky;
  std::string _CubeMapName;
  std::shared_ptr<engine::Asset> _CubeMap;
  std::string _EnvCubeMapNameStart, _EnvCubeMapNameEnd;
  std::shared_ptr<engine::Asset> _EnvCubeMapStart, _EnvCubeMapEnd;
  glm::vec4 AddonDirection{0.0f};
  glm::vec4 RefColor{0.0f};
  float HeadlightIntesity = 0.0f;

 private:
  void ApplyCubeMaps();
};

// The character shaders' sun: the direction of its object and its own colour, every frame.
class Sun_char : public engine::Component {
 public:
  void Update() override;
  static void DeclareFields(engine::FieldList<Sun_char>& fields);

  glm::vec4 SunColorchar{1.0f};
  float SunColorcharIntensity = 1.0f;

 private:
  glm::vec4 _Color{0.0f};
};

void RegisterWeatherTypes();

}  // namespace client
