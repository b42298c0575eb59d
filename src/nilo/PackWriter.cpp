#include "nilo/PackWriter.h"

#include "nilo/PackReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace nilo {

namespace {

std::vector<std::uint8_t> EmptyHeader() {
  std::vector<std::uint8_t> header(PackFormat::kHeaderSize, 0);
  std::memcpy(header.data(), PackFormat::kMagic, 8);
  header[8] = static_cast<std::uint8_t>(PackFormat::kVersion);
  header[12] = static_cast<std::uint8_t>(PackFormat::kHeaderSize);
  return header;
}

// A file that begins with the bare header Create writes (or a part of it): a writer stopped before
// its first commit left it. Nothing in it can ever be read, so it is made again rather than
// refused at every later start.
bool NeverCommitted(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::uint8_t header[PackFormat::kHeaderSize];
  const ssize_t n = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  return n >= 0 && std::memcmp(header, EmptyHeader().data(), static_cast<std::size_t>(n)) == 0;
}

}  // namespace

std::unique_ptr<PackWriter> PackWriter::Create(const std::string& path, std::string* error) {
  std::unique_ptr<PackWriter> w(new PackWriter());
  w->path_ = path;
  // A reader may still map the old file: unlinking keeps its pages valid, truncating would not.
  ::unlink(path.c_str());
  w->fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (w->fd_ < 0) {
    if (error) *error = std::string("cannot create: ") + std::strerror(errno);
    return nullptr;
  }
  if (!w->WriteAt(0, EmptyHeader())) {
    if (error) *error = w->error_;
    return nullptr;
  }
  w->end_ = PackFormat::kHeaderSize;
  return w;
}

std::unique_ptr<PackWriter> PackWriter::OpenForAppend(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) || NeverCommitted(path)) return Create(path, error);
  std::string why;
  const std::shared_ptr<const PackReader> reader = PackReader::Open(path, &why);
  if (!reader) {
    if (error) *error = "existing pack refused: " + why;
    return nullptr;
  }
  std::unique_ptr<PackWriter> w(new PackWriter());
  w->path_ = path;
  w->fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (w->fd_ < 0) {
    if (error) *error = std::string("cannot open for writing: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  ::fstat(w->fd_, &st);
  // Bytes after the live index may be the remains of an interrupted write; new data goes after
  // them, never over anything the live index could still name.
  w->end_ = static_cast<std::uint64_t>(st.st_size);
  w->generation_ = reader->LiveSlot().generation;
  for (int i = 0; i < 2; ++i) {
    std::uint8_t slot[PackFormat::kSlotSize];
    if (::pread(w->fd_, slot, sizeof slot, PackFormat::kSlotOffset[i]) == static_cast<ssize_t>(sizeof slot)) {
      const auto s = DecodeSlot(slot);
      if (s && s->generation == w->generation_ && s->indexOffset == reader->LiveSlot().indexOffset) w->liveSlot_ = i;
    }
  }
  for (const PackEntry& e : reader->Entries()) w->entries_.emplace(e.name, e);
  return w;
}

PackWriter::~PackWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool PackWriter::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool PackWriter::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(std::string("write failed: ") + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PackWriter::AddFile(std::string_view name, std::span<const std::uint8_t> bytes, PackMethod method, int level) {
  if (bytes.size() > 0xFFFFFFFFull - PackFormat::kBlobHeaderSize) return Fail("file too large for a pack entry");
  return AddBlob(name, EncodeBlob(bytes, method, level));
}

bool PackWriter::AddBlob(std::string_view name, std::span<const std::uint8_t> blob) {
  const std::optional<std::string> key = NormalizePackName(name);
  if (!key) return Fail("bad entry name: " + std::string(name));
  std::string why;
  if (!DecodeBlob(blob, &why)) return Fail("blob of " + *key + " refused: " + why);
  if (blob.size() > 0xFFFFFFFFull) return Fail("blob too large");
  if (!WriteAt(end_, blob)) return false;
  entries_[*key] = PackEntry{*key, end_, static_cast<std::uint32_t>(blob.size())};
  end_ += blob.size();
  return true;
}

bool PackWriter::Contains(std::string_view name) const {
  const std::optional<std::string> key = NormalizePackName(name);
  return key && entries_.find(*key) != entries_.end();
}

bool PackWriter::Flush() {
  if (::fdatasync(fd_) != 0) return Fail(std::string("sync failed: ") + std::strerror(errno));
  return true;
}

bool PackWriter::Commit() {
  // Generation 0 marks an empty slot: a commit wrapping to it (only a forged header gets this far)
  // would be lost at the next open, so it is refused instead.
  if (generation_ == UINT64_MAX) return Fail("the pack's generation cannot grow any further");
  std::vector<std::uint8_t> index(PackFormat::kIndexMagic, PackFormat::kIndexMagic + 4);
  PutU32(index, static_cast<std::uint32_t>(entries_.size()));
  for (const auto& [name, e] : entries_) {
    PutU64(index, e.blobOffset);
    PutU32(index, e.blobSize);
    PutU16(index, static_cast<std::uint16_t>(name.size()));
    index.insert(index.end(), name.begin(), name.end());
  }
  const PackSlot slot{generation_ + 1, end_, index.size(), Crc32(index), static_cast<std::uint32_t>(entries_.size())};
  // The index must be durable before the header names it.
  if (!WriteAt(end_, index) || !Flush()) return false;
  const int target = liveSlot_ == 0 ? 1 : 0;
  if (!WriteAt(PackFormat::kSlotOffset[target], EncodeSlot(slot)) || !Flush()) return false;
  end_ += index.size();
  liveSlot_ = target;
  generation_ = slot.generation;
  return true;
}

}  // namespace nilo
