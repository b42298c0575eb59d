/*
 * Reads a footstep grid, one byte per cell over a rectangle of the x/z plane, and answers which
 * byte lies under a position. Load turns a region name into a path and hands the bytes to
 * LoadFromMemory, which checks header and length before it copies cells; FootstepID then looks up
 * the stored grid. Both loaders clear first, so after a refused file every lookup returns false.
 * Encode writes the layout that LoadFromMemory reads.
 */
#include "world/FootstepFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "world/MapFileName.h"
#include "world/WorldServices.h"

namespace client {
namespace {

// A damaged or unsafe grid is reported on the engine log itself: the log facade drops its warnings.
void Warn(const std::string& text) { engine::Log::Warning("footstep grid: " + text); }

}  // namespace

FootstepFile::FootstepFile() : _footstepData(static_cast<std::size_t>(MaxSizeX_) * MaxSizeZ_, kNoGround) {}

void FootstepFile::Clear() {
  _IsInited = false;
  _min_x = _min_z = _max_x = _max_z = 0;
  _count_x = _count_z = 0;
  _step_trace = 0;
  // The buffer keeps its size and only its contents are reset, so a later grid that fits needs no
  // allocation.
  std::fill(_footstepData.begin(), _footstepData.end(), kNoGround);
}

bool FootstepFile::Load(const std::string& strFileRegionPath) {
  Clear();
  // A name without a file stem, such as an empty one, counts as success with no grid loaded.
  if (std::filesystem::path(strFileRegionPath).stem().empty()) return true;
  if (!IsRelativeMapName(strFileRegionPath)) {
    Warn("\"" + strFileRegionPath + "\" is not a name under the maps folder");
    return false;
  }
  const std::string path = WorldServices::Current().ResPath() + "/Maps/" + strFileRegionPath;
  const auto bytes = Util::ReadFile(path);
  if (!bytes) {
    NiloDebuger::LogWarning(path + " not exist");
    return false;
  }
  return LoadFromMemory(*bytes);
}

bool FootstepFile::LoadFromMemory(std::span<const std::uint8_t> filebuffer) {
  Clear();
  if (filebuffer.data() == nullptr || filebuffer.size() < kHeaderSize) {
    Warn("a file of " + std::to_string(filebuffer.size()) + " bytes is shorter than its header");
    return false;
  }
  BinaryReader header(filebuffer.first(kHeaderSize));
  const float minX = header.ReadSingle(), minZ = header.ReadSingle();
  const float maxX = header.ReadSingle(), maxZ = header.ReadSingle();
  const std::int32_t countX = header.ReadInt32(), countZ = header.ReadInt32();
  const float step = header.ReadSingle();
  // Writing !(step > 0) refuses a NaN step as well; FootstepID divides by this value.
  if (countX < 1 || countZ < 1 || !(step > 0) || !std::isfinite(step) || !std::isfinite(minX) || !std::isfinite(minZ)) {
    Warn("bad header (count x " + std::to_string(countX) + ", count z " + std::to_string(countZ) + ", step " +
         std::to_string(step) + ")");
    return false;
  }
  // The counts are checked against the bytes before anything is allocated for them.
  const std::uint64_t cells = static_cast<std::uint64_t>(countX) * static_cast<std::uint64_t>(countZ);
  // The product was taken in 64 bits, so two large counts cannot wrap round and pass here. Bytes
  // after the last cell are ignored.
  if (filebuffer.size() - kHeaderSize < cells) {
    Warn("the file ends after " + std::to_string(filebuffer.size() - kHeaderSize) + " of its " +
         std::to_string(cells) + " cells");
    return false;
  }
  // When either count exceeds its limit, both limits take the file's counts, because MaxSizeZ_ is
  // also the stride FootstepID indexes with. A grid that fits keeps the old stride and fills part
  // of the buffer.
  if (countX > MaxSizeX_ || countZ > MaxSizeZ_) {
    MaxSizeX_ = countX;
    MaxSizeZ_ = countZ;
    _footstepData.assign(static_cast<std::size_t>(cells), kNoGround);
  }
  const std::uint8_t* cell = filebuffer.data() + kHeaderSize;
  // The file runs along x first and then z, so x must be the inner loop.
  for (std::int32_t z = 0; z < countZ; ++z)
    for (std::int32_t x = 0; x < countX; ++x) Cell(x, z) = *cell++;
  _min_x = minX;
  _min_z = minZ;
  _max_x = maxX;
  _max_z = maxZ;
  _count_x = countX;
  _count_z = countZ;
  _step_trace = step;
  _IsInited = true;
  return true;
}

bool FootstepFile::FootstepID(float x, float z, std::uint8_t& footstep_id) const {
  if (!_IsInited) return false;
  // Cells round up, as the map tools lay them out.
  const auto index = [this](float v, float min, std::int32_t count) {
    // With a minimum of 0 and a step of 0.5, position 1.2 gives 2.4 and rounds up to cell 3; a
    // grid of three cells holds it at 2.
    const float cell = std::ceil((v - min) / _step_trace);
    if (!(cell > 0)) return 0;  // also NaN
    // Compared as float before the cast, since converting a float beyond the int range is
    // undefined. Positions outside the grid take the nearest edge cell.
    return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<std::int32_t>(cell);
  };
  const std::int32_t ix = index(x, _min_x, _count_x), iz = index(z, _min_z, _count_z);
  footstep_id = _footstepData[static_cast<std::size_t>(ix) * static_cast<std::size_t>(MaxSizeZ_) + static_cast<std::size_t>(iz)];
  return true;
}

// The cells are written as given, so the caller supplies countX * countZ of them with x running
// fastest.
std::vector<std::uint8_t> FootstepFile::Encode(float minX, float minZ, float maxX, float maxZ, std::int32_t countX,
                                               std::int32_t countZ, float step, std::span<const std::uint8_t> cells) {
  BinaryWriter out;
  for (const float v : {minX, minZ, maxX, maxZ}) out.Write(v);
  out.Write(countX);
  out.Write(countZ);
  out.Write(step);
  out.WriteBytes(cells.data(), cells.size());
  return out.Bytes();
}

}  // namespace client
