/*
 * Drives CAssetBundleManager through start-up over folders of shipped and update files, then
 * checks the bundle map, the dependency table, the registry and preloading. Update files are
 * preferred to shipped ones, and many cases turn on which copy wins or what happens when the
 * preferred one cannot be used. Much of the manager's state is static, so tests that run start-up
 * more than once call ResetState before each run and destroy the component's scene object between
 * runs. BuildJob, the parser of the dependency document, is also tested directly.
 */
#include <functional>

#include <nlohmann/json.hpp>

#include "BundleManagerFixture.h"
#include "assets/BuildJob.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/TextAsset.h"

namespace client::test {
namespace {

using Deps = std::vector<std::string>;

// The folder follows the application's current platform at the time of the call, so one process
// can walk through several. LinuxPlayer has no folder of its own and takes the Windows one, which
// the start-up test below also expects.
TEST_F(BundleManagerTest, PlatformFolderNames) {
  const std::vector<std::pair<engine::RuntimePlatform, std::string>> cases = {
      {engine::RuntimePlatform::Android, "Android"},
      {engine::RuntimePlatform::IPhonePlayer, "iOS"},
      {engine::RuntimePlatform::WindowsPlayer, "Windows"},
      {engine::RuntimePlatform::LinuxPlayer, "Windows"},
  };
  for (const auto& [platform, folder] : cases) {
    harness_.Engine().GetApplication().SetPlatform(platform);
    EXPECT_EQ(CAssetBundleManager::GetPlatformFolderForAssetBundles(), folder);
  }
}

TEST_F(BundleManagerTest, InitSetsTheFoldersAndReadsMapAndDependencies) {
  ShipAll();
  RunInit();
  const std::string res = resDir_.string();
  EXPECT_EQ(CAssetBundleManager::GameResBasePath(), res + "/AssetBundles/Windows/");
  EXPECT_EQ(CAssetBundleManager::BaseAssetBundleURL(), res + "/AssetBundles/Windows/");
  // The update folder carries no platform name, unlike the two shipped paths. All three end in a
  // slash, so a bundle name can be appended directly.
  EXPECT_EQ(CAssetBundleManager::UpdateAssetBundleURL(), (harness_.RunDir() / "UpdateRes").string() + "/AssetBundles/");
  EXPECT_EQ(manager_->GetBundleName("Assets/Outputs/Interfaces/Panel_Login"), "interfaces");
  EXPECT_EQ(manager_->GetBundleName("Assets/Sounds/Click"), "sounds");
  // An unknown path and an empty one both give nullopt, not an empty bundle name, so a caller can
  // tell that the map has no entry.
  EXPECT_EQ(manager_->GetBundleName("Assets/Nothing"), std::nullopt);
  EXPECT_EQ(manager_->GetBundleName(""), std::nullopt);
  EXPECT_TRUE(manager_->IsAssetExist("Assets/Models/Hero"));
  EXPECT_EQ(CAssetBundleManager::GetDependencies("interfaces"), Deps{"common"});
  EXPECT_EQ(CAssetBundleManager::GetDependencies("models"), Deps{"common"});
  // Bundles that need nothing have no list.
  EXPECT_TRUE(CAssetBundleManager::GetDependencies("common").empty());
}

TEST_F(BundleManagerTest, UpdateFolderCopiesWinOverShippedOnes) {
  ShipAll();
  WriteText(update_ / "PATHID.dat", "sounds,Assets/Sounds/Click\nsounds,Assets/Sounds/News\n");
  // The text "patched" exists only in this update copy, so reading it back at the end proves which
  // file was opened.
  WriteBundle(update_ / "sounds", "sounds", {{"Assets/Sounds/News", engine::AssetKind::Text, "patched"}});
  RunInit();
  EXPECT_TRUE(CAssetBundleManager::IsUpdateFileExist("sounds"));
  EXPECT_FALSE(CAssetBundleManager::IsUpdateFileExist("common"));
  // The path is chosen bundle by bundle: sounds has an update copy and resolves there, while
  // common has none and resolves to the shipped folder.
  EXPECT_EQ(CAssetBundleManager::GetBundleFilePath("sounds"), CAssetBundleManager::UpdateAssetBundleURL() + "sounds");
  EXPECT_EQ(CAssetBundleManager::GetBundleFilePath("common"), (shipped_ / "common").string());
  // The update's path map replaces the shipped one whole.
  EXPECT_EQ(manager_->PathIdCount(), 2u);
  const auto news = CAssetBundleManager::SyncLoadAssetFromBundle<engine::TextAsset>("Assets/Sounds/News", "", false);
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->Text(), "patched");
}

TEST_F(BundleManagerTest, PathMapFirstLineWinsAndBadLinesAreSkipped) {
  // One text covers the line rules: a byte-order mark, all three line ends, a second bundle for
  // Assets/A, a surplus field, a line with no comma, an empty line and a last line without an end.
  // Assets/A, Assets/B and Assets/C remain, hence the count of 3.
  WriteText(shipped_ / "PATHID.dat",
            "\xEF\xBB\xBF" "ui,Assets/A\r\nsecond,Assets/A\nthree,Assets/B,ignored\rno comma\r\n\nlast,Assets/C");
  RunInit();
  EXPECT_EQ(manager_->PathIdCount(), 3u);
  EXPECT_EQ(manager_->GetBundleName("Assets/A"), "ui");
  EXPECT_EQ(manager_->GetBundleName("Assets/B"), "three");
  EXPECT_EQ(manager_->GetBundleName("Assets/C"), "last");

  // Unlike a repeated line in the file, UpdatePathID replaces the bundle of a path already in the
  // map. Assets/A is overwritten and Assets/D added, which takes the count from 3 to 4.
  manager_->UpdatePathID("Assets/A", "patched");
  manager_->UpdatePathID("Assets/D", "added");
  EXPECT_EQ(manager_->GetBundleName("Assets/A"), "patched");
  EXPECT_EQ(manager_->GetBundleName("Assets/D"), "added");

  // An empty backup keeps the map; a backup with content replaces it whole.
  WriteText(shipped_ / "PATHIDBACKUP.dat", "");
  manager_->Switch2BackupPathID();
  EXPECT_EQ(manager_->PathIdCount(), 4u);
  WriteText(shipped_ / "PATHIDBACKUP.dat", "backup,Assets/Z\n");
  manager_->Switch2BackupPathID();
  EXPECT_EQ(manager_->PathIdCount(), 1u);
  EXPECT_EQ(manager_->GetBundleName("Assets/Z"), "backup");
}

// A path map that is not the text the format is (garbage, or a bit flipped into a control
// character or a broken UTF-8 sequence) is refused with a logged error: a damaged update copy
// gives way to the shipped map, a damaged shipped map leaves the map empty as a missing one does,
// and a damaged backup changes nothing.
TEST_F(BundleManagerTest, DamagedPathMapsAreRefusedAndFallBackAsMissingOnes) {
  const std::string good = "ui,Assets/A\nui,Assets/B\n";
  std::string flippedToControl = good;
  // Index 2 is the first comma: 0x2C with the 0x20 bit flipped is 0x0C, a form feed.
  flippedToControl[2] = static_cast<char>(flippedToControl[2] ^ 0x20);  // ',' becomes a control character
  std::string flippedHighBit = good;
  // Index 5 falls inside "Assets": 0x73 becomes 0xF3, which announces a four-byte character, but
  // plain ASCII follows it.
  flippedHighBit[5] = static_cast<char>(flippedHighBit[5] ^ 0x80);  // an 'e' becomes a stray UTF-8 byte
  std::string garbage;
  // The bytes are computed, so each run sees the same ones. The first is 11, already a control
  // character.
  for (int i = 0; i < 64; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
  struct Case {
    const char* name;
    std::string text;
  };
  // The NUL case passes its length, 13, because a string built from the bare literal would end at
  // the NUL and lose the damage.
  const Case damaged[] = {{"a control character", flippedToControl},
                          {"a broken UTF-8 sequence", flippedHighBit},
                          {"a NUL byte", std::string("ui,Assets/A\0\n", 13)},
                          {"garbage", garbage}};
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    // The update's copy is damaged: the shipped map is read instead.
    CAssetBundleManager::ResetState();
    // The log is cleared before each start-up so that the counts below belong to that run alone.
    harness_.ClearLog();
    WriteText(shipped_ / "PATHID.dat", "shipped,Assets/S\n");
    WriteText(update_ / "PATHID.dat", c.text);
    RunInit();
    EXPECT_EQ(manager_->PathIdCount(), 1u);
    EXPECT_EQ(manager_->GetBundleName("Assets/S"), "shipped");
    EXPECT_EQ(Count("UpdateRes/AssetBundles/PATHID.dat is damaged"), 1);
    engine::Object::DestroyImmediate(&manager_->GetSceneObject());

    // The shipped map is damaged too: nothing is read, as without a map.
    CAssetBundleManager::ResetState();
    harness_.ClearLog();
    WriteText(shipped_ / "PATHID.dat", c.text);
    RunInit();
    EXPECT_EQ(manager_->PathIdCount(), 0u);
    // Two messages, one for the update copy and one for the shipped map tried after it.
    EXPECT_EQ(Count("is damaged"), 2);

    // A damaged backup keeps the map that is in use.
    manager_->UpdatePathID("Assets/Kept", "kept");
    WriteText(shipped_ / "PATHIDBACKUP.dat", c.text);
    manager_->Switch2BackupPathID();
    EXPECT_EQ(manager_->GetBundleName("Assets/Kept"), "kept");
    EXPECT_EQ(Count("PATHIDBACKUP.dat is damaged"), 1);
    engine::Object::DestroyImmediate(&manager_->GetSceneObject());
    std::filesystem::remove(update_ / "PATHID.dat");
  }
}

TEST_F(BundleManagerTest, PathMapReadingSpendsAFrameEvery400Lines) {
  // Init takes four frames of its own; each full 400 lines of the map add one.
  Ship({"result.json"});
  // -1 stands for no map file and 0 for an empty one; neither costs an extra frame. 1000 lines
  // hold two full blocks of 400, so 4 + 2 = 6, and the 200 lines left over add nothing.
  const std::vector<std::pair<int, int>> cases = {{-1, 4}, {0, 4}, {399, 4}, {400, 5}, {1000, 6}};
  for (const auto& [lines, frames] : cases) {
    CAssetBundleManager::ResetState();
    std::filesystem::remove(shipped_ / "PATHID.dat");
    if (lines >= 0) {
      std::string text;
      for (int i = 0; i < lines; ++i) {
        // Bundle names repeat every seven lines but each asset path is new, so no line is dropped
        // as a duplicate and the entry count equals the line count.
        text += "b" + std::to_string(i % 7) + ",Assets/Item" + std::to_string(i) + "\n";
      }
      WriteText(shipped_ / "PATHID.dat", text);
    }
    EXPECT_EQ(RunInit(), frames) << lines << " lines";
    // The -1 case is raised to 0 before the cast; cast as it is, it would become a huge unsigned
    // number.
    EXPECT_EQ(manager_->PathIdCount(), static_cast<size_t>(std::max(lines, 0))) << lines << " lines";
    // The map belongs to the component: a new one for the next case.
    engine::Object::DestroyImmediate(&manager_->GetSceneObject());
  }
}

// Adds builders for the two forms a dependency source can take: a JSON build document and a bundle
// that holds a manifest.
class DependencySourceTest : public BundleManagerTest {
 protected:
  static std::string Job(const std::string& buildsJson) { return R"({"output": "x", "builds": )" + buildsJson + "}"; }
  // Here name is the bundle file's own name, while bundle is the one entry listed in the manifest
  // inside it.
  static std::string ManifestBundleBytes(const std::string& name, const std::string& bundle, const Deps& deps) {
    // The additional braces make "bundles" an array with one object in it; without them the two
    // pairs would form a plain object.
    const nlohmann::json manifest{{"bundles", {{{"name", bundle}, {"dependencies", deps}}}}};
    return engine::BundleFile::Encode(name, {{"AssetBundleManifest", engine::AssetKind::Manifest, manifest.dump()}});
  }
};

// The first source that can be read fills the table alone; nothing is merged from later ones. The
// cases show update files going before the shipped result.json, a broken update file falling
// through to the shipped one, and the shipped manifest serving when it is all there is.
TEST_F(DependencySourceTest, FirstReadableSourceFillsTheTable) {
  const std::string shippedJson = Job(R"([{"assetBundleName": "interfaces", "dependency": ["common"], "hash": ""}])");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Deps interfaces;
    const char* logged;
  };
  // The folders are emptied before each case, so arrange writes all the files of its round. The
  // lambdas capture by reference and must run while shippedJson is in scope. A null logged means
  // that the log is not checked.
  const std::vector<Case> cases = {
      {"shipped result.json",
       [&] { WriteText(shipped_ / "result.json", shippedJson); }, {"common"}, nullptr},
      {"update result.json first; empty lists and repeated names skipped",
       [&] {
         WriteText(shipped_ / "result.json", shippedJson);
         // The first entry has an empty list and does not claim the name, so the second one sets
         // sounds and the third comes too late.
         WriteText(update_ / "result.json",
                   Job(R"([{"assetBundleName": "interfaces", "dependency": []},
                           {"assetBundleName": "interfaces", "dependency": ["sounds"]},
                           {"assetBundleName": "interfaces", "dependency": ["models"]}])"));
       },
       {"sounds"}, nullptr},
      {"empty update result.json gives way",
       [&] {
         WriteText(shipped_ / "result.json", shippedJson);
         WriteText(update_ / "result.json", "");
       },
       {"common"}, "是空的文件!"},
      {"unreadable update result.json gives way",
       [&] {
         WriteText(shipped_ / "result.json", shippedJson);
         // The text stops inside the array, so it is not complete JSON and the shipped file is
         // read instead.
         WriteText(update_ / "result.json", "{\"builds\": [");
       },
       {"common"}, "Json依赖文件转为BuildJob时失败，Job为空"},
      {"update result.json nested past any real document gives way",
       [&] {
         WriteText(shipped_ / "result.json", shippedJson);
         std::string deep = "{\"builds\": [";
         // The braces balance, so this is well-formed JSON; it is stopped by the depth bound that
         // the BuildJob test below pins down.
         for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
         deep += "0" + std::string(100000, '}') + "]}";
         WriteText(update_ / "result.json", deep);
       },
       {"common"}, "Json依赖文件转为BuildJob时失败，Job为空"},
      {"update manifest before shipped result.json",
       [&] {
         WriteText(shipped_ / "result.json", shippedJson);
         // The update manifest bundle is the file WindowsUpdate, the shipped one is plain Windows.
         // The dependencies keep the manifest's order.
         WriteText(update_ / "WindowsUpdate", ManifestBundleBytes("WindowsUpdate", "interfaces", {"models", "common"}));
       },
       {"models", "common"}, nullptr},
      {"shipped manifest last",
       [&] { Ship({"Windows"}); }, {"common"}, nullptr},
      {"nothing at all", [&] {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    CAssetBundleManager::ResetState();
    // The bundle system is one instance for the whole process, so a bundle left open by an earlier
    // case would fail the emptiness check of this one.
    engine::AssetBundleSystem::Instance().Reset();
    std::filesystem::remove_all(shipped_);
    std::filesystem::remove_all(update_);
    std::filesystem::create_directories(shipped_);
    std::filesystem::create_directories(update_);
    harness_.ClearLog();
    c.arrange();
    RunInit();
    EXPECT_EQ(CAssetBundleManager::GetDependencies("interfaces"), c.interfaces) << c.name;
    if (c.logged != nullptr) {
      EXPECT_EQ(Count(c.logged), 1) << c.name;
    }
    // Manifest bundles are closed once read.
    EXPECT_TRUE(engine::AssetBundleSystem::Instance().GetAllLoadedAssetBundles().empty()) << c.name;
    engine::Object::DestroyImmediate(&manager_->GetSceneObject());
  }
}

TEST(BuildJobTest, ParsesTheBuildDocumentOrSaysWhy) {
  std::string error;
  const auto job = BuildJob::Parse(
      R"({"output": "out", "builds": [{"assetBundleName": "ui", "dependency": ["a", "b"], "hash": "h1"}]})", error);
  ASSERT_TRUE(job.has_value()) << error;
  EXPECT_EQ(job->output, "out");
  ASSERT_EQ(job->builds.size(), 1u);
  EXPECT_EQ(job->builds[0].assetBundleName, "ui");
  EXPECT_EQ(job->builds[0].dependency, (Deps{"a", "b"}));
  EXPECT_EQ(job->builds[0].hash, "h1");
  // Wrong in four ways: an array at the root, builds as a number, a dependency as a bare string,
  // and text that is not JSON at all.
  for (const char* bad : {"[1, 2]", "{\"builds\": 5}", "{\"builds\": [{\"dependency\": \"a\"}]}", "not json"}) {
    EXPECT_FALSE(BuildJob::Parse(bad, error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // A forged document of nothing but brackets is refused by its depth, before any tree is built;
  // one as deep as the bound still reads.
  const std::string forged = R"({"builds": [{"dependency": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
  EXPECT_FALSE(BuildJob::Parse(forged, error).has_value());
  EXPECT_NE(error.find("the dependency document nests deeper than 64 levels"), std::string::npos) << error;
  // 63 brackets plus the innermost braces make exactly 64 levels, so the depth check lets it pass.
  // It is then refused for having an array at its root, and the different message proves that it
  // got that far.
  const std::string deepest = std::string(63, '[') + "{}" + std::string(63, ']');
  EXPECT_FALSE(BuildJob::Parse(deepest, error).has_value());
  EXPECT_EQ(error, "the dependency document is not a JSON object");
}

TEST_F(BundleManagerTest, RegistryKeepsTheFirstRegistrationUnderTheNormalisedName) {
  ShipAll();
  RunInit();
  // Opening a bundle does not register it: the request needs a step to finish, and the registry
  // stays empty until AddLoadedAssetBundle is called.
  const auto request = CAssetBundleManager::GetAssetBundleCreateRequest("Sounds");
  EXPECT_EQ(CAssetBundleManager::GetLoadedAssetBundle("sounds"), nullptr);
  harness_.Step();
  ASSERT_TRUE(request->IsDone());
  ASSERT_NE(request->GetAssetBundle(), nullptr);
  CAssetBundleManager::AddLoadedAssetBundle("Sounds", request->GetAssetBundle());
  // The name differs only in case, so this is a second registration of the same bundle. It is
  // ignored, and its null does not replace the bundle already held.
  CAssetBundleManager::AddLoadedAssetBundle("sounds", nullptr);
  // The record is read again at the end of the test, after two more registrations, so records must
  // keep their address while the registry grows.
  LoadedAssetBundle* record = CAssetBundleManager::GetLoadedAssetBundle("SOUNDS");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->BundleName, "sounds");
  EXPECT_EQ(record->Bundle, request->GetAssetBundle());

  // The dependency-aware lookup asks that every needed bundle is registered, with or without a bundle.
  CAssetBundleManager::AddLoadedAssetBundle("interfaces", nullptr);
  std::optional<std::string> error;
  // interfaces depends on common, which is not registered yet, so the lookup gives null although
  // interfaces has a record of its own. Registering common, even with a null bundle, is enough to
  // satisfy it.
  EXPECT_EQ(CAssetBundleManager::GetLoadedAssetBundle("interfaces", error), nullptr);
  CAssetBundleManager::AddLoadedAssetBundle("common", nullptr);
  EXPECT_NE(CAssetBundleManager::GetLoadedAssetBundle("interfaces", error), nullptr);
  EXPECT_EQ(error, std::nullopt);

  // Unloads keep every bundle.
  manager_->UnloadBundle("sounds");
  manager_->UnloadBundleOfAsset("Assets/Sounds/Click");
  EXPECT_TRUE(record->Bundle->IsOpen());
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

// The names are taken by value so that the coroutine owns them while it is suspended. done is only
// referenced, so the caller's flag must outlive the routine.
engine::Routine PreloadThenFlag(std::vector<std::string> names, bool& done) {
  co_await CAssetBundleManager::PreloadBundles(std::move(names));
  done = true;
}

TEST_F(BundleManagerTest, PreloadRegistersTheListedBundlesOnceAllAreOpen) {
  ShipAll();
  RunInit();
  bool done = false;
  // An empty list has nothing to wait for: the routine runs to its end inside Start, and done is
  // set without a single step.
  harness_.Engine().GetRoutines().Start(nullptr, PreloadThenFlag({}, done));
  EXPECT_TRUE(done);

  engine::AssetBundleSystem::Instance().SetRequestDelayFrames(2);
  done = false;
  // With a delay of two frames, the first step registers nothing, the second registers all three
  // together, and the third lets the routine finish.
  harness_.Engine().GetRoutines().Start(nullptr, PreloadThenFlag({"Sounds", "absent", "models"}, done));
  harness_.Step();
  EXPECT_EQ(CAssetBundleManager::GetLoadedAssetBundle("sounds"), nullptr);
  harness_.Step();
  // All open: registered, then one more frame.
  ASSERT_NE(CAssetBundleManager::GetLoadedAssetBundle("sounds"), nullptr);
  EXPECT_NE(CAssetBundleManager::GetLoadedAssetBundle("models")->Bundle, nullptr);
  // A bundle whose file does not exist still gets a record, with a null Bundle, so one missing
  // file does not hold up the others.
  ASSERT_NE(CAssetBundleManager::GetLoadedAssetBundle("absent"), nullptr);
  EXPECT_EQ(CAssetBundleManager::GetLoadedAssetBundle("absent")->Bundle, nullptr);
  EXPECT_FALSE(done);
  harness_.Step();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace client::test
