// The check tool's own bundle loader: reads the asset map of the development tree's bundle
// folder, opens every bundle with its dependencies synchronously, keeps them open for the whole
// run and hands assets out by project path. What goes wrong is collected as report text.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/OrderedMap.h"

namespace engine {
class Asset;
class AssetBundle;
class AssetBundleManifest;
class TemplateAsset;
struct TemplateNode;
}  // namespace engine

namespace client {

class AssetBundleCheck : public Singleton<AssetBundleCheck> {
 public:
  AssetBundleCheck();
  ~AssetBundleCheck();

  std::vector<std::string> _AssetBundleNames;
  std::string _ErrorString;

  void Init();
  void Release();
  static std::string GetPlatformFolderForAssetBundles();
  void GetPathIdInfo();
  void GetAllAssetBundleName();
  bool IsUpdateFileExist(const std::string& fileName) const;
  void LoadPlatformAndManifest();
  void LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);
  bool LoadAssetBundleInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest = false);
  void LoadDependencies(const std::string& assetBundleName);
  std::string RemapVariantName(const std::string& assetBundleName) const;
  std::shared_ptr<engine::Asset> LoadAsset(const std::string& assetPath);
  template <class T>
  std::shared_ptr<T> SyncLoadAssetFromBundle(const std::string& assetPath) {
    if (assetPath.empty()) return nullptr;
    return std::dynamic_pointer_cast<T>(LoadAsset(assetPath));
  }
  bool IsValidPath(const std::string& assetPath) const { return _AssetPath2BundleMap.Contains(assetPath); }
  const OrderedMap<std::string>& GetAllAssetPath() const { return _AssetPath2BundleMap; }
  // A new empty list for a bundle the map does not name.
  std::vector<std::string> GetAllAssetNamesOfBundle(const std::string& bundleName) const;
  void LogAssetBundleDependencies();
  void ClearAllAssetBundles();
  bool IsOpen(const std::string& bundleName) const { return _LoadedAssetBundles.count(bundleName) != 0; }
  // How many times a bundle file was opened (each bundle once per run).
  int OpenCount(const std::string& bundleName) const;

  // Scans of a template's stored hierarchy, inactive objects included.
  static bool CheckComponentMissing(const engine::TemplateNode& obj);
  static void CheckAnimatorUsed(const engine::TemplateNode& obj, std::vector<std::string>& strListUsed);

  const std::filesystem::path& BasePath() const { return _AssetBundleBasePath; }

 private:
  std::filesystem::path _AssetBundleBasePath;
  std::filesystem::path _AssetBundleUpdatePath;
  OrderedMap<std::string> _AssetPath2BundleMap;
  OrderedMap<std::vector<std::string>> _Bundle2AssetPathsMap;
  std::vector<std::string> _Variants;
  std::shared_ptr<engine::AssetBundleManifest> _AssetBundleManifest;
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> _LoadedAssetBundles;
  std::map<std::string, std::vector<std::string>> _Dependencies;
  std::string _Platform;
  std::map<std::string, int> openCounts_;
};

}  // namespace client
