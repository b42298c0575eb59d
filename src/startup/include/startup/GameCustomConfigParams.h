// The game tuning values read at start-up from "GameCustomConfigParams.xml": the log cache switch,
// the session's ping interval and message limits, the terrain base-map distance, shader warm-up,
// the sound and voice switches, the UI model view sizes, the picture requests' authorization
// value, the bundles opened at start, the navigation area costs and the Lua memory budget.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CAreaCost.h"

namespace client {

class GameCustomConfigParams {
 public:
  bool EnableLogCache4Debug = true;
  float PingInterval = 10.0f;
  std::int32_t MaxProcessProtocol = 60;
  std::int32_t MaxProcessSpecialProtocol = 20;
  std::int32_t MaxSecondsCheckConnection = 10;
  float TerrainBasemapDistance = 100.0f;
  bool ShaderWarmUp = false;
  bool UseSound = true;
  bool UseVoice = true;
  std::int32_t GImageModelRTNum = 2;
  std::int32_t GImageModelCameraNum = 5;
  std::int32_t GImageModelCameraPoolTime = 180;
  // The most memory the Lua state may hold, in MiB ("LuaMemoryBudgetMB"; whole numbers above 0).
  std::int32_t LuaMemoryBudgetMB = 1024;
  // Null when the file's element has no "value" attribute.
  std::optional<std::string> Authorization;
  CAreaCost DefaultAreaCost;
  std::map<std::string, CAreaCost, std::less<>> DicAreaCost;
  std::vector<std::string> PreloadBundles;

  void DefaultValue();
  // Applies the keys of the document; false (values parsed so far kept) when the text is not XML.
  bool ParseFromXmlString(std::string_view content);
  // The costs of an area by name, any case; null when the file names no such area.
  const CAreaCost* GetAreaCost(std::string_view name) const;

 private:
  void ParseChildren(std::string_view content);
};

}  // namespace client
