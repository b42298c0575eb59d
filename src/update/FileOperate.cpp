/*
 * Wraps the updater's file work so that failed file operations come back as false or a null
 * stream, and passes MD5 requests on to LuaDLL. WriteToTextFile overwrites in place, whereas
 * ReplaceFile fills a sibling file and swaps it in, so an interrupted write leaves the old target
 * whole. Neither creates parent folders; that is MakeDir's part.
 */
#include "update/FileOperate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "luadll/LuaDLL.h"

namespace client {

namespace fs = std::filesystem;

bool FileOperate::MakeDir(const std::string& path) {
  // Only the part before the last separator is created: "a/b/c.txt" makes a and then a/b, while
  // "a/b" makes just a.
  const std::size_t sep = path.find_last_of("/\\");
  if (sep == std::string::npos || sep == 0) return true;
  const std::string folder = path.substr(0, sep);
  MakeDir(folder);
  std::error_code ec;
  fs::create_directory(folder, ec);  // an existing folder or a race with another creator is fine
  return fs::is_directory(folder, ec);
}

bool FileOperate::IsFileExist(const std::string& filename) {
  std::error_code ec;
  return fs::is_regular_file(filename, ec);
}

bool FileOperate::IsDirectoryExist(const std::string& dirname) {
  std::error_code ec;
  return fs::is_directory(dirname, ec);
}

bool FileOperate::DeleteFile(const std::string& filename) {
  std::error_code ec;
  // symlink_status does not follow links, so a link is refused here even where IsFileExist accepts
  // its target.
  if (!fs::is_regular_file(fs::symlink_status(filename, ec))) return false;
  fs::permissions(filename, fs::perms::owner_write, fs::perm_options::add, ec);
  return fs::remove(filename, ec) && !ec;
}

std::unique_ptr<std::ifstream> FileOperate::OpenTextFile(const std::string& filename) {
  auto in = std::make_unique<std::ifstream>(filename, std::ios::binary);
  return in->is_open() ? std::move(in) : nullptr;
}

std::unique_ptr<std::ofstream> FileOperate::CreateTextFile(const std::string& filename) {
  auto out = std::make_unique<std::ofstream>(filename, std::ios::binary | std::ios::trunc);
  return out->is_open() ? std::move(out) : nullptr;
}

bool FileOperate::WriteToTextFile(const std::string& filename, const char* buffer, int dataSize) {
  auto out = CreateTextFile(filename);
  if (!out) return false;
  out->write(buffer, dataSize > 0 ? dataSize : 0);
  // Closing flushes the buffer, so a write error may show only now; the state is tested
  // afterwards.
  out->close();
  return !out->fail();
}

std::string FileOperate::CalcFileMd5(const std::string& filePath) { return LuaDLL::CalcFileMd5(filePath); }

std::string FileOperate::CalcMemMd5(const void* pData, std::int32_t dataSize) {
  return LuaDLL::CalcMemMd5(pData, dataSize);
}

bool FileOperate::ReplaceFile(const std::string& path, const std::string& text,
                              const std::function<void()>& beforeRename) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each round continues at done. Empty text skips the
  // loop and still replaces the target.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a power loss could leave the new name
  // without its contents.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && beforeRename) beforeRename();
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace client
