#include "nilo/FileImage.h"

#include "PathRules.h"
#include "nilo/Nilo.h"
#include "nilo/PackSet.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nilo {

namespace {

class Descriptor {
public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }
  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// Where the bytes of an open file come from: a pack entry (held in memory, or mapped in place when
// stored) or a plain file read on demand.
struct OpenFile {
  std::mutex mutex;
  std::shared_ptr<const PackReader> pack;  // keeps a mapped entry alive
  std::vector<std::uint8_t> owned;
  const std::uint8_t* bytes = nullptr;
  Descriptor disk;
  std::int64_t length = 0;
  std::int64_t pos = 0;
};

struct Source {
  std::optional<PackSet::Hit> hit;
  Descriptor plain;  // opened for reading, already checked against the roots
  std::int64_t plainLength = 0;
};

class HandleTable {
public:
  FileImageHandle Add(std::unique_ptr<OpenFile> file) {
    std::lock_guard lock(mutex_);
    const FileImageHandle h = next_++;
    files_.emplace(h, std::move(file));
    return h;
  }
  std::shared_ptr<OpenFile> Get(FileImageHandle h) {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(h);
    return it == files_.end() ? nullptr : it->second;
  }
  void Remove(FileImageHandle h) {
    std::shared_ptr<OpenFile> keep;
    std::lock_guard lock(mutex_);
    if (const auto it = files_.find(h); it != files_.end()) {
      keep = std::move(it->second);
      files_.erase(it);
    }
  }
  std::size_t Count() {
    std::lock_guard lock(mutex_);
    return files_.size();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
  }

private:
  std::mutex mutex_;
  FileImageHandle next_ = 1;
  std::unordered_map<FileImageHandle, std::shared_ptr<OpenFile>> files_;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

std::uint64_t& OpensSoFar() {
  static std::uint64_t opens = 0;
  return opens;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Descriptor OpenForReading(const char* path, std::int64_t& length) {
  Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  length = st.st_size;
  return file;
}

// Follows the links of `path` once: the kernel resolves it to a descriptor that reads nothing (an
// O_PATH open runs no device's open), the descriptor names where the links led, and the file is
// then opened through that descriptor. A link swapped between the check and the read cannot send
// the read elsewhere, and a deep path costs a handful of calls instead of one per component.
// Without /proc the links are followed part by part before the open, as the rule was first written.
// The game's own files lie on paths without links. Opened with every link refused, such a path
// is its own real path, so a path written below a root is below it, and one call settles both.
// Non-blocking, so a pipe planted in a folder cannot hold the open; only a regular file is served.
// Any failure (a link on the way, a kernel without the call) leaves the decision to the long way.
Descriptor OpenWithoutLinks(const std::string& path, std::int64_t& length) {
  if (!detail::IsRealPathBelowCurrentRoots(path)) return {};
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  Descriptor file(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)));
  struct stat st {};
  if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  length = st.st_size;
  return file;
}

Descriptor OpenBelowRoots(const std::string& path, std::int64_t& length) {
  if (Descriptor direct = OpenWithoutLinks(path, length)) return direct;
  const Descriptor located(::open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!located) return {};
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", located.Get());
  char real[PATH_MAX];
  const ssize_t got = ::readlink(link, real, sizeof real);
  if (got <= 0 || static_cast<std::size_t>(got) >= sizeof real) {
    if (!detail::IsBelowCurrentRoots(path) || !IsRegularFile(path)) return {};
    return OpenForReading(path.c_str(), length);
  }
  struct stat st {};
  if (::fstat(located.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (!detail::IsRealPathBelowCurrentRoots(std::string(real, static_cast<std::size_t>(got)))) return {};
  return OpenForReading(link, length);
}

std::optional<Source> PlainSource(const std::string& path) {
  Source source;
  source.plain = OpenBelowRoots(path, source.plainLength);
  if (!source.plain) return std::nullopt;
  return source;
}

std::optional<Source> Resolve(std::string_view path) {
  const std::optional<std::string> full = detail::NormalizeFullPath(path);
  if (!full) return std::nullopt;
  const std::optional<NiloRoots> roots = detail::CurrentRoots();
  // Until the roots are set nothing says which files are the client's own, so none is served.
  if (!roots) return std::nullopt;
  std::optional<std::string> rel;
  std::string packRoot = PackSet::Instance().ResourceDir();
  if (!packRoot.empty()) packRoot = detail::NormalizeFullPath(packRoot).value_or("");
  if (!packRoot.empty()) rel = detail::RelativeTo(*full, packRoot);
  // The roots were normalised when NILO_Init set them.
  const std::string& updateRoot = roots->update;
  if (!rel) rel = detail::RelativeTo(*full, roots->resource);
  if (!rel) rel = detail::RelativeTo(*full, updateRoot);
  if (rel) {
    if (const auto name = NormalizePackName(*rel))
      if (auto hit = PackSet::Instance().Find(*name)) return Source{std::move(hit), {}, 0};
    if (!updateRoot.empty()) {
      if (auto updated = PlainSource(updateRoot + "/" + *rel)) return updated;
    }
  }
  return PlainSource(*full);
}

std::unique_ptr<OpenFile> OpenSource(Source&& source) {
  auto file = std::make_unique<OpenFile>();
  if (source.hit) {
    const PackReader& pack = *source.hit->pack;
    const std::span<const std::uint8_t> blob = pack.Blob(*source.hit->entry);
    const std::optional<BlobInfo> info = ReadBlobInfo(blob);
    const std::span<const std::uint8_t> payload = blob.subspan(std::min<std::size_t>(blob.size(), PackFormat::kBlobHeaderSize));
    if (info && info->method == PackMethod::Stored && payload.size() == info->originalSize &&
        Crc32(payload) == info->crc) {
      file->pack = source.hit->pack;
      file->bytes = payload.data();
      file->length = info->originalSize;
    } else {
      auto bytes = pack.Read(*source.hit->entry);
      if (!bytes) return nullptr;
      file->owned = std::move(*bytes);
      file->bytes = file->owned.data();
      file->length = static_cast<std::int64_t>(file->owned.size());
    }
  } else {
    file->disk = std::move(source.plain);
    file->length = source.plainLength;
  }
  if (file->length > std::numeric_limits<std::int32_t>::max()) {
    NILO_LogString("FileImage: file too large to serve");
    return nullptr;
  }
  return file;
}

}  // namespace

bool FileImage_IsExist(std::string_view path) { return Resolve(path).has_value(); }

FileImageHandle FileImage_Open(std::string_view path, bool /*textMode*/) {
  std::optional<Source> source = Resolve(path);
  if (!source) return 0;
  std::unique_ptr<OpenFile> file = OpenSource(std::move(*source));
  if (!file) return 0;
  ++OpensSoFar();
  return Handles().Add(std::move(file));
}

std::int32_t FileImage_GetFileLength(FileImageHandle handle) {
  const auto file = Handles().Get(handle);
  return file ? static_cast<std::int32_t>(file->length) : 0;
}

bool FileImage_Read(FileImageHandle handle, void* buffer, std::uint32_t count) {
  const auto file = Handles().Get(handle);
  if (!file || (count > 0 && !buffer)) return false;
  std::lock_guard lock(file->mutex);
  if (static_cast<std::int64_t>(count) > file->length - file->pos) return false;
  if (count == 0) return true;
  if (file->bytes) {
    std::memcpy(buffer, file->bytes + file->pos, count);
  } else {
    auto* at = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::pread(file->disk.Get(), at + done, count - done, static_cast<off_t>(file->pos + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
  }
  file->pos += count;
  return true;
}

bool FileImage_Seek(FileImageHandle handle, std::int32_t offset) {
  const auto file = Handles().Get(handle);
  if (!file) return false;
  std::lock_guard lock(file->mutex);
  if (offset < 0 || offset > file->length) return false;
  file->pos = offset;
  return true;
}

std::int32_t FileImage_GetPos(FileImageHandle handle) {
  const auto file = Handles().Get(handle);
  if (!file) return -1;
  std::lock_guard lock(file->mutex);
  return static_cast<std::int32_t>(file->pos);
}

void FileImage_Close(FileImageHandle handle) { Handles().Remove(handle); }
std::size_t FileImage_OpenCount() { return Handles().Count(); }

std::uint64_t FileImage_OpensSoFar() { return OpensSoFar(); }
void FileImage_CloseAll() { Handles().Clear(); }

}  // namespace nilo
