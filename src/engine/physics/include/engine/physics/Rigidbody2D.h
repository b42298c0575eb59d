// A body of the 2-D physics: it lives in the plane of its object's x and y, turned about z. The
// headless engine simulates no 2-D physics, so the body only places its object: its position and
// rotation read and write the transform, as a kinematic body's would.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {

class Rigidbody2D : public Component {
public:
    Rigidbody2D() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    // The world position in the plane; setting it keeps the object's depth.
    glm::vec2 Position() const;
    void SetPosition(const glm::vec2& position);
    // Degrees about the z axis, counter-clockwise.
    float Rotation() const;
    void SetRotation(float degrees);

    static void RegisterType();
};

}  // namespace engine
