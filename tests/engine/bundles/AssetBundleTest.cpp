/*
 * Writes small bundles to a run directory, opens them, and checks what loads, what is refused and
 * how long loaded objects live. The bundle tests go through AssetBundle and the process-wide
 * AssetBundleSystem, which tracks open bundles and loaded assets, so their fixture resets it
 * first. The codec tests skip the file and hand one entry and its JSON payload straight to
 * AssetCodec::Decode, which answers with an asset, or with null and a reason in the error string.
 * Most of those are tables pairing a payload with a part of the expected error. Asynchronous work
 * advances only as the harness steps frames.
 */
#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "engine/Log.h"
#include "engine/bundles/AnimationClip.h"
#include "engine/bundles/Cubemap.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleCreateRequest.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/AssetBundleRequest.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/AssetCodec.h"
#include "engine/bundles/AudioClip.h"
#include "engine/bundles/DataAsset.h"
#include "engine/bundles/Font.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/Sprite.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/TextAsset.h"
#include "engine/bundles/Texture2D.h"
#include "support/FrameHarness.h"

namespace {

using engine::AssetBundle;

// A record nested inside QuestTier. Its zero count is what a payload without a count ends up with.
struct Reward {
    int count = 0;
    std::string item;
    static void DeclareFields(engine::RecordFieldList<Reward>& f) { f.Add("count", &Reward::count).Add("item", &Reward::item); }
};

// Covers a number, a vector and a list of nested records in one type. The defaults matter: the
// tests compare absent fields against level 1 and a tint of all ones.
struct QuestTier {
    int level = 1;
    glm::vec4 tint{1.0f};
    std::vector<Reward> rewards;
    static void DeclareFields(engine::RecordFieldList<QuestTier>& f) {
        f.Add("level", &QuestTier::level).Add("tint", &QuestTier::tint).Add("rewards", &QuestTier::rewards);
    }
};
using engine::AssetBundleSystem;

class AssetBundleTest : public ::testing::Test {
protected:
    // The system is a singleton, so bundles left open by an earlier test would make the open of
    // "common" be refused here. Reset comes first, then the delay is set to the one frame that the
    // unload test counts on.
    void SetUp() override {
        AssetBundleSystem::Instance().Reset();
        AssetBundleSystem::Instance().SetRequestDelayFrames(1);
        path_ = bundletest::WriteBundle(harness_.RunDir() / "bundles", "common", bundletest::EveryKind());
    }
    // One test raises the delay to 3, and the singleton would carry that into tests that do not
    // use this fixture.
    void TearDown() override { AssetBundleSystem::Instance().SetRequestDelayFrames(1); }

