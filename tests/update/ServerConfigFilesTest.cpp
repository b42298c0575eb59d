#include <gtest/gtest.h>

#include <filesystem>

#include "core/DeviceLogger.h"

#include <string>
#include <vector>

#include "update/ServerConfigParams.h"
#include "update/ServerInfo.h"
#include "update/UpdateConfigParams.h"

namespace client {
namespace {

// The readers' device-log lines go to a scratch folder, not into the folder the tests run in.
[[maybe_unused]] const bool kDeviceLogAside = [] {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "client-update-tests-devicelog";
  std::filesystem::create_directories(folder);
  DeviceLogger::SetPersistentDataDirectory(folder);
  return true;
}();

TEST(UpdateConfigParamsTest, OnlyTheExactLocaleElementIsRead) {
  const std::string text = R"(<UpdateConfig>
      <CN><UpdateServer url="upper"/></CN>
      <cn><UpdateServer url="u1"/><UpdateServer2 url="u2"/><UpdateServer3/><ClientServer url="c"/><Other url="x"/></cn>
      <cn><UpdateServer3 url="u3"/></cn>
      <tw><UpdateServer url="tw"/></tw></UpdateConfig>)";
  const struct {
    const char* locale;
    const char* server1;
    const char* server2;
    const char* server3;
    const char* client;
  } cases[] = {
      {"cn", "u1", "u2", "u3", "c"},   // later matching elements add to earlier ones
      {"tw", "tw", "", "", ""},
      {"CN", "upper", "", "", ""},
      {"kr", "", "", "", ""},          // no element for the locale: four empty addresses
  };
  for (const auto& c : cases) {
    UpdateConfigParams params;
    params.DefaultValue();
    EXPECT_TRUE(params.ParseFromXmlString(text, c.locale));
    EXPECT_EQ(params.GetUpdateServerUrl(), c.server1) << c.locale;
    EXPECT_EQ(params.GetUpdateServerUrl2(), c.server2) << c.locale;
    EXPECT_EQ(params.GetUpdateServerUrl3(), c.server3) << c.locale;
    EXPECT_EQ(params.GetClientServerUrl(), c.client) << c.locale;
  }
  UpdateConfigParams broken;
  broken.DefaultValue();
  EXPECT_FALSE(broken.ParseFromXmlString("<UpdateConfig><cn>", "cn"));
}

TEST(ServerConfigParamsTest, SettingsComeFromUrlUnderTheRightRoot) {
  ServerConfigParams params;
  params.DefaultValue();
  EXPECT_EQ(params.PostType, "0");
  EXPECT_FALSE(params.GetAndroidUrl().empty());
  EXPECT_FALSE(params.GetIOSUrl().empty());
  const std::string androidDefault = params.GetAndroidUrl();

  // A wrong root keeps the defaults and still counts as read.
  EXPECT_TRUE(params.ParseFromXmlString(R"(<Config><NoticeUrl url="n"/></Config>)"));
  EXPECT_EQ(params.GetNoticeUrl(), "");
  EXPECT_EQ(params.GetAndroidUrl(), androidDefault);

  EXPECT_TRUE(params.ParseFromXmlString(R"(<ServerConfig>
      <DynamicServer url="https://list.example/servers"/><DynamicAccountRole url="https://roles.example/?a="/>
      <CustomPicUploadUrl url="up/{0}"/><CustomPicDownloadUrl url="down/{0}/{1}"/><PurchaseVerifyUrl url="pv"/>
      <PostType url="2"/><AndroidUrl url="market"/><IOSUrl url="ios"/><NoticeUrl url="notice"/>
      <NoticeUrl value="not the attribute"/><Unknown url="x"/></ServerConfig>)"));
  EXPECT_EQ(params.GetDynamicServerUrl(), "https://list.example/servers");
  EXPECT_EQ(params.GetDynamicAccountRoleUrl(), "https://roles.example/?a=");
  EXPECT_EQ(params.GetCustomPicUploadUrl(), "up/{0}");
  EXPECT_EQ(params.GetCustomPicDownloadUrl(), "down/{0}/{1}");
  EXPECT_EQ(params.GetPurchaseVerifyUrl(), "pv");
  EXPECT_EQ(params.GetPostType(), 2);
  EXPECT_EQ(params.GetAndroidUrl(), "market");
  EXPECT_EQ(params.GetIOSUrl(), "ios");
  // The later element without "url" sets the empty text.
  EXPECT_EQ(params.GetNoticeUrl(), "");

  for (const char* postType : {"", "two", "2x", "99999999999"}) {
    params.PostType = postType;
    EXPECT_EQ(params.GetPostType(), 0) << postType;
  }
  // Malformed text: an error, and what was read before stays.
  EXPECT_FALSE(params.ParseFromXmlString("<ServerConfig><NoticeUrl"));
  EXPECT_EQ(params.GetIOSUrl(), "ios");
}

TEST(ServerInfoTest, XmlListReadsZonesUntilAMalformedOne) {
  std::vector<ServerInfo> list{ServerInfo{}};
  ASSERT_TRUE(ServerInfo::ParseFromXmlString(R"(<ServerList>
      <Server zoneId="1" name="A" ip="10.0.0.1" port="7001" recommend="True" show="yes" newFlag="TRUE" roleCreateDisenable="false"/>
      <Other zoneId="x"/>
      <Server zoneId="2" name="B" ip="b.example" port="7002" show="true" roleCreateDisenable="tRuE"/>
    </ServerList>)", list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "A");
  EXPECT_EQ(list[0].ip, "10.0.0.1");
  EXPECT_EQ(list[0].port, 7001);
  EXPECT_EQ(list[0].zoneId, 1);
  EXPECT_TRUE(list[0].recommend);
  EXPECT_FALSE(list[0].show);
  EXPECT_TRUE(list[0].newFlag);
  EXPECT_FALSE(list[0].roleCreateDisable);
  EXPECT_EQ(list[0].state, 0);
  EXPECT_TRUE(list[1].show);
  EXPECT_TRUE(list[1].roleCreateDisable);

  const struct {
    const char* name;
    const char* text;
    bool answer;
    std::size_t kept;
  } cases[] = {
      {"missing port", R"(<ServerList><Server zoneId="1" port="1"/><Server zoneId="2"/><Server zoneId="3" port="3"/></ServerList>)", false, 1},
      {"port not an integer", R"(<ServerList><Server zoneId="1" port="70 01"/></ServerList>)", false, 0},
      {"zone beyond 32 bits", R"(<ServerList><Server zoneId="4294967296" port="1"/></ServerList>)", false, 0},
      {"wrong root", R"(<Servers><Server zoneId="1" port="1"/></Servers>)", false, 0},
      {"not XML", "<ServerList", false, 0},
      {"empty list", "<ServerList/>", true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerInfo::ParseFromXmlString(c.text, list), c.answer) << c.name;
    EXPECT_EQ(list.size(), c.kept) << c.name;
  }
}

TEST(ServerInfoTest, JsonListMapsMembersByNameWithDefaults) {
  std::vector<ServerInfo> list;
  ASSERT_TRUE(ServerInfo::ParseFromJsonString(R"({"serverlist":[
      {"zoneId":5,"zoneName":"Five","ip":"10.0.0.5","port":7005,"recommend":true,"show":true,"state":2,"newFlag":true,"roleCreateDisenable":true},
      {"zoneId":6,"zoneName":"Six","ip":"10.0.0.6","port":7006,"show":true}]})", list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Five");
  EXPECT_EQ(list[0].state, 2);
  EXPECT_TRUE(list[0].roleCreateDisable);
  EXPECT_EQ(list[1].state, 0);
  EXPECT_FALSE(list[1].recommend);

  const struct {
    const char* name;
    const char* text;
    bool answer;
    std::size_t kept;
  } cases[] = {
      {"empty array", R"({"serverlist":[]})", true, 0},
      {"no serverlist", R"({"servers":[]})", false, 0},
      {"not an object", R"([1,2])", false, 0},
      {"wrong member type keeps the earlier", R"({"serverlist":[{"zoneId":1},{"zoneId":"two"}]})", false, 1},
      {"not JSON", "{", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerInfo::ParseFromJsonString(c.text, list), c.answer) << c.name;
    EXPECT_EQ(list.size(), c.kept) << c.name;
  }
}

}  // namespace
}  // namespace client
