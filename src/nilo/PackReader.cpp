/*
 * Opens a pack as a read-only memory mapping and serves its entries by name. Open maps the file
 * and has Load validate the header, pick an index and build the name table; a reader is handed out
 * only if that succeeds. Find then gives an entry, Blob its raw bytes in the mapping, and Read the
 * decoded content. Those later calls lean on the bounds that Load checked and change nothing in
 * the reader.
 */
#include "nilo/PackReader.h"

#include "nilo/Nilo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace nilo {

std::shared_ptr<const PackReader> PackReader::Open(const std::string& path, std::string* error) {
  std::shared_ptr<PackReader> reader(new PackReader());
  reader->path_ = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot open file";
    return nullptr;
  }
  struct stat st {};
  // The minimum size lets Load read the header fields and both slots without further bounds
  // checks.
  if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(PackFormat::kHeaderSize)) {
    ::close(fd);
    if (error) *error = "file shorter than a pack header";
    return nullptr;
  }
  reader->size_ = static_cast<std::uint64_t>(st.st_size);
  // The mapping outlives the descriptor, which can therefore be closed right away, whether or not
  // mapping succeeded.
  void* map = ::mmap(nullptr, reader->size_, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) {
    if (error) *error = "cannot map file";
    return nullptr;
  }
  // From here the destructor owns the mapping, so a failed Load releases it when the shared
  // pointer goes out of scope.
  reader->data_ = static_cast<const std::uint8_t*>(map);
  if (!reader->Load(error)) return nullptr;
  return reader;
}

