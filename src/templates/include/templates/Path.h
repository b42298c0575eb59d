// The folders of the template data files: the scripts point them at the resource directory and
// the language's data folder before any store loads, and every reader resolves file names here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client::Template {

class Path {
 public:
  // Root below which the data folders lie; no value until a setter runs.
  static std::optional<std::string> BasePath;
  // Data folder relative to BasePath ("Data/" or "Data/TW/").
  static std::string BinPath;
  // Folder of the localised string tables relative to BasePath.
  static std::string LocalePath;

  // True when the name names a localised string table (case-sensitive match anywhere).
  static bool IsLocaleDataPath(std::string_view filePath);
  // BasePath joined with BinPath / LocalePath; throws std::invalid_argument without a BasePath.
  static std::string GetFullBinPath();
  static std::string GetFullLocalePath();
  // The full path of a data file name: its folder chosen by IsLocaleDataPath, joined with it.
  static std::string GetFullFilePath(std::string_view fileName);

  // Sets the folders as the game does for a user language: "Data/" for "CN", else "Data/TW/".
  static void SetForLanguage(std::string basePath, std::string_view languageCode);

  // Joins two path parts with one separator unless the first already ends in one.
  static std::string Combine(std::string_view first, std::string_view second);
};

}  // namespace client::Template
