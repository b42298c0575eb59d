// The renderer state that object templates author and the offline checks read: enabled flags,
// material slots with empty ones, a particle system's emitting shape with its renderer, and a
// projector's material; each survives a copy of the live object back into a template.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/FrameHarness.h"

namespace {

// The emitter refers to Shell and Body by name before either is listed, so references can only be
// resolved once the whole tree is known. The material lists mix three cases: a null slot, a
// material whose shader is null, and an empty list.
constexpr const char* kEffect = R"({"name": "Fx", "children": [
  {"name": "Emitter", "components": [
    {"type": "ParticleSystem", "fields": {"shapeType": 14,
      "shapeMeshRenderer": {"component": "MeshRenderer", "object": "Shell"},
      "shapeSkinnedMeshRenderer": {"component": "SkinnedMeshRenderer", "object": "Body"}}},
    {"type": "ParticleSystemRenderer", "enabled": false, "fields": {"sharedMaterials": [null, {"name": "Dot", "shader": "Fx/Dot"}]}}]},
  {"name": "Shell", "components": [{"type": "MeshRenderer"}]},
  {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {
    "sharedMaterials": [], "materials": [{"name": "Skin", "shader": null}, null]}}]},
  {"name": "Decal", "components": [{"type": "Projector", "fields": {"material": {"name": "Mark", "shader": "Fx/Decal"}}}]}]})";

// Called twice by one test, so registering a type again must do no harm. The template is a local,
// so the returned object may not depend on it.
engine::SceneObject& Instantiate(support::FrameHarness& h, std::string_view json) {
    engine::ParticleSystem::RegisterType();
    engine::ParticleSystemRenderer::RegisterType();
    engine::SkinnedMeshRenderer::RegisterType();
    engine::Projector::RegisterType();
    std::string error;
    const std::optional<engine::ObjectTemplate> parsed = engine::ObjectTemplate::Parse(json, error);
    // ASSERT macros need a function that returns void, and this one returns a reference, so the
    // parse error is reported with EXPECT.
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed->Instantiate(h.Engine());
}

// Run on the first object and on its copy, so both are held to the same values. A failed ASSERT
// leaves only this helper and not the calling test.
void ExpectAuthoredState(const engine::SceneObject& fx) {
    const engine::SceneObject& emitter = fx.GetTransform().Find("Emitter")->GetSceneObject();
    const auto* system = emitter.GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    // The authored number 14 is read as this shape.
    EXPECT_EQ(system->Shape().shapeType, engine::ParticleSystemShapeType::SkinnedMeshRenderer);
    ASSERT_TRUE(system->Shape().meshRenderer);
    EXPECT_EQ(system->Shape().meshRenderer->GetSceneObject().Name(), "Shell");
    ASSERT_TRUE(system->Shape().skinnedMeshRenderer);
    EXPECT_EQ(system->Shape().skinnedMeshRenderer->GetSceneObject().Name(), "Body");

    const auto* particles = emitter.GetComponent<engine::ParticleSystemRenderer>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->Enabled());
    // The null must keep its place: if it were dropped, the size would be 1 and Dot would move to
    // slot 0.
    ASSERT_EQ(particles->SharedMaterials().size(), 2u);
    EXPECT_EQ(particles->SharedMaterials()[0], nullptr);
    EXPECT_EQ(particles->SharedMaterials()[1]->Shader(), "Fx/Dot");

    const auto* skinned = fx.GetTransform().Find("Body")->GetSceneObject().GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    // The shared list and the object's own list are separate; an authored empty one is not filled
    // from the other.
    EXPECT_TRUE(skinned->SharedMaterials().empty());
    ASSERT_EQ(skinned->OwnMaterials().size(), 2u);
    // A material without a shader is still a material, unlike the null slot after it.
    EXPECT_FALSE(skinned->OwnMaterials()[0]->HasShader());
    EXPECT_EQ(skinned->OwnMaterials()[1], nullptr);

    const auto* projector = fx.GetTransform().Find("Decal")->GetSceneObject().GetComponent<engine::Projector>();
    ASSERT_NE(projector, nullptr);
    ASSERT_NE(projector->SharedMaterial(), nullptr);
    EXPECT_EQ(projector->SharedMaterial()->Name(), "Mark");
}

TEST(RendererTemplates, AuthoredStateIsReadAndSurvivesACopyBack) {
    support::FrameHarness h;
    const engine::SceneObject& fx = Instantiate(h, kEffect);
    ExpectAuthoredState(fx);
    // The copy goes from live object to JSON and back, then sits in the same engine beside the
    // first, with the same object names.
    const std::string copied = engine::ObjectTemplate::FromObject(fx).ToJson();
    ExpectAuthoredState(Instantiate(h, copied));
}

// A refused number does not fail the load: the component is still created and its shape stays at
// Cone.
TEST(RendererTemplates, AShapeNumberOutsideTheEnginesIsRefusedWithItsName) {
    support::FrameHarness h;
    for (const int number : {-1, 21}) {
        SCOPED_TRACE(number);
        // Clearing first means the search sees only lines logged for the current number.
        h.ClearLog();
        const engine::SceneObject& fx = Instantiate(h, R"({"name": "Fx", "components": [{"type": "ParticleSystem",
            "fields": {"shapeType": )" + std::to_string(number) + "}}]}");
        EXPECT_EQ(fx.GetComponent<engine::ParticleSystem>()->Shape().shapeType, engine::ParticleSystemShapeType::Cone);
        const auto& lines = h.LogLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("shapeType " + std::to_string(number) + " is no shape of the engine") != std::string::npos;
        })) << "the log names the refused number";
    }
}

}  // namespace
