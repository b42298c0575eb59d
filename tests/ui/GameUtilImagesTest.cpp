// The GameUtil picture functions and the sprite form of the drop-down filling, called from Lua.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/bundles/JpegFile.h"
#include "PanelFixture.h"
#include "assets/CAssetBundleManager.h"
#include "core/scene/CEngineUtil.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/BundleFile.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/PngCodec.h"
#include "engine/physics/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "nilo/Nilo.h"
#include "session/sdk/CScreenShotMan.h"
#include "ui/GameUtilImages.h"
#include "ui/GameUtilWidgets.h"
#include "ui/widgets/Images.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Builds a sprite of the given width and height 10 on a white texture of its own. Calls never
// share a sprite, so tests can compare pointers, while the width tells sprites apart where the
// pointer is not at hand. The texture is 64 wide, which is the limit for the width.
std::shared_ptr<const engine::Sprite> MakeSprite(std::string name, float width) {
  auto texture = std::make_shared<engine::Texture2D>("atlas", engine::TextureFormat::RGBA32, 64, 64,
                                                     std::vector<uint8_t>(64 * 64 * 4, 255));
  return std::make_shared<engine::Sprite>(std::move(name), texture, engine::SpriteRect{0, 0, width, 10});
}

// Creates the folders on the way and writes in binary mode, so that no byte is changed as a line
// ending. The stream is a temporary and closes with the statement, so the file can be read
// straight after the call.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Encodes a picture with all bytes equal. The tests look at its size and not at its content, so
// callers pick a width and height they can recognise later.
std::vector<uint8_t> Png(int width, int height) {
  engine::Texture2D texture("t", engine::TextureFormat::RGBA32, width, height,
                            std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 90));
  std::string error;
  return engine::EncodeToPNG(texture, error).value();
}

// Gives a test its own folder tree with the packed-file layer started on it, and two Lua tables:
// GameUtil for the picture functions and GUI for the drop-down filling. The atlas fixture below
// builds on the same set-up.
class GameUtilImagesTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Seed and test name together make the folder name, so two tests of one run do not meet in the
    // same folder.
    dir = std::filesystem::temp_directory_path() /
          ("gameutil_images_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that stopped before TearDown may have left, since old files could make a
    // missing-file check fail.
    std::filesystem::remove_all(dir);
    for (const char* sub : {"res", "doc", "upd", "tmp"}) std::filesystem::create_directories(dir / sub);
    // Picture files are read through the packed-file layer, as the player's own files are.
    ASSERT_TRUE(nilo::NILO_Init((dir / "res").string(), (dir / "doc").string(), (dir / "upd").string(),
                                (dir / "tmp").string()));
    // Resources and the packed-file layer share the res folder, so one written file is visible to
    // both.
    scene.h.Engine().GetResources().SetRoot(dir / "res");
    // The kept HeadIcon.png is expected under this path. The loop above does not create the
    // folder.
    scene.h.Engine().GetApplication().SetPersistentDataPath(dir / "data");
    // Builds one global Lua table from a list of rows. The table stays at index -2 while a
    // function is on top, and lua_setglobal removes it at the end, so the stack is level again.
    const auto table = [this](const char* name, std::span<const LuaMethod> rows) {
      lua_newtable(L);
      for (const LuaMethod& row : rows) {
        lua_pushcfunction(L, row.func);
        lua_setfield(L, -2, row.name);
      }
      lua_setglobal(L, name);
    };
    table("GameUtil", GameUtilImages::Rows());
    table("GUI", GUIWrap::Rows());
    // Makes a callback that notes its own label when it runs, so a test can see which callback ran
    // and how often.
    Run("function counter(s) return function() note(s) end end");
  }
  void TearDown() override {
    // Runs against the order of SetUp: the scene goes first, then the file layer, then the folder,
    // so that nothing still in use loses its files.
    PanelTest::TearDown();
    nilo::NILO_Release();
    std::filesystem::remove_all(dir);
  }
  engine::SceneObject& Global(const char* name, engine::SceneObject& object) {
    LuaStack<engine::SceneObject*>::Push(L, &object);
    lua_setglobal(L, name);
    return object;
  }
  // Creates an object below the canvas with a rect transform and gives it the same name in Lua.
  engine::SceneObject& UiObject(const char* name) {
    auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    ui::EnsureRectTransform(object);
    return Global(name, object);
  }

  // Root of all files of one test; the atlas fixture puts its bundles below it too.
  std::filesystem::path dir;
};

