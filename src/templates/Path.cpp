/*
 * Builds full template file paths from a base directory, a language folder and a file name. The
 * three parts of that state are shared statics which SetForLanguage replaces together; the
 * full-path getters throw until BasePath is set.
 */
#include "templates/Path.h"

#include <stdexcept>

namespace client::Template {

std::optional<std::string> Path::BasePath;
std::string Path::BinPath = "Data/";
std::string Path::LocalePath = "Data/";

bool Path::IsLocaleDataPath(std::string_view filePath) {
  // The marker may stand anywhere in the name: "Item_LocalString.data" resolves below LocalePath,
  // "Item.data" below BinPath.
  return filePath.find("_LocalString.data") != std::string_view::npos;
}

std::string Path::Combine(std::string_view first, std::string_view second) {
  if (first.empty()) {
    return std::string(second);
  }
  std::string joined(first);
  if (joined.back() != '/' && joined.back() != '\\') {
    joined += '/';
  }
  joined += second;
  return joined;
}

std::string Path::GetFullBinPath() {
  if (!BasePath) {
    throw std::invalid_argument("Template.Path.BasePath is not set");
  }
  return Combine(*BasePath, BinPath);
}

std::string Path::GetFullLocalePath() {
  if (!BasePath) {
    throw std::invalid_argument("Template.Path.BasePath is not set");
  }
  return Combine(*BasePath, LocalePath);
}

std::string Path::GetFullFilePath(std::string_view fileName) {
  return Combine(IsLocaleDataPath(fileName) ? GetFullLocalePath() : GetFullBinPath(), fileName);
}

void Path::SetForLanguage(std::string basePath, std::string_view languageCode) {
  BasePath = std::move(basePath);
  // Both folders get the same value, so after this call localized and other files resolve to one
  // directory.
  const char* const folder = languageCode == "CN" ? "Data/" : "Data/TW/";
  BinPath = folder;
  LocalePath = folder;
}

}  // namespace client::Template
