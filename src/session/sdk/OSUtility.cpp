#include "session/sdk/OSUtility.h"

#include <sys/statvfs.h>

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "IpAddressText.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "nilo/Nilo.h"
#include "platform/JavaBridge.h"
#include "session/sdk/AndroidUtil.h"

namespace client {
namespace {

std::map<std::string, std::string>& DnsCaches() {
  static std::map<std::string, std::string> caches;  // _DicDNSCaches
  return caches;
}

OSUtility::ResolveAnswer SystemResolve(const std::string& host) {
  OSUtility::ResolveAnswer answer;
  asio::io_context context;
  asio::ip::tcp::resolver resolver(context);
  asio::error_code ec;
  const auto results = resolver.resolve(host, "", ec);
  if (ec) {
    answer.error = ec.message();
    return answer;
  }
  for (const auto& entry : results) answer.addresses.push_back(entry.endpoint().address().to_string());
  return answer;
}

OSUtility::Resolver& CurrentResolver() {
  static OSUtility::Resolver resolver = SystemResolve;
  return resolver;
}

// The form the session connects to: IPv4 as is, IPv6 bracketed once.
std::string FirstUsable(const std::vector<std::string>& addresses) {
  for (const std::string& text : addresses) {
    const auto address = ParseIpAddressText(text);
    if (!address) continue;
    if (address->is_v4()) return address->to_string();
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return text;
    return "[" + address->to_string() + "]";
  }
  return {};
}

std::string& DesktopClipboard() {
  static std::string text;
  return text;
}

// A "Name:   123 kB" line of a /proc status file, in kB; -1 when the file has no such line.
std::int64_t ProcKilobytes(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 || line[name.size()] != ':') continue;
    std::istringstream fields(line.substr(name.size() + 1));
    std::int64_t kb = -1;
    fields >> kb;
    return kb;
  }
  return -1;
}

std::int64_t ProcBytes(const char* file, std::string_view name) {
  const std::int64_t kb = ProcKilobytes(file, name);
  return kb < 0 ? 0 : kb * 1024;
}

// The address of the first network interface that is up and not the loopback, as Android's
// launcher gives it: lower case, separators removed.
std::string DesktopMacAddress() {
  std::error_code error;
  std::vector<std::filesystem::path> interfaces;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) interfaces.push_back(entry.path());
  std::sort(interfaces.begin(), interfaces.end());
  for (const auto& interface : interfaces) {
    if (interface.filename() == "lo") continue;
    std::ifstream in(interface / "address");
    std::string address;
    if (!std::getline(in, address)) continue;
    std::string packed;
    for (const char c : address) {
      if (c == ':' || c == '-') continue;
      packed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (!packed.empty() && packed.find_first_not_of('0') != std::string::npos) return packed;
  }
  return {};
}

const engine::SystemInfo* CurrentSystemInfo() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? &engine->GetSystemInfo() : nullptr;
}

// The Java runtime's memory figures, which the launcher has no wrapper for.
constexpr const char* kJavaRuntimeClass = "java.lang.Runtime";

bool ParsePart(std::string_view text, std::int64_t& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::int64_t OSUtility::ComputeVersionCode(std::string_view applicationVersion) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = applicationVersion.find('.', start);
    parts.push_back(applicationVersion.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  std::int64_t a = 0, b = 0, c = 0;
  if (parts.size() < 3 || !ParsePart(parts[0], a) || !ParsePart(parts[1], b) || !ParsePart(parts[2], c)) return 0;
  std::int64_t major = 0, minor = 0, patch = 0, code = 0;
  if (__builtin_mul_overflow(a, 10'000'000, &major) || __builtin_mul_overflow(b, 10'000, &minor) ||
      __builtin_mul_overflow(c, 10, &patch) || __builtin_add_overflow(major, minor, &code) ||
      __builtin_add_overflow(code, patch, &code)) {
    return 0;
  }
  return code;
}

std::optional<OSUtility::ScreenSize> OSUtility::DesignContentScale(int screenWidth, int screenHeight, int designWidth,
                                                                   int designHeight) {
  if (screenWidth <= designWidth && screenHeight <= designHeight) return std::nullopt;
  if (screenWidth <= 0 || screenHeight <= 0 || designWidth <= 0 || designHeight <= 0) return std::nullopt;
  const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  const float design = static_cast<float>(designWidth) / static_cast<float>(designHeight);
  if (design < aspect) {
    designWidth = static_cast<int>(std::floor(aspect * static_cast<float>(designHeight)));
  } else if (design > aspect) {
    designHeight = static_cast<int>(std::floor(static_cast<float>(designWidth) / aspect));
  }
  if (static_cast<float>(designWidth) / static_cast<float>(screenWidth) >= 1.0f) return std::nullopt;
  designWidth &= ~1;
  designHeight &= ~1;
  if (designWidth <= 0 || designHeight <= 0) return std::nullopt;
  return ScreenSize{designWidth, designHeight};
}

void OSUtility::SetDesignContentScale(engine::SystemInfo& screen, int designWidth, int designHeight) {
  const auto scaled = DesignContentScale(screen.screenWidth, screen.screenHeight, designWidth, designHeight);
  if (!scaled) return;
  const int fromWidth = screen.screenWidth;
  const int fromHeight = screen.screenHeight;
  screen.screenWidth = scaled->width;
  screen.screenHeight = scaled->height;
  DeviceLogger::Instance().WriteLogFormat("SetDesignContentScale Screen SetResolution: {0} {1} From Screen Size: {2} {3}...",
                                          scaled->width, scaled->height, fromWidth, fromHeight);
}

void OSUtility::SetDesignContentScale(int designWidth, int designHeight) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine != nullptr) SetDesignContentScale(engine->GetSystemInfo(), designWidth, designHeight);
}