TEST_F(GameUtilImagesTest, RefusalsAreLoggedWithTheirTexts) {
  auto& panel = UiObject("panel");
  // Placed below the panel because one refusal prints the object's path, and the expected text
  // ends in Canvas/panel/bare.
  auto& bare = scene.h.CreateObject("bare", &panel.GetTransform());
  Global("bare", bare);
  struct Case {
    const char* call;
    const char* text;
  };
  // The texts are matched as they are logged, even where they do not repeat the called name:
  // SetHeadIconfromImageFile reports itself as SetSpriteFromImageFile. Scripts and logs may be
  // searched for these words, so a changed text has to be changed here too.
  const Case cases[] = {
      {"GameUtil.SetNativeSize(nil)", "SetNativeSize: param 1 can not be null"},
      {"GameUtil.SetNativeSize(bare)", "SetNativeSize: param 1 has no Image Component"},
      {"GameUtil.SetGroupImg(nil, 1)", "GameUtil :: SetGroupImg -> the SceneObject is null."},
      {"GameUtil.SetGroupImg(bare, 1)", "GameUtil :: SetGroupImg -> the GImageGroup component is null.4593 At .../Canvas/panel/bare"},
      {"GameUtil.SetGroupImg(bare)", "invalid arguments to method: GameUtilWrap.SetGroupImg count: 1"},
      {"GameUtil.PlaySequenceFrame(nil, nil)", "PlaySequenceFrame -> the SceneObject is null."},
      {"GameUtil.PlaySequenceFrame(bare, nil)", "the SceneObject to PlaySequenceFrame has no GImageGroupPlayer component."},
      {"GameUtil.StopSequenceFrame(nil)", "StopSequenceFrame -> the SceneObject is null."},
      {"GameUtil.StopSequenceFrame(bare)", "the SceneObject to StopSequenceFrame has no GImageGroupPlayer component."},
      {"GameUtil.SetRenderTexture(1, nil, bare)", "null reference : obj_img or obj_src"},
      {"GameUtil.SetRenderTexture(1, bare, bare)", "SetRenderTexture: there is no camera on GUICamera"},
      {"GameUtil.ShowScreenShot(nil)", "ShowScreenShot: SceneObject got null"},
      {"GameUtil.ShowScreenShot(bare)", "ShowScreenShot: SceneObject has no RawImage component"},
      {"GameUtil.SetHeadIconfromImageFile(bare)", "invalid arguments to method: GameUtilWrap.SetSpriteFromImageFile count: 1"},
      {"GameUtil.MakeImageGray(bare)", "invalid arguments to method: GameUtilWrap.MakeImageGray count: 1"},
  };
  for (const Case& c : cases) {
    // Emptied for each row, otherwise a text left by an earlier call could satisfy this one.
    logged.clear();
    Run(c.call);
    EXPECT_NE(logged.find(c.text), std::string::npos) << c.call << "\n" << logged;
  }
  // Quiet: a wrong native-size call, a null sprite target, a kind of render texture other than 1.
  logged.clear();
  // The first two calls have a wrong count and a wrong type, which other functions here would
  // report.
  Run("GameUtil.SetNativeSize(bare, 1) GameUtil.SetNativeSize('x') GameUtil.SetSprite(nil, 'a') "
      "GameUtil.SetRenderTexture(2, bare, bare)");
  EXPECT_EQ(logged, "");
  // With kind 1 a raw image is added and the model moves below the camera. Kind 2 must do neither,
  // so the object has no new component and keeps its parent.
  EXPECT_EQ(bare.GetComponent<ui::RawImage>(), nullptr);
  EXPECT_EQ(bare.GetTransform().Parent(), &panel.GetTransform());
}

