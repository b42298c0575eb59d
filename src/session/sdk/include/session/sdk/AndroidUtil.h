// The launcher's Java classes as the client calls them on Android: screen facts, permissions,
// clipboard, pickers, restart and memory figures. Each call goes through the installed Java
// bridge and blocks until it answers; a failed Java call raises platform::JavaException to the
// caller, as the scripts expect an error from a broken launcher rather than a made-up value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace client {

class AndroidUtil {
 public:
  static constexpr std::int32_t CODE_RECORD_AUDIO = 0;
  static constexpr std::int32_t CODE_GET_ACCOUNTS = 1;
  static constexpr std::int32_t CODE_READ_PHONE_STATE = 2;
  static constexpr std::int32_t CODE_CALL_PHONE = 3;
  static constexpr std::int32_t CODE_CAMERA = 4;
  static constexpr std::int32_t CODE_ACCESS_FINE_LOCATION = 5;
  static constexpr std::int32_t CODE_ACCESS_COARSE_LOCATION = 6;
  static constexpr std::int32_t CODE_READ_EXTERNAL_STORAGE = 7;
  static constexpr std::int32_t CODE_WRITE_EXTERNAL_STORAGE = 8;

  static constexpr const char* kWrapperClass = "com.velmarstudio.applauncher.AndroidWrapper";
  static constexpr const char* kClipboardClass = "com.velmarstudio.applauncher.Clipboard";
  static constexpr const char* kOpenUdidClass = "com.velmarstudio.applauncher.OpenUDID";
  static constexpr const char* kScreenClass = "com.velmarstudio.applauncher.Screen";
  static constexpr const char* kMainActivityClass = "com.velmarstudio.quen1.MainActivity";
  static constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";
  static constexpr const char* kEnvironmentClass = "android.os.Environment";

  // Pages of a local file or a script run in the page's context are never opened; every other
  // scheme (web, store, mail, telephone) is.
  static bool UrlIsOpenable(std::string_view url);

  static void OpenUrl(const std::string& url);
  static std::int64_t CopyAssetFileToPath(const std::string& relativeFileName, const std::string& sourceDir,
                                          const std::string& destDir);
  static void CopyTextToClipboard(const std::string& text);
  static std::string GetOpenUDID();
  static bool HasNotchInScreen();
  static bool IgnoreNotchScreen();
  static float GetNotchHeight();
  static float GetDensity();
  static float GetDpi();
  static float GetDpiX();
  static float GetDpiY();
  static float GetWidth();
  static float GetHeight();
  // Lower-cased, without the '-' and ':' separators.
  static std::string GetMACString();
  static bool OpenCamera();
  static bool OpenPhoto();
  static bool SavePhoto(const std::string& path);
  static void DoRestartImmediate();
  // On the desktop the client quits through its normal path and the program starts itself again
  // `ms` after the quit (the program's main does it: RestartRequestedMs).
  static void DoRestart(std::int32_t ms);
  // What the launcher does for CopyAssetFileToPath, done on this machine: the packaged file
  // (relative to the streaming assets) copied through a ".part" file; bytes copied or -1.
  static std::int64_t CopyPackagedFileHere(const std::string& relativeFileName, const std::string& sourceDir,
                                           const std::string& destDir);
  // The delay of a restart asked for on the desktop, or -1.
  static std::int32_t RestartRequestedMs();
  static void ClearRestartRequest();
  static void RequestPermission(std::int32_t code);
  static bool HasPermission(std::int32_t code);
  static void RequestVideoPermission();
  // Record audio, camera and storage, asked in that order, stopping at the first refusal.
  static bool HasVideoPermission();
  static std::int32_t GetTotalPss();
  static std::string GetMemotryStats();
  static std::string GetSDCardDir();
  // The Java answer, or "BlueStacks" when the card holds the data folder of one of that
  // emulator's apps (their package ids are a setting, empty unless configured).
  static std::string GetEmulatorName();
  static void SetEmulatorPackageIds(std::vector<std::string> packageIds);
  static bool ExistDirOnSDCard(const std::string& dirName);
  static std::string GetOBBDir();
  static bool IsAppLowMemory(float lowMemPercent);
  // The versionCode of the application's package (getPackageManager().getPackageInfo(identifier,
  // 0) of the activity).
  static std::int32_t GetBundleVersionCode();
  // Whether the external storage state is "mounted".
  static bool IsExternalStorageMounted();
  // The operating-system text up to its first '/', blanks trimmed; no Java call.
  static std::string GetSysVersion(std::string_view operatingSystem);
};

}  // namespace client
