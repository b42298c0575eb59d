/*
 * Reads the server's JSON reply about an account into the caller's role and test server lists, and
 * stores the ordered zone and special level alongside. Malformed input is logged and reported as
 * false instead of throwing.
 */
#include "update/AccountRoleInfo.h"

#include "ServerItemJson.h"
#include "core/DeviceLogger.h"

namespace client {

bool AccountRoleInfo::ParseFromJsonString(std::string_view account, std::string_view content,
                                          std::vector<AccountRoleInfo>& accountRoleList,
                                          std::vector<ServerInfo>& testServerList) {
  // Everything is reset first so no result of an earlier reply survives. An exception midway can
  // still leave entries already read, so go by the return value.
  accountRoleList.clear();
  testServerList.clear();
  OrderZoneId = 0;
  SpecialLevel = 0;
  const std::string accountText(account);
  try {
    // With exceptions turned off, bad syntax gives a discarded value, which the next test catches.
    const nlohmann::json data = nlohmann::json::parse(content, nullptr, false);
    // The order matters: each contains() guards the lookup after it, since operator[] on a const
    // object requires the key to exist.
    if (data.is_discarded() || !data.is_object() || !data.contains("return_code") || data["return_code"].is_null() ||
        !data.contains("roleZonesInfos") || data["roleZonesInfos"].is_null()) {
      DeviceLogger::Instance().WriteLogFormat("AccountRoleInfo ParseFromJsonString failed, some data got null, account:{0}",
                                              accountText);
      return false;
    }
    // A return_code that is not a string throws here and ends in the catch below.
    const std::string returnCode = data["return_code"].get<std::string>();
    // Another code is only logged and parsing goes on, so true means the reply was read, not that
    // the server reported success.
    if (returnCode != "SUCCESS") {
      DeviceLogger::Instance().WriteLogFormat("AccountRoleInfo ParseFromJsonString return code:{0}, account:{1}", returnCode,
                                              accountText);
    }
    for (const nlohmann::json& item : data["roleZonesInfos"]) {
      AccountRoleInfo role;
      role.roleId = JsonMember<std::int32_t>(item, "roleId");
      role.level = JsonMember<std::int32_t>(item, "level");
      role.name = JsonMember<std::string>(item, "name");
      role.profession = JsonMember<std::int32_t>(item, "profession");
      role.customSet = JsonMember<std::int32_t>(item, "iconState");
      role.zoneId = JsonMember<std::int32_t>(item, "zoneId");
      accountRoleList.push_back(std::move(role));
    }
    // Only the first entry counts: zones 12 and 15 give 12. A missing, empty or non-array value
    // leaves the 0 set above.
    if (const auto order = data.find("orderZonesInfos"); order != data.end() && order->is_array() && !order->empty()) {
      OrderZoneId = JsonMember<std::int32_t>(order->front(), "zoneId");
    }
    if (const auto tests = data.find("testZonesInfos"); tests != data.end() && !tests->is_null()) {
      for (const nlohmann::json& item : *tests) testServerList.push_back(ServerInfoFromJson(item));
    }
    SpecialLevel = JsonMember<std::int32_t>(data, "specialLevel");
    return true;
  } catch (const std::exception& error) {
    DeviceLogger::Instance().WriteLogFormat("AccountRoleInfo ParseFromJsonString Exception {0}", std::string(error.what()));
    return false;
  }
}

}  // namespace client