TEST_F(GameUtilImagesTest, GroupsByIndexOrNameAndTheirArgumentKind) {
  auto& icon = UiObject("icon");
  auto& image = icon.AddComponent<ui::Image>();
  auto& group = icon.AddComponent<GImageGroup>();
  // The order matters, since a number picks by position counted from 0: 1 is the shield, 0 the
  // sword.
  group._Sprites = {MakeSprite("sword", 10), MakeSprite("shield", 20)};
  Run("GameUtil.SetGroupImg(icon, 1)");
  EXPECT_EQ(image.OverrideSprite(), group._Sprites[1]);
  Run("GameUtil.SetGroupImg(icon, 'sword')");
  EXPECT_EQ(image.OverrideSprite(), group._Sprites[0]);
  logged.clear();
  // Neither 7, beyond the two sprites, nor an unknown name is an error: the sword stays and
  // nothing is logged.
  Run("GameUtil.SetGroupImg(icon, 7) GameUtil.SetGroupImg(icon, 'axe')");
  EXPECT_EQ(image.OverrideSprite(), group._Sprites[0]);
  EXPECT_EQ(logged, "");
  // A table is neither index nor name. The argument count is right, so the 2 in the text shows
  // that the kind was refused.
  Run("GameUtil.SetGroupImg(icon, {})");
  EXPECT_NE(logged.find("invalid arguments to method: GameUtilWrap.SetGroupImg count: 2"), std::string::npos) << logged;

  // The image has no sprite of its own here, so the size can come only from the override: the
  // sword's rectangle of 10 by 10.
  Run("GameUtil.SetNativeSize(icon)");
  EXPECT_EQ(ui::EnsureRectTransform(icon).SizeDelta(), glm::vec2(10, 10));
}

TEST_F(GameUtilImagesTest, SequenceFramesCallBackOnceAndStopDropsIt) {
  auto& anim = UiObject("anim");
  // Switched off first, so that the later check proves PlaySequenceFrame turns the object on.
  anim.SetActive(false);
  anim.AddComponent<ui::Image>();
  auto& group = anim.AddComponent<GImageGroup>();
  for (int i = 0; i < 5; ++i) group._Sprites.push_back(MakeSprite("f" + std::to_string(i), 10));
  auto& player = anim.AddComponent<GImageGroupPlayer>();
  Run("GameUtil.PlaySequenceFrame(anim, counter('done'))");
  EXPECT_TRUE(anim.ActiveSelf());
  // Sixty steps in all are ample for five pictures, so the exact frame rate does not matter to the
  // test.
  scene.h.Step(30);
  scene.h.Step(30);
  EXPECT_EQ(Calls(), "done");
  // More steps after the end must not call the completion again.
  scene.h.Step(30);
  EXPECT_EQ(Calls(), "");

  Run("GameUtil.PlaySequenceFrame(anim, counter('stopped'))");
  // Two steps leave the sequence unfinished, so the stop falls in the middle of it.
  scene.h.Step(2);
  // Stopping hides the object as well as halting the player, and the waiting completion is
  // dropped, not called.
  Run("GameUtil.StopSequenceFrame(anim)");
  EXPECT_FALSE(anim.ActiveSelf());
  EXPECT_FALSE(player.IsPlaying());
  Run("GameUtil.PlaySequenceFrame(anim, 5)");  // not a function: plays without a completion
  // These steps serve two checks: the number passed as a callback causes no call, and the
  // completion dropped by the stop does not turn up late.
  scene.h.Step(60);
  EXPECT_EQ(Calls(), "");
}

