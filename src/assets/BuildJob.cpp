#include "assets/BuildJob.h"

#include <exception>

#include <nlohmann/json.hpp>

namespace client {

std::optional<BuildJob> BuildJob::Parse(std::string_view json, std::string& error) {
  try {
    const nlohmann::json document = nlohmann::json::parse(json);
    if (!document.is_object()) {
      error = "the dependency document is not a JSON object";
      return std::nullopt;
    }
    BuildJob job;
    job.output = document.value("output", std::string());
    for (const auto& build : document.value("builds", nlohmann::json::array())) {
      AssetBundleBuild entry;
      entry.assetBundleName = build.value("assetBundleName", std::string());
      entry.dependency = build.value("dependency", std::vector<std::string>{});
      entry.hash = build.value("hash", std::string());
      job.builds.push_back(std::move(entry));
    }
    return job;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace client
