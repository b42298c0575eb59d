#include "TemplateFileRead.h"

#include <exception>

#include "TemplateLog.h"
#include "templates/Path.h"
#include "templates/TemplateFileSource.h"

namespace client {

bool TemplateFileRead::LogLengthError() const {
  if (contents.end == TemplateFileEnd::Complete) {
    return false;
  }
  TemplateLog::Error(
      TemplateLog::Format("The length of data file {0} is error, {1}", {fullPath, contents.error}));
  return true;
}

std::optional<TemplateFileRead> ReadTemplateFile(std::string_view fileName,
                                                 TemplateFileLayout layout) {
  TemplateFileRead read;
  read.fullPath = Template::Path::GetFullFilePath(fileName);
  std::optional<std::string> bytes;
  try {
    bytes = TemplateFileSource::Read(read.fullPath);
  } catch (const std::exception& error) {
    TemplateLog::Warning(TemplateLog::Format("Exception in LoadFromBin: {0}!", {error.what()}));
    return std::nullopt;
  }
  if (!bytes) {
    return std::nullopt;
  }
  read.bytes = std::make_unique<const std::string>(std::move(*bytes));
  read.contents = layout == TemplateFileLayout::DataFile
                      ? TemplateFileParser::ParseDataFile(*read.bytes)
                      : TemplateFileParser::ParseSceneFile(*read.bytes);
  return read;
}

}  // namespace client
