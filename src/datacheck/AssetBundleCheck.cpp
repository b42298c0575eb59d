/*
 * Reads the table that ties asset paths to bundles, opens bundles with their dependencies, and
 * inspects object templates for missing or animator components. Init must come first, since it
 * sets the folders and fills the path maps; LoadPlatformAndManifest comes next, because variant
 * names and dependencies are looked up in the manifest. After that LoadAssetBundle opens a bundle
 * and LoadAsset reads from it. Failures to open are collected as text in _ErrorString and do not
 * stop the run. Open bundles stay in _LoadedAssetBundles until ClearAllAssetBundles unloads them.
 */
#include "datacheck/AssetBundleCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "datacheck/DataCheckPaths.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"

namespace client {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool IsFile(const fs::path& path) {
  // With the error code, an unreadable or missing path counts as no file instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The name splits at its first dot: "ui.hd" gives base "ui" and variant "hd". Without a dot the
// whole name is the base.
std::string BaseOf(const std::string& name) { return name.substr(0, name.find('.')); }
std::string VariantOf(const std::string& name) {
  const size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

template <class Fn>
void WalkNodes(const engine::TemplateNode& node, const Fn& fn) {
  // A node is visited before its children, so results come in tree order from the root down.
  fn(node);
  for (const engine::TemplateNode& child : node.children) WalkNodes(child, fn);
}

}  // namespace

AssetBundleCheck::AssetBundleCheck() = default;
AssetBundleCheck::~AssetBundleCheck() = default;

void AssetBundleCheck::Init() {
  // Old bundles and maps go first, so Init can be run again. The folders must then be set before
  // GetPathIdInfo, and the name list comes last because it is taken from the map that
  // GetPathIdInfo fills.
  Release();
  _Platform = GetPlatformFolderForAssetBundles();
  // Joining an empty part leaves a trailing separator on the folder path.
  _AssetBundleBasePath = (DataCheckPaths::GameResPath() / "AssetBundles" / _Platform / "").lexically_normal();
  _AssetBundleUpdatePath = _AssetBundleBasePath / "Update" / "";
  GetPathIdInfo();
  GetAllAssetBundleName();
}

void AssetBundleCheck::Release() {
  ClearAllAssetBundles();
  _AssetBundleNames.clear();
  _AssetPath2BundleMap.clear();
  _Bundle2AssetPathsMap.clear();
}

std::string AssetBundleCheck::GetPlatformFolderForAssetBundles() {
  // The desktop build is the Windows build of the game.
  return "Windows";
}

void AssetBundleCheck::GetPathIdInfo() {
  _AssetPath2BundleMap.clear();
  _Bundle2AssetPathsMap.clear();
  // The update folder's table is used only if both files are there; with just one of them the base
  // folder's table is read.
  const bool fromUpdate = IsUpdateFileExist("Basic_bundle_name_file.dat") && IsUpdateFileExist("PATHIDBACKUP.dat");
  const fs::path file = (fromUpdate ? _AssetBundleUpdatePath : _AssetBundleBasePath) / "PATHIDBACKUP.dat";
  std::ifstream in(file, std::ios::binary);
  // Without the file both maps stay empty, so later lookups find nothing; no error is recorded.
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so a Windows line ending leaves a carriage return that
    // would otherwise become part of the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    // The line "Characters,Assets/Hero.prefab,7" gives bundle "characters" and path
    // "Assets/Hero.prefab". Fields after the second are ignored, and lines with fewer than two are
    // skipped.
    if (fields.size() < 2) continue;
    const std::string bundle = Lower(fields[0]);
    const std::string& path = fields[1];
    _AssetPath2BundleMap.TryAdd(path, bundle);
    _Bundle2AssetPathsMap.TryAdd(bundle).push_back(path);
  }
}

void AssetBundleCheck::GetAllAssetBundleName() {
  _AssetBundleNames.clear();
  for (const auto& [bundle, paths] : _Bundle2AssetPathsMap) _AssetBundleNames.push_back(bundle);
}

bool AssetBundleCheck::IsUpdateFileExist(const std::string& fileName) const {
  // The update path is empty until Init has run, and then no update file is reported.
  return !_AssetBundleUpdatePath.empty() && IsFile(_AssetBundleUpdatePath / fileName);
}

void AssetBundleCheck::LoadPlatformAndManifest() {
  // The manifest sits in the bundle named after the platform. It is opened directly, as remapping
  // names and finding dependencies both need the manifest that is being fetched.
  LoadAssetBundleInternal(_Platform, true);
  const auto open = _LoadedAssetBundles.find(_Platform);
  if (open != _LoadedAssetBundles.end()) {
    _AssetBundleManifest = open->second->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  }
  if (!_AssetBundleManifest) _ErrorString += "Load AssetBundleManifest failed from " + _Platform + "!\n";
}

void AssetBundleCheck::LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest) {
  if (isLoadingAssetBundleManifest) {
    LoadAssetBundleInternal(assetBundleName, true);
    return;
  }
  const std::string name = RemapVariantName(assetBundleName);
  // False means an open was just attempted, so the dependencies follow even if that attempt
  // failed. True means the bundle was already open or the name was empty, and they are skipped.
  if (!LoadAssetBundleInternal(name, false)) LoadDependencies(name);
}

