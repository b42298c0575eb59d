// The crash-reporting hooks of the client. No crash reporter ships with this build, so they
// record nothing; the start-up chain and the scripts call them all the same.
#pragma once

#include <string_view>

namespace client {

class CLogReport {
 public:
  static void Init() {}
  static void ReportUserId(std::string_view /*userId*/) {}
  static void ReportRoleInfo(std::string_view /*info*/) {}
  static void Reset() {}
};

}  // namespace client
