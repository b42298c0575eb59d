// Placed in a scene to set the engine's global shader level of detail; a scene that starts with one
// is drawn at the highest level unless the setting already stands there.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace client {

enum class EShaderLevel : int32_t { Low = 0, Normal = 1, High = 2 };

class ShaderLODSetting final : public engine::Component {
 public:
  ShaderLODSetting() { RegisterType(); }

  EShaderLevel ShaderLevel() const { return _shader_level; }
  // A change sets the engine's global maximum level; the level it already has changes nothing.
  void SetShaderLevel(EShaderLevel level);

  EShaderLevel _shader_level = EShaderLevel::Low;
  const std::array<int32_t, 3> _shader_level_numberic{200, 400, 600};

  static void DeclareFields(engine::FieldList<ShaderLODSetting>& fields);
  static void RegisterType();

 protected:
  void Start() override { SetShaderLevel(EShaderLevel::High); }
};

}  // namespace client
