/*
 * Reads whole template files, through an installed function if there is one and otherwise from the
 * file system. Both read methods consult the same installed function.
 */
#include "templates/TemplateFileSource.h"

#include "core/Util.h"

#include <algorithm>
#include <memory>

namespace client {
namespace {

// Being local, the static is constructed on first use, so a function can be installed even during
// static initialisation elsewhere.
TemplateFileSource::ReadFunction& Installed() {
  static TemplateFileSource::ReadFunction read;
  return read;
}

}  // namespace

std::optional<std::string> TemplateFileSource::Read(const std::string& fullPath) {
  return Installed() ? Installed()(fullPath) : ReadThroughPacks(fullPath);
}

std::optional<Util::FileBytes> TemplateFileSource::ReadBytes(const std::string& fullPath) {
  if (!Installed()) {
    return Util::ReadFileBytes(fullPath);
  }
  std::optional<std::string> text = Installed()(fullPath);
  if (!text) {
    return std::nullopt;
  }
  Util::FileBytes bytes{std::make_unique_for_overwrite<char[]>(text->size()), text->size()};
  std::copy(text->begin(), text->end(), bytes.data.get());
  return bytes;
}

// Installing an empty function brings the default reads back.
void TemplateFileSource::SetReadFunction(ReadFunction read) { Installed() = std::move(read); }

std::optional<std::string> TemplateFileSource::ReadThroughPacks(const std::string& fullPath) {
  return Util::ReadFileText(fullPath);
}

}  // namespace client
