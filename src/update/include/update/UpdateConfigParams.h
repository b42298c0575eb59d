// Where the update servers and the client configuration server are, per locale: the packaged
// text "UpdateConfig", one element per locale word whose children carry "url".
#pragma once

#include <string>
#include <string_view>

namespace client {

class UpdateConfigParams {
 public:
  void DefaultValue();
  // Always true except for text that does not read as XML (logged to the device log).
  bool ParseFromXmlString(std::string_view content, std::string_view strLocale);

  const std::string& GetUpdateServerUrl() const { return UpdateServerUrl; }
  const std::string& GetUpdateServerUrl2() const { return UpdateServerUrl2; }
  const std::string& GetUpdateServerUrl3() const { return UpdateServerUrl3; }
  const std::string& GetClientServerUrl() const { return ClientServerUrl; }

  std::string UpdateServerUrl;
  std::string UpdateServerUrl2;
  std::string UpdateServerUrl3;
  std::string ClientServerUrl;
};

}  // namespace client
