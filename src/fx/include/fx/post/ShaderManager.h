// The one lookup of shaders by name. The client's shaders ship in the bundle "shader" beside the
// list "ShaderList" that names them; start-up runs Init, which takes that bundle (loading it when
// the preload did not), optionally warms the variant collection "svc" up and fills the map from
// the list. Every lookup after that answers from the map, then from the engine's own shaders, and
// reports a name found nowhere once.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/ObjectTemplate.h"
#include "engine/Routine.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/Shader.h"

namespace client {

class ShaderManager : public Singleton<ShaderManager> {
 public:
  static constexpr std::string_view kBundleName = "shader";

  // A step routine, one step a frame where it waits; start-up runs it to completion.
  engine::Routine Init(bool shaderWarmUp);

  std::shared_ptr<engine::Shader> FindShader(std::string_view name);
  // Rebuilds the map from the template's ShaderList, resolving each name in `bundle`.
  void BuildShaderList(const engine::ObjectTemplate* shaderListObj, engine::AssetBundle* bundle);

  const std::shared_ptr<engine::Shader>& MobileCamtransOpaqueShader() const { return _MobileCamtransOpaqueShader; }
  const std::shared_ptr<engine::Shader>& MobileCamtransShader() const { return _MobileCamtransShader; }
  size_t ShaderCount() const { return _ShaderMap.size(); }

  // Forgets the map and the reported names (tests).
  void Clear();

 private:
  std::map<std::string, std::shared_ptr<engine::Shader>, std::less<>> _ShaderMap;
  std::set<std::string, std::less<>> _MissingShaderSet;
  std::shared_ptr<engine::Shader> _MobileCamtransOpaqueShader;
  std::shared_ptr<engine::Shader> _MobileCamtransShader;
};

}  // namespace client
