/*
 * Resolves a template file's name, fetches its bytes and splits them by the requested layout.
 * Damage found while splitting still yields a value, and LogLengthError is how a caller learns of
 * it.
 */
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
  // Stays outside the try, so an exception about the folders reaches the caller instead of
  // becoming a warning.
  read.fullPath = Template::Path::GetFullFilePath(fileName);
  std::optional<Util::FileBytes> bytes;
  try {
    bytes = TemplateFileSource::ReadBytes(read.fullPath);
  } catch (const std::exception& error) {
    TemplateLog::Warning(TemplateLog::Format("Exception in LoadFromBin: {0}!", {error.what()}));
    return std::nullopt;
  }
  if (!bytes) {
    return std::nullopt;
  }
  // Moving the pointer keeps the buffer's address, so the views parsed from it survive returning
  // the struct.
  read.bytes = std::move(bytes->data);
  const std::string_view view(read.bytes.get(), bytes->size);
  read.contents = layout == TemplateFileLayout::DataFile ? TemplateFileParser::ParseDataFile(view)
                                                         : TemplateFileParser::ParseSceneFile(view);
  return read;
}

}  // namespace client
