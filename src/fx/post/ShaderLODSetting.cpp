#include "fx/post/ShaderLODSetting.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/bundles/Shader.h"

namespace client {

void ShaderLODSetting::SetShaderLevel(EShaderLevel level) {
  if (level == _shader_level) return;
  const auto index = static_cast<std::size_t>(level);
  // An authored number outside the three levels is kept as the level but sets no engine value.
  _shader_level = level;
  if (index < _shader_level_numberic.size()) engine::Shader::SetGlobalMaximumLOD(_shader_level_numberic[index]);
}

void ShaderLODSetting::DeclareFields(engine::FieldList<ShaderLODSetting>& fields) {
  fields.Add("_shader_level", &ShaderLODSetting::_shader_level);
}

void ShaderLODSetting::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<ShaderLODSetting>("ShaderLODSetting");
    return true;
  }();
  (void)registered;
}

}  // namespace client
