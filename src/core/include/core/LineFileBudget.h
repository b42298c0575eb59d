// Bounds what a log file may grow to in one run of the client.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/LineFile.h"

namespace client {

// A log file's allowance of bytes for one run. Lines that would pass it are dropped; in place of
// the first of them one line says so, so a reader of the file knows why it stops there.
class LineFileBudget {
 public:
  explicit LineFileBudget(std::uintmax_t limit) : limit_(limit) {}

  // Appends `line` while it fits the allowance; the first line that does not is replaced by the
  // text `makeNotice()` answers, and every later one is dropped. False when nothing was written.
  template <class MakeNotice>
  bool Append(const std::filesystem::path& path, std::string_view line, MakeNotice makeNotice) {
    if (full_) {
      return false;
    }
    if (Fits(line)) {
      return Write(path, line);
    }
    full_ = true;
    return LineFile::AppendLine(path, makeNotice());
  }
  // A new run of the file: the whole allowance again.
  void Reset() {
    used_ = 0;
    full_ = false;
  }
  std::uintmax_t Limit() const { return limit_; }
  bool Full() const { return full_; }

 private:
  bool Fits(std::string_view line) const;
  bool Write(const std::filesystem::path& path, std::string_view line);

  std::uintmax_t limit_;
  std::uintmax_t used_ = 0;
  bool full_ = false;
};

}  // namespace client
