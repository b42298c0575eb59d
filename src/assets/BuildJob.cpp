#include "assets/BuildJob.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/JsonNesting.h"

namespace client {

namespace {

// A build document is three levels deep; anything past this limit is forged or damaged, and the
// copies made below recurse once per level, so a deep file would overflow the stack at every start.
constexpr int kMaxDocumentDepth = 64;

}  // namespace

std::optional<BuildJob> BuildJob::Parse(std::string_view json, std::string& error) {
  // Bounded before the parse: a parser callback would cost time quadratic in the number of builds.
  if (!engine::JsonNestsWithin(json, kMaxDocumentDepth)) {
    error = "the dependency document nests deeper than " + std::to_string(kMaxDocumentDepth) + " levels";
    return std::nullopt;
  }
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
