/*
 * Appends single lines to files and removes files, reporting failure through the return value.
 */
#include "core/LineFile.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace client {

bool LineFile::AppendLine(const std::filesystem::path& path, std::string_view line) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    return false;
  }
  std::string buffer;
  buffer.reserve(line.size() + 1);
  buffer.append(line);
  buffer += '\n';
  const bool written = std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
  // fclose flushes what fwrite only buffered, so a full disk may show up here first.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

bool LineFile::Remove(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  // A file that was not there sets no error, so this counts as success.
  return !error;
}

}  // namespace client
