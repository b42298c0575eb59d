// The shader census: which shaders the scenes, characters and effects use with which keyword
// sets, and the shader-name rules that flag uses the game cannot afford on its devices (the
// engine's error shader, the standard shader, grab passes, distortion outside the lowest effect
// detail, depth textures, the vendor particle shader's frame blending, shaders outside Output).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/CultureOrder.h"
#include "datacheck/SceneWalk.h"
#include "engine/Routine.h"
#include "world/WeatherSystemConfig.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace client {

class SceneConfig;

class ShaderResourceCheck : public Singleton<ShaderResourceCheck> {
 public:
  // The distinct keyword sets a shader is used with, each sorted.
  struct CShaderEntry {
    std::vector<std::vector<std::string>> keywordList;
    bool Contains(const std::vector<std::string>& keywords) const;
  };
  // One use a rule matched.
  struct CUsedShaderEntry {
    std::string shaderName;
    std::string matName;
    std::string goName;
    std::string prafabName;
  };
  using ShaderMap = std::map<std::string, CShaderEntry, CultureLess>;
  using Keywords = std::set<std::string, std::less<>>;
  enum class Kind { Scene, Character, Sfx };

  scenewalk::SceneRecords _SceneData;
  WeatherSystemConfig _WeatherConfig;
  std::vector<std::string> _CharacterAssetPathList;
  std::vector<std::string> _SfxAssetPathList;
  const std::vector<std::string> _IgnoredPlayerTemplates = {"alipriest_f.prefab", "casassassin_m.prefab",
                                                            "humwarrior_m.prefab", "sprarcher_f.prefab"};
  const std::vector<std::string> _IgnoredParts = {"body", "face", "hair"};
  ShaderMap _SceneShaderDic;
  ShaderMap _CharacterShaderDic;
  ShaderMap _SfxShaderDic;
  ShaderMap _AllShaderDic;
  std::vector<CUsedShaderEntry> _UsedShaders_InternalError;
  std::vector<CUsedShaderEntry> _UsedShaders_Standard;
  std::vector<CUsedShaderEntry> _UsedShaders_NoUsedGrabPass;
  std::vector<CUsedShaderEntry> _UsedShaders_TessmarkParticle;
  std::vector<CUsedShaderEntry> _UsedShaders_Distortion_NoL3;
  std::vector<CUsedShaderEntry> _UsedShaders_Distortion_L3;
  std::vector<CUsedShaderEntry> _UsedShaders_DepthTexture;
  std::vector<CUsedShaderEntry> _UsedShaders_CutoutBorder;
  std::vector<CUsedShaderEntry> _UsedShaders_NoOutput;

  void Init();
  void ClearAllShaderList();
  const WeatherData* GetEffectByID(int32_t effectId) const { return _WeatherConfig.Find(effectId); }
  bool IsPlayerPart(const std::string& templateName, const std::string& partName) const;

  void AddSceneShader(const std::string& name, const Keywords& keywords) { AddShader(_SceneShaderDic, name, keywords); }
  void AddCharacterShader(const std::string& name, const Keywords& keywords) {
    AddShader(_CharacterShaderDic, name, keywords);
  }
  void AddSfxShader(const std::string& name, const Keywords& keywords) { AddShader(_SfxShaderDic, name, keywords); }
  void AddAllShader(const std::string& name, const Keywords& keywords) { AddKeywords(_AllShaderDic, name, keywords); }
  // True when the keyword says nothing about the shader's cost and is left out of the census.
  static bool IsShaderFilterd(const std::string& name, const std::string& keyword);

  // The rules: each records a hit and answers true when the shader name matches.
  bool CheckShader_InternalError(const std::string& shader, const std::string& mat, const std::string& go,
                                 const std::string& prefab);
  bool CheckShader_Standard(const std::string& shader, const std::string& mat, const std::string& go,
                            const std::string& prefab);
  bool CheckShader_NoUsed_GrabPass(const std::string& shader, const std::string& mat, const std::string& go,
                                   const std::string& prefab);
  bool CheckShader_TessmarkParticle(const std::string& shader, const std::string& mat, const std::string& go,
                                    const std::string& prefab, const Keywords& keywords);
  bool CheckShader_Distortion(const std::string& shader, const std::string& mat, const std::string& go,
                              const std::string& prefab, bool isL3);
  bool CheckShader_DepthTexture(const std::string& shader, const std::string& mat, const std::string& go,
                                const std::string& prefab);
  bool CheckShader_CutoutBorder(const std::string& shader, const std::string& mat, const std::string& go,
                                const std::string& prefab);
  bool CheckShader_NoOutput(const std::string& shader, const std::string& mat, const std::string& go,
                            const std::string& prefab);
  // The alpha-clipping shaders; kept for the day the census lists them, no pass runs it.
  bool CheckShader_Clip(const std::string& shader, const std::string& mat, const std::string& go,
                        const std::string& prefab);
  static bool ContainsKeyword(const Keywords& keywords, const std::string& keyword) {
    return keywords.find(keyword) != keywords.end();
  }

  // One material slot: recorded in the census of its kind and handed to every rule. A standard
  // hit records the shader name with `standardLabel` appended, which the emitter passes use to say
  // where the material was met.
  void CheckMaterial(const engine::Material* material, const std::string& goName, const std::string& templateName,
                     Kind kind, bool isL3 = false, const std::string& standardLabel = {});

  engine::Routine DoCheckScene(std::string templateName, engine::SceneObject* root);
  engine::Routine DoCheckSceneConfig(std::string templateName, const SceneConfig* config);
  engine::Routine DoCheckMeshRenderer(std::string templateName, const SceneConfig* config);
  engine::Routine DoCheckMeshRenderer(std::string templateName, const engine::SceneObject* root);
  engine::Routine DoCheckCharacter(std::string templateName, const engine::SceneObject* root);
  engine::Routine DoCheckSfx(std::string templateName, const engine::SceneObject* root);
  // The frame-free parts of the routines above.
  void ScanMeshRenderers(const std::string& templateName, const engine::SceneObject& root);
  void ScanCharacter(const std::string& templateName, const engine::SceneObject* root);
  void ScanSfx(const std::string& templateName, const engine::SceneObject* root);

 private:
  void AddShader(ShaderMap& kindMap, const std::string& name, const Keywords& keywords) {
    AddKeywords(kindMap, name, keywords);
    AddAllShader(name, keywords);
  }
  static void AddKeywords(ShaderMap& map, const std::string& name, const Keywords& keywords);
};

}  // namespace client
