// Grid helpers of the region files and of the tools around them: plain-record copies from bytes,
// a point-in-rectangle test, a look-at matrix, and the largest all-ones rectangle of a 0/1 cell
// matrix (how the level tools reduce a painted region to boxes).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

// A rectangle of cells: inclusive column (X) and row (Y) bounds and its cell count.
struct Area {
  int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0, Size = 0;
  // "Size {0} XMin {1} XMax {2}".
  std::string ToString() const;
};

struct FileRegionMaxRect {
  int32_t Id = 0, XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class RegionUtility {
 public:
  // The leading bytes as a plain record; nothing when there are fewer bytes than the record.
  template <class T>
  static std::optional<T> ByteToStruct(std::span<const uint8_t> bytes) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes.size() < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
  // The first `size` bytes of a plain record (at most its own size).
  template <class T>
  static std::vector<uint8_t> StructToBytes(const T& structObj, size_t size) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&structObj);
    return std::vector<uint8_t>(bytes, bytes + std::min(size, sizeof(T)));
  }
  // x in [xMin, xMax) and y in [yMin, yMax).
  static bool IsPointInRect(const glm::vec2& pt, const Rect& rc) {
    return pt.x >= rc.xMin && pt.x < rc.xMax && pt.y >= rc.yMin && pt.y < rc.yMax;
  }
  // Columns right, up, dir (normalised; right = normalise(cross(up, dir))) and (pos, 1).
  static void varn_TransformMatrix(glm::vec3 vecDir, glm::vec3 vecUp, const glm::vec3& vecPos, glm::mat4& mat);
  // The largest rectangle of cells equal to 1; the matrix's 1-cells become column heights in place.
  static Area GetMaxRectangle(int rowCount, int columnCount, std::vector<std::vector<int>>& matrix);
  // The largest rectangle under the histogram `row`, the heights of row `roleIndex`.
  static Area MaxHist(int rowCount, int columnCount, const std::vector<int>& row, int roleIndex);
};

}  // namespace client
