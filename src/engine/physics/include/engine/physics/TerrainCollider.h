// The collider of a terrain: a grid of height samples over the x-z plane of the object, starting
// at its position and spreading over +x and +z, one cell between each two neighbouring samples.
// Cells can be holes, through which everything passes.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Terrain; }

    // `heights` holds samplesX * samplesZ local heights, row by row along +z (index z * samplesX
    // + x); at least 2 samples each way and positive cell sizes, else logged and refused.
    bool SetHeights(int samplesX, int samplesZ, std::vector<float> heights, glm::vec2 cellSize);
    int SamplesX() const { return samplesX_; }
    int SamplesZ() const { return samplesZ_; }
    glm::vec2 CellSize() const { return cellSize_; }
    // Marks or clears one cell (cellX in [0, samplesX - 1), cellZ in [0, samplesZ - 1)) as a hole;
    // a cell outside the grid is ignored.
    void SetHole(int cellX, int cellZ, bool hole);
    bool IsHole(int cellX, int cellZ) const;

    // The local surface height at local (x, z) on the cell's two triangles; false outside the
    // grid or over a hole.
    bool SampleLocalHeight(float x, float z, float& height) const;

protected:
    void BuildShape(ColliderShape& shape, const glm::vec3& scale) const override;

private:
    int samplesX_ = 0;
    int samplesZ_ = 0;
    glm::vec2 cellSize_{1.0f};
    std::vector<float> heights_;
    std::vector<bool> holes_;
};

}  // namespace engine
