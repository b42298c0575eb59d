// One role of the player's account as the login screens show it, read from the account-role
// service's JSON answer together with the account's test zones, its first order zone and its
// special level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "update/ServerInfo.h"

namespace client {

struct AccountRoleInfo {
  std::int32_t roleId = 0;
  std::int32_t level = 0;
  std::string name;
  std::int32_t profession = 0;
  std::int32_t customSet = 0;
  std::int32_t zoneId = 0;

  static inline std::int32_t OrderZoneId = 0;
  static inline std::int32_t SpecialLevel = 0;

  // Empties both lists first; false (device-logged) when the answer lacks its return code or its
  // roles, or does not read; a return code other than "SUCCESS" is only logged.
  static bool ParseFromJsonString(std::string_view account, std::string_view content,
                                  std::vector<AccountRoleInfo>& accountRoleList, std::vector<ServerInfo>& testServerList);
  static void ResetOrderZoneId() { OrderZoneId = 0; }
};

}  // namespace client
