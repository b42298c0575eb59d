// The JSON reader's rule for the update layer's answers (members by exact name, an absent or
// null member at its default) and the one server object of the lists and of the test zones.
#pragma once

#include <nlohmann/json.hpp>

#include "update/ServerInfo.h"

namespace client {

template <class T>
T JsonMember(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return T{};
  return found->get<T>();
}

inline ServerInfo ServerInfoFromJson(const nlohmann::json& item) {
  ServerInfo info;
  info.zoneId = JsonMember<std::int32_t>(item, "zoneId");
  info.name = JsonMember<std::string>(item, "zoneName");
  info.ip = JsonMember<std::string>(item, "ip");
  info.port = JsonMember<std::int32_t>(item, "port");
  info.recommend = JsonMember<bool>(item, "recommend");
  info.show = JsonMember<bool>(item, "show");
  info.state = JsonMember<std::int32_t>(item, "state");
  info.newFlag = JsonMember<bool>(item, "newFlag");
  info.roleCreateDisable = JsonMember<bool>(item, "roleCreateDisenable");
  return info;
}

}  // namespace client