bool AssetBundleCheck::LoadAssetBundleInternal(const std::string& assetBundleName, bool /*isLoadingAssetBundleManifest*/) {
  if (assetBundleName.empty()) {
    engine::Log::Warning("can not load assetBundle with empty name");
    return true;
  }
  const auto open = _LoadedAssetBundles.find(assetBundleName);
  if (open != _LoadedAssetBundles.end() && open->second && open->second->IsOpen()) return true;
  // The choice is made per bundle: a file in the update folder takes precedence over the one in
  // the base folder.
  const fs::path file = (IsUpdateFileExist(assetBundleName) ? _AssetBundleUpdatePath : _AssetBundleBasePath) / assetBundleName;
  // Counted before the result is known, so OpenCount includes failed attempts but not requests for
  // a bundle that was already open.
  ++openCounts_[assetBundleName];
  std::shared_ptr<engine::AssetBundle> bundle = IsFile(file) ? engine::AssetBundle::LoadFromFile(file) : nullptr;
  if (!bundle) {
    _ErrorString += "failed to load AssetBundle " + assetBundleName + "\n";
  } else {
    _LoadedAssetBundles[assetBundleName] = std::move(bundle);
  }
  return false;
}

void AssetBundleCheck::LoadDependencies(const std::string& assetBundleName) {
  if (!_AssetBundleManifest) {
    engine::Log::Error("Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
    return;
  }
  std::vector<std::string> dependencies = _AssetBundleManifest->GetAllDependencies(assetBundleName);
  if (dependencies.empty()) return;
  for (std::string& name : dependencies) name = RemapVariantName(name);
  // try_emplace keeps a list already recorded for this bundle. ClearAllAssetBundles uses these
  // lists to unload the dependencies.
  _Dependencies.try_emplace(assetBundleName, dependencies);
  // Each dependency is opened without a LoadDependencies call of its own; the manifest has been
  // asked for all of them at once.
  for (const std::string& name : dependencies) LoadAssetBundleInternal(name, false);
}

std::string AssetBundleCheck::RemapVariantName(const std::string& assetBundleName) const {
  if (!_AssetBundleManifest || _Variants.empty()) return assetBundleName;
  const std::vector<std::string> all = _AssetBundleManifest->GetAllAssetBundles();
  // A name the manifest does not list is returned unchanged, even if a variant with the same base
  // exists.
  if (std::find(all.begin(), all.end(), assetBundleName) == all.end()) return assetBundleName;
  const std::string base = BaseOf(assetBundleName);
  const std::string* best = nullptr;
  // Rank is the position in _Variants, lower being preferred, and this start value is worse than
  // any real one. With variants "hd" and "sd", a request for "ui.sd" finds ranks 1 and 0 and
  // returns "ui.hd" if the manifest lists both.
  size_t bestRank = _Variants.size();
  for (const std::string& candidate : all) {
    if (BaseOf(candidate) != base) continue;
    const auto it = std::find(_Variants.begin(), _Variants.end(), VariantOf(candidate));
    const size_t rank = static_cast<size_t>(it - _Variants.begin());
    if (it != _Variants.end() && rank < bestRank) {
      best = &candidate;
      bestRank = rank;
    }
  }
  return best != nullptr ? *best : assetBundleName;
}

std::shared_ptr<engine::Asset> AssetBundleCheck::LoadAsset(const std::string& assetPath) {
  const std::string* bundle = _AssetPath2BundleMap.Find(assetPath);
  if (bundle == nullptr) return nullptr;
  // Nothing is opened here: the bundle must already be loaded, and under its lower-case name, or
  // the result is null.
  const auto open = _LoadedAssetBundles.find(Lower(*bundle));
  if (open == _LoadedAssetBundles.end() || !open->second || !open->second->IsOpen()) return nullptr;
  // The bundle's contents are looked up by the lower-case path, while the path table is searched
  // with the path as given.
  const std::string name = Lower(assetPath);
  if (!open->second->Contains(name)) return nullptr;
  return open->second->LoadAsset(name);
}

std::vector<std::string> AssetBundleCheck::GetAllAssetNamesOfBundle(const std::string& bundleName) const {
  const std::vector<std::string>* paths = _Bundle2AssetPathsMap.Find(bundleName);
  return paths != nullptr ? *paths : std::vector<std::string>();
}

void AssetBundleCheck::LogAssetBundleDependencies() {
  for (const std::string& name : _AssetBundleNames) {
    // The report is appended to _ErrorString together with the load errors. Without a manifest
    // only the heading lines are written.
    _ErrorString += "\nDependencies of AssetBundle: " + name + "\n";
    if (!_AssetBundleManifest) continue;
    for (const std::string& dependency : _AssetBundleManifest->GetAllDependencies(name)) {
      _ErrorString += "\t" + RemapVariantName(dependency) + "\n";
    }
  }
}

void AssetBundleCheck::ClearAllAssetBundles() {
  for (const auto& [bundle, dependencies] : _Dependencies) {
    for (const std::string& name : dependencies) {
      const auto open = _LoadedAssetBundles.find(name);
      // A dependency shared by several bundles is erased at its first turn, so later lists no
      // longer find it and it is not unloaded twice.
      if (open == _LoadedAssetBundles.end()) continue;
      if (open->second) open->second->Unload(true);
      _LoadedAssetBundles.erase(open);
    }
  }
  // What remains are the bundles that no recorded list names, such as the platform bundle.
  for (auto& [name, bundle] : _LoadedAssetBundles) {
    if (bundle) bundle->Unload(true);
  }
  _Variants.clear();
  _AssetBundleManifest.reset();
  _LoadedAssetBundles.clear();
  _Dependencies.clear();
  openCounts_.clear();
}

int AssetBundleCheck::OpenCount(const std::string& bundleName) const {
  const auto it = openCounts_.find(bundleName);
  return it == openCounts_.end() ? 0 : it->second;
}

bool AssetBundleCheck::CheckComponentMissing(const engine::TemplateNode& obj) {
  const auto& registry = engine::ComponentTypeRegistry::Instance();
  bool missing = false;
  WalkNodes(obj, [&](const engine::TemplateNode& node) {
    for (const engine::TemplateComponent& component : node.components) {
      // A component is missing when the registry does not know its type; one such component
      // anywhere in the tree is enough.
      if (registry.Find(component.type) == engine::kNoComponentType) missing = true;
    }
  });
  return missing;
}

void AssetBundleCheck::CheckAnimatorUsed(const engine::TemplateNode& obj, std::vector<std::string>& strListUsed) {
  strListUsed.clear();
  const auto& registry = engine::ComponentTypeRegistry::Instance();
  const engine::ComponentTypeId animator = registry.Find("Animator");
  WalkNodes(obj, [&](const engine::TemplateNode& node) {
    for (const engine::TemplateComponent& component : node.components) {
      const engine::ComponentTypeId type = registry.Find(component.type);
      const bool isAnimator = type != engine::kNoComponentType &&
                              (animator == engine::kNoComponentType ? component.type == "Animator"
                                                                    : registry.DerivesFrom(type, animator));
      // Names are listed once: two nodes called "Body" that each have an animator give a single
      // entry.
      if (isAnimator && std::find(strListUsed.begin(), strListUsed.end(), node.name) == strListUsed.end()) {
        strListUsed.push_back(node.name);
      }
    }
  });
}

}  // namespace client
