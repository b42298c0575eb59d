#include "nilo/SevenZReader.h"

#include "HandleTable.h"
#include "PathRules.h"
#include "nilo/Nilo.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace nilo {

namespace {

struct Member {
  std::string name;
  bool isDir = false;
  std::int64_t size = 0;
};

// The archive file's bytes, mapped read-only for the reader's lifetime so a reopen costs nothing.
class MappedFile {
public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (data_ != nullptr) munmap(data_, size_);
  }

  bool Map(const std::string& path, std::string* why) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *why = "cannot be opened";
      return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      *why = "not a regular file";
      return false;
    }
    if (st.st_size == 0) {
      close(fd);
      *why = "empty file";
      return false;
    }
    void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) {
      *why = "cannot be mapped";
      return false;
    }
    data_ = p;
    size_ = static_cast<std::size_t>(st.st_size);
    return true;
  }
  const void* Data() const { return data_; }
  std::size_t Size() const { return size_; }

private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

class Reader {
public:
  bool Open(const std::string& path, std::string* why) {
    path_ = path;
    if (!file_.Map(path, why)) return false;
    ArchivePtr a = Start(why);
    if (!a) return false;
    archive_entry* entry = nullptr;
    int rc = ARCHIVE_OK;
    while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
      const char* name = archive_entry_pathname_utf8(entry);
      if (name == nullptr) name = archive_entry_pathname(entry);
      if (name == nullptr) {
        *why = "member " + std::to_string(members_.size()) + " has no name";
        return false;
      }
      members_.push_back({name, archive_entry_filetype(entry) == AE_IFDIR, archive_entry_size(entry)});
    }
    if (rc != ARCHIVE_EOF) {
      *why = Error(a.get());
      return false;
    }
    return true;
  }

  std::int32_t Count() const { return static_cast<std::int32_t>(members_.size()); }
  const Member* At(std::int32_t index) const {
    return index < 0 || index >= Count() ? nullptr : &members_[static_cast<std::size_t>(index)];
  }

  bool Extract(std::int32_t index, const std::uint8_t** data, std::int64_t* size) {
    std::lock_guard lock(mutex_);
    bytes_.clear();
    bytes_.shrink_to_fit();
    const Member* m = At(index);
    if (m == nullptr || m->isDir) return false;
    std::string why;
    if (!SeekTo(index, &why) || !ReadCurrent(*m, &why)) {
      NILO_LogString("7z member refused: " + path_ + ": " + m->name + ": " + why);
      cursor_.reset();
      bytes_.clear();
      return false;
    }
    *data = bytes_.data();
    *size = static_cast<std::int64_t>(bytes_.size());
    return true;
  }

private:
  ArchivePtr Start(std::string* why) const {
    ArchivePtr a(archive_read_new());
    if (!a) {
      *why = "out of memory";
      return nullptr;
    }
    archive_read_support_format_7zip(a.get());
    if (archive_read_open_memory(a.get(), file_.Data(), file_.Size()) != ARCHIVE_OK) {
      *why = Error(a.get());
      return nullptr;
    }
    return a;
  }

  static std::string Error(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unreadable archive";
  }

  // Leaves the cursor with member `index` as its current header.
  bool SeekTo(std::int32_t index, std::string* why) {
    if (!cursor_ || next_ > index) {
      cursor_ = Start(why);
      next_ = 0;
      if (!cursor_) return false;
    }
    while (next_ <= index) {
      archive_entry* entry = nullptr;
      if (archive_read_next_header(cursor_.get(), &entry) != ARCHIVE_OK) {
        *why = Error(cursor_.get());
        return false;
      }
      const char* name = archive_entry_pathname_utf8(entry);
      if (name == nullptr) name = archive_entry_pathname(entry);
      // The listing was taken from the same bytes; a difference means the decoder lost its place.
      if (name == nullptr || members_[static_cast<std::size_t>(next_)].name != name) {
        *why = "member list changed while reading";
        return false;
      }
      ++next_;
    }
    return true;
  }

  bool ReadCurrent(const Member& m, std::string* why) {
    if (m.size < 0) {
      *why = "no size in the header";
      return false;
    }
    // The header's size is trusted only up to what a mapped archive could plausibly hold, so a
    // forged size cannot make one reservation exhaust memory; the data itself sets the final size.
    constexpr std::int64_t kReserveCap = std::int64_t{64} << 20;
    bytes_.reserve(static_cast<std::size_t>(std::min(m.size, kReserveCap)));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
      const la_ssize_t n = archive_read_data(cursor_.get(), chunk, sizeof chunk);
      if (n < 0) {
        *why = Error(cursor_.get());
        return false;
      }
      if (n == 0) break;
      if (static_cast<std::int64_t>(bytes_.size()) + n > m.size) {
        *why = "more data than the header's " + std::to_string(m.size) + " bytes";
        return false;
      }
      bytes_.insert(bytes_.end(), chunk, chunk + n);
    }
    if (static_cast<std::int64_t>(bytes_.size()) != m.size) {
      *why = "data ends after " + std::to_string(bytes_.size()) + " of " + std::to_string(m.size) + " bytes";
      return false;
    }
    return true;
  }

  std::string path_;
  MappedFile file_;
  std::vector<Member> members_;
  std::mutex mutex_;
  ArchivePtr cursor_;
  std::int32_t next_ = 0;  // index of the member the cursor reads next
  std::vector<std::uint8_t> bytes_;
};

detail::HandleTable<Reader> gReaders;

std::shared_ptr<Reader> Get(SevenZHandle h) { return gReaders.Get(h); }

}  // namespace

SevenZHandle SevenZReader_Init(std::string_view archivePath) {
  const auto full = detail::AllowedPath(archivePath, "SevenZReader_Init");
  if (!full) return 0;
  auto reader = std::make_shared<Reader>();
  std::string why;
  if (!reader->Open(*full, &why)) {
    NILO_LogString("7z archive refused: " + *full + ": " + why);
    return 0;
  }
  return gReaders.Add(std::move(reader));
}

void SevenZReader_Destroy(SevenZHandle handle) { gReaders.Remove(handle); }

std::int32_t SevenZReader_GetFileCount(SevenZHandle handle) {
  const auto r = Get(handle);
  return r ? r->Count() : 0;
}

std::string SevenZReader_GetFileName(SevenZHandle handle, std::int32_t index) {
  const auto r = Get(handle);
  const Member* m = r ? r->At(index) : nullptr;
  return m ? m->name : std::string();
}

bool SevenZReader_IsDir(SevenZHandle handle, std::int32_t index) {
  const auto r = Get(handle);
  const Member* m = r ? r->At(index) : nullptr;
  return m != nullptr && m->isDir;
}

std::int64_t SevenZReader_GetFileSize(SevenZHandle handle, std::int32_t index) {
  const auto r = Get(handle);
  const Member* m = r ? r->At(index) : nullptr;
  return m ? m->size : -1;
}

bool SevenZReader_ExtractFile(SevenZHandle handle, std::int32_t index, const std::uint8_t** data, std::int64_t* size) {
  *data = nullptr;
  *size = 0;
  const auto r = Get(handle);
  return r != nullptr && r->Extract(index, data, size);
}

std::size_t SevenZReader_OpenCount() { return gReaders.Size(); }

void SevenZReader_CloseAll() { gReaders.Clear(); }

}  // namespace nilo
