// Plain file-system helpers of the updater and its MD5 routines. Any thread.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace client {

class FileOperate {
 public:
  // Creates every folder of the path up to its last '/' or '\'; the part after it is a file name.
  // True when there is nothing to create or the innermost folder exists afterwards.
  static bool MakeDir(const std::string& path);
  static bool IsFileExist(const std::string& filename);
  static bool IsDirectoryExist(const std::string& dirname);
  // Clears a read-only mark first; false on any error, a missing file included.
  static bool DeleteFile(const std::string& filename);
  // Null when the file cannot be opened.
  static std::unique_ptr<std::ifstream> OpenTextFile(const std::string& filename);
  // Creates or truncates; null when it cannot be created.
  static std::unique_ptr<std::ofstream> CreateTextFile(const std::string& filename);
  // Writes the whole text to path + ".tmp", syncs it and renames it over path, so a reader sees
  // the old file or the new one, never a cut one. `beforeRename` runs between the two.
  static bool ReplaceFile(const std::string& path, const std::string& text,
                          const std::function<void()>& beforeRename = {});
  static bool WriteToTextFile(const std::string& filename, const char* buffer, int dataSize);
  // Lower-case hexadecimal MD5; "" when there is no answer.
  static std::string CalcFileMd5(const std::string& filePath);
  static std::string CalcMemMd5(const void* pData, std::int32_t dataSize);
};

}  // namespace client
