// A scratch development tree for the data-check tests ("<tree>/Client/Data" as the data folder,
// "<tree>/GameRes", reports in "<tree>/CheckResult_GameData"), with bundles written in place.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "datacheck/AssetBundleCheck.h"
#include "datacheck/DataCheckPaths.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/BundleFile.h"

namespace datachecktest {

namespace fs = std::filesystem;

class ScratchTree {
 public:
  ScratchTree() {
    std::string pattern = (fs::temp_directory_path() / "datacheck-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    fs::create_directories(DataPath());
    fs::create_directories(BundleFolder());
    client::DataCheckPaths::SetDataPath(DataPath());
  }
  ~ScratchTree() {
    client::AssetBundleCheck::Instance().Release();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const fs::path& Root() const { return root_; }
  fs::path DataPath() const { return root_ / "Client" / "Data"; }
  fs::path GameRes() const { return root_ / "GameRes"; }
  fs::path BundleFolder() const { return GameRes() / "AssetBundles" / "Windows"; }
  fs::path Reports() const { return root_ / "CheckResult_GameData"; }

  void Write(const fs::path& path, const std::string& text) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A bundle file named `name` holding text assets or templates (JSON) under lower-case names.
  void Bundle(const std::string& name, const std::vector<engine::BundleSource>& assets,
              const fs::path& folder = {}) const {
    const fs::path where = folder.empty() ? BundleFolder() : folder;
    Write(where / name, engine::BundleFile::Encode(name, assets));
  }
  // The platform bundle "Windows" with a manifest of (bundle, all dependencies).
  void Manifest(const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles) const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, dependencies] : bundles) list.push_back({{"name", name}, {"dependencies", dependencies}});
    const nlohmann::json manifest{{"bundles", list}};
    Bundle("Windows", {{"AssetBundleManifest", engine::AssetKind::Manifest, manifest.dump()}});
  }

 private:
  fs::path root_;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text report with the logger's "[time of day]\t" prefix taken off every entry.
inline std::string WithoutTimes(const std::string& report) {
  std::string out;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 2 && line[0] == '[' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      const size_t tab = line.find("]\t");
      if (tab != std::string::npos) line.erase(0, tab + 2);
    }
    out += line + "\n";
  }
  return out;
}

inline engine::BundleSource Template(const std::string& name, const std::string& json) {
  return {name, engine::AssetKind::Template, json};
}

}  // namespace datachecktest
