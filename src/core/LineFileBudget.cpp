/*
 * Counts the bytes written against a limit. Write does not test the limit, so callers ask Fits
 * first.
 */
#include "core/LineFileBudget.h"

namespace client {

bool LineFileBudget::Fits(std::string_view line) const {
  const std::uintmax_t size = line.size() + 1;
  // Subtracting avoids overflow in used_ + size. With limit 10 and 6 used, a line of 3 plus its
  // newline just fits.
  return size <= limit_ && used_ <= limit_ - size;
}

bool LineFileBudget::Write(const std::filesystem::path& path, std::string_view line) {
  if (!LineFile::AppendLine(path, line)) {
    return false;
  }
  used_ += line.size() + 1;
  return true;
}

}  // namespace client
