/*
 * Writes timestamped lines to one process-wide log, flushed after each line under a mutex; with no
 * file open they go to stderr.
 */
#include "nilo/NativeLog.h"

#include <cstdio>
#include <ctime>

namespace nilo {

NativeLog& NativeLog::Instance() {
  static NativeLog log;
  return log;
}

void NativeLog::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  std::error_code ec;
  // Keeps one earlier log: a.log becomes a.log.old, replacing any older one. If the rename fails,
  // the append mode below continues the existing file.
  if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file.string() + ".old", ec);
  path_ = file;
  file_ = std::fopen(file.c_str(), "ab");
}

void NativeLog::Close() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

void NativeLog::Write(std::string_view line) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
  std::lock_guard lock(mutex_);
  std::FILE* out = file_ ? file_ : stderr;
  std::fputs(stamp, out);
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

std::filesystem::path NativeLog::FilePath() const {
  std::lock_guard lock(mutex_);
  return path_;
}

}  // namespace nilo
