// Reading one template file for a store: resolves the name against the template folders, reads
// the bytes through the file source and splits them. Both kinds of store load through here, so
// the path rules and the messages are the same for all of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "templates/TemplateFileParser.h"

namespace client {

enum class TemplateFileLayout { DataFile, SceneFile };

struct TemplateFileRead {
  std::string fullPath;
  std::unique_ptr<const char[]> bytes;  // held apart so the record views stay valid
  TemplateFileContents contents;

  // Logs "The length of data file {0} is error, {1}" for a damaged file; true when it logged.
  bool LogLengthError() const;
};

// No value when the file is missing or unreadable (nothing is logged then). Throws
// std::invalid_argument when the template folders have not been set.
std::optional<TemplateFileRead> ReadTemplateFile(std::string_view fileName, TemplateFileLayout layout);

}  // namespace client
