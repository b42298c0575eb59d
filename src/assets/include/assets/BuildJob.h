// The document "result.json" that the bundle build writes: every bundle with the complete list of
// bundles it needs. The asset bundle manager fills its dependency table from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct AssetBundleBuild {
  std::string assetBundleName;
  std::vector<std::string> dependency;
  std::string hash;
};

struct BuildJob {
  std::string output;
  std::vector<AssetBundleBuild> builds;

  // Parses the JSON text; nothing, with `error` set, when it is not such a document.
  static std::optional<BuildJob> Parse(std::string_view json, std::string& error);
};

}  // namespace client
