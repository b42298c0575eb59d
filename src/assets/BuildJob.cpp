#include "assets/BuildJob.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace client {

namespace {

// A build document is three levels deep; anything past this limit is forged or damaged, and the
// copies made below recurse once per level, so a deep file would overflow the stack at every start.
constexpr int kMaxDocumentDepth = 64;

}  // namespace

std::optional<BuildJob> BuildJob::Parse(std::string_view json, std::string& error) {
  try {
    const auto refuseDeep = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
      if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
          depth >= kMaxDocumentDepth) {
        throw std::runtime_error("the dependency document nests deeper than " + std::to_string(kMaxDocumentDepth) +
                                 " levels");
      }
      return true;
    };
    const nlohmann::json document = nlohmann::json::parse(json, refuseDeep);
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
