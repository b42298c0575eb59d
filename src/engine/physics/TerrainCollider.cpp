/*
 * Turns a grid of height samples into a triangle mesh for collision and answers height lookups
 * from the same grid. SetHeights must come first, since it sizes the grid and clears the holes;
 * SetHole then cuts out single cells. Lookups work in unscaled local space, while the built mesh
 * has the scale applied.
 */
#include "engine/physics/TerrainCollider.h"

#include <cmath>
#include <string>

#include "ColliderShape.h"
#include "engine/Log.h"

namespace engine {

bool TerrainCollider::SetHeights(int samplesX, int samplesZ, std::vector<float> heights, glm::vec2 cellSize) {
    // Two samples per axis are the least that form a cell. A rejected grid leaves the previous one
    // in place.
    const bool valid = samplesX >= 2 && samplesZ >= 2 && cellSize.x > 0.0f && cellSize.y > 0.0f &&
                       heights.size() == static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ);
    if (!valid) {
        Log::Error("TerrainCollider " + GetSceneObject().Name() + ": bad height field (" + std::to_string(samplesX) +
                   " x " + std::to_string(samplesZ) + " samples, " + std::to_string(heights.size()) + " given)");
        return false;
    }
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    cellSize_ = cellSize;
    heights_ = std::move(heights);
    // Holes belong to cells, not samples: 3 x 3 samples have 2 x 2 cells. New heights drop every
    // earlier hole.
    holes_.assign(static_cast<size_t>(samplesX - 1) * static_cast<size_t>(samplesZ - 1), false);
    ShapeChanged();
    return true;
}

void TerrainCollider::SetHole(int cellX, int cellZ, bool hole) {
    if (cellX < 0 || cellZ < 0 || cellX >= samplesX_ - 1 || cellZ >= samplesZ_ - 1) return;
    holes_[static_cast<size_t>(cellZ) * static_cast<size_t>(samplesX_ - 1) + static_cast<size_t>(cellX)] = hole;
    ShapeChanged();
}

bool TerrainCollider::IsHole(int cellX, int cellZ) const {
    if (cellX < 0 || cellZ < 0 || cellX >= samplesX_ - 1 || cellZ >= samplesZ_ - 1) return false;
    return holes_[static_cast<size_t>(cellZ) * static_cast<size_t>(samplesX_ - 1) + static_cast<size_t>(cellX)];
}

bool TerrainCollider::SampleLocalHeight(float x, float z, float& height) const {
    if (samplesX_ < 2) return false;
    const float gx = x / cellSize_.x;
    const float gz = z / cellSize_.y;
    // The negated comparisons also turn away NaN, which would otherwise reach the integer casts.
    if (!(gx >= 0.0f) || !(gz >= 0.0f) || gx > static_cast<float>(samplesX_ - 1) || gz > static_cast<float>(samplesZ_ - 1)) {
        return false;
    }
    // A point on the far edge belongs to the last cell: with 5 samples, gx = 4 gives cell 3 and fx
    // = 1, so cx + 1 stays in range.
    const int cx = std::min(static_cast<int>(gx), samplesX_ - 2);
    const int cz = std::min(static_cast<int>(gz), samplesZ_ - 2);
    if (IsHole(cx, cz)) return false;
    const float fx = gx - static_cast<float>(cx);
    const float fz = gz - static_cast<float>(cz);
    auto at = [this](int sx, int sz) {
        return heights_[static_cast<size_t>(sz) * static_cast<size_t>(samplesX_) + static_cast<size_t>(sx)];
    };
    // With h00 = 0, h10 = 1, h01 = 2, h11 = 5, fx = 0.25 and fz = 0.75, the upper triangle
    // applies: 0.25 * 3 + 0.75 * 2 = 2.25.
    const float h00 = at(cx, cz);
    const float h10 = at(cx + 1, cz);
    const float h01 = at(cx, cz + 1);
    const float h11 = at(cx + 1, cz + 1);
    // The same two triangles per cell as the collision shape: split along (0,0)-(1,1).
    height = fz > fx ? h00 + fx * (h11 - h01) + fz * (h01 - h00) : h00 + fx * (h10 - h00) + fz * (h11 - h10);
    return true;
}

void TerrainCollider::BuildShape(ColliderShape& shape, const glm::vec3& scale) const {
    if (samplesX_ < 2) return;
    // The first flag selects 32-bit indices, as a 257 x 257 grid already has more vertices than 16
    // bits can number.
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    mesh->preallocateVertices(samplesX_ * samplesZ_);
    for (int z = 0; z < samplesZ_; ++z) {
        for (int x = 0; x < samplesX_; ++x) {
            const glm::vec3 local(static_cast<float>(x) * cellSize_.x,
                                  heights_[static_cast<size_t>(z) * static_cast<size_t>(samplesX_) + static_cast<size_t>(x)],
                                  static_cast<float>(z) * cellSize_.y);
            // Passing false turns off the merging of equal vertices, so each vertex index stays z
            // * samplesX_ + x, as the triangles below assume.
            mesh->findOrAddVertex(ToBullet(local * scale), false);
        }
    }
    int triangles = 0;
    for (int z = 0; z + 1 < samplesZ_; ++z) {
        for (int x = 0; x + 1 < samplesX_; ++x) {
            if (IsHole(x, z)) continue;
            // With 3 samples along x, cell (1, 0) has the corners 1, 2, 4 and 5.
            const int i00 = z * samplesX_ + x;
            const int i10 = i00 + 1;
            const int i01 = i00 + samplesX_;
            const int i11 = i01 + 1;
            mesh->addTriangleIndices(i00, i01, i11);
            mesh->addTriangleIndices(i00, i11, i10);
            triangles += 2;
        }
    }
    // A terrain made up entirely of holes gets no shape.
    if (triangles == 0) return;
    // The Bullet shape keeps only a pointer to the mesh, so the mesh is handed to the same
    // ColliderShape and must live as long as the shape does.
    shape.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape.mesh = std::move(mesh);
}

}  // namespace engine
