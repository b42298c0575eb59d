/*
 * Loads the shader bundle over several frames and answers shader lookups by name. Init is a
 * coroutine: it takes the loaded bundle or waits for a pending request, warms up variants if
 * asked, then has BuildShaderList fill _ShaderMap. FindShader looks in that map first and falls
 * back to the engine's own shaders, so before Init has finished it can find only the latter.
 */
#include "fx/post/ShaderManager.h"

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "core/NiloText.h"
#include "engine/Log.h"
#include "engine/Wait.h"
#include "engine/bundles/AssetBundleRequest.h"
#include "engine/bundles/TemplateAsset.h"
#include "fx/post/ShaderList.h"
#include "luadll/LuaDLL.h"

namespace client {

engine::Routine ShaderManager::Init(bool shaderWarmUp) {
  std::shared_ptr<engine::AssetBundle> bundle;
  if (LoadedAssetBundle* loaded = CAssetBundleManager::GetLoadedAssetBundle(kBundleName)) bundle = loaded->Bundle;
  if (!bundle) {
    NiloDebuger::LogWarning("Failed to preload Shader Bundle!!");
    const std::shared_ptr<engine::AssetBundleCreateRequest> request =
        CAssetBundleManager::GetAssetBundleCreateRequest(kBundleName);
    if (request) {
      while (!request->IsDone()) co_await engine::NextFrame{};
      bundle = request->GetAssetBundle();
      // Registers the bundle with the manager, as this path got it from the request and not from
      // the loaded list.
      if (bundle) CAssetBundleManager::AddLoadedAssetBundle(kBundleName, bundle);
    }
  }
  if (!bundle) {
    NiloDebuger::LogError("ShaderManager failed to Init");
    co_return;
  }
  if (shaderWarmUp) {
    const std::shared_ptr<engine::AssetBundleRequest> svc = bundle->LoadAssetAsync("svc");
    while (!svc->IsDone()) co_await engine::NextFrame{};
    // The cast gives null for a missing asset as well as for one of another type, and warm-up is
    // then skipped.
    if (auto* collection = dynamic_cast<engine::ShaderVariantCollection*>(svc->GetAsset().get())) {
      collection->WarmUp();
      co_await engine::NextFrame{};
    }
  }
  const std::shared_ptr<engine::AssetBundleRequest> list = bundle->LoadAssetAsync("ShaderList");
  while (!list->IsDone()) co_await engine::NextFrame{};
  if (auto* shaderList = dynamic_cast<engine::TemplateAsset*>(list->GetAsset().get())) {
    BuildShaderList(&shaderList->Template(), bundle.get());
    // These lookups must follow BuildShaderList, which clears and refills the map they search.
    _MobileCamtransOpaqueShader = FindShader("ELUM/Environment/MobileCamtransOpaque");
    _MobileCamtransShader = FindShader("ELUM/Environment/MobileCamtrans");
  }
  engine::Log::Info(NiloText::FormatLocal("ShaderManager ready: {0} shaders from the bundle {1}",
                                          static_cast<int>(_ShaderMap.size()), kBundleName));
}

void ShaderManager::BuildShaderList(const engine::ObjectTemplate* shaderListObj, engine::AssetBundle* bundle) {
  // Cleared before the checks, so a null template or an empty list leaves an empty map and not the
  // old one.
  _ShaderMap.clear();
  if (shaderListObj == nullptr) return;
  const std::optional<std::vector<std::string>> names = ShaderList::FromTemplate(*shaderListObj);
  if (!names || names->empty()) return;
  for (size_t i = 0; i < names->size(); ++i) {
    const std::string& name = (*names)[i];
    std::shared_ptr<engine::Shader> shader;
    if (!name.empty() && bundle != nullptr && bundle->Contains(name)) shader = bundle->LoadAsset<engine::Shader>(name);
    if (shader && _ShaderMap.find(shader->Name()) == _ShaderMap.end()) {
      // The key is the shader's own Name(), not the name it was loaded by. std::move is just a
      // cast here, so Name() can still be read whichever argument is evaluated first.
      _ShaderMap.emplace(shader->Name(), std::move(shader));
    } else {
      NiloDebuger::LogWarningFormat("ShaderManager.Init, Shader {0} is missing!", static_cast<int>(i));
    }
  }
}

std::shared_ptr<engine::Shader> ShaderManager::FindShader(std::string_view name) {
  if (const auto it = _ShaderMap.find(name); it != _ShaderMap.end()) return it->second;
  if (std::shared_ptr<engine::Shader> builtin = engine::Shader::Find(name)) return builtin;
  // emplace reports true only on first insertion, so a name looked up every frame is logged once
  // until Clear.
  if (_MissingShaderSet.emplace(name).second) {
    LuaDLL::NILO_LogString(NiloText::FormatLocal("ShaderManager.FindShader Failed, Shader Missing! {0}", name));
  }
  return nullptr;
}

void ShaderManager::Clear() {
  _ShaderMap.clear();
  _MissingShaderSet.clear();
  _MobileCamtransOpaqueShader.reset();
  _MobileCamtransShader.reset();
}

}  // namespace client
