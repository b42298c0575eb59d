/*
 * Keeps the Java singleton after the first fetch and fetches it again once the bridge's install
 * count has changed, so an object obtained through an earlier bridge is not handed out.
 */
#include "session/sdk/EngineJniWrapper.h"

#include <cstdint>

#include "platform/JavaBridge.h"

namespace client {

platform::JavaObject EngineJniWrapper::Instance() {
  struct Kept {
    bool fetched = false;
    std::uint64_t install = 0;
    platform::JavaObject object;
  };
  static Kept kept;
  const std::uint64_t install = platform::JavaBridge::InstallCount();
  if (!kept.fetched || kept.install != install) {
    kept.object = platform::JavaBridge::Current().CallObject(kJavaClass, "Instance");
    kept.fetched = true;
    kept.install = install;
  }
  return kept.object;
}

}  // namespace client