TEST_F(GameUtilImagesTest, AlphaAndGreyLooks) {
  auto& icon = UiObject("icon");
  auto& image = icon.AddComponent<ui::Image>();
  // Unequal colour parts, so that a call touching more than the alpha would show.
  image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  // Alpha is held within 0 to 1: 0.25 passes unchanged, 7 becomes 1 and -1 becomes 0. The numbers
  // are texts because they are pasted into the Lua chunk.
  for (const auto& [alpha, expected] : {std::pair{"0.25", 0.25f}, {"7", 1.0f}, {"-1", 0.0f}}) {
    Run(std::string("GameUtil.ChangeGraphicAlpha(icon, ") + alpha + ")");
    EXPECT_FLOAT_EQ(image.Color().a, expected) << alpha;
    EXPECT_FLOAT_EQ(image.Color().r, 0.2f);
  }

  // The grey material comes from the resources root, so its file has to be there before the first
  // call that asks for it. Its white _Color is the value checked at the end.
  std::ofstream(dir / "res" / "Gray.json") << R"({"shader": "UI/Gray", "properties": {"_Color": [1, 1, 1, 1]}})";
  Run("GameUtil.MakeImageGray(icon, true)");
  ASSERT_NE(image.GetMaterial(), nullptr);
  EXPECT_EQ(image.GetMaterial()->Shader(), "UI/Gray");
  // Held on to, so that the end of the test can show that tinting did not write into this
  // material.
  const auto gray = image.GetMaterial();
  // False without a colour takes the material away; false with a colour, used below, puts a tinted
  // one on.
  Run("GameUtil.MakeImageGray(icon, false)");
  EXPECT_EQ(image.GetMaterial(), nullptr);

  // Tinted looks: each colour keeps its own copy, so tinting a second image leaves the first.
  auto& other = UiObject("other");
  auto& otherImage = other.AddComponent<ui::Image>();
  Run("GameUtil.MakeImageGray(icon, false, Vector3.New(1, 0, 0))");
  Run("GameUtil.MakeImageGray(other, false, Vector3.New(0, 0, 1))");
  ASSERT_NE(image.GetMaterial(), nullptr);
  ASSERT_NE(otherImage.GetMaterial(), nullptr);
  // The tinted look must be another object than the grey material, because a colour set on the
  // shared one would reach all its users.
  EXPECT_NE(image.GetMaterial(), gray);
  // Read after the second image was tinted: a single common copy would show blue here.
  EXPECT_EQ(image.GetMaterial()->GetVector("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(otherImage.GetMaterial()->GetVector("_Color"), glm::vec4(0, 0, 1, 1));
  // Grey wins over the tint: the blue passed in is ignored and the fixed 0.39 is used for all
  // three channels.
  Run("GameUtil.MakeImageGray(other, true, Vector3.New(0, 0, 1))");
  EXPECT_EQ(otherImage.GetMaterial()->GetVector("_Color"), glm::vec4(0.39f, 0.39f, 0.39f, 1));
  // After all the tinting, the first grey material still has the white from its file.
  EXPECT_EQ(gray->GetVector("_Color"), glm::vec4(1, 1, 1, 1));
}

TEST_F(GameUtilImagesTest, HeadIconsFromPngAndJpegFiles) {
  // The pictures differ in size, 4 by 6 and 9 by 3, so the size on screen tells which file was
  // read.
  WriteFile(dir / "doc" / "pick" / "face.png", Png(4, 6));
  WriteFile(dir / "doc" / "pick" / "face.jpg", test_jpeg::Make(9, 3, 10, 200, 10));
  std::vector<uint8_t> bad = test_jpeg::Make(9, 3, 1, 1, 1);
  // Cut to 16 bytes, the file still begins like a JPEG but has lost its picture, so it is found
  // and opened and fails only in decoding.
  bad.resize(16);
  WriteFile(dir / "doc" / "pick" / "bad.jpg", bad);
  auto& head = UiObject("head");
  auto& image = head.AddComponent<ui::Image>();
  auto& frame = UiObject("frame");
  auto& raw = frame.AddComponent<GRawImage>();
  const std::string folder = (dir / "doc" / "pick").string();
  // Lua's long brackets take the path literally; in a quoted string a backslash in it would be
  // read as an escape.
  Run("folder = [[" + folder + "]]");

  // A raw image takes the texture; nothing is written.
  Run("GameUtil.SetHeadIconfromImageFile(frame, folder .. '\\\\face.jpg')");
  // The four backslashes in the call above become two in the Lua text and one in the path, so this
  // also shows that a backslash is accepted as a separator.
  ASSERT_NE(raw.Texture(), nullptr) << logged;
  EXPECT_EQ(raw.Texture()->Width(), 9);
  // This has to be checked before the plain image is used, since that call does write the file.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "HeadIcon.png"));

  // A plain image gets a sprite over the whole picture, and the picture is kept as HeadIcon.png.
  Run("GameUtil.SetHeadIconfromImageFile(head, folder .. '/face.png')");
  ASSERT_NE(image.OverrideSprite(), nullptr);
  EXPECT_EQ(image.OverrideSprite()->Rect().width, 4.0f);
  EXPECT_EQ(image.OverrideSprite()->Rect().height, 6.0f);
  // The kept file is read back and decoded, which proves more than its existence: it must be a
  // whole PNG with the height of the chosen picture.
  std::ifstream in(dir / "data" / "HeadIcon.png", std::ios::binary);
  // Without the extra brackets round the first iterator, the line would declare a function instead
  // of a vector.
  const std::vector<uint8_t> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const auto reread = engine::DecodePNG(kept, "kept", error);
  ASSERT_NE(reread, nullptr) << error;
  EXPECT_EQ(reread->Height(), 6);

  // Missing and corrupt files change nothing.
  const auto shown = image.OverrideSprite();
  Run("GameUtil.SetHeadIconfromImageFile(head, folder .. '/none.png') "
      "GameUtil.SetHeadIconfromImageFile(head, folder .. '/bad.jpg')");
  // The same pointer as before, so neither the absent nor the broken file replaced or cleared the
  // sprite.
  EXPECT_EQ(image.OverrideSprite(), shown);
}

TEST_F(GameUtilImagesTest, PackagedSpritesScreenshotsAndCleaning) {
  // Written with its extension but asked for as UI/Badge, without it.
  WriteFile(dir / "res" / "UI" / "Badge.png", Png(8, 2));
  auto& icon = UiObject("icon");
  auto& image = icon.AddComponent<ui::Image>();
  Run("GameUtil.SetSpriteFromResources(icon, 'UI/Badge')");
  ASSERT_NE(image.OverrideSprite(), nullptr);
  EXPECT_EQ(image.OverrideSprite()->Rect().width, 8.0f);
  const auto badge = image.OverrideSprite();
  // The first path leads out of the resources root, the second names nothing. Both leave the badge
  // in place.
  Run("GameUtil.SetSpriteFromResources(icon, '../outside') GameUtil.SetSpriteFromResources(icon, 'UI/None')");
  EXPECT_EQ(image.OverrideSprite(), badge);
  // Gives the image a sprite of its own beside the override; otherwise the check for an empty
  // sprite would hold before CleanSprite ran.
  image.SetSprite(badge);
  Run("GameUtil.CleanSprite(icon)");
  EXPECT_EQ(image.GetSprite(), nullptr);
  EXPECT_EQ(image.OverrideSprite(), nullptr);

  auto& shot = UiObject("shot");
  auto& raw = shot.AddComponent<ui::RawImage>();
  // 2 by 2 pixels at four bytes each need exactly these 16 bytes.
  auto capture = std::make_shared<engine::Texture2D>("cap", engine::TextureFormat::RGBA32, 2, 2, std::vector<uint8_t>(16, 1));
  CScreenShotMan::Instance().SetScreenShot(capture);
  Run("GameUtil.ShowScreenShot(shot)");
  EXPECT_EQ(raw.Texture(), capture);
  // The manager is a single instance that outlives the test, so the capture is handed back and
  // later tests do not find it.
  CScreenShotMan::Instance().AbandonScreenShot();
}

TEST_F(GameUtilImagesTest, ModelCameraPictureOnARawImage) {
  // The name matters: the function looks for the camera on an object called GUICamera.
  auto& holder = scene.h.CreateObject("GUICamera");
  auto& camera = holder.AddComponent<engine::Camera>();
  engine::RenderTexture target(64, 64, 0, engine::RenderTextureFormat::ARGB32);
  // This target is what the raw image has to show in the end, so it is set before the call.
  camera.SetTargetTexture(&target);
  auto& portrait = UiObject("portrait");
  auto& model = Global("model", scene.h.CreateObject("Model"));
  // A child of the model, there to show that the layer change goes down the tree and does not stop
  // at the root.
  auto& part = scene.h.CreateObject("Part", &model.GetTransform());
  Run("GameUtil.SetRenderTexture(1, portrait, model)");
  // The model is hung below the camera's object, so the position that follows is relative to the
  // camera: 1.1 down and 5 in front.
  EXPECT_EQ(model.GetTransform().Parent(), &holder.GetTransform());
  const glm::vec3 local = model.GetTransform().LocalPosition();
  EXPECT_NEAR(local.y, -1.1f, 1e-5f);
  EXPECT_NEAR(local.z, 5.0f, 1e-5f);
  EXPECT_EQ(part.Layer(), CEngineUtil::Layer_UI);
  // The portrait started without a raw image, so finding one shows that the call adds it.
  auto* raw = portrait.GetComponent<ui::RawImage>();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->GetRenderTexture(), &target);
}

TEST_F(GameUtilImagesTest, DropDownOptionsWithGroupSprites) {
  auto& drop = UiObject("drop");
  auto& dropdown = drop.AddComponent<ui::Dropdown>();
  auto& group = drop.AddComponent<GImageGroup>();
  group._Sprites = {MakeSprite("s0", 10)};
  // An option from before: if new ones were added to it, the count below would be 3 and not 2.
  dropdown.AddOptions({"old"});
  // Three texts meet two indexes, and the shorter list sets the count, so z is left out. Index 0
  // gives x the group's sprite; q is no number, so y is kept but has no picture.
  Run("GUI.SetDropDownOption2(drop, 'x,y,z', '0,q')");
  ASSERT_EQ(dropdown.Options().size(), 2u);
  EXPECT_EQ(dropdown.Options()[0].text, "x");
  EXPECT_EQ(dropdown.Options()[0].image, group._Sprites[0]);
  EXPECT_EQ(dropdown.Options()[1].text, "y");
  EXPECT_EQ(dropdown.Options()[1].image, nullptr);
  // Empty texts or indexes keep the options; so does a missing group.
  Run("GUI.SetDropDownOption2(drop, '', '0') GUI.SetDropDownOption2(drop, 'a', '') GUI.SetDropDownOption(drop, '')");
  // The last of the three calls is the form without sprites, which must keep the options for an
  // empty text as well.
  EXPECT_EQ(dropdown.Options().size(), 2u);
  auto& plain = UiObject("plain");
  auto& plainDropdown = plain.AddComponent<ui::Dropdown>();
  plainDropdown.AddOptions({"kept"});
  // Text and index are both valid here, so the missing image group is the reason the old option
  // stays.
  Run("GUI.SetDropDownOption2(plain, 'a', '0')");
  ASSERT_EQ(plainDropdown.Options().size(), 1u);
  EXPECT_EQ(plainDropdown.Options()[0].text, "kept");
}

// Sprites and item icons from the common atlas bundle, through a started bundle manager.
class GameUtilAtlasTest : public GameUtilImagesTest {
 protected:
  // The default item icon: SetItemIcon falls back to it when the wanted one cannot be shown.
  static constexpr const char* kMark = "Assets/Outputs/CommonAtlas/Icon/Item/Img_Item_Mark.png";
  static constexpr const char* kSword = "Assets/Outputs/CommonAtlas/Icon/Item/Img_Item_Sword.png";
  static constexpr const char* kShield = "Assets/Outputs/CommonAtlas/Icon/Item/Img_Item_Shield.png";
  // A texture, not a sprite: found in the bundle but of the wrong kind.
  static constexpr const char* kSheet = "Assets/Outputs/CommonAtlas/Icon/Item/Sheet";

  // The bundle system and the bundle manager are shared by the whole process. Without the resets,
  // a bundle or cached sprite of an earlier test could answer in this one.
  void SetUp() override {
    GameUtilImagesTest::SetUp();
    engine::AssetBundleSystem::Instance().Reset();
    CAssetBundleManager::ResetState();
    // The last part of the path depends on the platform, so it is asked from the manager and not
    // spelled out.
    bundles = dir / "res_base" / "AssetBundles" / CAssetBundleManager::GetPlatformFolderForAssetBundles();
    std::filesystem::create_directories(bundles);
  }
  // The shared state is dropped while the bundle files still exist; the base then removes the
  // folder.
  void TearDown() override {
    CAssetBundleManager::ResetState();
    engine::AssetBundleSystem::Instance().Reset();
    GameUtilImagesTest::TearDown();
  }

  // Each sprite is cut from its own small texture; its rectangle's width tells it apart.
  static std::string SpriteJson(int width) {
    // SpriteJson(12) gives the rectangle [0, 0, 12, 8]. The width has to stay within the 16 of the
    // texture.
    return R"({"texture": {"width": 16, "height": 16}, "rect": [0, 0, )" + std::to_string(width) + R"(, 8]})";
  }
  void WriteAtlas(bool withMark) {
    // Widths 12 for the sword, 6 for the shield and, if wanted, 3 for the default icon are what
    // the tests recognise them by. The texture's text is built with its length of 16, because it
    // holds zero bytes and would otherwise end at the first one.
    std::vector<engine::BundleSource> assets = {
        {kSword, engine::AssetKind::Sprite, SpriteJson(12)},
        {kShield, engine::AssetKind::Sprite, SpriteJson(6)},
        {kSheet, engine::AssetKind::Texture, std::string("\x04\0\0\0\x01\0\0\0\x01\0\0\0\xff\xff\xff\xff", 16)},
    };
    // Leaving the default icon out lets a test see what happens when the fallback fails too.
    if (withMark) assets.push_back({kMark, engine::AssetKind::Sprite, SpriteJson(3)});
    std::ofstream(bundles / "commonatlas", std::ios::binary) << engine::BundleFile::Encode("commonatlas", assets);
  }
  void StartManager() {
    const std::string res = (dir / "res_base").string();
    // Init is a routine that needs frames to run, so it is started here and the steps below carry
    // it on. One folder serves as both of its paths.
    scene.h.Engine().GetRoutines().Start(nullptr, CAssetBundleManager::Instance()->Init(res, res));
    scene.h.Step(20);
    logged.clear();  // the start-up's own notes (no manifest in this folder)
  }
  // Answers -1 for no sprite, a width no sprite here has, so a failed load shows as a wrong number
  // and not as a crash.
  static float Width(const std::shared_ptr<const engine::Sprite>& sprite) { return sprite ? sprite->Rect().width : -1.0f; }
  // Counts separate occurrences, going on behind each match. The text must not be empty, since the
  // search moves forward by its length.
  int Count(const std::string& text) const {
    int n = 0;
    for (std::size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + text.size())) ++n;
    return n;
  }

  std::filesystem::path bundles;
};

