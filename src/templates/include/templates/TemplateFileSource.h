// Where the template readers get file bytes from: the whole file for a full path, or nothing when
// it is missing or unreadable. The client reads through the packed-file layer; tests and the
// data tool install their own source.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Util.h"

namespace client {

class TemplateFileSource {
 public:
  using ReadFunction = std::function<std::optional<std::string>(const std::string& fullPath)>;

  // The whole file, or no value for a missing or unreadable file.
  static std::optional<std::string> Read(const std::string& fullPath);

  // Replaces the reader; an empty function restores the default.
  static void SetReadFunction(ReadFunction read);

  // The same bytes for a store that keeps them: through the default reader they are not zero-filled
  // before the read.
  static std::optional<Util::FileBytes> ReadBytes(const std::string& fullPath);

  // The default reader: Util::ReadFile, which lets the packed-file layer serve the path.
  static std::optional<std::string> ReadThroughPacks(const std::string& fullPath);
};

}  // namespace client
