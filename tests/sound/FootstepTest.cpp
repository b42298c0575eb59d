// Footfalls: the creature kind's event for the ground under the model, through the footstep voices.
#include "SoundFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/animation/Animation.h"
#include "nilo/Nilo.h"
#include "sound/Footsteptouch.h"
#include "sound/VoiceManager.h"
#include "world/FootstepFile.h"
#include "world/PathFindingManager.h"
#include "world/WorldServices.h"

namespace soundtest {
namespace {

// Sends footfall messages to a model and checks which sound events reach the engine. SetUp writes
// a small ground map, loads it through the path-finding manager, gives grounds 0 and 3 a male
// event each and puts a footstep receiver on a model standing on ground 3. A step runs from the
// handler named in the message through the ground lookup and the configuration to a footstep
// voice, and Steps() reads the live events. The last test stands apart and covers the voice
// manager's folder and mode.
class FootstepTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    const std::filesystem::path root = h.RunDir();
    for (const char* d : {"res/Maps", "doc", "upd", "tmp"}) std::filesystem::create_directories(root / d);
    ASSERT_TRUE(nilo::NILO_Init((root / "res").string(), (root / "doc").string(), (root / "upd").string(),
                                (root / "tmp").string()));
    client::WorldServices::Current() = {};
    client::WorldServices::Current().resPath = [root] { return (root / "res").string(); };
    // Ground 3 east of x = 10, ground 0 west of it.
    std::vector<std::uint8_t> cells(20 * 20, 0);
    // Cells lie row by row at z * 20 + x, so columns 6 to 19 of each row get ground 3 and 0 to 5
    // keep ground 0. Column 10 of row 2, for example, is cell 50.
    for (int z = 0; z < 20; ++z)
      for (int x = 6; x < 20; ++x) cells[static_cast<std::size_t>(z * 20 + x)] = 3;
    const auto bytes = client::FootstepFile::Encode(0, 0, 40, 40, 20, 20, 2, cells);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Init reads it.
    std::ofstream(root / "res" / "Maps" / "Field.footstepregion", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    client::PathFindingManager::Instance().Init("Field.footstepregion");

    config.Dic_FootStepAudioMap_Male = {{0, "Male_Dirt"}, {3, "Male_Stone"}};
    banks.AlwaysLoadingBankList = {Bank("Steps.bnk")};
    AddBank("Steps.bnk", {"Male_Dirt", "Male_Stone"});
    detail = true;
    // Reads the member at each call, so a test can switch detailed footsteps off after Start().
    client::SoundServices::Current().isUseDetailFootStepSound = [this] { return detail; };
    Start();
    model = &h.CreateObject("hero");
    model->GetTransform().SetPosition({20, 0, 4});
    touch = &model->AddComponent<client::Footsteptouch>();
  }
  void TearDown() override {
    client::PathFindingManager::Instance().Clear();
    client::WorldServices::Current() = {};
    nilo::NILO_Release();
    SoundFixture::TearDown();
  }
  std::vector<std::string> Steps() const {
    std::vector<std::string> events;
    for (const auto& e : sound->LiveEvents()) events.push_back(e.eventName);
    return events;
  }

  bool detail = true;
  engine::SceneObject* model = nullptr;
  client::Footsteptouch* touch = nullptr;
};

TEST_F(FootstepTest, AClipEventPlaysTheGroundsEventOnTheFootstepVoices) {
  model->SendMessage("ftMale");
  EXPECT_EQ(Steps(), std::vector<std::string>{"Male_Stone"});
  const auto& voice = *man->Pool(client::EffectSoundType::FootStep3D)[0];
  EXPECT_EQ(voice.Object()->GetTransform().Position(), glm::vec3(20, 0, 4));
  EXPECT_EQ(voice.priority, 0);
  // Without detailed footsteps every step is ground 0.
  detail = false;
  model->SendMessage("ftMale");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Male_Stone", "Male_Dirt"}));
}

TEST_F(FootstepTest, TheRunClipsEventsReachTheHandlerEveryLoop) {
  auto& animation = model->AddComponent<engine::Animation>();
  engine::AnimationState& run = animation.AddClip("run_c", 0.6f, engine::WrapMode::Loop);
  // The third sound is the second loop's first event, at 0.6 + 0.1 = 0.7 s; the next would come at
  // 1.0 s, after the 0.75 s stepped. ftCarpet adds no sound.
  run.events = {{0.1f, "ftMale", ""}, {0.4f, "ftMale", ""}, {0.5f, "ftCarpet", ""}};
  animation.Play("run_c");
  h.StepSeconds(0.75f);  // 0.1, 0.4 and 0.7
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Male_Stone", "Male_Stone", "Male_Stone"}));
}

// Three causes of silence in turn: handlers without a sound here, a world not yet entered, and no
// sound manager. The call count is compared as well, because an empty list of live events alone
// would not show that the engine was left alone.
TEST_F(FootstepTest, SilentSteps) {
  const std::size_t calls = sound->CallLog().size();
  for (const char* handler : {"ftCarpet", "ftMotobike", "ftFemale", "ftBDragon"}) model->SendMessage(handler);
  man->OnEnterGameWorld();  // no world loaded yet
  touch->ftMale();
  client::SoundServices::Current().soundMan = [] { return static_cast<client::ISoundMan*>(nullptr); };
  // The world counts as entered from here, so the missing manager alone keeps the last step
  // silent.
  man->OnFinishEnterWorld("Field");
  touch->ftMale();
  EXPECT_TRUE(Steps().empty());
  EXPECT_EQ(sound->CallLog().size(), calls);
}

TEST(VoiceManagerTest, PreparesItsFolderAndStaysWithoutAMode) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "voice_manager_test" / "Voice";
  // The parent folder is removed too, so Init has to create both levels.
  std::filesystem::remove_all(dir.parent_path());
  client::VoiceManager& voice = client::VoiceManager::Instance();
  voice.Init(dir.string());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_EQ(std::filesystem::path(voice.TempVoiceFile()), dir / "tmp.wav");
  EXPECT_EQ(voice.VoiceMode(), client::VoiceMode::None);
  EXPECT_FALSE(voice.SwitchToVoiceMode(client::VoiceMode::OffLine));
  EXPECT_EQ(voice.VoiceMode(), client::VoiceMode::None);
  EXPECT_FALSE(voice.IsEnabled());
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace soundtest