TEST_F(GameUtilAtlasTest, SpritesAndItemIconsComeFromTheAtlasAsOverrides) {
  WriteAtlas(true);
  StartManager();
  auto& icon = UiObject("icon");
  auto& image = icon.AddComponent<ui::Image>();
  // Stands for the sprite set by the layout; the functions must change the override and leave this
  // one alone.
  const auto authored = MakeSprite("authored", 1);
  image.SetSprite(authored);

  Run(std::string("GameUtil.SetSprite(icon, '") + kSword + "')");
  EXPECT_EQ(Width(image.OverrideSprite()), 12.0f) << logged;
  // The loaded sprite carries the full asset path as its name.
  EXPECT_EQ(image.OverrideSprite()->Name(), kSword);
  EXPECT_EQ(image.GetSprite(), authored) << "the sprite itself is left to the layout";

  // Item icons: the named one, the default for an empty path, for an unknown one and for an asset
  // that is not a sprite.
  struct Case {
    std::string path;
    float width;
  };
  const Case cases[] = {{kShield, 6}, {"", 3}, {"Assets/Outputs/CommonAtlas/Icon/Item/Img_Item_None.png", 3}, {kSheet, 3}, {kSword, 12}};
  // The order of the cases matters. The sword after three fallbacks shows that the default does
  // not stick, and its width of 12 is what the failed SetSprite calls below have to preserve.
  for (const Case& c : cases) {
    Run("GameUtil.SetItemIcon(icon, '" + c.path + "')");
    EXPECT_EQ(Width(image.OverrideSprite()), c.width) << "'" << c.path << "'\n" << logged;
  }
  EXPECT_EQ(image.GetSprite(), authored);
  // Not found, or not a sprite: SetSprite leaves what is shown, and neither says anything.
  Run(std::string("GameUtil.SetSprite(icon, 'Assets/Outputs/CommonAtlas/Nothing.png') GameUtil.SetSprite(icon, '") + kSheet +
      "') GameUtil.SetSprite(icon, '')");
  EXPECT_EQ(Width(image.OverrideSprite()), 12.0f);
  // The log was last emptied at the end of StartManager, so this covers the fallbacks above as
  // well.
  EXPECT_EQ(logged, "");
}