bool OSUtility::IsHaveSDCard() { return OnAndroid() && AndroidUtil::IsExternalStorageMounted(); }

std::int64_t OSUtility::GetMilliSecond() { return nilo::NILO_GetMilliSecond(); }

std::string OSUtility::SystemLanguageCode(std::string_view systemLanguage) {
  return systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified" ? "CN" : "TW";
}

std::string OSUtility::GetSystemLanguageCode() {
  engine::Engine* engine = engine::Engine::Current();
  return SystemLanguageCode(engine != nullptr ? engine->GetSystemInfo().systemLanguage : std::string_view());
}

bool OSUtility::OnAndroid() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr && engine->GetApplication().Platform() == engine::RuntimePlatform::Android;
}

void OSUtility::OpenUrl(const std::string& url) {
  if (OnAndroid()) {
    AndroidUtil::OpenUrl(url);
    return;
  }
  if (!AndroidUtil::UrlIsOpenable(url)) {
    NiloDebuger::LogErrorFormat("OpenUrl: refusing to open '{0}'", url);
    return;
  }
  // The desktop client opens nothing outside itself; the request is kept in the log.
  NiloDebuger::LogFormat("OpenUrl: {0}", url);
}

void OSUtility::CopyTextToClipboard(const std::string& text) {
  if (OnAndroid()) {
    AndroidUtil::CopyTextToClipboard(text);
    return;
  }
  DesktopClipboard() = text;
}

std::string OSUtility::ClipboardText() { return OnAndroid() ? std::string() : DesktopClipboard(); }

std::string OSUtility::GetOBBDir() { return OnAndroid() ? AndroidUtil::GetOBBDir() : std::string(); }

std::int32_t OSUtility::GetTotalPss() {
  if (OnAndroid()) return AndroidUtil::GetTotalPss();
  const std::int64_t kb = ProcKilobytes("/proc/self/smaps_rollup", "Pss");
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(kb, 0, INT32_MAX));
}

std::string OSUtility::GetEmulatorName() { return OnAndroid() ? AndroidUtil::GetEmulatorName() : std::string(); }

bool OSUtility::ExistDirOnSDCard(const std::string& dirName) {
  return OnAndroid() && AndroidUtil::ExistDirOnSDCard(dirName);
}

bool OSUtility::IsAppLowMemory(float percent) {
  if (OnAndroid()) return AndroidUtil::IsAppLowMemory(percent);
  const std::int64_t total = ProcKilobytes("/proc/meminfo", "MemTotal");
  const std::int64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable");
  if (total <= 0 || available < 0) return false;
  return static_cast<double>(available) * 100.0 / static_cast<double>(total) < percent;
}

std::string OSUtility::GetMemotryStats() {
  if (OnAndroid()) return AndroidUtil::GetMemotryStats();
  return "VmRSS: " + std::to_string(ProcBytes("/proc/self/status", "VmRSS") / 1024) + " kB, VmSize: " +
         std::to_string(ProcBytes("/proc/self/status", "VmSize") / 1024) + " kB, Pss: " +
         std::to_string(GetTotalPss()) + " kB";
}

std::string OSUtility::GetResponseDeviceString() {
  const engine::SystemInfo* info = CurrentSystemInfo();
  return info != nullptr ? info->deviceModel : std::string();
}

std::string OSUtility::GetResponseOSVersionString() {
  const engine::SystemInfo* info = CurrentSystemInfo();
  return info != nullptr ? AndroidUtil::GetSysVersion(info->operatingSystem) : std::string();
}

std::string OSUtility::GetResponseMACString() { return OnAndroid() ? AndroidUtil::GetMACString() : DesktopMacAddress(); }

std::string OSUtility::GetOpenUDID() {
  if (OnAndroid()) {
    std::string id = AndroidUtil::GetOpenUDID();
    if (!id.empty()) return id;
  }
  const engine::SystemInfo* info = CurrentSystemInfo();
  return info != nullptr ? info->deviceUniqueIdentifier : std::string();
}

bool OSUtility::IsNetAvailable() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr && engine->GetApplication().InternetReachability() != engine::NetworkReachability::NotReachable;
}

