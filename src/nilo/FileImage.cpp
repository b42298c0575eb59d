#include "nilo/FileImage.h"

#include "PathRules.h"
#include "nilo/Nilo.h"
#include "nilo/PackSet.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace nilo {

namespace {

// Where the bytes of an open file come from: a pack entry (held in memory, or mapped in place when
// stored) or a plain file read on demand.
struct OpenFile {
  std::mutex mutex;
  std::shared_ptr<const PackReader> pack;  // keeps a mapped entry alive
  std::vector<std::uint8_t> owned;
  const std::uint8_t* bytes = nullptr;
  std::FILE* disk = nullptr;
  std::int64_t length = 0;
  std::int64_t pos = 0;
  ~OpenFile() {
    if (disk) std::fclose(disk);
  }
};

struct Source {
  std::optional<PackSet::Hit> hit;
  std::string plainPath;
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

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
  std::string updateRoot;
  updateRoot = detail::NormalizeFullPath(roots->update).value_or("");
  if (!rel) rel = detail::RelativeTo(*full, detail::NormalizeFullPath(roots->resource).value_or(""));
  if (!rel) rel = detail::RelativeTo(*full, updateRoot);
  if (rel) {
    if (const auto name = NormalizePackName(*rel))
      if (auto hit = PackSet::Instance().Find(*name)) return Source{std::move(hit), {}};
    if (!updateRoot.empty()) {
      const std::string updated = updateRoot + "/" + *rel;
      if (IsRegularFile(updated) && detail::IsBelowCurrentRoots(updated)) {
        return Source{std::nullopt, updated};
      }
    }
  }
  if (!detail::IsBelowCurrentRoots(*full)) return std::nullopt;
  if (!IsRegularFile(*full)) return std::nullopt;
  return Source{std::nullopt, *full};
}

std::unique_ptr<OpenFile> OpenSource(const Source& source) {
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
    file->disk = std::fopen(source.plainPath.c_str(), "rb");
    if (!file->disk) return nullptr;
    struct stat st {};
    if (::fstat(fileno(file->disk), &st) != 0) return nullptr;
    file->length = st.st_size;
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
  const std::optional<Source> source = Resolve(path);
  if (!source) return 0;
  std::unique_ptr<OpenFile> file = OpenSource(*source);
  if (!file) return 0;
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
    if (::fseeko(file->disk, file->pos, SEEK_SET) != 0) return false;
    if (std::fread(buffer, 1, count, file->disk) != count) return false;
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
void FileImage_CloseAll() { Handles().Clear(); }

}  // namespace nilo