    support::FrameHarness harness_;
    std::filesystem::path path_;
};

TEST_F(AssetBundleTest, EveryKindLoadsAsItsType) {
    const auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->BundleName(), "common");
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 7u);

    const auto panel = bundle->LoadAsset<engine::TemplateAsset>("Assets/UI/Panel_Login");
    ASSERT_NE(panel, nullptr);
    engine::SceneObject& instance = panel->Template().Instantiate(harness_.Engine());
    EXPECT_EQ(instance.Name(), "Panel_Login");
    EXPECT_NE(instance.GetTransform().Find("Button"), nullptr);

    const auto text = bundle->LoadAsset<engine::TextAsset>("Assets/Config/Readme");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "line one\nline two");

    const auto texture = bundle->LoadAsset<engine::Texture2D>("Assets/Tex/White");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    // Two RGBA32 pixels of four bytes each: opaque white, then opaque black.
    EXPECT_EQ(texture->Pixels(), (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));

    const auto material = bundle->LoadAsset<engine::Material>("Assets/Mat/Base");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Shader(), "Standard");
    EXPECT_EQ(material->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(material->GetVector("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(material->GetTexture("_MainTex"), "Tex_White");
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));

    const auto run = bundle->LoadAsset<engine::AnimationClip>("Assets/Anim/Run");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->Length(), 1.25f);
    const auto click = bundle->LoadAsset<engine::AudioClip>("Assets/Sound/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->Length(), 0.5f);
    const auto quad = bundle->LoadAsset<engine::Mesh>("Assets/Mesh/Quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Vertices().size(), 4u);
    // Two triangles over four shared vertices, so six indices.
    EXPECT_EQ(quad->Triangles().size(), 6u);

    // A name of another type gives none through the typed load; an unknown name gives none.
    EXPECT_EQ(bundle->LoadAsset<engine::Material>("Assets/Anim/Run"), nullptr);
    // The untyped load returns the base object and gives null for a name the bundle does not hold.
    EXPECT_EQ(bundle->LoadAsset("Assets/Nothing"), nullptr);
    // A second load of a loaded asset is the same object.
    EXPECT_EQ(bundle->LoadAsset("Assets/Mat/Base"), material);
}

TEST_F(AssetBundleTest, ASecondOpenOfAnOpenBundleIsRefused) {
    const auto first = AssetBundle::LoadFromFile(path_);
    ASSERT_NE(first, nullptr);
    // A copy of the file under another path holds the same bundle.
    std::filesystem::copy_file(path_, harness_.RunDir() / "copy");
    // The refusal goes by what the file holds and not by its path, so renaming or copying a bundle
    // does not let it be opened twice.
    EXPECT_EQ(AssetBundle::LoadFromFile(harness_.RunDir() / "copy"), nullptr);
    EXPECT_TRUE(harness_.LogContains("another AssetBundle with the same files is already loaded"));
    // Closing the first bundle is enough to free it for another open, even though its loaded
    // objects would be kept.
    first->Unload(false);
    EXPECT_NE(AssetBundle::LoadFromFile(path_), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(harness_.RunDir() / "missing"), nullptr);
}

TEST_F(AssetBundleTest, AsynchronousRequestsCompleteAfterTheirDelayInFrames) {
    for (const int delay : {1, 3}) {
        // Set before the requests of this round are made. Both the open and the asset load are
        // then expected to take this many frames.
        AssetBundleSystem::Instance().SetRequestDelayFrames(delay);
        const auto open = AssetBundle::LoadFromFileAsync(path_);
        // Counts the steps until the request is done. The limit of 10 turns a request that never
        // completes into a failed comparison instead of an endless loop.
        int frames = 0;
        while (!open->IsDone() && frames < 10) frames += harness_.Step();
        EXPECT_EQ(frames, delay);
        ASSERT_NE(open->GetAssetBundle(), nullptr);

        const auto load = open->GetAssetBundle()->LoadAssetAsync("Assets/Config/Readme");
        EXPECT_FALSE(load->IsDone());
        // Asking early does not block or finish the load; it gives null until the request is done.
        EXPECT_EQ(load->GetAsset(), nullptr);
        frames = 0;
        while (!load->IsDone() && frames < 10) frames += harness_.Step();
        EXPECT_EQ(frames, delay);
        const auto text = std::dynamic_pointer_cast<engine::TextAsset>(load->GetAsset());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), "line one\nline two");
        // The next round opens the same file, which would be refused while this bundle is still
        // open.
        open->GetAssetBundle()->Unload(true);
    }
    // A failing open is done too, with no bundle.
    const auto missing = AssetBundle::LoadFromFileAsync(harness_.RunDir() / "missing");
    // The delay is still 3 from the last round, so two steps leave the request pending and the
    // third completes it. A missing file is reported no sooner than a good one would be.
    harness_.Step(2);
    EXPECT_FALSE(missing->IsDone());
    harness_.Step();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetAssetBundle(), nullptr);
}

TEST_F(AssetBundleTest, UnloadWithObjectsDestroysWhatWasLoaded) {
    for (const bool withObjects : {false, true}) {
        const auto bundle = AssetBundle::LoadFromFile(path_);
        ASSERT_NE(bundle, nullptr);
        const auto material = bundle->LoadAsset<engine::Material>("Assets/Mat/Base");
        // The handle watches the object without owning it. The shared pointer above stays alive
        // through the unload, so a null handle means the object was destroyed even though someone
        // still held it.
        const engine::Handle<engine::Material> handle(material.get());
        bundle->Unload(withObjects);
        EXPECT_FALSE(bundle->IsOpen());
        // The name is released in both modes, which also lets the second round open the file
        // again.
        EXPECT_EQ(AssetBundleSystem::Instance().FindOpenBundle("common"), nullptr);
        // Unload(false) leaves the material alive and Unload(true) destroys it, so the handle is
        // null exactly when the flag is true.
        EXPECT_EQ(handle.IsNull(), withObjects);
        // A closed bundle loads nothing, not even an asset it loaded before and whose object is
        // still alive.
        EXPECT_EQ(bundle->LoadAsset("Assets/Mat/Base"), nullptr);
    }
}

