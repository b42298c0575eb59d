/*
 * Passes screen, clipboard, permission, photo and device requests to Java classes through the
 * current JavaBridge and hands the answers back as C++ values. Calls that need the Android
 * activity get it in front of their own arguments from WithActivity; calls on the main activity
 * class go without it. Copying a packaged file and restarting first ask OnDesktop, and on the
 * desktop they are done in C++: the copy on disk, the restart as a stored delay followed by Quit.
 * That delay and the emulator package ids live in function-local statics, so the whole process
 * shares them.
 */
#include "session/sdk/AndroidUtil.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "engine/Engine.h"
#include "platform/DesktopJavaBridge.h"
#include "platform/JavaBridge.h"

namespace client {
namespace {

using platform::JavaArgs;
using platform::JavaBridge;

// Looked up on each call and not kept, so a request goes to whichever bridge is current at that
// moment.
JavaBridge& Java() { return JavaBridge::Current(); }

// The launcher's classes take the current activity as their first argument.
JavaArgs WithActivity(JavaArgs rest = {}) {
  // The caller's arguments move back by one: {url} becomes {activity, url}.
  rest.insert(rest.begin(), Java().CurrentActivity());
  return rest;
}

bool ScreenBool(const char* method) { return Java().CallBool(AndroidUtil::kScreenClass, method, WithActivity()); }
float ScreenFloat(const char* method) { return Java().CallFloat(AndroidUtil::kScreenClass, method, WithActivity()); }
const char* Main() { return AndroidUtil::kMainActivityClass; }

// A static inside the function is built on first use, so the list exists even for a caller that
// runs during static initialization.
std::vector<std::string>& EmulatorPackageIds() {
  static std::vector<std::string> ids;
  return ids;
}

// The desktop build has no launcher; what it must really do, it does itself.
bool OnDesktop() { return dynamic_cast<platform::DesktopJavaBridge*>(&Java()) != nullptr; }

// A packaged file named below its folder: relative, without "..", a drive or a NUL.
bool IsPackagedName(const std::string& name) {
  // The colon is looked for in the text because a POSIX path has no drives: there "C:x" would pass
  // the path checks below as a plain relative name.
  if (name.empty() || name.find('\0') != std::string::npos || name.find(':') != std::string::npos) return false;
  const std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes.
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

// The packaged files of the desktop build are the streaming assets on disk.
std::int64_t CopyPackagedFile(const std::string& relativeFileName, const std::string& sourceDir,
                              const std::string& destDir) {
  namespace fs = std::filesystem;
  // This must come before the joins below: joining a folder with an absolute path drops the folder
  // and keeps only the absolute path.
  if (!IsPackagedName(relativeFileName)) {
    NiloDebuger::LogErrorFormat("CopyAssetFileToPath refuses the file name '{0}'", relativeFileName);
    return -1;
  }
  fs::path source = fs::path(sourceDir) / relativeFileName;
  // A relative source folder is taken below the streaming assets: "cfg" and "a.txt" give cfg/a.txt
  // in there. With no engine the path stays relative to the working directory.
  if (source.is_relative()) {
    if (const engine::Engine* engine = engine::Engine::Current())
      source = engine->GetApplication().StreamingAssetsPath() / source;
  }
  const fs::path dest = fs::path(destDir) / relativeFileName;
  std::error_code error;
  fs::create_directories(dest.parent_path(), error);
  // A copy cut short must not leave a half file under the real name.
  fs::path partial = dest;
  // += extends the file name where / would add a level: "a.txt" becomes "a.txt.part" in the same
  // folder, so the rename below stays within one directory.
  partial += ".part";
  if (!fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error)) {
    // Logged before the clean-up, because remove writes its own result into the same error
    // variable.
    NiloDebuger::LogErrorFormat("CopyAssetFileToPath {0} failed: {1}", source.string(), error.message());
    fs::remove(partial, error);
    return -1;
  }
  fs::rename(partial, dest, error);
  if (error) {
    NiloDebuger::LogErrorFormat("CopyAssetFileToPath {0} failed: {1}", dest.string(), error.message());
    fs::remove(partial, error);
    return -1;
  }
  // The result is the size of the finished copy, so 0 means an empty file was copied and -1 means
  // a failure.
  const auto size = fs::file_size(dest, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

// -1 means that no restart was asked for; a request is stored as 0 or more.
std::int32_t& DesktopRestartMs() {
  static std::int32_t ms = -1;
  return ms;
}

}  // namespace

bool AndroidUtil::UrlIsOpenable(std::string_view url) {
  // Browsers skip leading blanks and control characters before the scheme, so the check does too.
  while (!url.empty() && static_cast<unsigned char>(url.front()) <= ' ') url.remove_prefix(1);
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return true;
  std::string scheme(url.substr(0, colon));
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme != "file" && scheme != "javascript";
}

void AndroidUtil::OpenUrl(const std::string& url) {
  if (!UrlIsOpenable(url)) {
    NiloDebuger::LogErrorFormat("OpenUrl refuses a local file or script address: {0}", url);
    return;
  }
  // The check trims only its own view, so Java receives the address exactly as the caller gave it,
  // leading blanks included.
  Java().CallVoid(kWrapperClass, "OpenUrl", WithActivity({url}));
}

std::int64_t AndroidUtil::CopyAssetFileToPath(const std::string& relativeFileName, const std::string& sourceDir,
                                              const std::string& destDir) {
  if (OnDesktop()) return CopyPackagedFile(relativeFileName, sourceDir, destDir);
  return Java().CallLong(kWrapperClass, "CopyAssetFileToPath", WithActivity({relativeFileName, sourceDir, destDir}));
}

void AndroidUtil::CopyTextToClipboard(const std::string& text) {
  Java().CallVoid(kClipboardClass, "CopyTextToClipboard", WithActivity({text}));
}

std::string AndroidUtil::GetOpenUDID() { return Java().CallString(kOpenUdidClass, "GetOpenUDID", WithActivity()); }

bool AndroidUtil::HasNotchInScreen() { return ScreenBool("HasNotchInScreen"); }
bool AndroidUtil::IgnoreNotchScreen() { return ScreenBool("IgnoreNotchScreen"); }
float AndroidUtil::GetNotchHeight() { return ScreenFloat("GetNotchHeight"); }
float AndroidUtil::GetDensity() { return ScreenFloat("GetDensity"); }
float AndroidUtil::GetDpi() { return ScreenFloat("GetDpi"); }
float AndroidUtil::GetDpiX() { return ScreenFloat("GetDpiX"); }
float AndroidUtil::GetDpiY() { return ScreenFloat("GetDpiY"); }
float AndroidUtil::GetWidth() { return ScreenFloat("GetWidth"); }
float AndroidUtil::GetHeight() { return ScreenFloat("GetHeight"); }

std::string AndroidUtil::GetMACString() {
  std::string mac = Java().CallString(Main(), "getMAC");
  // Separators go and letters become lower case, so "AA:BB-CC" and "aabbcc" compare equal. An
  // empty answer stays empty.
  std::erase_if(mac, [](char c) { return c == '-' || c == ':'; });
  std::transform(mac.begin(), mac.end(), mac.begin(), [](unsigned char c) { return std::tolower(c); });
  return mac;
}

bool AndroidUtil::OpenCamera() { return Java().CallBool(Main(), "TakeCamera"); }
bool AndroidUtil::OpenPhoto() { return Java().CallBool(Main(), "TakePhoto"); }
bool AndroidUtil::SavePhoto(const std::string& path) { return Java().CallBool(Main(), "SavePhoto", {path}); }
// Runs the disk copy whichever bridge is current, without the OnDesktop test of
// CopyAssetFileToPath; the name check and the -1 on failure are the same.
std::int64_t AndroidUtil::CopyPackagedFileHere(const std::string& relativeFileName, const std::string& sourceDir,
                                               const std::string& destDir) {
  return CopyPackagedFile(relativeFileName, sourceDir, destDir);
}

std::int32_t AndroidUtil::RestartRequestedMs() { return DesktopRestartMs(); }
void AndroidUtil::ClearRestartRequest() { DesktopRestartMs() = -1; }
void AndroidUtil::DoRestartImmediate() { Java().CallVoid(Main(), "DoRestartImmediate"); }
void AndroidUtil::DoRestart(std::int32_t ms) {
  if (OnDesktop()) {
    NiloDebuger::LogFormat("DoRestart: restart requested in {0} ms", ms);
    // A negative delay is stored as 0, since -1 would read as no request. It is stored before
    // Quit, so code that runs on quitting already finds it.
    DesktopRestartMs() = ms < 0 ? 0 : ms;
    if (engine::Engine* engine = engine::Engine::Current()) engine->GetApplication().Quit();
    return;
  }
  Java().CallVoid(Main(), "DoRestart", {ms});
}
void AndroidUtil::RequestPermission(std::int32_t code) { Java().CallVoid(Main(), "requestPermission", {code}); }
bool AndroidUtil::HasPermission(std::int32_t code) { return Java().CallBool(Main(), "hasPermission", {code}); }
void AndroidUtil::RequestVideoPermission() { Java().CallVoid(Main(), "requestVideoPermission"); }

// True only when all three permissions are held; the first one missing ends the questions to Java.
bool AndroidUtil::HasVideoPermission() {
  return HasPermission(CODE_RECORD_AUDIO) && HasPermission(CODE_CAMERA) && HasPermission(CODE_WRITE_EXTERNAL_STORAGE);
}

std::int32_t AndroidUtil::GetTotalPss() { return Java().CallInt(Main(), "getTotalPss"); }
std::string AndroidUtil::GetMemotryStats() { return Java().CallString(Main(), "getMemotryStats"); }
std::string AndroidUtil::GetSDCardDir() { return Java().CallString(Main(), "getSDCardDir"); }

// A name from Java wins. Only when it is empty are the package ids tried, by looking for their
// data folders on the SD card.
std::string AndroidUtil::GetEmulatorName() {
  const std::string name = Java().CallString(Main(), "getEmulatorName");
  if (!name.empty()) return name;
  for (const std::string& id : EmulatorPackageIds()) {
    // An empty id is skipped because it would test "/Android/data/" itself, which says nothing
    // about any one package.
    if (!id.empty() && ExistDirOnSDCard("/Android/data/" + id)) return "BlueStacks";
  }
  return name;
}

// Replaces the whole list; an empty list leaves GetEmulatorName with Java's answer alone.
void AndroidUtil::SetEmulatorPackageIds(std::vector<std::string> packageIds) {
  EmulatorPackageIds() = std::move(packageIds);
}

// The two texts are joined as they are, so dirName must begin with a slash. An empty card path is
// answered with false first, or dirName would be looked up from the file system's root. The error
// code keeps an unreadable path from throwing.
bool AndroidUtil::ExistDirOnSDCard(const std::string& dirName) {
  const std::string card = GetSDCardDir();
  if (card.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(card + dirName, ec);
}

std::string AndroidUtil::GetOBBDir() { return Java().CallString(Main(), "getOBBDir"); }

bool AndroidUtil::IsAppLowMemory(float lowMemPercent) {
  return Java().CallBool(Main(), "isAppLowMemory", {lowMemPercent});
}

// Without an engine the identifier sent is empty. The 0 after it is the flags argument of
// Android's getPackageInfo, which asks for no extra details.
std::int32_t AndroidUtil::GetBundleVersionCode() {
  const engine::Engine* engine = engine::Engine::Current();
  const std::string identifier = engine != nullptr ? engine->GetApplication().Identifier() : std::string();
  // The package manager's answer is read field by field on the Java side: versionCode of the
  // package info of the application's identifier.
  return Java().CallInt(kPackageManagerClass, "getPackageInfo.versionCode", WithActivity({identifier, std::int32_t{0}}));
}

// The comparison is exact, so Android's read-only state, "mounted_ro", counts as not mounted.
bool AndroidUtil::IsExternalStorageMounted() {
  return Java().CallString(kEnvironmentClass, "getExternalStorageState") == "mounted";
}

// Keeps what stands before the first slash: "Android OS 9 / API-28" gives "Android OS 9". Without
// a slash find returns npos and substr keeps the whole text.
std::string AndroidUtil::GetSysVersion(std::string_view operatingSystem) {
  return std::string(ConfigValueParse::Trim(operatingSystem.substr(0, operatingSystem.find('/'))));
}

}  // namespace client
