// One game server of a server list, and the two list forms: the XML "ServerList.xml" (packaged
// and fetched from the client server) and the JSON list of the dynamic server-list service.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct ServerInfo {
  std::string name;
  std::string ip;
  std::int32_t port = 0;
  std::int32_t state = 0;
  bool recommend = false;
  bool show = false;
  std::int32_t zoneId = 0;
  bool newFlag = false;
  bool roleCreateDisable = false;

  // Both empty the list first. A parse error is logged to the device log and answers false;
  // the servers read before it stay in the list.
  static bool ParseFromXmlString(std::string_view content, std::vector<ServerInfo>& serverList);
  static bool ParseFromJsonString(std::string_view content, std::vector<ServerInfo>& serverList);
};

}  // namespace client
