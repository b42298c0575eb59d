// The sample game's hero model from its bundles: its authored parts come with it, and the
// animation unit loads the clips the model does not carry from the "animations" bundle.
#include "BundleManagerFixture.h"
#include "engine/animation/Animation.h"
#include "entity/AnimationInfo.h"
#include "entity/AnimationUnit.h"
#include "entity/EntityTypes.h"
#include "entity/HangPointHolder.h"

namespace client::test {
namespace {

// Notes the methods the hero's clips call on it by name.
class StepRecorder final : public engine::Component {
public:
  void OnMessage(std::string_view method, std::string_view) override { calls.emplace_back(method); }
  std::vector<std::string> calls;
};

TEST_F(BundleManagerTest, TheSampleHeroLoadsItsClipsOnDemand) {
  EntityTypes::Register();
  for (const auto& item : std::filesystem::directory_iterator(SAMPLE_BUNDLES)) {
    std::filesystem::copy_file(item.path(), shipped_ / item.path().filename());
  }
  RunInit();
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Models/Hero", Record("hero"), true, "");
  for (int i = 0; i < 20 && completions_.empty(); ++i) harness_.Step();
  ASSERT_EQ(completions_.size(), 1u);
  auto* hero = dynamic_cast<engine::SceneObject*>(completions_[0].object.Get());
  ASSERT_NE(hero, nullptr);
  const auto* holder = hero->GetComponent<HangPointHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->GetHangPoint(HangPointHolder::HangPointType::WeaponRight), nullptr);
  EXPECT_EQ(holder->GetHangPoint(HangPointHolder::HangPointType::WeaponRight)->Name(), "HangPoint_Weapon");
  ASSERT_NE(hero->GetComponent<AnimationInfo>(), nullptr);
  EXPECT_EQ(hero->GetComponent<AnimationInfo>()->animationPaths.size(), 5u);

  AnimationUnit& unit = hero->AddComponent<AnimationUnit>();
  ASSERT_NE(unit.WaistTrans(), nullptr);
  EXPECT_EQ(unit.WaistTrans()->Name(), "Bip001 Spine");
  engine::Animation* player = hero->GetComponent<engine::Animation>();
  ASSERT_NE(player->GetState("battle_end_c"), nullptr) << "the weapon-away clip is loaded at creation";
  EXPECT_EQ(player->GetState("run_c"), nullptr);
  unit.PlayAnimation("run_c", 0.2f, false, 0.0f, false, 1.0f);
  ASSERT_NE(player->GetState("run_c"), nullptr);
  EXPECT_FLOAT_EQ(player->GetState("run_c")->length, 0.8f);
  EXPECT_EQ(player->GetState("run_c")->wrapMode, engine::WrapMode::Loop);
  // The run's footfalls are authored in its clip file and reach the hero's components by name,
  // the fading copy of the clip included.
  auto& recorder = hero->AddComponent<StepRecorder>();
  harness_.StepSeconds(0.65f);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ftMale", "ftMale"}));
  unit.CloneAnimationState("run_c");
  ASSERT_NE(player->GetState("run_c_clone"), nullptr);
  EXPECT_EQ(player->GetState("run_c_clone")->events.size(), 2u);
  EXPECT_FLOAT_EQ(unit.GetAniLength("die_c"), 1.5f);
  EXPECT_FALSE(unit.HasAnimation("fly_c"));
}

}  // namespace
}  // namespace client::test
