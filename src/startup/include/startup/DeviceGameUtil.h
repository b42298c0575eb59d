// The scripts' GameUtil functions of the build constants, the device facts and permissions, the
// memory figures, the stored music volume, host resolution, web links, the clipboard, the
// client's folders and versions, the screen size, the log reporter, network and battery, and the
// developer's test post: binder rows over the device services and the start-up component.
#pragma once

#include <map>
#include <span>
#include <string>

#include "scripting/LuaScriptMgr.h"

namespace client {

class DeviceGameUtil {
 public:
  static std::span<const LuaMethod> Rows();

  // The answer text of an HTTP form post (keys and values percent-encoded, joined as a=1&b=2 in
  // the map's order), or "ERROR: ..." when the transfer fails; waits at most 4 s. The host's
  // address is resolved first and pinned, so the URL and the TLS check keep the host name.
  static std::string Post2(const std::string& url, const std::map<std::string, std::string>& form);
  // The same post with the answer and the reason of a failure apart: what `OSUtility.Post` uses.
  static bool PostForm(const std::string& url, const std::map<std::string, std::string>& form, std::string& answer,
                       std::string& error);
  // The host of the purchase-verification test service that `GameUtil.Test` posts to; a build
  // setting, empty unless a developer sets one, in which case nothing is posted.
  static inline std::string TestVerifyHost;
};

}  // namespace client
