#include "templates/TemplateFileSource.h"

#include "core/Util.h"

namespace client {
namespace {

TemplateFileSource::ReadFunction& Installed() {
  static TemplateFileSource::ReadFunction read;
  return read;
}

}  // namespace

std::optional<std::string> TemplateFileSource::Read(const std::string& fullPath) {
  return Installed() ? Installed()(fullPath) : ReadThroughPacks(fullPath);
}

void TemplateFileSource::SetReadFunction(ReadFunction read) { Installed() = std::move(read); }

std::optional<std::string> TemplateFileSource::ReadThroughPacks(const std::string& fullPath) {
  return Util::ReadFileText(fullPath);
}

}  // namespace client