TEST_F(GameUtilAtlasTest, LoadedSpritesAreKeptInTheSynchronousCache) {
  WriteAtlas(true);
  StartManager();
  auto& first = UiObject("first");
  auto& firstImage = first.AddComponent<ui::Image>();
  auto& second = UiObject("second");
  auto& secondImage = second.AddComponent<ui::Image>();
  // One sprite is loaded through each function, so both ways of filling the cache are covered. The
  // image shows the later one, the shield.
  Run(std::string("GameUtil.SetSprite(first, '") + kSword + "') GameUtil.SetItemIcon(first, '" + kShield + "')");
  ASSERT_EQ(Width(firstImage.OverrideSprite()), 6.0f) << logged;
  // One entry for each of the two sprites.
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 2u);

  // With the bundle closed only the cache can answer.
  LoadedAssetBundle* atlas = CAssetBundleManager::GetLoadedAssetBundle("commonatlas");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->Bundle, nullptr);
  // With false, the bundle is closed but the sprites already loaded from it stay usable.
  atlas->Bundle->Unload(false);
  const auto shield = firstImage.OverrideSprite();
  // A second image is used because the first already shows a sprite, and a failed load could pass
  // unnoticed there.
  Run(std::string("GameUtil.SetSprite(second, '") + kSword + "')");
  EXPECT_EQ(Width(secondImage.OverrideSprite()), 12.0f) << logged;
  Run(std::string("GameUtil.SetItemIcon(second, '") + kShield + "')");
  // The very same object as on the first image, so the shield was not built anew.
  EXPECT_EQ(secondImage.OverrideSprite(), shield) << logged;
}

