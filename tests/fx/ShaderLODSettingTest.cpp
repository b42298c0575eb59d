// The scene's shader level: a start raises the engine's level of detail to the highest unless the
// setting already stands there, and a change of level sets the engine's value for it.
#include <gtest/gtest.h>

#include "FxFixture.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/Shader.h"
#include "fx/post/ShaderLODSetting.h"

namespace client::test {
namespace {

class ShaderLODSettingTest : public FxTest {
 protected:
  // A scene root with the setting authored at `level`, instantiated from its template.
  ShaderLODSetting& Scene(int level) {
    ShaderLODSetting::RegisterType();
    std::string error;
    const auto scene = engine::ObjectTemplate::Parse(
        R"({"name": "Scene", "components": [{"type": "ShaderLODSetting", "fields": {"_shader_level": )" +
            std::to_string(level) + "}}]}",
        error);
    EXPECT_TRUE(scene.has_value()) << error;
    return *scene->Instantiate(harness.Engine()).GetComponent<ShaderLODSetting>();
  }
};

TEST_F(ShaderLODSettingTest, TheSceneStartRaisesTheLevelUnlessItIsAlreadyHigh) {
  struct Case {
    int authored;
    int lodAfterStart;
  };
  // 123 stands for whatever the engine held before the scene started.
  for (const Case c : {Case{0, 600}, Case{1, 600}, Case{2, 123}}) {
    engine::Shader::SetGlobalMaximumLOD(123);
    ShaderLODSetting& setting = Scene(c.authored);
    EXPECT_EQ(static_cast<int>(setting.ShaderLevel()), c.authored) << "read from the template";
    harness.Step(1);
    EXPECT_EQ(setting.ShaderLevel(), EShaderLevel::High) << c.authored;
    EXPECT_EQ(engine::Shader::GlobalMaximumLOD(), c.lodAfterStart) << c.authored;
  }
}

TEST_F(ShaderLODSettingTest, AChangeOfLevelSetsItsNumberAndTheSameLevelChangesNothing) {
  ShaderLODSetting& setting = Scene(2);
  harness.Step(1);
  const struct {
    EShaderLevel level;
    int lod;
  } steps[] = {{EShaderLevel::Low, 200}, {EShaderLevel::Normal, 400}, {EShaderLevel::High, 600}, {EShaderLevel::Low, 200}};
  for (const auto& step : steps) {
    engine::Shader::SetGlobalMaximumLOD(1);
    setting.SetShaderLevel(step.level);
    EXPECT_EQ(setting.ShaderLevel(), step.level);
    EXPECT_EQ(engine::Shader::GlobalMaximumLOD(), step.lod);
  }
  engine::Shader::SetGlobalMaximumLOD(1);
  setting.SetShaderLevel(EShaderLevel::Low);
  EXPECT_EQ(engine::Shader::GlobalMaximumLOD(), 1) << "the level it has already";
}

}  // namespace
}  // namespace client::test
