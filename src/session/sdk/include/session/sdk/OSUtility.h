// The device facts and actions the scripts, the updater and start-up ask for. On Android they go
// to the launcher through AndroidUtil; the desktop build answers from the process and the system
// (permissions granted, an in-process clipboard, /proc memory figures, pages logged instead of
// opened). Answered the same everywhere: the expansion-file version code, the design resolution
// that keeps large screens from rendering more pixels than the art was made for, and server host
// resolution with a process-wide memory of the first address each host gave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

  // Whether the Android paths are taken: the engine runs as the Android player.
  static bool OnAndroid();

  static void OpenUrl(const std::string& url);
  static void CopyTextToClipboard(const std::string& text);
  // The desktop's in-process clipboard (empty on Android, whose clipboard is the device's).
  static std::string ClipboardText();
  static std::string GetOBBDir();
  // The application's proportional set size in kB.
  static std::int32_t GetTotalPss();
  static std::string GetEmulatorName();
  static bool ExistDirOnSDCard(const std::string& dirName);
  // Whether the memory still available is below `percent` of the device's.
  static bool IsAppLowMemory(float percent);
  static std::string GetMemotryStats();
  static std::string GetResponseDeviceString();
  static std::string GetResponseOSVersionString();
  // Lower case, without separators; empty when the device has no network hardware address.
  static std::string GetResponseMACString();
  // The launcher's device id, or the engine's when the launcher answers none.
  static std::string GetOpenUDID();
  static bool IsNetAvailable();
  static bool IsWifi();
  static std::int64_t GetVirtualMemoryUsedSize();
  static std::int64_t GetPhysMemoryUsedSize();
  static bool HasRecordAudioPermission();
  static void RequestRecordAudioPermission();
  static bool HasCameraPermission();
  static void RequestCameraPermission();
  static bool HasPhotoPermission();
  static void RequestPhotoPermission();
  static bool HasVideoPermission();
  static void RequestVideoPermission();
  static bool IsMicrophoneAvailable() { return false; }
  // Whether the device has mounted external storage; a desktop has no card.
  static bool IsHaveSDCard();
  // The native library's millisecond clock (only differences mean anything).
  static std::int64_t GetMilliSecond();
  // "CN" when the device's language is Chinese or simplified Chinese, else "TW".
  static std::string GetSystemLanguageCode();
  static std::string SystemLanguageCode(std::string_view systemLanguage);
  // The client shows no native alert and leaves the audio session as the system sets it.
  static void ShowAlertView(std::string_view /*title*/, std::string_view /*content*/) {}
  static void SetAudioAmbient() {}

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
  // The same on the running engine's screen; nothing without an engine.
  static void SetDesignContentScale(int designWidth, int designHeight);

  // Bytes free to this user on the volume of `persistentDataPath`, where updates are written;
  // 0 when it cannot be measured, which the updater's disk check takes as "unknown".
  static std::int64_t GetFreeDiskSpace(const std::filesystem::path& persistentDataPath);

  // Resolves strHostName into strUrl (IPv6 in brackets) with up to nTryTimes tries; an address
  // literal needs none. When every try comes back empty or fails, the address the host gave
  // earlier in this process is answered.
  static bool DNSResolve(int nTryTimes, const std::string& strHostName, std::string& strUrl);
  // Null puts back the system resolver.
  static void SetResolver(Resolver resolver);

  // Carries out a form post: true with the answer text, or false with the reason. Start-up installs
  // the updater's downloader here, which sits above this layer.
  using FormPoster = std::function<bool(const std::string& url, const std::map<std::string, std::string>& fields,
                                        std::string& answer, std::string& error)>;
  static void SetFormPoster(FormPoster poster);
  // A blocking form post of `fields`; the answer text, or "" with a logged error when there is no
  // poster or the transfer fails, so a failure never reads as a server's answer.
  static std::string Post(const std::string& url, const std::map<std::string, std::string>& fields);
  static void ClearDNSCache();
};

}  // namespace client
