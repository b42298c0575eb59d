#include "startup/CPlatformConfig.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/Engine.h"

namespace client {

namespace {

std::optional<std::string>& CachedLocale() {
  static std::optional<std::string> locale;
  return locale;
}

std::optional<std::string>& CachedBaseVersion() {
  static std::optional<std::string> version;
  return version;
}

std::optional<std::string> PackagedText(std::string_view name) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return std::nullopt;
  return engine->GetResources().LoadText(name);
}

}  // namespace

std::optional<std::string> CPlatformConfig::GetLocale() {
  if (CachedLocale()) return CachedLocale();
  const std::optional<std::string> text = PackagedText("Locale");
  if (!text) {
    CachedLocale() = "cn";
    return CachedLocale();
  }
  std::istringstream lines(*text);
  std::string line;
  if (!std::getline(lines, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  CachedLocale() = line;
  return CachedLocale();
}

std::string CPlatformConfig::GetBaseVersion() {
  if (!CachedBaseVersion()) CachedBaseVersion() = PackagedText("BaseVersion").value_or("0.0.0.0");
  return *CachedBaseVersion();
}

void CPlatformConfig::ResetCache() {
  CachedLocale().reset();
  CachedBaseVersion().reset();
}

}  // namespace client