bool OSUtility::IsWifi() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr &&
         engine->GetApplication().InternetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::int64_t OSUtility::GetVirtualMemoryUsedSize() {
  if (OnAndroid()) return platform::JavaBridge::Current().CallLong(kJavaRuntimeClass, "totalMemory");
  return ProcBytes("/proc/self/status", "VmSize");
}

std::int64_t OSUtility::GetPhysMemoryUsedSize() {
  if (OnAndroid()) {
    platform::JavaBridge& java = platform::JavaBridge::Current();
    return java.CallLong(kJavaRuntimeClass, "totalMemory") - java.CallLong(kJavaRuntimeClass, "freeMemory");
  }
  return ProcBytes("/proc/self/status", "VmRSS");
}

// The desktop has no permission dialogs: everything the game asks for is granted.
bool OSUtility::HasRecordAudioPermission() {
  return !OnAndroid() || AndroidUtil::HasPermission(AndroidUtil::CODE_RECORD_AUDIO);
}
void OSUtility::RequestRecordAudioPermission() {
  if (OnAndroid()) AndroidUtil::RequestPermission(AndroidUtil::CODE_RECORD_AUDIO);
}
bool OSUtility::HasCameraPermission() { return !OnAndroid() || AndroidUtil::HasPermission(AndroidUtil::CODE_CAMERA); }
void OSUtility::RequestCameraPermission() {
  if (OnAndroid()) AndroidUtil::RequestPermission(AndroidUtil::CODE_CAMERA);
}
bool OSUtility::HasPhotoPermission() {
  return !OnAndroid() || AndroidUtil::HasPermission(AndroidUtil::CODE_WRITE_EXTERNAL_STORAGE);
}
void OSUtility::RequestPhotoPermission() {
  if (OnAndroid()) AndroidUtil::RequestPermission(AndroidUtil::CODE_WRITE_EXTERNAL_STORAGE);
}
bool OSUtility::HasVideoPermission() { return !OnAndroid() || AndroidUtil::HasVideoPermission(); }
void OSUtility::RequestVideoPermission() {
  if (OnAndroid()) AndroidUtil::RequestVideoPermission();
}

std::int64_t OSUtility::GetFreeDiskSpace(const std::filesystem::path& persistentDataPath) {
  struct statvfs volume {};
  if (persistentDataPath.empty() || ::statvfs(persistentDataPath.c_str(), &volume) != 0) {
    // The log facade drops warnings; lost or refused input still leaves a trace here.
    engine::Log::Warning(NiloText::FormatLocal(
        "GetFreeDiskSpace: cannot measure the volume of '{0}': {1}; answering 0 (unknown)", persistentDataPath.string(),
        persistentDataPath.empty() ? "no directory" : std::strerror(errno)));
    return 0;
  }
  const auto bytes = static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize;
  return static_cast<std::int64_t>(std::min<unsigned long long>(bytes, INT64_MAX));
}

bool OSUtility::DNSResolve(int nTryTimes, const std::string& strHostName, std::string& strUrl) {
  strUrl.clear();
  if (strHostName.empty()) return false;
  if (const auto literal = ParseIpAddressText(strHostName)) {
    strUrl = literal->to_string();
    return true;
  }
  auto& caches = DnsCaches();
  const int tries = std::max(1, nTryTimes);
  for (int i = 0; i < tries; ++i) {
    const ResolveAnswer answer = CurrentResolver()(strHostName);
    if (!answer.error.empty()) {
      NiloDebuger::LogWarningFormat("DNSResolve {0} failed: {1}", strHostName, answer.error);
      break;
    }
    std::string address = FirstUsable(answer.addresses);
    if (address.empty()) continue;
    // The first address a host gave stays for the whole run; the session keeps connecting there.
    caches.try_emplace(strHostName, address);
    strUrl = std::move(address);
    return true;
  }
  const auto cached = caches.find(strHostName);
  if (cached == caches.end()) return false;
  strUrl = cached->second;
  return true;
}

void OSUtility::SetResolver(Resolver resolver) { CurrentResolver() = resolver ? std::move(resolver) : SystemResolve; }

void OSUtility::ClearDNSCache() { DnsCaches().clear(); }

namespace {

OSUtility::FormPoster& CurrentPoster() {
  static OSUtility::FormPoster poster;
  return poster;
}

}  // namespace

void OSUtility::SetFormPoster(FormPoster poster) { CurrentPoster() = std::move(poster); }

std::string OSUtility::Post(const std::string& url, const std::map<std::string, std::string>& fields) {
  const FormPoster& poster = CurrentPoster();
  if (!poster) {
    NiloDebuger::LogErrorFormat("OSUtility.Post {0}: no HTTP transfer is installed", url);
    return {};
  }
  std::string answer;
  std::string error;
  if (!poster(url, fields, answer, error)) {
    NiloDebuger::LogErrorFormat("OSUtility.Post {0} failed: {1}", url, error);
    return {};
  }
  return answer;
}

}  // namespace client
