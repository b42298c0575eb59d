/*
 * Builds an orientation matrix and finds the largest rectangle of ones in a grid of zeros and
 * ones. GetMaxRectangle turns each row into column heights, and MaxHist finds the largest
 * rectangle standing on that row.
 */
#include "world/RegionUtility.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace client {

std::string Area::ToString() const {
  return "Size " + std::to_string(Size) + " XMin " + std::to_string(XMin) + " XMax " + std::to_string(XMax);
}

// The directions must be non-zero and not parallel, or normalizing divides by zero. They must also
// be perpendicular for a pure rotation, since vecUp is not adjusted.
void RegionUtility::varn_TransformMatrix(glm::vec3 vecDir, glm::vec3 vecUp, const glm::vec3& vecPos, glm::mat4& mat) {
  vecDir = glm::normalize(vecDir);
  vecUp = glm::normalize(vecUp);
  const glm::vec3 right = glm::normalize(glm::cross(vecUp, vecDir));
  mat = glm::mat4(1.0f);
  mat[0] = glm::vec4(right, 0.0f);
  mat[1] = glm::vec4(vecUp, 0.0f);
  mat[2] = glm::vec4(vecDir, 0.0f);
  mat[3] = glm::vec4(vecPos, 1.0f);
}

Area RegionUtility::MaxHist(int /*rowCount*/, int columnCount, const std::vector<int>& row, int roleIndex) {
  Area best;
  std::vector<int> stack;  // columns of rising heights
  const int columns = std::min(columnCount, static_cast<int>(row.size()));
  // The extra pass at c == columns has height 0, which pops every column still waiting.
  for (int c = 0; c <= columns; ++c) {
    const int height = c < columns ? row[static_cast<size_t>(c)] : 0;
    while (!stack.empty() && row[static_cast<size_t>(stack.back())] >= height) {
      const int h = row[static_cast<size_t>(stack.back())];
      stack.pop_back();
      // The rectangle reaches back to just after the next lower column. For heights 2, 1, 2 the 1
      // is popped at c = 3 with left = 0, giving area 3.
      const int left = stack.empty() ? 0 : stack.back() + 1;
      const int area = h * (c - left);
      if (area > best.Size) best = {left, roleIndex - h + 1, c - 1, roleIndex, area};
    }
    stack.push_back(c);
  }
  return best;
}

Area RegionUtility::GetMaxRectangle(int rowCount, int columnCount, std::vector<std::vector<int>>& matrix) {
  Area best;
  const int rows = std::min(rowCount, static_cast<int>(matrix.size()));
  for (int r = 0; r < rows; ++r) {
    auto& row = matrix[static_cast<size_t>(r)];
    if (r > 0) {
      const auto& above = matrix[static_cast<size_t>(r - 1)];
      for (size_t c = 0; c < row.size() && c < above.size(); ++c) {
        // Overwrites the caller's matrix: a column 1, 1, 0, 1 becomes 1, 2, 0, 1.
        if (row[c] == 1) row[c] += above[c];
      }
    }
    const Area area = MaxHist(rowCount, columnCount, row, r);
    if (area.Size > best.Size) best = area;
  }
  return best;
}

}  // namespace client
