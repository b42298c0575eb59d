/*
 * Builds a small world of scene objects, a parsed template and some assets, lets the census
 * functions write it to files, and compares those files with the expected text byte for byte. The
 * fixture makes the world anew for each of its tests and gives each a folder of its own, while a
 * log subscription gathers warnings so that tests can show none got out. The dump calls are not
 * handed the assets, so the fixture just keeps them alive in a vector. Further tests cover stable
 * instance ids, how an old file is replaced or kept on failure, and the file name for each kind of
 * census.
 */
#include "diagnostics/EngineMemoryDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/Texture2D.h"

namespace census_test {
// Sits in a namespace of its own because the component census prints full type names: it is
// registered as CensusLamp but appears as census_test::CensusLamp.
class CensusLamp : public engine::Component {};
}  // namespace census_test

namespace client {
namespace {

// Binary mode keeps line ends as written. A file that cannot be opened reads as an empty string,
// so a missing census shows up as a text mismatch.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes a square texture with zeroed pixels, the buffer sized to fit its format: RGB24 at size 4
// takes 4 * 4 * 3 = 48 bytes.
std::shared_ptr<engine::Texture2D> MakeTexture(const std::string& name, engine::TextureFormat format, int size) {
  const auto bytes = static_cast<size_t>(size * size * engine::BytesPerPixel(format));
  return std::make_shared<engine::Texture2D>(name, format, size, size, std::vector<uint8_t>(bytes));
}

// A small world: a three-level hierarchy, an inactive root with a game component, a template
// asset (one of its components names a type this build lacks), textures and materials with
// repeated and comma-holding names.
class CensusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Warning level is set so that an empty warning list later on does not come merely from a
    // level that shuts warnings out.
    NiloDebuger::SetGameLogLevel(LogLevel::Warning);
    engine::ComponentTypeRegistry::Instance().Register<census_test::CensusLamp>("CensusLamp");
    auto& hero = engine_.CreateObject("Hero");
    auto& body = engine_.CreateObject("Body", &hero.GetTransform());
    engine_.CreateObject("Arm", &body.GetTransform());
    auto& lamp = engine_.CreateObject("Lamp");
    lamp.AddComponent<census_test::CensusLamp>();
    // An inactive object must still be counted; Lamp appears in both the object and the component
    // census.
    lamp.SetActive(false);

    std::string error;
    auto parsed = engine::ObjectTemplate::Parse(
        R"({"name": "Chest", "components": [{"type": "CensusLamp"}, {"type": "GoneScript"}],
            "children": [{"name": "Lid"}]})",
        error);
    ASSERT_TRUE(parsed.has_value()) << error;
    assets_.push_back(std::make_shared<engine::TemplateAsset>("Chest", std::move(*parsed)));

    // The two equal 4x4 Stones are kept apart by other textures, and an 8x8 one shares their name.
    // Grouping must therefore find equal entries that are not neighbours and tell sizes apart.
    assets_.push_back(MakeTexture("Stone", engine::TextureFormat::RGB24, 4));
    assets_.push_back(MakeTexture("Stone", engine::TextureFormat::RGB24, 8));
    assets_.push_back(MakeTexture("Grass, wet", engine::TextureFormat::RGBA32, 2));
    assets_.push_back(MakeTexture("Stone", engine::TextureFormat::RGB24, 4));
    assets_.push_back(std::make_shared<engine::Material>("Rock", "Standard"));
    assets_.push_back(std::make_shared<engine::Material>("Skin, dark", "Standard"));
    assets_.push_back(std::make_shared<engine::Material>("Rock", "Standard"));

    dir_ = std::filesystem::temp_directory_path() /
           ("census-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    NiloDebuger::SetGameLogLevel(LogLevel::None);
    std::filesystem::remove_all(dir_);
  }

  // Returns a copy made under the same mutex the log callback takes, so the caller can read it
  // without holding the lock.
  std::vector<std::string> Warnings() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return warnings_;
  }

  engine::Engine engine_;
  std::vector<std::shared_ptr<engine::Asset>> assets_;
  std::filesystem::path dir_;
  std::mutex mutex_;
  std::vector<std::string> warnings_;
  // Declared last on purpose: members are built in order and destroyed in reverse, so the mutex
  // and the list exist for as long as the callback can run.
  engine::Log::Subscription log_{[this](const std::string& text, const std::string&, engine::LogType type) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (type == engine::LogType::Warning) warnings_.push_back(text);
  }};
};

TEST_F(CensusTest, ObjectCensusSortsTheListAndCountsUnderEachRoot) {
  const auto file = (dir_ / "objects.txt").string();
  // The 2 and 1 are the two timer counts and come back in the first two lines. The six objects are
  // Hero, Body, Arm and Lamp from the scene plus Chest and Lid from the template, matching the
  // root counts 2 + 3 + 1.
  EngineMemoryDump::DumpGameObjects(file, 2, 1);
  EXPECT_EQ(ReadFile(file),
            "EntryPoint.Instance._TimerList:\t\t2\n"
            "EntryPoint.Instance._LateTimerList:\t\t1\n"
            "\n\n"
            "Num GameObject: 6\n"
            "\nGameObject TopLevel Count:\n"
            "\tChest\t\t2\n"
            "\tHero\t\t3\n"
            "\tLamp\t\t1\n"
            "\nGameObject List:\n"
            "\tArm\t\tArm -> Body -> Hero\n"
            "\tBody\t\tBody -> Hero\n"
            "\tChest\t\tChest\n"
            "\tHero\t\tHero\n"
            "\tLamp\t\tLamp\n"
            "\tLid\t\tLid -> Chest\n");
  EXPECT_TRUE(Warnings().empty()) << "the count goes to the file; its warning is dropped";
}

