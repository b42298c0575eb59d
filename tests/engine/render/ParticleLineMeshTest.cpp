// The headless particle, line and mesh state that effect scripts drive: particles are emitted by
// rate, move and die on the system's own clock, survive a read and write-back, and stop or clear;
// a line is seen only by a camera that looks at it; a mesh refuses triangles it cannot draw.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/Handle.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/bundles/Mesh.h"
#include "engine/physics/Camera.h"
#include "support/FrameHarness.h"

namespace {

using engine::Particle;
using engine::ParticleSystem;

TEST(ParticleSystemState, EmitsByRateMovesAndDropsTheDeadOnItsOwnClock) {
    support::FrameHarness h;  // 30 frames a second
    auto& ps = h.CreateObject("Fx").AddComponent<ParticleSystem>();
    // A lifetime of 0.49 seconds is 14.7 frames. It ends between two frames, so rounding cannot
    // shift the frame in which a particle dies.
    ps.Main().startLifetimeMultiplier = 0.49f;
    ps.Main().startSpeedMultiplier = 2.0f;
    ps.Emission().rateOverTime = 30.0f;
    h.Step(6);
    EXPECT_EQ(ps.ParticleCount(), 6) << "one particle a frame at 30 a second";
    std::vector<Particle> buffer(100);
    ASSERT_EQ(ps.GetParticles(buffer), 6);
    // The oldest particle was born in the first of the six steps and moved in the other five: 2 *
    // 5 / 30 = 0.333 units. Its remaining life has dropped by the same five frames.
    EXPECT_NEAR(glm::length(buffer[0].position), 2.0f * 5.0f / 30.0f, 1e-4f) << "the oldest moved 5 steps";
    EXPECT_NEAR(buffer[0].remainingLifetime, 0.49f - 5.0f / 30.0f, 1e-4f);
    h.Step(30);
    // A particle still has life left after 14 further frames (14 / 30 = 0.467) but not after 15
    // (0.5), so ages 0 to 14 are present: 15 particles.
    EXPECT_EQ(ps.ParticleCount(), 15) << "just under half a second of life at one a frame";

    ps.Main().simulationSpeed = 0.0f;
    ps.GetParticles(buffer);
    const glm::vec3 before = buffer[0].position;
    h.Step(3);
    ps.GetParticles(buffer);
    EXPECT_EQ(buffer[0].position, before) << "speed 0 freezes the system";
}

TEST(ParticleSystemState, BufferRoundTripExplicitEmissionAndStops) {
    support::FrameHarness h;
    auto& root = h.CreateObject("Fx");
    auto& ps = root.AddComponent<ParticleSystem>();
    auto& child = h.CreateObject("Sub", &root.GetTransform()).AddComponent<ParticleSystem>();
    // With emission by rate off, the particles in this test come from Emit alone.
    ps.Emission().enabled = false;
    ps.Main().maxParticles = 3;
    engine::ParticleEmitParams params;
    params.position = {1, 2, 3};
    params.velocity = {0, 1, 0};
    params.startLifetime = 2.0f;
    params.rotation = 45.0f;
    // Five are asked for, and the maximum of 3 cuts that down.
    ps.Emit(params, 5);
    ASSERT_EQ(ps.ParticleCount(), 3) << "the maximum count holds for explicit emission";

    std::vector<Particle> buffer(2);
    ASSERT_EQ(ps.GetParticles(buffer), 2) << "a short buffer takes what fits";
    // The single rotation angle given to Emit ends up as the z part of the 3D rotation.
    EXPECT_EQ(buffer[1].rotation3D.z, 45.0f);
    buffer[0].velocity = {0, 0, 0};
    buffer[1].remainingLifetime = 0.0f;
    // Writing back replaces the whole set: of the three particles only the two in the buffer
    // remain, and the second has no life left, so one survives the step.
    ps.SetParticles(buffer, 2);
    h.Step(1);
    ASSERT_EQ(ps.ParticleCount(), 1) << "a particle written back without life dies";
    ps.GetParticles(buffer);
    // With its emitted velocity of (0, 1, 0) the particle would have risen during the step.
    // Staying put shows that the zero velocity was taken over.
    EXPECT_EQ(buffer[0].position, glm::vec3(1, 2, 3)) << "the written velocity holds";

    ps.Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(child.IsPlaying()) << "stop reaches the children";
    EXPECT_TRUE(ps.IsAlive()) << "a stopped system lives while it has particles";
    // The survivor kept the stopped system alive until now. Clearing removes it, and with nothing
    // playing and no particles the system is no longer alive.
    ps.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps.IsAlive());
    engine::Handle<engine::ParticleSystem> held(&ps);
    EXPECT_EQ(held.Get(), &ps) << "a handle to a quiet system still names it";
    // Play without an argument includes the children, as the child's state shows.
    ps.Play();
    EXPECT_TRUE(child.IsPlaying());
}