TEST_F(AssetBundleTest, UnloadOfUnusedAssetsReleasesOnlyWhatNobodyHolds) {
    const auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_NE(bundle, nullptr);
    auto held = bundle->LoadAsset("Assets/Mat/Base");
    const engine::Handle<engine::Object> heldHandle(held.get());
    // The returned shared pointer is gone at the end of this statement, so from here no one in the
    // test holds the clip. It still exists until a collection runs, because the system keeps
    // loaded assets.
    engine::Handle<engine::Object> dropped(bundle->LoadAsset("Assets/Anim/Run").get());
    engine::Handle<engine::Object> flagged;
    {
        // The inner scope drops this reference as well. After it, the hide flag is the only thing
        // that sets this clip apart from the dropped one.
        auto kept = bundle->LoadAsset("Assets/Sound/Click");
        kept->SetHideFlags(engine::HideFlags::DontUnloadUnusedAsset);
        flagged = engine::Handle<engine::Object>(kept.get());
    }
    EXPECT_EQ(AssetBundleSystem::Instance().LoadedAssetCount(), 3u);

    const auto unload = AssetBundleSystem::Instance().UnloadUnusedAssets();
    // The unload is a request like the others: nothing is released until the frame steps, here
    // after the delay of one.
    EXPECT_FALSE(unload->IsDone());
    EXPECT_FALSE(dropped.IsNull());
    harness_.Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(dropped.IsNull());
    EXPECT_FALSE(heldHandle.IsNull());
    EXPECT_FALSE(flagged.IsNull());
    // The held material and the flagged clip remain out of three.
    EXPECT_EQ(AssetBundleSystem::Instance().LoadedAssetCount(), 2u);

    // Once its last holder lets go, the collection takes it; a reload reads it again.
    held.reset();
    // This form collects at once, without a frame, and returns how many assets it released. The
    // count is 1 and not 2 because the flagged clip stays even with no holder.
    EXPECT_EQ(AssetBundleSystem::Instance().CollectUnusedAssets(), 1);
    EXPECT_TRUE(heldHandle.IsNull());
    EXPECT_NE(bundle->LoadAsset("Assets/Mat/Base"), nullptr);
}

TEST(AssetCodecTest, AComponentOfAnUnknownTypeKeepsItsSlotAndIsNamedMissing) {
    std::vector<std::string> warnings;
    // Collects only warnings. The subscription is declared after the vector it writes to, so it is
    // destroyed first.
    const engine::Log::Subscription listen([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning) warnings.push_back(text);
    });
    const engine::BundleEntry entry{"Assets/Door", engine::AssetKind::Template};
    std::string error;
    const auto asset = engine::AssetCodec::Decode(
        entry, R"({"name": "Door", "children": [{"name": "Hinge", "components": [{"type": "RetiredScript"}]}]})", error);
    const auto door = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
    ASSERT_NE(door, nullptr) << error;
    // The slot survives with its type name although no such component is registered, so the
    // template still says what was there. Decoding succeeds and the problem shows only as a
    // warning.
    ASSERT_EQ(door->Template().Root().children.at(0).components.size(), 1u);
    EXPECT_EQ(door->Template().Root().children[0].components[0].type, "RetiredScript");
    // The message gives the path from the root, Door/Hinge, and then the type name. Comparing the
    // whole list also proves that it is logged once.
    EXPECT_EQ(warnings, std::vector<std::string>({"The referenced script on Door/Hinge (RetiredScript) is missing!"}));
}

