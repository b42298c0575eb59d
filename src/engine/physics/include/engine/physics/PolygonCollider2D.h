// A flat polygon on an object, for hit areas of odd shape on a UI canvas: the points lie in the
// object's local x-y plane around `offset`. It takes no part in the 3-D world; it only answers
// whether a world point falls inside it (seen along the object's local z).
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace engine {

struct PolygonPoint {
    float x = 0.0f;
    float y = 0.0f;
    static void DeclareFields(RecordFieldList<PolygonPoint>& f);
};

class PolygonCollider2D : public Component {
public:
    PolygonCollider2D() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::vector<glm::vec2>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points) { points_ = std::move(points); }
    const glm::vec2& Offset() const { return offset_; }
    void SetOffset(const glm::vec2& offset) { offset_ = offset; }

    // Even-odd rule, so a point on a concave notch is outside; fewer than three points hold
    // nothing. A point exactly on an edge may fall either way.
    bool OverlapPoint(const glm::vec3& world) const;

    static void DeclareFields(FieldList<PolygonCollider2D>& fields);
    static void RegisterType();

private:
    std::vector<glm::vec2> points_;
    glm::vec2 offset_{0.0f};
};

}  // namespace engine
