// The launcher's engine-side Java object (the answer of EngineJniWrapper.Instance()), fetched on
// first use and kept; the client holds it for the launcher's own calls and asks it nothing.
#pragma once

#include "platform/JavaValue.h"

namespace platform {
class JavaBridge;
}

namespace client {

class EngineJniWrapper {
 public:
  static constexpr const char* kJavaClass = "com.velmarstudio.applauncher.EngineJniWrapper";

  // The kept object; fetched again only when another Java bridge has been installed since.
  static platform::JavaObject Instance();
};

}  // namespace client