TEST(AssetCodecTest, MeshTriangleIndicesAreCheckedAsNumbers) {
    const engine::BundleEntry entry{"Assets/Mesh/Tri", engine::AssetKind::Mesh};
    // Three vertices, so the valid indices are 0 to 2. The text is left open after the key; each
    // case supplies the value and the closing brace is added at the decode call.
    const std::string vertices = R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": )";
    struct Case {
        const char* triangles;
        const char* error;  // null when the mesh loads
    };
    // An index is judged by its numeric value before it is narrowed. 2.0 is whole and passes,
    // while 1.5 and the string "2" do not. 4294967296 is 2 to the 32nd, which would wrap to a
    // valid 0 if it were cut to 32 bits first. A list of two, or an object in place of the list,
    // fails on the count.
    const Case cases[] = {
        {"[0, 1, 2]", nullptr},
        {"[2.0, 1, 0]", nullptr},
        {"[0, 1, 3]", "names a vertex it does not have"},
        {"[0, 1, 1e20]", "names a vertex it does not have"},
        {"[0, 1, 4294967296]", "names a vertex it does not have"},
        {"[0, 1, -1]", "names a vertex it does not have"},
        {"[0, 1, 1.5]", "names a vertex it does not have"},
        {"[0, 1, \"2\"]", "names a vertex it does not have"},
        {"[0, 1]", "not a multiple of three"},
        {"{\"a\": 1}", "not a multiple of three"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto asset = engine::AssetCodec::Decode(entry, vertices + c.triangles + "}", error);
        if (c.error == nullptr) {
            const auto mesh = std::dynamic_pointer_cast<engine::Mesh>(asset);
            ASSERT_NE(mesh, nullptr) << c.triangles << ": " << error;
            EXPECT_EQ(mesh->Triangles().size(), 3u);
            // Both good cases have 1 in the middle, so one check serves for either order.
            EXPECT_EQ(mesh->Triangles()[1], 1u);
        } else {
            EXPECT_EQ(asset, nullptr) << c.triangles;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.triangles << ": " << error;
        }
    }
}

TEST(AssetCodecTest, AnimationClipEventsDecodeAndOnesThatCanNeverFireAreRefused) {
    const engine::BundleEntry entry{"Assets/Anim/Run", engine::AssetKind::AnimationClip};
    struct Case {
        const char* events;
        const char* error;  // null when the clip loads
    };
    // The clip is 0.8 long and its end counts as inside: an event at 0.8 loads, one at 0.81 or
    // -0.1 does not. An empty function name and a missing one are refused with different messages.
    const Case cases[] = {
        {R"([{"time": 0.2, "functionName": "ftMale"}, {"time": 0.8, "functionName": "ftMale"}])", nullptr},
        {R"([{"time": 0.2, "functionName": "ftMale"}, {"time": 0.8, "functionName": "ftMale", "stringParameter": "Hit"}])", nullptr},
        {R"([{"time": 0.81, "functionName": "ftMale"}])", "has an event outside"},
        {R"([{"time": -0.1, "functionName": "ftMale"}])", "has an event outside"},
        {R"([{"time": 0.2, "functionName": ""}])", "without a function name"},
        {R"([{"time": 0.2}])", "malformed"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto asset = engine::AssetCodec::Decode(
            entry, std::string(R"({"length": 0.8, "loop": true, "events": )") + c.events + "}", error);
        if (c.error == nullptr) {
            const auto clip = std::dynamic_pointer_cast<engine::AnimationClip>(asset);
            ASSERT_NE(clip, nullptr) << c.events << ": " << error;
            ASSERT_EQ(clip->Events().size(), 2u);
            EXPECT_FLOAT_EQ(clip->Events()[1].time, 0.8f);
            EXPECT_EQ(clip->Events()[1].functionName, "ftMale");
            EXPECT_EQ(clip->Events()[0].stringParameter, "");
            // The expected value is read off the case's own text: only the second case contains
            // "Hit". An event without the parameter gets an empty string.
            EXPECT_EQ(clip->Events()[1].stringParameter, std::string(c.events).find("Hit") != std::string::npos ? "Hit" : "");
        } else {
            EXPECT_EQ(asset, nullptr) << c.events;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.events << ": " << error;
        }
    }
}

TEST(AssetCodecTest, CubemapsCarrySixSquareFacesAndOthersAreRefused) {
    const engine::BundleEntry entry{"Assets/Sky/Cube_Day.cubemap", engine::AssetKind::Cubemap};
    const std::string six = R"(["ff0000", "00ff00", "0000ff", "ffff00", "00ffff", "ff00ff"])";
    struct Case {
        std::string json;
        const char* error;  // null when the map loads
    };
    // A face needs size times size times 3 bytes in RGB24. Size 1 takes 3 bytes, which is six hex
    // digits; size 2 takes 12, so the same faces are too short. A size of 0 shares the message
    // about six faces. Faces are numbered from 0, so the bad digit "g" in the last one is reported
    // as face 5.
    const Case cases[] = {
        {R"({"format": "RGB24", "size": 1, "faces": )" + six + "}", nullptr},
        {R"({"format": "RGB24", "size": 1, "faces": ["ff0000", "00ff00", "0000ff", "ffff00", "00ffff"]})",
         "needs six faces"},
        {R"({"format": "RGB24", "size": 0, "faces": )" + six + "}", "needs six faces"},
        {R"({"format": "RGB24", "size": 2, "faces": )" + six + "}", "face 0 is not 12 hexadecimal bytes"},
        {R"({"format": "RGB24", "size": 1, "faces": ["ff0000", "00ff00", "0000ff", "ffff00", "00ffff", "ff00fg"]})",
         "face 5 is not 3 hexadecimal bytes"},
        {R"({"format": "DXT1", "size": 1, "faces": )" + six + "}", "unknown format DXT1"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto asset = engine::AssetCodec::Decode(entry, c.json, error);
        if (c.error == nullptr) {
            const auto map = std::dynamic_pointer_cast<engine::Cubemap>(asset);
            ASSERT_NE(map, nullptr) << c.json << ": " << error;
            EXPECT_EQ(map->Size(), 1);
            EXPECT_EQ(map->Format(), engine::TextureFormat::RGB24);
            // Faces keep the order of the list, so index 2 is the third entry, 0000ff.
            EXPECT_EQ(map->Face(2), (std::vector<uint8_t>{0, 0, 0xff}));
            EXPECT_EQ(map->Face(5), (std::vector<uint8_t>{0xff, 0, 0xff}));
        } else {
            EXPECT_EQ(asset, nullptr) << c.json;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
        }
    }
}

TEST(MaterialTest, CopyKeepsShaderPropertiesAndKeywordsApart) {
    std::string error;
    const auto source = engine::Material::FromJson("Base", nlohmann::json::parse(bundletest::kMaterial), error);
    ASSERT_NE(source, nullptr) << error;
    const auto copy = engine::Material::CopyOf(*source);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->Name(), "Base");
    EXPECT_EQ(copy->Shader(), "Standard");
    // Compared before the copy is changed. The edits below then show that the two materials share
    // no property or keyword storage.
    EXPECT_EQ(copy->Properties(), source->Properties());
    EXPECT_EQ(copy->Keywords(), source->Keywords());
    copy->SetFloat("_Glossiness", 0.9f);
    copy->DisableKeyword("_EMISSION");
    EXPECT_EQ(source->GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(source->IsKeywordEnabled("_EMISSION"));

    const auto empty = engine::Material::MakeEmpty();
    EXPECT_EQ(empty->Name(), "EmptyMat");
    // This replaces the properties and does not merge them: copying from an empty material clears
    // both properties and keywords. The shader is not part of the copy and stays "Standard".
    copy->CopyPropertiesFromMaterial(*empty);
    EXPECT_TRUE(copy->Properties().empty());
    EXPECT_TRUE(copy->Keywords().empty());
    EXPECT_EQ(copy->Shader(), "Standard");

    // A material needs a shader name, and it must be a string. An array property of two numbers is
    // refused too.
    for (const char* bad : {R"({"properties": {}})", R"({"shader": "S", "properties": {"_X": [1, 2]}})",
                            R"({"shader": 5})"}) {
        EXPECT_EQ(engine::Material::FromJson("Bad", nlohmann::json::parse(bad), error), nullptr) << bad;
    }
}

}  // namespace

#include "engine/bundles/AssetCodec.h"
#include "engine/bundles/LightMapAsset.h"

TEST(LightMapAsset, SlotsDecodeFromThePayloadAndBadTexturesFailIt) {
    const std::string red = R"({"format": "RGBA32", "width": 1, "height": 1, "pixels": "ff0000ff"})";
    // The near list starts with null while the far list is full, so the test can tell an empty
    // slot from a missing one. Both lists keep a size of 2.
    const std::string good = R"({"far": [)" + red + "," + red + R"(], "near": [null, )" + red + "]}";
    const engine::BundleEntry entry{"Assets/Outputs/Scenes/Field_Lightmap", engine::AssetKind::LightMap, 0, 0, 0};
    std::string error;
    const auto asset = std::dynamic_pointer_cast<engine::LightMapAsset>(engine::AssetCodec::Decode(entry, good, error));
    ASSERT_NE(asset, nullptr) << error;
    ASSERT_EQ(asset->_LightmapFar.size(), 2u);
    ASSERT_EQ(asset->_LightmapNear.size(), 2u);
    EXPECT_EQ(asset->_LightmapNear[0], nullptr) << "an empty slot stays empty";
    ASSERT_NE(asset->_LightmapFar[1], nullptr);
    EXPECT_EQ(asset->_LightmapFar[1]->Pixels(), (std::vector<uint8_t>{0xff, 0, 0, 0xff}));

    // One broken texture fails the whole asset. The first claims 2 by 1 pixels, 8 bytes in RGBA32,
    // but carries 4. The others have a format that is refused, an object where a list belongs, and
    // no near list at all.
    for (const std::string bad : {R"({"far": [{"format": "RGBA32", "width": 2, "height": 1, "pixels": "ff0000ff"}], "near": []})",
                                  R"({"far": [{"format": "BC7", "width": 1, "height": 1, "pixels": "ff0000ff"}], "near": []})",
                                  R"({"far": {}, "near": []})", R"({"far": []})"}) {
        // Cleared so the check for a non-empty error cannot pass on the text of the previous
        // payload.
        error.clear();
        EXPECT_EQ(engine::AssetCodec::Decode(entry, bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(AssetCodecTest, SpritesAndFontsDecodeAndBadOnesAreRefused) {
    const engine::BundleEntry sprite{"Assets/UI/Icon", engine::AssetKind::Sprite};
    struct Case {
        const char* json;
        const char* error;  // null when it loads
    };
    // The refusals rest on small sums. A rect starting at 40 and 32 wide ends at 72, past a width
    // of 64. Borders of 20 on two opposite sides take 40 out of a rect of 32. A pivot needs two
    // numbers, so one is the wrong shape, and a sprite without a texture is malformed.
    const Case sprites[] = {
        {R"({"texture": {"width": 64, "height": 32}, "rect": [0, 0, 32, 32], "border": [4, 4, 4, 4], "pixelsPerUnit": 50})", nullptr},
        {R"({"texture": {"width": 64, "height": 32}, "rect": [40, 0, 32, 32]})", "rect outside its texture"},
        {R"({"texture": {"width": 64, "height": 32}, "rect": [0, 0, 32, 32], "border": [20, 0, 20, 0]})", "border wider"},
        {R"({"texture": {"width": 0, "height": 32}})", "texture size"},
        {R"({"texture": {"width": 1, "height": 1, "pixels": "ff"}})", "do not match its size"},
        {R"({"texture": {"width": 2, "height": 2}, "pivot": [0.5]})", "wrong shape"},
        {R"({"texture": {"width": 2, "height": 2}, "pixelsPerUnit": 0})", "pixels per unit"},
        {R"({"rect": [0, 0, 1, 1]})", "malformed"},
    };
    for (const Case& c : sprites) {
        SCOPED_TRACE(c.json);
        std::string error;
        const auto asset = std::dynamic_pointer_cast<engine::Sprite>(engine::AssetCodec::Decode(sprite, c.json, error));
        if (c.error == nullptr) {
            ASSERT_NE(asset, nullptr) << error;
            EXPECT_EQ(asset->Texture()->Width(), 64);
            // The rect divided by the texture size: 32 of 64 across is 0.5, and 32 of 32 up is 1.
            EXPECT_EQ(asset->OuterUV(), glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
            // The border moves each edge in by 4 pixels, so the inner area runs from 4 to 28 in
            // both directions before the division by the texture size.
            EXPECT_EQ(asset->InnerUV(), glm::vec4(4.0f / 64, 4.0f / 32, 28.0f / 64, 28.0f / 32));
            EXPECT_FLOAT_EQ(asset->PixelsPerUnit(), 50.0f);
        } else {
            EXPECT_EQ(asset, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }

    const engine::BundleEntry font{"Assets/UI/Mono", engine::AssetKind::Font};
    std::string error;
    const auto mono = std::dynamic_pointer_cast<engine::Font>(engine::AssetCodec::Decode(
        font, R"({"lineHeight": 1.5, "ranges": [{"first": 48, "last": 57, "advance": 0.7}]})", error));
    ASSERT_NE(mono, nullptr) << error;
    // The character '5' has code 53, inside the range 48 to 57. The letter 'a' is 97, covered by
    // no range, and gives no value instead of a zero width.
    EXPECT_EQ(mono->Advance(U'5'), 0.7f);
    EXPECT_FALSE(mono->Advance(U'a').has_value());
    EXPECT_FLOAT_EQ(mono->LineHeight(), 1.5f);
    // A range whose first code, 9, is above its last, 3, is refused and not swapped.
    EXPECT_EQ(engine::AssetCodec::Decode(font, R"({"ranges": [{"first": 9, "last": 3, "advance": 1}]})", error), nullptr);
    EXPECT_NE(error.find("reversed"), std::string::npos);
}

namespace {

TEST(DataAssetTest, ARegisteredRecordLoadsFromABundleByItsAssetName) {
    // The type must be registered before its payload is decoded, since the payload names it only
    // by this string. Each data asset test registers it for itself and so can run alone.
    engine::DataAssetTypes::Register<QuestTier>("QuestTier");
    support::FrameHarness harness;
    const auto path = bundletest::WriteBundle(
        harness.RunDir() / "bundles", "quests",
        {{"Assets/Data/Tier_Gold", engine::AssetKind::Data,
          R"({"type": "QuestTier", "record": {"level": 7, "rewards": [{"count": 3, "item": "Potion"}, {"item": "Key"}]}})"},
         {"Assets/Data/Tier_Base", engine::AssetKind::Data, R"({"type": "QuestTier", "record": {}})"}});
    const auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);

    const auto gold = bundle->LoadAsset<engine::DataAsset>("Assets/Data/Tier_Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->TypeName(), "QuestTier");
    // Asking for the wrong type gives null, so callers must check the pointer before reading the
    // record.
    EXPECT_EQ(gold->Record<Reward>(), nullptr) << "a record is handed out only as its own type";
    const QuestTier* tier = gold->Record<QuestTier>();
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->level, 7);
    EXPECT_EQ(tier->tint, glm::vec4(1.0f)) << "an absent field keeps its default";
    ASSERT_EQ(tier->rewards.size(), 2u);
    EXPECT_EQ(tier->rewards[0].count, 3);
    EXPECT_EQ(tier->rewards[1].item, "Key");
    // Scripts read the record as its fields write it, defaults included.
    EXPECT_EQ(gold->Json()["tint"], nlohmann::json::parse("[1, 1, 1, 1]"));
    // The second reward gives only an item, so its count is written out as the default 0.
    EXPECT_EQ(gold->Json()["rewards"][1]["count"], 0);

    // Two assets of one type are two records.
    const auto base = bundle->LoadAsset<engine::DataAsset>("Assets/Data/Tier_Base");
    ASSERT_NE(base, nullptr);
    // The base record is empty and shows the default 1, untouched by the 7 loaded for the gold one
    // just before.
    EXPECT_EQ(base->Record<QuestTier>()->level, 1);
}

TEST(DataAssetTest, BadPayloadsAreRefusedWithTheirReason) {
    engine::DataAssetTypes::Register<QuestTier>("QuestTier");
    const engine::BundleEntry entry{"Assets/Data/Tier", engine::AssetKind::Data};
    // Each payload is paired with a part of its error. The misspelled "levle" shows that an
    // unknown field is refused and not skipped, so a typo cannot quietly leave a default in place.
    // The shape check reaches into nested lists, where a bare 5 stands in place of a reward. The
    // last payload is cut off and is not valid JSON.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"record": {}})", "no record type name"},
        {R"({"type": "", "record": {}})", "no record type name"},
        {R"({"type": "QuestTier"})", "no record object"},
        {R"({"type": "QuestTier", "record": [1]})", "no record object"},
        {R"({"type": "Unheard", "record": {}})", "unregistered record type Unheard"},
        {R"({"type": "QuestTier", "record": {"levle": 2}})", "does not have"},
        {R"({"type": "QuestTier", "record": {"level": "two"}})", "wrong shape"},
        {R"({"type": "QuestTier", "record": {"rewards": [{"count": 1}, 5]}})", "wrong shape"},
        {R"({"type": "QuestTier", "record": )", "malformed"},
    };
    for (const auto& [json, reason] : cases) {
        SCOPED_TRACE(json);
        std::string error;
        EXPECT_EQ(engine::AssetCodec::Decode(entry, json, error), nullptr);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

}  // namespace
