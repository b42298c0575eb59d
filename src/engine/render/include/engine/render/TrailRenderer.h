// A trail left behind a moving object. The headless engine keeps only the points and the switch:
// effects clear the trail when they hide it, so a replayed effect does not draw its last path.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

class TrailRenderer : public Component {
public:
    TrailRenderer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::vector<glm::vec3>& Points() const { return points_; }
    void AddPoint(const glm::vec3& point) { points_.push_back(point); }
    void Clear() { points_.clear(); }

    int SortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    static void RegisterType();

private:
    std::vector<glm::vec3> points_;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
