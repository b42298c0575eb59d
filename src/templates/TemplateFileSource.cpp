#include "templates/TemplateFileSource.h"

#include <fstream>
#include <iterator>

namespace client {
namespace {

TemplateFileSource::ReadFunction& Installed() {
  static TemplateFileSource::ReadFunction read;
  return read;
}

}  // namespace

std::optional<std::string> TemplateFileSource::Read(const std::string& fullPath) {
  return Installed() ? Installed()(fullPath) : ReadPlainFile(fullPath);
}

void TemplateFileSource::SetReadFunction(ReadFunction read) { Installed() = std::move(read); }

std::optional<std::string> TemplateFileSource::ReadPlainFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace client