TEST_F(CensusTest, ComponentCensusGroupsByFullTypeNameAndSkipsMissingScripts) {
  const auto file = (dir_ / "components.txt").string();
  // Six transforms and two lamps make 8; GoneScript adds nothing, so Chest counts two transforms
  // and one lamp. Types are sorted by name, but within a type the scene's objects come before the
  // template's, which is why Lamp precedes Chest.
  EngineMemoryDump::DumpComponents(file);
  EXPECT_EQ(ReadFile(file),
            "\nNum Component: 8\n"
            "\tcensus_test::CensusLamp\t\t2\n"
            "\tengine::Transform\t\t6\n"
            "\nGameObject TopLevel Count:\n"
            "\tChest\t\t3\n"
            "\tHero\t\t3\n"
            "\tLamp\t\t2\n"
            "\nComponent List:\n"
            "\t[census_test::CensusLamp] Lamp\t\tLamp\n"
            "\t[census_test::CensusLamp] Chest\t\tChest\n"
            "\t[engine::Transform] Hero\t\tHero\n"
            "\t[engine::Transform] Body\t\tBody -> Hero\n"
            "\t[engine::Transform] Arm\t\tArm -> Body -> Hero\n"
            "\t[engine::Transform] Lamp\t\tLamp\n"
            "\t[engine::Transform] Chest\t\tChest\n"
            "\t[engine::Transform] Lid\t\tLid -> Chest\n");
  EXPECT_TRUE(Warnings().empty()) << "the count goes to the file; its warning is dropped";
}

TEST_F(CensusTest, TextureAndMaterialTablesGroupEqualEntriesInFirstMetOrder) {
  const auto textures = (dir_ / "tex.csv").string();
  const auto materials = (dir_ / "mat.csv").string();
  EngineMemoryDump::DumpTextures(textures);
  EngineMemoryDump::DumpMaterials(materials);
  // Rows follow the first meeting of each entry, not the alphabet, and a comma inside a name is
  // written as it stands.
  EXPECT_EQ(ReadFile(textures), "Stone,RGB24,4,4,2\nStone,RGB24,8,8,1\nGrass, wet,RGBA32,2,2,1\n");
  EXPECT_EQ(ReadFile(materials), "Rock,2\nSkin, dark,1\n");
  EXPECT_TRUE(Warnings().empty()) << "the counts go to the files; their warnings are dropped";
}

TEST_F(CensusTest, TemplateNodesKeepTheirIdsAndADestroyedObjectLeaves) {
  const auto first = engine::ObjectCensus::Take();
  // Created and destroyed between the two censuses, so it must be missing from the second one, and
  // the ids of all the others must not have moved.
  engine::Object::DestroyImmediate(&engine_.CreateObject("Gone"));
  const auto second = engine::ObjectCensus::Take();
  // Stops the test if the sizes differ, because the loop uses one index for both lists.
  ASSERT_EQ(first.objects.size(), second.objects.size());
  for (size_t i = 0; i < first.objects.size(); ++i) {
    EXPECT_EQ(first.objects[i].instanceId, second.objects[i].instanceId) << first.objects[i].name;
  }
}

TEST_F(CensusTest, ACensusReplacesTheOldFileAndAFailedOneLeavesItWhole) {
  const auto file = dir_ / "MAT.csv";
  { std::ofstream(file) << "old census\nwith more lines than the new one\n"; }
  // The new text is shorter than the old, so writing over the file without cutting it would leave
  // old lines at the end.
  EngineMemoryDump::DumpMaterials(file.string());
  EXPECT_EQ(ReadFile(file), "Rock,2\nSkin, dark,1\n");

  const auto missing = dir_ / "no-such-folder" / "MAT.csv";
  EXPECT_THROW(EngineMemoryDump::DumpMaterials(missing.string()), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-folder"));

  // A target that cannot be replaced (a folder of that name) keeps what was there.
  std::filesystem::create_directories(dir_ / "TEX.csv" / "inside");
  // A folder with something in it cannot be replaced by a file. The checks below want its content
  // untouched and no TEX.csv.tmp left beside it.
  EXPECT_THROW(EngineMemoryDump::DumpTextures((dir_ / "TEX.csv").string()), std::runtime_error);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TEX.csv" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TEX.csv.tmp"));
}

TEST(CensusFileNameTest, EachKindHasItsNameWithoutLeadingZeros) {
  // Zeroes the fields that are not set here. tm_mon counts from 0, so 11 must print as 12 and,
  // further down, 0 as 1.
  std::tm at{};
  at.tm_mon = 11;
  at.tm_mday = 5;
  at.tm_hour = 9;
  at.tm_min = 7;
  at.tm_sec = 3;
  EXPECT_EQ(EngineMemoryDump::FileName(0, at), "GAMEOBJ-12-5_9_7_3.txt");
  EXPECT_EQ(EngineMemoryDump::FileName(1, at), "COMPONENT-12-5_9_7_3.txt");
  EXPECT_EQ(EngineMemoryDump::FileName(2, at), "TEX-12-5_9_7_3.csv");
  EXPECT_EQ(EngineMemoryDump::FileName(3, at), "MAT-12-5_9_7_3.csv");
  // Kinds outside 0 to 3 give an empty name on either side of the range.
  EXPECT_EQ(EngineMemoryDump::FileName(4, at), "");
  EXPECT_EQ(EngineMemoryDump::FileName(-1, at), "");
  at.tm_mon = 0;
  at.tm_hour = 23;
  at.tm_min = 59;
  at.tm_sec = 0;
  EXPECT_EQ(EngineMemoryDump::FileName(0, at), "GAMEOBJ-1-5_23_59_0.txt");
}

}  // namespace
}  // namespace client
