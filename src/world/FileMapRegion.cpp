/*
 * Serialises map regions, each an id plus a set of grid cell keys, to a byte buffer, parses such
 * buffers back, and answers which region covers a world position. A load fills the ordered region
 * list, the id map and the cached grid origin together, and only once the whole buffer has passed
 * its checks. Position queries turn x and z into a row and column, pack those into a key and
 * search the list in order, so they depend on the state the last load left.
 */
#include "world/FileMapRegion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace client {
namespace {

// Bounds-checked cursor over a borrowed span, whose bytes must outlive it. at_ never passes the
// end, so size() - at_ cannot wrap, whereas at_ + size could. A failed Read or Skip leaves the
// cursor where it was.
class LittleEndianReader {
 public:
  explicit LittleEndianReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Read(void* out, size_t size) {
    if (bytes_.size() - at_ < size) return false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool Skip(uint64_t size) {
    if (bytes_.size() - at_ < size) return false;
    at_ += static_cast<size_t>(size);
    return true;
  }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> FileMapRegion::Encode(float worldWid, float worldLen, float gridSize,
                                           const std::vector<FileRegion>& regions) {
  std::vector<uint8_t> out;
  auto put = [&out](const void* value, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    out.insert(out.end(), bytes, bytes + size);
  };
  // The struct's bytes are written as they lie in memory and read back the same way, so changing
  // its members or their order changes the file format.
  SMapRegionHeader header{{'M', 'R', 'G', 'N'}, VERSION, worldWid, worldLen, gridSize, static_cast<int32_t>(regions.size())};
  put(&header, sizeof header);
  for (const FileRegion& region : regions) {
    // Sorting makes the output independent of the set's iteration order. The count written comes
    // from the set itself, not from the count stored in the region.
    std::vector<uint32_t> keys(region.RegionGridSet.begin(), region.RegionGridSet.end());
    std::sort(keys.begin(), keys.end());
    const auto count = static_cast<int32_t>(keys.size());
    put(&region.Id, 4);
    put(&count, 4);
    for (const uint32_t key : keys) put(&key, 4);
  }
  return out;
}

void FileMapRegion::Clear() {
  header_ = {};
  regionOrderList_.clear();
  regionMap_.clear();
  fInvGridSize_ = fLeft_ = fTop_ = 0.0f;
}

bool FileMapRegion::ReadFromMemory(std::span<const uint8_t> filebuffer, bool skipId0, std::string& error) {
  // Clearing first means a failed load leaves an empty map rather than the previous one.
  Clear();
  LittleEndianReader reader(filebuffer);
  SMapRegionHeader header;
  if (!reader.Read(&header, sizeof header)) {
    error = "the region file is shorter than its header";
    return false;
  }
  // The negated comparison also rejects a NaN cell size, which a plain <= 0 test would let
  // through.
  if (!(header.fGridSize > 0.0f) || header.iNumRegion < 0) {
    error = "the region file has no positive cell size or a negative region count";
    return false;
  }
  if (!std::isfinite(header.fGridSize) || !(header.fWorldWid > 0.0f) || !std::isfinite(header.fWorldWid) ||
      !(header.fWorldLen > 0.0f) || !std::isfinite(header.fWorldLen)) {
    error = "the region file's map size or cell size is not a positive finite number";
    return false;
  }
  // A key holds its column in 16 bits and its row in 16 bits; a key past the grid the header
  // describes, or a record whose keys repeat, is a file the writer did not make.
  const auto cells = [](float extent, float cell) {
    const double count = std::ceil(static_cast<double>(extent) / static_cast<double>(cell));
    return count >= 65536.0 ? uint32_t{65536} : static_cast<uint32_t>(count);
  };
  const uint32_t columns = cells(header.fWorldWid, header.fGridSize);
  const uint32_t rows = cells(header.fWorldLen, header.fGridSize);
  std::vector<FileRegion> regions;
  for (int32_t i = 0; i < header.iNumRegion; ++i) {
    int32_t id = 0, count = 0;
    if (!reader.Read(&id, 4) || !reader.Read(&count, 4) || count < 0) {
      error = "the region file ends inside region record " + std::to_string(i);
      return false;
    }
    if (id == 0 && skipId0) {
      // The count is widened before multiplying because count * 4 can overflow 32 bits. Skipped
      // keys are not checked for range or repeats.
      if (!reader.Skip(static_cast<uint64_t>(count) * 4)) {
        error = "region 0 announces more cells than the file holds";
        return false;
      }
      continue;
    }
    FileRegion region{id, count, {}};
    // The count is still unproven here, so the reservation is capped at 1 << 20 entries; a larger
    // set simply grows as keys are read.
    region.RegionGridSet.reserve(static_cast<size_t>(std::min(count, 1 << 20)));
    for (int32_t k = 0; k < count; ++k) {
      uint32_t key = 0;
      if (!reader.Read(&key, 4)) {
        error = "region " + std::to_string(id) + " announces more cells than the file holds";
        return false;
      }
      if ((key & 0xFFFFu) >= columns || (key >> 16) >= rows) {
        error = "region " + std::to_string(id) + " has the cell key " + std::to_string(key) + ", outside the grid of " +
                std::to_string(rows) + " rows and " + std::to_string(columns) + " columns";
        return false;
      }
      if (!region.RegionGridSet.insert(key).second) {
        error = "region " + std::to_string(id) + " lists the cell key " + std::to_string(key) + " twice";
        return false;
      }
    }
    regions.push_back(std::move(region));
  }
  if (reader.Left() != 0) {
    error = "the region file holds " + std::to_string(reader.Left()) + " bytes after its last region record";
    return false;
  }
  // The duplicate check below compares neighbours only, so it relies on this order, as does the
  // first-match search in IsPosInAnyRegion.
  std::sort(regions.begin(), regions.end(), CompareFileRegion);
  for (size_t i = 1; i < regions.size(); ++i) {
    if (regions[i].Id == regions[i - 1].Id) {
      error = "region " + std::to_string(regions[i].Id) + " appears twice";
      return false;
    }
  }
  header_ = header;
  regionOrderList_ = std::move(regions);
  // The map points into regionOrderList_, so it is filled only after the sort and the move.
  // Reordering or resizing the list later would leave those pointers wrong.
  for (const FileRegion& region : regionOrderList_) regionMap_.emplace(region.Id, &region);
  fInvGridSize_ = 1.0f / header_.fGridSize;
  // The map is centred on the origin: columns count up from the left edge as x grows, rows count
  // up from the top edge as z falls.
  fLeft_ = -header_.fWorldWid * 0.5f;
  fTop_ = header_.fWorldLen * 0.5f;
  return true;
}

void FileMapRegion::GetRowColByPosition(float x, float z, int32_t& row, int32_t& col) const {
  // Saturating: a point far outside the map (or a NaN) lands on a row or column no file uses.
  auto cell = [](float v) {
    const float f = std::floor(v);
    // Written negated so that NaN takes this branch too. The upper test needs >= because the int32
    // maximum rounds up to 2^31 as a float, which the cast could not hold.
    if (!(f >= static_cast<float>(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
    if (f >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(f);
  };
  row = cell((fTop_ - z) * fInvGridSize_);
  col = cell((x - fLeft_) * fInvGridSize_);
}

// Packs the column into the low 16 bits and the row into the high 16. On a 100 by 100 map with
// cells of 10, x = -35, z = 35 gives row 1, column 1 and key 65537.
uint32_t FileMapRegion::ConvertPosition(float x, float z, int32_t& row, int32_t& col) const {
  GetRowColByPosition(x, z, row, col);
  return static_cast<uint32_t>(col) | (static_cast<uint32_t>(row) << 16);
}

// Returns the first region in list order that holds the key; with no match, minRegionId becomes
// the int32 maximum.
bool FileMapRegion::IsPosInAnyRegion(uint32_t key, int32_t& minRegionId) const {
  for (const FileRegion& region : regionOrderList_) {
    if (region.RegionGridSet.contains(key)) {
      minRegionId = region.Id;
      return true;
    }
  }
  minRegionId = std::numeric_limits<int32_t>::max();
  return false;
}

bool FileMapRegion::IsInAnyRegion(float x, float z, int32_t& minRegionId) const {
  int32_t row = 0, col = 0;
  return IsPosInAnyRegion(ConvertPosition(x, z, row, col), minRegionId);
}

// Returns 0 when no region matches, so a match on a region whose id is 0 looks the same to the
// caller.
int32_t FileMapRegion::InWhichLightRegion(float x, float z) const {
  if (regionOrderList_.empty()) return 0;
  int32_t id = 0;
  return IsInAnyRegion(x, z, id) ? id : 0;
}

// Writes the cell's corners at y = 0, the z0 edge first and x0 before x1 on each edge. Row 1,
// column 1 of that 100 by 100 map spans x -40 to -30 and z 40 to 30. The vector grows if needed
// but never shrinks, so one buffer can collect many cells at successive offsets.
void FileMapRegion::GetGridPositions(int32_t row, int32_t col, std::vector<glm::vec3>& positions, size_t offset) const {
  if (positions.size() < offset + 4) positions.resize(offset + 4);
  const float g = header_.fGridSize;
  const float x0 = static_cast<float>(col) * g + fLeft_, x1 = static_cast<float>(col + 1) * g + fLeft_;
  const float z0 = fTop_ - static_cast<float>(row) * g, z1 = fTop_ - static_cast<float>(row + 1) * g;
  positions[offset] = {x0, 0.0f, z0};
  positions[offset + 1] = {x1, 0.0f, z0};
  positions[offset + 2] = {x0, 0.0f, z1};
  positions[offset + 3] = {x1, 0.0f, z1};
}

}  // namespace client
