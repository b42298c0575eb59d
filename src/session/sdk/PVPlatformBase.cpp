#include "session/sdk/PVPlatformBase.h"

#include <map>

#include "core/NiloDebuger.h"
#include "platform/JavaBridge.h"
#include "session/sdk/AndroidUtil.h"
#include "session/sdk/PVSorrel.h"

namespace client::SDK {
namespace {

std::unique_ptr<PVPlatformBase>& Instance() {
  static std::unique_ptr<PVPlatformBase> instance;
  return instance;
}

// Invalid UTF-8 from a script is replaced rather than thrown on: an upload never fails on a name.
std::string Dump(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string ToString(PLATFORM_TYPE type) {
  switch (type) {
    case PLATFORM_ANY: return "PLATFORM_ANY";
    case PLATFORM_MIRAB_IOS: return "PLATFORM_MIRAB_IOS";
    case PLATFORM_MIRAB_ANDROID: return "PLATFORM_MIRAB_ANDROID";
    case PLATFORM_DULVANE_IOS: return "PLATFORM_DULVANE_IOS";
    case PLATFORM_DULVANE_ANDROID: return "PLATFORM_DULVANE_ANDROID";
    case PLATFORM_PARVEL_IOS: return "PLATFORM_PARVEL_IOS";
    case PLATFORM_PARVEL_ANDROID: return "PLATFORM_PARVEL_ANDROID";
    case PLATFORM_SORREL_IOS: return "PLATFORM_SORREL_IOS";
    case PLATFORM_SORREL_ANDROID: return "PLATFORM_SORREL_ANDROID";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

ROLE_INFO::ROLE_INFO(std::int32_t sendType_, std::int32_t playerId_, std::string roleName_, std::int32_t roleLevel_,
                     std::int32_t vipLevel_, std::int32_t serverId_, std::string serverName_, std::string laborUnion_,
                     double roleCreateTime_, double roleLevelMTime_)
    : sendType(sendType_),
      playerId(playerId_),
      roleName(std::move(roleName_)),
      roleLevel(roleLevel_),
      vipLevel(vipLevel_),
      serverId(serverId_),
      serverName(std::move(serverName_)),
      laborUnion(std::move(laborUnion_)),
      roleCreateTime(roleCreateTime_),
      roleLevelMTime(roleLevelMTime_) {}

std::string ROLE_INFO::ToJson() const {
  nlohmann::ordered_json json;
  json["sendType"] = sendType;
  json["playerId"] = playerId;
  json["roleName"] = roleName;
  json["roleLevel"] = roleLevel;
  json["vipLevel"] = vipLevel;
  json["serverId"] = serverId;
  json["serverName"] = serverName;
  json["laborUnion"] = laborUnion;
  json["roleCreateTime"] = roleCreateTime;
  json["roleLevelMTime"] = roleLevelMTime;
  return Dump(json);
}

AccountManager& AccountManager::Instance() {
  static AccountManager manager;
  return manager;
}

BaseEventProperties::BaseEventProperties() {
  try {
    devModelId = AndroidUtil::GetOpenUDID();
  } catch (const platform::JavaException& error) {
    // The event still goes out; the analytics then see it without a device.
    NiloDebuger::LogErrorFormat("The device id for an event cannot be read: {0}", error.what());
  }
}

std::string BaseEventProperties::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  Write(json);
  return Dump(json);
}

void LoginSDKSuccessEventProperties::Reset() {
  BaseEventProperties::Reset();
  uid.clear();
}
void LoginSDKSuccessEventProperties::Write(nlohmann::ordered_json& out) const {
  BaseEventProperties::Write(out);
  out["uid"] = uid;
}

void LoginServerSuccessEventProperties::Reset() {
  BaseEventProperties::Reset();
  uid.clear();
}
void LoginServerSuccessEventProperties::Write(nlohmann::ordered_json& out) const {
  BaseEventProperties::Write(out);
  out["uid"] = uid;
}

void LoginGameSuccessEventProperties::Reset() {
  BaseEventProperties::Reset();
  gameWorld.clear();
  playerLv = 0;
}
void LoginGameSuccessEventProperties::Write(nlohmann::ordered_json& out) const {
  BaseEventProperties::Write(out);
  out["gameWorld"] = gameWorld;
  out["playerLv"] = playerLv;
}

void TaskStartEventProperties::Reset() {
  BaseEventProperties::Reset();
  gameWorld.clear();
  taskid.clear();
  action.clear();
  playerLv = 0;
}
void TaskStartEventProperties::Write(nlohmann::ordered_json& out) const {
  BaseEventProperties::Write(out);
  out["gameWorld"] = gameWorld;
  out["taskid"] = taskid;
  out["action"] = action;
  out["playerLv"] = playerLv;
}

PVPlatformBase& PVPlatformBase::ShareInstance() {
  std::unique_ptr<PVPlatformBase>& instance = Instance();
  if (!instance) instance = std::make_unique<PVSorrel>();
  return *instance;
}

std::unique_ptr<PVPlatformBase> PVPlatformBase::ReplaceInstance(std::unique_ptr<PVPlatformBase> instance) {
  std::unique_ptr<PVPlatformBase> old = std::move(Instance());
  Instance() = std::move(instance);
  return old;
}

std::string PVPlatformBase::GetPlatformAppKey() const {
  // The publisher gave no app keys for any platform.
  return "";
}

std::int32_t PVPlatformBase::GetPlatformAppId() const {
  static const std::map<PLATFORM_TYPE, std::int32_t> kAppIds = {{PLATFORM_MIRAB_IOS, 100001},
                                                                 {PLATFORM_MIRAB_ANDROID, 100002},
                                                                 {PLATFORM_PARVEL_IOS, 100003},
                                                                 {PLATFORM_PARVEL_ANDROID, 100004}};
  const auto found = kAppIds.find(GetPlatformType());
  return found != kAppIds.end() ? found->second : 0;
}

}  // namespace client::SDK