PackReader::~PackReader() {
  // Ends the validity of spans returned by Blob; whoever holds one must keep the reader alive.
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

bool PackReader::Load(std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (std::memcmp(data_, PackFormat::kMagic, 8) != 0) return fail("not a pack (bad magic)");
  if (GetU32(data_ + 8) != PackFormat::kVersion) return fail("unsupported pack version");
  if (GetU32(data_ + 12) != PackFormat::kHeaderSize) return fail("bad header size");

  // Try the newer valid slot first, then the other: a slot whose index is damaged (a torn
  // commit) must not hide the last good one. What made a newer index unusable is logged when an
  // older one is read instead, so a damaged pack never passes for an old one in silence.
  const std::uint8_t* slotBytes[2] = {data_ + PackFormat::kSlotOffset[0], data_ + PackFormat::kSlotOffset[1]};
  std::optional<PackSlot> slots[2] = {DecodeSlot(slotBytes[0]), DecodeSlot(slotBytes[1])};
  std::string refused;
  const auto refuse = [&refused](const std::string& what) { refused += (refused.empty() ? "" : "; ") + what; };
  for (int i = 0; i < 2; ++i) {
    // A slot never written is all zero; any other that does not decode was torn or damaged.
    const bool blank = std::all_of(slotBytes[i], slotBytes[i] + PackFormat::kSlotSize, [](std::uint8_t b) { return b == 0; });
    if (!slots[i] && !blank) refuse("index slot " + std::to_string(i) + " unreadable (slot checksum mismatch)");
  }
  int order[2] = {0, 1};
  // Slot 1 goes first if it is the only readable one or has the higher generation. Generations 7
  // and 8 give the order 1, 0; on a tie slot 0 stays first.
  if (slots[1] && (!slots[0] || slots[1]->generation > slots[0]->generation)) std::swap(order[0], order[1]);
  // Stays as it is when neither slot decodes; otherwise it ends up naming the fault of the last
  // index tried.
  std::string reason = "no committed index";
  for (const int i : order) {
    if (!slots[i]) continue;
    const PackSlot& s = *slots[i];
    const auto slotFault = [&](const std::string& why) {
      reason = why;
      refuse("index of generation " + std::to_string(s.generation) + " refused (" + why + ")");
    };
    // The offset is compared with the file size before the subtraction, so that cannot wrap, and
    // no sum of two 64-bit fields from the file is formed. In a file of 1000 bytes, offset 900
    // with size 200 fails because 200 exceeds the 100 left.
    if (s.indexOffset < PackFormat::kHeaderSize || s.indexSize < PackFormat::kIndexHeaderSize ||
        s.indexOffset > size_ || s.indexSize > size_ - s.indexOffset) {
      slotFault("index outside the file: offset " + std::to_string(s.indexOffset) + ", size " +
                std::to_string(s.indexSize) + ", file " + std::to_string(size_));
      continue;
    }
    const std::uint8_t* index = data_ + s.indexOffset;
    // Checked before a row is parsed. The structural checks below still matter, since a matching
    // checksum does not prove that the rows make sense.
    if (Crc32({index, static_cast<std::size_t>(s.indexSize)}) != s.indexCrc) {
      slotFault("index checksum mismatch");
      continue;
    }
    if (std::memcmp(index, PackFormat::kIndexMagic, 4) != 0 || GetU32(index + 4) != s.entryCount) {
      slotFault("bad index header: " + std::to_string(GetU32(index + 4)) + " entries where the slot says " +
                std::to_string(s.entryCount));
      continue;
    }
    std::vector<PackEntry> entries;
    // The count is only trusted as far as the index bytes can hold that many rows.
    entries.reserve(std::min<std::uint64_t>(s.entryCount, s.indexSize / PackFormat::kEntryFixedSize));
    std::uint64_t pos = PackFormat::kIndexHeaderSize;
    bool ok = true;
    for (std::uint32_t n = 0; n < s.entryCount && ok; ++n) {
      // pos never passes indexSize, so the subtraction cannot wrap. The same holds for the name
      // length test below.
      if (s.indexSize - pos < PackFormat::kEntryFixedSize) {
        ok = false;
        break;
      }
      // A row holds the blob offset at 0, the blob size at 8 and the name length at 12, with the
      // name bytes straight after.
      const std::uint8_t* row = index + pos;
      PackEntry e;
      e.blobOffset = GetU64(row);
      e.blobSize = GetU32(row + 8);
      const std::uint16_t nameLength = GetU16(row + 12);
      pos += PackFormat::kEntryFixedSize;
      if (s.indexSize - pos < nameLength) {
        ok = false;
        break;
      }
      e.name.assign(reinterpret_cast<const char*>(index + pos), nameLength);
      pos += nameLength;
      // These bounds are what lets Blob skip checks of its own. The name must already be in
      // normalized form; otherwise a lookup by normalized name could not reach it.
      ok = e.blobOffset >= PackFormat::kHeaderSize && e.blobSize >= PackFormat::kBlobHeaderSize &&
           e.blobOffset <= size_ && e.blobSize <= size_ - e.blobOffset && NormalizePackName(e.name) == e.name;
      if (ok) entries.push_back(std::move(e));
    }
    // The rows must fill the index exactly; leftover bytes refuse it just as a cut-off row does.
    if (!ok || pos != s.indexSize) {
      slotFault("index entries damaged after " + std::to_string(entries.size()) + " of " +
                std::to_string(s.entryCount));
      continue;
    }
    std::unordered_map<std::string_view, std::size_t> byName;
    byName.reserve(entries.size());
    // This table serves just to find duplicates. Its views refer to the local vector, and it is
    // dropped once the names have proved unique.
    for (std::size_t k = 0; k < entries.size() && ok; ++k) ok = byName.emplace(entries[k].name, k).second;
    if (!ok) {
      slotFault("index holds a name twice");
      continue;
    }
    // Members are set only after an index has passed every check, so a refused newer index leaves
    // no trace in the reader.
    slot_ = s;
    entries_ = std::move(entries);
    // The views must point into the vector's final strings, so the map is rebuilt after the move.
    byName_.clear();
    byName_.reserve(entries_.size());
    for (std::size_t k = 0; k < entries_.size(); ++k) byName_.emplace(entries_[k].name, k);
    if (!refused.empty()) {
      NILO_LogString("pack " + path_ + ": " + refused + "; reading the index of generation " +
                     std::to_string(s.generation));
    }
    return true;
  }
  if (error) *error = reason;
  return false;
}

// Compares names byte for byte, so the caller should normalize first. The pointer refers into
// entries_ and lasts as long as the reader.
const PackEntry* PackReader::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

// Gives the blob with its header, without copying or checking. The entry must come from this same
// reader, as its offset was tested against this file's size.
std::span<const std::uint8_t> PackReader::Blob(const PackEntry& entry) const {
  return {data_ + entry.blobOffset, entry.blobSize};
}

// Decodes afresh on each call and hands the caller its own copy. Damage is logged with pack and
// entry name and gives an empty optional.
std::optional<std::vector<std::uint8_t>> PackReader::Read(const PackEntry& entry) const {
  std::string why;
  auto bytes = DecodeBlob(Blob(entry), &why);
  if (!bytes) NILO_LogString("pack entry damaged: " + path_ + " " + entry.name + ": " + why);
  return bytes;
}

}  // namespace nilo
