// The readers of the update and server configuration files and of both server-list forms.
#include <charconv>
#include <stdexcept>

#include "ServerItemJson.h"
#include "core/DeviceLogger.h"
#include "core/scene/XmlElementParser.h"
#include "update/ServerConfigParams.h"
#include "update/ServerInfo.h"
#include "update/UpdateConfigParams.h"

#ifndef CLIENT_ANDROID_STORE_URL
#define CLIENT_ANDROID_STORE_URL ""
#endif
#ifndef CLIENT_IOS_STORE_URL
#define CLIENT_IOS_STORE_URL ""
#endif

namespace client {
namespace {

void LoadOrThrow(XmlElementParser& parser, std::string_view content) {
  std::string error;
  if (!parser.LoadXml(content, error)) throw std::runtime_error(error);
}

std::int32_t StrictInt32(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (attribute.empty()) throw std::runtime_error(std::string("missing attribute ") + name);
  const std::string_view text = attribute.value();
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error(std::string("attribute ") + name + " is not an integer: " + std::string(text));
  }
  return value;
}

// "true" in any letter case; anything else (also "yes" and "1") is false.
bool TrueWord(const pugi::xml_node& node, const char* name) {
  const std::string_view text = node.attribute(name).value();
  if (text.size() != 4) return false;
  constexpr std::string_view kTrue = "true";
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
  }
  return true;
}

}  // namespace

// ---- UpdateConfig ----

void UpdateConfigParams::DefaultValue() {
  UpdateServerUrl.clear();
  UpdateServerUrl2.clear();
  UpdateServerUrl3.clear();
  ClientServerUrl.clear();
}

bool UpdateConfigParams::ParseFromXmlString(std::string_view content, std::string_view strLocale) {
  XmlElementParser parser;
  try {
    LoadOrThrow(parser, content);
    for (const pugi::xml_node& locale : parser.ToXml().children()) {
      if (locale.type() != pugi::node_element || strLocale != locale.name()) continue;
      for (const pugi::xml_node& child : locale.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view tag = child.name();
        const std::string url = child.attribute("url").value();
        if (tag == "UpdateServer") UpdateServerUrl = url;
        else if (tag == "UpdateServer2") UpdateServerUrl2 = url;
        else if (tag == "UpdateServer3") UpdateServerUrl3 = url;
        else if (tag == "ClientServer") ClientServerUrl = url;
      }
    }
  } catch (const std::exception& error) {
    DeviceLogger::Instance().WriteLogFormat("Exception {0}", std::string(error.what()));
    return false;
  }
  parser.Clear();
  return true;
}

// ---- ServerConfig.xml ----

void ServerConfigParams::DefaultValue() {
  *this = ServerConfigParams{};
  PostType = "0";
  AndroidUrl = CLIENT_ANDROID_STORE_URL;
  IOSUrl = CLIENT_IOS_STORE_URL;
}

std::int32_t ServerConfigParams::GetPostType() const {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(PostType.data(), PostType.data() + PostType.size(), value);
  return error == std::errc() && end == PostType.data() + PostType.size() ? value : 0;
}

bool ServerConfigParams::ParseFromXmlString(std::string_view content) {
  // The tags and the fields they set, in the order of the file's documentation.
  static const std::pair<std::string_view, std::string ServerConfigParams::*> kFields[] = {
      {"DynamicServer", &ServerConfigParams::DynamicServerUrl},
      {"DynamicAccountRole", &ServerConfigParams::DynamicAccountRoleUrl},
      {"CustomPicUploadUrl", &ServerConfigParams::CustomPicUploadUrl},
      {"CustomPicDownloadUrl", &ServerConfigParams::CustomPicDownloadUrl},
      {"PurchaseVerifyUrl", &ServerConfigParams::PurchaseVerifyUrl},
      {"PostType", &ServerConfigParams::PostType},
      {"AndroidUrl", &ServerConfigParams::AndroidUrl},
      {"IOSUrl", &ServerConfigParams::IOSUrl},
      {"NoticeUrl", &ServerConfigParams::NoticeUrl},
  };
  XmlElementParser parser;
  try {
    LoadOrThrow(parser, content);
    const pugi::xml_node root = parser.ToXml();
    if (std::string_view(root.name()) == "ServerConfig") {
      for (const pugi::xml_node& child : root.children()) {
        for (const auto& [tag, field] : kFields) {
          if (tag == child.name()) this->*field = child.attribute("url").value();
        }
      }
    }
  } catch (const std::exception& error) {
    DeviceLogger::Instance().WriteLogFormat("Exception {0}", std::string(error.what()));
    return false;
  }
  parser.Clear();
  return true;
}

// ---- server lists ----

bool ServerInfo::ParseFromXmlString(std::string_view content, std::vector<ServerInfo>& serverList) {
  serverList.clear();
  XmlElementParser parser;
  try {
    LoadOrThrow(parser, content);
    const pugi::xml_node root = parser.ToXml();
    if (std::string_view(root.name()) != "ServerList") return false;
    for (const pugi::xml_node& server : root.children("Server")) {
      ServerInfo info;
      info.zoneId = StrictInt32(server, "zoneId");
      info.name = server.attribute("name").value();
      info.ip = server.attribute("ip").value();
      info.port = StrictInt32(server, "port");
      info.recommend = TrueWord(server, "recommend");
      info.show = TrueWord(server, "show");
      info.newFlag = TrueWord(server, "newFlag");
      info.roleCreateDisable = TrueWord(server, "roleCreateDisenable");
      serverList.push_back(std::move(info));
    }
  } catch (const std::exception& error) {
    DeviceLogger::Instance().WriteLogFormat("ServerInfo ParseFromXmlString Exception {0}", std::string(error.what()));
    return false;
  }
  parser.Clear();
  return true;
}

bool ServerInfo::ParseFromJsonString(std::string_view content, std::vector<ServerInfo>& serverList) {
  serverList.clear();
  try {
    const nlohmann::json document = nlohmann::json::parse(content);
    if (!document.is_object()) return false;
    const auto list = document.find("serverlist");
    if (list == document.end() || !list->is_array()) throw std::runtime_error("no serverlist");
    for (const nlohmann::json& item : *list) serverList.push_back(ServerInfoFromJson(item));
  } catch (const std::exception& error) {
    DeviceLogger::Instance().WriteLogFormat("ServerInfo ParseFromJsonString Exception {0}", std::string(error.what()));
    return false;
  }
  return true;
}

}  // namespace client