// Without children each control acts on the one system; its child keeps playing with its particles.
TEST(ParticleSystemState, ControlsWithoutChildrenLeaveTheChildAlone) {
    // Each row gives the parent's state before the control, the control itself, and the parent's
    // state expected after it. The child's expected state is the same in each row, so it is
    // checked in the loop.
    const struct {
        const char* what;
        bool parentPlaysFirst;
        void (*control)(ParticleSystem&);
        bool playing, paused;
        int particles;
    } cases[] = {
        {"play", false, [](ParticleSystem& s) { s.Play(false); }, true, false, 2},
        {"pause", true, [](ParticleSystem& s) { s.Pause(false); }, false, true, 2},
        {"stop and clear", true,
         [](ParticleSystem& s) { s.Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear); }, false, false,
         0},
        {"clear", true, [](ParticleSystem& s) { s.Clear(false); }, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::FrameHarness h;
        auto& root = h.CreateObject("Fx");
        auto& ps = root.AddComponent<ParticleSystem>();
        auto& child = h.CreateObject("Sub", &root.GetTransform()).AddComponent<ParticleSystem>();
        engine::ParticleEmitParams params;
        params.startLifetime = 5.0f;
        for (ParticleSystem* s : {&ps, &child}) {
            s->Emission().enabled = false;
            // Two particles on each system let the checks tell a control that clears from one that
            // does not, on the parent and on the child.
            s->Emit(params, 2);
        }
        // Stops parent and child together; then the child alone is started again. The parent is
        // left stopped for the "play" row, so that starting it is a visible change, and is started
        // for the others.
        ps.Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);  // both were playing since they woke
        child.Play(false);
        if (c.parentPlaysFirst) ps.Play(false);
        c.control(ps);
        EXPECT_EQ(ps.IsPlaying(), c.playing);
        EXPECT_EQ(ps.IsPaused(), c.paused);
        EXPECT_EQ(ps.ParticleCount(), c.particles);
        // A control that leaked to the child would show here as a stopped or paused child, or as
        // lost particles.
        EXPECT_TRUE(child.IsPlaying());
        EXPECT_FALSE(child.IsPaused());
        EXPECT_EQ(child.ParticleCount(), 2);
    }
}

TEST(LineRendererState, VisibleOnlyToACameraThatSeesItsLayerAndBox) {
    support::FrameHarness h;
    auto& line = h.CreateObject("Line").AddComponent<engine::LineRenderer>();
    // The camera added below stays at the origin with its default rotation and looks along +z, so
    // z = 10 is in front of it and z = -10 behind.
    line.SetPositions({{0, 0, 10}, {1, 0, 10}});
    EXPECT_FALSE(line.IsVisibleToAnyCamera()) << "no camera";
    auto& camera = h.CreateObject("Cam").AddComponent<engine::Camera>();
    EXPECT_TRUE(line.IsVisibleToAnyCamera());
    line.SetPositions({{0, 0, -10}, {1, 0, -10}});
    EXPECT_FALSE(line.IsVisibleToAnyCamera()) << "behind the camera";
    // Back in view first, so that the empty culling mask is the one reason left for being
    // invisible.
    line.SetPositions({{0, 0, 10}, {1, 0, 10}});
    camera.SetCullingMask(0);
    EXPECT_FALSE(line.IsVisibleToAnyCamera()) << "the camera does not draw the line's layer";
    // The mask is restored before the line is disabled, so the next check depends on the enabled
    // flag alone.
    camera.SetCullingMask(~0);
    line.SetEnabled(false);
    EXPECT_FALSE(line.IsVisibleToAnyCamera());

    // Growing from 2 points to 3 keeps the line's list and fills the new place with zero.
    line.SetPositionCount(3);
    EXPECT_EQ(line.Positions()[2], glm::vec3(0.0f));
    // Setting a point does not grow the line: index 5 is outside the 3 points, so the count stays.
    line.SetPosition(5, {9, 9, 9});
    EXPECT_EQ(line.PositionCount(), 3) << "a point past the count is ignored";
}

TEST(MeshState, WritableFormRefusesTrianglesOutsideItsVertices) {
    support::FrameHarness h;
    engine::Mesh mesh("Ribbon");
    mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 4, -2}});
    // Three vertices allow the indices 0 to 2, so the 3 is out of range. The whole list is refused
    // and no triangle is kept.
    EXPECT_FALSE(mesh.SetTriangles(std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(h.LogContains("triangles out of the vertex range"));
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_TRUE(mesh.SetTriangles(std::vector<int>{0, 1, 2}));
    // The vertices reach from (0, 0, -2) to (2, 4, 0). Half the sum of these corners is the centre
    // (1, 2, -1), and their difference is the size (2, 4, 2).
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.BoundsCenter(), glm::vec3(1, 2, -1));
    EXPECT_EQ(mesh.BoundsSize(), glm::vec3(2, 4, 2));
    mesh.Clear();
    EXPECT_TRUE(mesh.Vertices().empty());
    EXPECT_TRUE(mesh.Triangles().empty());
}

}  // namespace
