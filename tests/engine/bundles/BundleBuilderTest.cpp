/*
 * Writes small source trees of JSON and text, runs the bundle builder over them and loads the
 * results back through the engine's own classes, so that writer and reader are tested against each
 * other. The fixture lays down three valid bundles that form a dependency chain. A test builds
 * them as they stand, or first overwrites a file or two to create the input it needs. Where a test
 * sets up again, it also clears the output, because files left by an earlier build would spoil the
 * check that a failed build leaves no path map.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BundleBuilder.h"
#include "BundleFixture.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/DataAsset.h"
#include "engine/bundles/Texture2D.h"
#include "support/FrameHarness.h"

namespace {

class BundleBuilderTest : public ::testing::Test {
protected:
    // Also called directly by tests that need the valid sources back. It overwrites the files
    // listed here but deletes nothing, so extra files a test wrote stay on disk.
    void SetUp() override {
        engine::AssetBundleSystem::Instance().Reset();
        // Three bundles: ui needs models, models needs common.
        Write("common/bundle.json",
              R"({"assets": [{"path": "Assets/Common/White", "kind": "texture", "file": "white.json"},
                             {"path": "Assets/Common/Base", "kind": "material", "file": "base.json"}]})");
        // One RGB24 pixel takes three bytes, so the hex text has six digits; the first test
        // expects them back as 0xff, 0x80, 0x00.
        Write("common/white.json", R"({"format": "RGB24", "width": 1, "height": 1, "pixels": "ff8000"})");
        Write("common/base.json", bundletest::kMaterial);
        // The folder is spelled with a capital on purpose: the first test expects the built bundle
        // to be called "models".
        Write("Models/bundle.json",
              R"({"dependencies": ["common"],
                  "assets": [{"path": "Assets/Models/Hero", "kind": "template", "file": "hero.json"}]})");
        Write("Models/hero.json", R"({"name": "Hero"})");
        Write("ui/bundle.json",
              R"({"dependencies": ["Models"],
                  "assets": [{"path": "Assets/UI/Panel_Login", "kind": "template", "file": "login.json"},
                             {"path": "Assets/UI/Notes", "kind": "text", "file": "notes.txt"}]})");
        Write("ui/login.json", bundletest::kPanelTemplate);
        Write("ui/notes.txt", "hello");
    }
    // Creates the parent folder first, since opening an output stream does not create folders. An
    // existing file is replaced, which is how tests swap in a bad source.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = source_ / relative;
        std::filesystem::create_directories(path.parent_path());
        bundletest::WriteBytes(path, text);
    }
    // On failure the result is empty and the reason is in error. "Windows" is also the file name
    // under which the first test finds the manifest bundle.
    std::optional<std::vector<bundlebuilder::BuiltBundle>> Build(std::string& error) {
        return bundlebuilder::Build({source_, output_, "Windows", true}, error);
    }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both initialisers call RunDir() on it.
    support::FrameHarness harness_;
    std::filesystem::path source_ = harness_.RunDir() / "src";
    std::filesystem::path output_ = harness_.RunDir() / "out";
};

TEST_F(BundleBuilderTest, WritesBundlesPathMapDependencyListAndManifest) {
    std::string error;
    const auto built = Build(error);
    ASSERT_TRUE(built.has_value()) << error;

    // Pins the exact text: one "bundle,asset" line per asset, with assets in the order their
    // bundle.json lists them, so White comes before Base. The comma separator is why a comma in an
    // asset path is refused in the next test.
    EXPECT_EQ(bundletest::ReadBytes(output_ / "PATHID.dat"),
              "common,Assets/Common/White\ncommon,Assets/Common/Base\nmodels,Assets/Models/Hero\n"
              "ui,Assets/UI/Panel_Login\nui,Assets/UI/Notes\n");

    const auto job = nlohmann::json::parse(bundletest::ReadBytes(output_ / "result.json"));
    ASSERT_EQ(job.at("builds").size(), 3u);
    std::map<std::string, std::vector<std::string>> dependencies;
    for (const auto& build : job.at("builds")) {
        dependencies[build.at("assetBundleName")] = build.at("dependency").get<std::vector<std::string>>();
        EXPECT_FALSE(build.at("hash").get<std::string>().empty());
    }
    // Names are lower-cased and the lists hold indirect dependencies too.
    EXPECT_EQ(dependencies["ui"], (std::vector<std::string>{"models", "common"}));
    // Direct dependencies come first: ui lists only Models itself, and common follows because
    // models needs it.
    EXPECT_EQ(dependencies["models"], (std::vector<std::string>{"common"}));
    EXPECT_TRUE(dependencies["common"].empty());

    const auto manifestBundle = engine::AssetBundle::LoadFromFile(output_ / "Windows");
    ASSERT_NE(manifestBundle, nullptr);
    const auto manifest = manifestBundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"common", "models", "ui"}));
    // The manifest loaded by the engine must agree with result.json, including the order of the
    // list.
    EXPECT_EQ(manifest->GetAllDependencies("ui"), dependencies["ui"]);

    const auto common = engine::AssetBundle::LoadFromFile(output_ / "common");
    ASSERT_NE(common, nullptr);
    const auto white = common->LoadAsset<engine::Texture2D>("Assets/Common/White");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->Format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(white->Pixels(), (std::vector<uint8_t>{0xff, 0x80, 0x00}));
}

// Each case replaces one file of the valid tree, so the expected reason can only come from that
// file. In the texture case, 2x1 RGBA32 needs 8 bytes while "ff" supplies one.
TEST_F(BundleBuilderTest, BadSourcesFailTheBuildAndWriteNothing) {
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"ui/bundle.json", R"({"dependencies": ["shaders"], "assets": []})", "unknown bundle shaders"},
        {"ui/bundle.json", R"({"assets": [{"path": "Assets/A,B", "kind": "text", "file": "notes.txt"}]})", "comma"},
        {"ui/bundle.json", R"({"assets": [{"path": "Assets/A", "kind": "hologram", "file": "notes.txt"}]})",
         "unknown kind hologram"},
        {"ui/bundle.json", R"({"assets": [{"path": "Assets/A", "kind": "text", "file": "gone.txt"}]})", "missing"},
        {"ui/login.json", R"({"name": )", "login.json"},
        {"common/white.json", R"({"format": "RGBA32", "width": 2, "height": 1, "pixels": "ff"})",
         "does not match its pixels"},
        {"common/base.json", R"({"properties": {}})", "malformed material"},
    };
    for (const Case& c : cases) {
        // Undoes the previous case's damage; without it, a broken ui/bundle.json would still be
        // there when the login.json case runs and could fail the build first.
        SetUp();
        std::filesystem::remove_all(output_);
        Write(c.file, c.text);
        std::string error;
        EXPECT_FALSE(Build(error).has_value()) << c.file << " " << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(output_ / "PATHID.dat")) << c.text;
    }
}

// The builder does not link the game's record types: it takes any data asset of the right outer
// shape, and the game, which registers the type, reads its fields.
TEST_F(BundleBuilderTest, DataAssetsAreCheckedForShapeAndLoadOnceTheirTypeIsKnown) {
    // Replaces the ui bundle's whole description, so it no longer depends on Models and login.json
    // is left on disk unlisted.
    Write("ui/bundle.json", R"({"assets": [{"path": "Assets/UI/Skin", "kind": "data", "file": "skin.json"}]})");
    Write("ui/skin.json", R"({"type": "BuilderSkin", "record": {"alpha": 0.5}})");
    std::string error;
    ASSERT_TRUE(Build(error).has_value()) << error;

    // The default of 1.0 differs from the 0.5 in the source, so reading 0.5 back shows the field
    // came from the bundle.
    struct BuilderSkin {
        float alpha = 1.0f;
        static void DeclareFields(engine::RecordFieldList<BuilderSkin>& f) { f.Add("alpha", &BuilderSkin::alpha); }
    };
    const auto bundle = engine::AssetBundle::LoadFromFile(output_ / "ui");
    ASSERT_NE(bundle, nullptr);
    // Has to run before Register below. The second load uses the same open bundle, so it also
    // shows that a failed load is not remembered.
    EXPECT_EQ(bundle->LoadAsset("Assets/UI/Skin"), nullptr) << "an unregistered type does not load";
    engine::DataAssetTypes::Register<BuilderSkin>("BuilderSkin");
    const auto skin = bundle->LoadAsset<engine::DataAsset>("Assets/UI/Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_FLOAT_EQ(skin->Record<BuilderSkin>()->alpha, 0.5f);

    SetUp();
    // The first build succeeded and left a PATHID.dat here; unless it is removed, the last check
    // would find that one.
    std::filesystem::remove_all(output_);
    Write("ui/bundle.json", R"({"assets": [{"path": "Assets/UI/Skin", "kind": "data", "file": "skin.json"}]})");
    // The same record without its "type", which is enough for the builder to refuse it.
    Write("ui/skin.json", R"({"record": {"alpha": 0.5}})");
    EXPECT_FALSE(Build(error).has_value());
    EXPECT_NE(error.find("skin.json: data asset Assets/UI/Skin has no record type name"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(output_ / "PATHID.dat"));
}

}  // namespace
