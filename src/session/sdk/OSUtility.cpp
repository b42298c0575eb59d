#include "session/sdk/OSUtility.h"

#include <sys/statvfs.h>

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <map>

#include "IpAddressText.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "engine/SystemInfo.h"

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

std::int64_t OSUtility::GetFreeDiskSpace(const std::filesystem::path& persistentDataPath) {
  struct statvfs volume {};
  if (persistentDataPath.empty() || ::statvfs(persistentDataPath.c_str(), &volume) != 0) {
    NiloDebuger::LogWarningFormat("GetFreeDiskSpace: cannot measure the volume of '{0}': {1}; answering 0 (unknown)",
                                  persistentDataPath.string(),
                                  persistentDataPath.empty() ? "no directory" : std::strerror(errno));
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

}  // namespace client
