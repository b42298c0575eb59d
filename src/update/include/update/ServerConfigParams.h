// The addresses of the login-side services, the store pages and the purchase settings, as the
// client configuration server's "ServerConfig.xml" gives them (root "ServerConfig", one child per
// setting with its value in "url").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace client {

class ServerConfigParams {
 public:
  void DefaultValue();
  // True also when the root is not "ServerConfig" (the defaults stay); false for text that does
  // not read as XML (logged to the device log), keeping what was set before.
  bool ParseFromXmlString(std::string_view content);

  const std::string& GetDynamicServerUrl() const { return DynamicServerUrl; }
  const std::string& GetDynamicAccountRoleUrl() const { return DynamicAccountRoleUrl; }
  const std::string& GetCustomPicUploadUrl() const { return CustomPicUploadUrl; }
  const std::string& GetCustomPicDownloadUrl() const { return CustomPicDownloadUrl; }
  const std::string& GetPurchaseVerifyUrl() const { return PurchaseVerifyUrl; }
  const std::string& GetAndroidUrl() const { return AndroidUrl; }
  const std::string& GetIOSUrl() const { return IOSUrl; }
  const std::string& GetNoticeUrl() const { return NoticeUrl; }
  // `PostType` as a decimal integer, 0 when it is not one.
  std::int32_t GetPostType() const;

  std::string DynamicServerUrl;
  std::string DynamicAccountRoleUrl;
  std::string CustomPicUploadUrl;
  std::string CustomPicDownloadUrl;
  std::string PurchaseVerifyUrl;
  std::string PostType;
  std::string AndroidUrl;
  std::string IOSUrl;
  std::string NoticeUrl;
};

}  // namespace client
