/*
 * Keeps a 2-D outline of points plus an offset, and tests world points against it in the object's
 * local x-y plane. Field loading and saving goes through PolygonPoint records, which are converted
 * to and from the stored vectors. Registration of the type name runs once, however often it is
 * called.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

void PolygonPoint::DeclareFields(RecordFieldList<PolygonPoint>& f) { f.Add("x", &PolygonPoint::x).Add("y", &PolygonPoint::y); }

void PolygonCollider2D::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<PolygonCollider2D>("PolygonCollider2D");
        return true;
    }();
    (void)registered;
}

void PolygonCollider2D::DeclareFields(FieldList<PolygonCollider2D>& fields) {
    fields
        .Add<std::vector<PolygonPoint>>(
            "points",
            [](const PolygonCollider2D& c) {
                std::vector<PolygonPoint> out;
                out.reserve(c.points_.size());
                for (const glm::vec2& p : c.points_) out.push_back({p.x, p.y});
                return out;
            },
            [](PolygonCollider2D& c, const std::vector<PolygonPoint>& in) {
                c.points_.clear();
                for (const PolygonPoint& p : in) c.points_.emplace_back(p.x, p.y);
            })
        .Add<glm::vec2>("offset", &PolygonCollider2D::Offset, &PolygonCollider2D::SetOffset);
}

// Counts edge crossings to the right of the point; an odd count means inside, and the last point
// joins back to the first. In the square (0,0), (2,0), (2,2), (0,2), the point (1,1) crosses only
// the edge at x = 2, so it is inside. Edges level in y fail the first test, which keeps the
// division from meeting zero.
bool PolygonCollider2D::OverlapPoint(const glm::vec3& world) const {
    if (points_.size() < 3) return false;
    const glm::vec3 local3 = GetTransform().InverseTransformPoint(world);
    const glm::vec2 p = glm::vec2(local3.x, local3.y) - offset_;
    bool inside = false;
    for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
        const glm::vec2& a = points_[i];
        const glm::vec2& b = points_[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace engine