TEST_F(GameUtilAtlasTest, AMissingAtlasOrDefaultIconLeavesNoIcon) {
  StartManager();  // no atlas bundle at all
  auto& icon = UiObject("icon");
  auto& image = icon.AddComponent<ui::Image>();
  const auto shown = MakeSprite("shown", 5);
  // Something to lose: the two functions differ in what they do with it when loading fails.
  image.SetOverrideSprite(shown);
  logged.clear();
  Run(std::string("GameUtil.SetSprite(icon, '") + kSword + "')");
  // SetSprite keeps the old picture on failure, while SetItemIcon below clears it, so a slot does
  // not go on showing the icon of another item.
  EXPECT_EQ(image.OverrideSprite(), shown);
  EXPECT_EQ(Count("AssetBundle commonatlas has not been loaded first"), 0) << logged;
  // The icon, then the default icon, both fail: the icon is cleared.
  logged.clear();
  Run(std::string("GameUtil.SetItemIcon(icon, '") + kSword + "')");
  EXPECT_EQ(image.OverrideSprite(), nullptr);
  EXPECT_EQ(Count("AssetBundle commonatlas has not been loaded first"), 0) << logged;
  // Failed loads leave no entry in the cache, so they cannot stand in the way of a later try.
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 0u);

  // An atlas without the default icon: an unknown icon clears what was shown.
  WriteAtlas(false);
  // The atlas was written after the manager had started and after the same sword had failed to
  // load. It is found now, so the earlier failure is not held against it.
  Run(std::string("GameUtil.SetItemIcon(icon, '") + kSword + "')");
  ASSERT_EQ(Width(image.OverrideSprite()), 12.0f) << logged;
  // The wanted icon and the default are both absent from this atlas, so the sword shown a moment
  // ago has to go.
  Run("GameUtil.SetItemIcon(icon, 'Assets/Outputs/CommonAtlas/Icon/Item/Img_Item_None.png')");
  EXPECT_EQ(image.OverrideSprite(), nullptr);
}

