#include "update/AccountRoleInfo.h"

#include <nlohmann/json.hpp>

#include "core/DeviceLogger.h"

namespace client {
namespace {

template <class T>
T Member(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return T{};
  return found->get<T>();
}

}  // namespace

bool AccountRoleInfo::ParseFromJsonString(std::string_view account, std::string_view content,
                                          std::vector<AccountRoleInfo>& accountRoleList,
                                          std::vector<ServerInfo>& testServerList) {
  accountRoleList.clear();
  testServerList.clear();
  OrderZoneId = 0;
  SpecialLevel = 0;
  const std::string accountText(account);
  try {
    const nlohmann::json data = nlohmann::json::parse(content, nullptr, false);
    if (data.is_discarded() || !data.is_object() || !data.contains("return_code") || data["return_code"].is_null() ||
        !data.contains("roleZonesInfos") || data["roleZonesInfos"].is_null()) {
      DeviceLogger::Instance().WriteLogFormat("AccountRoleInfo ParseFromJsonString failed, some data got null, account:{0}",
                                              accountText);
      return false;
    }
    const std::string returnCode = data["return_code"].get<std::string>();
    if (returnCode != "SUCCESS") {
      DeviceLogger::Instance().WriteLogFormat("AccountRoleInfo ParseFromJsonString return code:{0}, account:{1}", returnCode,
                                              accountText);
    }
    for (const nlohmann::json& item : data["roleZonesInfos"]) {
      AccountRoleInfo role;
      role.roleId = Member<std::int32_t>(item, "roleId");
      role.level = Member<std::int32_t>(item, "level");
      role.name = Member<std::string>(item, "name");
      role.profession = Member<std::int32_t>(item, "profession");
      role.customSet = Member<std::int32_t>(item, "iconState");
      role.zoneId = Member<std::int32_t>(item, "zoneId");
      accountRoleList.push_back(std::move(role));
    }
    if (const auto order = data.find("orderZonesInfos"); order != data.end() && order->is_array() && !order->empty()) {
      OrderZoneId = Member<std::int32_t>(order->front(), "zoneId");
    }
    if (const auto tests = data.find("testZonesInfos"); tests != data.end() && !tests->is_null()) {
      for (const nlohmann::json& item : *tests) {
        ServerInfo info;
        info.name = Member<std::string>(item, "zoneName");
        info.ip = Member<std::string>(item, "ip");
        info.port = Member<std::int32_t>(item, "port");
        info.recommend = Member<bool>(item, "recommend");
        info.show = Member<bool>(item, "show");
        info.state = Member<std::int32_t>(item, "state");
        info.zoneId = Member<std::int32_t>(item, "zoneId");
        info.newFlag = Member<bool>(item, "newFlag");
        info.roleCreateDisable = Member<bool>(item, "roleCreateDisenable");
        testServerList.push_back(std::move(info));
      }
    }
    SpecialLevel = Member<std::int32_t>(data, "specialLevel");
    return true;
  } catch (const std::exception& error) {
    DeviceLogger::Instance().WriteLogFormat("AccountRoleInfo ParseFromJsonString Exception {0}", std::string(error.what()));
    return false;
  }
}

}  // namespace client
