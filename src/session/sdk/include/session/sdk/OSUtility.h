// The device facts the scripts, the updater and start-up ask for, answered the same on every
// platform where they need no Java side: the expansion-file version code, the design resolution
// that keeps large screens from rendering more pixels than the art was made for, and server host
// resolution with a process-wide memory of the first address each host gave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct SystemInfo;
}

namespace client {

class OSUtility {
 public:
  // One resolution try: the addresses in the resolver's order, or an error text that ends the
  // tries (an unknown host, a dead resolver).
  struct ResolveAnswer {
    std::vector<std::string> addresses;
    std::string error;
  };
  using Resolver = std::function<ResolveAnswer(const std::string& host)>;

  struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
  };

  // a.b.c gives a*10,000,000 + b*10,000 + c*10; fewer parts or a part that is not a decimal
  // number gives 0. 64 bits, so a major version of 215 and above does not wrap negative.
  static std::int64_t ComputeVersionCode(std::string_view applicationVersion);

  // The resolution a screen of screenWidth x screenHeight renders at for the design size: the
  // design size widened or heightened to the screen's aspect and taken down to even numbers.
  // Nothing when the screen is not larger than the design.
  static std::optional<ScreenSize> DesignContentScale(int screenWidth, int screenHeight, int designWidth,
                                                      int designHeight);
  // Applies DesignContentScale to the engine's screen and writes the change to the device log.
  static void SetDesignContentScale(engine::SystemInfo& screen, int designWidth, int designHeight);

  // Bytes free to this user on the volume of `persistentDataPath`, where updates are written;
  // 0 when it cannot be measured, which the updater's disk check takes as "unknown".
  static std::int64_t GetFreeDiskSpace(const std::filesystem::path& persistentDataPath);

  // Resolves strHostName into strUrl (IPv6 in brackets) with up to nTryTimes tries; an address
  // literal needs none. When every try comes back empty or fails, the address the host gave
  // earlier in this process is answered.
  static bool DNSResolve(int nTryTimes, const std::string& strHostName, std::string& strUrl);
  // Null puts back the system resolver.
  static void SetResolver(Resolver resolver);
  static void ClearDNSCache();
};

}  // namespace client