TEST_F(GameUtilAtlasTest, RefusalsOfTheAtlasFunctions) {
  WriteAtlas(true);
  StartManager();
  // Has no image, so a valid path still has nothing to be shown on.
  auto& bare = UiObject("bare");
  struct Case {
    const char* call;
    const char* text;  // null: nothing is logged
  };
  const Case cases[] = {
      // These three refusals are warnings of the log facade, which drops them.
      {"GameUtil.SetSprite(bare, 'Assets/x.png')", nullptr},
      {"GameUtil.SetItemIcon(nil, 'Assets/x.png')", nullptr},
      {"GameUtil.SetItemIcon(bare, 'Assets/x.png')", nullptr},
      {"GameUtil.SetSprite(bare)", "invalid arguments to method: GameUtilWrap.SetSprite count: 1"},
      {"GameUtil.SetItemIcon(bare, 5, 6)", "invalid arguments to method: GameUtilWrap.SetItemIcon count: 3"},
      {"GameUtil.SetSprite(nil, 'Assets/x.png')", nullptr},
  };
  for (const Case& c : cases) {
    logged.clear();
    Run(c.call);
    if (c.text == nullptr) {
      // The whole log must be empty, which is stricter than looking for a particular text.
      EXPECT_EQ(logged, "") << c.call;
    } else {
      // Exactly one match: a refusal written twice fails here, where a plain search would let it
      // pass.
      EXPECT_EQ(Count(c.text), 1) << c.call << "\n" << logged;
    }
  }
  // A refused call must not add the image it found missing.
  EXPECT_EQ(bare.GetComponent<ui::Image>(), nullptr);
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 0u) << "a refused call loads nothing";
}

}  // namespace
}  // namespace client::test
